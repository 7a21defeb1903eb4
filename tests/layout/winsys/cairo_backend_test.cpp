// The image backend end to end: fonts found through the project's font
// configuration, text and shapes drawn through a context into images that
// are compared with committed golden PNGs, and pictures good and bad.
#include <cairo.h>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/log/log.h"
#include "files/input/mem_file.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/empty_rect_image.h"
#include "layout/winsys/gdi_objects.h"
#include "layout/winsys/graphic.h"
#include "layout/winsys/window_view.h"
#include "layout/winsys/wnd.h"
#include "platform/view/cairo/cairo_device.h"
#include "platform/view/cairo/cairo_host_view.h"
#include "platform/view/cairo/cairo_image.h"
#include "platform/view/cairo/shaped_layouts.h"
#include "support/captured_log.h"
#include "support/golden_png.h"
#include "support/heap_watch.h"
#include "support/picture_writer.h"
#include "support/temp_home.h"
#include "text/lstring/lstring.h"

namespace {

namespace fs = std::filesystem;
using platform::CairoDevice;
using platform::CairoHostView;
using platform::ViewRect;

const fs::path kBackendData = VESTAMAR_TEST_DATA_DIR;

CairoDevice::Settings TestFonts() {
  CairoDevice::Settings settings;
  settings.fontConfigFile = kBackendData / "fonts" / "fonts.conf";
  return settings;
}

std::unique_ptr<CFont> MakeFont(const char* face, int height, int weight = 400, bool italic = false) {
  const FontDescription d = MakeFontDescription(face, height, weight, italic);
  auto font = std::make_unique<CFont>();
  font->CreateFontIndirect(&d);
  return font;
}

// Channels of 0xRRGGBBAA.
int Channel(std::uint32_t rgba, int shift) { return static_cast<int>((rgba >> shift) & 0xFF); }

// A small PNG made by Cairo: four coloured quarters.
std::vector<std::byte> QuartersPng(int width, int height) {
  platform::detail::CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  platform::detail::Cairo cr(cairo_create(surface.get()));
  const double colors[4][3] = {{1, 0, 0}, {0, 0.6, 0}, {0, 0, 1}, {1, 0.8, 0}};
  for (int i = 0; i < 4; ++i) {
    cairo_set_source_rgb(cr.get(), colors[i][0], colors[i][1], colors[i][2]);
    cairo_rectangle(cr.get(), (i % 2) * width / 2.0, (i / 2) * height / 2.0, width / 2.0, height / 2.0);
    cairo_fill(cr.get());
  }
  return platform::surfacePng(surface.get());
}

class CairoBackendTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { device_ = new CairoDevice(TestFonts()); }
  static void TearDownTestSuite() {
    delete device_;
    device_ = nullptr;
  }

  // A white view of the size with its context.
  CDC* Canvas(double width, double height) {
    view_ = std::make_unique<CairoHostView>(*device_, ViewRect{0, 0, width, height});
    return VWndView::Install(*view_).cdc();
  }

  static CairoDevice* device_;
  platform::DeviceInstallation installation_{*device_};
  std::unique_ptr<CairoHostView> view_;
};

CairoDevice* CairoBackendTest::device_ = nullptr;

