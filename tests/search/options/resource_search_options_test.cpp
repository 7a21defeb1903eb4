// The options a search over resources reads of its query, and the term lists
// collected from the query's terms.
#include "search/options/resource_search_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../searchindex/query/xml_snippet.h"
#include "core/unicode/utf8.h"

namespace KardoRes::testing {
namespace {

using vestamar::test::ParseSnippet;

// Feeds small query documents to ResourceSearchOptions and QueryTermLists and compares the
// resulting fields and lists. The option tests look at bits, level and score limits, first on
// fresh objects and then on one object that is read into three times. The term tests run Collect
// over a query of mixed term types and then call FoldQueryTermText on its own, whose substitutions
// also show in the collected texts.
TEST(ResourceSearchOptionsTest, ReadsBitsLevelAndScores) {
  const struct {
    const char* options;
    bool termList;
    bool wordWheel;
    bool level;
    std::int32_t levelValue;
    std::int32_t minimum;
    std::int32_t maximum;
  } cases[] = {
      {"", false, false, false, 0, 0, 0},
      {"<options/>", false, false, false, 0, 0, 10000},
      {"<options><term-list/></options>", true, false, false, 0, 0, 10000},
      {"<options><word-wheel/></options>", false, true, false, 0, 0, 10000},
      {"<options><document-level name='verse'/></options>", false, false, true, 0, 0, 10000},
      {"<options><document-level name='section'/></options>", false, false, true, 1, 0, 10000},
      {"<options><document-level name='chapter'/></options>", false, false, false, 0, 0, 10000},
      {"<options><document-level name='Verse'/></options>", false, false, false, 0, 0, 10000},
      {"<options><scores min='25' max='900'/></options>", false, false, false, 0, 25, 900},
  };
  // The first row has no options element, so the maximum keeps the 0 of a fresh object, while an
  // empty options element already raises it to 10000. A document-level name must match 'verse' or
  // 'section' exactly; 'chapter' and 'Verse' set neither the bit nor a level.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    ResourceSearchOptions options;
    options.Read(ParseSnippet(std::string("<qel-search-query>") + c.options + "</qel-search-query>"));
    EXPECT_EQ(options.Test(ResourceSearchOptions::kTermList), c.termList);
    EXPECT_EQ(options.Test(ResourceSearchOptions::kWordWheel), c.wordWheel);
    EXPECT_EQ(options.Test(ResourceSearchOptions::kDocumentLevel), c.level);
    EXPECT_EQ(options.documentLevel, c.levelValue);
    EXPECT_EQ(options.minimumScore, c.minimum);
    EXPECT_EQ(options.maximumScore, c.maximum);
    // None of the rows asks for these bits, so a Read that set one of them along with another
    // option would show here.
    EXPECT_FALSE(options.Test(ResourceSearchOptions::kNoVerseHits));
    EXPECT_FALSE(options.Test(ResourceSearchOptions::kNoWordHits));
    EXPECT_FALSE(options.Test(7));
  }
}

TEST(ResourceSearchOptionsTest, WithoutOptionsNothingChanges) {
  ResourceSearchOptions options;
  options.Read(
      ParseSnippet("<qel-search-query><options><term-list/><document-level name='section'/>"
                   "</options></qel-search-query>"));
  // A query without an options element leaves the object as it was instead of resetting it, so the
  // bit and the level of the first query survive. The null element further down has the same
  // effect.
  options.Read(ParseSnippet("<qel-search-query/>"));
  EXPECT_TRUE(options.Test(ResourceSearchOptions::kTermList));
  EXPECT_EQ(options.documentLevel, ResourceSearchOptions::kLevelSection);
  options.Read(XmlDom::XmlElement());
  EXPECT_TRUE(options.Test(ResourceSearchOptions::kDocumentLevel));
}

std::vector<std::string> Texts(const std::vector<QueryListTerm>& terms) {
  std::vector<std::string> texts;
  for (const QueryListTerm& term : terms) texts.push_back(UnicodeRangeToUTF8(term.text.view()));
  return texts;
}

TEST(QueryTermListsTest, CollectsFoldsAndSortsByType) {
  const XmlDom::XmlElement query = ParseSnippet(
      "<qel-search-query><and>"
      "<term type='text'>don't</term>"
      "<term type='text' xml:lang='el'>λόγος</term>"
      "<term type='text'>מל<span xml:lang='he'>ך</span></term>"
      "<term type='topic'>Abraham</term>"
      "<term type='other'>misc</term>"
      "<term type='reference'>bible.1.1.1</term>"
      "<term type='location'>x</term>"
      "<term type='text'></term>"
      "<not-term type='text'>never</not-term>"
      "<term type='text'>\xE2\x80\x98okina\xEF\xBB\xBF</term>"
      "</and></qel-search-query>");
  // Taken before Collect so that folding can be shown to work on copies of the term texts and not
  // on the query's own nodes.
  const std::string before = reinterpret_cast<const char*>(query.GetXml().c_str());
  QueryTermLists lists;
  EXPECT_FALSE(lists.HasTerms());
  lists.Collect(query);
  EXPECT_TRUE(lists.HasTerms());
  // The list follows document order, not text order: the okina term stays last although U+02BB
  // sorts before the Greek and Hebrew letters. The typed apostrophe of "don't" yields two
  // neighbouring entries, U+02BC and U+2019, so one term can add more than one entry. The empty
  // term and the not-term add nothing.
  EXPECT_EQ(Texts(lists.textTerms),
            (std::vector<std::string>{"don\xCA\xBCt", "don\xE2\x80\x99t", "λόγοσ", "מלכ", "\xCA\xBBokina\xE2\x80\x8B"}))
      << "final letters folded, spans joined, apostrophes listed in both forms";
  // Topic and other terms share one list and are told apart by the type in their record. The
  // reference and location terms end up in neither list.
  EXPECT_EQ(Texts(lists.topicTerms), (std::vector<std::string>{"Abraham", "misc"}));
  EXPECT_EQ(lists.topicTerms[0].record.Type(), SearchUtil::kTermTopic);
  EXPECT_EQ(lists.topicTerms[1].record.Type(), SearchUtil::kTermOther);
  EXPECT_EQ(reinterpret_cast<const char*>(query.GetXml().c_str()), before) << "the query stays as it was";
}

TEST(QueryTermListsTest, FoldTable) {
  const struct {
    const char16_t* in;
    const char16_t* out;
  } cases[] = {
      {u"a'b", u"a\u02BCb"},
      {u"a\u2019b", u"a\u02BCb"},
      {u"\u2018a", u"\u02BBa"},
      {u"\u201Ba", u"\u02BDa"},
      {u"a\uFEFF", u"a\u200B"},
      {u"\u03C2\u05DA\u05DD\u05DF\u05E3\u05E5", u"\u03C3\u05DB\u05DE\u05E0\u05E4\u05E6"},
      {u"", u""},
  };
  // Folding rewrites its argument in place, so each row works on its own copy. Every substitution
  // is one character for one, which keeps the length: the six final letters come out as six
  // ordinary ones.
  for (const auto& c : cases) {
    unicode::ustring text(c.in);
    FoldQueryTermText(text);
    EXPECT_EQ(text, unicode::ustring(c.out));
  }
}

}  // namespace
}  // namespace KardoRes::testing
