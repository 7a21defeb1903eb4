// The data type definitions the sample library's resources name: "bible"
// (the engine's Bible parse, render and compare), "strongs" with its
// subtypes h and g (dotted numbers, the standard compare) and "text" (the
// words of a text, "text+en.love", as links and searches carry them), written as a
// library's data root keeps them ("DataTypes/<name>.qeldtp"). Without them
// the library cannot compare the references of the resources' indexes, so
// no window moves to a verse or a Strong's number.
#pragma once

#include <filesystem>
#include <ostream>

#include "support/data_type_library.h"

namespace vestamar::swordimport {

// The "strongs" definition: subtypes h and g compared as dotted numbers,
// parsed from what readers type ("G26", "H0430", "26") and shown as
// "G0026".
vestamar::test::DataTypeDefinition StrongsDefinition();

// The "text" definition: free text in any language, quoted when displayed.
vestamar::test::DataTypeDefinition TextDefinition();

// Writes the definitions into `dataRoot`/DataTypes, each whole or not at all.
void WriteSampleDataTypes(const std::filesystem::path& dataRoot, std::ostream& log);

}  // namespace vestamar::swordimport
