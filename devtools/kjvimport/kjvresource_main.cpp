// Makes the King James Version as a resource of our own format, from
// Debian's SWORD packages (sword-text-kjv, libsword-utils) or an export:
//   kjvresource [--export FILE] [--sword-root DIR] [--legacy] [--vzcs] OUTPUT_FILE
// writes the container (stock variant unless --legacy) whole or not at all.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "kjvimport/kjv_import.h"
#include "kjvimport/kjv_resource.h"
#include "support/files.h"

namespace {

int Usage() {
  std::cerr << "usage: kjvresource [--export FILE] [--sword-root DIR] [--legacy] [--vzcs] OUTPUT_FILE\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vestamar::kjvimport;
  ImportOptions options;
  ResourceVariant variant = ResourceVariant::kStock;
  std::string exportFile;
  std::string output;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--export" && hasValue) {
      exportFile = argv[++i];
    } else if (arg == "--sword-root" && hasValue) {
      options.swordRoot = argv[++i];
    } else if (arg == "--legacy") {
      variant = ResourceVariant::kLegacy;
    } else if (arg == "--vzcs") {
      options.build.vzcs = true;
    } else if (!arg.starts_with("--") && output.empty()) {
      output = arg;
    } else {
      return Usage();
    }
  }
  if (output.empty()) return Usage();

  try {
    const std::string osis = exportFile.empty() ? ExportKjv(options) : vestamar::test::readFileText(exportFile);
    ImportKjvResource(osis, output, variant, options);
    std::cout << "wrote " << output << " (" << (variant == ResourceVariant::kStock ? "stock" : "legacy") << ", "
              << std::filesystem::file_size(output) << " bytes)\n";
  } catch (const std::exception& error) {
    std::cerr << "kjvresource: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
