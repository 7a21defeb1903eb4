/*
 * Runs drawing contexts against a recording view, which logs calls as strings, and compares both
 * the returned values and the logged list with exact expectations. The fixture installs a
 * recording device, then a view, and takes its context from the window wrapped around that view,
 * so draws and colour changes from one test land in a single log in call order. The log
 * accumulates, so some tests clear it before a section they compare on its own. Other tests use
 * contexts with no view, or a null context, to pin down what is answered then.
 */
#include "layout/winsys/dc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/winsys/window_view.h"
#include "layout/winsys/wnd.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"
#include "platform/view/scroller.h"
#include "support/captured_log.h"
#include "text/lstring/lstring.h"

namespace {

using platform::RecordingHostView;
using platform::ViewRect;
using Calls = std::vector<std::string>;

class ContextTest : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse, so the device is installed before
  // the view and context exist and outlives them both. The view's size is fractional on purpose:
  // cut to whole pixels it is 640 by 480, while rounding would give 481 for the height.
  platform::RecordingDevice device;
  platform::DeviceInstallation installation{device};
  RecordingHostView view{ViewRect{0, 0, 640.5, 480.9}};
  CDC* dc = VWndView::Install(view).cdc();
};

// Colour values keep red in the low byte: 0x123456 is red 0x56, green 0x34, blue 0x12, and 86/255
// gives the 0.337255 in the log. SetBkColor answers the colour before, white at first, whereas
// SetTextColor is expected to answer the value just given.
TEST_F(ContextTest, ColoursGoToTheViewAsDeviceColours) {
  EXPECT_EQ(0xFFFFFFu, dc->SetBkColor(0x0000FF));
  EXPECT_EQ(0x0000FFu, dc->SetBkColor(0x00FF00));
  EXPECT_EQ(0x123456u, dc->SetTextColor(0x123456));
  EXPECT_EQ((Calls{"setBkColor rgba(1 0 0 1)", "setBkColor rgba(0 1 0 1)",
                   "setTextColor rgba(0.337255 0.203922 0.0705882 1)"}),
            view.calls());
  // The outer bytes trade places and the middle one stays; GetBValue takes the high byte, 0x12.
  EXPECT_EQ(0x563412u, SwapRedBlue(0x123456));
  EXPECT_EQ(0x12u, GetBValue(0x123456));
}

// Alignment, language and character spacing are stored by the view, so a value set through one
// context is the previous value answered by another on the same view. A change made through a
// short-lived paint context therefore outlasts it, which the last check relies on.
TEST_F(ContextTest, TextStateLivesInTheViewAndIsShared) {
  CDC second;
  second.SetHostView(&view);
  EXPECT_EQ(0u, dc->SetTextAlign(4));
  EXPECT_EQ(4u, second.SetTextAlign(24));
  EXPECT_EQ(24u, dc->GetTextAlign());
  EXPECT_EQ(0, dc->SetLanguage(1037));
  // The cast drops the high bits, leaving 0x0409, which is 1033; the answer is the 1037 set
  // through the other context.
  EXPECT_EQ(1037, second.SetLanguage(static_cast<std::uint16_t>(0x10409)));  // a language id is 16 bits
  EXPECT_EQ(0, dc->SetTextCharacterExtra(3));
  EXPECT_EQ(3, dc->SetTextCharacterExtra(-1));
  EXPECT_EQ(-1, view.interCharExtra());
  {
    CPaintDC paint(WindowOfView(&view));
    paint.SetTextAlign(6);
  }
  EXPECT_EQ(6u, dc->GetTextAlign());
}

