/*
 * Turns engine colours and font descriptions into the backend objects that brushes and fonts hold.
 * Creating a font maps the description's height and weight to a size and a weight step, then asks
 * the current device up to three times and stores the outcome, null included.
 */
#include "layout/winsys/gdi_objects.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/log/log.h"
#include "platform/view/device.h"

CBrush::CBrush(int /*style*/, COLORREF color) {
  if (LogLevelEnabled(kLogDebug)) LogMessage(kLogDebug, "Port", "Need to implement!");
  CreateSolidBrush(color);
}

bool CBrush::CreateSolidBrush(COLORREF color) {
  color_ = ColorFromRGB(color);
  return true;
}

FontDescription MakeFontDescription(std::string_view face, std::int32_t height, std::int32_t weight, bool italic) {
  FontDescription d;
  d.height = height;
  d.weight = weight;
  d.italic = italic ? 1 : 0;
  // The array starts zeroed and its last byte is never written, so the name is always terminated.
  face.copy(d.faceName, std::min(face.size(), sizeof d.faceName - 1));
  return d;
}

bool CFont::CreateFontIndirect(const FontDescription* description) {
  if (description == nullptr) return false;
  const FontDescription& d = *description;
  // A name that fills all 32 bytes has no terminator: read no further.
  const std::string face(d.faceName, strnlen(d.faceName, sizeof d.faceName));
  if (d.underline != 0 && LogLevelEnabled(kLogDebug)) LogMessage(kLogDebug, "Port", "Font wants to be underline!");
  if (d.strikeOut != 0 && LogLevelEnabled(kLogDebug)) LogMessage(kLogDebug, "Port", "Font wants to be strikeout!");

  platform::Device& device = platform::currentDevice();
  const double height = static_cast<double>(d.height);
  // Negated as a double, so even the lowest 32-bit height cannot overflow: -12 and 12 both give
  // 12.
  const double size = height == 0 ? device.systemFontSize() : (height < 0 ? -height : height);
  // Weights 400 and 699 give 0 and 700 gives 1; a weight left at 0 gives -1.
  const int step = d.weight <= 399 ? -1 : (d.weight > 699 ? 1 : 0);

  using Lookup = platform::FontRequest::Lookup;
  std::unique_ptr<platform::DeviceFont> font = device.makeFont({face, size, d.italic != 0, step, Lookup::kFamily});
  if (font == nullptr) font = device.makeFont({face, size, d.italic != 0, step, Lookup::kFaceName});
  if (font == nullptr) font = device.makeFont({kFallbackFace, size, d.italic != 0, step, Lookup::kBestMatch});
  // This destroys the font held before, so a font still selected in a host view must not be
  // created anew.
  font_ = std::move(font);
  return true;
}
