#include <cstdint>
#include <iterator>
#include <string>

#include "core/port/utf16_text.h"
#include "layout/format/font_map.h"
#include "layout/format/font_object.h"
#include "layout/format/format_list.h"
#include "layout/format/language_tags.h"
#include "layout/format/log_font.h"
#include "layout/format/special_fonts.h"
#include "layout/title/title.h"

namespace {

// The face the default font stands in for.
constexpr std::string_view kStandardFace = "Times New Roman";

std::string Utf8Of(std::u16string_view text) { return Utf16TextToUtf8(std::u16string(text).c_str()); }

// The primary language of a format's language identifier for each script
// the user may give a family.
struct ScriptLanguage {
  std::u16string_view tag;
  std::uint16_t primary;
};
constexpr ScriptLanguage kScriptLanguages[] = {
    {kLanguageTagGreek, 0x08}, {kLanguageTagHebrew, 0x0D}, {kLanguageTagSyriac, 0x5A}};
constexpr std::uint16_t kPrimaryLanguageMask = 0x03FF;

// The primary language of the tag; 0 for a script without one.
std::uint16_t PrimaryLanguage(std::u16string_view tag) {
  for (const ScriptLanguage& script : kScriptLanguages) {
    if (script.tag == tag) return script.primary;
  }
  return 0;
}

// The stored face of the format's logical font ("*" faces unresolved).
std::string StoredFace(const CFormat& format) {
  const CFontObject* font = format.GetFontObject();
  return font != nullptr ? FaceName(font->GetFontRecord()) : std::string();
}

// Gives `face` to the entries of the font-name table that `takes` (index,
// entry) chooses; answers whether one changed.
template <typename Takes>
bool SetEntryFaces(CFontMap& names, std::string_view face, Takes takes) {
  bool changed = false;
  for (int i = 0; i < names.GetCount(); ++i) {
    CFontMapEntry* entry = names.GetAt(i);
    if (entry->GetFace() == face || !takes(i, *entry)) continue;
    entry->SetFace(std::string(face));
    changed = true;
  }
  return changed;
}

void SetStoredFace(CFormatList& list, CFormat& format, std::string_view face) {
  FontDescription record = format.GetFontObject()->GetFontRecord();
  SetFaceName(record, face);
  format.CreateFonts(list.GetFontTable(), record, list.GetResolution(), list.GetZoom());
}

}  // namespace

void CTitle::SetFormatList(std::unique_ptr<CFormatList> list) {
  formatList_ = std::move(list);
  loadedFormatFaces_.clear();
  scriptFormats_.clear();
  scriptEntries_.clear();
}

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
  return SetEntryFaces(formatList_->GetFontMap(), Utf8Of(face), [language](int, const CFontMapEntry& entry) {
    return IsSpecialFontOfLanguage(SpecialFontKey(entry.GetLoadedFace()), language);
  });
}

bool CTitle::ReplaceLoadedFace(std::string_view loadedFace, std::string_view newFace) {
  if (formatList_ == nullptr) return false;
  return SetEntryFaces(formatList_->GetFontMap(), newFace, [loadedFace](int, const CFontMapEntry& entry) {
    return EqualNoCase(entry.GetLoadedFace(), loadedFace);
  });
}

bool CTitle::SetDefaultFont(std::u16string_view face) {
  if (defaultFont_.view() == face) return false;
  defaultFont_ = unicode::ustring(face.data(), static_cast<unicode::ustring::size_type>(face.size()));
  if (formatList_ == nullptr) return false;
  const std::string wanted = Utf8Of(face);
  bool changed = SetEntryFaces(formatList_->GetFontMap(), wanted, [this](int i, const CFontMapEntry& entry) {
    return !scriptEntries_.contains(i) && EqualNoCase(entry.GetLoadedFace(), kStandardFace);
  });
  // Formats may name the standard face themselves rather than through an
  // entry; their text follows the default font too.
  for (int i = 0; i < formatList_->GetCount(); ++i) {
    CFormat* format = formatList_->GetFormat(i);
    if (format->GetFontObject() == nullptr || scriptFormats_.contains(i)) continue;
    const std::string face = StoredFace(*format);
    const auto loaded = loadedFormatFaces_.find(i);
    const std::string& original = loaded != loadedFormatFaces_.end() ? loaded->second : face;
    if (!EqualNoCase(original, kStandardFace) || face == wanted) continue;
    loadedFormatFaces_.try_emplace(i, face);
    SetStoredFace(*formatList_, *format, wanted);
    changed = true;
  }
  // Fonts already made keep the old family until they are made again.
  if (changed) formatList_->SetZoom(formatList_->GetZoom());
  return changed;
}

bool CTitle::SetScriptFont(std::u16string_view language, std::u16string_view family) {
  const std::uint16_t primary = PrimaryLanguage(language);
  if (formatList_ == nullptr || primary == 0 || family.empty()) return false;
  bool changed = SubstituteFontForLanguage(language, family);
  const std::string wanted = Utf8Of(family);
  CFontMap& names = formatList_->GetFontMap();
  for (int i = 0; i < formatList_->GetCount(); ++i) {
    CFormat* format = formatList_->GetFormat(i);
    if ((format->GetLanguage() & kPrimaryLanguageMask) != primary || format->GetFontObject() == nullptr) continue;
    const std::string face = StoredFace(*format);
    if (!face.empty() && face[0] == '*') {
      // The entry the format names is the language's too.
      const int index = names.Find(face.substr(1));
      CFontMapEntry* entry = names.GetAt(index);
      if (entry == nullptr) continue;
      scriptEntries_.insert(index);
      if (entry->GetFace() != wanted) {
        entry->SetFace(wanted);
        changed = true;
      }
      continue;
    }
    if (face.empty()) continue;
    scriptFormats_.insert(i);
    if (face == wanted) continue;
    loadedFormatFaces_.try_emplace(i, face);
    SetStoredFace(*formatList_, *format, wanted);
    changed = true;
  }
  // Fonts already made keep the old family until they are made again.
  if (changed) formatList_->SetZoom(formatList_->GetZoom());
  return changed;
}

bool CTitle::ResetFontMap() {
  if (formatList_ == nullptr) return false;
  CFontMap& names = formatList_->GetFontMap();
  const std::string defaultFace = Utf8Of(defaultFont_.view());
  // The face text loaded in `face` rests in: the default font stands for the
  // standard face.
  const auto resting = [&defaultFace](const std::string& face) {
    return !defaultFace.empty() && EqualNoCase(face, kStandardFace) ? defaultFace : face;
  };
  bool changed = false;
  for (int i = 0; i < names.GetCount(); ++i) {
    CFontMapEntry* entry = names.GetAt(i);
    std::string face = entry->GetLoadedFace();
    if (!defaultFace.empty() && EqualNoCase(face, kStandardFace)) {
      face = defaultFace;
    } else {
      SubstituteSpecialFont(face);
    }
    if (entry->GetFace() == face) continue;
    entry->SetFace(std::move(face));
    changed = true;
  }
  for (auto at = loadedFormatFaces_.begin(); at != loadedFormatFaces_.end();) {
    const std::string face = resting(at->second);
    CFormat* format = formatList_->GetFormat(at->first);
    if (format != nullptr && format->GetFontObject() != nullptr && StoredFace(*format) != face) {
      SetStoredFace(*formatList_, *format, face);
      changed = true;
    }
    at = face == at->second ? loadedFormatFaces_.erase(at) : std::next(at);
  }
  scriptFormats_.clear();
  scriptEntries_.clear();
  if (changed) formatList_->SetZoom(formatList_->GetZoom());
  return changed;
}
