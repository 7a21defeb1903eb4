/*
 * Checks the exact sequence of device calls that drawing a two-letter text makes for each kind of
 * format: plain, coloured, shifted, underlined, with effects, right to left and in small capitals.
 * A test makes a CFormat, draws it through the recording view and compares the log as strings, so
 * both the order and the numbers count. The log is shared by everything that touches the context,
 * and it has to be emptied before a draw whose calls are picked by index. In those calls 0 to 2
 * are usually text colour, language and font, and effects begin at 3.
 */
#include <gtest/gtest.h>

#include <string>

#include "format_fixture.h"
#include "platform/user_defaults.h"
#include "support/captured_log.h"

namespace formattest {
namespace {

// Colours in the log: rgba of 0x00BBGGRR.
constexpr char kBlack[] = "rgba(0 0 0 1)";
constexpr char kWhite[] = "rgba(1 1 1 1)";

// Takes edges but writes position and size, as the log does: 10, 31, 24, 32 becomes "{10 31 14
// 1}".
std::string Fill(int left, int top, int right, int bottom, const char* color) {
  return "drawRectangle {" + std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(right - left) +
         " " + std::to_string(bottom - top) + "} withBrush " + color;
}

// A log shorter than from gives an empty list, so the comparison fails with a readable difference
// instead of forming an iterator past the end.
Calls Tail(const Calls& calls, std::size_t from) {
  return from <= calls.size() ? Calls(calls.begin() + static_cast<std::ptrdiff_t>(from), calls.end()) : Calls{};
}

class FormatDrawTest : public FormatTest {
 protected:
  // Draws "ab" at (10, 30) in a box 14 wide, ascent 11 and descent 3, and
  // answers the calls from the language on (colour calls come before it).
  Calls Draw(const CFormat& format, unsigned options = 0) {
    // Drops what earlier measuring or drawing logged, so that index 0 is the first call of this
    // draw.
    takeCalls();
    EXPECT_EQ(1, format.DrawText(dc, 10, 30, text, -1, 11, 3, 14, options));
    return takeCalls();
  }

  const CLString text{kEnglish, u"ab"};
};

TEST_F(FormatDrawTest, PlainTextIsDrawnOnceInTheWindowTextColour) {
  // 240 twips at 96 units to the inch are 240 × 96 / 1440 = 16, the font size in the log.
  EXPECT_EQ((Calls{"setTextColor " + std::string(kBlack), "setLanguage 1033", "selectFont Times New Roman 16",
                   "drawText \"ab\" {10 30 0 0} 0"}),
            Draw(*Make(0)));
  // A count of 0 draws nothing and answers true.
  EXPECT_EQ(1, Make(0)->DrawText(dc, 0, 0, text, 0, 11, 3, 14, 0));
  EXPECT_TRUE(takeCalls().empty());
}

// Each of the first six rows sets two flags and expects the colour of the stronger one; read
// together the rows give the whole order, from search hit down to text colour. The text colour
// 0x785634 has red 0x34, and 52 / 255 is 0.203922.
TEST_F(FormatDrawTest, TheFirstColourFlagDecides) {
  platform::UserDefaults& defaults = platform::UserDefaults::standard();
  struct Case {
    std::uint32_t flags;
    const char* color;
  };
  const Case cases[] = {
      {CFormat::kSearchHitColor | CFormat::kTextColor, "rgba(0 1 0 1)"},  // the setting, read at the draw
      {CFormat::kHotColor | CFormat::kGreen, "rgba(1 0 0 1)"},            // default red
      {CFormat::kGreen | CFormat::kNavy, "rgba(0 0.501961 0 1)"},
      {CFormat::kNavy | CFormat::kBlue, "rgba(0 0 0.501961 1)"},
      {CFormat::kBlue | CFormat::kWordsOfChristColor, "rgba(0 0 1 1)"},
      {CFormat::kWordsOfChristColor | CFormat::kTextColor, "rgba(1 0 0 1)"},
      {CFormat::kTextColor, "rgba(0.203922 0.337255 0.470588 1)"},
  };
  // Green differs from the blue that is used without the setting, so the first row can only pass
  // if the setting is read.
  defaults.set("SearchHitHighlightColor", 0x00FF00);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.flags);
    EXPECT_EQ("setTextColor " + std::string(c.color), Draw(*Make(c.flags, 0, 0, 0x785634)).front());
  }
  // The defaults object is shared, so the key must go again; the next line then sees the built-in
  // blue.
  defaults.remove("SearchHitHighlightColor");
  EXPECT_EQ("setTextColor rgba(0 0 1 1)", Draw(*Make(CFormat::kSearchHitColor)).front());
  // A text colour of 0xFFFFFFFF is no colour.
  EXPECT_EQ("setTextColor " + std::string(kBlack), Draw(*Make(CFormat::kTextColor, 0, 0, 0xFFFFFFFF)).front());
  // A one-bit screen keeps the context's colour.
  device.depth = 1;
  // With no colour call logged, the language call moves up to the front.
  EXPECT_EQ("setLanguage 1033", Draw(*Make(CFormat::kTextColor, 0, 0, 0x785634)).front());
}

