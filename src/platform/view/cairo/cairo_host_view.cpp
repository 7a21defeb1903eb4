/*
 * Draws and measures text, shapes and pictures with Cairo and Pango on an in-memory surface, or on
 * another Cairo context for the length of a drawOnto call. Text takes one of two paths, chosen by
 * requiresComplexLayout: simple text becomes a layout from makeLayout, whose measures and shaped
 * layouts are kept by key, while complex text becomes a paragraph that is laid out afresh for each
 * call. Both paths share one Pango context, and each sets the base direction it needs there before
 * it lays out. Drawing changes that context's transform too, so measureKey reads it for the key
 * and drawOnto puts the screen's state back when it ends.
 */
#include "platform/view/cairo/cairo_host_view.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <numbers>

#include "platform/error.h"
#include "platform/view/cairo/cairo_font.h"
#include "platform/view/cairo/cairo_font_tables.h"
#include "platform/view/cairo/cairo_image.h"

namespace platform {

namespace {

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text) {
  // One UTF-16 unit gives at most three bytes, and a surrogate pair gives four for its two units,
  // so this reservation is never outgrown.
  std::string out;
  out.reserve(text.size() * 3);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // The increment uses up the low half, so the loop does not meet it again as a lone
      // surrogate. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

void SetColor(cairo_t* cr, const DeviceColor& color) {
  cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
}

// A value outside the enumeration also falls through to the butt cap. With no default label, a
// compiler can still warn about an enumerator that is not handled.
cairo_line_cap_t CairoCap(LineCap cap) {
  switch (cap) {
    case LineCap::kRound:
      return CAIRO_LINE_CAP_ROUND;
    case LineCap::kSquare:
      return CAIRO_LINE_CAP_SQUARE;
    case LineCap::kButt:
      break;
  }
  return CAIRO_LINE_CAP_BUTT;
}

// Complex text is laid out as one paragraph this wide, in points.
constexpr double kComplexLineWidth = 6000;

// Pango counts in 1/PANGO_SCALE of a unit, and PANGO_SCALE is 1024: 1536 gives 1.5.
double FromPangoUnits(int units) { return static_cast<double>(units) / PANGO_SCALE; }

// Where a run's glyphs lie from the line's start: the leftmost glyph's x
// and the x after its last glyph.
struct GlyphRunSpan {
  double smallest = 0;
  double end = 0;
  bool found = false;
  explicit operator bool() const { return found; }
};

// The glyph x positions of a run that starts at `start` (Pango units).
GlyphRunSpan RunSpan(const PangoGlyphItem* run, int start) {
  // An offset shifts only its own glyph, while widths move the pen. With widths 10 and 0 and
  // offsets 0 and -12, the glyphs lie at 0 and -2, so smallest is -2 and end is 10.
  GlyphRunSpan span;
  const PangoGlyphString* glyphs = run->glyphs;
  int x = start;
  for (int i = 0; i < glyphs->num_glyphs; ++i) {
    const double at = FromPangoUnits(x + glyphs->glyphs[i].geometry.x_offset);
    span.smallest = span.found ? std::min(span.smallest, at) : at;
    span.found = true;
    x += glyphs->glyphs[i].geometry.width;
  }
  span.end = FromPangoUnits(x);
  // A run without glyphs reports its start for both ends, and found stays false so that callers
  // can leave it out of a minimum.
  if (!span.found) span.smallest = span.end;
  return span;
}

struct LineSpan {
  double smallest = 0;  // the leftmost glyph's x, never above 0
  double end = 0;       // the x after the last glyph of the last run
};

// Runs are walked in visual order with x carried from one to the next, so the last run's end is
// the end of the whole line. Without withSmallest, smallest stays 0 and the line counts as
// starting at its origin.
LineSpan LineSpanOf(PangoLayoutLine* line, bool withSmallest) {
  LineSpan span;
  int x = 0;
  for (const GSList* item = line->runs; item != nullptr; item = item->next) {
    const auto* run = static_cast<const PangoGlyphItem*>(item->data);
    const GlyphRunSpan runSpan = RunSpan(run, x);
    if (withSmallest && runSpan.found) span.smallest = std::min(span.smallest, runSpan.smallest);
    span.end = runSpan.end;
    x += pango_glyph_string_get_width(run->glyphs);
  }
  return span;
}

// The x of each glyph's origin on a line drawn from `start`, in visual order.
void AppendGlyphOrigins(PangoLayoutLine* line, double start, std::vector<double>& origins) {
  // Pango gives a null line for an index past the last one; nothing is added for it.
  if (line == nullptr) return;
  int x = 0;
  for (const GSList* item = line->runs; item != nullptr; item = item->next) {
    const PangoGlyphString* glyphs = static_cast<const PangoGlyphItem*>(item->data)->glyphs;
    for (int i = 0; i < glyphs->num_glyphs; ++i) {
      origins.push_back(start + FromPangoUnits(x + glyphs->glyphs[i].geometry.x_offset));
      x += glyphs->glyphs[i].geometry.width;
    }
  }
}

// The advance of a space in the layout's font.
double SpaceAdvance(PangoLayout* layout) {
  // The text is replaced in a copy, because the caller goes on using its own layout and the lines
  // taken from it.
  detail::GObject<PangoLayout> space(pango_layout_copy(layout));
  pango_layout_set_text(space.get(), " ", 1);
  PangoRectangle logical;
  pango_layout_get_extents(space.get(), nullptr, &logical);
  return FromPangoUnits(logical.width);
}

// The font Pango chose for the start of the text: the run of the first
// logical item.
PangoFont* FirstLogicalFont(PangoLayoutLine* line) {
  // Runs come in visual order, so the first in the list need not hold the first character. With
  // byte offsets 7 and 0, the second run gives the font. The pointer is borrowed from the run and
  // is good only as long as the line is.
  PangoFont* font = nullptr;
  int first = -1;
  for (const GSList* item = line->runs; item != nullptr; item = item->next) {
    const auto* run = static_cast<const PangoGlyphItem*>(item->data);
    if (first < 0 || run->item->offset < first) {
      first = run->item->offset;
      font = run->item->analysis.font;
    }
  }
  return font;
}

// The font's point size plus its leading.
double LineHeight(PangoLayout* layout) {
  const PangoFontDescription* description = pango_layout_get_font_description(layout);
  const double size = FromPangoUnits(pango_font_description_get_size(description));
  PangoContext* context = pango_layout_get_context(layout);
  detail::FontMetricsHandle metrics(pango_context_get_metrics(context, description, nullptr));
  // Leading is what the line height has beyond ascent and descent. Height 15, ascent 11 and
  // descent 3 leave 1, so a 12 point font gives 13; a negative result counts as 0 below.
  const int leading = pango_font_metrics_get_height(metrics.get()) - pango_font_metrics_get_ascent(metrics.get()) -
                      pango_font_metrics_get_descent(metrics.get());
  return size + std::max(0.0, FromPangoUnits(leading));
}

int SurfaceSide(double points) {
  // Written as a negated comparison so that NaN also ends here, along with zero and negative
  // sizes: a surface has at least one pixel a side.
  if (!(points >= 1)) return 1;
  // The limit is applied before the cast, so a huge frame cannot overflow the int. 100.2 points
  // give 101 pixels, and 32767 is the largest side a Cairo image surface takes.
  return static_cast<int>(std::min(std::ceil(points), 32767.0));
}

}  // namespace

bool isRightToLeftLanguage(std::uint16_t languageId) {
  // The low ten bits of a language id are its primary language and the rest its region, so 0x040D
  // is tested as 0x0D.
  switch (languageId & 0x3FF) {
    case 0x01:  // Arabic
    case 0x0D:  // Hebrew
    case 0x20:  // Urdu
    case 0x29:  // Persian
    case 0x3D:  // Yiddish
    case 0x5A:  // Syriac
    case 0x65:  // Divehi
      return true;
    default:
      return false;
  }
}

// The device is kept by reference and must outlive the view. The surface is made in the body, once
// the base class holds the frame that gives its size.
CairoHostView::CairoHostView(const CairoDevice& device, ViewRect frame)
    : HostView(frame), device_(device), context_(device.makeContext()) {
  makeSurface();
}

void CairoHostView::setFrame(const ViewRect& frame) {
  // Compared before the base class takes the new frame, and in whole pixels: going from 100.2 to
  // 100.9 points keeps the surface and what is drawn on it, since both need 101 pixels.
  const bool resized = SurfaceSide(frame.width) != SurfaceSide(this->frame().width) ||
                       SurfaceSide(frame.height) != SurfaceSide(this->frame().height);
  HostView::setFrame(frame);
  if (resized) makeSurface();
}

void CairoHostView::scrollRect(const ViewRect& rect, ViewSize delta) {
  // Works on the surface itself and not on target(), so it moves screen pixels even while drawOnto
  // is running.
  cairo_surface_t* surface = surface_.get();
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  // Whole pixels, clipped to the surface.
  const int left = std::clamp(static_cast<int>(std::floor(rect.x)), 0, width);
  const int top = std::clamp(static_cast<int>(std::floor(rect.y)), 0, height);
  const int right = std::clamp(static_cast<int>(std::ceil(rect.x + rect.width)), 0, width);
  const int bottom = std::clamp(static_cast<int>(std::ceil(rect.y + rect.height)), 0, height);
  // A shift under half a pixel rounds to 0. If that holds both ways, the function returns below
  // without moving or marking anything.
  const int dx = static_cast<int>(std::lround(delta.width));
  const int dy = static_cast<int>(std::lround(delta.height));
  // The part that stays inside the rectangle after the move; the rest is pushed out and lost. Zero
  // or less means that nothing survives, and the whole rectangle is redrawn instead.
  const int columns = right - left - std::abs(dx);
  const int rows = bottom - top - std::abs(dy);
  if ((dx != 0 && dy != 0) || columns <= 0 || rows <= 0) {
    HostView::setNeedsDisplayInRect(rect);
    return;
  }
  if (dx == 0 && dy == 0) return;
  // Cairo must finish pending drawing before the pixels are touched directly, and must be told
  // afterwards, by cairo_surface_mark_dirty, that they changed.
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  constexpr int kBytesPerPixel = 4;
  // The source starts at the left edge for a move right, and |dx| further in for a move left. With
  // left 10 and dx -3, columns from 13 on go to 10.
  const int fromX = dx >= 0 ? left : left - dx;
  const int toX = fromX + dx;
  const auto moveRow = [&](int fromY) {
    // A sideways move copies a row onto itself with an overlap, which memmove allows and memcpy
    // does not.
    std::memmove(data + static_cast<std::ptrdiff_t>(fromY + dy) * stride + toX * kBytesPerPixel,
                 data + static_cast<std::ptrdiff_t>(fromY) * stride + fromX * kBytesPerPixel,
                 static_cast<std::size_t>(columns) * kBytesPerPixel);
  };
  // For a rectangle 50 rows high at 0 and dy -10, rows 10 to 49 go to 0 to 39, and the band marked
  // at the end is the 10 rows from 40.
  const int firstY = dy >= 0 ? top : top - dy;
  // Rows moving down are copied from the bottom up, so none is overwritten first.
  if (dy > 0) {
    for (int y = firstY + rows - 1; y >= firstY; --y) moveRow(y);
  } else {
    for (int y = firstY; y < firstY + rows; ++y) moveRow(y);
  }
  cairo_surface_mark_dirty(surface);
  // One of dx and dy is 0 by now, so exactly one of these cases cuts the rectangle down to the
  // strip on the side the pixels left.
  ViewRect band = rect;
  if (dy > 0) band.height = dy;
  if (dy < 0) band = {rect.x, rect.y + rect.height + dy, rect.width, static_cast<double>(-dy)};
  if (dx > 0) band.width = dx;
  if (dx < 0) band = {rect.x + rect.width + dx, rect.y, static_cast<double>(-dx), rect.height};
  HostView::setNeedsDisplayInRect(band);
}

void CairoHostView::makeSurface() {
  // The old drawing context holds a reference to the old surface, so it goes first. Whatever was
  // drawn is lost, and a pointer taken from surface() before this must be fetched again.
  cairo_.reset();
  surface_.reset(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, SurfaceSide(frame().width), SurfaceSide(frame().height)));
  cairo_.reset(cairo_create(surface_.get()));
  cairo_set_source_rgb(cairo_.get(), 1, 1, 1);
  cairo_paint(cairo_.get());
}

