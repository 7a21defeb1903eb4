#include "platform/view/cairo/cairo_font.h"

#include <hb-ot.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <array>

namespace platform {

namespace {

double FromPango(int units) { return static_cast<double>(units) / PANGO_SCALE; }

// Cap height and slant from the font's own tables, in points at size.
void ReadFaceTables(PangoFont* font, double size, FontMetrics& metrics) {
  hb_font_t* shaped = pango_font_get_hb_font(font);
  if (shaped == nullptr) return;
  hb_face_t* face = hb_font_get_face(shaped);
  hb_font_t* unscaled = hb_font_create(face);  // scale = units per em
  const unsigned upem = hb_face_get_upem(face);
  hb_position_t capHeight = 0;
  hb_ot_metrics_get_position_with_fallback(unscaled, HB_OT_METRICS_TAG_CAP_HEIGHT, &capHeight);
  if (upem != 0) metrics.capHeight = capHeight * size / upem;
  metrics.italicAngle = hb_style_get_value(shaped, HB_STYLE_TAG_SLANT_ANGLE);
  hb_font_destroy(unscaled);
}

}  // namespace

int weightOnFifteenScale(int pangoWeight) {
  // 100 ... 900 by hundreds.
  static constexpr std::array<int, 9> kScale{2, 3, 4, 5, 6, 8, 9, 10, 11};
  const int index = std::clamp((pangoWeight + 50) / 100, 1, 9) - 1;
  return kScale[static_cast<std::size_t>(index)];
}

CairoFont::CairoFont(detail::FontDescription description, PangoFont* font) : description_(std::move(description)) {
  const detail::FontDescription actual(pango_font_describe(font));
  const char* family = pango_font_description_get_family(actual.get());
  family_ = family != nullptr ? family : "";

  const detail::FontMetricsHandle pangoMetrics(pango_font_get_metrics(font, nullptr));
  metrics_.ascender = FromPango(pango_font_metrics_get_ascent(pangoMetrics.get()));
  metrics_.descender = -FromPango(pango_font_metrics_get_descent(pangoMetrics.get()));
  metrics_.averageAdvance = FromPango(pango_font_metrics_get_approximate_char_width(pangoMetrics.get()));
  if (cairo_scaled_font_t* scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font))) {
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(scaled, &extents);
    metrics_.maximumAdvance = extents.max_x_advance;
  }
  metrics_.weight = weightOnFifteenScale(pango_font_description_get_weight(actual.get()));
  ReadFaceTables(font, size(), metrics_);
}

std::string CairoFont::requestedName() const {
  const char* requested = pango_font_description_get_family(description_.get());
  return requested != nullptr ? requested : family_;
}

double CairoFont::size() const { return FromPango(pango_font_description_get_size(description_.get())); }

}  // namespace platform