TEST_F(ContextTest, ExtentsTruncateAndCharIndexBisects) {
  // Three characters come to 20.9 wide and 12.6 high. Both are cut to 20 and 12, so rounding to
  // nearest would fail with 21 and 13.
  view.metrics.advance = 20.9 / 3;
  view.metrics.lineHeight = 12.6;
  const CLString text(u"abc");
  EXPECT_EQ((CSize{20, 12}), dc->GetTextExtent(text, 3));
  EXPECT_EQ((CSize{20, 12}), dc->GetTextExtent("abc", 3));
  // A count beyond the string measures the string.
  EXPECT_EQ((CSize{20, 12}), dc->GetTextExtent(text, 99));
  // A negative count measures no characters but still reports the line height.
  EXPECT_EQ((CSize{0, 12}), dc->GetTextExtent(text, -4));

  view.metrics.advance = 7;
  const CLString ten(u"abcdefghij");
  struct Case {
    int count;
    int x;
    int index;
  };
  // With 7 units per character, index i covers x from 7i to 7i+6: 28 gives 4, 27 gives 3 and 69
  // gives 9. The answer stays below the count, so one character at x 30 gives 0, and so does an
  // empty range.
  const Case cases[] = {{10, 30, 4}, {10, 0, 0}, {1, 30, 0}, {0, 30, 0}, {10, 69, 9}, {10, 28, 4}, {10, 27, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " at " << c.x);
    EXPECT_EQ(c.index, CharIndexAtX(dc, ten, c.count, c.x));
    EXPECT_EQ(c.index, CharIndexAtX(dc, "abcdefghij", c.count, c.x));
  }
  // About log2(count) prefixes are measured, not every one.
  view.clearCalls();
  CharIndexAtX(dc, ten, 10, 30);
  // Halving ten candidates goes 10, 5, 3, 2, 1, so four measurements are enough; a linear scan
  // could need more.
  EXPECT_LE(view.calls().size(), 4u);
  EXPECT_EQ(0, CharIndexAtX(nullptr, ten, 10, 30));
}

// A byte above 0x7F spoils the whole counted run, not just its own character. Counting 4 includes
// 0xE9, so the size is zero and the view isn't asked to measure; counting 3 stops before it and
// measures "caf" as 21 wide. Drawing the spoiled run still answers 1 and reaches the view as nil
// text, so option 2 can still fill the rectangle.
TEST_F(ContextTest, EightBitTextIsAscii) {
  const char latin[] = "caf\xE9";
  EXPECT_EQ(CSize{}, dc->GetTextExtent(latin, 4));
  EXPECT_EQ((CSize{21, 12}), dc->GetTextExtent(latin, 3));
  const CRect rect{1, 2, 31, 22};
  EXPECT_EQ(1, dc->ExtTextOut(5, 6, 0, nullptr, latin, 4, nullptr));
  EXPECT_EQ(1, dc->ExtTextOut(5, 6, 2, &rect, latin, 4, nullptr));
  // An 8-bit CLString measures and draws as its bytes.
  const CLString bytes("abcd");
  EXPECT_EQ((CSize{14, 12}), dc->GetTextExtent(bytes, 2));
  EXPECT_EQ((CSize{28, 12}), dc->GetTextExtent(bytes, 40));
  // The count of 1 doesn't shorten an 8-bit CLString here: the log shows all of "abcd".
  EXPECT_EQ(1, dc->ExtTextOut(5, 6, 0, nullptr, bytes, nullptr, 1, 0));
  EXPECT_EQ((Calls{"getTextExtent \"caf\"", "drawText nil {5 6 0 0} 0", "drawText nil {1 2 30 20} 0 fill rgba(1 1 1 1)",
                   "getTextExtent \"ab\"", "getTextExtent \"abcd\"", "drawText \"abcd\" {5 6 0 0} 0"}),
            view.calls());
}

// Given a rectangle, the char pointer form draws at the rectangle's own corner, {10 20}, and
// ignores x and y. The CLString form keeps x and y, {3 4}, and takes just the size, 100 by 20.
// Without a rectangle both use x and y with a zero size. The final 900 is handed to the view
// unchanged.
TEST_F(ContextTest, TheTwoTextFormsPlaceARectangleDifferently) {
  const CRect rect{10, 20, 110, 40};
  const CLString text(u"\u05D0bc");
  EXPECT_EQ(1, dc->ExtTextOut(3, 4, 0, &rect, "xyz", 3, nullptr));
  EXPECT_EQ(1, dc->ExtTextOut(3, 4, 0, &rect, text, nullptr, 2, 900));
  EXPECT_EQ(1, dc->ExtTextOut(3, 4, 0, nullptr, text, nullptr, 3, 0));
  EXPECT_EQ(1, ExtTextOut(dc, 7, 8, 0, nullptr, "q", 1, nullptr));
  EXPECT_EQ(0, ExtTextOut(nullptr, 7, 8, 0, nullptr, "q", 1, nullptr));
  EXPECT_EQ((Calls{"drawText \"xyz\" {10 20 100 20} 0", "drawText \"\\u05D0b\" {3 4 100 20} 900",
                   "drawText \"\\u05D0bc\" {3 4 0 0} 0", "drawText \"q\" {7 8 0 0} 0"}),
            view.calls());
}

