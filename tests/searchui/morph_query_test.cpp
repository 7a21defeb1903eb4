// The morphological search's queries: items expanded into query text, the
// full search query, the word-list query and the resource filter, each read
// back by the engine's query reader and range parser; and over a tagged
// Greek Bible's index, what they find.
#include "searchui/dialogs/morph_query.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/log/log.h"
#include "core/unicode/utf8.h"
#include "frontend/registry.h"
#include "morph_query_fixture.h"
#include "search/range/search_range_parser.h"
#include "support/captured_log.h"
#include "support/log_lines.h"

namespace {

using morph_query_test::AskGreekIndex;
using morph_query_test::EngineAnswer;
using morph_query_test::FakeDataTypes;
using morph_query_test::FakeMorphUtil;
using morph_query_test::GreekState;
using searchui::MorphQueryBuilder;
using searchui::MorphSearchState;

constexpr int kNotesEntry = 4;   // "VM:NOTES", no Bible
constexpr int kA_B_C_Entry = 5;  // "VM:A:B:C", a Bible

class MorphQueryTest : public ::testing::Test {
 protected:
  MorphQueryBuilder builder(const MorphSearchState& state) { return MorphQueryBuilder(state, {morphUtil, dataTypes}); }

  // The engine reads the document (results or a term list), and its range
  // parser finds the resources the document names: "ID" or "ID[references]".
  std::vector<std::string> expectEngineReads(const std::string& document) {
    const EngineAnswer answer = AskGreekIndex(document);
    EXPECT_NE(answer.mode, 0u) << document << "\n" << answer.error;
    std::string bytes = document;
    const XmlDom::XmlDocument parsed = XmlDom::ParseXmlMemory(bytes.data(), static_cast<int>(bytes.size()), 0);
    std::vector<std::string> resources;
    if (parsed.IsNull()) return resources;
    KardoRes::CSearchRangeParserImpl range;
    range.ParseRange(parsed.GetDocumentElement());
    for (const KardoRes::RangeEntry& entry : range.Resources()) {
      std::string text = UnicodeRangeToUTF8(entry.identifier.view());
      for (const KardoRes::ReferenceList& list : entry.referenceLists) {
        text += "[";
        for (std::size_t i = 0; i < list.size(); ++i) text += (i ? " " : "") + UnicodeRangeToUTF8(list[i].view());
        text += "]";
      }
      resources.push_back(text);
    }
    return resources;
  }