detail::GObject<PangoLayout> CairoHostView::makeLayout(std::u16string_view text) const {
  const bool rightToLeft = isRightToLeftLanguage(language());
  // Set for each layout, because the complex path leaves the shared context right to left.
  // Automatic direction is turned off below, as it would let the text's own letters override this.
  pango_context_set_base_dir(context_.get(), rightToLeft ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR);
  detail::GObject<PangoLayout> layout(pango_layout_new(context_.get()));
  pango_layout_set_auto_dir(layout.get(), FALSE);
  const auto* font = dynamic_cast<const CairoFont*>(selectedFont());
  pango_layout_set_font_description(layout.get(),
                                    font != nullptr ? font->description() : device_.defaultFontDescription());
  if (interCharExtra() != 0) {
    PangoAttrList* attributes = pango_attr_list_new();
    // The attribute has no range set, so it covers the whole text; the list takes it over. An
    // extra of 1 adds 2 points, or 2048 Pango units, per character.
    pango_attr_list_insert(attributes, pango_attr_letter_spacing_new(2 * interCharExtra() * PANGO_SCALE));
    pango_layout_set_attributes(layout.get(), attributes);
    // The layout holds its own reference to the list, so this one is given back.
    pango_attr_list_unref(attributes);
  }
  const std::string utf8 = ToUtf8(text);
  pango_layout_set_text(layout.get(), utf8.data(), static_cast<int>(utf8.size()));
  return layout;
}

