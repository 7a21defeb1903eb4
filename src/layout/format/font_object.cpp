#include "layout/format/font_object.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "core/log/log.h"
#include "layout/format/log_font.h"
#include "layout/format/selected_font.h"
#include "layout/winsys/dc.h"
#include "text/fontmaps/font_map_list.h"

namespace {

std::int32_t ClampToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// The face as a NUL-terminated string even when all 32 bytes are used.
std::string FaceOf(const FontDescription& font) {
  return std::string(font.faceName, strnlen(font.faceName, sizeof font.faceName));
}

}  // namespace

std::int32_t ScaledFontHeight(std::int32_t height, int zoom, int resolution) {
  if (height == 0) return 0;
  return ClampToInt32(-(std::int64_t{zoom} * resolution * height / 144000));
}

CFontObject::CFontObject(const FontDescription* record, int resolution, int zoom, CFontTable* owner)
    : owner_(owner), record_(record != nullptr ? *record : DefaultLogFont()), zoom_(zoom), printerZoom_(zoom) {
  SetScale(nullptr, zoom, resolution, false);
}

CFontObject::~CFontObject() = default;

void CFontObject::SetScale(CDC* dc, int zoom, int resolution, bool create) {
  screenFont_.reset();
  zoom_ = zoom;
  resolution_ = resolution;
  FontDescription working = record_;
  fontMap_ = FindUnicodeFontMap(FaceOf(working).c_str());
  if (!create) return;

  auto font = std::make_unique<CFont>();
  working.height = ScaledFontHeight(working.height, zoom, resolution);
  working.underline = 0;
  if (working.width != 0) {
    const std::int32_t percent = working.width;
    working.width = 0;
    if (dc == nullptr) {
      // Without a context there is no average width to take a share of.
    } else {
      CFont natural;
      natural.CreateFontIndirect(&working);
      TextMetric metrics;
      {
        SelectedFont selection(dc, &natural);
        if (!dc->GetTextMetrics(&metrics)) metrics.tmAveCharWidth = 0;
      }
      working.width = ClampToInt32(std::int64_t{percent} * metrics.tmAveCharWidth / 100);
    }
  }
  if (!font->CreateFontIndirect(&working)) {
    if (LogLevelEnabled(kLogError)) LogMessage(kLogError, "SetScale", "err Couldn't CreateFontIndirect().");
    return;
  }
  screenFont_ = std::move(font);
}

CFont* CFontObject::GetFont(CDC* dc) {
  if (screenFont_ == nullptr) SetScale(dc, zoom_, resolution_, true);
  return screenFont_.get();
}
