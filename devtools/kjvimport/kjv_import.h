// The importer's whole road: export the KJV module, read the export, make
// the corpus and the oracle, write the index and the oracle beside it. Every
// step but the writing runs before the first file is written; each file is
// saved whole or not at all, and a failed oracle takes its index away.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "ixbuild/builder.h"
#include "kjvimport/kjv_text.h"
#include "kjvimport/sword_export.h"

namespace vestamar::kjvimport {

// The files written into the output folder.
inline constexpr const char* kIndexFileName = "kjv.ix";
inline constexpr const char* kOracleFileName = "kjv.oracle.txt";

struct ImportOptions {
  std::filesystem::path swordRoot = kSystemSwordRoot;
  ExportOptions exporter;
  std::filesystem::path bookNames;  // empty: the shipped "Default" map
  ixbuild::BuildOptions build;
};

// The OSIS export of the KJV module. Throws ImportError.
std::string ExportKjv(const ImportOptions& options);

// The verses of an export as the importer reads them: its divine-name
// markers mended, its books numbered by the shipped "Default" book names
// (read once). Throws ImportError.
BibleText ReadKjvVerses(std::string osis);

// Mends the export's divine-name markers (sword_export.h), reads it and writes kIndexFileName and kOracleFileName into
// the folder (made when missing). Throws ImportError or ixbuild::BuildError; nothing is then written.
void ImportKjv(std::string_view osis, const std::filesystem::path& folder, const ImportOptions& options);

}  // namespace vestamar::kjvimport
