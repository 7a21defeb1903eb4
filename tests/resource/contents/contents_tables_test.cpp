// The outline rules that both tables of contents share, run against each.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "indexes/position/position_string.h"
#include "resource/contents/outline_fixture.h"
#include "resource/contents/table_faces.h"
#include "text/tags/plane14.h"

namespace resource::testing {
namespace {

using Entries = std::vector<std::int32_t>;

std::u16string Str(const unicode::ustring& s) { return std::u16string(s.view()); }

// Uses the program's own formatter, so these tests also need Format and the tables' reading of a
// position to agree.
unicode::ustring PositionOf(std::uint32_t article, std::uint32_t offset) {
  return HvrUtil::CPositionString(nullptr, article, offset, 0).Format(true);
}

template <class Table>
class ContentsTables : public ::testing::Test {
 protected:
  // Must run before any query. A test may call it again: title_ takes the new title first, then
  // the table is pointed at it.
  void Attach(const vestamar::test::ArticleIndexSpec& spec) {
    title_ = std::make_unique<OutlineTitle>(spec);
    table_.SetTitle(title_.get());
  }

  // Declared before table_, so it is destroyed after it: the table holds a plain pointer to this
  // title.
  std::unique_ptr<OutlineTitle> title_;
  Table table_;
};

using Tables = ::testing::Types<LibraryTable, WindowTable>;
// googletest calls GetName for each type in Tables, so a failing test is named with "library" or
// "window" instead of a type number.
class TableNames {
 public:
  template <class T>
  static std::string GetName(int) {
    return T::kName;
  }
};
TYPED_TEST_SUITE(ContentsTables, Tables, TableNames);

TYPED_TEST(ContentsTables, RootListsEntriesNotDeeperThanAnyBefore) {
  this->Attach(LevelsSpec({2, 3, 1, 2, 1}));
  // Levels 2, 3, 1, 2, 1: header 0 is listed, 1 is deeper than it, 2 lowers the bar to level 1, 3
  // is deeper than that, and 4 equals it.
  EXPECT_EQ(this->table_.Children(-1), (Entries{0, 2, 4}));
  EXPECT_EQ(this->table_.Info(-1, kContentsInfoChildCount).childCount, 3);
  // Bit 0x10 alone answers 1 for the root without looking; bit 2 overrides it.
  EXPECT_EQ(this->table_.Info(-1, kContentsInfoHasChildren).childCount, 1);
  EXPECT_EQ(this->table_.Info(-1, kContentsInfoHasChildren | kContentsInfoChildCount).childCount, 3);
  const ContentsEntryInfo root = this->table_.Info(-1, 0x1F);
  // The root has depth -1, not 0, and its empty label and position hold even when all five bits
  // are asked for.
  EXPECT_EQ(root.depth, -1);
  EXPECT_TRUE(root.label.empty());
  EXPECT_TRUE(root.position.empty());
}

TYPED_TEST(ContentsTables, ChildrenSkipGrandchildrenAndEndAtTheParentsLevel) {
  // 1 | 3 3 2 3 2 | 1: the 3 between the 2s is a grandchild.
  this->Attach(LevelsSpec({1, 3, 3, 2, 3, 2, 1}));
  // Header 1 sets the bar at level 3 and header 2 equals it. Header 3 lowers the bar to 2, so
  // header 4 (level 3) is skipped and header 5 (level 2) is taken. Header 6 is back at the
  // parent's level 1 and ends the walk.
  EXPECT_EQ(this->table_.Children(0), (Entries{1, 2, 3, 5}));
  EXPECT_EQ(this->table_.Info(0, kContentsInfoChildCount).childCount, 4);
  // Asked just whether there are children, the table answers 1 although there are four; adding the
  // count bit brings back the real number.
  EXPECT_EQ(this->table_.Info(0, kContentsInfoHasChildren).childCount, 1);
  EXPECT_EQ(this->table_.Info(0, kContentsInfoHasChildren | kContentsInfoChildCount).childCount, 4);
  EXPECT_EQ(this->table_.Children(3), (Entries{4}));
  // Header 3 follows at level 2, less deep than header 2's level 3, so the walk ends at once.
  EXPECT_EQ(this->table_.Info(2, kContentsInfoHasChildren).childCount, 0);
  EXPECT_EQ(this->table_.Children(-1), (Entries{0, 6}));
  EXPECT_EQ(this->table_.Info(-1, kContentsInfoChildCount).childCount, 2);
}

TYPED_TEST(ContentsTables, DeepEntriesListAsManyChildrenAsTheyCount) {
  // A child 5 levels below a parent of level 10, and one 11 levels below.
  this->Attach(LevelsSpec({10, 15, 2, 13}));
  EXPECT_EQ(this->table_.Children(0), (Entries{1}));
  EXPECT_EQ(this->table_.Info(0, kContentsInfoChildCount).childCount, 1);
  // Children are looked for down to 10 levels below the parent. Header 3 at level 13 lies past 2 +
  // 10 = 12, so it is not listed, and the count has to leave it out too.
  EXPECT_EQ(this->table_.Children(2), (Entries{}));
  EXPECT_EQ(this->table_.Info(2, kContentsInfoChildCount).childCount, 0);
  EXPECT_EQ(this->table_.Parents(1), (Entries{0, -1}));
  // Depth is the length of the parent chain with the root included, here header 0 and the root,
  // and has nothing to do with the stored level 15.
  EXPECT_EQ(this->table_.Info(1, kContentsInfoDepth).depth, 2);
}

TYPED_TEST(ContentsTables, ChildListsStopAtTheCapacity) {
  this->Attach(LevelsSpec({1, 3, 3, 2, 3, 2, 1}));
  // The whole list is 1, 2, 3, 5. A short list keeps the first children in order and is no error.
  // With a capacity of 4 and a starting count of 2, two records are left, which gives the same two
  // children.
  EXPECT_EQ(this->table_.Children(0, 2), (Entries{1, 2}));
  // A count passed in as 2 puts the first child in the third record.
  EXPECT_EQ(this->table_.Children(0, 4, 2), (Entries{1, 2}));
  EXPECT_EQ(this->table_.Children(-1, 1), (Entries{0}));
}

TYPED_TEST(ContentsTables, ParentChainsEndWithTheRoot) {
  this->Attach(LevelsSpec({1, 2, 3, 2, 1}));
  EXPECT_EQ(this->table_.Parents(0), (Entries{-1}));
  // Each step goes back to the nearest earlier header of a lower level: from level 3 to header 1
  // (level 2), to header 0 (level 1), then to the root.
  EXPECT_EQ(this->table_.Parents(2), (Entries{1, 0, -1}));
  // The chain is filled from the nearest parent outward, so a short list loses the root first.
  EXPECT_EQ(this->table_.Parents(2, 2), (Entries{1, 0}));
  // Header 2 (level 3) and header 1 (level 2) are passed over, as neither is less deep than header
  // 3's level 2.
  EXPECT_EQ(this->table_.Parents(3), (Entries{0, -1}));
  EXPECT_EQ(this->table_.Info(2, kContentsInfoDepth).depth, 3);
  EXPECT_EQ(this->table_.Info(4, kContentsInfoDepth).depth, 1);
}

TYPED_TEST(ContentsTables, AnUntitledHeaderTakesTheClosestTitledOneButCountsItsOwnDepth) {
  // Header 1 (level 3, untitled) takes header 0's label, position and level
  // 1: header 2 (level 2) is its child. Its depth counts from level 3.
  this->Attach(OutlineSpec({{0, 0, 1}, {0, 50, 3, false}, {1, 0, 2}, {2, 0, 1}}));
  const ContentsEntryInfo info = this->table_.Info(1, 0x1F);
  // From its own level 3 the chain is header 0 and the root, so 2; the borrowed level 1 would give
  // 1. The child count does use the borrowed level: header 2 (level 2) lies below 1, and header 3
  // (level 1) ends the walk.
  EXPECT_EQ(info.depth, 2);
  EXPECT_EQ(info.childCount, 1);
  EXPECT_EQ(Str(WindowContents::GetPlainLabel(info.label.c_str())), u"H0");
  EXPECT_EQ(Str(info.position), Str(PositionOf(0, 0)));
  const ContentsEntryInfo titled = this->table_.Info(2, kContentsInfoLabel | kContentsInfoPosition);
  EXPECT_EQ(Str(WindowContents::GetPlainLabel(titled.label.c_str())), u"H2");
  EXPECT_EQ(Str(titled.position), Str(PositionOf(1, 0)));
}

TYPED_TEST(ContentsTables, PositionsFindTheClosestTitledHeader) {
  this->Attach(OutlineSpec({{0, 0, 1}, {0, 40, 2, false}, {0, 60, 2}, {1, 0, 1}}));
  struct Case {
    std::uint32_t article;
    std::uint32_t offset;
    std::int32_t entry;
  };
  // Offset 50 comes after the untitled header at 40, so the search goes back to header 0. Offset
  // 60 is exactly where header 2 starts and already belongs to it.
  for (const Case& c : {Case{0, 0, 0}, Case{0, 50, 0}, Case{0, 60, 2}, Case{0, 99, 2}, Case{1, 5, 3}}) {
    SCOPED_TRACE(::testing::Message() << c.article << "." << c.offset);
    const auto [answer, entry] = this->table_.EntryFromPosition(PositionOf(c.article, c.offset).c_str());
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(entry, c.entry);
  }
  // No text, no such context, the contents position, an article past the index.
  for (const unicode::ustring& text :
       {unicode::ustring(), unicode::ustring(u"no such context"), unicode::ustring(u"*CONTENTS*"), PositionOf(7, 0)}) {
    SCOPED_TRACE(Str(text).size());
    const auto [answer, entry] = this->table_.EntryFromPosition(text.c_str());
    // A position that cannot be resolved is no failure: the answer is 1 and the entry is the root.
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(entry, -1);
  }
}

TYPED_TEST(ContentsTables, APlaceBeforeEveryTitledHeaderBelongsToFirst) {
  // The first article has no titled header: first is header 1.
  this->Attach(OutlineSpec({{0, 0, 1, false}, {1, 0, 1}, {2, 0, 2}}));
  RecordedAssertions assertions;
  EXPECT_EQ(this->table_.EntryFromPosition(PositionOf(0, 10).c_str()), std::make_pair(0, 1));
  // First lies in article 1 and the place in article 0, so the check that first's article is the
  // greater one holds and nothing is reported.
  EXPECT_TRUE(assertions.expressions().empty());
  // The root's walk starts at first, so header 0 is missing although it has level 1.
  EXPECT_EQ(this->table_.Children(-1), (Entries{1}));
}

TYPED_TEST(ContentsTables, FailedChecksOfThePlaceBeforeFirstAreReportedAndPassed) {
  {
    // Header 0 is untitled and shares its article with first.
    this->Attach(OutlineSpec({{0, 0, 1, false}, {0, 50, 1}}));
    RecordedAssertions assertions;
    EXPECT_EQ(this->table_.EntryFromPosition(PositionOf(0, 10).c_str()), std::make_pair(0, 1));
    // Both first and the place are in article 0, so the article check fails. The recorder throws
    // after noting it, and the answer is still 0 with header 1, so the table must not let that
    // throw reach its caller.
    EXPECT_EQ(assertions.expressions(), std::vector<std::string>{TypeParam::kArticleCheck});
  }
  {
    // Nothing is titled: first is 0, and no titled header lies at or before it.
    this->Attach(OutlineSpec({{0, 0, 1, false}, {1, 0, 2, false}}));
    RecordedAssertions assertions;
    EXPECT_EQ(this->table_.EntryFromPosition(PositionOf(1, 10).c_str()), std::make_pair(0, 0));
    ASSERT_EQ(assertions.expressions().size(), 1u);
    // Asserting the size first keeps this index valid. The expression is compared by its start
    // alone.
    EXPECT_TRUE(assertions.expressions()[0].starts_with(TypeParam::kLookUpCheckStart));
    EXPECT_EQ(this->table_.Children(-1), (Entries{}));
    EXPECT_EQ(this->table_.Info(-1, kContentsInfoChildCount).childCount, 0);
  }
}

TYPED_TEST(ContentsTables, HostileLevelsGiveAnswersNotCrashes) {
  this->Attach(LevelsSpec({255, 0, 255, 255, 0, 200}));
  // Header 0 comes first, yet its level 255 keeps it out of the root's list; the two level 0
  // headers make up the whole list.
  EXPECT_EQ(this->table_.Children(-1), (Entries{1, 4}));
  EXPECT_EQ(this->table_.Info(-1, kContentsInfoChildCount).childCount, 2);
  EXPECT_EQ(this->table_.Children(1), (Entries{}));  // 255 lies past 0 + 10
  EXPECT_EQ(this->table_.Info(1, kContentsInfoChildCount).childCount, 0);
  // The way up has no 10-level limit: header 3 names header 1 as its parent although header 1 does
  // not list it as a child. Header 2 is passed over because its level is equal, not lower.
  EXPECT_EQ(this->table_.Parents(3), (Entries{1, -1}));
  EXPECT_EQ(this->table_.Parents(5), (Entries{4, -1}));
  EXPECT_EQ(this->table_.Info(0, 0x1F).depth, 1);
}

}  // namespace
}  // namespace resource::testing
