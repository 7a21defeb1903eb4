// The drawing operations the resource view answers, on the image backend
// with the test fonts: which text takes the complex path (Syriac always,
// Hebrew by font name or letters), its Hebrew face, the fills of empty text,
// alignment by the line end, kerning from the character extra, a frame that
// ignores its brush, and goldens of a pointed Hebrew line and a Syriac line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controller_fixture.h"
#include "platform/view/cairo/cairo_host_view.h"
#include "platform/view/host_view.h"
#include "support/golden_png.h"

namespace complex_text_draw_test {
namespace {

using platform::CairoHostView;
using platform::DeviceColor;
using platform::ViewRect;

// Both lines are also drawn into stored golden pictures, so a change to a letter or a point here
// needs new pictures as well.
constexpr std::u16string_view kPointedHebrew = u"בְּרֵאשִׁית בָּרָא אֱלֹהִים";
constexpr std::u16string_view kSyriac = u"ܒܪܫܝܬ ܐܝܬܘܗܝ ܗܘܐ ܡܠܬܐ";

// A pixel is packed with red in the top byte, then green, blue and alpha in the lowest: 0xC80000FF
// reads as Red 200, Green 0, Blue 0 and Alpha 255.
int Alpha(std::uint32_t rgba) { return static_cast<int>(rgba & 0xFF); }
int Red(std::uint32_t rgba) { return static_cast<int>(rgba >> 24); }
int Green(std::uint32_t rgba) { return static_cast<int>((rgba >> 16) & 0xFF); }
int Blue(std::uint32_t rgba) { return static_cast<int>((rgba >> 8) & 0xFF); }

// The leftmost and rightmost columns holding dark ink; -1 for none.
std::pair<int, int> InkColumns(const CairoHostView& view) {
  int left = -1;
  int right = -1;
  // Columns are scanned from the left, so the first one with ink fixes left, and every later one
  // moves right along until the last stands. Both ends are inclusive.
  for (int x = 0; x < static_cast<int>(view.frame().width); ++x) {
    for (int y = 0; y < static_cast<int>(view.frame().height); ++y) {
      // Only red is looked at: black and dark blue ink on white both count, while pure red ink
      // would not. The threshold of half passes over faint smoothed edges.
      if (Red(view.pixelRgba(x, y)) < 128) {
        if (left < 0) left = x;
        right = x;
        break;
      }
    }
  }
  return {left, right};
}

// A text drawn in a font and a language.
struct TextCase {
  const char* name;
  // The font is borrowed from a local of the test, which has to outlive the table.
  const platform::DeviceFont* font;
  std::uint16_t language;
  std::u16string_view text;
};

// The tests share one device but make their own views, so a font, language or alignment set on one
// view is not carried into the next case.
class ComplexTextDrawTest : public ::testing::Test {
 protected:
  std::unique_ptr<CairoHostView> View(double width, double height) {
    return std::make_unique<CairoHostView>(device_, ViewRect{0, 0, width, height});
  }
  // Only the face and the size are requested; the other fields keep their defaults. The Syriac
  // tests check the result for null and for its family before they draw with it.
  std::unique_ptr<platform::DeviceFont> Font(const char* face, double size) {
    platform::FontRequest request;
    request.face = face;
    request.size = size;
    return device_.makeFont(request);
  }

