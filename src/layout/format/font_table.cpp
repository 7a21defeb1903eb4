#include "layout/format/font_table.h"

#include <string_view>

#include "layout/format/log_font.h"

CFontObject* CFontTable::FindFont(const FontDescription& record) const {
  for (const auto& font : fonts_) {
    if (SameLogFont(font->GetFontRecord(), record)) return font.get();
  }
  // An object whose face resolved through the name table keeps character
  // set 1; the request it was made for still finds it.
  if (record.faceName[0] == '*' && record.charSet != 1 &&
      fontMap_.Find(std::string_view(FaceName(record)).substr(1)) >= 0) {
    FontDescription resolved = record;
    resolved.charSet = 1;
    for (const auto& font : fonts_) {
      if (SameLogFont(font->GetFontRecord(), resolved)) return font.get();
    }
  }
  return nullptr;
}

CFontObject* CFontTable::GetFont(const FontDescription& record, int resolution, int zoom) {
  if (CFontObject* found = FindFont(record)) return found;
  fonts_.push_back(std::make_unique<CFontObject>(&fontMap_, &record, resolution, zoom, this));
  return fonts_.back().get();
}

void CFontTable::SetZoom(int zoom) {
  for (const auto& font : fonts_) font->SetScale(nullptr, zoom, resolution_, false);
}
