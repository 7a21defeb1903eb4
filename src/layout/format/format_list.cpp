#include "layout/format/format_list.h"

#include "layout/winsys/dc.h"
#include "text/fontmaps/unicode_font_map.h"

CFormat* CFormatList::Add(std::unique_ptr<CFormat> format) {
  format->SetOwnerList(this);
  if (format->GetIndex() == -1) format->SetIndex(GetCount());
  formats_.push_back(std::move(format));
  return formats_.back().get();
}

CFormat* CFormatList::GetFormat(int number) const {
  if (number < 0 || number >= GetCount()) return nullptr;
  return formats_[static_cast<std::size_t>(number)].get();
}

void CFormatList::SetResolution(int resolution) {
  if (resolution == -1) {
    const CDC screen;
    resolution = screen.GetDeviceCaps(1);
  }
  fontTable_.SetResolution(resolution);
  zoom_ = 100;
  secondZoom_ = 100;
}

CFormat& GetDefaultFormat() {
  // Never destroyed: its font may belong to a device that is gone by exit.
  static CFormat* const format = [] {
    auto* made = new CFormat();
    if (made->GetFontMap() == nullptr) made->SetFontMap(&CUnicodeFontMap::Utf8Map());
    return made;
  }();
  return *format;
}
