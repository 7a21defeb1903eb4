/*
 * Checks how formats measure text, using a device that writes down its calls: a test asks for a
 * height, a width or a fitting count, then compares the answer and often the calls behind it.
 * takeCalls hands over what was recorded since it was last asked, so tests also use it to drop the
 * calls of their own set-up. With 7 per unit and 12 high, the expected sizes can be worked out by
 * hand, while the calls show which fonts were selected and in what order.
 */
#include <gtest/gtest.h>

#include <string>

#include "format_fixture.h"
#include "layout/format/font_object.h"
#include "text/fontmaps/font_map_list.h"

namespace formattest {
namespace {

// The recording backend: 7 per unit, 12 high; ascent 11, descent 3, capital
// height 8.

TEST_F(FormatTest, MetricsAreCachedPerFormat) {
  const auto plain = Make(0);
  int ascent = -1;
  int descent = -1;
  // Without a device context and with an empty cache both outputs are still written, as 0; the
  // starting values of -1 make that visible.
  plain->GetMetrics(nullptr, &ascent, &descent);
  EXPECT_EQ(0, ascent);  // nothing computed yet
  EXPECT_EQ(0, descent);
  plain->GetMetrics(dc, &ascent, &descent);
  EXPECT_EQ(11, ascent);
  EXPECT_EQ(3, descent);
  // The 16 is the default height of 240 twips at 96 dpi: 240 * 96 / 1440.
  EXPECT_EQ((Calls{"setLanguage 1033", "selectFont Times New Roman 16"}), takeCalls());

  // Later questions read the cache, even after the font changed.
  device.metrics.font.ascender = 20;
  EXPECT_EQ(11, plain->GetAscent(dc));
  EXPECT_EQ(3, plain->GetDescent(dc));
  EXPECT_TRUE(takeCalls().empty());
  plain->ResetMetrics();
  EXPECT_EQ(3, plain->GetDescent(dc));

  // 6 half-points at 96 dpi are 4 device units.
  const auto lowered = Make(CFormat::kLowered, 0, 6);
  const auto raised = Make(CFormat::kRaised, 0, 6);
  EXPECT_EQ(4, lowered->GetOffsetPixels(6));
  // Lowering adds the offset to the descent, 3 + 4 = 7, and raising adds it to the ascent, 11 + 4
  // = 15; the opposite side keeps its plain value.
  EXPECT_EQ(7, lowered->GetDescent(dc));
  EXPECT_EQ(11, lowered->GetAscent(dc));  // one font object: its font was made before the change
  EXPECT_EQ(15, raised->GetAscent(dc));
  EXPECT_EQ(3, raised->GetDescent(dc));
}

TEST_F(FormatTest, CapHeightAndScriptShiftLeaveThePreviousFontSelected) {
  const auto format = Make(CFormat::kSuperscript, 0, 0, 0, kHebrew);
  CFont other;
  const FontDescription gentium = Font(100, "Gentium");
  other.CreateFontIndirect(&gentium);
  // Another font is selected first, so that its return at the end of each query shows up in the
  // calls.
  dc->SelectObject(&other);
  takeCalls();

  EXPECT_EQ(8, format->GetCapHeight(dc));
  EXPECT_EQ((Calls{"setLanguage 1037", "selectFont Times New Roman 16", "selectFont Gentium 100"}), takeCalls());
  EXPECT_EQ(other.GetDeviceFont(), view.selectedFont());

  int shift = -1;
  int small = -1;
  view.metrics.lineHeight = 12;
  format->GetScriptShift(dc, &shift, &small);
  EXPECT_EQ(0, shift);  // the recording backend gives every font one line height
  EXPECT_EQ(12, small);
  // The full font at 16 and the small one at 12, three quarters of it, are measured in turn, and
  // Gentium comes back after each.
  EXPECT_EQ((Calls{"selectFont Times New Roman 16", "getTextExtent \"ABC\"", "selectFont Gentium 100",
                   "selectFont Times New Roman 12", "getTextExtent \"ABC\"", "selectFont Gentium 100"}),
            takeCalls());
  EXPECT_EQ(other.GetDeviceFont(), view.selectedFont());
}

TEST_F(FormatTest, ExtentsFollowCaseSpacingAndOffset) {
  struct Case {
    std::uint32_t flags;
    std::uint32_t flags2;
    const char* measured;
    int width;
    int height;
  };
  // Five units at 7 make 35 in each row, since changing case keeps the number of units. Each
  // format is given the offset 6, but only the raised and lowered ones add its 4 device units to
  // the height: 12 + 4 = 16.
  const Case cases[] = {
      {0, 0, "\"Abc d\"", 35, 12},
      {CFormat::kAllCaps, 0, "\"ABC D\"", 35, 12},
      {0, CFormat::kAllCaps2, "\"ABC D\"", 35, 12},
      {0, CFormat::kLowerCase2, "\"abc d\"", 35, 12},
      {CFormat::kLowered, 0, "\"Abc d\"", 35, 16},
      {CFormat::kRaised, 0, "\"Abc d\"", 35, 16},
  };
  const CLString text(kEnglish, u"Abc d");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.flags << " " << c.flags2);
    const auto format = Make(c.flags, c.flags2, 6);
    takeCalls();
    EXPECT_EQ((CSize{c.width, c.height}), format->GetTextExtent(dc, text, -1));
    const Calls calls = takeCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(std::string("getTextExtent ") + c.measured, calls.back());
  }
  const auto format = Make(0);
  EXPECT_EQ((CSize{0, 0}), format->GetTextExtent(dc, text, 0));
  EXPECT_EQ((CSize{14, 12}), format->GetTextExtent(dc, text, 2));
  // A count past the end is cut to the five units there are, so 99 gives 35 as -1 does.
  EXPECT_EQ((CSize{35, 12}), format->GetTextExtent(dc, text, 99));

