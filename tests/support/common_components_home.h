// The home of a test program that uses the engine's shared components
// (library/common_components.h). The shared objects read the data root and
// the user's folders once, at the first call of an accessor, and live until
// the process ends, so such a program runs in a process and a folder of its
// own: CTest starts it (vestamar_common_components_test in
// tests/CMakeLists.txt) with a freshly emptied folder, HOME, the XDG folders
// and VESTAMAR_DATA, VESTAMAR_CACHE, VESTAMAR_CONFIG and VESTAMAR_LOG pointing
// into it. The program fills the data root before its first accessor call,
// most simply in a testing::Environment.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/data_type_library.h"

namespace vestamar::test {

// The folder named by VESTAMAR_TEST_HOME. Throws std::runtime_error when the
// program was not started that way (the variable unset, or the data root not
// inside the folder), so that a run by hand never touches the user's library.
std::filesystem::path CommonComponentsHome();

// VESTAMAR_TEST_SCENARIO: which case of a program a CTest entry runs; empty
// when unset.
std::string CommonComponentsScenario();

// Copies the feature lists shipped with the program (the system data's
// "LibraryFeatures" folder) into the data root, as an installation does.
void InstallShippedFeatureLists(const std::filesystem::path& dataRoot);

// Writes a data type definition where the file manager catalogues it:
// "DataTypes/<name>.qeldtp" below the data root, its document element
// carrying the category "DataTypes" and the name.
void InstallDataTypeDefinition(const std::filesystem::path& dataRoot, const std::string& name,
                               DataTypeDefinition definition);

// The Bible data type of the engine's own classes, named "Bible" in English
// and parsing and rendering English references.
DataTypeDefinition EnglishBibleDefinition();
// A data root a Bible can be searched and navigated in: the shipped feature
// lists and EnglishBibleDefinition() as "bible" (the caller loads the
// reference data).
void InstallBibleDataRoot(const std::filesystem::path& dataRoot);

// A definition with one metadata element per subtype ("" for the type
// itself, each with an alias), comparing through the class `compareProgId`,
// with `rootChildren` (the compare switch) under its root.
DataTypeDefinition SubtypeDefinition(std::vector<std::string> subtypes, const std::string& compareProgId,
                                     const std::string& rootChildren);

}  // namespace vestamar::test
