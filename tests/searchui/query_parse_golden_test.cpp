// Parse trees of the advanced query language against the golden trees in
// tests/query/parse: one file per family of productions, each case a "## "
// line naming it, the query text (language markup allowed) and the expected
// XML of the tree, "(null)" when the text does not parse.
//
// VESTAMAR_UPDATE_GOLDENS=1 (as scripts/update-goldens sets it) rewrites the
// files with the trees of this build instead of comparing; look at the
// difference before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/unicode/utf8.h"
#include "searchui/query/advanced_query_parser.h"
#include "searchui/query/language_markup.h"

namespace {

const std::filesystem::path kGoldenFolder = std::filesystem::path(VESTAMAR_TEST_DATA_DIR) / ".." / "query" / "parse";

struct GoldenCase {
  std::string name;
  std::string input;
  std::string expected;
};

std::vector<GoldenCase> ReadGoldenCases(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<GoldenCase> cases;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("## ", 0) != 0) continue;
    GoldenCase c;
    c.name = line.substr(3);
    std::getline(in, c.input);
    std::getline(in, c.expected);
    cases.push_back(c);
  }
  return cases;
}

void WriteGoldenCases(const std::filesystem::path& file, const std::vector<GoldenCase>& cases) {
  std::ofstream out(file, std::ios::trunc);
  for (const GoldenCase& c : cases) out << "## " << c.name << '\n' << c.input << '\n' << c.expected << "\n\n";
}

std::string ParsedTree(const std::string& input) {
  const unicode::ustring text = UTF8ToUString(input.data(), input.size());
  const unicode::ustring tagged = searchui::ConvertLanguageMarkup(text.c_str(), text.size());
  const XmlDom::XmlElement root = searchui::CQelAdvancedQueryParser().Parse(tagged.c_str());
  if (root.IsNull()) return "(null)";
  const XmlDom::XmlString xml = root.GetXml();
  return xml.IsNull() ? std::string() : std::string(xml.chars());
}

TEST(QueryParseGolden, EveryFamilyMatchesItsTrees) {
  const char* update = std::getenv("VESTAMAR_UPDATE_GOLDENS");
  const bool regenerate = update != nullptr && std::string(update) == "1";
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kGoldenFolder)) {
    if (entry.path().extension() != ".txt") continue;
    ++files;
    std::vector<GoldenCase> cases = ReadGoldenCases(entry.path());
    EXPECT_FALSE(cases.empty()) << entry.path();
    for (GoldenCase& c : cases) {
      const std::string actual = ParsedTree(c.input);
      if (regenerate) {
        c.expected = actual;
      } else {
        EXPECT_EQ(actual, c.expected) << entry.path().filename() << ": " << c.name;
      }
    }
    if (regenerate) WriteGoldenCases(entry.path(), cases);
  }
  EXPECT_GE(files, 10u);
}

}  // namespace