TEST_F(CairoBackendTest, FontsFallBackFromFamilyToFaceNameToTheMappedFallback) {
  struct Case {
    const char* face;
    int weight;
    bool italic;
    const char* family;
    int weightScale;
    bool slanted;
  };
  const Case cases[] = {
      {"Gentium", 400, false, "Gentium", 5, false},                         // a known family
      {"Charis SIL", 700, true, "Charis SIL", 9, true},                     // one step heavier, italic
      {"Liberation Serif Bold", 400, false, "Liberation Serif", 9, false},  // a face name
      {"SBL Hebrew", 400, false, "Ezra SIL", 5, false},                     // an alias of the configuration
      {"No Such Face", 400, false, "Liberation Serif", 5, false},           // "Times New Roman"
      {"", 400, false, "Liberation Serif", 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    const auto font = MakeFont(c.face, -16, c.weight, c.italic);
    const platform::DeviceFont* found = font->GetDeviceFont();
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(c.family, found->family());
    EXPECT_EQ(16, found->size());
    EXPECT_EQ(c.weightScale, found->metrics().weight);
    EXPECT_EQ(c.slanted, found->metrics().italicAngle != 0);
  }
}

TEST_F(CairoBackendTest, MetricsComeFromTheFont) {
  CDC* dc = Canvas(10, 10);
  const auto font = MakeFont("Liberation Serif", 20);
  dc->SelectObject(font.get());
  TextMetric metrics;
  ASSERT_TRUE(dc->GetTextMetrics(&metrics));
  // Liberation Serif: ascender 0.891 em, descender 0.216 em, caps 0.662 em;
  // with whole-pixel metrics the ascender and descender round up.
  EXPECT_EQ(18, metrics.tmAscent);
  EXPECT_EQ(5, metrics.tmDescent);
  EXPECT_EQ(23, metrics.tmHeight);
  EXPECT_EQ(13, dc->GetCapHeight());
  EXPECT_GT(metrics.tmAveCharWidth, 5);
  EXPECT_GT(metrics.tmMaxCharWidth, metrics.tmAveCharWidth);
  EXPECT_EQ(5, metrics.tmWeight);
  EXPECT_EQ(0, metrics.tmItalic);

  const CSize one = dc->GetTextExtent(CLString(u"In the beginning"), 16);
  EXPECT_GT(one.cx, 100);
  EXPECT_EQ(metrics.tmHeight, one.cy);
  // Extra space between characters widens the text by twice the extra per character.
  dc->SetTextCharacterExtra(1);
  const CSize spaced = dc->GetTextExtent(CLString(u"In the beginning"), 16);
  EXPECT_NEAR(one.cx + 2 * 16, spaced.cx, 2);
  dc->SetTextCharacterExtra(0);
  EXPECT_EQ(4, CharIndexAtX(dc, CLString(u"In the beginning"), 16, dc->GetTextExtent(CLString(u"In th"), 5).cx - 1));
}

// The baseline of text whose top is at `top` in the selected font, to the
// nearest pixel.
int BaselineBelow(CDC* dc, int top) {
  const platform::DeviceFont* font = dc->GetHostView()->selectedFont();
  EXPECT_NE(nullptr, font);
  return top + (font != nullptr ? static_cast<int>(std::lround(font->metrics().ascender)) : 0);
}

// Whether some pixel of the row between the columns is darker than mid grey.
bool RowHasInk(const CairoHostView& view, int y, int left, int right) {
  for (int x = left; x < right; ++x) {
    if (Channel(view.pixelRgba(x, y), 24) < 128) return true;
  }
  return false;
}

TEST_F(CairoBackendTest, TextStandsOnItsBaseline) {
  CDC* dc = Canvas(120, 80);
  const auto font = MakeFont("Times New Roman", -20);
  dc->SelectObject(font.get());
  TextMetric metrics;
  ASSERT_TRUE(dc->GetTextMetrics(&metrics));
  const int capHeight = dc->GetCapHeight();
  constexpr int kBaseline = 40;
  // "H" sits on the baseline and rises a capital's height; "p" hangs below.
  dc->ExtTextOut(10, kBaseline, 0, nullptr, CLString(u"Hp"), nullptr, 2, 0);
  int top = -1;
  int bottom = -1;
  for (int y = 0; y < 80; ++y) {
    if (RowHasInk(*view_, y, 0, 120)) {
      if (top < 0) top = y;
      bottom = y;
    }
  }
  ASSERT_GE(top, 0);
  EXPECT_NEAR(kBaseline - capHeight, top, 1);
  EXPECT_GT(bottom, kBaseline);
  EXPECT_LE(bottom, kBaseline + metrics.tmDescent);
  // The bottom of "H" is the last row above the baseline.
  const int hRight = 10 + dc->GetTextExtent(CLString(u"H"), 1).cx;
  EXPECT_TRUE(RowHasInk(*view_, kBaseline - 1, 10, hRight));
  EXPECT_FALSE(RowHasInk(*view_, kBaseline + 1, 10, hRight));
}

TEST_F(CairoBackendTest, LatinInLiberationSerif) {
  CDC* dc = Canvas(260, 30);
  const auto font = MakeFont("Times New Roman", -18);
  dc->SelectObject(font.get());
  dc->ExtTextOut(4, BaselineBelow(dc, 4), 0, nullptr, CLString(u"In the beginning God created"), nullptr, 28, 0);
  EXPECT_EQ("", vestamar::test::GoldenPngMismatch(vestamar::test::GoldenPngPath("layout", "latin_liberation_serif"),
                                                  view_->surface()));
}

TEST_F(CairoBackendTest, GreekInGentium) {
  CDC* dc = Canvas(220, 34);
  const auto font = MakeFont("Gentium", -20);
  dc->SelectObject(font.get());
  dc->SetTextColor(0x800000);
  const CLString text(u"Ἐν ἀρχῇ ἦν ὁ λόγος");
  dc->ExtTextOut(4, BaselineBelow(dc, 4), 0, nullptr, text, nullptr, text.GetLength(), 0);
  EXPECT_EQ("", vestamar::test::GoldenPngMismatch(vestamar::test::GoldenPngPath("layout", "greek_gentium"),
                                                  view_->surface()));
}

TEST_F(CairoBackendTest, PointedHebrewRightToLeftInEzra) {
  CDC* dc = Canvas(220, 44);
  const auto font = MakeFont("SBL Hebrew", -26);
  dc->SelectObject(font.get());
  dc->SetLanguage(1037);
  dc->SetTextAlign(4);  // the origin is the right end
  const CLString text(u"בְּרֵאשִׁית בָּרָא אֱלֹהִים");
  dc->ExtTextOut(214, BaselineBelow(dc, 4), 0, nullptr, text, nullptr, text.GetLength(), 0);
  EXPECT_EQ("", vestamar::test::GoldenPngMismatch(vestamar::test::GoldenPngPath("layout", "hebrew_ezra_rtl"),
                                                  view_->surface()));
  // Right to left: the first letter is drawn at the right end.
  int rightmostInk = -1;
  for (int x = 0; x < 220 && rightmostInk < 0; ++x) {
    for (int y = 0; y < 44; ++y) {
      if (Channel(view_->pixelRgba(219 - x, y), 24) < 128) {
        rightmostInk = 219 - x;
        break;
      }
    }
  }
  EXPECT_GT(rightmostInk, 200);
  EXPECT_LE(rightmostInk, 214);
}

TEST_F(CairoBackendTest, EmptyTextFillsAndInversionIsHalfCyan) {
  CDC* dc = Canvas(60, 30);
  dc->SetBkColor(0x00C0FF);  // orange
  const CRect band{0, 0, 30, 30};
  dc->ExtTextOut(0, 0, 2, &band, nullptr, 0, nullptr);
  const CRect right{30, 0, 60, 30};
  dc->InvertRect(&right);
  const std::uint32_t filled = view_->pixelRgba(10, 10);
  EXPECT_EQ(255, Channel(filled, 24));
  EXPECT_EQ(192, Channel(filled, 16));
  EXPECT_EQ(0, Channel(filled, 8));
  const std::uint32_t inverted = view_->pixelRgba(45, 15);
  EXPECT_NEAR(127, Channel(inverted, 24), 2);
  EXPECT_NEAR(255, Channel(inverted, 16), 2);
  EXPECT_NEAR(255, Channel(inverted, 8), 2);
  EXPECT_EQ("", vestamar::test::GoldenPngMismatch(vestamar::test::GoldenPngPath("layout", "fill_and_inversion"),
                                                  view_->surface()));
}

TEST_F(CairoBackendTest, DashedBorderLine) {
  CDC* dc = Canvas(80, 20);
  // Butt ends: square ends would close the 3-point gaps of a thick line.
  const LineStyle style{0xFF0000, 2, 1, 0};
  const FloatPoint from{5, 10};
  const FloatPoint to{75, 10};
  dc->DrawBorderLine(&style, &from, &to);
  // 7 on, 3 off.
  EXPECT_EQ(0xFF0000FFu, view_->pixelRgba(6, 10));
  EXPECT_EQ(0xFFFFFFFFu, view_->pixelRgba(13, 10));
  EXPECT_EQ(0xFF0000FFu, view_->pixelRgba(16, 10));
  EXPECT_EQ(
      "", vestamar::test::GoldenPngMismatch(vestamar::test::GoldenPngPath("layout", "dashed_line"), view_->surface()));
}

TEST_F(CairoBackendTest, PictureDrawnScaled) {
  const std::vector<std::byte> png = QuartersPng(30, 20);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(png.data());
  input::MemFile<util::op::Noop> file(bytes, static_cast<io::offset_t>(png.size()));
  CGraphic picture;
  ASSERT_TRUE(picture.Load(file, 0));
  EXPECT_EQ(30, picture.GetWidth());
  EXPECT_EQ(20, picture.GetHeight());
  CDC* dc = Canvas(70, 50);
  picture.Draw(dc, 5, 5, 60, 40);
  EXPECT_EQ(0xFF0000FFu, view_->pixelRgba(10, 10));
  EXPECT_EQ(0x0000FFFFu, view_->pixelRgba(10, 40));
  EXPECT_EQ("",
            vestamar::test::GoldenPngMismatch(vestamar::test::GoldenPngPath("layout", "picture"), view_->surface()));

  ASSERT_TRUE(picture.CopyToClipboard());
  const auto* copiedPng = platform::currentDevice().clipboard().data("image/png");
  ASSERT_NE(nullptr, copiedPng);
  const auto copied = device_->decodeImage(*copiedPng);
  ASSERT_NE(nullptr, copied);
  EXPECT_EQ(30, copied->pixelWidth());
}

// PNG bytes with the IHDR size replaced (the chunk's CRC is left wrong).
std::vector<std::byte> WithClaimedSize(std::vector<std::byte> png, std::uint32_t width, std::uint32_t height) {
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = std::byte((width >> (24 - 8 * i)) & 0xFF);
    png[20 + i] = std::byte((height >> (24 - 8 * i)) & 0xFF);
  }
  return png;
}