  // Spacing: 150 twips are 10 device units, set for the call and put back.
  auto spaced = std::make_unique<CFormat>(&fonts, Font(), CFormat::kCharSpacing, 0, 96, kEnglish, 0, 0xFFFFFF, 150, 0,
                                          0xFFFFFF, 0xFFFFFF);
  // A value other than 0 tells putting the old spacing back apart from merely clearing it.
  dc->SetTextCharacterExtra(2);
  takeCalls();
  spaced->GetTextExtent(dc, text, -1);
  const Calls calls = takeCalls();
  EXPECT_EQ("setInterCharExtra 10", calls.front());
  EXPECT_EQ("setInterCharExtra 2", calls.back());
}

TEST_F(FormatTest, SmallCapitalsMeasureByPieces) {
  const auto format = Make(CFormat::kSmallCaps);
  takeCalls();
  EXPECT_EQ((CSize{42, 12}), format->GetTextExtent(dc, CLString(kEnglish, u"Ab, cD"), -1));
  // The first "A" is measured for the height alone. Then come the pieces: capitals and the ", " at
  // 16, raised small letters at 12. The device gives 7 per unit at both sizes, so six units make
  // 42.
  EXPECT_EQ((Calls{"setLanguage 1033", "selectFont Times New Roman 16", "getTextExtent \"A\"",
                   "selectFont Times New Roman 16", "getTextExtent \"A\"", "selectFont Times New Roman 12",
                   "getTextExtent \"B\"", "selectFont Times New Roman 16", "getTextExtent \", \"",
                   "selectFont Times New Roman 12", "getTextExtent \"C\"", "selectFont Times New Roman 16",
                   "getTextExtent \"D\""}),
            takeCalls());
}

TEST_F(FormatTest, FitCharsPlainAndInSmallCapitals) {
  const CLString text(kEnglish, u"abcdefghij");  // 70 wide
  struct Case {
    int count;
    int width;
    int fits;
  };
  // A unit counts only if it fits entirely: 69 holds nine (63), 34 holds four (28), and 28 holds
  // exactly four. The count caps the answer, and -1 stands for the whole text.
  const Case cases[] = {{10, 70, 10}, {10, 100, 10}, {10, 69, 9}, {10, 35, 5}, {10, 34, 4},
                        {10, 6, 0},   {3, 70, 3},    {0, 70, 0},  {-1, 28, 4}};
  for (const std::uint32_t flags : {0u, CFormat::kSmallCaps, CFormat::kAllCaps}) {
    const auto format = Make(flags);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "flags " << flags << ", " << c.count << " in " << c.width);
      EXPECT_EQ(c.fits, format->FitChars(dc, text, c.count, c.width));
    }
  }
  // Small capitals fit what they measure, piece by piece.
  const auto caps = Make(CFormat::kSmallCaps);
  takeCalls();
  EXPECT_EQ(1, caps->FitChars(dc, CLString(kEnglish, u"Ab"), 2, 13));
  int measured = 0;
  // rfind from position 0 matches only at the start of a call. Two prefixes, "A" and "Ab", each
  // measure "A" twice, which makes 4.
  for (const std::string& call : takeCalls()) measured += call.rfind("getTextExtent \"A\"", 0) == 0 ? 1 : 0;
  EXPECT_EQ(4, measured);  // each prefix measures its height and its pieces

  // The drawing layer's bisection answers below the count.
  EXPECT_EQ(9, FitTextInWidthLayout(dc, text, 10, 1000));
  EXPECT_EQ(9, FitTextInWidth(dc, "abcdefghij", 10, 1000));
  EXPECT_EQ(4, FitTextInWidth(dc, "abcdefghij", 10, 34));
  EXPECT_EQ(0, FitTextInWidth(dc, "abcdefghij", 1, 1000));
  EXPECT_EQ(0, FitTextInWidth(nullptr, "abcdefghij", 10, 1000));
}

