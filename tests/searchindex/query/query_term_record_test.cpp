/*
 * Checks how a query's term element is turned into a record of words to look up. Small name tests
 * pin the numbers behind match kinds and term types and the rule that narrows a kind by type. The
 * main test runs a table of XML snippets through CQueryTermRecord::Read and compares type, kind,
 * words and phrase gap, with ExpectedWord as a plain copy of what the record holds. The remaining
 * tests cover reading into a used record, changes that Read makes to the element itself, and the
 * log messages for skipped content.
 */
#include "searchindex/query/query_term_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/log/log.h"
#include "support/captured_log.h"
#include "xml_snippet.h"

namespace {

using SearchUtil::CQueryTermRecord;
using vestamar::test::ParseSnippet;
namespace sq = SearchUtil;

// Owns its strings, so the defaulted comparison covers text, language and kind together and whole
// vectors can be compared in one assertion.
struct ExpectedWord {
  std::u16string text;
  std::u16string language;
  std::uint32_t kind;
  bool operator==(const ExpectedWord&) const = default;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it in failure messages.
// Code units from 0x80 up print as '#', one per unit, so a surrogate pair shows as two. The
// language is left out: two words that differ just in language print alike.
void PrintTo(const ExpectedWord& word, std::ostream* out) {
  std::string text;
  for (char16_t c : word.text) text += c < 0x80 ? static_cast<char>(c) : '#';
  *out << "{" << text << ", kind " << word.kind << "}";
}

// Copies the strings out of the record, so the result stays valid when the same record is read
// again. The order of the words is kept, and the comparisons depend on it.
std::vector<ExpectedWord> WordsOf(const CQueryTermRecord& record) {
  std::vector<ExpectedWord> words;
  for (const auto& word : record.Words())
    words.push_back({std::u16string(word.text.view()), std::u16string(word.language.view()), word.matchKind});
  return words;
}

TEST(QueryTermNames, MatchKindsAndTypesBothWays) {
  // The position in this array is the expected number: "any" must give 0, "prefix" 13 and
  // "wildcard" 20. Moving an entry changes what the test demands of both lookups.
  const char16_t* const kinds[] = {u"any",         u"concept",     u"default",   u"equal",     u"full",
                                   u"fuzzy",       u"greater",     u"greater-equal", u"intersect", u"less",
                                   u"less-equal",  u"narrow-intersect", u"not-equal", u"prefix", u"regexp",
                                   u"sound-alike", u"stem",        u"subset",    u"superset",  u"thesaurus",
                                   u"wildcard"};
  // The bound has to match the 21 entries of the array; a larger one would read past its end.
  for (std::uint32_t kind = 0; kind < 21; ++kind) {
    EXPECT_EQ(sq::MatchKindFromText(kinds[kind]), kind);
    EXPECT_EQ(sq::MatchKindText(kind), kinds[kind]);
  }
  // Names are compared with case. An unknown or empty name gives kMatchNone and not the kind named
  // "default", so the two stay distinguishable.
  EXPECT_EQ(sq::MatchKindFromText(u"Prefix"), sq::kMatchNone);
  EXPECT_EQ(sq::MatchKindFromText(u""), sq::kMatchNone);
  EXPECT_TRUE(sq::MatchKindText(sq::kMatchNone).empty());
  EXPECT_TRUE(sq::MatchKindText(0xFFFFFFFF).empty());

  // Same rule as for the kinds: "location" is 0, "reference" 1, "text" 2 and "topic" 3.
  const char16_t* const types[] = {u"location", u"reference", u"text", u"topic"};
  for (std::uint32_t type = 0; type < 4; ++type) {
    EXPECT_EQ(sq::TermTypeFromText(types[type]), type);
    EXPECT_EQ(sq::TermTypeText(type), types[type]);
  }
  // An unknown type name maps to kTermOther, which has no text of its own, so the way back from
  // number to name ends here.
  EXPECT_EQ(sq::TermTypeFromText(u"Text"), sq::kTermOther);
  EXPECT_TRUE(sq::TermTypeText(sq::kTermOther).empty());
}

TEST(QueryTermNames, NarrowingOfEveryTypeAndKind) {
  // The eleven kinds a reference term keeps, the ones that compare ranges. Word kinds such as
  // prefix or stem are missing on purpose and must fall back to the default.
  const std::vector<std::uint32_t> referenceKinds = {
      sq::kMatchAny,  sq::kMatchIntersect, sq::kMatchNarrowIntersect, sq::kMatchEqual,    sq::kMatchNotEqual,
      sq::kMatchLess, sq::kMatchLessEqual, sq::kMatchGreater,         sq::kMatchGreaterEqual, sq::kMatchSubset,
      sq::kMatchSuperset};
  // Text and topic terms keep just these two. A "prefix" on them is narrowed to the default here,
  // although Read gives a topic term with match='prefix' special handling of its own.
  const std::vector<std::uint32_t> wordKinds = {sq::kMatchAny, sq::kMatchFull};
  auto keeps = [](const std::vector<std::uint32_t>& kept, std::uint32_t kind) {
    return std::find(kept.begin(), kept.end(), kind) != kept.end();
  };
  // Runs one past kTermOther, so a number that names no type is covered too. The inner loop
  // likewise includes kMatchNone, the answer for an unknown kind name.
  for (std::uint32_t type = 0; type <= sq::kTermOther + 1; ++type) {
    for (std::uint32_t kind = 0; kind <= sq::kMatchNone; ++kind) {
      SCOPED_TRACE(testing::Message() << "type " << type << " kind " << kind);
      // The fallback for every pair not picked out below, which includes location terms with any
      // kind at all. A reference term with "subset" keeps it, while a text term with "subset" ends
      // at the default.
      std::uint32_t expected = sq::kMatchDefault;
      if (type == sq::kTermReference && keeps(referenceKinds, kind)) expected = kind;
      if ((type == sq::kTermText || type == sq::kTermTopic) && keeps(wordKinds, kind)) expected = kind;
      EXPECT_EQ(sq::NarrowMatchKind(type, kind), expected);
    }
  }
}

// One snippet with the mode it is read in and the record it must give. The kind here belongs to
// the term; the words carry their own, and the two may differ.
struct TermCase {
  const char* xml;
  int mode;
  std::uint32_t type;
  std::uint32_t kind;
  std::vector<ExpectedWord> words;
  // The gap of a term whose words are not cut by character, so most rows can leave it and the flag
  // below out.
  std::int32_t gap = -1;
  bool characterWords = false;
};

TEST(QueryTermRecord, TypesKindsFormsAndWords) {
  using namespace SearchUtil;
  // Rows give the snippet, mode, type, term kind and words, then gap and character flag where they
  // differ from the defaults. The mode decides the cutting: 0 trims the text and keeps it as one
  // word, 1 cuts at white space including the no-break space, so "in,the" stays whole, and 2 cuts
  // into segments, so "a, 7 + b" gives four words. An expression gets the missing anchors: "/^ab/"
  // has the front one, so it becomes "(?:^ab)$", and the "cd" after it stays an ordinary stem
  // word.
  const TermCase cases[] = {
      // The defaults resolve by type, case, marks and similar.
      {"<term>Light shines</term>", 2, kTermText, kMatchStem,
       {{u"Light", u"", kMatchStem}, {u"shines", u"", kMatchStem}}},
      {"<term case='yes'>Light</term>", 2, kTermText, kMatchFull, {{u"Light", u"", kMatchFull}}},
      {"<term marks='yes'>Light</term>", 2, kTermText, kMatchFull, {{u"Light", u"", kMatchFull}}},
      {"<term similar='no'>Light</term>", 2, kTermText, kMatchFull, {{u"Light", u"", kMatchFull}}},
      {"<term match='prefix'>Light</term>", 2, kTermText, kMatchStem, {{u"Light", u"", kMatchStem}}},
      {"<term match='nonsense' xml:lang='en'>Light</term>", 2, kTermText, kMatchStem,
       {{u"Light", u"en", kMatchStem}}},
      {"<term type='location'>Gen 1</term>", 2, kTermLocation, kMatchEqual, {{u"Gen 1", u"", kMatchEqual}}},
      {"<term type='something' match='full'> Gen 1 </term>", 2, kTermOther, kMatchEqual,
       {{u"Gen 1", u"", kMatchEqual}}},
      {"<term type='reference'>bible.1.1</term>", 2, kTermReference, kMatchNarrowIntersect,
       {{u"bible.1.1", u"", kMatchNarrowIntersect}}},
      {"<term type='reference' match='prefix'>bible.1.1</term>", 2, kTermReference, kMatchNarrowIntersect,
       {{u"bible.1.1", u"", kMatchNarrowIntersect}}},
      {"<term type='reference' match='subset'>bible.1.1</term>", 2, kTermReference, kMatchSubset,
       {{u"bible.1.1", u"", kMatchSubset}}},
      {"<term type='topic'>Love of God</term>", 2, kTermTopic, kMatchFull, {{u"Love of God", u"", kMatchFull}}},
      // "any": only a reference term keeps its text, as one word.
      {"<term match='any'>Light</term>", 2, kTermText, kMatchAny, {}},
      {"<term type='reference' match='any'>bible.1.1 x</term>", 2, kTermReference, kMatchAny,
       {{u"bible.1.1 x", u"", kMatchAny}}},
      // Apostrophes become U+2019; embeddings and overrides go.
      {"<term>God's \xE2\x80\xAAword\xE2\x80\xAE</term>", 2, kTermText, kMatchStem,
       {{u"God\u2019s", u"", kMatchStem}, {u"word", u"", kMatchStem}}},
      // Mode 2 keeps segments with a letter, a number or a symbol.
      {"<term>a, 7 + b \xE2\x80\x94 !</term>", 2, kTermText, kMatchStem,
       {{u"a", u"", kMatchStem}, {u"7", u"", kMatchStem}, {u"+", u"", kMatchStem}, {u"b", u"", kMatchStem}}},
      // Character data is text too.
      {"<term><![CDATA[a<b]]></term>", 2, kTermText, kMatchStem,
       {{u"a", u"", kMatchStem}, {u"<", u"", kMatchStem}, {u"b", u"", kMatchStem}}},
      // Modes 0 and 1 for a plain text term.
      {"<term> in the beginning </term>", 0, kTermText, kMatchStem, {{u"in the beginning", u"", kMatchStem}}},
      {"<term>in,the\xC2\xA0" "beginning</term>", 1, kTermText, kMatchStem,
       {{u"in,the", u"", kMatchStem}, {u"beginning", u"", kMatchStem}}},
      // Expression form.
      {"<term>/li.ht/</term>", 2, kTermText, kMatchStem, {{u"^(?:li.ht)$", u"", kMatchRegexp}}},
      {"<term>/^light.*$/</term>", 2, kTermText, kMatchStem, {{u"light", u"", kMatchPrefix}}},
      {"<term>/^li$/</term>", 2, kTermText, kMatchStem, {{u"^li$", u"", kMatchRegexp}}},
      {"<term>/^ab/ cd</term>", 2, kTermText, kMatchStem,
       {{u"(?:^ab)$", u"", kMatchRegexp}, {u"cd", u"", kMatchStem}}},
      // Anchored at one end only: wrapped, so no longer a prefix.
      {"<term>/^a\\.b.*/</term>", 2, kTermText, kMatchStem, {{u"(?:^a\\.b.*)$", u"", kMatchRegexp}}},
      {"<term>/b$/</term>", 2, kTermText, kMatchStem, {{u"^(?:b$)", u"", kMatchRegexp}}},
      {"<term>/^b|c$/ /^x{2}.*$/</term>", 2, kTermText, kMatchStem,
       {{u"^b|c$", u"", kMatchRegexp}, {u"^x{2}.*$", u"", kMatchRegexp}}},
      {"<term>/^\\(x\\).*$/ /^\\d.*$/</term>", 2, kTermText, kMatchStem,
       {{u"(x)", u"", kMatchPrefix}, {u"^\\d.*$", u"", kMatchRegexp}}},
      // An empty expression is no expression: no word may match everything.
      {"<term>// x*</term>", 2, kTermText, kMatchStem, {{u"//", u"", kMatchStem}, {u"x", u"", kMatchPrefix}}},
      // A letter after the closing slash: not an expression, cut as text.
      {"<term>/abc/d</term>", 2, kTermText, kMatchStem, {{u"abc", u"", kMatchStem}, {u"d", u"", kMatchStem}}},
      // Wildcard form.
      {"<term>beginn*</term>", 2, kTermText, kMatchStem, {{u"beginn", u"", kMatchPrefix}}},
      {"<term>l?ght</term>", 2, kTermText, kMatchStem, {{u"^l.ght$", u"", kMatchRegexp}}},
      {"<term>a.b* day</term>", 2, kTermText, kMatchStem,
       {{u"a.b", u"", kMatchPrefix}, {u"day", u"", kMatchStem}}},
      {"<term match='full'>beginn*</term>", 2, kTermText, kMatchFull, {{u"beginn", u"", kMatchFull}}},
      // A topic term matched by "prefix" becomes a wildcard, then a prefix.
      {"<term type='topic' match='prefix'>Lov</term>", 2, kTermTopic, kMatchFull, {{u"Lov", u"", kMatchPrefix}}},
      {"<term type='topic'>Lo?e</term>", 2, kTermTopic, kMatchFull, {{u"^Lo.e$", u"", kMatchRegexp}}},
      // Spans give their language, nested ones too.
      {"<term xml:lang='en'>God <span xml:lang='de'>Gott <span xml:lang='el'>\xCE\xB8\xCE\xB5\xCF\x8C\xCF\x82</span>"
       "</span> Lord</term>",
       2, kTermText, kMatchStem,
       {{u"God", u"en", kMatchStem}, {u"Gott", u"de", kMatchStem}, {u"\u03B8\u03B5\u03CC\u03C2", u"el", kMatchStem},
        {u"Lord", u"en", kMatchStem}}},
      // Chinese: overlapping pairs of characters, a surrogate pair kept whole.
      {"<term xml:lang='zh'>\xE4\xB8\x8A\xE5\xB8\x9D\xE7\x88\xB1</term>", 2, kTermText, kMatchStem,
       {{u"\u4E0A\u5E1D", u"zh", kMatchStem}, {u"\u5E1D\u7231", u"zh", kMatchStem}}, 0, true},
      {"<term xml:lang='zh'>\xE4\xB8\x8A</term>", 2, kTermText, kMatchStem, {{u"\u4E0A", u"zh", kMatchStem}}, 0,
       true},
      {"<term xml:lang='zh'>\xF0\xA0\x80\x80\xE4\xB8\x8A</term>", 2, kTermText, kMatchStem,
       {{u"\U00020000\u4E0A", u"zh", kMatchStem}}, 0, true},
      // The gap combines over the texts of a term.
      {"<term><span xml:lang='ja'>\xE7\xA5\x9E</span></term>", 2, kTermText, kMatchStem,
       {{u"\u795E", u"ja", kMatchStem}}, 1},
      {"<term><span xml:lang='ja'>\xE7\xA5\x9E</span><span xml:lang='zh'>\xE4\xB8\x8A</span></term>", 2, kTermText,
       kMatchStem, {{u"\u795E", u"ja", kMatchStem}, {u"\u4E0A", u"zh", kMatchStem}}, 0, true},
      {"<term><span xml:lang='ja'>\xE7\xA5\x9E</span><span xml:lang='en'>God</span></term>", 2, kTermText,
       kMatchStem, {{u"\u795E", u"ja", kMatchStem}, {u"God", u"en", kMatchStem}}, -1},
      {"<term xml:lang='zh'>\xE4\xB8\x8A</term>", 1, kTermText, kMatchStem, {{u"\u4E0A", u"zh", kMatchStem}}},
  };
  for (const TermCase& c : cases) {
    // Adds the snippet to every failure message below, since the rows share the same assertion
    // lines.
    SCOPED_TRACE(c.xml);
    // A fresh record for each row, so that no row can pass on values left over from the one
    // before.
    CQueryTermRecord record;
    // A refused element ends the whole test here, not just this row, because the checks below
    // would have nothing to compare.
    ASSERT_TRUE(record.Read(ParseSnippet(c.xml), c.mode));
    EXPECT_EQ(record.Type(), c.type);
    // The kind of the term as resolved from its attributes. For "beginn*" it is stem, while the
    // single word "beginn" is matched as a prefix.
    EXPECT_EQ(record.MatchKind(), c.kind);
    // Follows the term's kind and not its words: the text term with match='any' has no words, the
    // reference term keeps one, and both must answer true.
    EXPECT_EQ(record.AnyMatch(), c.kind == kMatchAny);
    EXPECT_EQ(WordsOf(record), c.words);
    EXPECT_EQ(record.WordCount(), c.words.size());
    // In mode 2 Japanese text alone gives 1 and Chinese 0. Mixed texts end at the lower value in
    // these rows: Japanese with Chinese gives 0, Japanese with English -1. In mode 1 a Chinese
    // term keeps -1.
    EXPECT_EQ(record.PhraseGap(), c.gap);
    // True in the mode 2 rows that contain Chinese text, even when a Japanese span stands beside
    // it. Japanese text alone leaves it false.
    EXPECT_EQ(record.CharacterWords(), c.characterWords);
  }
}

TEST(QueryTermRecord, ReadsOptionsAndRefusesOtherElements) {
  CQueryTermRecord record;
  // Sets the options away from their defaults, so that the refusals below have something to reset.
  // "not-term" is read just like "term".
  ASSERT_TRUE(record.Read(ParseSnippet("<not-term id='t 1' case='yes' marks='yes' similar='no' subtypes='no' "
                                       "index=' words  titles' xml:lang='de-CH'>x</not-term>"),
                          2));
  EXPECT_EQ(record.Id(), "t 1");
  EXPECT_TRUE(record.MatchCase());
  EXPECT_TRUE(record.MatchMarks());
  EXPECT_FALSE(record.Similar());
  EXPECT_FALSE(record.Subtypes());
  // The leading blank and the double blank in the attribute must not produce empty names. An
  // assertion that stops the test is needed, as the next lines index the list.
  ASSERT_EQ(record.IndexNames().size(), 2u);
  EXPECT_EQ(record.IndexNames()[0].view(), u"words");
  EXPECT_EQ(record.IndexNames()[1].view(), u"titles");
  EXPECT_EQ(record.Language().view(), u"de-CH");

  // Anything but "term" or "not-term" answers false with the defaults.
  for (const XmlDom::XmlElement& element : {XmlDom::XmlElement(), ParseSnippet("<terms case='yes'>x</terms>")}) {
    // Reads into the record filled above, so a refusal has to clear the old id, options, index
    // names and words. The case='yes' on "terms" must not be picked up either.
    EXPECT_FALSE(record.Read(element, 2));
    EXPECT_EQ(record.WordCount(), 0u);
    EXPECT_EQ(record.Type(), SearchUtil::kTermOther);
    // Here the kind marks the refusal. The type does not, because a term with an unknown type
    // attribute also reads as kTermOther, but with kMatchEqual.
    EXPECT_EQ(record.MatchKind(), SearchUtil::kMatchNone);
    EXPECT_FALSE(record.MatchCase());
    EXPECT_TRUE(record.Subtypes());
    EXPECT_TRUE(record.Id().empty());
    EXPECT_TRUE(record.IndexNames().empty());
    EXPECT_EQ(record.PhraseGap(), -1);
  }
}

TEST(QueryTermRecord, PrefixTopicChangesTheElement) {
  // The handle is const, yet Read changes the element behind it, and the checks see that through
  // the same handle. The line break after "Lov" tests that trailing white space goes before the
  // star is added.
  const XmlDom::XmlElement term = ParseSnippet("<term type='topic' match='prefix'>Lov\n</term>");
  CQueryTermRecord record;
  ASSERT_TRUE(record.Read(term, 2));
  // With the attribute gone and the star in the text, the element now states the prefix by itself,
  // so a further read has no "prefix" left to turn into a second star.
  EXPECT_FALSE(term.HasAttribute("match"));
  EXPECT_EQ(term.GetText(), "Lov*");
  ASSERT_EQ(record.WordCount(), 1u);
  // The star is a sign for the match kind and does not reach the word.
  EXPECT_EQ(record.Words()[0].text.view(), u"Lov");

  // Without a text node the star is the text.
  const XmlDom::XmlElement empty = ParseSnippet("<term type='topic' match='prefix'><!-- none --></term>");
  // The comment is the sole child, so there is no text to extend; the read must still succeed.
  ASSERT_TRUE(record.Read(empty, 2));
  EXPECT_EQ(empty.GetText(), "*");
}

TEST(QueryTermRecord, UnknownContentIsLoggedAndSkipped) {
  // Has to exist before Read, because the messages are written while the children are walked.
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  CQueryTermRecord record;
  // Mixes an unknown element, a comment, a span without a language and a processing instruction
  // between ordinary texts, so that each skip is followed by content that must still be read.
  ASSERT_TRUE(record.Read(ParseSnippet("<term xml:lang='en'>one <b>bold</b><!-- note --> two "
                                       "<span>three</span><?pi x?></term>"),
                          2));
  // "bold" is missing since an unknown element is dropped with its text. "three" is kept but with
  // an empty language: a span does not inherit "en" from its term.
  EXPECT_EQ(WordsOf(record), (std::vector<ExpectedWord>{{u"one", u"en", SearchUtil::kMatchStem},
                                                        {u"two", u"en", SearchUtil::kMatchStem},
                                                        {u"three", u"", SearchUtil::kMatchStem}}));
  const std::string text = log.text();
  EXPECT_NE(text.find("Unknown child element of term element: b"), std::string::npos) << text;
  EXPECT_NE(text.find("Unknown node type in query: #comment"), std::string::npos) << text;
  // A processing instruction is reported by its target, a comment by the DOM's fixed node name.
  EXPECT_NE(text.find("Unknown node type in query: pi"), std::string::npos) << text;
  const std::string span = "span element found as child of term element, but no language specified.";
  const auto first = text.find(span);
  // Must stop the test when nothing is found: npos + 1 wraps to 0, and the search below would then
  // start at the beginning again.
  ASSERT_NE(first, std::string::npos) << text;
  EXPECT_EQ(text.find(span, first + 1), std::string::npos) << "logged once for the span";
}

}  // namespace