// The fill colour depends on the rectangle's height: 12 high takes the background colour, green,
// while 5 high takes the text colour, red. A rectangle of zero width gets no fill, though the draw
// call is still made.
TEST_F(ContextTest, EmptyTextFillsItsRectangle) {
  dc->SetBkColor(0x00FF00);
  dc->SetTextColor(0x0000FF);
  view.clearCalls();
  const CRect tall{0, 0, 50, 12};
  const CRect thin{0, 0, 50, 5};
  const CRect empty{0, 0, 0, 12};
  dc->ExtTextOut(0, 0, 2, &tall, nullptr, 0, nullptr);
  dc->ExtTextOut(0, 0, 2, &thin, "", 0, nullptr);
  dc->ExtTextOut(0, 0, 2, &empty, "", 0, nullptr);
  EXPECT_EQ((Calls{"drawText \"\" {0 0 50 12} 0 fill rgba(0 1 0 1)", "drawText \"\" {0 0 50 5} 0 fill rgba(1 0 0 1)",
                   "drawText \"\" {0 0 0 12} 0"}),
            view.calls());
}

// Indexes without an answer, such as 3 and 9, give 0. Twips convert as twips * 96 / 1440, cut to
// whole pixels: 15 gives exactly 1 and 14 gives 0.
TEST_F(ContextTest, DeviceCapsAndTwips) {
  const std::pair<int, int> caps[] = {{0, 96}, {1, 96}, {2, 24}, {4, 1440}, {5, 900}, {7, 8}, {9, 0}, {3, 0}};
  for (const auto& [index, answer] : caps) {
    SCOPED_TRACE(index);
    EXPECT_EQ(answer, dc->GetDeviceCaps(index));
    EXPECT_EQ(answer, GetDeviceCaps(dc, index));
  }
  EXPECT_EQ(0, GetDeviceCaps(nullptr, 0));
  EXPECT_EQ(96, TwipsToPixelsX(dc, 1440));
  EXPECT_EQ(1, TwipsToPixelsX(dc, 15));
  EXPECT_EQ(0, TwipsToPixelsY(dc, 14));
  // The input of 144,000,000 fits in 32 bits, but multiplied by 96 it doesn't, so the product must
  // be formed in a wider type before dividing.
  EXPECT_EQ(96 * 100000, TwipsToPixelsY(dc, 1440 * 100000));
}

// LineTo leaves the current position alone, so the second line starts at (5 6) again and not at
// the first line's end. MoveTo answers the point it was given.
TEST_F(ContextTest, LinesStartAtTheCurrentPosition) {
  EXPECT_EQ((CPoint{5, 6}), dc->MoveTo(5, 6));
  EXPECT_EQ(1, dc->LineTo(50, 6));
  EXPECT_EQ(1, dc->LineTo(50, 60));
  EXPECT_EQ((Calls{"line (5 6) (50 6)", "line (5 6) (50 60)"}), view.calls());
}

// Border colours use the opposite byte order from the context's own colours: here 0xFF0000 is red.
// Coordinates and width keep their fractions, and a null style draws nothing.
TEST_F(ContextTest, BorderLinesTakeTheirStyle) {
  const LineStyle red{0xFF0000, 2.5f, 1, 1};
  const LineStyle plain{0x0000FF, 1, 0, 0};
  const FloatPoint start{1.5f, 2};
  const FloatPoint end{9.5f, 2};
  dc->DrawBorderLine(&red, &start, &end);
  dc->DrawBorderLine(&plain, &start, &end);
  dc->DrawBorderLine(nullptr, &start, &end);
  EXPECT_EQ((Calls{"line (1.5 2) (9.5 2) width 2.5 rgba(1 0 0 1) cap 2 dashed",
                   "line (1.5 2) (9.5 2) width 1 rgba(0 0 1 1) cap 0"}),
            view.calls());
}