  FakeMorphUtil morphUtil;
  FakeDataTypes dataTypes;
  frontend::Registration<bridge::DataTypeManager> registered{dataTypes};
};

TEST_F(MorphQueryTest, ItemsExpandIntoQueryText) {
  struct Case {
    const char* name;
    const char* text;
    const char* expanded;
    const char* dataType = "hvr-morph+el";
    int target = 0;
  };
  const Case cases[] = {
      {"no item", "love AND world [not an item", "love AND world [not an item"},
      {"items from the left, the text between kept", "[=Nnms] and  [=Nams] or x",
       R"(("hvr-morph+el" = "Nnms") and  ("hvr-morph+el" = "Nams") or x)"},
      {"an empty item goes", "a [=] b", "a  b"},
      {"one bare code", "[=V-PAI-3S]", R"(("hvr-morph+el" = "V-PAI-3S"))"},
      {"codes with their own data type", "[=hvr-morph+he.ncmsa, Nnms]",
       R"(("hvr-morph+he" = "ncmsa", "hvr-morph+el" = "Nnms"))"},
      {"codes: no language wrapping", "[agape/agape=Nnms]",
       R"(((("hvr-morph+el" = "Nnms") andequals lemma:marks("agape")) andequals bible:agape))"},
      {"a form", "[agape/=]", "(bible:{el}agape{/})"},
      {"a form and a lemma", "[agape/agape=]", R"(((lemma:marks("{el}agape{/}")) andequals bible:{el}agape{/}))"},
      {"a lemma with a homograph", "[agape{2}=]", R"(((lemma:marks("{el}agape{/}")) andequals hg="2"))"},
      {"every part", "[logos/logos{1}=Nnms]",
       R"((((("hvr-morph+el" = "Nnms") andequals lemma:marks("logos")) andequals hg="1") andequals bible:logos))"},
      {"a single non-Bible target: no bible:", "[logos/=]", "({el}logos{/})", "hvr-morph+el", kNotesEntry},
      {"a single Bible target keeps bible:", "[logos/=]", "(bible:{el}logos{/})", "hvr-morph+el", kA_B_C_Entry},
      {"directional formatting removed from the lemma", "[\u202Bאור\u202C=]", R"((lemma:marks("{he}אור{/}")))",
       "hvr-morph+he"},
      {"a data type without a language: no wrapping", "[agape/=]", "(bible:agape)", "unlisted-morph"},
      {"two items with homographs stay two", "[a{1}=x] [b{2}=y]",
       R"(((("hvr-morph+el" = "x") andequals lemma:marks("a")) andequals hg="1") )"
       R"(((("hvr-morph+el" = "y") andequals lemma:marks("b")) andequals hg="2"))"},
      {"codes holding bracket pairs", "[=a[b]c]", R"(("hvr-morph+el" = "a[b]c"))"},
      {"the picker's finite verb, present", "[=V[123]?P?I*]", R"(("hvr-morph+el" = "V[123]?P?I*"))"},
      {"the picker's Hebrew noun with a suffix", "[=n*+*S3?p]", R"(("hvr-morph+he" = "n*+*S3?p"))", "hvr-morph+he"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MorphSearchState state = GreekState();
    state.searchText = c.text;
    state.currentMorphDataType = c.dataType;
    state.selectedTargetIndex = c.target;
    EXPECT_EQ(builder(state).getQuery(), c.expanded);
  }
}

// A data type name that brings brackets of its own would make a new item of
// every expansion.
TEST_F(MorphQueryTest, ExpansionEndsWhenAnItemWouldComeBack) {
  MorphSearchState state = GreekState();
  state.currentMorphDataType = "[x=";
  state.searchText = "[=y]]";
  EXPECT_EQ(builder(state).getQuery(), R"(("[x=" = "y")])");
}

TEST_F(MorphQueryTest, TheFullQueryWrapsTheTranslationWithRangeAndLevel) {
  struct Case {
    const char* name;
    const char* text;
    int target;
    int row;
    const char* query;  // between the options and the range
    const char* original;
    const char* level;
    const char* range;
    std::vector<std::string> resources;
  };
  const Case cases[] = {
      {"a lone language term",
       "{he}אור{/}",
       0,
       0,
       R"(<query type="vestamar"><term id="auto1" xml:lang="he">אור</term></query>)",
       "{he}אור{/}",
       "section",
       R"(<range><reference ref='bible.61'><resource resource-id="VM:LXX"/> <resource resource-id="VM:NA27"/></reference></range>)",
       {"VM:LXX[bible.61]", "VM:NA27[bible.61]"}},
      {"row 1: verses in the range",
       "[=Nmsn]",
       0,
       1,
       R"(<query type="vestamar"><term id="auto1" type="reference" match="equal">hvr-morph+el.Nmsn</term></query>)",
       "[=Nmsn]",
       "verse",
       R"(<range><reference ref='bible.61'><resource resource-id="VM:LXX"/> <resource resource-id="VM:NA27"/></reference></range>)",
       {"VM:LXX[bible.61]", "VM:NA27[bible.61]"}},
      {"a single non-Bible resource: sections, no reference",
       "[logos/=]",
       kNotesEntry,
       1,
       R"(<query type="vestamar"><term id="auto1" xml:lang="el">logos</term></query>)",
       "[logos/=]",
       "section",
       R"(<range><resource resource-id="VM:NOTES"/></range>)",
       {"VM:NOTES"}},
      {"the typed text escaped",
       R"(love & "x<y")",
       kA_B_C_Entry,
       0,
       R"(<query type="vestamar"><and><term id="auto1">love</term><term id="auto2">&amp;</term><term id="auto3">x&lt;y</term></and></query>)",
       "love &amp; &quot;x&lt;y&quot;",
       "section",
       R"(<range><reference ref='bible.61'><resource resource-id="VM:A:B:C"/></reference></range>)",
       {"VM:A:B:C[bible.61]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MorphSearchState state = GreekState();
    state.searchText = c.text;
    state.selectedTargetIndex = c.target;
    state.selectedTarget = c.target < 2 ? "ALL:hvr-morph+el" : "RES:" + state.availableResources[c.target - 3];
    state.searchFormatRow = c.row;
    const std::string full = builder(state).createFullQuery();
    EXPECT_EQ(full, std::string("<qel-search-query><original-query>") + c.original +
                        "</original-query><options><document-level name='" + c.level + "' /></options>" + c.query +
                        c.range + "</qel-search-query>");
    EXPECT_EQ(expectEngineReads(full), c.resources);
  }
}

TEST_F(MorphQueryTest, NothingToSearchGivesTheEmptyQuery) {
  vestamar::test::CapturedLog log(1);
  for (const char* text : {"", "[=]", "[=][=]"}) {
    MorphSearchState state = GreekState();
    state.searchText = text;
    EXPECT_EQ(builder(state).createFullQuery(), "") << text;
  }
  EXPECT_TRUE(vestamar::test::logLines(log).empty());
}

TEST_F(MorphQueryTest, AnUntranslatableTextIsLoggedAndGivesTheEmptyQuery) {
  vestamar::test::CapturedLog log(1);
  MorphSearchState state = GreekState();
  state.searchText = "[agape/=] AND";
  EXPECT_EQ(builder(state).createFullQuery(), "");
  const std::vector<std::string> lines = vestamar::test::logLines(log);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "ERROR SearchDialog: Invalid search query: (bible:{el}agape{/}) AND"),
            lines.end());
}

TEST(LoneLanguageTerm, TakesTheLanguageOutOfAWholeTermText) {
  struct Case {
    const char* query;
    const char* fixed;
  };
  const Case cases[] = {
      {R"(<query type="vestamar"><term id="auto1">{he}אור{/}</term></query>)",
       R"(<query type="vestamar"><term id="auto1" xml:lang="he">אור</term></query>)"},
      {R"(<query type="vestamar"><term id="auto1">{el}{/}</term></query>)",
       R"(<query type="vestamar"><term id="auto1" xml:lang="el"></term></query>)"},
      // Too short to hold the braces, a language and the close.
      {R"(<query type="vestamar"><term id="auto1">{/}</term></query>)", nullptr},
      {R"(<query type="vestamar"><term id="auto1">{el}{/</term></query>)", nullptr},
      // No closing "{/}" at the end, no leading brace, no direct term child.
      {R"(<query type="vestamar"><term id="auto1">{el}a{/}b</term></query>)", nullptr},
      {R"(<query type="vestamar"><term id="auto1">a{el}b{/}</term></query>)", nullptr},
      {R"(<query type="vestamar"><and><term id="auto1">{he}אור{/}</term></and></query>)", nullptr},
      {"not XML", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(searchui::FixLoneLanguageTerm(c.query), c.fixed ? c.fixed : c.query);
  }
}

TEST_F(MorphQueryTest, WordListQueriesAskForTermsThatBeginWithTheText) {
  struct Case {
    const char* term;
    const char* field;
    const char* document;
  };
  const std::string filter = MorphQueryBuilder::createSearchRangeFromResourceID("VM:NA27");
  const Case cases[] = {
      {"a&b", "bible",
       "<qel-search-query><options><term-list/></options><query type=\"vestamar\"><term type=\"text\" "
       "id=\"auto1\">a&amp;b*</term><constraints><field term=\"auto1\" name=\"bible\"/></constraints></query>"
       "<range><resource resource-id=\"VM:NA27\"/></range></qel-search-query>"},
      {"λό", "lemma",
       "<qel-search-query><options><term-list/></options><query type=\"vestamar\"><term type=\"text\" "
       "id=\"auto1\">λό*</term><constraints><field term=\"auto1\" name=\"lemma\"/></constraints></query>"
       "<range><resource resource-id=\"VM:NA27\"/></range></qel-search-query>"},
      {"ag", "",
       "<qel-search-query><options><term-list/></options><query type=\"vestamar\"><term type=\"text\" "
       "id=\"auto1\">ag*</term></query><range><resource resource-id=\"VM:NA27\"/></range></qel-search-query>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    const XmlDom::XmlElement root = builder(GreekState()).createSearchQueryFromTerm(c.term, c.field, filter);
    ASSERT_FALSE(root.IsNull());
    EXPECT_EQ(std::string(root.GetXml().chars()), c.document);
    EXPECT_EQ(AskGreekIndex(root).mode, 2u);
    EXPECT_EQ(expectEngineReads(c.document), std::vector<std::string>{"VM:NA27"});
  }
}

TEST_F(MorphQueryTest, TheResourceFilterFollowsTheTarget) {
  struct Case {
    const char* name;
    int target;
    const char* selectedTarget;
    const char* filter;
    bool singleNonBible;
  };
  const Case cases[] = {
      {"a data type: its Bibles in the utility's order", 0, "ALL:hvr-morph+el",
       R"(<resource resource-id="VM:LXX"/> <resource resource-id="VM:NA27"/>)", false},
      {"the other data type entry reads the current data type too", 1, "ALL:hvr-morph+he",
       R"(<resource resource-id="VM:LXX"/> <resource resource-id="VM:NA27"/>)", false},
      {"the separator", 2, "RES:VM:NA27", R"(<resource resource-id="VM:NA27"/>)", false},
      {"a Bible", 3, "RES:VM:NA27", R"(<resource resource-id="VM:NA27"/>)", false},
      {"a resource that is no Bible", kNotesEntry, "RES:VM:NOTES", R"(<resource resource-id="VM:NOTES"/>)", true},
      {"an ID with colons comes back whole", kA_B_C_Entry, "RES:VM:A:B:C", R"(<resource resource-id="VM:A:B:C"/>)",
       false},
      {"past the last resource", 6, "RES:VM:X", R"(<resource resource-id="VM:X"/>)", false},
      {"a target without a colon", 3, "RES", "", false},
      {"an ID for XML", 3, "RES:a\"<&>'", R"(<resource resource-id="a&quot;&lt;&amp;&gt;&#39;"/>)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MorphSearchState state = GreekState();
    state.selectedTargetIndex = c.target;
    state.selectedTarget = c.selectedTarget;
    EXPECT_EQ(builder(state).getActiveResourceFilter(), c.filter);
    EXPECT_EQ(builder(state).isSingleNonBibleResource(), c.singleNonBible);
  }
}

// Over the tagged Greek Bible: each kind of item finds exactly its tagged
// words, and the word list offers the forms and lemmas of a prefix.
TEST_F(MorphQueryTest, ItemsFindTheirTaggedWords) {
  struct Case {
    const char* text;
    const char* dataType;
    bool (*tagged)(const morph_query_test::TaggedWord&);
  };
  const Case cases[] = {
      {"[θεός=]", "hvr-morph+el", [](const morph_query_test::TaggedWord& w) { return w.lemma == "θεός"; }},
      {"[λόγος/=]", "hvr-morph+el", [](const morph_query_test::TaggedWord& w) { return w.form == "λόγος"; }},
      {"[=Nmsn]", "hvr-morph+el", [](const morph_query_test::TaggedWord& w) { return w.code == "Nmsn"; }},
      {"[=hvr-morph+el.Nmsa]", "hvr-morph+he", [](const morph_query_test::TaggedWord& w) { return w.code == "Nmsa"; }},
      {"[θεός=Nmsn]", "hvr-morph+el",
       [](const morph_query_test::TaggedWord& w) { return w.lemma == "θεός" && w.code == "Nmsn"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    MorphSearchState state = GreekState();
    state.searchText = c.text;
    state.currentMorphDataType = c.dataType;
    const EngineAnswer answer = AskGreekIndex(builder(state).createFullQuery());
    ASSERT_EQ(answer.mode, 1u) << answer.error;
    std::set<std::pair<std::uint32_t, std::uint32_t>> expected;
    for (const morph_query_test::TaggedWord& word : morph_query_test::GreekTaggedWords()) {
      if (c.tagged(word)) expected.emplace(word.article, word.offset);
    }
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(answer.hits, expected);
  }
}

// The user's search: a lemma in a form, the form as the picker writes it
// (wildcards for the positions left open), lists the verses where that lemma
// stands in that form and no other.
TEST_F(MorphQueryTest, ALemmaInAPickedFormListsExactlyItsVerses) {
  struct Case {
    const char* text;
    std::set<std::string> verses;
  };
  const Case cases[] = {
      {"[ἀγαπάω=V??P?I*]", {"John.3.35", "1John.4.19"}},  // verb, present, indicative
      {"[ἀγαπάω=V??P?S*]", {"1John.4.7"}},                // the subjunctive
      {"[ἀγαπάω=V????P*]", {"1John.4.8"}},                // a participle
      {"[ἀγαπάω=V1???I*]", {"1John.4.19"}},               // first person, indicative
      {"[ἀγαπάω=V??A?I*]", {}},                           // no aorist in the fixture
      {"[ἀγαπάω=]", {"John.3.35", "1John.4.7", "1John.4.8", "1John.4.19"}},
      {"[θεός=N?s?*]", {"John.1.1", "1John.4.8"}},
      {"[=V??[IP]?I*]", {"John.1.1", "John.3.35", "1John.4.19"}},  // ἦν, imperfect, beside them
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    MorphSearchState state = GreekState();
    state.searchText = c.text;
    state.searchFormatRow = 1;  // verses
    const EngineAnswer answer = AskGreekIndex(builder(state).createFullQuery());
    ASSERT_EQ(answer.mode, 1u) << answer.error;
    EXPECT_EQ(morph_query_test::VersesOf(answer), c.verses);
  }
}

TEST_F(MorphQueryTest, TheWordListOffersFormsAndLemmasOfAPrefix) {
  const MorphQueryBuilder query = builder(GreekState());
  const std::string filter = query.getActiveResourceFilter();
  EXPECT_EQ(AskGreekIndex(query.createSearchQueryFromTerm("ἀγ", "bible", filter)).terms,
            (std::set<std::string>{"ἀγαπᾷ", "ἀγαπῶμεν", "ἀγαπῶν", "ἀγάπη"}));
  EXPECT_EQ(AskGreekIndex(query.createSearchQueryFromTerm("θε", "lemma", filter)).terms,
            (std::set<std::string>{"θεός"}));
  EXPECT_EQ(AskGreekIndex(query.createSearchQueryFromTerm("ἀγ", "lemma", filter)).terms,
            (std::set<std::string>{"ἀγαπάω", "ἀγάπη"}));
}

}  // namespace
