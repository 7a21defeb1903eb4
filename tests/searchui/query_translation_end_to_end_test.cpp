// Query text through the parser and the translation, as the search windows
// and the speed search page use them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/log/log.h"
#include "core/script/script_xml.h"
#include "frontend/registry.h"
#include "query_translation_fixture.h"
#include "searchui/query/advanced_query_parser.h"
#include "searchui/query/advanced_query_parser_object.h"
#include "support/captured_log.h"
#include "support/log_lines.h"

namespace {

using vestamar::test::AliasDataTypes;
using vestamar::test::EngineReading;

// Matches a fragment anywhere in a line, so a test can pin the wording it cares about without the
// rest of the log line. A log with no lines gives false.
bool AnyLineHas(const vestamar::test::CapturedLog& log, const std::string& text) {
  for (const std::string& line : vestamar::test::logLines(log)) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

// The query is compared with the translation character for character, so the order of attributes,
// the numbering of ids and the absence of white space between elements are all part of what a row
// expects.
struct TextCase {
  const char* text;
  const char* query;
};

// Follows text through parser and translation in one call. An unlabelled term gets the id auto1,
// auto2 and so on, a labelled one "id" plus its label, and "#1" counts unlabelled terms only: in
// "light[a] darkness; #a BEFORE #1" the word light is ida and takes no number, so #1 is darkness,
// auto1.
TEST(AdvancedQueryTextTranslation, TextToQuery) {
  AliasDataTypes dataTypes;
  // TranslateAdvancedQueryText takes no data type manager as an argument; the test's own reaches
  // it through this registration. Declared after dataTypes, the registration is destroyed before
  // the object it was given.
  frontend::Registration<bridge::DataTypeManager> registered(dataTypes);
  const std::vector<TextCase> cases = {
      {"love AND world",
       R"(<query type="vestamar"><and><term id="auto1">love</term><term id="auto2">world</term></and></query>)"},
      {"not faith",
       R"(<query type="vestamar"><and-not><term match="any"/><term id="auto1">faith</term></and-not></query>)"},
      {"light[a] darkness; #a BEFORE #1",
       R"(<query type="vestamar"><and><term id="ida">light</term><term id="auto1">darkness</term></and>)"
       R"(<constraints><within terms="ida auto1" type="before"/></constraints></query>)"},
      {R"(Bible = "Gen 1:1" OR lemma:love)",
       R"(<query type="vestamar"><aliases><alias name="alias1">lemma</alias></aliases><or>)"
       R"(<term id="auto1" type="reference" match="equal">bible.1.1.1</term><term id="auto2">love</term></or>)"
       R"(<constraints><field term="auto2" name="alias1"/></constraints></query>)"},
      {"{he}אור{/} NEAR light",
       R"(<query type="vestamar"><and><term id="auto1" xml:lang="he">אור</term><term id="auto2">light</term></and>)"
       R"(<constraints><within terms="auto1 auto2" max="48"/></constraints></query>)"},
      {R"("John 3:16")", R"(<query type="vestamar"><term id="auto1">John 3:16</term></query>)"},
      // Typed without quotes, a reference is the same term.
      {"John 3:16", R"(<query type="vestamar"><term id="auto1">John 3:16</term></query>)"},
      {"Bible = John 3:16",
       R"(<query type="vestamar"><term id="auto1" type="reference" match="equal">bible.43.3.16</term></query>)"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string query = searchui::TranslateAdvancedQueryText(std::string_view(c.text), "en");
    EXPECT_EQ(query, c.query);
  }
  // One manager serves the whole table, so its record runs over all rows. The two rows that
  // compare Bible with a reference ask for an alias, once each; lemma is a field, and John 3:16
  // without a comparison stays a plain term, so neither asks.
  EXPECT_EQ(dataTypes.aliasLanguages, "en;en;");
  // The field alias names no field of the toy index; the rest it reads.
  EXPECT_EQ(EngineReading(cases[0].query), "");
  // Rows are picked by position, so one inserted higher in the table shifts which query is read
  // here; 6 is the unquoted John 3:16.
  EXPECT_EQ(EngineReading(cases[1].query), "");
  EXPECT_EQ(EngineReading(cases[2].query), "");
  EXPECT_EQ(EngineReading(cases[6].query), "");
}

// Unquoted references with book names of several words, in the languages
// of the book-name records: one term, the text as typed.
TEST(AdvancedQueryTextTranslation, NumberedAndLongBookNamesJoinTheirReference) {
  // No data type manager is registered, and none is needed, since a reference without a comparison
  // is not resolved. The last text has two spaces and mixed case to show that the words are joined
  // without being tidied.
  for (const char* text : {"1 John 3:16", "I John 3:16", "1st John 3:16", "First John 3:16", "2 Cor 5:17",
                           "Song of Solomon 2:1", "1. Mose 1:1", "1. Johannes 3:16", "1 Jean 3:16", "I Jean 3:16",
                           "1 Juan 3:16", "1 San Juan 3:16", "1 Иоанна 3:16", "first  JOHN 3:16-18"}) {
    // The expected XML is built from the text itself, which works because none of these texts
    // holds a character that XML would escape.
    EXPECT_EQ(searchui::TranslateAdvancedQueryText(std::string_view(text), "en"),
              std::string(R"(<query type="vestamar"><term id="auto1">)") + text + "</term></query>")
        << text;
  }
  // A number after an operator can be a distance or the start of a book name. In "a NEAR 2 Kings
  // 3:16" the 2 goes to the book and NEAR keeps its usual 48, while in "a WITHIN 3 words 3:16" the
  // 3 is the distance and 3:16 a term of its own. In "love 1 3:16" no book name follows the 1, so
  // three terms result.
  const std::vector<TextCase> cases = {
      // The book wins over a distance.
      {"a NEAR 2 Kings 3:16",
       R"(<query type="vestamar"><and><term id="auto1">a</term><term id="auto2">2 Kings 3:16</term></and>)"
       R"(<constraints><within terms="auto1 auto2" max="48"/></constraints></query>)"},
      {"a WITHIN 3 words 3:16",
       R"(<query type="vestamar"><and><term id="auto1">a</term><term id="auto2">3:16</term></and>)"
       R"(<constraints><within terms="auto1 auto2" unit="word" max="3"/></constraints></query>)"},
      {"love 1 3:16", R"(<query type="vestamar"><and><term id="auto1">love</term><term id="auto2">1</term>)"
                      R"(<term id="auto3">3:16</term></and></query>)"},
      {"love OR 3:16",
       R"(<query type="vestamar"><or><term id="auto1">love</term><term id="auto2">3:16</term></or></query>)"},
      {"grace AND 1 John 3:16",
       R"(<query type="vestamar"><and><term id="auto1">grace</term><term id="auto2">1 John 3:16</term></and></query>)"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(searchui::TranslateAdvancedQueryText(std::string_view(c.text), "en"), c.query) << c.text;
  }
}

TEST(AdvancedQueryTextTranslation, InvalidTextGivesTheEmptyTranslation) {
  AliasDataTypes dataTypes;
  frontend::Registration<bridge::DataTypeManager> registered(dataTypes);
  vestamar::test::CapturedLog log(kLogDebug);
  // Nothing at all, blanks, an operator without its right side, open brackets, a lone quote, a
  // reference cut short, and language markup around nothing: each way of having no tree ends in
  // the same empty string.
  for (const char* text : {"", "   ", "love AND", "((", "\"", "John 3:", "{he}{/}"}) {
    EXPECT_EQ(searchui::TranslateAdvancedQueryText(std::string_view(text), "en"), "") << text;
  }
  // The UTF-16 overload is a separate entry point that the loop does not reach.
  EXPECT_EQ(searchui::TranslateAdvancedQueryText(std::u16string_view(), "en"), "");
  EXPECT_TRUE(AnyLineHas(log, "Query syntax error"));
}

TEST(AdvancedQueryTextTranslation, AFailedTranslationIsLoggedAndEmpty) {
  // No data type manager is wired: a reference term cannot be translated.
  vestamar::test::CapturedLog log(kLogDebug);
  // The text parses, so the failure comes from the second stage: resolving the alias Bible needs
  // the manager that this test leaves unregistered.
  EXPECT_EQ(searchui::TranslateAdvancedQueryText(std::string_view(R"(Bible = "Gen 1:1")"), "en"), "");
  EXPECT_TRUE(AnyLineHas(log, "Query not translated"));
  // Queries without references need no data types.
  EXPECT_NE(searchui::TranslateAdvancedQueryText(std::string_view("love"), "en"), "");
}

TEST(AdvancedQueryParserObject, ParsesAndTranslatesInTwoSteps) {
  AliasDataTypes dataTypes;
  frontend::Registration<bridge::DataTypeManager> registered(dataTypes);
  searchui::VAdvancedQueryParser parser;
  // The text is parsed as written: markup stays text.
  const std::shared_ptr<VXmlElement> tree = parser.parse("Bibel = \"Gen 1:1\" {de}", "de");
  // An assertion that stops the test, because the tree is dereferenced by the translation below.
  ASSERT_FALSE(tree->xmlNode().IsNull());
  EXPECT_EQ(parser.lastQuery(), u"Bibel = \"Gen 1:1\" {de}");
  EXPECT_EQ(parser.lastLanguage(), "de");

  VXmlDocument document;
  // The query is created in the document the caller hands in, not in the one the parse tree lives
  // in; the owner check below holds it to that. The language is passed again here and decides the
  // alias: Bibel resolves only in German.
  const std::shared_ptr<VXmlElement> query = parser.translateAdvancedQuery(*tree, "de", document);
  EXPECT_EQ(query->description(),
            R"(<query type="vestamar"><and><term id="auto1" type="reference" match="equal">bible.1.1.1</term>)"
            R"(<term id="auto2">{de}</term></and></query>)");
  EXPECT_TRUE(query->xmlNode().GetOwnerDocument().IsSameNode(document.xmlDocument()));
  EXPECT_EQ(dataTypes.aliasLanguages, "de;");

  // A failed parse still returns an element object, one whose node is null, and translating it
  // gives a null node again. Callers can chain the two steps and test only the last result.
  const std::shared_ptr<VXmlElement> nothing = parser.parse("love AND", "en");
  EXPECT_TRUE(nothing->xmlNode().IsNull());
  EXPECT_TRUE(parser.translateAdvancedQuery(*nothing, "en", document)->xmlNode().IsNull());
}

TEST(AdvancedQueryParserObject, PageMadeTreesAreTranslatedSafely) {
  AliasDataTypes dataTypes;
  frontend::Registration<bridge::DataTypeManager> registered(dataTypes);
  searchui::VAdvancedQueryParser parser;
  // An and with a single operand collapses into it, so 200 nested ones around one term must come
  // out as that term alone.
  std::string deep;
  for (int i = 0; i < 200; ++i) deep += "<and>";
  deep += "<term>a</term>";
  for (int i = 0; i < 200; ++i) deep += "</and>";
  struct Case {
    std::string tree;
    std::string query;
  };
  const std::vector<Case> cases = {
      {"<query><span>x</span><unknown/></query>", ""},
      {"<query><term ops='1' refs='1' op1='=' ref1='7225' funcs='1' func1='ref'>hg</term></query>",
       R"(<query type="vestamar"><term id="auto1" type="reference" match="equal">strongs+h.7225</term></query>)"},
      {"<query>" + deep + "</query>",
       R"(<query type="vestamar"><term id="auto1">a</term></query>)"},
  };
  for (const Case& c : cases) {
    VXmlDocument page;
    ASSERT_TRUE(page.loadXml(c.tree));
    VXmlElement tree(page.documentElement());
    VXmlDocument document;
    const std::shared_ptr<VXmlElement> query = parser.translateAdvancedQuery(tree, "en", document);
    // A null query is compared as the empty string, without asking it for a description.
    EXPECT_EQ(query->xmlNode().IsNull() ? std::string() : query->description(), c.query);
  }
}

TEST(AdvancedQueryParserObject, ScriptTable) {
  AliasDataTypes dataTypes;
  frontend::Registration<bridge::DataTypeManager> registered(dataTypes);
  auto parser = std::make_shared<searchui::VAdvancedQueryParser>();
  const platform::ScriptClass& table = parser->scriptClass();
  EXPECT_STREQ(table.name, "VAdvancedQueryParser");
  // Methods are called by position below, so the count is asserted before the table is indexed: 0
  // parses, 1 translates.
  ASSERT_EQ(table.methods.size(), 2u);
  const platform::ScriptValue tree =
      table.methods[0].call(*parser, std::vector{platform::ScriptValue::string("a b"), platform::ScriptValue::string("en")});
  auto document = std::make_shared<VXmlDocument>();
  const platform::ScriptValue query = table.methods[1].call(
      *parser, std::vector{tree, platform::ScriptValue::string("en"), platform::ScriptValue::hostObject(document)});
  ASSERT_NE(query.hostObjectAs<VXmlElement>(), nullptr);
  EXPECT_EQ(query.hostObjectAs<VXmlElement>()->description(),
            R"(<query type="vestamar"><and><term id="auto1">a</term><term id="auto2">b</term></and></query>)");
  // A document is required.
  vestamar::test::CapturedLog log(kLogDebug);
  // The third argument is a string instead of a document object; the call must throw rather than
  // return a null query.
  EXPECT_THROW(table.methods[1].call(*parser, std::vector{tree, platform::ScriptValue::string("en"),
                                                          platform::ScriptValue::string("x")}),
               platform::ScriptException);
}

}  // namespace
