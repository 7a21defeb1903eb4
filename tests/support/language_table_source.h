// The XML source of the shipped language file (data/language-table.xml),
// read into the language file writer's description.
#pragma once

#include <filesystem>

#include "support/language_file_writer.h"

namespace vestamar::test {

// Throws std::runtime_error naming what is wrong with the source.
LanguageFileContents readLanguageTableSource(const std::filesystem::path& path);

}  // namespace vestamar::test
