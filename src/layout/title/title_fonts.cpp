#include <string>

#include "core/port/utf16_text.h"
#include "layout/format/font_map.h"
#include "layout/format/format_list.h"
#include "layout/format/special_fonts.h"
#include "layout/title/title.h"

namespace {

std::string Utf8Of(std::u16string_view text) { return Utf16TextToUtf8(std::u16string(text).c_str()); }

}  // namespace

void CTitle::SetFormatList(std::unique_ptr<CFormatList> list) { formatList_ = std::move(list); }

bool CTitle::RefreshFonts(bool resetScale, bool substitute) {
  if (formatList_ == nullptr) return false;
  CFontMap& names = formatList_->GetFontMap();
  bool changed = false;
  for (int i = 0; i < names.GetCount(); ++i) {
    CFontMapEntry* entry = names.GetAt(i);
    if (entry->GetFace() != entry->GetLoadedFace()) {
      entry->SetFace(entry->GetLoadedFace());
      changed = true;
    }
    if (!substitute) continue;
    std::string face = entry->GetFace();
    if (SubstituteSpecialFont(face)) {
      entry->SetFace(std::move(face));
      changed = true;
    }
  }
  if (resetScale) {
    names.SetZoom(100);
    formatList_->SetZoom(100);
    changed = true;
  }
  return changed;
}

bool CTitle::SubstituteFontForLanguage(std::u16string_view language, std::u16string_view face) {
  if (formatList_ == nullptr) return false;
  // UTF-8, not the low byte of each unit: non-Latin face names stay whole.
  const std::string wanted = Utf8Of(face);
  CFontMap& names = formatList_->GetFontMap();
  bool changed = false;
  for (int i = 0; i < names.GetCount(); ++i) {
    CFontMapEntry* entry = names.GetAt(i);
    if (entry->GetFace() == wanted) continue;
    if (IsSpecialFontOfLanguage(SpecialFontKey(entry->GetLoadedFace()), language)) {
      entry->SetFace(wanted);
      changed = true;
    }
  }
  return changed;
}

bool CTitle::ReplaceLoadedFace(std::string_view loadedFace, std::string_view newFace) {
  if (formatList_ == nullptr) return false;
  CFontMap& names = formatList_->GetFontMap();
  bool changed = false;
  for (int i = 0; i < names.GetCount(); ++i) {
    CFontMapEntry* entry = names.GetAt(i);
    if (!EqualNoCase(entry->GetLoadedFace(), loadedFace) || entry->GetFace() == newFace) continue;
    entry->SetFace(std::string(newFace));
    changed = true;
  }
  return changed;
}

bool CTitle::SetDefaultFont(std::u16string_view face) {
  if (defaultFont_.view() == face) return false;
  defaultFont_ = unicode::ustring(face.data(), static_cast<unicode::ustring::size_type>(face.size()));
  return ReplaceLoadedFace("Times New Roman", Utf8Of(face));
}
