// What only the resource window's table of contents does: its range, plain
// labels, entries outside the range, and lists of any length.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "indexes/position/position_string.h"
#include "resource/contents/window_contents.h"
#include "resource/contents/outline_fixture.h"
#include "resource/contents/table_faces.h"
#include "text/tags/plane14.h"

namespace resource::testing {
namespace {

std::u16string ContentsStr(const unicode::ustring& s) { return std::u16string(s.view()); }

// The out variables start at values other than -1, so the -1 read back proves that the table wrote
// it. The lookup fails with 1 and still writes -1 to its entry.
TEST(WindowContents, EmptyUntilATitleIsSet) {
  WindowContents table;
  std::int32_t first = 0;
  std::int32_t last = 0;
  table.GetRange(first, last);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(last, -1);
  std::int32_t root = 0;
  table.GetRootEntry(root);
  EXPECT_EQ(root, -1);
  std::int32_t entry = 5;
  EXPECT_EQ(table.GetEntryFromPosition(u"HVR-AOL:0.0.0", entry), 1);
  EXPECT_EQ(entry, -1);
  EXPECT_EQ(table.GetChildCount(-1), 0);
}

// SetTitle with null raises an assertion and returns. The recorder holds the text of the failed
// expression, so the literal has to match the spelling in the code.
TEST(WindowContents, ANullTitleIsReported) {
  WindowContents table;
  RecordedAssertions assertions;
  table.SetTitle(nullptr);
  EXPECT_EQ(assertions.expressions(), std::vector<std::string>{"m_pTitle"});
}

TEST(WindowContents, TheRangeRunsFromTheFirstTitledHeaderToTheEndOfTheLastArticle) {
  struct Case {
    const char* name;
    // The first number of a header is its article, and a trailing false makes it untitled. Entries
    // are indexes into this list, so in "first article untitled" headers 0 and 1 are passed over
    // and the range starts at entry 2.
    std::vector<OutlineHdr> headers;
    std::int32_t lastArticle;
    // With no titled header at all, first falls back to entry 0, while last still comes from the
    // article: "nothing titled" gives 0 to 1.
    std::int32_t first;
    std::int32_t last;
  };
  const Case cases[] = {
      {"titled from the start", {{0, 0, 1}, {0, 50, 2}, {1, 0, 1}}, 1, 0, 2},
      {"first article untitled", {{0, 0, 1, false}, {0, 50, 1, false}, {1, 0, 1}}, 1, 2, 2},
      {"nothing titled", {{0, 0, 1, false}, {1, 0, 1, false}}, 1, 0, 1},
      {"title shows fewer articles", {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}}, 1, 0, 1},
      // Article 2 has no header of its own: the end of article 1 is last.
      {"last article without header", {{0, 0, 1}, {1, 0, 1}, {3, 0, 1}}, 2, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The title shows articles 0 to lastArticle. In "title shows fewer articles" that is 1, so
    // header 2, which belongs to article 2, stays outside and last is 1.
    OutlineTitle title(OutlineTitle::BookWith(OutlineSpec(c.headers)), 0, c.lastArticle);
    WindowContents table;
    table.SetTitle(&title);
    std::int32_t first = 0;
    std::int32_t last = 0;
    table.GetRange(first, last);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(last, c.last);
  }
}

TEST(WindowContents, EntriesOutsideTheRangeAreWalkedLikeAnyOther) {
  // The title shows articles 1 and 2: header 0 lies before first.
  OutlineTitle title(OutlineTitle::BookWith(LevelsSpec({1, 1, 2, 1})), 1, 2);
  WindowContents table;
  table.SetTitle(&title);
  std::int32_t first = 0;
  std::int32_t last = 0;
  table.GetRange(first, last);
  ASSERT_EQ(first, 1);
  ASSERT_EQ(last, 2);
  std::vector<std::int32_t> list(4, -7);
  std::size_t count = 0;
  table.GetChildren(0, list, count);
  EXPECT_EQ(count, 0u);  // header 1 has header 0's level
  table.GetChildren(1, list, count);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(list[0], 2);
  EXPECT_EQ(table.GetChildCount(0), 0);
  EXPECT_FALSE(table.HasChildren(0));
  EXPECT_TRUE(table.HasChildren(1));
  // Below first, the parent walk finds nothing.
  count = 0;
  table.GetParents(0, list, count);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(list[0], -1);
}

TEST(WindowContents, ParentsOfTheRootOrIntoNoRoomLeaveTheCount) {
  OutlineTitle title(LevelsSpec({1, 2}));
  WindowContents table;
  table.SetTitle(&title);
  std::vector<std::int32_t> list(2, -7);
  std::size_t count = 9;
  // Entry -1 is the root and has no parents. Neither that nor an empty span writes the count, so a
  // caller must not take the count for a fresh result.
  table.GetParents(-1, list, count);
  EXPECT_EQ(count, 9u);
  table.GetParents(1, std::span<std::int32_t>(), count);
  EXPECT_EQ(count, 9u);
  table.GetParents(0, list, count);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(list[0], -1);
  EXPECT_EQ(list[1], -7);
}

TEST(WindowContents, ListsLongerThanSixteenBitsAreFilledWhole) {
  OutlineTitle title(LevelsSpec({1, 2}));
  WindowContents table;
  table.SetTitle(&title);
  // The first 69999 entries ask about the root and the last about entry 0. Each has one child, so
  // a record reads 1 once it is filled. Records 65535 and 65536 lie on both sides of the 16-bit
  // limit, where a narrower counter would wrap to 0.
  std::vector<std::int32_t> entries(70000, -1);
  entries.back() = 0;
  std::vector<ContentsEntryInfo> records(entries.size());
  table.GetEntryInfo(entries, kContentsInfoHasChildren, records);
  EXPECT_EQ(records[65535].childCount, 1);
  EXPECT_EQ(records[65536].childCount, 1);
  EXPECT_EQ(records.back().childCount, 1);
  // A shorter record list is filled as far as it reaches.
  std::vector<ContentsEntryInfo> two(2);
  table.GetEntryInfo(entries, kContentsInfoHasChildren, two);
  EXPECT_EQ(two[1].childCount, 1);
}

TEST(WindowContents, PlainLabelsLoseTheirLanguageTags) {
  unicode::ustring tagged;
  plane14::AppendLanguageTag(tagged);
  // The cast keeps a char from reaching the call as a negative number where char is signed.
  for (char c : std::string("de")) plane14::AppendTagCharacter(tagged, static_cast<unsigned char>(c));
  tagged.append(u"Wort");
  plane14::AppendCancelTag(tagged);
  EXPECT_EQ(ContentsStr(WindowContents::GetPlainLabel(tagged.c_str())), u"Wort");
  EXPECT_EQ(ContentsStr(WindowContents::GetPlainLabel(u"plain")), u"plain");
  EXPECT_TRUE(WindowContents::GetPlainLabel(nullptr).empty());
  EXPECT_TRUE(WindowContents::GetPlainLabel(u"").empty());
}

TEST(WindowContents, LabelsCarryLanguageTags) {
  vestamar::test::ArticleIndexSpec spec = LevelsSpec({1});
  spec.headers[0].title = std::u16string(u"Intro");
  OutlineTitle title(spec);
  WindowContents table;
  table.SetTitle(&title);
  const std::int32_t entries[] = {0};
  ContentsEntryInfo info;
  table.GetEntryInfo(entries, kContentsInfoLabel, std::span<ContentsEntryInfo>(&info, 1));
  // Tag characters lie above U+FFFF, so the language tag takes two UTF-16 units, a surrogate pair,
  // at the front of the label.
  EXPECT_EQ(info.label.view().substr(0, 2), (std::u16string{kTagHigh, kLanguageTagLow}));
  EXPECT_EQ(ContentsStr(WindowContents::GetPlainLabel(info.label.c_str())), u"Intro");
}

TEST(WindowContents, ContentsPositionsParseAgainstTheTitle) {
  OutlineTitle title(LevelsSpec({1, 2}));
  WindowContents table;
  table.SetTitle(&title);
  // A round trip: the position for article 1, offset 7 is written as text without a title and read
  // back by the table.
  const HvrUtil::CPositionString position =
      table.ParseContentsPosition(HvrUtil::CPositionString(nullptr, 1, 7, 0).Format(true).c_str());
  EXPECT_EQ(position.GetArticle(), 1u);
  EXPECT_EQ(position.GetOffset(), 7u);
  // Text that does not parse gives article 0, offset 0, so these two numbers alone do not tell it
  // from a real position 0, 0.
  const HvrUtil::CPositionString unparsed = table.ParseContentsPosition(u"not a position");
  EXPECT_EQ(unparsed.GetArticle(), 0u);
  EXPECT_EQ(unparsed.GetOffset(), 0u);
}

}  // namespace
}  // namespace resource::testing
