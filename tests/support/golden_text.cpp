/*
 * Compares a text with its golden line by line and describes the first difference, or rewrites the
 * golden when the environment asks for it. An updating run returns before anything is compared.
 */
#include "support/golden_text.h"

#include <algorithm>
#include <cstdlib>

#include "support/files.h"

namespace vestamar::test {

bool UpdatingGoldens() {
  const char* update = std::getenv("VESTAMAR_UPDATE_GOLDENS");
  return update != nullptr && std::string_view(update) == "1";
}

std::string GoldenTextMismatch(const std::filesystem::path& golden, std::string_view actual) {
  if (UpdatingGoldens()) {
    std::filesystem::create_directories(golden.parent_path());
    writeFile(golden, actual);
    return {};
  }
  if (!std::filesystem::exists(golden)) return "no golden " + golden.string() + ": run scripts/update-goldens and review it";
  const std::string stored = readFileText(golden);
  const std::string_view expected(stored);
  std::size_t line = 1;
  std::size_t a = 0;
  std::size_t b = 0;
  while (a < expected.size() || b < actual.size()) {
    // Without a further line break find gives npos, which is cut to the size, so the last line
    // ends with the text.
    const std::size_t endA = std::min(expected.find('\n', a), expected.size());
    const std::size_t endB = std::min(actual.find('\n', b), actual.size());
    const std::string_view want = a < expected.size() ? expected.substr(a, endA - a) : std::string_view();
    const std::string_view got = b < actual.size() ? actual.substr(b, endB - b) : std::string_view();
    // An empty line and a text that has ended both give an empty view; the second test tells them
    // apart.
    if (want != got || (a < expected.size()) != (b < actual.size())) {
      return "line " + std::to_string(line) + " of " + golden.string() + "\n  golden: \"" + std::string(want) +
             "\"" + (a < expected.size() ? "" : " (past its end)") + "\n  actual: \"" + std::string(got) + "\"" +
             (b < actual.size() ? "" : " (past its end)");
    }
    a = endA + 1;
    b = endB + 1;
    ++line;
  }
  if (expected != actual) return "the last line break of " + golden.string() + " differs";
  return {};
}

}  // namespace vestamar::test