TEST_F(CairoBackendTest, BadPicturesAnswerFalseWithoutLargeAllocations) {
  const std::vector<std::byte> good = QuartersPng(30, 20);
  std::vector<std::byte> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
  std::vector<std::byte> headerOnly(good.begin(), good.begin() + 30);
  const std::string text = "In the beginning God created the heaven and the earth.";
  const auto* textBytes = reinterpret_cast<const std::byte*>(text.data());
  const std::vector<std::byte> jpegNoFrame = {std::byte{0xFF}, std::byte{0xD8}, std::byte{0xFF}, std::byte{0xD9}};
  const std::vector<std::byte> gifHuge = {std::byte{'G'},  std::byte{'I'},  std::byte{'F'},  std::byte{'8'},
                                          std::byte{'9'},  std::byte{'a'},  std::byte{0xFF}, std::byte{0xFF},
                                          std::byte{0xFF}, std::byte{0xFF}, std::byte{0},    std::byte{0}};
  // A BMP whose info header claims 4 GB: the decoder would size a buffer by it.
  std::vector<std::byte> bmpHugeHeader(64, std::byte{0});
  const unsigned char bmpStart[] = {'B', 'M', 64,   0,    0,    0,    0, 0, 0, 0, 54, 0,
                                    0,   0,   0xB8, 0xFF, 0xDF, 0xFF, 2, 0, 0, 0, 2};
  std::memcpy(bmpHugeHeader.data(), bmpStart, sizeof bmpStart);
  const auto asBytes = [](const std::vector<std::uint8_t>& v) {
    const auto* first = reinterpret_cast<const std::byte*>(v.data());
    return std::vector<std::byte>(first, first + v.size());
  };
  using vestamar::test::JpegWriter;
  // Sizes a header reader could take from the wrong place: a frame hidden in
  // a segment after a stuffed FF 00, a size tag given twice.
  const std::vector<std::byte> jpegHiddenFrame = asBytes(JpegWriter()
                                                             .raw({0xFF, 0x00, 0x00, 0x15})
                                                             .frame(20000, 20000)
                                                             .segment(0xE0, vestamar::test::JpegFramePayload(1, 1))
                                                             .scan()
                                                             .end()
                                                             .take());
  const std::vector<std::byte> tiffSizeTwice = asBytes(vestamar::test::TiffWithEntries(
      {{256, 4, 1, 16000}, {257, 4, 1, 16000}, {256, 3, 1, 1}, {257, 3, 1, 1}}, 1));
  struct Case {
    const char* name;
    std::vector<std::byte> bytes;
  };
  const Case cases[] = {
      {"BMP info header of 4 GB", bmpHugeHeader},
      {"JPEG of 20000 by 20000 behind a stuffed FF 00", jpegHiddenFrame},
      {"TIFF whose size tags come twice", tiffSizeTwice},
      {"cut PNG", cut},
      {"PNG header only", headerOnly},
      {"zero size", WithClaimedSize(good, 0, 20)},
      {"huge claimed size", WithClaimedSize(good, 100000, 100000)},
      {"claim just above the limit", WithClaimedSize(good, 8001, 8000)},
      {"GIF of 65535 by 65535", gifHuge},
      {"JPEG without a frame", jpegNoFrame},
      {"not a picture", std::vector<std::byte>(textBytes, textBytes + text.size())},
      {"empty", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
    input::MemFile<util::op::Noop> file(bytes, static_cast<io::offset_t>(c.bytes.size()));
    CGraphic picture;
    vestamar::test::HeapWatch heap;
    EXPECT_FALSE(picture.Load(file, 0));
    if (vestamar::test::HeapWatch::available()) {
      EXPECT_LT(heap.peakBytes(), 8u << 20);
    }
    EXPECT_EQ(0, picture.GetWidth());
    EXPECT_EQ(0, picture.GetHeight());
  }
}

// JPEG and TIFF pictures as gdk-pixbuf writes them load at their size.
TEST_F(CairoBackendTest, JpegAndTiffLoadAtTheirSize) {
  for (const char* format : {"jpeg", "tiff"}) {
    SCOPED_TRACE(format);
    platform::detail::GObject<GdkPixbuf> pixbuf(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 5, 3));
    gdk_pixbuf_fill(pixbuf.get(), 0x3366CCFF);
    gchar* buffer = nullptr;
    gsize size = 0;
    ASSERT_TRUE(gdk_pixbuf_save_to_buffer(pixbuf.get(), &buffer, &size, format, nullptr, nullptr));
    input::MemFile<util::op::Noop> file(reinterpret_cast<const std::uint8_t*>(buffer), static_cast<io::offset_t>(size));
    CGraphic picture;
    EXPECT_TRUE(picture.Load(file, 0));
    EXPECT_EQ(5, picture.GetWidth());
    EXPECT_EQ(3, picture.GetHeight());
    g_free(buffer);
  }
}

