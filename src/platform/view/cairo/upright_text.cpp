#include "platform/view/cairo/upright_text.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/view/cairo/cairo_handles.h"
#include "platform/view/cairo/cairo_image.h"

namespace platform {
namespace {

struct FontOptionsFree {
  void operator()(cairo_font_options_t* p) const { cairo_font_options_destroy(p); }
};

// Laid out in the thread's own font map: Pango's font maps are not shared
// between threads.
detail::GObject<PangoLayout> makeLayout(std::string_view utf8, const UprightTextStyle& style) {
  PangoFontMap* fontMap = pango_cairo_font_map_get_default();  // per thread, not owned
  detail::GObject<PangoContext> context(pango_font_map_create_context(fontMap));
  // Unhinted outlines: the same picture whatever the desktop's settings.
  std::unique_ptr<cairo_font_options_t, FontOptionsFree> options(cairo_font_options_create());
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(context.get(), options.get());

  detail::GObject<PangoLayout> layout(pango_layout_new(context.get()));
  detail::FontDescription font(pango_font_description_new());
  pango_font_description_set_family(font.get(), style.families.c_str());
  pango_font_description_set_absolute_size(font.get(), style.pixelSize * PANGO_SCALE);
  pango_layout_set_font_description(layout.get(), font.get());
  pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
  pango_layout_set_text(layout.get(), utf8.data(), static_cast<int>(utf8.size()));
  return layout;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> uprightTextPng(std::string_view utf8, const UprightTextStyle& style) {
  // Pango takes an int length; a text that long could never fit anyway.
  if (utf8.size() > static_cast<std::size_t>(kMaxPictureSide) * 64) return std::nullopt;
  detail::GObject<PangoLayout> layout = makeLayout(utf8, style);
  PangoRectangle logical{};
  pango_layout_get_pixel_extents(layout.get(), nullptr, &logical);
  const int lineLength = std::max(1, logical.width);
  const int lineHeight = std::max(1, logical.height);
  if (lineLength > kMaxPictureSide || lineHeight > kMaxPictureSide) return std::nullopt;

  const int width = lineHeight;
  const int height = lineLength;
  detail::CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  detail::Cairo cr(cairo_create(surface.get()));
  cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr.get());
  cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
  // The line's start at the bottom, its top to the left.
  cairo_translate(cr.get(), 0, height);
  cairo_rotate(cr.get(), -M_PI / 2);
  cairo_set_source_rgba(cr.get(), style.grey, style.grey, style.grey, 1.0);
  cairo_move_to(cr.get(), -logical.x, -logical.y);
  pango_cairo_show_layout(cr.get(), layout.get());
  cairo_surface_flush(surface.get());

  const std::vector<std::byte> png = surfacePng(surface.get());
  if (png.empty()) return std::nullopt;
  std::vector<std::uint8_t> bytes(png.size());
  std::transform(png.begin(), png.end(), bytes.begin(), [](std::byte b) { return static_cast<std::uint8_t>(b); });
  return bytes;
}

}  // namespace platform