detail::GObject<PangoLayout> CairoHostView::makeComplexLayout(std::u16string_view text) const {
  // Paragraph level from the text, right to left when it has no strong letter.
  pango_context_set_base_dir(context_.get(), PANGO_DIRECTION_RTL);
  detail::GObject<PangoLayout> layout(pango_layout_new(context_.get()));
  pango_layout_set_auto_dir(layout.get(), TRUE);
  const auto* font = dynamic_cast<const CairoFont*>(selectedFont());
  // Copied because the family may be replaced, and the font's or the device's own description must
  // stay as it is. An empty family name keeps the font's.
  detail::FontDescription description(
      pango_font_description_copy(font != nullptr ? font->description() : device_.defaultFontDescription()));
  const std::string family = complexLayoutFamily(language(), selectedFont());
  if (!family.empty()) pango_font_description_set_family(description.get(), family.c_str());
  pango_layout_set_font_description(layout.get(), description.get());
  // A finite width means that long text wraps, so callers must reckon with more than one line.
  // Character extra is not applied on this path.
  pango_layout_set_width(layout.get(), static_cast<int>(kComplexLineWidth * PANGO_SCALE));
  pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
  const std::string utf8 = ToUtf8(text);
  pango_layout_set_text(layout.get(), utf8.data(), static_cast<int>(utf8.size()));
  return layout;
}

