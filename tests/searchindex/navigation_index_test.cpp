/*
 * Opens a navigation index with five bible references and one of strongs+g, then checks stored
 * names, look-ups by span, look-ups by reference and damaged records. Each data type has two
 * trees: the range tree tells which references lie in a span of articles and offsets, the
 * reference tree tells where a reference lies. The expected numbers come from the spans in the
 * fixture, 0-10, 10-20, 20-30 and 30-60 in article 1 and 0-15 in article 2. Output arguments
 * mostly start with old content, to show that a look-up replaces it.
 */
#include "searchindex/navigation_index.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "files/io/exceptions.h"
#include "navigation_fixture.h"

namespace {

using SearchUtil::CArticleOffsetRange;
using SearchUtil::CNavigationIndex;
using vestamar::test::NavigationIndexContent;
using vestamar::test::navigation::BibleIndex;
using NavigationOpened = vestamar::test::navigation::Opened;

// Names that resolve to another stored name ask the shared data type
// manager whether the stored type compares subtypes; those cases are in
// common_components/navigation_aliases_test.cpp.
TEST(NavigationIndex, ListsAndResolvesStoredNames) {
  NavigationOpened opened(BibleIndex());
  CNavigationIndex* index = opened.index();
  ASSERT_NE(index, nullptr);
  // The old entry must be gone afterwards: two names come back, not three.
  std::vector<unicode::ustring> names{u"old"};
  index->GetDataTypes(names);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], unicode::ustring(u"bible"));
  EXPECT_EQ(names[1], unicode::ustring(u"strongs+g"));
  for (const char16_t* name : {u"bible", u"strongs+g"}) {
    EXPECT_EQ(index->ResolveDataType(name), unicode::ustring(name));
    EXPECT_TRUE(index->HasDataType(name));
  }
  // No stored name is the base of these: nothing to ask.
  for (const char16_t* name : {u"morph", u"morph+x", u"bib"}) {
    EXPECT_TRUE(index->ResolveDataType(name).empty());
    EXPECT_FALSE(index->HasDataType(name));
  }
}

TEST(NavigationIndex, ReferencesAndRangesOfASpan) {
  NavigationOpened opened(BibleIndex());
  CNavigationIndex* index = opened.index();
  ASSERT_NE(index, nullptr);
  std::vector<std::u16string> references{u"old"};
  // Overlap is enough: 5 to 25 holds only 10-20 entirely, but cuts into 0-10 and 20-30 as well.
  // The keys are stored without the type name, and the look-up puts bible in front of them.
  index->GetReferencesInRange(u"bible", {1, 5, 1, 25}, references);
  EXPECT_EQ(references, (std::vector<std::u16string>{u"bible.1.1.1", u"bible.1.1.2", u"bible.1.1.3"}));

  std::vector<CNavigationIndex::RangePosition> found;
  // Four of the five spans lie in article 1. The limit of 2 cuts the list short, and kNoLimit
  // gives all four.
  index->FindRangesIntersecting(u"bible", {1, 0, 1, 100}, found, 2);
  EXPECT_EQ(found.size(), 2u);
  index->FindRangesIntersecting(u"bible", {1, 0, 1, 100}, found, CNavigationIndex::kNoLimit);
  EXPECT_EQ(found.size(), 4u);
  // Only the start counts here: 0-10 merely ends at 10 and is left out. The look-up by end below
  // finds 30-60 in the same way, though its start is far from 50.
  index->FindRangesStartingAt(u"bible", {1, 10, 1, 11}, found, CNavigationIndex::kNoLimit);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].GetKey(), CArticleOffsetRange(1, 10, 1, 20));
  index->FindRangesEndingAt(u"bible", {1, 50, 1, 60}, found, CNavigationIndex::kNoLimit);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].GetKey(), CArticleOffsetRange(1, 30, 1, 60));

  const auto [first, last] = index->GetRangeExtent(u"bible");
  ASSERT_FALSE(first.IsEnd());
  ASSERT_FALSE(last.IsEnd());
  EXPECT_EQ(first.GetKey(), CArticleOffsetRange(1, 0, 1, 10));
  EXPECT_EQ(last.GetKey(), CArticleOffsetRange(2, 0, 2, 15));

  // No stored span equals 15-16, so the bracket gives its two neighbours in range order: 10-20
  // starts before it and 20-30 after it.
  const auto [floor, ceiling] = index->FindRangeBracket(u"bible", {1, 15, 1, 16});
  ASSERT_FALSE(floor.IsEnd());
  ASSERT_FALSE(ceiling.IsEnd());
  EXPECT_EQ(floor.GetKey(), CArticleOffsetRange(1, 10, 1, 20));
  EXPECT_EQ(ceiling.GetKey(), CArticleOffsetRange(1, 20, 1, 30));
  EXPECT_TRUE(index->GetRangeTreeEnd(u"bible").IsEnd());
}