  platform::CairoDevice& device_ = reswindow_testing::SharedTestDevice();
};

TEST_F(ComplexTextDrawTest, TheComplexPathIsChosenByLanguageFontAndLetters) {
  const auto ezra = Font("EzraSIL", 16);
  const auto ezraSR = Font("Ezra SIL SR", 16);
  const auto sbl = Font("SBLHebrew", 16);
  const auto latin = Font("Times New Roman", 16);
  struct Case {
    const char* name;
    std::uint16_t language;
    const platform::DeviceFont* font;
    std::u16string_view text;
    bool complex;
  };
  // The language is looked at together with the font and the letters: 1114 is complex whatever the
  // other two are, 1037 needs either a Hebrew face or Hebrew letters, and under 1033 not even both
  // together are enough. 6157 is 6 * 1024 + 13 and 1037 is 1024 + 13, so the two ids agree in
  // their low ten bits.
  const Case cases[] = {
      {"Syriac always", 1114, latin.get(), u"abc", true},
      {"Syriac without a font", 1114, nullptr, kSyriac, true},
      {"Hebrew letters in a Latin font", 1037, latin.get(), u"שלום", true},
      {"Latin in EzraSIL", 1037, ezra.get(), u"abc", true},
      {"Latin in Ezra SIL SR", 1037, ezraSR.get(), u"abc", true},
      {"Latin in SBLHebrew", 1037, sbl.get(), u"abc", true},
      {"Latin in a Latin font", 1037, latin.get(), u"abc", false},
      {"other Hebrew-family ids", 6157, latin.get(), u"א", true},
      {"Hebrew letters in English", 1033, ezra.get(), u"שלום", false},
      {"Greek", 1032, ezra.get(), u"λόγος", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.complex, platform::requiresComplexLayout(c.language, c.font, c.text)) << c.name;
  }
  EXPECT_EQ("SBLHebrew", platform::complexLayoutFamily(1037, latin.get())) << "Hebrew is drawn in SBLHebrew";
  // EzraSIL puts a text on the complex path, yet it is not the face the text is drawn in: under
  // 1037 the family is replaced just as it is for a Latin font.
  EXPECT_EQ("SBLHebrew", platform::complexLayoutFamily(1037, ezra.get()));
  EXPECT_EQ("SBLHebrew", platform::complexLayoutFamily(1037, sbl.get()));
  EXPECT_EQ("Times New Roman", platform::complexLayoutFamily(1114, latin.get())) << "Syriac keeps its font";
}

TEST_F(ComplexTextDrawTest, HebrewInALatinFontIsDrawnAsInTheHebrewFace) {
  const auto latin = Font("Times New Roman", 24);
  const auto sbl = Font("SBLHebrew", 24);
  auto inLatin = View(260, 40);
  auto inHebrew = View(260, 40);
  // The two views differ in nothing but the selected font, so any difference in the pictures comes
  // from the choice of face.
  for (auto* view : {inLatin.get(), inHebrew.get()}) {
    view->setLanguage(1037);
    view->setTextAlign(4);
  }
  inLatin->selectFont(latin.get());
  inHebrew->selectFont(sbl.get());
  // The rectangle serves as an origin here; its zero width and height do not keep the text from
  // being drawn.
  inLatin->drawText(kPointedHebrew, {250, 30, 0, 0}, 0);
  inHebrew->drawText(kPointedHebrew, {250, 30, 0, 0}, 0);
  EXPECT_EQ(inHebrew->pngData(), inLatin->pngData());
  EXPECT_EQ(inHebrew->textExtent(kPointedHebrew).width, inLatin->textExtent(kPointedHebrew).width);
  // Two blank pictures would also be equal. With alignment 4 the line ends at 250, so ink beyond
  // column 200 shows that the text was really drawn.
  EXPECT_GT(InkColumns(*inLatin).second, 200);
}

TEST_F(ComplexTextDrawTest, EmptyTextFillsByTheRectanglesHeight) {
  struct Case {
    const char* name;
    std::uint16_t language;
    ViewRect rect;
    int red;  // of the pixel at (2, 1); 255 for white (nothing drawn)
  };
  // The red channel alone tells the three outcomes apart: 0 for the blue background, 200 for the
  // text colour, 255 for untouched white. Heights 3 and 10 stand on either side of the switch;
  // where exactly it lies between them is not tested.
  const Case cases[] = {
      {"10 high: the background colour", 1033, {0, 0, 20, 10}, 0},
      {"3 high: the text colour", 1033, {0, 0, 20, 3}, 200},
      {"no width: nothing", 1033, {0, 0, 0, 10}, 255},
      {"complex, 10 high: the background colour", 1037, {0, 0, 20, 10}, 0},
      {"complex, 3 high: the text colour", 1114, {0, 0, 20, 3}, 200},
      {"complex, no width: nothing", 1114, {0, 0, 0, 10}, 255},
  };
  const auto ezra = Font("EzraSIL", 12);
  for (const Case& c : cases) {
    // A new view for each row starts white again, which the rows expecting 255 depend on.
    auto view = View(30, 12);
    view->selectFont(ezra.get());
    view->setLanguage(c.language);
    view->setBackgroundColor(DeviceColor{0, 0, 1, 1});
    // Colour channels run from 0 to 1, so 200.0 / 255 comes back as the byte 200.
    view->setTextColor(DeviceColor{200.0 / 255, 0, 0, 1});
    view->drawText(std::u16string_view(), c.rect, 0);
    // Column 2 of row 1 lies inside the 20 by 3 rectangle as well as the 20 by 10 one, so one
    // probe serves every row of the table.
    EXPECT_EQ(c.red, Red(view->pixelRgba(2, 1))) << c.name;
  }
}

TEST_F(ComplexTextDrawTest, AlignmentFourEndsTheTextAtTheOriginAndSixtySixStartsIt) {
  const auto latin = Font("Times New Roman", 20);
  const auto ezra = Font("EzraSIL", 20);
  const TextCase cases[] = {
      {"Latin", latin.get(), 1033, u"Abcdef"},
      {"Hebrew on the complex path", ezra.get(), 1037, kPointedHebrew},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto endsAt = View(400, 40);
    auto startsAt = View(400, 40);
    // Font and language are the same on both views; the alignment set below is the single
    // difference.
    for (auto* view : {endsAt.get(), startsAt.get()}) {
      view->selectFont(c.font);
      view->setLanguage(c.language);
    }
    endsAt->setTextAlign(4);
    startsAt->setTextAlign(66);
    // Both draw at x = 200: one line has to lie to the left of it, the other to the right.
    endsAt->drawText(c.text, {200, 30, 0, 0}, 0);
    startsAt->drawText(c.text, {200, 30, 0, 0}, 0);
    const auto [endsLeft, endsRight] = InkColumns(*endsAt);
    const auto [startsLeft, startsRight] = InkColumns(*startsAt);
    // InkColumns answers -1 for a blank view, so stop here instead of comparing positions of ink
    // that does not exist.
    ASSERT_GE(endsLeft, 0);
    ASSERT_GE(startsLeft, 0);
    // One column of slack past the origin allows for smoothed edges; up to nine columns short of
    // it allow for the blank space beside the last glyph.
    EXPECT_LE(endsRight, 201);
    EXPECT_GT(endsRight, 190);
    EXPECT_GE(startsLeft, 199);
    EXPECT_LT(startsLeft, 210);
    const double width = endsAt->textExtent(c.text).width;
    // The measure counts advances and the columns count ink, so the two differ by the blank space
    // at both ends of the line. Six pixels cover that.
    EXPECT_NEAR(width, startsRight - startsLeft, 6);
  }
}

// The engine places the next run where the measure ends: the ink of a
// complex text lies inside its measured box from either end, also when the
// line holds runs of both directions.
TEST_F(ComplexTextDrawTest, TheMeasuredBoxHoldsTheWholeDrawnLine) {
  // 20 and 30 points: the text at 100 % and 150 %.
  for (const double points : {20.0, 30.0}) {
    SCOPED_TRACE(points);
    const auto ezra = Font("EzraSIL", points);
    const auto syriac = Font("Noto Sans Syriac", points);
    ASSERT_TRUE(syriac != nullptr && syriac->family().find("Syriac") != std::string::npos)
        << "no Syriac font: scripts/install-deps installs Debian's fonts-noto-core";
    // The table is built anew for each size because it points at the fonts made in this turn of
    // the loop.
    const std::vector<TextCase> cases = {
        {"pointed Hebrew", ezra.get(), 1037, kPointedHebrew},
        {"Hebrew with a number", ezra.get(), 1037, u"פֶּרֶק 3 פָּסוּק"},
        {"Hebrew with a Latin word", ezra.get(), 1037, u"שָׁלוֹם abc שָׁלוֹם"},
        {"a Hebrew letter before Latin", ezra.get(), 1037, u"נ NUN."},
        {"Syriac", syriac.get(), 1114, kSyriac},
    };
    for (const TextCase& c : cases) {
      SCOPED_TRACE(c.name);
      for (const std::uint32_t align : {66u, 4u}) {
        SCOPED_TRACE(align);
        // With the origin at 350 of 700 there is the same room on either side, so one view size
        // does for both alignments.
        auto view = View(700, 56);
        view->selectFont(c.font);
        view->setLanguage(c.language);
        view->setTextAlign(align);
        // Measured before anything is drawn: the width has to foretell where the ink will fall.
        const double width = view->textExtent(c.text).width;
        ASSERT_GT(width, 0);
        view->drawText(c.text, {350, 40, 0, 0}, 0);
        const auto [left, right] = InkColumns(*view);
        ASSERT_GE(left, 0);
        // Alignment 4 puts the box before the origin and 66 puts it after. For a width of 120 the
        // box is 230 to 350 or 350 to 470.
        const double boxLeft = align == 4 ? 350 - width : 350;
        EXPECT_GE(left, boxLeft - 1);
        EXPECT_LE(right, boxLeft + width + 1);
        // Without a lower bound, a measure far too wide would pass the two checks above. For a
        // width of 100 the ink has to span more than 80 columns.
        EXPECT_GT(right - left, width * 0.8) << "the box no wider than the line";
      }
    }
  }
}

// Each text starts where it is asked to, whatever was drawn before it: a
// complex line before a verse number once moved the number onto the words.
TEST_F(ComplexTextDrawTest, TextDrawnAfterComplexTextStartsAtItsOwnOrigin) {
  const auto ezra = Font("EzraSIL", 20);
  const auto latin = Font("Times New Roman", 20);
  // Sets the font, language and colour itself but not the alignment, so both views need the same
  // alignment before it is called.
  const auto drawLabel = [&](CairoHostView& view) {
    view.selectFont(latin.get());
    // The language stays Hebrew for the labels. With a Latin font and no Hebrew letters they match
    // the table row that does not take the complex path, so the two paths follow one another on
    // one view.
    view.setLanguage(1037);
    view.setTextColor(DeviceColor{0, 0, 0.5, 1});
    view.drawText(u"2\u00A0", {580, 30, 0, 0}, 0);
    view.drawText(u"Abc", {100, 70, 0, 0}, 0);
  };
  auto alone = View(600, 160);
  alone->setTextAlign(68);
  drawLabel(*alone);
  auto afterHebrew = View(600, 160);
  afterHebrew->setTextAlign(68);
  afterHebrew->selectFont(ezra.get());
  afterHebrew->setLanguage(1037);
  // Drawn at y = 140, well below the labels at 30 and 70, so that its own ink stays out of the
  // rows compared.
  afterHebrew->drawText(kPointedHebrew, {560, 140, 0, 0}, 0);
  drawLabel(*afterHebrew);
  // The rows above the Hebrew line, pixel for pixel.
  int differing = 0;
  // Differences are counted over 600 * 80 = 48000 pixels and checked once, so a failure gives one
  // number and not thousands of messages.
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 600; ++x) differing += alone->pixelRgba(x, y) != afterHebrew->pixelRgba(x, y) ? 1 : 0;
  EXPECT_EQ(0, differing);
  // "Abc" is placed at 100 and does not come near this column, so the ink found here is the
  // number's.
  EXPECT_GT(InkColumns(*alone).second, 570) << "the number drawn at all";
}

TEST_F(ComplexTextDrawTest, TheCharacterExtraKernsByTwiceItsValue) {
  const auto latin = Font("Times New Roman", 20);
  auto view = View(200, 40);
  view->selectFont(latin.get());
  view->setLanguage(1033);
  const double plain = view->textExtent(u"abcd").width;
  view->setInterCharExtra(1);
  // Four letters have three gaps, and an extra of 1 widens each by 2: the line grows by 3 * 2 = 6.
  EXPECT_NEAR(plain + 3 * 2, view->textExtent(u"abcd").width, 0.01) << "2 points between each two of 4 letters";
  view->setInterCharExtra(0);
  // Compared as equal, not as near: setting the extra back to 0 must leave no trace in the
  // measure.
  EXPECT_DOUBLE_EQ(plain, view->textExtent(u"abcd").width);
}

TEST_F(ComplexTextDrawTest, MeasuringALeadingSpaceAddsTheSpacesAdvance) {
  const auto ezra = Font("EzraSIL", 20);
  auto view = View(200, 40);
  view->selectFont(ezra.get());
  view->setLanguage(1037);
  const double word = view->textExtent(u"שלום").width;
  const double space = view->textExtent(u" ").width;
  // If the space measured 0, the sum below would hold even for a measure that drops leading
  // spaces.
  ASSERT_GT(space, 0);
  EXPECT_NEAR(word + space, view->textExtent(u" שלום").width, 0.01);
  EXPECT_GE(view->textExtent(u"שלום").height, 20) << "the size and the leading";
}

TEST_F(ComplexTextDrawTest, AFrameIgnoresItsBrush) {
  auto view = View(40, 40);
  view->selectBrush(DeviceColor{1, 0, 0, 1});
  // The blue passed here is the brush that gets ignored; the outline takes the red selected on the
  // view the line before.
  view->frameRect({5, 5, 30, 30}, DeviceColor{0, 0, 1, 1});
  // The rectangle starts at x = 5 and is 30 high, so (5, 20) is on its left edge, halfway down.
  const std::uint32_t edge = view->pixelRgba(5, 20);
  EXPECT_EQ(255, Red(edge));
  EXPECT_EQ(0, Blue(edge));
  EXPECT_EQ(255, Alpha(edge));
  // Green is 255 on white but 0 in both red and blue, so a fill in either colour would show at the
  // centre.
  EXPECT_EQ(255, Green(view->pixelRgba(20, 20))) << "only the outline";
}

TEST_F(ComplexTextDrawTest, PointedHebrewLineGolden) {
  // Face, size, view, alignment and origin all shape the stored picture; changing one of them
  // means storing a new one.
  const auto font = Font("SBLHebrew", 26);
  auto view = View(260, 44);
  view->selectFont(font.get());
  view->setLanguage(1037);
  view->setTextAlign(4);
  // Alignment 4 ends the line at 252, which leaves 8 pixels free at the right edge of the view.
  view->drawText(kPointedHebrew, {252, 32, 0, 0}, 0);
  EXPECT_EQ("", vestamar::test::GoldenPngMismatch(vestamar::test::GoldenPngPath("layout", "complex_hebrew_pointed"),
                                                  view->surface()));
}

TEST_F(ComplexTextDrawTest, SyriacLineGolden) {
  const auto font = Font("Noto Sans Syriac", 24);
  // Another face in place of the Syriac one would fail as a puzzling picture difference; this
  // stops earlier and says what to install.
  ASSERT_TRUE(font != nullptr && font->family().find("Syriac") != std::string::npos)
      << "no Syriac font: scripts/install-deps installs Debian's fonts-noto-core";
  // Wide enough for the whole line: its first letter is at the left.
  auto view = View(340, 44);
  view->selectFont(font.get());
  view->setLanguage(1114);
  view->setTextAlign(4);
  view->drawText(kSyriac, {332, 32, 0, 0}, 0);
  EXPECT_EQ("", vestamar::test::GoldenPngMismatch(vestamar::test::GoldenPngPath("layout", "complex_syriac"),
                                                  view->surface()));
}

}  // namespace
}  // namespace complex_text_draw_test