ViewSize CairoHostView::complexTextExtent(std::u16string_view text) {
  // A leading space is measured apart: its advance is added at the end.
  const bool droppedSpace = text.size() > 1 && text.front() == u' ';
  // Only one space is taken off, and a text that is just a space is measured as it stands. Further
  // leading spaces stay in the layout.
  if (droppedSpace) text.remove_prefix(1);
  const detail::GObject<PangoLayout> layout = makeComplexLayout(text);
  // Only the first line is measured, and the height returned is that of one line, even if the
  // paragraph wraps.
  PangoLayoutLine* line = pango_layout_get_line_readonly(layout.get(), 0);
  double width = 0;
  if (line != nullptr) {
    // Logical extents are used for this language, in keeping with complexLineStarts, which ignores
    // the leftmost glyph for it.
    if (language() == kSyriacLanguage) {
      PangoRectangle logical;
      pango_layout_line_get_extents(line, nullptr, &logical);
      width = FromPangoUnits(logical.width);
    } else {
      // Every visual run, as drawing places them: a line that mixes
      // directions (Hebrew with digits or Latin) has several, and measured
      // by its last alone it would overlap what follows.
      const LineSpan span = LineSpanOf(line, true);
      // The smallest x is never above 0, so a glyph that reaches left of the origin widens the
      // line: end 10 and smallest -2 give 12.
      width = span.end - span.smallest;
    }
  }
  if (droppedSpace) width += droppedSpaceAdvance(layout.get(), line);
  return {width, LineHeight(layout.get())};
}

