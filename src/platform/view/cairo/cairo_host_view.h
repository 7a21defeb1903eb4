// A host view of the image backend: draws into an image surface of its frame's
// size (one pixel per point), white at first. Each text call is a one-line
// Pango layout with the selected font, the text colour, kerning of twice the
// character extra and a right-to-left base direction for right-to-left
// languages; line breaking and run order stay with the layout engine.
// Complex text (HostView::requiresComplexLayout) is shaped as a paragraph
// instead, measured by the whole line its visual runs make and placed by its
// line end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/view/cairo/cairo_device.h"
#include "platform/view/cairo/cairo_handles.h"
#include "platform/view/cairo/shaped_layouts.h"
#include "platform/view/host_view.h"

namespace platform {

class CairoHostView : public HostView {
 public:
  CairoHostView(const CairoDevice& device, ViewRect frame);

  // A new size makes a new, white surface.
  void setFrame(const ViewRect& frame) override;
  // Moves the pixels inside the rectangle and marks the band it uncovers
  // (the whole rectangle when it moves both ways, or further than its size).
  void scrollRect(const ViewRect& rect, ViewSize delta) override;

  ViewSize textExtent(std::u16string_view text) override;
  void drawText(std::optional<std::u16string_view> text, const ViewRect& rect, int angle) override;
  void drawImage(const DeviceImage& image, const ViewRect& rect) override;
  void drawRectangle(const ViewRect& rect) override;
  using HostView::drawRectangle;
  void frameRect(const ViewRect& rect) override;
  using HostView::frameRect;
  void line(ViewPoint from, ViewPoint to) override;
  void line(ViewPoint from, ViewPoint to, const LineAttributes& attributes) override;
  void invertRect(const ViewRect& rect) override;
  // Where drawText (unturned) puts the glyphs of the text at the rectangle
  // with the current text state: the x of each glyph's origin on the
  // surface, in visual order.
  std::vector<double> glyphOrigins(std::u16string_view text, const ViewRect& rect) const;
  // The colour invertRect lays over the text: kInversionColor until a host
  // gives its desktop's selection colour (half covering).
  void setSelectionColor(const DeviceColor& color) { selectionColor_ = color; }
  const DeviceColor& selectionColor() const { return selectionColor_; }

  // Runs `paint` with every drawing going to `cr` instead of the surface,
  // measured as on the screen: the page of a print operation gets vector
  // text and shapes at its own resolution.
  void drawOnto(cairo_t* cr, const std::function<void()>& paint);

  cairo_surface_t* surface() const { return surface_.get(); }
  std::vector<std::byte> pngData() const;
  // Throws platform::Error when the file cannot be written.
  void writePng(const std::filesystem::path& path) const;
  // Straight (not premultiplied) red, green, blue and alpha of one pixel;
  // 0 outside the surface.
  std::uint32_t pixelRgba(int x, int y) const;

 private:
  void makeSurface();
  // A one-line layout of the text with the current text state.
  detail::GObject<PangoLayout> makeLayout(std::u16string_view text) const;
  // The complex path: the paragraph shaped whole, 6000 points wide, in the
  // complex family at the font's size, its direction from its text.
  detail::GObject<PangoLayout> makeComplexLayout(std::u16string_view text) const;
  ViewSize complexTextExtent(std::u16string_view text);
  // The advance of a leading space left out of a complex measure, from the
  // font instance of the face the line starts in.
  double droppedSpaceAdvance(PangoLayout* layout, PangoLayoutLine* line) const;
  // Where each line of a complex layout starts when its text is drawn from x.
  std::vector<double> complexLineStarts(PangoLayout* layout, double x) const;
  void drawComplexText(std::u16string_view text, const ViewRect& rect);
  // Where a one-line layout starts when its text is drawn from x.
  double simpleTextStart(PangoLayout* layout, double x) const;
  // What a one-line measure depends on besides the text: the font, the
  // character extra, the direction and the context's transform, font
  // options and resolution (a draw or a print page may change those).
  std::string measureKey();
  // A one-line layout of the text in the current state for drawing, kept
  // shaped for the next paint.
  PangoLayout* shapedLayout(std::u16string_view text);
  void fill(const ViewRect& rect, const DeviceColor& color);
  cairo_t* target() const { return printTarget_ != nullptr ? printTarget_ : cairo_.get(); }

  const CairoDevice& device_;
  detail::GObject<PangoContext> context_;
  detail::CairoSurface surface_;
  detail::Cairo cairo_;
  DeviceColor selectionColor_ = kInversionColor;
  cairo_t* printTarget_ = nullptr;  // not owned; set only inside drawOnto
  // One-line measures already made: a layout measures the same words in the
  // same fonts over and over, and each measure shapes the text anew. Keyed
  // by measureKey() and the text; emptied when it reaches kMaxMeasures.
  static constexpr std::size_t kMaxMeasures = 8192;
  std::unordered_map<std::string, ViewSize> measures_;
  // The font of the last key and its name in the key.
  detail::FontDescription keyFont_;
  std::string keyFontName_;
  ShapedLayouts shaped_;
  ContextUpdates contextUpdates_;
};

// Whether a language id (its primary language) is written right to left.
bool isRightToLeftLanguage(std::uint16_t languageId);

}  // namespace platform
