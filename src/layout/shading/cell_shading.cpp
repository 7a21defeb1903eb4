/*
 * Paints one rectangle of a drawing context from a pattern number and two colours. FillShading
 * replaces missing colours with system colours, then either has ShadingBrush turn the pattern into
 * one brush for a single fill, or hands a gradient to FillGradient. That cuts the rectangle into
 * 32 strips and calls FillShading again for each with a plain tint, so the recursion is one level
 * deep. The context's state is changed just around the actual fill.
 */
#include "layout/shading/cell_shading.h"

#include <memory>

#include "layout/winsys/dc.h"
#include "layout/winsys/gdi_objects.h"
#include "layout/winsys/wnd.h"

namespace {

constexpr int kTransparentMode = 1;
constexpr int kOpaqueMode = 2;
constexpr int kGradientBands = 32;
constexpr int kSysColorWindow = 5;
constexpr int kSysColorWindowText = 8;

// background + (foreground - background) × share / 10000 in each channel.
std::int32_t Tint(std::int32_t foreground, std::int32_t background, std::int32_t share) {
  std::int32_t tint = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const std::int32_t f = (foreground >> shift) & 0xFF;
    const std::int32_t b = (background >> shift) & 0xFF;
    // Each channel is mixed apart, so no borrow spills into its neighbour. The division truncates
    // towards zero: foreground 0, background 255 and share 2500 give 255 - 63 = 192.
    tint |= ((b + (f - b) * share / 10000) & 0xFF) << shift;
  }
  return tint;
}

// i thirty-seconds of a length, truncated; in 64 bits so no rectangle overflows.
std::int32_t Split(std::int64_t length, int i) { return static_cast<std::int32_t>(length * i / kGradientBands); }

// Band by band from the background towards the foreground; colours are
// resolved already, so the first band is the plain background.
void FillGradient(const CellShading& shading, CDC* dc, int left, int top, int right, int bottom, unsigned flags) {
  const std::int64_t width = static_cast<std::int64_t>(right) - left;
  const std::int64_t height = static_cast<std::int64_t>(bottom) - top;
  for (int i = 1; i <= kGradientBands; ++i) {
    // The shares run from 0 in the first band through 5000 in the 17th to 9687 in the last. They
    // stay below kShadingSolid, so a band is never a gradient itself and the recursion ends.
    const CellShading band{kShadingSolid * (i - 1) / kGradientBands, shading.foreground, shading.background};
    switch (shading.pattern) {
      case 12000:
        // A band starts at the same truncated edge where its neighbour ends, so rounding leaves no
        // gap: a height of 100 gives edges 0, 3, 6 and so on to 100. In a height under 32 some
        // bands are empty.
        FillShading(band, dc, left, top + Split(height, i - 1), right, top + Split(height, i), flags);
        break;
      case 12001:
        FillShading(band, dc, left + Split(width, i - 1), top, left + Split(width, i), bottom, flags);
        break;
      case 12002:
        FillShading(band, dc, left, bottom - Split(height, i), right, bottom - Split(height, i - 1), flags);
        break;
      default:
        FillShading(band, dc, right - Split(width, i), top, right - Split(width, i - 1), bottom, flags);
        break;
    }
  }
}

// The brush for a pattern with resolved colours, or none when nothing is drawn.
std::unique_ptr<CBrush> ShadingBrush(std::int32_t pattern, std::int32_t foreground, std::int32_t background,
                                     bool transparent) {
  if (pattern == kShadingClear) {
    if (transparent) return nullptr;
    return std::make_unique<CBrush>(static_cast<COLORREF>(background));
  }
  if (pattern == kShadingSolid) return std::make_unique<CBrush>(static_cast<COLORREF>(foreground));
  if (pattern >= kShadingFirstHatch && pattern <= kShadingLastHatch) {
    return std::make_unique<CBrush>(pattern - kShadingFirstHatch, static_cast<COLORREF>(foreground));
  }
  if (pattern > kShadingClear && pattern < kShadingSolid) {
    return std::make_unique<CBrush>(static_cast<COLORREF>(Tint(foreground, background, pattern)));
  }
  return nullptr;
}

}  // namespace

void FillShading(const CellShading& shading, CDC* dc, int left, int top, int right, int bottom, unsigned flags) {
  if (dc == nullptr) return;
  // Has to test the colour as passed in, before -1 is replaced below. The bands of a gradient
  // carry resolved colours, so this is false for them and their first band is painted even with
  // the flag set.
  const bool transparent = shading.background == -1 && (flags & kShadingTransparentBackground) != 0;
  const std::int32_t foreground =
      shading.foreground == -1 ? static_cast<std::int32_t>(GetSysColor(kSysColorWindowText)) : shading.foreground;
  const std::int32_t background =
      shading.background == -1 ? static_cast<std::int32_t>(GetSysColor(kSysColorWindow)) : shading.background;

  if (shading.pattern >= kShadingFirstGradient && shading.pattern <= kShadingLastGradient) {
    FillGradient({shading.pattern, foreground, background}, dc, left, top, right, bottom, flags);
    return;
  }
  const std::unique_ptr<CBrush> brush = ShadingBrush(shading.pattern, foreground, background, transparent);
  // Leaving here, before the context is touched, means there is nothing to restore.
  if (brush == nullptr) return;

  const int oldMode = dc->SetBkMode(transparent ? kTransparentMode : kOpaqueMode);
  const COLORREF oldBackground = dc->SetBkColor(static_cast<COLORREF>(background));
  const COLORREF oldText = dc->SetTextColor(static_cast<COLORREF>(foreground));
  const CRect rect{left, top, right, bottom};
  dc->FillRect(&rect, brush.get());
  dc->SetTextColor(oldText);
  dc->SetBkColor(oldBackground);
  dc->SetBkMode(oldMode);
}