TEST_F(ContextTest, FontMetricsAndCapHeight) {
  TextMetric metrics;
  // No font selected: the sizes are 0.
  ASSERT_TRUE(dc->GetTextMetrics(&metrics));
  EXPECT_EQ(0, metrics.tmHeight);
  EXPECT_EQ(0, dc->GetCapHeight());

  CFont font;
  font.SetDeviceFont(device.makeFont({"Gentium", 12, true, 0}));
  // Both fonts are requested with identical arguments; just the device's angle changes between
  // them. The later tmItalic values of 0 and 1 therefore show that the flag follows the font's
  // metrics, not the request.
  device.metrics.font.italicAngle = -12;
  CFont italic;
  italic.SetDeviceFont(device.makeFont({"Gentium", 12, true, 0}));
  // Selecting a font answers the font just given, unlike brushes and pens, which answer the one
  // before.
  EXPECT_EQ(&font, dc->SelectObject(&font));
  // A marker value: GetTextMetrics must leave this field untouched, so 77 has to survive the call.
  metrics.tmExternalLeading = 77;
  ASSERT_TRUE(dc->GetTextMetrics(&metrics));
  EXPECT_EQ(15, metrics.tmHeight);
  EXPECT_EQ(11, metrics.tmAscent);
  EXPECT_EQ(3, metrics.tmDescent);
  EXPECT_EQ(77, metrics.tmExternalLeading);
  EXPECT_EQ(7, metrics.tmAveCharWidth);
  EXPECT_EQ(14, metrics.tmMaxCharWidth);
  EXPECT_EQ(5, metrics.tmWeight);
  EXPECT_EQ(255, metrics.tmLastChar);
  EXPECT_EQ(32, metrics.tmBreakChar);
  EXPECT_EQ(0, metrics.tmItalic);
  EXPECT_EQ(8, dc->GetCapHeight());
  dc->SelectObject(&italic);
  ASSERT_TRUE(dc->GetTextMetrics(&metrics));
  EXPECT_EQ(1, metrics.tmItalic);
  EXPECT_FALSE(dc->GetTextMetrics(nullptr));
}

TEST_F(ContextTest, PaintContextCoversTheWholeView) {
  CPaintDC paint(WindowOfView(&view));
  EXPECT_EQ(&view, paint.GetHostView());
  EXPECT_EQ(&paint, paint.GetPaintRecord().hdc);
  EXPECT_EQ((CRect{0, 0, 640, 480}), paint.GetPaintRecord().paint);
}

// A null window, a window with no view and one whose view is a plain scroller all yield a paint
// context without a view. Text then answers 0, but LineTo still answers 1.
TEST_F(ContextTest, PaintingAnUnhostedWindowDoesNothing) {
  CWnd unhosted;
  platform::Scroller scroller(ViewRect{0, 0, 16, 100});
  CWnd onScroller;
  onScroller.SetHostView(&scroller);
  for (CWnd* window : {static_cast<CWnd*>(nullptr), &unhosted, &onScroller}) {
    CPaintDC paint(window);
    EXPECT_EQ(nullptr, paint.GetHostView());
    EXPECT_EQ(CRect{}, paint.GetPaintRecord().paint);
    EXPECT_EQ(0, paint.ExtTextOut(0, 0, 0, nullptr, "x", 1, nullptr));
    EXPECT_EQ(1, paint.LineTo(3, 3));
  }
}

// Rectangle relies on the selected brush, while FillRect names its own for that call, "none" for a
// brush without a colour. Corners become origin and size, so {1,2,11,22} is logged as {1 2 10 20}.
// A null image adds no call.
TEST_F(ContextTest, RectanglesInversionPicturesAndUnsupportedMedia) {
  CBrush green(0x00FF00);
  CBrush empty;
  const CRect rect{1, 2, 11, 22};
  EXPECT_EQ(nullptr, dc->SelectObject(&green));
  EXPECT_EQ(1, dc->Rectangle(1, 2, 11, 22));
  dc->FillRect(&rect, &empty);
  dc->FillRect(&rect, &green);
  dc->InvertRect(&rect);
  platform::RecordingImage image(300, 200);
  dc->DrawImage(&image, 4, 5, 30, 20);
  dc->DrawImage(nullptr, 4, 5, 30, 20);
  EXPECT_EQ(1, dc->DrawUnsupportedMedia(0, 0, 100, 40));
  EXPECT_EQ(nullptr, dc->SelectStockObject(7));
  EXPECT_EQ((Calls{"selectBrush rgba(0 1 0 1)", "drawRectangle {1 2 10 20}", "drawRectangle {1 2 10 20} withBrush none",
                   "drawRectangle {1 2 10 20} withBrush rgba(0 1 0 1)", "invertRect {1 2 10 20}",
                   "drawImage 300x200 {4 5 30 20}", "frameRect {0 0 100 40}",
                   // Without a font the text's baseline is its height below the frame's top.
                   "getTextExtent \"Unsupported media format\"", "drawText \"Unsupported media format\" {0 12 100 28} 0"}),
            view.calls());
  view.clearCalls();
  CFont font;
  font.SetDeviceFont(device.makeFont({"Gentium", 12, false, 0}));
  dc->SelectObject(&font);
  dc->DrawUnsupportedMedia(0, 0, 100, 40);
  // With a font selected the text sits 11.8 below the frame's top, unrounded, leaving 40 - 11.8 =
  // 28.2 of height.
  EXPECT_EQ("drawText \"Unsupported media format\" {0 11.8 100 28.2} 0", view.calls().back());
}

