/*
 * Checks how stored format records are read back, from version 1 to version 4. Each test fills in
 * the fields, lets the record writer turn them into bytes and loads those through an in-memory
 * file. Besides the values, the tests look at the file position, which must reach the end of a
 * good record and be back at 0 after a refused one, and at the number of fonts made. The last test
 * carries extreme heights on into scaling, measuring and drawing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "format_fixture.h"
#include "layout/format/font_object.h"
#include "layout/format/format_list.h"
#include "support/format_record_writer.h"

namespace formattest {
namespace {

using vestamar::test::formatRecordBytes;
using vestamar::test::FormatRecordFields;
using vestamar::test::LogFontFields;
using File = input::MemFile<util::op::Noop>;

class FormatRecordTest : public FormatTest {
 protected:
  // The position is taken after the load and before the file goes out of scope, so a test can tell
  // whether the whole record was used up.
  std::unique_ptr<CFormat> Read(const std::vector<std::uint8_t>& bytes, io::offset_t* position = nullptr) {
    File file(bytes.data(), bytes.size());
    auto format = CFormat::Load(file, fonts, 96);
    if (position != nullptr) *position = file.position();
    return format;
  }
};

TEST_F(FormatRecordTest, EachVersionReadsItsFields) {
  struct Case {
    std::uint16_t version;
    std::size_t bytes;
    COLORREF back;
    std::int32_t spacing;
    std::uint32_t stored;
  };
  // The sizes come to 66, 70, 80 and 86 bytes. Version 2 adds the background colour, version 3
  // widens the font from 50 to 60 bytes, and version 4 adds the spacing and the stored value. A
  // field that a version lacks must read as white or 0, although the record below sets it.
  const Case cases[] = {
      {1, 2 + 4 + 4 + 2 + 2 + 50 + 2, 0xFFFFFF, 0, 0},  // no background, 16-bit font numbers
      {2, 2 + 4 + 4 + 4 + 2 + 2 + 50 + 2, 0x00FF00, 0, 0},
      {3, 2 + 4 + 4 + 4 + 2 + 2 + 60 + 2, 0x00FF00, 0, 0},
      {4, 2 + 4 + 4 + 4 + 2 + 2 + 2 + 4 + 60 + 2, 0x00FF00, -30, 0xDEADBEEF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << c.version);
    FormatRecordFields record;
    record.version = c.version;
    record.flags = CFormat::kTextColor;
    record.textColor = 0x123456;
    record.backColor = 0x00FF00;
    record.language = 1037;
    record.offset = 6;
    record.charSpacing = -30;
    record.stored = 0xDEADBEEF;
    record.font.height = -300;
    record.font.weight = 700;
    record.font.italic = 1;
    record.font.face = "Gentium";
    const auto bytes = formatRecordBytes(record);
    ASSERT_EQ(c.bytes, bytes.size());

    io::offset_t end = 0;
    const auto format = Read(bytes, &end);
    EXPECT_EQ(bytes.size(), end);
    // The record's flags hold only the text colour; bold and italic are derived from the font's
    // weight of 700 and its italic byte.
    EXPECT_EQ(CFormat::kTextColor | CFormat::kBold | CFormat::kItalic, format->GetFlags());
    EXPECT_EQ(0u, format->GetFlags2());
    EXPECT_EQ(0x123456u, format->GetTextColor());
    EXPECT_EQ(c.back, format->GetBackColor());
    EXPECT_EQ(1037, format->GetLanguage());
    EXPECT_EQ(6, format->GetOffset());
    EXPECT_EQ(c.spacing, format->GetCharSpacing());
    EXPECT_EQ(c.stored, format->GetStoredValue());
    EXPECT_EQ(-1, format->GetIndex());
    const FontDescription& font = format->GetFontObject()->GetFontRecord();
    EXPECT_EQ(-300, font.height);  // negative 16-bit heights keep their sign
    EXPECT_EQ(700, font.weight);
    EXPECT_STREQ("Gentium", font.faceName);
  }
}

TEST_F(FormatRecordTest, OldEnglishLanguageIdsReadAs1033) {
  // The whole id decides, not one of its bytes: 0x0708 is replaced while 0x0108 stays, and 0x0716
  // is replaced while 0x0717 stays.
  const std::pair<std::uint16_t, std::uint16_t> cases[] = {
      {0x0104, 1033}, {0x0101, 1033}, {0x0107, 1033},   {0x0708, 1033},   {0x0711, 1033}, {0x0716, 1033},
      {0x0720, 1033}, {0x0721, 1033}, {0x0108, 0x0108}, {0x0717, 0x0717}, {1037, 1037}};
  for (const auto& [stored, read] : cases) {
    SCOPED_TRACE(stored);
    FormatRecordFields record;
    record.version = 1;
    record.language = stored;
    EXPECT_EQ(read, Read(formatRecordBytes(record))->GetLanguage());
  }
}

TEST_F(FormatRecordTest, SmallHeightsAreReplaced) {
  // 0 becomes 240, and 1 to 19 become 120. 20 is the first positive height that is kept, and the
  // negative -5 passes through unchanged.
  const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 240}, {1, 120}, {19, 120}, {20, 20}, {-5, -5}};
  for (const auto& [stored, read] : cases) {
    SCOPED_TRACE(stored);
    FormatRecordFields record;
    record.font.height = stored;
    EXPECT_EQ(read, Read(formatRecordBytes(record))->GetFontObject()->GetFontRecord().height);
  }
}

TEST_F(FormatRecordTest, SecondFontIsReadAndDropped) {
  // Version 1 stores the narrow font and version 4 the wide one, so skipping the second font must
  // work for both sizes.
  for (const std::uint16_t version : {1, 4}) {
    SCOPED_TRACE(version);
    FormatRecordFields record;
    record.version = version;
    LogFontFields second;
    second.face = "Symbol";
    second.height = 999;
    record.secondFont = second;
    const auto bytes = formatRecordBytes(record);
    io::offset_t end = 0;
    const auto format = Read(bytes, &end);
    EXPECT_EQ(bytes.size(), end);
    EXPECT_STREQ("Times New Roman", format->GetFontObject()->GetFontRecord().faceName);
  }
  // Any marker other than 1 has no font behind it.
  FormatRecordFields record;
  record.secondFontMarker = 2;
  const auto bytes = formatRecordBytes(record);
  io::offset_t end = 0;
  Read(bytes, &end);
  EXPECT_EQ(bytes.size(), end);
  // The reads share one first font; a second font that was kept would have added Symbol to the
  // list.
  EXPECT_EQ(1u, fonts.GetCount());
}

TEST_F(FormatRecordTest, EveryTruncationEndsInTheOverrunError) {
  FormatRecordFields record;
  record.flags = CFormat::kSuperscript | CFormat::kSmallCaps;
  // With a second font present, the cuts also fall inside it, after the first font has been read
  // in full.
  record.secondFont = LogFontFields{};
  const auto bytes = formatRecordBytes(record);
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    SCOPED_TRACE(size);
    File file(bytes.data(), size);
    EXPECT_THROW(CFormat::Load(file, fonts, 96), io::OverrunError);
    EXPECT_EQ(0u, file.position());
  }
  EXPECT_EQ(0u, fonts.GetCount());  // a refused record makes no fonts
}

TEST_F(FormatRecordTest, HostileHeightsScaleWithoutOverflow) {
  // The widest 32-bit heights at a large zoom stay inside 32 bits.
  EXPECT_EQ(-16, ScaledFontHeight(240, 100, 96));
  EXPECT_EQ(-24, ScaledFontHeight(240, 150, 96));
  EXPECT_EQ(-8, ScaledFontHeight(240, 50, 96));
  EXPECT_EQ(0, ScaledFontHeight(0, 100, 96));
  // At 100000 percent the results would go far past 32 bits, so they stop at the limits. The sign
  // is turned around: the largest height ends at the minimum, the smallest at the maximum.
  EXPECT_EQ(std::numeric_limits<std::int32_t>::min(),
            ScaledFontHeight(std::numeric_limits<std::int32_t>::max(), 100000, 96));
  EXPECT_EQ(std::numeric_limits<std::int32_t>::max(),
            ScaledFontHeight(std::numeric_limits<std::int32_t>::min(), 100000, 96));
  // 2147483647 * 96 / 1440 is 143165576.47, and the fraction is dropped.
  EXPECT_EQ(-143165576, ScaledFontHeight(std::numeric_limits<std::int32_t>::max(), 100, 96));

  FormatRecordFields record;
  record.font.height = std::numeric_limits<std::int32_t>::min();
  record.flags = CFormat::kUnderline | CFormat::kSuperscript | CFormat::kSmallCaps;
  const auto format = Read(formatRecordBytes(record));
  const CLString text(u"abc");
  // Three units at 7 each: the device's widths do not depend on the font height, so only the
  // scaling is put to the test.
  EXPECT_EQ(21, format->GetTextExtent(dc, text, -1).cx);
  EXPECT_EQ(1, format->DrawText(dc, 0, 20, text, -1, 11, 3, 21, 0));
}

}  // namespace
}  // namespace formattest
