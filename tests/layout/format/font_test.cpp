/*
 * Checks how formats obtain their fonts: which reduced copies they derive, when they share one
 * font object, and how a font's height follows zoom and resolution. Formats draw font objects from
 * a table that looks them up by their whole logical font record, and a font object asks the device
 * for a real font when GetFont is called. The tests therefore compare object addresses and table
 * counts for sharing, and read the requests recorded by the fixture's device for sizes. The last
 * tests cover the default format and the list that numbers its formats and passes its resolution
 * on to its font table.
 */
#include <gtest/gtest.h>

#include "format_fixture.h"
#include "layout/format/font_object.h"
#include "layout/format/format_list.h"
#include "text/fontmaps/unicode_font_map.h"

namespace formattest {
namespace {

TEST_F(FormatTest, ScriptAndSmallCapitalFontsAreShrunkCopies) {
  struct Case {
    std::uint32_t flags;
    std::uint32_t flags2;
    std::int32_t small;  // 0: no such font
    std::int32_t caps;
  };
  // Heights are worked out from the main font's 240: 240 × 75 % = 180 and 240 × 80 % = 192. Small
  // capitals on top of a script flag take 80 % of the 180 already reduced, giving 144. The last
  // row sets a flag that calls for neither font.
  const Case cases[] = {
      {0x01, 0, 180, 0},    // superscript: 75 %
      {0x02, 0, 180, 0},    // subscript
      {0, 0x02, 180, 0},    // subscript of the second word
      {0x21, 0, 180, 144},  // small capitals of the small font: 60 %
      {0x20, 0, 0, 192},    // small capitals alone: 80 %
      {0, 0x10, 0, 192},   {0x40, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.flags << " " << c.flags2);
    const auto format = Make(c.flags, c.flags2);
    EXPECT_EQ(240, format->GetFontObject()->GetFontRecord().height);
    const CFontObject* small = format->GetSmallFontObject();
    const CFontObject* caps = format->GetCapsFontObject();
    // A missing font is read as height 0, so one comparison covers both its absence and its size.
    EXPECT_EQ(c.small, small != nullptr ? small->GetFontRecord().height : 0);
    EXPECT_EQ(c.caps, caps != nullptr ? caps->GetFontRecord().height : 0);
  }
  // Heights shrink toward zero.
  const auto odd = Make(0x21, 0, 0, 0, kEnglish, Font(-245));
  // 75 % of -245 is -183.75, cut to -183.
  EXPECT_EQ(-183, odd->GetSmallFontObject()->GetFontRecord().height);
  // Shows that the capitals come from the small font's rounded height: 80 % of -183 is -146.4, cut
  // to -146, whereas 60 % of -245 would give -147.
  EXPECT_EQ(-146, odd->GetCapsFontObject()->GetFontRecord().height);
}

TEST_F(FormatTest, FormatsOfOneLogicalFontShareOneFontObject) {
  const auto plain = Make(0);
  const auto coloured = Make(CFormat::kTextColor, 0, 0, 0x0000FF);
  const auto superscript = Make(CFormat::kSuperscript);
  // Colour and script flags are not part of the logical font, so all three formats point to the
  // same main font object.
  EXPECT_EQ(plain->GetFontObject(), coloured->GetFontObject());
  EXPECT_EQ(plain->GetFontObject(), superscript->GetFontObject());
  EXPECT_EQ(2u, fonts.GetCount());  // the main font and the 75 % one
  EXPECT_EQ(plain->GetFontObject(), fonts.FindFont(Font()));
  EXPECT_EQ(nullptr, fonts.FindFont(Font(241)));

  // One byte of the face beyond its terminator makes another record.
  FontDescription other = Font();
  other.faceName[31] = 'x';
  // FindFont only looks and adds nothing; GetFont on the next line adds the new record, which
  // takes the count from 2 to 3.
  EXPECT_EQ(nullptr, fonts.FindFont(other));
  EXPECT_NE(plain->GetFontObject(), fonts.GetFont(other, 96, 100));
  EXPECT_EQ(3u, fonts.GetCount());

  // The font is made once, on first use, at the object's scale.
  CFont* font = plain->GetFontObject()->GetFont(dc);
  ASSERT_NE(nullptr, font);
  EXPECT_EQ(font, coloured->GetFontObject()->GetFont(dc));
  // Two formats asked for the font, yet the device saw a single request, because the shared object
  // keeps what it made.
  ASSERT_EQ(1u, device.fontRequests.size());
  EXPECT_EQ(16, device.fontRequests[0].size);
  EXPECT_EQ("Times New Roman", device.fontRequests[0].face);
}

TEST_F(FormatTest, FontStylesOfTheLogicalFontBecomeFlags) {
  FontDescription font = Font();
  font.weight = 700;
  font.italic = 1;
  font.underline = 1;
  font.strikeOut = 1;
  const auto format = Make(0, 0, 0, 0, kEnglish, font);
  // The format was made with flags of 0, so these four come from the font record alone.
  EXPECT_EQ(CFormat::kBold | CFormat::kItalic | CFormat::kUnderline | CFormat::kStrikeOut, format->GetFlags());
  font.weight = 600;  // only 700 is bold
  font.italic = 2;
  // The match is exact for italic too: a value of 2 sets no flag, while underline and strike-out,
  // still 1, keep theirs. The mask limits the comparison to the four style flags.
  EXPECT_EQ(CFormat::kUnderline | CFormat::kStrikeOut,
            Make(0, 0, 0, 0, kEnglish, font)->GetFlags() &
                (CFormat::kBold | CFormat::kItalic | CFormat::kUnderline | CFormat::kStrikeOut));
}

TEST_F(FormatTest, ScaleMakesTheDeviceHeightAndDropsTheUnderline) {
  FontDescription record = Font();
  record.underline = 1;
  CFontObject font(&record, 96, 100, nullptr);
  struct Case {
    int zoom;
    double size;
  };
  // A height of 240 twips at 96 dots per inch is 240 × 96 / 1440 = 16 pixels; zoom then scales it
  // to 24 at 150 % and 8 at 50 %.
  for (const Case c : {Case{100, 16}, Case{150, 24}, Case{50, 8}}) {
    SCOPED_TRACE(c.zoom);
    font.SetScale(dc, c.zoom, 96, false);
    EXPECT_EQ(c.zoom, font.GetZoom());
    // Clearing here means the request read below belongs to this zoom, and that the new scale
    // really led to a new font.
    device.fontRequests.clear();
    ASSERT_NE(nullptr, font.GetFont(dc));
    // Calling back() on an empty vector is undefined, so the test must stop here if nothing was
    // requested.
    ASSERT_FALSE(device.fontRequests.empty());
    EXPECT_EQ(c.size, device.fontRequests.back().size);
  }
  // A width in percent of the average character width, which only a context
  // can measure.
  record.width = 200;
  CFontObject wide(&record, 96, 100, nullptr);
  // Without a context the width cannot be measured, but GetFont must still return a font.
  wide.SetScale(nullptr, 100, 96, true);
  ASSERT_NE(nullptr, wide.GetFont(nullptr));
  wide.SetScale(dc, 100, 96, true);
  EXPECT_NE(nullptr, wide.GetFont(dc));
  EXPECT_TRUE(view.selectedFont() == nullptr);  // the measuring font is not left selected
}

TEST_F(FormatTest, DefaultFormatAndOwnFonts) {
  CFormat own;
  EXPECT_EQ(240, own.GetFontObject()->GetFontRecord().height);
  EXPECT_EQ(400, own.GetFontObject()->GetFontRecord().weight);
  EXPECT_EQ(1, own.GetFontObject()->GetFontRecord().charSet);
  EXPECT_STREQ("Times New Roman", own.GetFontObject()->GetFontRecord().faceName);
  EXPECT_EQ(96, own.GetFontObject()->GetResolution());
  EXPECT_EQ(100, own.GetFontObject()->GetZoom());
  EXPECT_EQ(0u, own.GetTextColor());
  EXPECT_EQ(0xFFFFFFu, own.GetBackColor());
  EXPECT_EQ(1033, own.GetLanguage());
  // A format outside any list has index -1; CFormatList::Add gives it its place, counted from 0.
  EXPECT_EQ(-1, own.GetIndex());

  CFormat& shared = GetDefaultFormat();
  EXPECT_EQ(&shared, &GetDefaultFormat());
  ASSERT_NE(nullptr, shared.GetFontMap());
}

TEST_F(FormatTest, FormatListNumbersItsFormatsAndTakesTheScreenResolution) {
  CFormatList list(72);
  EXPECT_EQ(72, list.GetResolution());
  // The formats are built on the list's own font table. Add takes ownership, and the pointer it
  // returns is for use while the list lives.
  CFormat* first = list.Add(std::make_unique<CFormat>(&list.GetFontTable(), Font(), 0, 0, 72, kEnglish, 0, 0xFFFFFF, 0,
                                                      0, 0xFFFFFF, 0xFFFFFF));
  CFormat* second = list.Add(std::make_unique<CFormat>(&list.GetFontTable(), Font(), 0x40, 0, 72, kEnglish, 0, 0xFFFFFF,
                                                       0, 0, 0xFFFFFF, 0xFFFFFF));
  EXPECT_EQ(0, first->GetIndex());
  EXPECT_EQ(1, second->GetIndex());
  EXPECT_EQ(&list, second->GetOwnerList());
  EXPECT_EQ(second, list.GetAt(1));
  // GetFormat answers null outside the valid range, here 0 to 1, on either side.
  EXPECT_EQ(nullptr, list.GetFormat(2));
  EXPECT_EQ(nullptr, list.GetFormat(-1));
  // Both formats use the same logical font and neither flag value calls for a reduced copy, so the
  // table holds one entry.
  EXPECT_EQ(1u, list.GetFontTable().GetCount());

  // -1 stands for the screen's resolution, 96 here, and leaves both zooms at 100.
  list.SetResolution(-1);
  EXPECT_EQ(96, list.GetResolution());
  EXPECT_EQ(100, list.GetZoom());
  EXPECT_EQ(100, list.GetSecondZoom());
  list.SetResolution(300);
  // A new resolution must reach the font table too, since the fonts are made from there.
  EXPECT_EQ(300, list.GetFontTable().GetResolution());
}

}  // namespace
}  // namespace formattest