TEST_F(ContextTest, SelectingABrushOrPenAnswersTheOneBefore) {
  // Drawing code restores what it found with the answer, so it must be the
  // previous selection and not the one just given.
  CBrush red(0x0000FF);
  CBrush blue(0xFF0000);
  EXPECT_EQ(nullptr, dc->SelectObject(&red));
  CBrush* previous = dc->SelectObject(&blue);
  EXPECT_EQ(&red, previous);
  dc->Rectangle(0, 0, 5, 5);
  EXPECT_EQ(&blue, dc->SelectObject(previous));
  dc->Rectangle(0, 0, 5, 5);
  // The cast picks the brush overload, since a bare nullptr would fit the font and pen ones too.
  // Selecting null clears the brush and still answers the previous one.
  EXPECT_EQ(&red, dc->SelectObject(static_cast<CBrush*>(nullptr)));
  dc->Rectangle(0, 0, 5, 5);
  EXPECT_EQ((Calls{"selectBrush rgba(1 0 0 1)", "selectBrush rgba(0 0 1 1)", "drawRectangle {0 0 5 5}",
                   "selectBrush rgba(1 0 0 1)", "drawRectangle {0 0 5 5}", "selectBrush none",
                   "drawRectangle {0 0 5 5}"}),
            view.calls());

  CPen first;
  CPen second;
  EXPECT_EQ(nullptr, dc->SelectObject(&first));
  EXPECT_EQ(&first, dc->SelectObject(&second));
  EXPECT_EQ(&second, dc->SelectObject(&first));
}

// Background colour and character spacing are kept in the context itself and read back without a
// view. Alignment isn't: setting 4 still reads 0. Device capability 0 still answers 96.
TEST_F(ContextTest, AViewlessContextAnswersZeroButKeepsItsValues) {
  CDC bare;
  EXPECT_EQ(0xFFFFFFu, bare.SetBkColor(0x0000FF));
  EXPECT_EQ(0x0000FFu, bare.GetBkColor());
  EXPECT_EQ(0, bare.SetTextCharacterExtra(4));
  EXPECT_EQ(4, bare.GetTextCharacterExtra());
  EXPECT_EQ(0u, bare.SetTextAlign(4));
  EXPECT_EQ(0u, bare.GetTextAlign());
  EXPECT_EQ(0, bare.SetLanguage(1037));
  EXPECT_EQ(CSize{}, bare.GetTextExtent("abc", 3));
  EXPECT_EQ(CSize{}, bare.GetTextExtent(CLString(u"abc"), 3));
  EXPECT_EQ(0, bare.GetCapHeight());
  TextMetric metrics;
  EXPECT_FALSE(bare.GetTextMetrics(&metrics));
  EXPECT_EQ(0, bare.ExtTextOut(0, 0, 0, nullptr, CLString(u"abc"), nullptr, 3, 0));
  EXPECT_EQ(96, bare.GetDeviceCaps(0));
  EXPECT_EQ(nullptr, bare.Detach());
}

// SetViewportOrg echoes its argument but stores nothing, so the origin reads back as (0, 0). The
// log capture has to exist before these calls to hold their messages.
TEST_F(ContextTest, StubsLogUnderTheirFacilities) {
  vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
  EXPECT_EQ((CPoint{3, 4}), dc->SetViewportOrg({3, 4}));
  EXPECT_EQ(CPoint{}, dc->GetViewportOrg());
  EXPECT_EQ(1, dc->SetBkMode(1));
  const std::string text = log.text();
  EXPECT_NE(std::string::npos, text.find("Review")) << text;
  EXPECT_NE(std::string::npos, text.find("Need to implement!")) << text;
}

TEST(ColorTest, ColourArithmeticAnswersBlack) {
  // Starting from nonzero values proves that all three outputs are written; being unsigned, they
  // can sum to 0 only if each is 0.
  std::uint16_t h = 1, l = 2, s = 3;
  ColorRGBToHLS(0x123456, &h, &l, &s);
  EXPECT_EQ(0, h + l + s);
  EXPECT_EQ(0u, ColorHLSToRGB(10, 20, 30));
  EXPECT_EQ(0, GetColorLuminance(0xFFFFFF));
  EXPECT_EQ(0u, GetSysColorBlack(5));
  EXPECT_EQ((platform::DeviceColor{0, 1, 0, 1}), CBrush(0x00FF00).GetColor());
}

}  // namespace