TEST_F(FormatDrawTest, LoweredTextMovesItsBaselineDown) {
  // The offset counts half-points: 6 are 3 points, or 3 × 96 / 72 = 4 units. Lowering takes the
  // baseline from 30 to 34, raising takes it to 26.
  const auto format = Make(CFormat::kLowered, 0, 6);
  EXPECT_EQ(7, format->GetDescent(dc));
  EXPECT_EQ("drawText \"ab\" {10 34 0 0} 0", Draw(*format).back());
  EXPECT_EQ("drawText \"ab\" {10 26 0 0} 0", Draw(*Make(CFormat::kRaised, 0, 6)).back());
}

// Lines are filled before the text is drawn. With thickness t, an underline starts at baseline + t
// and the second of a pair at baseline + 3t, leaving a gap of t between them.
TEST_F(FormatDrawTest, UnderlinesAndOverline) {
  // Thickness: 100 × 240 / 2000 = 12 twips, below one device unit: 1.
  EXPECT_EQ((Calls{"setTextColor " + std::string(kBlack), "setLanguage 1033", "selectFont Times New Roman 16",
                   Fill(10, 31, 24, 32, kBlack), "drawText \"ab\" {10 30 0 0} 0"}),
            Draw(*Make(CFormat::kUnderline)));
  const Calls doubled = Draw(*Make(CFormat::kDoubleUnderline));
  EXPECT_EQ(Fill(10, 31, 24, 32, kBlack), doubled[3]);
  EXPECT_EQ(Fill(10, 33, 24, 34, kBlack), doubled[4]);
  const Calls overline = Draw(*Make(CFormat::kOverline));
  // The box top is 30 - 11 = 19, and the overline lies one unit below it.
  EXPECT_EQ(Fill(10, 20, 24, 21, kBlack), overline[3]);
  // Coloured underlines in the second effect colour; a big font, thicker.
  auto coloured = std::make_unique<CFormat>(&fonts, Font(4000), 0, 0, 96, kEnglish, 0, 0xFFFFFF, 0,
                                            CFormat::kColoredDoubleUnderline2, 0x0000FF, 0xFFFFFF);
  // Draw still passes a descent of 3, yet the lines start at 30 + 13 = 43 and 30 + 39 = 69: they
  // are not held inside the box.
  const Calls thick = Draw(*coloured);
  // 100 × 4000 / 2000 = 200 twips: 13 device units.
  EXPECT_EQ(Fill(10, 43, 24, 56, "rgba(1 0 0 1)"), thick[3]);
  EXPECT_EQ(Fill(10, 69, 24, 82, "rgba(1 0 0 1)"), thick[4]);
}

TEST_F(FormatDrawTest, ShadowDrawsAtTwiceTheStepThenInPlace) {
  // The step is 1 for this line of 14 units, so the shadow lands at 10 + 2 and 30 + 2. It goes
  // first because the text has to cover it.
  const Calls calls = Draw(*Make(0, CFormat::kShadow2));
  EXPECT_EQ((Calls{"setTextColor " + std::string(kBlack), "setLanguage 1033", "selectFont Times New Roman 16",
                   "setTextColor " + std::string(kBlack), "drawText \"ab\" {12 32 0 0} 0",
                   "setTextColor " + std::string(kBlack), "drawText \"ab\" {10 30 0 0} 0"}),
            calls);
}