double CairoHostView::droppedSpaceAdvance(PangoLayout* layout, PangoLayoutLine* line) const {
  // The space's own glyph in the font instance of the face really used, at
  // the layout's size; Pango's measure where the face cannot be read.
  PangoFont* font = line != nullptr ? FirstLogicalFont(line) : nullptr;
  const std::string name = font != nullptr ? PostScriptName(font) : std::string();
  if (!name.empty()) {
    const double size = FromPangoUnits(pango_font_description_get_size(pango_layout_get_font_description(layout)));
    // The name comes from the font Pango picked for the first character, which may be a fallback
    // and not the selected font.
    const CICUFont& instance = device_.fontInstances().icuFontForName(name, static_cast<float>(size));
    // In whole pixels, as the rest of the line is measured.
    if (const std::uint16_t space = instance.mapCharToGlyph(u' '); space != 0) {
      return std::round(instance.getGlyphAdvance(space));
    }
  }
  // Reached when there is no line, no readable name or no space glyph in the face (glyph 0 means
  // missing). This value is not rounded.
  return SpaceAdvance(layout);
}

std::vector<double> CairoHostView::complexLineStarts(PangoLayout* layout, double x) const {
  std::vector<double> starts;
  const int lines = pango_layout_get_line_count(layout);
  for (int i = 0; i < lines; ++i) {
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, i);
    // The same language test as in complexTextExtent: there smallest stays 0, so the third kind of
    // alignment leaves x alone.
    const LineSpan span = LineSpanOf(line, language() != kSyriacLanguage);
    // Cumulative over the lines, as the engine places one line at a time.
    if ((textAlign() & 4) != 0) {
      // This bit is tested first and wins over the others. With x 100 and lines ending at 50 and
      // 30, the lines start at 50 and then at 20.
      x -= span.end;
    } else if ((textAlign() & 8) != 0 || (textAlign() & 2) != 0) {
      // Subtracting a value that is 0 or less moves the line right, which puts its leftmost glyph
      // at x: a smallest of -2 starts the line at x + 2.
      x -= span.smallest;
    }
    starts.push_back(x);
  }
  return starts;
}

void CairoHostView::drawComplexText(std::u16string_view text, const ViewRect& rect) {
  const detail::GObject<PangoLayout> layout = makeComplexLayout(text);
  cairo_t* cr = target();
  // All starts are worked out before the loop, since updating the layout for the target may change
  // its measures between one line and the next.
  const std::vector<double> starts = complexLineStarts(layout.get(), rect.x);
  for (std::size_t i = 0; i < starts.size(); ++i) {
    cairo_save(cr);
    SetColor(cr, textColor());
    // Pango puts a single line's baseline at the current point, so no baseline is subtracted as in
    // drawText. The lines differ in x only and share rect.y.
    cairo_move_to(cr, starts[i], rect.y);
    pango_cairo_update_layout(cr, layout.get());
    // The line is fetched after the update, because a changed context makes Pango lay the text out
    // again and drop the lines it had.
    pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(layout.get(), static_cast<int>(i)));
    cairo_restore(cr);
  }
  // No current point is left for the next drawing to start from.
  cairo_new_path(cr);
}

double CairoHostView::simpleTextStart(PangoLayout* layout, double x) const {
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  // With right alignment x is the text's end: x 100 and a width of 30 start it at 70.
  return alignsFromRight() ? x - static_cast<double>(logical.width) / PANGO_SCALE : x;
}

