// Makes the sample library's resources from Debian's SWORD packages:
//   swordimport bible --module KJV|WEB [options] OUTPUT_FILE
//   swordimport lexicon --module StrongsGreek|StrongsHebrew --data-type strongs+g|strongs+h [options] OUTPUT_FILE
//   swordimport datatypes DATA_ROOT   (the "bible" and "strongs" definitions the resources name)
//   swordimport company DOCUMENT DATA_ROOT   (our company file, packed into Common/Companies)
// Options: --export FILE (a saved mod2osis/mod2imp export instead of the
// package), --sword-root DIR, --force (import even when the stamp matches).
// The file is written whole or not at all; a failure writes nothing and
// exits 1 with its message.
#include <exception>
#include <iostream>
#include <string>

#include "swordimport/sample_company.h"
#include "swordimport/sample_datatypes.h"
#include "swordimport/sample_import.h"

namespace {

int Usage() {
  std::cerr << "usage: swordimport bible --module KJV|WEB [--export FILE] [--sword-root DIR] [--force] OUTPUT_FILE\n"
               "       swordimport lexicon --module StrongsGreek|StrongsHebrew --data-type strongs+g|strongs+h\n"
               "                   [--export FILE] [--sword-root DIR] [--force] OUTPUT_FILE\n"
               "       swordimport datatypes DATA_ROOT\n"
               "       swordimport company DOCUMENT DATA_ROOT\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vestamar::swordimport;
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  if (command == "datatypes") {
    if (argc != 3) return Usage();
    try {
      WriteSampleDataTypes(argv[2], std::cout);
    } catch (const std::exception& error) {
      std::cerr << "swordimport: " << error.what() << "\n";
      return 1;
    }
    return 0;
  }
  if (command == "company") {
    if (argc != 4) return Usage();
    try {
      WriteSampleCompany(argv[2], argv[3], std::cout);
    } catch (const std::exception& error) {
      std::cerr << "swordimport: " << error.what() << "\n";
      return 1;
    }
    return 0;
  }
  if (command != "bible" && command != "lexicon") return Usage();
  SampleImportOptions options;
  std::string moduleName, dataType, output;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--module" && hasValue) {
      moduleName = argv[++i];
    } else if (arg == "--data-type" && hasValue) {
      dataType = argv[++i];
    } else if (arg == "--export" && hasValue) {
      options.exportFile = argv[++i];
    } else if (arg == "--sword-root" && hasValue) {
      options.swordRoot = argv[++i];
    } else if (arg == "--force") {
      options.force = true;
    } else if (!arg.starts_with("--") && output.empty()) {
      output = arg;
    } else {
      return Usage();
    }
  }
  if (output.empty() || moduleName.empty()) return Usage();
  const SampleModule* module = FindSampleModule(moduleName);
  const ModuleKind kind = command == "bible" ? ModuleKind::kBible : ModuleKind::kLexicon;
  if (module == nullptr || module->kind != kind) {
    std::cerr << "swordimport: no " << command << " module \"" << moduleName << "\"\n";
    return Usage();
  }
  if (kind == ModuleKind::kLexicon && dataType != module->dataType) {
    std::cerr << "swordimport: " << moduleName << " is keyed by \"" << module->dataType << "\", not \"" << dataType
              << "\"\n";
    return 2;
  }
  if (kind == ModuleKind::kBible && !dataType.empty()) return Usage();

  try {
    ImportSample(*module, output, options, std::cout);
  } catch (const std::exception& error) {
    std::cerr << "swordimport: " << module->name << ": " << error.what() << "\n";
    return 1;
  }
  return 0;
}