// A range is put together from the stored references that the given one meets, from the first
// start to the last end. For bible.1 these are the three verses and chapter 1.2, so 0 to 60. When
// nothing is met the answer is false.
TEST(NavigationIndex, WhereAReferenceLies) {
  NavigationOpened opened(BibleIndex());
  CNavigationIndex* index = opened.index();
  ASSERT_NE(index, nullptr);
  struct Case {
    std::u16string reference;
    bool found;
    CArticleOffsetRange range;
  } cases[] = {
      {u"bible.1.1", true, {1, 0, 1, 30}},     // a chapter of stored verses: first start to last end
      {u"bible.1.1.2", true, {1, 10, 1, 20}},  // a stored verse
      {u"bible.1.2.5", true, {1, 30, 1, 60}},  // found only by intersection with its chapter
      {u"bible.1", true, {1, 0, 1, 60}},
      {u"bible.1.1.1-1.1.2", true, {1, 0, 1, 20}},
      {u"bible.3.1", false, {}},
      {u"morph.1.1", false, {}},  // neither stored nor resolvable
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.reference.begin(), c.reference.end()));
    // The nines occur in no expected range, so a look-up that finds nothing must have reset the
    // range to its default.
    CArticleOffsetRange range(9, 9, 9, 9);
    EXPECT_EQ(index->GetReferenceRange(c.reference, range), c.found);
    EXPECT_EQ(range, c.range);
  }

  std::vector<CNavigationIndex::ReferencePosition> found;
  index->FindReference(u"bible.1.1.2", found);
  ASSERT_EQ(found.size(), 1u);
  // The key in the tree is relative, without the type name that the request carried.
  EXPECT_EQ(found[0].GetKey().View(), u"1.1.2");
  index->FindReferencesIntersecting(u"bible.1", found, 2);
  EXPECT_EQ(found.size(), 2u);
  // These are 1.1.1, 1.1.2, 1.1.3 and 1.2; 2.1.1 lies outside bible.1.
  index->FindReferencesIntersecting(u"bible.1", found, CNavigationIndex::kNoLimit);
  EXPECT_EQ(found.size(), 4u);
  // For a stored reference both sides of the bracket are that same entry, unlike the span between
  // two entries in the test above.
  const auto [floor, ceiling] = index->FindReferenceBracket(u"bible.1.1.2");
  ASSERT_FALSE(floor.IsEnd());
  EXPECT_EQ(floor, ceiling);
  EXPECT_TRUE(index->GetReferenceTreeEnd(u"bible.1").IsEnd());

  // A type neither stored nor resolvable answers empty everywhere.
  index->FindReference(u"morph.1", found);
  EXPECT_TRUE(found.empty());
  std::vector<std::u16string> references{u"old"};
  index->GetReferencesInRange(u"morph", {1, 0, 9, 0}, references);
  EXPECT_TRUE(references.empty());
  const auto [none, nothing] = index->GetRangeExtent(u"morph");
  EXPECT_TRUE(none.IsEnd());
  EXPECT_TRUE(nothing.IsEnd());
}

// What the two look-ups of a span answer: the references of the range tree,
// the place of a chapter from the reference tree.
struct SpanAnswers {
  std::vector<std::u16string> references;
  bool found = false;
  CArticleOffsetRange range;
};

