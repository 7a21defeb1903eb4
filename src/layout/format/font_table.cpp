#include "layout/format/font_table.h"

#include "layout/format/log_font.h"

CFontObject* CFontTable::FindFont(const FontDescription& record) const {
  for (const auto& font : fonts_) {
    if (SameLogFont(font->GetFontRecord(), record)) return font.get();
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
