/*
 * Turns a stored logical font into a drawing font for one zoom and resolution. Construction and
 * zoom changes only record the scale and look up the character map; GetFont makes the drawing font
 * when none is held, by calling SetScale with create set. A "*" face is resolved afresh on each
 * SetScale, so a changed name entry shows in the drawing font only after the next one.
 */
#include "layout/format/font_object.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "core/log/log.h"
#include "core/log/loglib.h"
#include "layout/format/font_map.h"
#include "layout/format/font_table.h"
#include "layout/format/log_font.h"
#include "layout/format/selected_font.h"
#include "layout/format/special_fonts.h"
#include "layout/winsys/dc.h"
#include "text/fontmaps/font_map_list.h"

namespace {

std::int32_t ClampToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::int32_t ScaledFontHeight(std::int32_t height, int zoom, int resolution) {
  if (height == 0) return 0;
  // 144000 is 1440 twips per inch times 100 percent. A height of 240 at zoom 100 and 96 dpi gives
  // 100 * 96 * 240 / 144000 = 16, returned as -16.
  return ClampToInt32(-(std::int64_t{zoom} * resolution * height / 144000));
}

CFontObject::CFontObject(CFontMap* names, const FontDescription* record, int resolution, int zoom, CFontTable* owner)
    : names_(names),
      owner_(owner),
      record_(record != nullptr ? *record : DefaultLogFont()),
      zoom_(zoom),
      printerZoom_(zoom) {
  FontDescription resolved;
  GetFontRecord(&resolved);
  export_ = ::IsExportFont(FaceName(resolved));
  SetScale(nullptr, zoom, resolution, false);
}

CFontObject::CFontObject(const FontDescription* record, int resolution, int zoom, CFontTable* owner)
    : CFontObject(owner != nullptr ? &owner->GetFontMap() : nullptr, record, resolution, zoom, owner) {}

CFontObject::~CFontObject() = default;

bool CFontObject::GetFontRecord(FontDescription* out) const {
  *out = record_;
  if (record_.faceName[0] != '*' || names_ == nullptr) return false;
  const std::string face = FaceName(record_);
  // A failed Find gives -1, for which GetAt answers null, so one check covers both.
  const CFontMapEntry* entry = names_->GetAt(names_->Find(std::string_view(face).substr(1)));
  if (entry == nullptr) return false;
  SetFaceName(*out, entry->GetFace());
  return true;
}

FontDescription CFontObject::RefreshFontMap() {
  FontDescription working;
  // Changes the stored record, which CFontTable::FindFont allows for; working was copied before
  // this and keeps the character set it had.
  if (GetFontRecord(&working)) record_.charSet = 1;
  fontMap_ = FindUnicodeFontMap(FaceName(working).c_str());
  return working;
}

void CFontObject::SetScale(CDC* dc, int zoom, int resolution, bool create) {
  // Dropped first, so every early return below leaves no font and the next GetFont tries again.
  screenFont_.reset();
  zoom_ = zoom;
  resolution_ = resolution;
  FontDescription working = RefreshFontMap();
  if (!create) return;

  std::unique_ptr<CFont> font;
  try {
    font = std::make_unique<CFont>();
  } catch (const std::bad_alloc&) {
    LOGLIB_EVENT("SetScale", "err CFontObject::SetScale( " << zoom << " ) caught CMemoryException.\n");
    return;
  }
  working.height = ScaledFontHeight(working.height, zoom, resolution);
  working.underline = 0;
  if (working.width != 0) {
    const std::int32_t percent = working.width;
    // Width 0 asks for the natural width at the height already scaled above; that average is what
    // the percentage applies to. 50 percent of an average of 8 gives 4.
    working.width = 0;
    if (dc == nullptr) {
      // Without a context there is no average width to take a share of.
    } else {
      CFont natural;
      natural.CreateFontIndirect(&working);
      TextMetric metrics;
      {
        // The inner scope ends the selection before natural is destroyed, so the context does not
        // keep a deleted font.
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
  if (dc != nullptr && dc->IsPrinting()) {
    // No printer fonts are made here.
    VESTAMAR_PORT_NOTICE();
    return nullptr;
  }
  if (screenFont_ == nullptr) SetScale(dc, zoom_, resolution_, true);
  return screenFont_.get();
}