TEST_F(CairoBackendTest, TheShippedEmptyRectanglePictureLoadsOnce) {
  {
    SCOPED_TRACE("a system folder without the picture");
    vestamar::test::TempHome home;
    home.setVariable("VESTAMAR_SYSTEM", home.root().string());
    vestamar::test::CapturedLog log(kLogWarning, vestamar::test::CapturedLog::StandardError::kSwallow);
    EXPECT_EQ(nullptr, GetEmptyRectImage());
    EXPECT_NE(std::string::npos, log.text().find("EmptyRect.png")) << log.text();
  }
  // The program's own folder: a 32 by 32 grey frame around white, kept.
  CGraphic* picture = GetEmptyRectImage();
  ASSERT_NE(nullptr, picture);
  EXPECT_EQ(32, picture->GetWidth());
  EXPECT_EQ(32, picture->GetHeight());
  EXPECT_EQ(picture, GetEmptyRectImage());
  CDC* dc = Canvas(40, 40);
  picture->Draw(dc, 4, 4, 32, 32);
  EXPECT_EQ(0x808080FFu, view_->pixelRgba(4, 4));
  EXPECT_EQ(0x808080FFu, view_->pixelRgba(35, 20));
  EXPECT_EQ(0xFFFFFFFFu, view_->pixelRgba(20, 20));
}