std::vector<double> CairoHostView::glyphOrigins(std::u16string_view text, const ViewRect& rect) const {
  std::vector<double> origins;
  if (text.empty()) return origins;
  // The choice of path and the start positions must stay the same as in drawText, or the origins
  // reported here would no longer match what is drawn.
  if (requiresComplexLayout(text)) {
    const detail::GObject<PangoLayout> layout = makeComplexLayout(text);
    const std::vector<double> starts = complexLineStarts(layout.get(), rect.x);
    for (std::size_t i = 0; i < starts.size(); ++i) {
      AppendGlyphOrigins(pango_layout_get_line_readonly(layout.get(), static_cast<int>(i)), starts[i], origins);
    }
    return origins;
  }
  const detail::GObject<PangoLayout> layout = makeLayout(text);
  AppendGlyphOrigins(pango_layout_get_line_readonly(layout.get(), 0), simpleTextStart(layout.get(), rect.x), origins);
  return origins;
}

namespace {

// A value's bytes, as they are: the key only tells states apart.
template <class Value>
void AppendBytes(std::string& key, const Value& value) {
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

// Builds a binary key, not a printable one. textExtent and shapedLayout append the text's bytes to
// it, so any new setting that makeLayout reads must be added here, or stale measures would be
// found.
std::string CairoHostView::measureKey() {
  const auto* font = dynamic_cast<const CairoFont*>(selectedFont());
  const PangoFontDescription* description = font != nullptr ? font->description() : device_.defaultFontDescription();
  // A layout measures run after run in one font: its name is written once
  // while the font stays.
  if (description == nullptr) {
    keyFont_.reset();
    keyFontName_.clear();
  } else if (!keyFont_ || !pango_font_description_equal(description, keyFont_.get())) {
    // A copy is kept for comparison, as the selected font and its description may be gone by the
    // next call.
    keyFont_.reset(pango_font_description_copy(description));
    const std::unique_ptr<char, decltype(&g_free)> name(pango_font_description_to_string(description), &g_free);
    keyFontName_ = name != nullptr ? name.get() : "";
  }
  std::string key = keyFontName_;
  key += '|';
  // No matrix on a Pango context means the identity, so it is written as 1, 0, 0, 1 and gives the
  // same key as an explicit identity. The matrix's translation is left out because it does not
  // change a measure.
  const PangoMatrix* matrix = pango_context_get_matrix(context_.get());
  const cairo_font_options_t* options = pango_cairo_context_get_font_options(context_.get());
  AppendBytes(key, interCharExtra());
  // The direction comes from the language and not from the context, whose base direction may be
  // left over from the complex path.
  AppendBytes(key, isRightToLeftLanguage(language()));
  for (const double value : {matrix != nullptr ? matrix->xx : 1.0, matrix != nullptr ? matrix->xy : 0.0,
                             matrix != nullptr ? matrix->yx : 0.0, matrix != nullptr ? matrix->yy : 1.0,
                             pango_cairo_context_get_resolution(context_.get())})
    AppendBytes(key, value);
  AppendBytes(key, options != nullptr ? cairo_font_options_hash(options) : 0UL);
  return key;
}

ViewSize CairoHostView::textExtent(std::u16string_view text) {
  if (requiresComplexLayout(text)) return complexTextExtent(text);
  // The key is made before any layout, so a repeated measure costs no shaping. Complex text
  // returned above and is not kept.
  std::string key = measureKey();
  key.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
  if (auto found = measures_.find(key); found != measures_.end()) return found->second;
  const detail::GObject<PangoLayout> layout = makeLayout(text);
  PangoRectangle logical;
  pango_layout_get_extents(layout.get(), nullptr, &logical);
  const ViewSize size{static_cast<double>(logical.width) / PANGO_SCALE,
                      static_cast<double>(logical.height) / PANGO_SCALE};
  // The whole map is emptied at the limit, with no single entry picked out. Sizes are returned by
  // value, so no caller is left holding a dropped one.
  if (measures_.size() >= kMaxMeasures) measures_.clear();
  measures_.emplace(std::move(key), size);
  return size;
}

// The caller borrows the layout from shaped_ and must not free it. drawText uses it at once and
// does not store it.
PangoLayout* CairoHostView::shapedLayout(std::u16string_view text) {
  std::string key = measureKey();
  key.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
  if (PangoLayout* kept = shaped_.find(key)) {
    // Pango shapes a kept layout again when the view's context changed since
    // (the complex path turns its direction): it must find its own.
    pango_context_set_base_dir(context_.get(),
                               isRightToLeftLanguage(language()) ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR);
    return kept;
  }
  return shaped_.keep(std::move(key), makeLayout(text), text.size());
}

void CairoHostView::drawText(std::optional<std::u16string_view> text, const ViewRect& rect, int angle) {
  // An absent or empty text draws no glyphs, but may still paint the rectangle when emptyTextFill
  // gives a colour.
  if (!text || text->empty()) {
    if (const std::optional<DeviceColor> color = emptyTextFill(rect)) fill(rect, *color);
    return;
  }
  // The complex path places by its own rules and never turns.
  if (requiresComplexLayout(*text)) {
    drawComplexText(*text, rect);
    return;
  }
  PangoLayout* layout = shapedLayout(*text);
  // Taken before the layout is updated for the target, so right alignment uses the same measure as
  // the key stands for.
  const double x = simpleTextStart(layout, rect.x);
  cairo_t* cr = target();
  cairo_save(cr);
  // The order matters: move to the origin, turn, then lift by the baseline along the turned axes.
  // That keeps the baseline's start at (x, rect.y) for any angle; 900 turns the text by 90 degrees
  // so that it runs upwards.
  cairo_translate(cr, x, rect.y);
  // Tenths of a degree, counterclockwise on the screen.
  if (angle != 0) cairo_rotate(cr, -angle / 10.0 * std::numbers::pi / 180.0);
  // Pango draws from the layout's top; the origin is on the baseline.
  cairo_translate(cr, 0, -static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE);
  // Pango draws at the current point, which the saved state does not hold:
  // a point left by the text before would move this one.
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 0);
  SetColor(cr, textColor());
  contextUpdates_.update(cr, layout);
  pango_cairo_show_layout(cr, layout);
  cairo_restore(cr);
}

void CairoHostView::drawImage(const DeviceImage& image, const ViewRect& rect) {
  const auto* cairoImage = dynamic_cast<const CairoImage*>(&image);
  // Images of another backend are ignored, and an empty size must stop here because it is a
  // divisor in the scale below.
  if (cairoImage == nullptr || image.pixelWidth() <= 0 || image.pixelHeight() <= 0) return;
  if (rect.width <= 0 || rect.height <= 0) return;
  cairo_t* cr = target();
  cairo_save(cr);
  // The clip keeps the smoothing at a scaled picture's edges from spilling outside the rectangle.
  cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
  cairo_clip(cr);
  // Moving before scaling puts the picture's corner on the rectangle's corner. A picture 200
  // pixels wide in a rectangle 50 wide is scaled by 0.25. The source is set afterwards, since
  // Cairo fixes its placement by the transform in force at that moment.
  cairo_translate(cr, rect.x, rect.y);
  cairo_scale(cr, rect.width / image.pixelWidth(), rect.height / image.pixelHeight());
  cairo_set_source_surface(cr, cairoImage->surface(), 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

void CairoHostView::fill(const ViewRect& rect, const DeviceColor& color) {
  cairo_t* cr = target();
  cairo_save(cr);
  SetColor(cr, color);
  cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
  cairo_fill(cr);
  cairo_restore(cr);
}

void CairoHostView::drawRectangle(const ViewRect& rect) {
  // Without a fill colour nothing is drawn, unlike frameRect, which falls back to opaque black.
  if (fillColor()) fill(rect, *fillColor());
}

void CairoHostView::frameRect(const ViewRect& rect) {
  cairo_t* cr = target();
  cairo_save(cr);
  SetColor(cr, fillColor().value_or(DeviceColor{0, 0, 0, 1}));
  cairo_set_line_width(cr, 1);
  // The half-pixel inset keeps the 1-wide stroke on whole pixels inside the rectangle. For x 10
  // and width 20 the path runs from 10.5 to 29.5 and covers columns 10 and 29.
  cairo_rectangle(cr, rect.x + 0.5, rect.y + 0.5, rect.width - 1, rect.height - 1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void CairoHostView::line(ViewPoint from, ViewPoint to) { line(from, to, LineAttributes{}); }

void CairoHostView::line(ViewPoint from, ViewPoint to, const LineAttributes& attributes) {
  cairo_t* cr = target();
  cairo_save(cr);
  SetColor(cr, attributes.color);
  cairo_set_line_width(cr, attributes.width);
  // A butt cap ends the line exactly at its end points; round and square caps reach half the line
  // width beyond them.
  cairo_set_line_cap(cr, CairoCap(attributes.cap));
  if (attributes.dashed) {
    // The offset of 0 makes the pattern begin with a full dash at the starting point.
    const double dashes[] = {kDashOn, kDashOff};
    cairo_set_dash(cr, dashes, 2, 0);
  }
  cairo_move_to(cr, from.x, from.y);
  cairo_line_to(cr, to.x, to.y);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Blends a colour over what is there and does not invert the pixels, so a second call lays it on
// again and does not undo the first.
void CairoHostView::invertRect(const ViewRect& rect) { fill(rect, selectionColor_); }

void CairoHostView::drawOnto(cairo_t* cr, const std::function<void()>& paint) {
  // The context is borrowed for the call only. Calls do not nest: an inner one ends by clearing
  // the target, and the rest of the outer paint would go to the surface.
  printTarget_ = cr;
  try {
    paint();
  } catch (...) {
    // A throwing paint gets the same clean-up as a normal end, or later drawing would go to a
    // context that may no longer exist.
    printTarget_ = nullptr;
    pango_cairo_update_context(cairo_.get(), context_.get());
    throw;
  }
  printTarget_ = nullptr;
  // Layouts drawn there took that target's transformation into the shared
  // context: the screen's measures come back.
  pango_cairo_update_context(cairo_.get(), context_.get());
}

std::vector<std::byte> CairoHostView::pngData() const {
  // Reads the surface, so drawings sent elsewhere by drawOnto are not in the picture. A failed
  // encoding gives an empty vector.
  cairo_surface_flush(surface_.get());
  return surfacePng(surface_.get());
}

void CairoHostView::writePng(const std::filesystem::path& path) const {
  const std::vector<std::byte> png = pngData();
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // Flushing before the test brings out errors that the stream's buffer would hide until it
  // closes. A file that did not open fails here too.
  if (png.empty() || !out.flush()) throw Error("cannot write the picture '" + path.string() + "'");
}

std::uint32_t CairoHostView::pixelRgba(int x, int y) const {
  cairo_surface_t* surface = surface_.get();
  cairo_surface_flush(surface);
  // Tested before the row address is formed, since a coordinate outside would point beyond the
  // pixel data.
  if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(surface) || y >= cairo_image_surface_get_height(surface)) {
    return 0;
  }
  const unsigned char* row =
      cairo_image_surface_get_data(surface) + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface);
  // Cairo keeps ARGB32 as native-endian 32-bit words, so reading whole words makes the shifts
  // below right on any byte order.
  const std::uint32_t argb = reinterpret_cast<const std::uint32_t*>(row)[x];
  const unsigned a = argb >> 24;
  // Undoes the premultiplication with rounding: alpha 128 and a stored 64 give (16320 + 64) / 128
  // = 128. Alpha 0 has no colour to recover and would divide by zero, so it gives 0.
  auto straight = [a](unsigned c) { return a == 0 ? 0u : std::min(255u, (c * 255 + a / 2) / a); };
  return (straight((argb >> 16) & 0xFF) << 24) | (straight((argb >> 8) & 0xFF) << 16) | (straight(argb & 0xFF) << 8) |
         a;
}

}  // namespace platform
