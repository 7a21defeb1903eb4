// Builds a pericope set file from its readable source (see
// tests/support/pericope_source.h); nothing is written when a line is refused.
//   make_pericope_set [--data DIR] [--cover BOOK...] <source.txt> <set file>
// DIR holds booknames/ and versification/ (default "data", the source
// tree's, when run from its top).
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/pericope_source.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string data = "data";
  std::vector<std::string> cover;
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: %s [--data DIR] [--cover BOOK...] <source.txt> <set file>\n", argv[0]);
    return 2;
  }
  const std::string source = args[args.size() - 2], output = args.back();
  for (std::size_t i = 0; i + 2 < args.size(); ++i) {
    if (args[i] == "--data" && i + 3 < args.size()) {
      data = args[++i];
    } else if (args[i] == "--cover") {
      while (i + 3 < args.size() && args[i + 1].rfind("--", 0) != 0) cover.push_back(args[++i]);
    } else {
      std::fprintf(stderr, "%s: unknown option \"%s\"\n", argv[0], args[i].c_str());
      return 2;
    }
  }
  try {
    const auto bytes = vestamar::test::buildPericopeSet(vestamar::test::readFileText(source), data, cover);
    vestamar::test::writeFile(output, bytes);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", source.c_str(), e.what());
    return 1;
  }
  return 0;
}