// A view keeps the measures it made: each answer must still be the one a
// fresh view gives in the same state, whatever was measured before.
TEST_F(CairoBackendTest, KeptMeasuresFollowTheFontTheExtraAndTheDirection) {
  Canvas(10, 10);
  const auto serif20 = MakeFont("Liberation Serif", 20);
  const auto serif40 = MakeFont("Liberation Serif", 40);
  const auto bold20 = MakeFont("Liberation Serif", 20, 700);
  const auto sans20 = MakeFont("DejaVu Sans", 20);
  struct State {
    const CFont* font;
    int extra;
    std::uint16_t language;  // 0x0D: Hebrew, right to left
  };
  const State states[] = {{serif20.get(), 0, 0x09}, {serif40.get(), 0, 0x09}, {bold20.get(), 0, 0x09},
                          {sans20.get(), 0, 0x09},  {serif20.get(), 1, 0x09}, {serif20.get(), 0, 0x0D},
                          {serif20.get(), 0, 0x09}};
  const std::u16string texts[] = {u"In the beginning", u"word (1:2)", u"the"};
  std::vector<long> widths;
  for (int round = 0; round < 2; ++round) {
    for (const State& state : states) {
      CairoHostView fresh(*device_, ViewRect{0, 0, 10, 10});
      for (auto* view : {view_.get(), &fresh}) {
        view->selectFont(state.font->GetDeviceFont());
        view->setInterCharExtra(state.extra);
        view->setLanguage(state.language);
      }
      for (const std::u16string& text : texts) {
        const platform::ViewSize measured = view_->textExtent(text);
        const platform::ViewSize expected = fresh.textExtent(text);
        EXPECT_EQ(measured.width, expected.width) << round << " extra " << state.extra;
        EXPECT_EQ(measured.height, expected.height) << round;
        widths.push_back(std::lround(measured.width));
      }
    }
  }
  // The states do measure differently (the table is not all one case).
  std::sort(widths.begin(), widths.end());
  EXPECT_GT(std::unique(widths.begin(), widths.end()) - widths.begin(), 8);
}

