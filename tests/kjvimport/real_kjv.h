// The whole KJV, exported once per test program from Debian's SWORD packages
// when they are installed; otherwise the reason to skip, naming the package.
//
// Under CTest the export and both variants' resources are made once, by the
// setup entry "whole_kjv_fixture", into the folder VESTAMAR_WHOLE_KJV names;
// the programs that need them read them from there. A program run by hand
// (no such folder, or one without the files) makes its own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "kjvimport/kjv_resource.h"
#include "kjvimport/kjv_text.h"

namespace vestamar::kjvimport::test {

struct RealKjv {
  std::string osis;        // divine-name markers mended; empty when skipped
  std::string skipReason;  // empty when exported
};

const RealKjv& RealKjvExport();
// The export read by the importer's reader, once; only after a check that
// nothing was skipped.
const BibleText& RealKjvVerses();
// The bytes MakeKjvResource gives for the whole KJV in a variant, once per
// program; only after a check that nothing was skipped.
const std::vector<std::uint8_t>& RealKjvResource(ResourceVariant variant);

// The bytes ixbuild::BuildIndex gives for the whole KJV's corpus
// (MakeCorpus, default options), once per program; only after a check that
// nothing was skipped.
const std::vector<std::uint8_t>& RealKjvIndex();

// The shared folder's files.
inline constexpr const char* kWholeKjvFolderVariable = "VESTAMAR_WHOLE_KJV";
inline constexpr const char* kWholeKjvExportName = "kjv.osis";
inline constexpr const char* kWholeKjvIndexName = "kjv-corpus.ix";
std::filesystem::path WholeKjvResourceName(ResourceVariant variant);

// Makes the shared folder: the mended export, both variants and the
// corpus's index, each file
// whole or not at all. With nothing to export, it removes what an earlier
// run left (so every program finds the same reason to skip) and answers the
// reason; else an empty string.
std::string WriteWholeKjvFolder(const std::filesystem::path& folder);

}  // namespace vestamar::kjvimport::test