TEST_F(FormatTest, TurnedOnRelativeToABase) {
  const auto bold = Make(CFormat::kBold | CFormat::kSmallCaps, CFormat::kGlow2);
  const auto base = Make(CFormat::kBold, CFormat::kGlow2);
  struct Case {
    const CFormat* base;
    std::uint32_t mask;
    bool on;
    bool on2;
  };
  // A mask is turned on when the format has it and the base has no part of it. Each of the two
  // methods looks at its own flag word, so a bit from one word finds nothing in the other.
  const Case cases[] = {
      {nullptr, CFormat::kBold, true, false},
      {base.get(), CFormat::kBold, false, false},
      {base.get(), CFormat::kSmallCaps, true, false},
      {base.get(), CFormat::kBold | CFormat::kSmallCaps, false, false},  // the base has one of them
      {nullptr, CFormat::kGlow2, false, true},
      {base.get(), CFormat::kGlow2, false, false},
      {nullptr, CFormat::kItalic, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.mask << (c.base != nullptr ? " with base" : ""));
    EXPECT_EQ(c.on, bold->IsTurnedOn(c.base, c.mask));
    EXPECT_EQ(c.on2, bold->IsTurnedOn2(c.base, c.mask));
  }
}

TEST_F(FormatTest, RightToLeftLanguages) {
  EXPECT_TRUE(IsRightToLeftLanguage(kHebrew));  // the table says so
  EXPECT_TRUE(IsRightToLeftLanguage(0x0401));   // unknown to the table: the fixed list
  EXPECT_FALSE(IsRightToLeftLanguage(kEnglish));
  EXPECT_FALSE(IsRightToLeftLanguage(0x0402));
  CLanguage::UnloadLanguages();
  // The unload above was made by hand, so the fixture's count of loads goes down with it.
  --loads_;
  EXPECT_TRUE(IsRightToLeftLanguage(0x040D));  // no table at all
  EXPECT_FALSE(IsRightToLeftLanguage(kEnglish));
}

class MappedFaceTest : public FormatTest {
 protected:
  void SetUp() override { loadLanguages(true); }
};

TEST_F(MappedFaceTest, LongRunsAreMeasuredWhole) {
  ASSERT_EQ(1u, fontmap::FontMapCount());
  const auto format = Make(0, 0, 0, 0, kHebrew, Font(240, kHebrewFace));
  ASSERT_EQ(fontmap::FontMapAt(0), format->GetFontMap());
  std::u16string units;
  // 1000 pairs are 2000 units, 14000 wide; a width of 10500 therefore holds 1500. The halves must
  // add up to the whole, so nothing is lost in a long run.
  for (int i = 0; i < 1000; ++i) units += u"\u05DB\u05DE";
  const CLString run(kHebrew, units.c_str());
  const CLString firstHalf = run.Mid(0, 1000);
  const CLString secondHalf = run.Mid(1000, 1000);
  const CSize whole = format->GetTextExtent(dc, run, -1);
  EXPECT_EQ(14000, whole.cx);
  EXPECT_EQ(whole.cx, format->GetTextExtent(dc, firstHalf, -1).cx + format->GetTextExtent(dc, secondHalf, -1).cx);
  EXPECT_EQ(2000, format->FitChars(dc, run, -1, 14000));
  EXPECT_EQ(1500, format->FitChars(dc, run, -1, 10500));

  // Drawn whole as well, through the face's bytes in visual order.
  takeCalls();
  format->DrawText(dc, 0, 20, run, -1, 11, 3, 14000, 0);
  const Calls calls = takeCalls();
  ASSERT_FALSE(calls.empty());
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes += "mk";
  // Each pair is stored as U+05DB, U+05DE; right-to-left order turns the run around, so "m" comes
  // before "k" in the bytes.
  EXPECT_EQ("drawText \"" + bytes + "\" {0 20 0 0} 0", calls.back());
}

}  // namespace
}  // namespace formattest