// How many pixels of the two views' surfaces differ (all when the sizes do).
int DifferentPixels(const CairoHostView& a, const CairoHostView& b, int width, int height) {
  int differ = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) differ += a.pixelRgba(x, y) != b.pixelRgba(x, y) ? 1 : 0;
  }
  return differ;
}

// A view keeps the layouts it drew: each drawing must still be the one a
// fresh view makes in the same state, whatever was drawn before in other
// fonts, extras, directions and turns, on the screen or a page.
TEST_F(CairoBackendTest, KeptLayoutsDrawAsFreshOnes) {
  constexpr int kWidth = 240;
  constexpr int kHeight = 240;
  Canvas(kWidth, kHeight);
  const auto serif20 = MakeFont("Liberation Serif", 20);
  const auto serif30 = MakeFont("Liberation Serif", 30);
  const auto sans20 = MakeFont("DejaVu Sans", 20);
  const auto hebrew = MakeFont("SBL Hebrew", 24);
  struct State {
    const CFont* font;
    int extra;
    std::uint16_t language;  // 0x0D: Hebrew, right to left
    int angle;               // tenths of a degree
    bool onAPage;            // drawn onto a page of twice the resolution first
  };
  const State states[] = {
      {serif20.get(), 0, 0x09, 0, false},   {serif30.get(), 0, 0x09, 0, false}, {sans20.get(), 0, 0x09, 0, false},
      {serif20.get(), 1, 0x09, 0, false},   {serif20.get(), 0, 0x0D, 0, false}, {hebrew.get(), 0, 0x0D, 0, false},
      {serif20.get(), 0, 0x09, 0, false},   {serif20.get(), 0, 0x09, 900, false}, {serif20.get(), 0, 0x09, 0, true},
      {serif20.get(), 0, 0x09, 0, false}};
  // A closing stop goes to the line's end in its direction; the Hebrew takes
  // the complex path, which turns the view's direction under the kept layouts.
  const std::u16string texts[] = {u"In the beginning", u"the word.", u"בְּרֵאשִׁית"};
  const CairoHostView blank(*device_, ViewRect{0, 0, kWidth, kHeight});
  for (int round = 0; round < 2; ++round) {
    for (const State& state : states) {
      SCOPED_TRACE(testing::Message() << "round " << round << " language " << state.language << " extra "
                                      << state.extra << " angle " << state.angle << " page " << state.onAPage);
      CairoHostView fresh(*device_, ViewRect{0, 0, kWidth, kHeight});
      for (CairoHostView* view : {view_.get(), &fresh}) {
        view->drawRectangle(ViewRect{0, 0, kWidth, kHeight}, platform::DeviceColor{1, 1, 1, 1});
        view->selectFont(state.font->GetDeviceFont());
        view->setInterCharExtra(state.extra);
        view->setLanguage(state.language);
      }
      if (state.onAPage) {
        platform::detail::CairoSurface page(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2 * kWidth, 2 * kHeight));
        platform::detail::Cairo cr(cairo_create(page.get()));
        cairo_scale(cr.get(), 2, 2);
        view_->drawOnto(cr.get(), [&] {
          for (std::size_t i = 0; i < std::size(texts); ++i)
            view_->drawText(texts[i], ViewRect{120, 40.0 + 60 * i, 100, 30}, 0);
        });
      }
      for (CairoHostView* view : {view_.get(), &fresh}) {
        for (std::size_t i = 0; i < std::size(texts); ++i)
          view->drawText(texts[i], ViewRect{120, 40.0 + 60 * i, 100, 30}, state.angle);
      }
      EXPECT_EQ(0, DifferentPixels(*view_, fresh, kWidth, kHeight));
      EXPECT_GT(DifferentPixels(fresh, blank, kWidth, kHeight), 300);  // the case draws
    }
  }
}