// The neighbours run row by row from the top left and leave out the centre, which is drawn last in
// the text colour.
TEST_F(FormatDrawTest, GlowDrawsTheEightNeighboursFirst) {
  auto glow = std::make_unique<CFormat>(&fonts, Font(), 0, 0, 96, kEnglish, 0, 0xFFFFFF, 0, CFormat::kGlow2, 0xFFFFFF,
                                        0xFFFFFFFF);
  const Calls calls = Draw(*glow);
  const Calls expected = {"setTextColor " + std::string(kBlack), "setLanguage 1033",
                          "selectFont Times New Roman 16",
                          "setTextColor rgba(1 1 0 1)",  // yellow for a glow without a colour
                          "drawText \"ab\" {9 29 0 0} 0",        "drawText \"ab\" {10 29 0 0} 0",
                          "drawText \"ab\" {11 29 0 0} 0",       "drawText \"ab\" {9 30 0 0} 0",
                          "drawText \"ab\" {11 30 0 0} 0",       "drawText \"ab\" {9 31 0 0} 0",
                          "drawText \"ab\" {10 31 0 0} 0",       "drawText \"ab\" {11 31 0 0} 0",
                          "setTextColor " + std::string(kBlack), "drawText \"ab\" {10 30 0 0} 0"};
  EXPECT_EQ(expected, calls);
  // A tall line takes a bigger step.
  takeCalls();
  // Called directly because Draw fixes the ascent and descent. This line is 60 units tall and the
  // step becomes 2, so the first neighbour is at (8, 28).
  glow->DrawText(dc, 10, 30, text, -1, 50, 10, 14, 0);
  EXPECT_EQ("drawText \"ab\" {8 28 0 0} 0", takeCalls()[4]);
}

// Both effects draw up-left, then down-right, then in place in white; engraving swaps the colours
// of the two diagonals. The 0x0000FF given as the last colour shows in none of the compared calls.
TEST_F(FormatDrawTest, EmbossAndEngraveDrawTheDiagonals) {
  auto emboss = std::make_unique<CFormat>(&fonts, Font(), 0, 0, 96, kEnglish, 0, 0xFFFFFF, 0, CFormat::kEmboss2,
                                          0xFFFFFF, 0x0000FF);
  EXPECT_EQ((Calls{"setTextColor " + std::string(kWhite), "drawText \"ab\" {9 29 0 0} 0",
                   "setTextColor " + std::string(kBlack), "drawText \"ab\" {11 31 0 0} 0",
                   "setTextColor " + std::string(kWhite), "drawText \"ab\" {10 30 0 0} 0"}),
            Tail(Draw(*emboss), 3));
  auto engrave = std::make_unique<CFormat>(&fonts, Font(), 0, 0, 96, kEnglish, 0, 0xFFFFFF, 0, CFormat::kEngrave2,
                                           0xFFFFFF, 0x0000FF);
  EXPECT_EQ((Calls{"setTextColor " + std::string(kBlack), "drawText \"ab\" {9 29 0 0} 0",
                   "setTextColor " + std::string(kWhite), "drawText \"ab\" {11 31 0 0} 0",
                   "setTextColor " + std::string(kWhite), "drawText \"ab\" {10 30 0 0} 0"}),
            Tail(Draw(*engrave), 3));
}

// The background is an empty text with a filled box: top 30 - 11 = 19, height 11 + 3 = 14. The
// background colour goes back to white before the text is drawn, and the text still comes out
// black, with the request for colour 14 left in the log.
TEST_F(FormatDrawTest, BackgroundBehindADefaultedColourTurnsTheTextToHighlight) {
  vestamar::test::CapturedLog log(1);
  auto dark = std::make_unique<CFormat>(&fonts, Font(), CFormat::kBackground, 0, 96, kEnglish, 0, 0x804020, 0, 0,
                                        0xFFFFFF, 0xFFFFFF);
  const Calls calls = Draw(*dark);
  EXPECT_EQ(
      (Calls{"setTextColor " + std::string(kBlack), "setLanguage 1033", "selectFont Times New Roman 16",
             "setBkColor rgba(0.12549 0.25098 0.501961 1)",
             "drawText \"\" {10 19 14 14} 0 fill rgba(0.12549 0.25098 0.501961 1)", "setBkColor " + std::string(kWhite),
             "setTextColor " + std::string(kBlack), "drawText \"ab\" {10 30 0 0} 0"}),
      calls);
  EXPECT_NE(std::string::npos, log.text().find("Unported color requested: 14"));
  // No box, no background.
  takeCalls();
  // The same format with a box width of 0.
  dark->DrawText(dc, 10, 30, text, -1, 11, 3, 0, 0);
  for (const std::string& call : takeCalls()) EXPECT_EQ(std::string::npos, call.find("setBkColor"));
}

