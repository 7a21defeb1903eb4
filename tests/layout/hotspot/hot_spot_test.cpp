/*
 * Checks how a hot spot is read from bytes and set by hand. The reading tests build records with
 * hotSpotRecord, wrap them in a memory file and construct a CHotSpot from it, then compare fields
 * or the file position. A record is 12 bytes of rectangle, flags and text length, then the text,
 * so the position shows whether the next record would start in the right place.
 */
#include "layout/hotspot/hot_spot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "support/hot_spot_writer.h"

namespace {

using vestamar::test::hotSpotRecord;
using vestamar::test::HotSpotRecord;
using HotSpotBytes = std::vector<std::uint8_t>;

// The file gets a pointer and a size, so callers keep the vector in a local declared before the
// file.
input::MemFile<util::op::Noop> FileOver(const HotSpotBytes& bytes) {
  return input::MemFile<util::op::Noop>(bytes.data(), static_cast<io::offset_t>(bytes.size()));
}

TEST(HotSpot, EmptyHotSpot) {
  const CHotSpot spot;
  EXPECT_EQ(MFCObjectType::HotSpot, spot.GetObjectType());
  EXPECT_EQ(CRect{}, spot.GetRect());
  EXPECT_EQ(0, spot.GetFlags());
  EXPECT_TRUE(spot.GetText().IsEmpty());
  EXPECT_EQ(nullptr, spot.GetRun());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(-1, spot.GetFurtherValue(i));
}

TEST(HotSpot, RecordsRead) {
  struct Case {
    const char* name;
    HotSpotRecord record;
    CRect rect;
    std::string text;
    io::offset_t end;  // where the record ends
  };
  // The rectangle's 16-bit values are read as signed: 0xFFFF becomes -1 and 0xFFFE becomes -2. The
  // end is 12 plus the text length, so "!Chapter 3" with its 10 characters ends at 22.
  const Case cases[] = {
      {"signed rectangle", {0xFFFF, 10, 20, 30, 0x21, ""}, {-1, 10, 20, 30}, "", 12},
      {"extremes", {0x8000, 0x7FFF, 0, 0xFFFE, 0, ""}, {-32768, 32767, 0, -2}, "", 12},
      {"text", {1, 2, 3, 4, 1, "abcde"}, {1, 2, 3, 4}, "abcde", 17},
      {"link to a named place", {0, 0, 5, 5, 0, "!Chapter 3"}, {0, 0, 5, 5}, "!Chapter 3", 22},
      {"a NUL ends the text", {0, 0, 1, 1, 0, std::string("ab\0cd", 5)}, {0, 0, 1, 1}, "ab", 17},
      // Lengths of 0 and from 0x8000 up read nothing: the bytes after the
      // length belong to the next record.
      {"length 0", {0, 0, 1, 1, 0, "next", 0}, {0, 0, 1, 1}, "", 12},
      {"length 0x8000", {0, 0, 1, 1, 0, "next", 0x8000}, {0, 0, 1, 1}, "", 12},
      {"length 0xFFFF", {0, 0, 1, 1, 0, "next", 0xFFFF}, {0, 0, 1, 1}, "", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HotSpotBytes bytes = hotSpotRecord(c.record);
    auto file = FileOver(bytes);
    const CHotSpot spot(file);
    EXPECT_EQ(c.rect, spot.GetRect());
    EXPECT_EQ(c.record.flags, spot.GetFlags());
    EXPECT_EQ(c.text, spot.GetText().GetString());
    EXPECT_EQ(nullptr, spot.GetRun());
    EXPECT_EQ(-1, spot.GetFurtherValue(3));
    // The NUL case gives "ab" but still ends at 17: the whole counted length is consumed.
    EXPECT_EQ(c.end, file.position());
  }
}

TEST(HotSpot, RecordsFollowEachOther) {
  HotSpotBytes bytes = hotSpotRecord({0, 0, 1, 1, 1, "one"});
  // The length 0x9000 means no text, so this record takes 12 bytes and the third starts at 15 + 12
  // = 27.
  const HotSpotBytes second = hotSpotRecord({2, 2, 3, 3, 0x20, "", 0x9000});
  const HotSpotBytes third = hotSpotRecord({4, 4, 5, 5, 0, "three"});
  bytes.insert(bytes.end(), second.begin(), second.end());
  bytes.insert(bytes.end(), third.begin(), third.end());
  auto file = FileOver(bytes);
  const CHotSpot a(file);
  const CHotSpot b(file);
  const CHotSpot c(file);
  EXPECT_STREQ("one", a.GetText());
  EXPECT_EQ(0x20, b.GetFlags());
  EXPECT_TRUE(b.GetText().IsEmpty());
  EXPECT_STREQ("three", c.GetText());
  EXPECT_EQ((CRect{4, 4, 5, 5}), c.GetRect());
  EXPECT_TRUE(file.atEnd());
}

TEST(HotSpot, EveryTruncationFailsCleanly) {
  const HotSpotBytes whole = hotSpotRecord({1, 2, 3, 4, 5, "abcde"});
  // Stops short of the full 17 bytes, since the whole record reads without an error.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    SCOPED_TRACE(size);
    const HotSpotBytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    auto file = FileOver(cut);
    EXPECT_THROW(CHotSpot spot(file), io::OverrunError);
  }
}

TEST(HotSpot, ALengthBeyondTheFileFailsBeforeReading) {
  // 0x7FFF is the greatest length that still counts as text; only 3 bytes follow it.
  const HotSpotBytes bytes = hotSpotRecord({0, 0, 1, 1, 0, "abc", 0x7FFF});
  auto file = FileOver(bytes);
  EXPECT_THROW(CHotSpot spot(file), io::OverrunError);
  EXPECT_EQ(12u, file.position());  // the refused text read moved nothing
}

TEST(HotSpot, UsersSetTheLinkRectangleAndRun) {
  CHotSpot spot;
  spot.SetRect({1, 2, 3, 4});
  spot.SetFlags(0x21);
  spot.SetText("!anchor");
  EXPECT_EQ((CRect{1, 2, 3, 4}), spot.GetRect());
  EXPECT_EQ(0x21, spot.GetFlags());
  EXPECT_STREQ("!anchor", spot.GetText());
}

}  // namespace