// The kept layouts stay within their count and text, dropping the least
// recently drawn; the newest stays even when it alone is over.
TEST(ShapedLayoutsTest, TheLeastRecentlyDrawnGoFirst) {
  const platform::detail::GObject<PangoContext> context(
      pango_font_map_create_context(pango_cairo_font_map_get_default()));
  const auto layout = [&] { return platform::detail::GObject<PangoLayout>(pango_layout_new(context.get())); };
  // The keys found, in turn; finding one counts as drawing it.
  const auto kept = [](platform::ShapedLayouts& layouts, std::initializer_list<const char*> keys) {
    std::string found;
    for (const char* key : keys) found += layouts.find(key) != nullptr ? key : "-";
    return found;
  };

  platform::ShapedLayouts layouts(3, 100);
  PangoLayout* a = layouts.keep("a", layout(), 10);
  layouts.keep("b", layout(), 10);
  layouts.keep("c", layout(), 10);
  EXPECT_EQ(a, layouts.find("a"));  // now the most recent: b is the least
  layouts.keep("d", layout(), 10);
  EXPECT_EQ("a-cd", kept(layouts, {"a", "b", "c", "d"}));  // a is the least recent now
  EXPECT_EQ(30u, layouts.textUnits());

  // The same key again replaces its layout and its share of the text.
  layouts.keep("d", layout(), 40);
  EXPECT_EQ(3u, layouts.size());
  EXPECT_EQ(60u, layouts.textUnits());

  // Over the count: the least recent goes; the text fits (100) and all stay.
  layouts.keep("e", layout(), 50);
  EXPECT_EQ("-cde", kept(layouts, {"a", "c", "d", "e"}));
  EXPECT_EQ(100u, layouts.textUnits());
  // Over the text: the oldest go until it fits; alone, the newest stays.
  layouts.keep("f", layout(), 20);
  EXPECT_EQ("-ef", kept(layouts, {"c", "e", "f"}));
  EXPECT_EQ(70u, layouts.textUnits());
  layouts.keep("g", layout(), 500);
  EXPECT_EQ("--g", kept(layouts, {"e", "f", "g"}));
  EXPECT_EQ(1u, layouts.size());
  EXPECT_EQ(500u, layouts.textUnits());

  layouts.clear();
  EXPECT_EQ(0u, layouts.size());
  EXPECT_EQ(0u, layouts.textUnits());
  EXPECT_EQ(nullptr, layouts.find("g"));
}

TEST_F(CairoBackendTest, DesktopMeasuresWithTheBackend) {
  CDC* desktop = ContextOfView(GetDesktopWindow());
  ASSERT_NE(nullptr, desktop);
  const auto font = MakeFont("DejaVu Sans", 12);
  desktop->SelectObject(font.get());
  EXPECT_GT(desktop->GetTextExtent("Genesis", 7).cx, 30);
  EXPECT_EQ(32, desktop->GetDeviceCaps(2));
}

}  // namespace
