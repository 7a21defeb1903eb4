#include "kjvimport/kjv_oracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "ixbuild/word_breaks.h"
#include "kjvimport/osis_scan.h"
#include "kjvimport_test_data.h"

namespace vestamar::kjvimport {
namespace {

TEST(KjvOracle, ListsTheVersesOfEachWordFormAndNumber) {
  const Oracle oracle = Oracle::Scan(test::Excerpt());
  ASSERT_EQ(oracle.VerseIds().size(), 20u);
  EXPECT_EQ(oracle.VerseIds()[11], "John.3.16");
  const auto& words = oracle.Words();
  // Every verse but the psalm's first, three of Romans 8 and the two
  // closing graces.
  EXPECT_EQ(words.at(u"God"), (VerseList{0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 14, 15}));
  EXPECT_EQ(words.at(u"LORD"), (VerseList{5, 6, 8, 9}));
  EXPECT_EQ(words.at(u"Lord"), (VerseList{18, 19}));
  EXPECT_EQ(words.at(u"JEHOVAH"), (VerseList{7}));
  // Forms are kept apart; notes and markers add nothing.
  EXPECT_EQ(words.count(u"god"), 0u);
  EXPECT_EQ(words.count(u"Heb"), 0u);
  EXPECT_EQ(words.count(u"nd"), 0u);
  // "God Almighty" in Exod 6:3 is El (H410), not Elohim.
  EXPECT_EQ(oracle.Strongs().at({'H', 430}), (VerseList{0, 1, 2, 3, 4, 5, 6, 8, 10}));
  EXPECT_EQ(oracle.Strongs().at({'H', 410}), (VerseList{7}));
  EXPECT_EQ(oracle.Strongs().at({'G', 2889}), (VerseList{11, 12}));
  EXPECT_EQ(oracle.Strongs().count({'G', 430}), 0u);
}

TEST(KjvOracle, FoldsFormsIntoTheUnionOfTheirVerses) {
  const Oracle oracle = Oracle::Scan(test::Excerpt());
  const auto folded = oracle.WordsFoldedBy([](std::u16string_view form) {
    std::u16string lower(form);
    for (auto& c : lower) c = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    return lower;
  });
  VerseList theAnd;  // "And" opens verses, "and" runs through them
  EXPECT_EQ(folded.at(u"lord"), (VerseList{5, 6, 8, 9, 18, 19}));
  const VerseList& upper = oracle.Words().at(u"And");
  const VerseList& lower = oracle.Words().at(u"and");
  std::set_union(upper.begin(), upper.end(), lower.begin(), lower.end(), std::back_inserter(theAnd));
  EXPECT_EQ(folded.at(u"and"), theAnd);
}

// The oracle finds words with ICU's iterator itself; on every verse it must
// still find what the builder's FindWords finds, or one of them is wrong.
TEST(KjvOracle, FindsTheBuildersWordsOnItsOwn) {
  const Oracle oracle = Oracle::Scan(test::Excerpt());
  std::map<std::u16string, VerseList> builders;
  std::uint32_t number = 0;
  ScanOsisVerses(test::Excerpt(), [&](const ScannedVerse& verse) {
    for (const ixbuild::TextSpan& word : ixbuild::FindWords(verse.text, u"en")) {
      VerseList& verses = builders[verse.text.substr(word.start, word.length)];
      if (verses.empty() || verses.back() != number) verses.push_back(number);
    }
    ++number;
  });
  EXPECT_EQ(oracle.Words(), builders);
  EXPECT_GT(builders.size(), 100u);
}

// Each verse's words in order with their offsets in the verse's text, and
// the spans of its Strong's numbers.
TEST(KjvOracle, PlacesEachVersesWordsAndNumbers) {
  const Oracle oracle = Oracle::Scan(test::Excerpt());
  ASSERT_EQ(oracle.VerseWords().size(), oracle.VerseIds().size());
  ASSERT_EQ(oracle.VerseStrongs().size(), oracle.VerseIds().size());
  const std::vector<OracleWord>& first = oracle.VerseWords()[0];
  ASSERT_GE(first.size(), 4u);
  EXPECT_EQ(first[0], (OracleWord{u"In", 0, 2}));
  EXPECT_EQ(first[1], (OracleWord{u"the", 3, 3}));
  EXPECT_EQ(first[2], (OracleWord{u"beginning", 7, 9}));
  EXPECT_EQ(first[3], (OracleWord{u"God", 17, 3}));
  EXPECT_EQ(oracle.VerseStrongs()[0].front(), (StrongsSpan{'H', 7225, 7, 9}));
  // The words of a verse are its word list's entries, place by place.
  for (std::size_t v = 0; v < oracle.VerseWords().size(); ++v)
    for (const OracleWord& word : oracle.VerseWords()[v]) {
      const VerseList& verses = oracle.Words().at(word.form);
      EXPECT_TRUE(std::binary_search(verses.begin(), verses.end(), static_cast<std::uint32_t>(v)));
    }
}

TEST(KjvOracle, WritesAReadableFile) {
  const std::string text = Oracle::Scan(test::Excerpt()).ToText();
  EXPECT_NE(text.find("\nverse 0 Gen.1.1\n"), std::string::npos);
  EXPECT_NE(text.find("\nverse 19 Rev.22.21\n"), std::string::npos);
  EXPECT_NE(text.find("\nword JEHOVAH 7\n"), std::string::npos);
  EXPECT_NE(text.find("\nstrongs G2889 11 12\n"), std::string::npos);
  EXPECT_NE(text.find("\nstrongs H430 0 1 2 3 4 5 6 8 10\n"), std::string::npos);
  EXPECT_NE(text.find("\nat 0 0:In 3:the 7:beginning 17:God "), std::string::npos);
}

}  // namespace
}  // namespace vestamar::kjvimport
