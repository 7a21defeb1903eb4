// Term expansion over indexes the builder writes: a word of a term reaches
// the dictionary folded, mark-reduced, stemmed, as a prefix or a pattern;
// topics and references reach their indexes; negative terms subtract.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/icu/icu_text.h"
#include "core/log/log.h"
#include "core/unicode/utf8.h"
#include "ixbuild/builder.h"
#include "ixbuild/corpus_file.h"
#include "ixbuild/opened_index.h"
#include "searchindex/query/query.h"
#include "searchindex/query/query_node.h"
#include "searchindex/query/query_term_record.h"
#include "searchindex/word_index.h"
#include "support/captured_log.h"
#include "support/english_default_locale.h"
#include "xml_snippet.h"

namespace {
namespace term_expansion_cases {

using SearchUtil::CQuery;
using SearchUtil::CQueryTermEntry;
using SearchUtil::CQueryTermRecord;
using SearchUtil::CQueryTermSet;
using SearchUtil::CWordIndex;
using SearchUtil::CWordTable;
using vestamar::ixbuild::testing::OpenedIndex;
using vestamar::ixbuild::testing::VariantEntries;

// English and German words that differ by case, marks (composed and
// decomposed), stems and prefixes; topics in Latin and Greek script;
// references over ranges and points.
constexpr char kCorpus[] =
    "datatype bible ranges navigation\n"
    "datatype strongs points\n"
    "book\n"
    "article Walk.1 en\n"
    "topic topics Creation\n"
    "topic topics Crème\n"
    "unit Walk.1.1 bible.1.1.1 | Walking walked walks <r strongs.25>loved</r> love loving.\n"
    "unit Walk.1.2 bible.1.1.2 | God god GOD Café cafe cafe\xCC\x81 CAFÉ.\n"
    "unit Walk.1.3 bible.1.1.3 | Walnut walls wallet Zebulun.\n"
    "book\n"
    "article Weg.1 de\n"
    "topic persons Jesus\n"
    "topic persons Ἰησοῦς\n"
    "unit Weg.1.1 bible.2.1.1 | Der grüne Hirte geht die Straße. <r strongs.430>Gott</r> liebt.\n";

// Both switches change what the index holds besides the dictionary, and so which lookups a query
// can use. Tests that need no variant tables pass false for the first; the stemmer table is there
// unless a caller turns it off.
std::vector<std::uint8_t> Build(const std::string& corpus, bool variantTables, bool stemmerTable = true) {
  vestamar::ixbuild::BuildOptions options;
  options.variantTables = variantTables;
  options.stemmerTable = stemmerTable;
  return vestamar::ixbuild::BuildIndex(vestamar::ixbuild::ParseCorpus(corpus), options);
}

// A failed read is reported with its XML but does not stop the test, so the caller goes on with
// whatever the record holds by then.
CQueryTermRecord Record(const std::string& xml) {
  CQueryTermRecord record;
  EXPECT_TRUE(record.Read(vestamar::test::ParseSnippet(xml), SearchUtil::kCutWords)) << xml;
  return record;
}

// The word entries of a set as "word" or "word/language".
std::set<std::string> Words(const CQueryTermSet& terms) {
  std::set<std::string> words;
  for (const CQueryTermEntry& entry : terms) {
    // Topic and reference entries carry their text in the term field; the dictionary position read
    // below belongs to word entries.
    if (entry.kind != SearchUtil::kTermText) continue;
    std::string text = unicode::Utf8(entry.position.GetKey().View());
    // An empty language means that the entry holds for every language. It is printed without a
    // slash, so "God" and "God/en" stay distinct in the expected sets.
    if (!entry.language.empty()) text += "/" + unicode::Utf8(entry.language.view());
    words.insert(text);
  }
  return words;
}

// An entry found through a named list gets the list's name after an @, as in "Jesus@persons". This
// lets a test tell whether the index attribute of the term was followed.
std::set<std::string> Texts(const CQueryTermSet& terms) {
  std::set<std::string> texts;
  for (const CQueryTermEntry& entry : terms) {
    std::string text = unicode::Utf8(entry.term.View());
    if (entry.hasList) text += "@" + unicode::Utf8(entry.listName.view());
    texts.insert(text);
  }
  return texts;
}

// The word argument picks one of the words the record was cut into, counted from 0. The entries
// are read after the local query is gone, but word entries point into the dictionary, so the
// opened index must outlive the returned set.
CQueryTermSet Expand(OpenedIndex& index, const std::string& xml, std::size_t word = 0) {
  CQuery query(&index.manager);
  CQueryTermSet terms;
  query.ExpandTerm(Record(xml), word, terms);
  return terms;
}

std::set<std::string> ExpandWords(OpenedIndex& index, const std::string& xml, std::size_t word = 0) {
  return Words(Expand(index, xml, word));
}

// Adapts the buffer-filling calls of the word index, which write to a caller's buffer or to one
// they allocate, into a function that returns a string.
std::u16string Apply(std::u16string_view text,
                     const std::function<void(const char16_t*, std::int32_t, char16_t*, std::int32_t,
                                              std::unique_ptr<char16_t[]>&, std::int32_t&)>& operation) {
  char16_t buffer[64];
  std::unique_ptr<char16_t[]> allocated;
  std::int32_t length = 0;
  operation(text.data(), static_cast<std::int32_t>(text.size()), buffer, 64, allocated, length);
  // An allocated buffer, if there is one, holds the result instead of the 64 characters on the
  // stack. A negative length is taken as 0, since the cast to an unsigned size would otherwise ask
  // for a huge string.
  return std::u16string(allocated ? allocated.get() : buffer, static_cast<std::size_t>(std::max(length, 0)));
}

// Lists the words in the order the dictionary stores them. The keys are copied into strings, so
// the list does not depend on the iterator that produced them.
std::vector<std::u16string> Dictionary(CWordIndex& words) {
  std::vector<std::u16string> all;
  CWordTable& table = words.GetDictionary();
  for (auto it = table.Begin(); !it.IsEnd(); it = table.Next(it)) all.emplace_back(it.GetKey().View());
  return all;
}

// Opens an index built from the corpus above. The expectations in the constructor do not stop a
// test, so a fixture that failed to open would show up first as these failures.
struct Fixture {
  explicit Fixture(bool variantTables, bool stemmerTable = true)
      : index(Build(kCorpus, variantTables, stemmerTable)) {
    EXPECT_TRUE(index.opened);
    EXPECT_NE(index.words, nullptr);
  }
  // Declared before the index, so the English default locale is already set while the index is
  // built and opened, and is restored only after the index is gone.
  vestamar::test::EnglishDefaultLocale locale;
  OpenedIndex index;
};

// Works out the expected words by a second route, straight from the dictionary and the variant
// tables, and compares them with what the query finds. Every dictionary word is tried with the
// four combinations of case and marks; similar='no' keeps stems out of it.
TEST(TermExpansion, FullMatchFindsWhatTheDictionaryAndItsVariantTableGive) {
  Fixture fixture(true);
  CWordIndex& words = *fixture.index.words;
  // The rest of the test reads the variant tables directly, so it stops here if the index was not
  // built with them.
  ASSERT_EQ(words.Options(), 0x3Fu);
  // The two arrays run in parallel: row f of the flags, case first and then marks, goes with entry
  // f of the tables. For example, case='yes' with marks='no' is row 1 and uses the mark-reduced
  // table. In the last row both are significant and kVariantTableCount stands for no table.
  const char* const flags[][2] = {{"no", "no"}, {"yes", "no"}, {"no", "yes"}, {"yes", "yes"}};
  const CWordIndex::VariantTable tables[] = {CWordIndex::kFoldedMarkReduced, CWordIndex::kMarkReduced,
                                             CWordIndex::kCaseFolded, CWordIndex::kVariantTableCount};
  std::size_t compared = 0;
  for (const std::u16string& word : Dictionary(words)) {
    for (std::size_t f = 0; f < 4; ++f) {
      const std::string xml = "<term type='text' xml:lang='en' case='" + std::string(flags[f][0]) + "' marks='" +
                              flags[f][1] + "' similar='no'>" + unicode::Utf8(word) + "</term>";
      SCOPED_TRACE(xml);
      // The word as written, composed and decomposed: its own dictionary
      // entries, then the table's key.
      std::set<std::string> expected;
      // The value -1 means the word as written. The other two rounds cover a word that was stored
      // composed but typed decomposed, or the other way round.
      for (const int form : {-1, kNormalizeNFC, kNormalizeNFD}) {
        const std::u16string spelled =
            form < 0 ? word : std::u16string(NormalizeUString(word.data(), static_cast<std::int32_t>(word.size()), form).view());
        if (const auto self = words.GetDictionary().Find(SearchUtil::CTerm(spelled)); !self.IsEnd())
          expected.insert(unicode::Utf8(spelled) + "/en");
        // With case and marks both significant, a word can match only its own spellings, which the
        // lookup above has already added.
        if (tables[f] == CWordIndex::kVariantTableCount) continue;
        std::u16string key = spelled;
        // The key has to be in the form the chosen table uses. Rows 0 and 2 ignore case and so
        // fold, rows 0 and 1 ignore marks and so reduce; row 0 does both, folding first. "Café"
        // becomes "café" and then "cafe".
        if (f == 0 || f == 2) key = Apply(key, [](auto&&... a) { CWordIndex::FoldCase(a..., u"en"); });
        if (f == 0 || f == 1) key = Apply(key, [&](auto&&... a) { words.ReduceMark(a..., u"en"); });
        for (const auto& entry : VariantEntries(words, tables[f], key))
          expected.insert(unicode::Utf8(entry.GetKey().View()) + "/en");
      }
      // The word comes from the dictionary, so its unchanged form must be found there. Without
      // this check, two empty sets would compare as equal below.
      ASSERT_EQ(expected.count(unicode::Utf8(word) + "/en"), 1u);
      EXPECT_EQ(ExpandWords(fixture.index, xml), expected);
      ++compared;
    }
  }
  // More than 80 comparisons at four for each word means more than 20 words. A dictionary that
  // came back short or empty would otherwise let the loop pass without testing much.
  EXPECT_GT(compared, 80u);
  // Case and marks not significant: every spelling of café.
  EXPECT_EQ(ExpandWords(fixture.index, "<term type='text' xml:lang='en' similar='no'>cafe</term>"),
            (std::set<std::string>{"CAFÉ/en", "Café/en", "cafe/en", "cafe\xCC\x81/en"}));
}

// A term without similar='no' matches by stem. The expected set is read from the stem table under
// the key that NormalizeTerm makes for the word, so the query must arrive at the same key.
TEST(TermExpansion, StemMatchFindsTheStemTablesWords) {
  Fixture fixture(true);
  CWordIndex& words = *fixture.index.words;
  Stemmer::CStemmer* english = words.GetStemmer(u"en", false);
  // Every key below is made with this stemmer, so there is no point in going on without it.
  ASSERT_NE(english, nullptr);
  for (const std::u16string& word : Dictionary(words)) {
    const std::string xml = "<term type='text' xml:lang='en'>" + unicode::Utf8(word) + "</term>";
    SCOPED_TRACE(xml);
    const std::u16string stem = Apply(word, [&](auto&&... a) { words.NormalizeTerm(english, a..., u"en"); });
    std::set<std::string> expected;
    for (const auto& entry : VariantEntries(words, CWordIndex::kStems, stem))
      expected.insert(unicode::Utf8(entry.GetKey().View()) + "/en");
    EXPECT_EQ(ExpandWords(fixture.index, xml), expected);
  }
  // The corpus text has no plain "Walk", yet the term finds the three words that share its stem.
  // Case does not matter here either, since "Walking" is found along with the two small-letter
  // words.
  EXPECT_EQ(ExpandWords(fixture.index, "<term type='text' xml:lang='en'>Walk</term>"),
            (std::set<std::string>{"Walking/en", "walked/en", "walks/en"}));
  // "loves" is not in the corpus, so the match can come only through the stem.
  EXPECT_EQ(ExpandWords(fixture.index, "<term type='text' xml:lang='en'>loves</term>"),
            (std::set<std::string>{"love/en", "loved/en", "loving/en"}));
}

// The default match by stem needs the stem table. Without it the same kind of term falls back to
// comparing spellings, and "walked" is found while its stem is not.
TEST(TermExpansion, StemWithoutAStemTableMatchesAsWritten) {
  Fixture fixture(false);
  // Fewer option bits are set than the 0x3F of an index with variant tables, which confirms that
  // the fixture really lacks them.
  ASSERT_EQ(fixture.index.words->Options(), 0x15u);
  // No variant tables and a dictionary that keeps case: the word itself.
  EXPECT_EQ(ExpandWords(fixture.index, "<term type='text' xml:lang='en'>walked</term>"),
            (std::set<std::string>{"walked/en"}));
  // "walked", "walks" and "Walking" are all in the dictionary, but nothing links them to "walk"
  // without stems.
  EXPECT_TRUE(ExpandWords(fixture.index, "<term type='text' xml:lang='en'>walk</term>").empty());
  // The composed form of a decomposed word is looked up too.
  EXPECT_EQ(ExpandWords(fixture.index, "<term type='text' xml:lang='en'>Cafe\xCC\x81</term>"),
            (std::set<std::string>{"Café/en"}));
}

// Candidates are the forms a query will look up, before any lookup is made. The options are
// switched off one after another on the same opened index, so later checks build on earlier ones
// and their order matters.
TEST(TermExpansion, CandidatesFollowTheDictionarysOptions) {
  Fixture fixture(false);
  CWordIndex& words = *fixture.index.words;
  CQuery query(&fixture.index.manager);
  // Prints a candidate as form, slash, language. The slash stays when the language is empty, so
  // "Walking/" is a candidate for no language in particular.
  const auto candidates = [&](const std::string& xml) {
    SearchUtil::CQueryCandidateSet set;
    query.CollectCandidates(Record(xml), 0, set);
    std::set<std::string> out;
    for (const auto& c : set) out.insert(unicode::Utf8(c.form) + "/" + unicode::Utf8(c.language.view()));
    return out;
  };
  // Case and marks kept: the word as written, composed and decomposed,
  // each once.
  EXPECT_EQ(candidates("<term type='text' similar='no'>Walking</term>"), (std::set<std::string>{"Walking/"}));
  // The two spellings differ in code points, so both are kept. "Walking" above has the same
  // composed and decomposed form, and its two candidates fall together in the set.
  EXPECT_EQ(candidates("<term type='text' similar='no' xml:lang='en'>Café</term>"),
            (std::set<std::string>{"Café/en", "Cafe\xCC\x81/en"}));
  // Case not kept: lower-cased; marks not kept: reduced for every language
  // of the table when the word has none.
  words.SetOption(1, 0);
  words.SetOption(2, 0);
  // The word has no language, so it is reduced once for German and once for English. Both give
  // "cafe", but the language is part of the entry and keeps them apart.
  EXPECT_EQ(candidates("<term type='text' similar='no'>Café</term>"), (std::set<std::string>{"cafe/de", "cafe/en"}));
  // German keeps its umlauts as letters.
  EXPECT_EQ(candidates("<term type='text' similar='no' xml:lang='de'>Grüne</term>"),
            (std::set<std::string>{"grüne/de", "gru\xCC\x88ne/de"}));
  // Normalized forms in the dictionary: every language's stem.
  words.SetOption(3, 0);
  // Each language gets its own stemmer, because the expected candidates hold one stem for English
  // and one for German.
  Stemmer::CStemmer* english = words.GetStemmer(u"en", false);
  Stemmer::CStemmer* german = words.GetStemmer(u"de", false);
  const std::u16string en = Apply(u"Walking", [&](auto&&... a) { words.NormalizeTerm(english, a..., u"en"); });
  const std::u16string de = Apply(u"Walking", [&](auto&&... a) { words.NormalizeTerm(german, a..., u"de"); });
  // The term says similar='no' and is stemmed all the same: a dictionary that holds normalized
  // forms could not be searched with the word as written.
  EXPECT_EQ(candidates("<term type='text' similar='no'>Walking</term>"),
            (std::set<std::string>{unicode::Utf8(en) + "/en", unicode::Utf8(de) + "/de"}));
  // Pins one stem as plain text. The comparison above uses the same function on both sides and
  // would not notice if its output changed.
  EXPECT_EQ(unicode::Utf8(en), "walk");
  // Regular expressions: the pattern itself, normalized without marks.
  EXPECT_EQ(candidates("<term type='text'>/caf\xC3\xA9s?/</term>"), (std::set<std::string>{"^(?:cafes?)$/"}));
  // With marks significant the é stays in the pattern. In both cases the pattern is wrapped in
  // ^(?: and )$, so it has to match a whole word, and the group keeps an alternation inside those
  // anchors.
  EXPECT_EQ(candidates("<term type='text' marks='yes'>/caf\xC3\xA9s?/</term>"),
            (std::set<std::string>{"^(?:caf\xC3\xA9s?)$/"}));
  // "any" has no candidates.
  EXPECT_TRUE(candidates("<term type='text' match='any'/>").empty());
}

// The folded key of God is "god", under which the table lists GOD, God and god for both languages.
// Together with God for every language that would be seven entries, but God/de and God/en are
// refused, which leaves five.
TEST(TermExpansion, AWordForEveryLanguageIsNotAddedAgainForOne) {
  Fixture fixture(true);
  vestamar::test::CapturedLog log(kLogDebug);
  // Without a language the folded, mark-reduced key is looked up for each
  // language of the table; God itself was found for every language first.
  EXPECT_EQ(ExpandWords(fixture.index, "<term type='text' similar='no'>God</term>"),
            (std::set<std::string>{"God", "GOD/de", "GOD/en", "god/de", "god/en"}));
  const std::string text = log.text();
  EXPECT_NE(text.find("Not adding ('God', 'de') to query term set, because this term without a language has already "
                      "been added."),
            std::string::npos)
      << text;
  // The refusal happens once for each language of the table, so German and English both leave a
  // message.
  EXPECT_NE(text.find("Not adding ('God', 'en')"), std::string::npos) << text;
}

// Each prefix is tried with case and marks significant or not. With both significant, "Wal*" keeps
// Walking and Walnut and drops walked, walks, walls and wallet; "Caf*" finds Café but not CAFÉ,
// whose second letter is a capital.
TEST(TermExpansion, PrefixesByCaseAndMarks) {
  Fixture fixture(true);
  struct Case {
    const char* xml;
    std::set<std::string> words;
  } const cases[] = {
      {"<term type='text' xml:lang='en'>wal*</term>",
       {"Walking/en", "Walnut/en", "walked/en", "wallet/en", "walks/en", "walls/en"}},
      {"<term type='text' xml:lang='en' case='yes' marks='yes'>Wal*</term>", {"Walking/en", "Walnut/en"}},
      {"<term type='text' xml:lang='en' case='yes' marks='yes'>wall*</term>", {"wallet/en", "walls/en"}},
      {"<term type='text' xml:lang='en' marks='yes'>caf\xC3\xA9*</term>", {"CAFÉ/en", "Café/en", "cafe\xCC\x81/en"}},
      {"<term type='text' xml:lang='en'>cafe*</term>", {"CAFÉ/en", "Café/en", "cafe/en", "cafe\xCC\x81/en"}},
      // Marks significant: the decomposed spelling still begins with cafe.
      {"<term type='text' xml:lang='en' marks='yes'>cafe*</term>", {"cafe/en", "cafe\xCC\x81/en"}},
      {"<term type='text' xml:lang='en' case='yes' marks='yes'>Caf*</term>", {"Café/en"}},
      // German keeps its umlauts as letters.
      {"<term type='text' xml:lang='de'>grün*</term>", {"grüne/de"}},
      {"<term type='text' xml:lang='de'>grun*</term>", {}},
      {"<term type='text' xml:lang='en'>zz*</term>", {}},
      // Capitals sort before every small letter, so a walk that ignores case
      // over the dictionary's order can pass them by; the case-folded
      // table's keys reach them.
      {"<term type='text' xml:lang='en' marks='yes'>zeb*</term>", {"Zebulun/en"}},
      {"<term type='text' xml:lang='en'>zeb*</term>", {"Zebulun/en"}},
  };
  // Whole sets are compared, so a word too many fails just as a missing one does.
  for (const Case& c : cases) EXPECT_EQ(ExpandWords(fixture.index, c.xml), c.words) << c.xml;
}

// Patterns stand between slashes and are tried against whole dictionary words: /wal.s/ finds walks
// and walls, five letters each, and leaves Walking alone. Case and marks are ignored unless the
// term makes them significant.
TEST(TermExpansion, PatternsMatchWholeWordsAndBadOnesLogTheirPlace) {
  Fixture fixture(true);
  vestamar::test::CapturedLog log(kLogError);
  EXPECT_EQ(ExpandWords(fixture.index, "<term type='text' xml:lang='en'>/wal.s/</term>"),
            (std::set<std::string>{"walks/en", "walls/en"}));
  EXPECT_EQ(ExpandWords(fixture.index, "<term type='text' xml:lang='en' case='yes'>/G.d/</term>"),
            (std::set<std::string>{"God/en"}));
  EXPECT_EQ(ExpandWords(fixture.index, "<term type='text' xml:lang='en'>/G.d/</term>"),
            (std::set<std::string>{"GOD/en", "God/en", "god/en"}));
  // Marks not significant: both the pattern and the words lose them.
  EXPECT_EQ(ExpandWords(fixture.index, "<term type='text' xml:lang='de'>/grune/</term>"),
            (std::set<std::string>{"grüne/de"}));
  // With marks significant neither side is reduced, and the plain u of the pattern does not match
  // ü.
  EXPECT_TRUE(ExpandWords(fixture.index, "<term type='text' xml:lang='de' marks='yes'>/grune/</term>").empty());
  // A pattern that does not compile, and one after it that does.
  const std::string two = "<term type='text' xml:lang='en'>/(ab/ /wal.s/</term>";
  // The record is cut into two words, each a pattern of its own. The first fails to compile and
  // yields nothing; asking for word 1 shows that the failure does not carry over to its neighbour.
  EXPECT_TRUE(ExpandWords(fixture.index, two, 0).empty());
  EXPECT_EQ(ExpandWords(fixture.index, two, 1), (std::set<std::string>{"walks/en", "walls/en"}));
  const std::string text = log.text();
  // The message quotes the wrapped pattern. The closing parenthesis of the wrapper ends the group
  // opened by (ab, so the wrapper's own group stays open. The string has 9 characters, and offset
  // 9 is its end, where the missing parenthesis is noticed.
  EXPECT_NE(text.find("Bad regular expression: '^(?:(ab)$'. Error at line 1, offset 9."), std::string::npos) << text;
}

// Patterns with nested or overlapping repeats can split a run of a's in exponentially many ways
// before they give up. Such a match must be cut off, with a warning and without an error on the
// query.
TEST(TermExpansion, APatternThatRunsPastItsLimitsMatchesNothing) {
  std::string corpus = "book\narticle A.1 en\nunit A.1.1 |";
  // Makes 40 words of 30 to 69 a's, each closed by a b. The b prevents a match at the very end,
  // which is what drives a backtracking matcher through all the ways to split the run.
  for (int i = 0; i < 40; ++i) corpus += " " + std::string(30 + i, 'a') + "b";
  corpus += " aaaa\n";
  OpenedIndex index(Build(corpus, true));
  ASSERT_TRUE(index.opened);
  vestamar::test::CapturedLog log(kLogWarning);
  CQuery query(&index.manager);
  CQueryTermSet terms;
  const auto start = std::chrono::steady_clock::now();
  query.ExpandTerm(Record("<term type='text' xml:lang='en'>/^(a+)+$/</term>"), 0, terms);
  query.ExpandTerm(Record("<term type='text' xml:lang='en'>/^(a|aa)+$/</term>"), 0, terms);
  // A generous ceiling over both patterns together. It is there to catch a search that runs on
  // without limit, not to measure speed.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_FALSE(query.HasError());
  const std::string text = log.text();
  // Logged once a query, however many words and patterns stop.
  const auto first = text.find("stopped on");
  // An assertion and not an expectation, because the search below starts at first + 1. If nothing
  // were found, that sum would wrap to 0.
  ASSERT_NE(first, std::string::npos) << text;
  // The short word "aaaa" would match both patterns, so an empty set shows that a pattern which
  // was stopped adds nothing, not even words it could have matched.
  EXPECT_TRUE(terms.empty()) << text;
  EXPECT_EQ(text.find("stopped on", first + 1), std::string::npos) << text;
}

// Topics are compared by text and references by their place in the type's index: "greater" than
// strongs.26 finds strongs.430 but not strongs.25. An index attribute limits topics to the named
// lists and puts the list name on the entry; an unknown list or reference type gives an empty set.
TEST(TermExpansion, TopicsByMatchMarksAndListAndReferencesByType) {
  Fixture fixture(true);
  struct Case {
    const char* xml;
    std::set<std::string> texts;
  } const cases[] = {
      {"<term type='topic'>Creation</term>", {"Creation"}},
      // Latin topics compare at primary strength whatever the marks.
      {"<term type='topic'>Creme</term>", {"Crème"}},
      {"<term type='topic' marks='yes'>creme</term>", {"Crème"}},
      {"<term type='topic' match='prefix'>Cre</term>", {"Creation", "Crème"}},
      // Greek ones keep their marks when they are significant.
      {"<term type='topic'>Ιησους</term>", {"Ἰησοῦς"}},
      {"<term type='topic' marks='yes'>Ιησους</term>", {}},
      {"<term type='topic' marks='yes'>Ἰησοῦς</term>", {"Ἰησοῦς"}},
      {"<term type='topic' match='prefix'>Ιη</term>", {"Ἰησοῦς"}},
      {"<term type='topic' index='persons'>Jesus</term>", {"Jesus@persons"}},
      {"<term type='topic' index='topics persons' match='prefix'>J</term>", {"Jesus@persons"}},
      {"<term type='topic' index='topics'>Jesus</term>", {}},
      {"<term type='topic' index='unknown'>Jesus</term>", {}},
      {"<term type='topic' match='any'/>", {}},
      // References through their type's index.
      {"<term type='reference' subtypes='no' match='equal'>strongs.25</term>", {"strongs.25"}},
      {"<term type='reference' subtypes='no' match='greater'>strongs.26</term>", {"strongs.430"}},
      {"<term type='reference' subtypes='no' match='any'>strongs</term>", {"strongs.25", "strongs.430"}},
      {"<term type='reference' subtypes='no'>bible.1.1</term>", {"bible.1.1.1", "bible.1.1.2", "bible.1.1.3"}},
      {"<term type='reference' subtypes='no' match='subset'>bible.1</term>", {"bible.1.1.1", "bible.1.1.2", "bible.1.1.3"}},
      {"<term type='reference' subtypes='no'>nosuchtype.1</term>", {}},
  };
  // Word number 0 is used throughout, as the default argument of Expand.
  for (const Case& c : cases) EXPECT_EQ(Texts(Expand(fixture.index, c.xml)), c.texts) << c.xml;
}

// Turns terms into query nodes and reads their documents to the end. Text, reference and topic
// terms go through the same call, and the checks count documents, not hits.
TEST(TermExpansion, LeavesWalkTheDocumentsOfEveryEntry) {
  Fixture fixture(true);
  CQuery query(&fixture.index.manager);
  auto node = query.BuildTermAlternatives(Record("<term type='text' id='t1' xml:lang='en'>walk</term>"), 0);
  ASSERT_NE(node, nullptr);
  // The id attribute of the term is handed on to the node built from it.
  EXPECT_EQ(node->GetId(false), "t1");
  std::vector<std::uint32_t> documents;
  while (node->CurrentDocument() != SearchUtil::kNoQueryDocument) documents.push_back(node->NextResult().document);
  EXPECT_EQ(documents.size(), 1u);  // one article
  // Each of the three words found is registered as a term of its own, although they all occur in
  // the same article.
  EXPECT_EQ(query.TermCount(), 3u);  // Walking, walked, walks

  auto references =
      query.BuildTermAlternatives(Record("<term type='reference' subtypes='no' match='any'>strongs</term>"), 0);
  ASSERT_NE(references, nullptr);
  documents.clear();
  while (references->CurrentDocument() != SearchUtil::kNoQueryDocument)
    documents.push_back(references->NextResult().document);
  // strongs.25 is tagged in the English article and strongs.430 in the German one, so the two
  // references lead to two documents.
  EXPECT_EQ(documents.size(), 2u);

  auto topics = query.BuildTermAlternatives(Record("<term type='topic' index='persons'>Jesus</term>"), 0);
  ASSERT_NE(topics, nullptr);
  EXPECT_NE(topics->CurrentDocument(), SearchUtil::kNoQueryDocument);

  // Set last, because from here on the query counts as cancelled. The same term that gave a node
  // at the start of the test now gives none.
  query.SetCancelTest([] { return true; });
  EXPECT_EQ(query.BuildTermAlternatives(Record("<term type='text' xml:lang='en'>walk</term>"), 0), nullptr);
}

// An unsupported type is a logged error and an empty set, so the caller needs no special case for
// it.
TEST(TermExpansion, UnsupportedTermTypesExpandToNothing) {
  Fixture fixture(true);
  vestamar::test::CapturedLog log(kLogError);
  EXPECT_TRUE(Expand(fixture.index, "<term type='location'>here</term>").empty());
  EXPECT_NE(log.text().find("Unsupported term type: 0"), std::string::npos) << log.text();
}

// The index holds an English and a German article, and match='any' adds an entry for every word in
// both languages, whichever article the word came from. That makes the expected size twice the
// dictionary.
TEST(TermExpansion, AnyGivesEveryWordForEveryLanguage) {
  Fixture fixture(true);
  const std::size_t words = Dictionary(*fixture.index.words).size();
  EXPECT_EQ(Expand(fixture.index, "<term type='text' match='any'/>").size(), 2 * words);
}

// Entries of one word in several languages, topics and references, for
// subtraction.
struct SubtractionSets {
  explicit SubtractionSets(OpenedIndex& index) : index(index) {}
  // Builds an entry by looking the word up, as an expansion would. An empty language makes it hold
  // for every language.
  CQueryTermEntry Word(const char16_t* word, const char16_t* language) {
    CQueryTermEntry entry;
    entry.kind = SearchUtil::kTermText;
    entry.index = index.words;
    entry.position = index.words->GetDictionary().Find(SearchUtil::CTerm(word));
    // The word must be in the corpus with exactly this spelling; entries are printed through the
    // key at this position, and the end has none.
    EXPECT_FALSE(entry.position.IsEnd());
    entry.language = language;
    return entry;
  }
  // Entries that are not words need neither an index nor a position, only their kind and text. The
  // tests pass kind 3 for topics and 1 for references.
  static CQueryTermEntry Other(std::uint32_t kind, const char16_t* text) {
    CQueryTermEntry entry;
    entry.kind = kind;
    entry.term = SearchUtil::CTerm(text);
    return entry;
  }
  // Held by reference, so the fixture must be declared before this helper and outlive it.
  OpenedIndex& index;
};

// Subtraction respects languages. God for every language minus God/de leaves God/en, as the index
// has these two; one language minus an entry for every language leaves nothing. Words in the
// negative set without a partner, such as wallet, are passed over without disturbing the entries
// around them.
TEST(TermExpansion, SubtractionWalksBothSetsInOrder) {
  Fixture fixture(true);
  SubtractionSets s(fixture.index);
  CQuery query(&fixture.index.manager);
  struct Case {
    const char* name;
    CQueryTermSet positive, negative;
    std::set<std::string> left;
  } cases[] = {
      {"no language minus one language: the others", {s.Word(u"God", u"")}, {s.Word(u"God", u"de")}, {"God/en"}},
      {"one language minus none: nothing", {s.Word(u"God", u"de"), s.Word(u"God", u"en")}, {s.Word(u"God", u"")}, {}},
      {"same language", {s.Word(u"God", u"de")}, {s.Word(u"God", u"de")}, {}},
      {"other language", {s.Word(u"God", u"en")}, {s.Word(u"God", u"de")}, {"God/en"}},
      {"both without", {s.Word(u"God", u"")}, {s.Word(u"God", u"")}, {}},
      {"words before and after",
       {s.Word(u"GOD", u""), s.Word(u"god", u"en"), s.Word(u"walks", u"")},
       {s.Word(u"God", u""), s.Word(u"god", u"en"), s.Word(u"wallet", u"")},
       {"GOD", "walks"}},
      {"topics and references",
       {SubtractionSets::Other(3, u"Crème"), SubtractionSets::Other(3, u"Creation"), SubtractionSets::Other(1, u"strongs.25"),
        s.Word(u"love", u"")},
       {SubtractionSets::Other(3, u"Creation"), SubtractionSets::Other(1, u"strongs.25")},
       {"Crème", "love"}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    CQueryTermSet out;
    query.SubtractTerms(c.positive, c.negative, out);
    std::set<std::string> left = Words(out);
    // Words leaves out everything that is not text, so the topics and references that survive are
    // added here by their term.
    for (const CQueryTermEntry& entry : out)
      if (entry.kind != SearchUtil::kTermText) left.insert(unicode::Utf8(entry.term.View()));
    EXPECT_EQ(left, c.left);
  }
}

// Seven entries go in out of order and six come out, because the two equal references fall
// together. The rest of the checks pin the order that subtraction relies on when it walks two sets
// side by side.
TEST(TermExpansion, TermSetsOrderByKindAndKeepTheFirstOfEqualReferences) {
  Fixture fixture(true);
  SubtractionSets s(fixture.index);
  CQueryTermSet terms;
  CQueryTermEntry first = SubtractionSets::Other(1, u"strongs.25");
  CQueryTermEntry second = first;
  int a = 0, b = 0;
  // The addresses of two local ints serve as index pointers that differ from each other. They tell
  // the two references apart and do not point at real indexes, so they must not be followed.
  first.index = reinterpret_cast<SearchUtil::CIndex*>(&a);
  second.index = reinterpret_cast<SearchUtil::CIndex*>(&b);
  terms.insert(s.Word(u"god", u"en"));
  terms.insert(SubtractionSets::Other(3, u"Creation"));
  // Same kind and text as the topic before it, but with a list name, which is enough to make it a
  // separate entry.
  CQueryTermEntry listed = SubtractionSets::Other(3, u"Creation");
  listed.hasList = true;
  listed.listName = u"topics";
  terms.insert(listed);
  terms.insert(first);
  terms.insert(second);
  terms.insert(s.Word(u"God", u"en"));
  terms.insert(s.Word(u"God", u""));
  std::vector<std::string> order;
  for (const CQueryTermEntry& entry : terms)
    order.push_back(entry.kind == SearchUtil::kTermText
                        ? unicode::Utf8(entry.position.GetKey().View()) + "/" + unicode::Utf8(entry.language.view())
                        : unicode::Utf8(entry.term.View()) + (entry.hasList ? "@" : ""));
  // References come first, then words, then topics. Within a word the entry without a language
  // precedes the one with a language, and a topic without a list precedes the one that has a list.
  EXPECT_EQ(order, (std::vector<std::string>{"strongs.25", "God/", "God/en", "god/en", "Creation", "Creation@"}));
  // The pointer is not part of the comparison, so inserting the second reference changes nothing
  // and the first one's index stays.
  EXPECT_EQ(terms.begin()->index, first.index);
}

// Composed and decomposed spellings must come out the same: U+00E9 and e followed by U+0301 both
// end as a plain e. Text that is not well formed or consists of marks alone passes through
// unchanged.
TEST(TermExpansion, NormalizedTextLosesItsMarks) {
  struct Case {
    std::u16string text, normalized;
  } const cases[] = {
      {u"caf\u00E9", u"cafe"},
      {u"cafe\u0301", u"cafe"},
      {u"\u0301\u0308", u"\u0301\u0308"},                       // marks only: unchanged
      {u"\uD55C\uAD6D\uC5B4", u"\uD55C\uAD6D\uC5B4"},           // Hangul composes again
      {u"\u1F10\u03BD \u1F00\u03C1\u03C7\u1FC7", u"\u03B5\u03BD \u03B1\u03C1\u03C7\u03B7"},  // breathings
      {u"a\xD800" u"b", u"a\xD800" u"b"},                       // a lone surrogate stays
      {u"", u""},
  };
  for (const Case& c : cases) {
    // The length is given along with the pointer, so the conversion does not have to look for a
    // terminator.
    const unicode::ustring out = CQuery::NormalizeText(unicode::ustring(c.text.c_str(), c.text.size()));
    EXPECT_EQ(std::u16string(out.view()), c.normalized) << unicode::Utf8(c.text);
  }
}

// Both kinds of term have to visit the whole dictionary, so the work is charged by the word and a
// small budget stops them early.
TEST(TermExpansion, AnyAndPatternsSpendTheBudgetPerWord) {
  std::string corpus = "book\narticle Many.1 en\nunit Many.1.1 |";
  for (int i = 0; i < 20000; ++i) {
    std::string word = "w";
    // Writes i in base 26 after the w, lowest digit first: 0 gives "wa", 25 gives "wz" and 26
    // gives "wab". The test on the size forces one digit for 0, which would otherwise leave a bare
    // "w". No two numbers give the same word.
    for (int n = i; n > 0 || word.size() == 1; n /= 26) word += static_cast<char>('a' + n % 26);
    corpus += " " + word;
  }
  corpus += "\n";
  OpenedIndex index(Build(corpus, false, false));
  ASSERT_TRUE(index.opened);
  // All 20000 words must be there, or the budget of 1000 might not be what ends the expansion.
  ASSERT_GE(Dictionary(*index.words).size(), 20000u);
  for (const char* xml : {"<term type='text' match='any'/>", "<term type='text' xml:lang='en'>/w.*z/</term>"}) {
    SCOPED_TRACE(xml);
    CQuery query(&index.manager);
    // Far below the 20000 words that a full walk would visit.
    query.SetWorkBudget(1000);
    CQueryTermSet terms;
    query.ExpandTerm(Record(xml), 0, terms);
    EXPECT_TRUE(query.HasError());
    EXPECT_EQ(query.ErrorText(), CQuery::kBudgetSpentError);
    // The expansion stops near the budget and may keep what it had found by then. The bound only
    // has to be well short of the full dictionary.
    EXPECT_LT(terms.size(), 2000u);
  }
}

}  // namespace term_expansion_cases
}  // namespace
