// ixbuild: writes the search index of a corpus file.
//
//   ixbuild [--version 1|2|3] [--terms 0|2|4] [--vzcs] [--no-variants]
//           [--no-stemmers] [--no-norms] <corpus file> <output folder>
//
// The index is written to <output folder>/<corpus file's stem>.ix; the folder
// is made when missing. On any error nothing is written.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "ixbuild/builder.h"
#include "ixbuild/corpus_file.h"

namespace {

int Usage() {
  std::fputs(
      "usage: ixbuild [--version 1|2|3] [--terms 0|2|4] [--vzcs] [--no-variants] [--no-stemmers] "
      "[--no-norms] <corpus file> <output folder>\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vestamar::ixbuild;
  BuildOptions options;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if ((argument == "--version" || argument == "--terms") && i + 1 < argc) {
      const std::string value = argv[++i];
      if (value.size() != 1 || value[0] < '0' || value[0] > '9') return Usage();
      if (argument == "--version")
        options.version = static_cast<std::uint16_t>(value[0] - '0');
      else
        options.termFormat = value[0] - '0';
    } else if (argument == "--vzcs") {
      options.vzcs = true;
    } else if (argument == "--no-variants") {
      options.variantTables = false;
    } else if (argument == "--no-stemmers") {
      options.stemmerTable = false;
    } else if (argument == "--no-norms") {
      options.norms = false;
    } else if (!argument.empty() && argument[0] != '-') {
      paths.push_back(argument);
    } else {
      return Usage();
    }
  }
  if (paths.size() != 2) return Usage();
  try {
    const std::filesystem::path corpusFile = paths[0];
    const Corpus corpus = ReadCorpusFile(corpusFile);
    const std::filesystem::path folder = paths[1];
    std::filesystem::create_directories(folder);
    std::filesystem::path output = folder / corpusFile.stem();
    output += ".ix";
    WriteIndexFile(corpus, options, output);
    std::printf("%s\n", output.string().c_str());
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "ixbuild: %s\n", error.what());
    return 1;
  }
}
