/*
 * Runs ExtractWords over short UTF-16 texts and compares the result with word tables written out
 * in full. Extract passes the text as a begin and end pointer, then flattens the words into Row
 * values that can be compared and printed. English gives the starting options, and a test changes
 * the fields it is about before the call. Rows come in text order with positions, or, when unique
 * is set, as one row per distinct word with a count.
 */
#include "text/words/word_extraction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "searchindex/stemmer/stemmer_service.h"
#include "support/english_default_locale.h"
#include "support/tagged_text.h"

namespace {

using unicode::ustring;
using vestamar::test::kCancelRun;
using vestamar::test::LanguageRun;

std::u16string U(const ustring& s) { return std::u16string(s.c_str(), s.size()); }

// An entry in the compact form the tables below compare.
struct Row {
  std::u16string word;
  std::u16string language;
  // Offset and length count UTF-16 units of the whole text, tag characters included. Both are 0 in
  // a unique list, where one row may stand for several places.
  int offset;
  int length;
  int count;
  std::vector<std::pair<std::u16string, int>> forms;

  bool operator==(const Row&) const = default;
};

// Used by the test library to print a failed comparison, for example {the en @9+3 x1 [the:1 ]}.
// Units from 0x80 up print as question marks, so different Greek words of one length look alike.
std::ostream& operator<<(std::ostream& os, const Row& row) {
  auto narrow = [](const std::u16string& s) {
    std::string n;
    for (char16_t c : s) n += c < 0x80 ? static_cast<char>(c) : '?';
    return n;
  };
  os << "{" << narrow(row.word) << " " << narrow(row.language) << " @" << row.offset << "+" << row.length << " x"
     << row.count << " [";
  for (const auto& [text, count] : row.forms) os << narrow(text) << ":" << count << " ";
  return os << "]}";
}

std::vector<Row> Extract(const std::u16string& text, const WordExtractionOptions& options) {
  std::vector<ExtractedWord> out;
  ExtractWords(text.data(), text.data() + text.size(), options, out);
  std::vector<Row> rows;
  for (const ExtractedWord& w : out) {
    Row row{U(w.word), U(w.language), w.offset, w.length, w.count, {}};
    for (const WordForm& f : w.forms) row.forms.emplace_back(U(f.text), f.count);
    rows.push_back(row);
  }
  return rows;
}

WordExtractionOptions English() {
  WordExtractionOptions options;
  options.language = u"en";
  return options;
}

const std::u16string kCatAndDog = u"The cat, the dog.";

// Each occurrence gets its own row here. The comma and the space fill units 7 and 8, so the second
// article starts at 9.
TEST(ExtractWords, TextOrderWithPositions) {
  EXPECT_EQ(Extract(kCatAndDog, English()), (std::vector<Row>{{u"The", u"en", 0, 3, 1, {{u"The", 1}}},
                                                              {u"cat", u"en", 4, 3, 1, {{u"cat", 1}}},
                                                              {u"the", u"en", 9, 3, 1, {{u"the", 1}}},
                                                              {u"dog", u"en", 13, 3, 1, {{u"dog", 1}}}}));
}

TEST(ExtractWords, UniqueListsAndCase) {
  struct Case {
    const char* name;
    int letterCase;
    std::vector<Row> expected;
  };
  // By units T (0x54) sorts before c (0x63), so "The" leads the list and "the" ends it. Lower and
  // upper merge the two into a count of 2, and the form is then lower-case even where the word is
  // in capitals.
  const Case cases[] = {
      {"unit order", kWordCaseKeep,
       {{u"The", u"en", 0, 0, 1, {{u"The", 1}}},
        {u"cat", u"en", 0, 0, 1, {{u"cat", 1}}},
        {u"dog", u"en", 0, 0, 1, {{u"dog", 1}}},
        {u"the", u"en", 0, 0, 1, {{u"the", 1}}}}},
      {"lower merges The and the", kWordCaseLower,
       {{u"cat", u"en", 0, 0, 1, {{u"cat", 1}}},
        {u"dog", u"en", 0, 0, 1, {{u"dog", 1}}},
        {u"the", u"en", 0, 0, 2, {{u"the", 2}}}}},
      {"upper", kWordCaseUpper,
       {{u"CAT", u"en", 0, 0, 1, {{u"cat", 1}}},
        {u"DOG", u"en", 0, 0, 1, {{u"dog", 1}}},
        {u"THE", u"en", 0, 0, 2, {{u"the", 2}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WordExtractionOptions options = English();
    options.unique = true;
    options.letterCase = c.letterCase;
    EXPECT_EQ(Extract(kCatAndDog, options), c.expected);
  }
}

// The order ignores case: by units God (G is 0x47) would come before and (a is 0x61). With no
// stemming, gods keeps a row of its own.
TEST(ExtractWords, SmartCaseShowsTheFirstForm) {
  WordExtractionOptions options = English();
  options.unique = true;
  options.letterCase = kWordCaseSmart;
  EXPECT_EQ(Extract(u"God said: God and the gods.", options),
            (std::vector<Row>{{u"and", u"en", 0, 0, 1, {{u"and", 1}}},
                              {u"God", u"en", 0, 0, 2, {{u"God", 2}}},
                              {u"gods", u"en", 0, 0, 1, {{u"gods", 1}}},
                              {u"said", u"en", 0, 0, 1, {{u"said", 1}}},
                              {u"the", u"en", 0, 0, 1, {{u"the", 1}}}}));
}

TEST(ExtractWords, NumbersAndNonWords) {
  struct Case {
    const char* name;
    int numbers;
    bool nonWords;
    std::vector<std::u16string> words;
  };
  // Digits alone make a number, so 3rd survives kNumbersOmit and is dropped by kNumbersOnly. The
  // dollar sign passes as a word, while spaces, comma and full stop need nonWords.
  const Case cases[] = {
      {"all", kNumbersAll, false, {u"In", u"1611", u"3rd", u"$"}},
      {"omit numbers", kNumbersOmit, false, {u"In", u"3rd", u"$"}},
      {"only numbers", kNumbersOnly, false, {u"1611"}},
      {"non-words too", kNumbersAll, true, {u"In", u" ", u"1611", u",", u" ", u"3rd", u" ", u"$", u"."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WordExtractionOptions options = English();
    options.numbers = c.numbers;
    options.nonWords = c.nonWords;
    std::vector<std::u16string> words;
    for (const Row& row : Extract(u"In 1611, 3rd $.", options)) words.push_back(row.word);
    EXPECT_EQ(words, c.words);
  }
}

TEST(ExtractWords, LanguageRunsFromTags) {
  vestamar::test::EnglishDefaultLocale english;
  const std::u16string greek = u"\u03BB\u03CC\u03B3\u03BF\u03C2";
  const std::u16string el = LanguageRun("el");
  const std::u16string text = el + greek + u" \u03BA\u03B1\u03AF" + kCancelRun + u" word";
  // Tag characters take up units, so the first Greek word starts after them. The second starts 6
  // units later, past five letters and a space.
  const int greekStart = static_cast<int>(el.size());
  const int wordStart = static_cast<int>(text.size()) - 4;
  EXPECT_EQ(Extract(text, English()),
            (std::vector<Row>{{greek, u"el", greekStart, 5, 1, {{greek, 1}}},
                              {u"\u03BA\u03B1\u03AF", u"el", greekStart + 6, 3, 1, {{u"\u03BA\u03B1\u03AF", 1}}},
                              {u"word", u"en", wordStart, 4, 1, {{u"word", 1}}}}));
  // A CANCEL TAG after text keeps the language; nested tags switch it.
  const std::u16string cancelAfterText = el + u"a" + std::u16string{0xDB40, 0xDC7F} + u" b" + LanguageRun("fr") + u"c";
  // The surrogate pair is U+E007F. Although it stands between a and b, b still reports el; the fr
  // run then switches c.
  std::vector<std::u16string> languages;
  for (const Row& row : Extract(cancelAfterText, English())) languages.push_back(row.language);
  EXPECT_EQ(languages, (std::vector<std::u16string>{u"el", u"el", u"fr"}));
}

TEST(ExtractWords, StripMarksAndStem) {
  WordExtractionOptions options = English();
  options.stripMarks = true;
  const std::u16string accented = u"cre\u0300me e\u0301te\u0301 \u05E9\u05C1\u05B8\u05DC\u05D5\u05B9\u05DD";
  std::vector<std::u16string> words;
  for (const Row& row : Extract(accented, options)) {
    words.push_back(row.word);
    // The marks are gone from the recorded form too, not just from the word.
    EXPECT_EQ(row.forms.front().first, row.word);
  }
  EXPECT_EQ(words, (std::vector<std::u16string>{u"creme", u"ete", u"\u05E9\u05DC\u05D5\u05DD"}));

  // Stemming changes the word and leaves the form as spelled in the text. The options hold a plain
  // pointer, so the service must outlive the calls.
  const Stemmer::StemmerService stemmers;
  WordExtractionOptions german;
  german.language = u"de";
  german.stem = true;
  german.stemmers = &stemmers;
  EXPECT_EQ(Extract(u"H\u00E4user", german), (std::vector<Row>{{u"haus", u"de", 0, 6, 1, {{u"H\u00E4user", 1}}}}));
  german.stemmers = nullptr;  // nobody to stem: lower-cased all the same
  EXPECT_EQ(Extract(u"H\u00E4user", german)[0].word, u"h\u00E4user");
}

TEST(ExtractWords, SortedByCollation) {
  vestamar::test::EnglishDefaultLocale english;
  WordExtractionOptions options = English();
  // Unit order would put Apple first and the accented word last. Collation keeps all three
  // spellings together, ahead of banana.
  options.sort = 3;
  std::vector<std::u16string> words;
  for (const Row& row : Extract(u"banana Apple apple \u00E1pple cherry", options)) words.push_back(row.word);
  EXPECT_EQ(words, (std::vector<std::u16string>{u"apple", u"Apple", u"\u00E1pple", u"banana", u"cherry"}));

  // A unique list is collated as well: by units the accented word, starting with 0xE1, would
  // follow banana, yet banana is last.
  options.sort = 1;
  options.unique = true;
  options.letterCase = kWordCaseLower;
  const std::vector<Row> rows = Extract(u"Apple banana apple \u00C1pple", options);
  ASSERT_EQ(rows.size(), 3u);  // a-acute differs in units, so it stays apart
  EXPECT_EQ(rows[1], (Row{u"apple", u"en", 0, 0, 2, {{u"apple", 2}}}));
  EXPECT_EQ(rows[2].word, u"banana");
}

// All four words stem to connect, hence the count of 4. The forms keep their case and run by
// length, 7, 9 and 11 units, although connections was met first.
TEST(ExtractWords, FormsOrderedByLength) {
  WordExtractionOptions options = English();
  options.unique = true;
  options.stem = true;
  const Stemmer::StemmerService stemmers;
  options.stemmers = &stemmers;
  EXPECT_EQ(Extract(u"connections connect Connected connect", options),
            (std::vector<Row>{{u"connect", u"en", 0, 0, 4, {{u"connect", 2}, {u"Connected", 1}, {u"connections", 1}}}}));
}

// One entry is there already, so four words make 5. An empty range and a pair of null pointers add
// nothing.
TEST(ExtractWords, AppendsToWhatIsThere) {
  std::vector<ExtractedWord> out(1);
  out[0].word = u"kept";
  ExtractWords(kCatAndDog.data(), kCatAndDog.data() + kCatAndDog.size(), English(), out);
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(U(out[0].word), u"kept");
  EXPECT_EQ(U(out[4].word), u"dog");
  ExtractWords(kCatAndDog.data(), kCatAndDog.data(), English(), out);  // empty text
  ExtractWords(nullptr, nullptr, English(), out);
  EXPECT_EQ(out.size(), 5u);
}

// The literal is split before ef because e and f are hex digits and would be read as part of the
// \xDD00 escape.
TEST(ExtractWords, MalformedTagsAreText) {
  // A lone 0xDB40, a pair above the tag block and a run of tag characters
  // outside any tag: nothing crashes, the letters around come through.
  const std::u16string text = u"ab\xDB40 cd \xDB40\xDD00" u"ef \xDB40\xDC65gh" + LanguageRun("x");
  std::vector<std::u16string> words;
  for (const Row& row : Extract(text, English())) words.push_back(row.word);
  // Stops here on an empty list, since front() needs an element.
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words.front(), u"ab");
}

}  // namespace
