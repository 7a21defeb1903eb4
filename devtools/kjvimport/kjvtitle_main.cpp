// Makes the King James Version as a title of the older format, from
// Debian's SWORD packages (sword-text-kjv, libsword-utils) or an export:
//   kjvtitle [--export FILE] [--sword-root DIR] [--imploded] OUTPUT_FOLDER
// writes kjv.title (form "GTTL") and kjv.index (form "BIDX"); title-dump
// lists them.
#include <exception>
#include <filesystem>
#include <iostream>
#include <span>
#include <string>

#include "kjvimport/kjv_import.h"
#include "kjvimport/kjv_title.h"
#include "kjvimport/osis_ids.h"
#include "kjvimport/osis_reader.h"
#include "kjvimport/sword_export.h"
#include "platform/atomic_save.h"
#include "refs/names/bible_name_map.h"
#include "support/files.h"

namespace {

int Usage() {
  std::cerr << "usage: kjvtitle [--export FILE] [--sword-root DIR] [--imploded] OUTPUT_FOLDER\n";
  return 2;
}

// The span is a view of `bytes`, so nothing is copied on the way to the atomic save, which takes
// raw std::byte data.
void Save(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  platform::saveFileAtomically(path, std::as_bytes(std::span(bytes)));
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vestamar::kjvimport;
  ImportOptions options;
  KjvTitleOptions titleOptions;
  std::string exportFile;
  std::string folder;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option that needs a value but stands last matches no branch: it starts with "--", so it
    // is not taken as the folder either and ends in Usage().
    const bool hasValue = i + 1 < argc;
    if (arg == "--export" && hasValue) {
      exportFile = argv[++i];
    } else if (arg == "--sword-root" && hasValue) {
      options.swordRoot = argv[++i];
    } else if (arg == "--imploded") {
      titleOptions.imploded = true;
    } else if (!arg.starts_with("--") && folder.empty()) {
      // A second plain argument finds `folder` filled and falls through to Usage().
      folder = arg;
    } else {
      return Usage();
    }
  }
  if (folder.empty()) return Usage();

  try {
    std::string osis = exportFile.empty() ? ExportKjv(options) : vestamar::test::readFileText(exportFile);
    // The repair works on the raw export text, so it has to come before ReadOsisExport parses that
    // text.
    RepairDivineNameMarkers(osis);
    const auto names = LoadBookNames(DefaultBookNamesPath());
    // `books` keeps a reference to the map, so `names` must stay alive for as long as `books` is
    // used.
    OsisBookNumbers books(*names);
    const KjvTitle title = MakeKjvTitle(ReadOsisExport(osis, books), titleOptions);
    // The folder is made after reading and building have succeeded, so an export that is refused
    // leaves nothing on disk.
    std::filesystem::create_directories(folder);
    Save(std::filesystem::path(folder) / "kjv.title", title.title);
    Save(std::filesystem::path(folder) / "kjv.index", title.index);
    std::cout << "wrote " << folder << "/kjv.title and kjv.index: " << title.articleCount << " articles\n";
  } catch (const std::exception& error) {
    std::cerr << "kjvtitle: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
