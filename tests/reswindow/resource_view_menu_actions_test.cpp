// The queries and commands the context menu's items run: the query built
// from a reference (each one read back by the query parser), the search for
// the current references, and the word study report's command.
#include "reswindow/resource_view_menu_actions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/unicode/utf8.h"
#include "searchui/query/advanced_query_parser.h"
#include "searchui/query/language_markup.h"

namespace resource_view_menu_actions_test {
namespace {

using reswindow::SelectionReference;

// Long English renderings by reference; others render empty.
const std::map<std::string, std::string> kRenderings{
    {"bible.19.23.1", "Psalm 23:1"},  {"text+he.rb", "\u05E8\u05D1"}, {"text.quote", "Say \"yes\""},
    {"text.slash", "back\\"},         {"text+el.logos", "logos"},     {"bible.64.3.16", "John 3:16"},
    {"strongs+g.25", "G25 \"love\""},
};

std::string Render(const std::string& reference) {
  const auto found = kRenderings.find(reference);
  return found != kRenderings.end() ? found->second : std::string();
}

// The parse tree's XML of a query (language markup read first); "" when it
// does not parse.
std::string ParseTree(const std::string& query) {
  const unicode::ustring wide = UTF8ToUString(query.data(), query.size());
  const unicode::ustring marked =
      searchui::ConvertLanguageMarkup(wide.c_str(), static_cast<std::uint32_t>(wide.size()));
  const XmlDom::XmlElement root = searchui::CQelAdvancedQueryParser().Parse(marked.c_str());
  if (root.IsNull()) return {};
  const XmlDom::XmlString xml = root.GetXml();
  return std::string(reinterpret_cast<const char*>(xml.c_str()));
}

SelectionReference Record(const std::string& ref, std::vector<std::string> fields = {}) {
  SelectionReference record;
  record.ref = ref;
  record.fields = std::move(fields);
  return record;
}

TEST(ContextQueries, QueriesOfItems) {
  const struct {
    const char* name;
    SelectionReference record;
    const char* query;
  } cases[] = {
      {"a verse", Record("bible.19.23.1"), "\"bible\" in \"Psalm 23:1\""},
      {"Hebrew lemma", Record("text+he.rb", {"lemma"}), "lemma:marks(\"{he}\u05E8\u05D1{/}\")"},
      {"Hebrew without fields", Record("text+he.rb"), "marks(\"\u05E8\u05D1\")"},
      {"Greek lemma", Record("text+el.logos", {"gloss", "lemma"}), "lemma:marks(\"{el}logos{/}\")"},
      {"root", Record("text+el.logos", {"root"}), "root:exact(\"{el}logos{/}\")"},
      // Quotes and backslashes escaped in every form.
      {"quote in text", Record("text.quote"), "\"Say \\\"yes\\\"\""},
      {"backslash at the end", Record("text.slash"), "\"back\\\\\""},
      {"quote in the in form", Record("strongs+g.25"), "\"strongs+g\" in \"G25 \\\"love\\\"\""},
      {"nothing rendered", Record("bible.99.1.1"), ""},
      {"neither term nor ref", SelectionReference{}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string query = reswindow::SearchQueryForRecord(c.record, Render);
    EXPECT_EQ(c.query, query);
    if (query.empty()) continue;
    // Our query language reads every query made, the rendering whole.
    const std::string tree = ParseTree(query);
    EXPECT_NE("", tree) << query;
    EXPECT_NE(std::string::npos, tree.find(Render(c.record.ref).substr(0, 4))) << tree;
  }
}

// A term alone (the Part leaves it open) is searched as quoted text.
TEST(ContextQueries, ATermWithoutAReferenceIsQuotedText) {
  SelectionReference record;
  record.term = "grace \"and\" truth";
  EXPECT_EQ("\"grace \\\"and\\\" truth\"", reswindow::SearchQueryForRecord(record, Render));
}

TEST(ContextQueries, TheCurrentReferencesJoinedByOr) {
  EXPECT_EQ("\"bible\" in \"Psalm 23:1\" OR \"bible\" in \"John 3:16\"",
            reswindow::ReferenceSearchString({"bible.19.23.1", "bible.1.1.1", "bible.64.3.16"}, Render));
  // Nothing rendered: no search.
  EXPECT_EQ("", reswindow::ReferenceSearchString({"bible.1.1.1", "page.3"}, Render));
  EXPECT_EQ("", reswindow::ReferenceSearchString({}, Render));
}

TEST(ContextCommands, TheWordStudyReport) {
  SelectionReference record = Record("text+he.rb", {"lemma"});
  record.wordNumber = "12";
  record.homograph = "2";
  EXPECT_EQ(
      "report|name=Vestamar.BibleStudy.BibleWordStudy|ActiveReference=text+he.rb|ResourceID=KJV|LemmaLang=he|"
      "WordNumber=12|HomographDistinctor=2",
      reswindow::WordStudyCommand(record, "KJV").render());
  // No language without exactly one "+"; no number or homograph without them.
  EXPECT_EQ("report|name=Vestamar.BibleStudy.BibleWordStudy|ActiveReference=text.loved|ResourceID=KJV",
            reswindow::WordStudyCommand(Record("text.loved"), "KJV").render());
  EXPECT_EQ("report|name=Vestamar.BibleStudy.BibleWordStudy|ActiveReference=a+b+c.x|ResourceID=KJV",
            reswindow::WordStudyCommand(Record("a+b+c.x"), "KJV").render());
}

}  // namespace
}  // namespace resource_view_menu_actions_test