SpanAnswers LookUp(CNavigationIndex& index) {
  SpanAnswers answers;
  // The span reaches from article 1 to article 9 and so covers every stored bible span. This makes
  // the look-up depend on the range tree as a whole.
  index.GetReferencesInRange(u"bible", {1, 0, 9, 0}, answers.references);
  answers.found = index.GetReferenceRange(u"bible.1.1", answers.range);
  return answers;
}

// Each damaged record is refused when the index opens, or the index opens and
// the look-up that reads the damaged tree fails once with io::Exception and
// answers empty from then on; the look-up of the sound tree answers as in
// the undamaged index.
TEST(NavigationIndex, HostileRecordsFailCleanly) {
  // The outcome depends on when the damaged value is first used. The type count and the table are
  // needed to open the index, while a tree's offset matters only once a look-up goes into that
  // tree.
  enum class Outcome { kRefusedAtOpen, kReferenceTreeFails, kRangeTreeFails };
  struct Case {
    const char* what;
    std::function<void(NavigationIndexContent&)> spoil;
    Outcome outcome;
  } cases[] = {
      {"data type count past the file", [](NavigationIndexContent& c) { c.dataTypeCount = 0xFFFF; },
       Outcome::kRefusedAtOpen},
      {"table past the file", [](NavigationIndexContent& c) { c.tableOffset = 0x7FFFFFF0; }, Outcome::kRefusedAtOpen},
      {"reference tree past the file",
       [](NavigationIndexContent& c) { c.dataTypes[0].referenceTreeOffset = 0xFFFFFFF0; },
       Outcome::kReferenceTreeFails},
      {"range tree past the file", [](NavigationIndexContent& c) { c.dataTypes[0].rangeTreeOffset = 0xFFFFFFF0; },
       Outcome::kRangeTreeFails},
      {"range tree in the header", [](NavigationIndexContent& c) { c.dataTypes[0].rangeTreeOffset = 3; },
       Outcome::kRangeTreeFails},
  };
  // The undamaged index supplies the expected answers. They are checked not to be empty, since
  // otherwise a failed look-up could not be told from a good one.
  NavigationOpened sound(BibleIndex());
  ASSERT_NE(sound.index(), nullptr);
  const SpanAnswers whole = LookUp(*sound.index());
  ASSERT_FALSE(whole.references.empty());
  ASSERT_TRUE(whole.found);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case spoils a fresh content, so no damage carries over to the next one.
    NavigationIndexContent content = BibleIndex();
    c.spoil(content);
    NavigationOpened opened(content);
    if (c.outcome == Outcome::kRefusedAtOpen) {
      // Opening the file reads only its header; the record is read by FindIndex, so the exception
      // comes from index().
      EXPECT_THROW(opened.index(), io::Exception);
      continue;
    }
    CNavigationIndex* index = opened.index();
    ASSERT_NE(index, nullptr);
    const bool referenceTreeFails = c.outcome == Outcome::kReferenceTreeFails;
    // The first round must throw for the damaged tree. The second repeats both look-ups on the
    // same index and expects an empty answer instead, while the other tree has to answer correctly
    // in both rounds, even right after its neighbour failed.
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round == 0 ? "first look-ups" : "later look-ups");
      std::vector<std::u16string> references{u"left over"};
      if (!referenceTreeFails && round == 0) {
        EXPECT_THROW(index->GetReferencesInRange(u"bible", {1, 0, 9, 0}, references), io::Exception);
      } else {
        index->GetReferencesInRange(u"bible", {1, 0, 9, 0}, references);
        EXPECT_EQ(references, referenceTreeFails ? whole.references : std::vector<std::u16string>{});
      }
      CArticleOffsetRange range(9, 9, 9, 9);
      if (referenceTreeFails && round == 0) {
        EXPECT_THROW(index->GetReferenceRange(u"bible.1.1", range), io::Exception);
      } else {
        EXPECT_EQ(index->GetReferenceRange(u"bible.1.1", range), !referenceTreeFails);
        EXPECT_EQ(range, referenceTreeFails ? CArticleOffsetRange() : whole.range);
      }
    }
  }
}

}  // namespace
