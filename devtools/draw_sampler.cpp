// Draws one of everything the image backend offers into a PNG: text in
// several fonts and scripts (right to left included), rotated and spaced
// text, the empty-text fill, rectangles, frames, lines plain and dashed,
// an inversion and a picture.
//
// usage: draw_sampler <output.png> [<fontconfig file>]
#include <cairo.h>

#include <cstring>
#include <exception>
#include <iostream>
#include <memory>

#include "layout/winsys/dc.h"
#include "layout/winsys/gdi_objects.h"
#include "layout/winsys/graphic.h"
#include "layout/winsys/window_view.h"
#include "platform/view/cairo/cairo_device.h"
#include "platform/view/cairo/cairo_host_view.h"
#include "platform/view/cairo/cairo_image.h"
#include "text/lstring/lstring.h"

namespace {

std::unique_ptr<CFont> MakeFont(const char* face, int height, int weight = 400, bool italic = false) {
  const FontDescription d = MakeFontDescription(face, height, weight, italic);
  auto font = std::make_unique<CFont>();
  font->CreateFontIndirect(&d);
  return font;
}

// Text whose top is at y: the context draws on the baseline, an ascent lower.
void Text(CDC& dc, int x, int y, const char16_t* text, int escapement = 0) {
  const CLString string(text);
  TextMetric metrics;
  const int baseline = dc.GetTextMetrics(&metrics) ? y + metrics.tmAscent : y;
  dc.ExtTextOut(x, baseline, 0, nullptr, string, nullptr, string.GetLength(), escapement);
}

std::unique_ptr<platform::DeviceImage> Picture(platform::Device& device) {
  platform::detail::CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 30));
  platform::detail::Cairo cr(cairo_create(surface.get()));
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 40, 30);
  cairo_pattern_add_color_stop_rgb(gradient, 0, 0.1, 0.3, 0.8);
  cairo_pattern_add_color_stop_rgb(gradient, 1, 0.9, 0.7, 0.1);
  cairo_set_source(cr.get(), gradient);
  cairo_paint(cr.get());
  cairo_pattern_destroy(gradient);
  return device.decodeImage(platform::surfacePng(surface.get()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: draw_sampler <output.png> [<fontconfig file>]\n";
    return 2;
  }
  try {
    platform::CairoDevice::Settings settings;
    if (argc == 3) settings.fontConfigFile = argv[2];
    platform::CairoDevice device(settings);
    platform::DeviceInstallation installation(device);
    platform::CairoHostView view(device, {0, 0, 480, 320});
    CDC& dc = *VWndView::Install(view).cdc();

    const auto serif = MakeFont("Times New Roman", -18);
    const auto bold = MakeFont("Charis SIL", -16, 700, true);
    const auto greek = MakeFont("Gentium", -18);
    const auto hebrew = MakeFont("SBL Hebrew", -24);
    const auto sans = MakeFont("Lucida Grande", -12);

    dc.SelectObject(serif.get());
    Text(dc, 10, 8, u"In the beginning God created the heaven and the earth.");
    dc.SelectObject(bold.get());
    dc.SetTextColor(0x8B0000);
    Text(dc, 10, 34, u"Bold italic, one step heavier");
    dc.SelectObject(greek.get());
    dc.SetTextColor(0x804000);
    Text(dc, 10, 60, u"Ἐν ἀρχῇ ἦν ὁ λόγος, καὶ ὁ λόγος ἦν πρὸς τὸν θεόν");
    dc.SelectObject(hebrew.get());
    dc.SetTextColor(0);
    dc.SetLanguage(1037);
    dc.SetTextAlign(4);
    Text(dc, 470, 86, u"בְּרֵאשִׁית בָּרָא אֱלֹהִים אֵת הַשָּׁמַיִם");
    dc.SetTextAlign(0);
    dc.SetLanguage(1033);
    dc.SelectObject(sans.get());
    dc.SetTextCharacterExtra(2);
    Text(dc, 10, 126, u"spaced by twice the extra");
    dc.SetTextCharacterExtra(0);
    Text(dc, 40, 300, u"rotated 30 degrees", 300);

    // The empty-text fill: background colour when tall, text colour when thin.
    dc.SetBkColor(0xE0F0FF);
    const CRect tall{200, 120, 300, 150};
    dc.ExtTextOut(0, 0, 2, &tall, nullptr, 0, nullptr);
    dc.SetTextColor(0x0000C0);
    const CRect thin{200, 154, 300, 157};
    dc.ExtTextOut(0, 0, 2, &thin, nullptr, 0, nullptr);

    CBrush green(0x40A040);
    dc.SelectObject(&green);
    dc.Rectangle(320, 120, 360, 160);
    CBrush blue(0xC06020);
    const CRect filled{370, 120, 410, 160};
    dc.FillRect(&filled, &blue);
    dc.DrawUnsupportedMedia(200, 170, 400, 200);

    dc.MoveTo(200, 215);
    dc.LineTo(460, 215);
    const LineStyle dashed{0xFF0000, 2, 1, 0};
    const FloatPoint from{200, 225};
    const FloatPoint to{460, 225};
    dc.DrawBorderLine(&dashed, &from, &to);
    const LineStyle square{0x0000FF, 4, 0, 1};
    const FloatPoint squareFrom{200, 238};
    const FloatPoint squareTo{460, 238};
    dc.DrawBorderLine(&square, &squareFrom, &squareTo);

    CGraphic picture(Picture(device));
    picture.Draw(&dc, 200, 250, 80, 60);
    picture.Draw(&dc, 290, 250, 40, 30);
    const CRect inverted{10, 8, 120, 30};
    dc.InvertRect(&inverted);

    view.writePng(argv[1]);
  } catch (const std::exception& e) {
    std::cerr << "draw_sampler: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