// With alignment 4 the box runs leftwards from x: 10 - 14 = -4 is the left edge of the underline,
// while the text keeps x = 10 and is marked as drawn from the right.
TEST_F(FormatDrawTest, RightToLeftBoxEndsAtX) {
  dc->SetTextAlign(4);
  const Calls calls = Draw(*Make(CFormat::kUnderline));
  EXPECT_EQ(Fill(-4, 31, 10, 32, kBlack), calls[3]);
  EXPECT_EQ("drawText \"ab\" {10 30 0 0} 0 from-right", calls.back());
}

TEST_F(FormatDrawTest, SlantedTextLogsThePortNoticeTwiceAndDrawsUpright) {
  vestamar::test::CapturedLog log(1);
  EXPECT_EQ("drawText \"ab\" {10 30 0 0} 0", Draw(*Make(CFormat::kSlanted)).back());
  // From here text is the captured log and hides the fixture's string of that name, so the draw
  // has to come before this line.
  const std::string text = log.text();
  const auto first = text.find("***  PORT: Format:928");
  const auto second = text.find("***  PORT: Format:1286");
  EXPECT_NE(std::string::npos, first);
  EXPECT_NE(std::string::npos, second);
  EXPECT_LT(first, second);
}

TEST_F(FormatDrawTest, SmallCapitalsAreDrawnByPiecesOnTheBaselineOnce) {
  // Raised by 6 half-points: every piece stands 4 higher, once.
  const auto format = Make(CFormat::kSmallCaps | CFormat::kRaised, 0, 6);
  const CLString word(kEnglish, u"Abc");
  takeCalls();
  // "A" keeps size 16; "bc" is raised to capitals at three quarters of it, 12. The second piece
  // starts at 10 + 7 = 17, after the measured width of the first. A shift applied twice would put
  // the pieces at 22 instead of 26. The last call puts the full-size font back.
  format->DrawText(dc, 10, 30, word, -1, 11, 3, 21, 0);
  const Calls calls = takeCalls();
  EXPECT_EQ((Calls{"setTextColor " + std::string(kBlack), "setLanguage 1033", "selectFont Times New Roman 16",
                   "selectFont Times New Roman 16", "drawText \"A\" {10 26 0 0} 0", "getTextExtent \"A\"",
                   "selectFont Times New Roman 12", "drawText \"BC\" {17 26 0 0} 0", "getTextExtent \"BC\"",
                   "selectFont Times New Roman 16"}),
            calls);
  // 16-bit text takes the same road.
  const auto plain = Make(CFormat::kSmallCaps);
  takeCalls();
  plain->DrawText(dc, 10, 30, CLString("aB"), -1, 11, 3, 14, 0);
  const Calls eight = takeCalls();
  // The lower-case letter comes first here, so the small piece is call 4 and the full-size "B" is
  // call 7, after a measurement and a font change.
  EXPECT_EQ("drawText \"A\" {10 30 0 0} 0", eight[4]);
  EXPECT_EQ("drawText \"B\" {17 30 0 0} 0", eight[7]);
}

TEST_F(FormatDrawTest, SuperscriptStandsOnTheShiftedBaseline) {
  // The recording backend gives every font the same height: no shift.
  const Calls calls = Draw(*Make(CFormat::kSuperscript));
  // The small font is three quarters of the normal 16.
  EXPECT_EQ("selectFont Times New Roman 12", calls[2]);
  EXPECT_EQ("drawText \"ab\" {10 30 0 0} 0", calls.back());
}

}  // namespace
}  // namespace formattest
