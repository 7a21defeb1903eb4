// Builds the search index of the King James Version with Strong's numbers
// from Debian's SWORD packages (sword-text-kjv, libsword-utils), and the
// oracle that checks it:
//   kjvimport [options] <output folder>
//     --export <file>        read this OSIS export instead of running mod2osis
//     --save-export <file>   also keep the export mod2osis wrote
//     --sword-root <folder>  where mods.d lies (default /usr/share/sword)
//     --book-names <file>    a ".BNM" book-name map (default: the shipped "Default")
//     --version <1-3> --term-format <0|2|4> --vzcs --no-variants --no-stemmers --no-norms
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

#include "kjvimport/kjv_import.h"
#include "kjvimport/kjv_text.h"
#include "platform/atomic_save.h"
#include "support/files.h"

namespace {

int Usage() {
  std::cerr << "usage: kjvimport [--export FILE] [--save-export FILE] [--sword-root DIR] [--book-names FILE]\n"
               "                 [--version 1-3] [--term-format 0|2|4] [--vzcs] [--no-variants] [--no-stemmers]\n"
               "                 [--no-norms] OUTPUT_FOLDER\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vestamar::kjvimport;
  ImportOptions options;
  std::string exportFile;
  std::string saveExport;
  std::string folder;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--export" && hasValue) {
      exportFile = argv[++i];
    } else if (arg == "--save-export" && hasValue) {
      saveExport = argv[++i];
    } else if (arg == "--sword-root" && hasValue) {
      options.swordRoot = argv[++i];
    } else if (arg == "--book-names" && hasValue) {
      options.bookNames = argv[++i];
    } else if (arg == "--version" && hasValue) {
      const std::string value = argv[++i];
      if (value != "1" && value != "2" && value != "3") return Usage();
      options.build.version = static_cast<std::uint16_t>(std::stoi(value));
    } else if (arg == "--term-format" && hasValue) {
      const std::string value = argv[++i];
      if (value != "0" && value != "2" && value != "4") return Usage();
      options.build.termFormat = std::stoi(value);
    } else if (arg == "--vzcs") {
      options.build.vzcs = true;
    } else if (arg == "--no-variants") {
      options.build.variantTables = false;
    } else if (arg == "--no-stemmers") {
      options.build.stemmerTable = false;
    } else if (arg == "--no-norms") {
      options.build.norms = false;
    } else if (!arg.starts_with("--") && folder.empty()) {
      folder = arg;
    } else {
      return Usage();
    }
  }
  if (folder.empty()) return Usage();

  try {
    std::string osis;
    if (!exportFile.empty()) {
      osis = vestamar::test::readFileText(exportFile);
    } else {
      osis = ExportKjv(options);
      if (!saveExport.empty()) platform::saveFileAtomically(saveExport, osis);
    }
    ImportKjv(osis, folder, options);
  } catch (const std::exception& error) {
    std::cerr << "kjvimport: " << error.what() << "\n";
    return 1;
  }
  std::cout << "wrote " << folder << "/" << kIndexFileName << " and " << kOracleFileName << "\n";
  return 0;
}
