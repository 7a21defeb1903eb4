/*
 * Owns a list of formats together with the font table that their fonts come from. FindOrAdd
 * answers a request for a full set of attributes with an equal format or appends a new one, and
 * ApplyChange ends there after laying a change over a copy of a base format's values. Zoom and
 * resolution belong to the whole list, and new fonts are brought to its zoom. The pointers handed
 * out stay good while the list grows, but not past Clear, which Load calls first.
 */
#include "layout/format/format_list.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/log/log.h"
#include "files/input/file.h"
#include "files/input/read_values.h"
#include "layout/format/format_kind_colors.h"
#include "layout/format/format_output.h"
#include "layout/format/log_font.h"
#include "layout/format/rtf_table_sink.h"
#include "layout/winsys/dc.h"
#include "text/fontmaps/font_map_list.h"
#include "text/fontmaps/unicode_font_map.h"

namespace {

// The least a format record takes: version, flags, colour, language, offset,
// the narrow logical font and the second-font marker.
constexpr std::size_t kLeastFormatRecordBytes = 2 + 4 + 4 + 2 + 2 + 50 + 2;

// The flags that ApplyChange sets one by one. kOwnValueMask holds the same bits for clearing, so a
// flag added to one belongs in the other as well.
constexpr std::uint32_t kOwnValueFlags[] = {0x1,   0x2,   0x4,   0x8,   0x10000, 0x10, 0x20,
                                            0x100, 0x80, 0x400, 0x1000, 0x800, 0x200};
constexpr std::uint32_t kOwnValueMask = 0x1 | 0x2 | 0x4 | 0x8 | 0x10000 | 0x10 | 0x20 | 0x100 | 0x80 | 0x400 |
                                        0x1000 | 0x800 | 0x200;
constexpr std::uint32_t kSetFace = 0x1000000;
constexpr std::uint32_t kSetHeight = 0x2000000;
constexpr std::uint32_t kSetLanguage = 0x40000000;
constexpr std::uint32_t kEffects2 = 0xF9F;
constexpr std::uint32_t kColoredLines2 = 0x4000 | 0x8000 | 0x10000 | 0x20000 | 0x40000;
constexpr std::uint32_t kClearableLines2 = 0x4000 | 0x10000 | 0x20000 | 0x40000;

// The flags a format takes from its logical font besides those asked for.
std::uint32_t StyleFlagsOf(const FontDescription& font) {
  // Only exact values count: a weight of 600 adds no kBold. FindOrAdd depends on these being the
  // flags a newly made format gets from its font.
  std::uint32_t flags = 0;
  if (font.weight == 700) flags |= CFormat::kBold;
  if (font.italic == 1) flags |= CFormat::kItalic;
  if (font.underline == 1) flags |= CFormat::kUnderline;
  if (font.strikeOut == 1) flags |= CFormat::kStrikeOut;
  return flags;
}

}  // namespace

int CFormatList::Load(input::File& file) {
  Clear();
  SetResolution(-1);
  input::PositionGuard guard(file);
  try {
    // This value is not used, but it has to be read to reach the font map behind it.
    input::ReadValue<std::uint16_t>(file);
    GetFontMap().Read(file);
    const auto count = input::ReadValue<std::uint16_t>(file);
    // The least record size comes to 66 bytes. The count is checked against it before reserve sets
    // memory aside for that many formats.
    input::CheckItemCount(file, count, kLeastFormatRecordBytes);
    GetFontMap().Add("Hack_Hebrew", "Lucida Grande", "Lucida Grande");
    formats_.reserve(count);
    for (std::uint16_t i = 0; i < count; ++i) Add(CFormat::Load(file, fontTable_, GetResolution()));
  } catch (...) {
    // A failed read leaves an empty list, not a partly filled one, and the exception goes on to
    // the caller.
    Clear();
    throw;
  }
  guard.keep();
  zoom_ = 100;
  secondZoom_ = 100;
  return GetCount();
}

void CFormatList::Clear() {
  // The formats point to font objects of the table, so they go before the fonts do.
  formats_.clear();
  fontTable_.DeleteAll();
  fontTable_.GetFontMap().RemoveAll();
  zoom_ = 100;
  secondZoom_ = 100;
}

CFormat* CFormatList::Add(std::unique_ptr<CFormat> format) {
  format->SetOwnerList(this);
  // A format that brings its own index keeps it. Otherwise the index is the place it is about to
  // take: the third format gets 2.
  if (format->GetIndex() == -1) format->SetIndex(GetCount());
  formats_.push_back(std::move(format));
  return formats_.back().get();
}

CFormat* CFormatList::GetFormat(int number) const {
  if (number < 0 || number >= GetCount()) return nullptr;
  return formats_[static_cast<std::size_t>(number)].get();
}

CFormat* CFormatList::FindOrAdd(const FontDescription& font, std::uint32_t flags, COLORREF color,
                                std::uint16_t language, std::uint16_t offset, COLORREF backColor,
                                std::int32_t fourth, bool create, std::uint32_t flags2, COLORREF color2,
                                COLORREF color3) {
  // The default is turned into a real colour here, before the comparison. A later change of the
  // default therefore leaves formats already made as they are.
  if (color == CFormat::kNoColor) color = DefaultFormatColor(flags);
  // Formats are compared by font object, so a font the table does not have cannot belong to a
  // match and the scan is skipped.
  if (const CFontObject* fontObject = fontTable_.FindFont(font)) {
    // A made format adds the font's styles to its flags: compare with those,
    // or asking again would add the same format again.
    const std::uint32_t madeFlags = flags | StyleFlagsOf(font);
    for (const auto& format : formats_) {
      if (format->GetFontObject() == fontObject && format->GetFlags() == madeFlags && format->GetFlags2() == flags2 &&
          format->GetTextColor() == color && format->GetBackColor() == backColor &&
          format->GetEffectColor2() == color2 && format->GetEffectColor() == color3 &&
          format->GetLanguage() == language && format->GetOffset() == offset && format->GetCharSpacing() == fourth) {
        return format.get();
      }
    }
  }
  if (!create) return nullptr;
  auto made = std::make_unique<CFormat>(&fontTable_, font, flags, color, GetResolution(), language, offset, backColor,
                                        fourth, flags2, color2, color3);
  made->SetIndex(GetCount());
  // The list may be zoomed already, and a new font has to match the formats beside it. Fonts that
  // have the zoom are not scaled again.
  for (CFontObject* fontObject : {made->GetFontObject(), made->GetSmallFontObject(), made->GetCapsFontObject()}) {
    if (fontObject != nullptr && fontObject->GetZoom() != zoom_) {
      fontObject->SetScale(nullptr, zoom_, GetResolution(), false);
    }
  }
  return Add(std::move(made));
}

CFormat* CFormatList::FindOrAddFromRecord(const FormatRecord& record, bool create) {
  // The attributes a record lacks are filled with fixed values, so only formats without second
  // flags and with both effect colours 0xFFFFFF can match.
  return FindOrAdd(record.font, record.flags, record.color, record.language, record.offset, record.backColor,
                   record.fourth, create, 0, 0xFFFFFF, 0xFFFFFF);
}

// Works on copies of the base's values, as other runs may share the base format. Setting comes
// before clearing, so a flag named in both words ends up cleared. Bold, italic, underline and
// strike-out live both in the font record and in the flags, and the two are changed together
// because FindOrAdd compares both.
CFormat* CFormatList::ApplyChange(const CFormat& base, const CFormatChange& change) {
  const std::uint32_t set = change.setFlags;
  const std::uint32_t clear = change.clearFlags;
  FontDescription font = base.GetFontObject() != nullptr ? base.GetFontObject()->GetFontRecord() : DefaultLogFont();
  std::uint32_t flags = base.GetFlags();
  std::uint32_t flags2 = base.GetFlags2();
  COLORREF color = base.GetTextColor();
  COLORREF backColor = base.GetBackColor();
  std::uint16_t language = base.GetLanguage();
  std::uint16_t offset = base.GetOffset();
  std::int32_t fourth = base.GetCharSpacing();
  COLORREF color2 = base.GetEffectColor2();
  COLORREF color3 = base.GetEffectColor();

  for (const std::uint32_t flag : kOwnValueFlags) {
    if ((set & flag) == 0) continue;
    flags |= flag;
    // Setting one of the two does not take away the other, so a change from raised to lowered also
    // has to name kRaised in its clear flags.
    if (flag == CFormat::kRaised || flag == CFormat::kLowered) offset = change.offset;
    if (flag == CFormat::kCharSpacing) fourth = change.fourth;
  }
  // A change without a source font keeps the face and height.
  const FontDescription* source = change.fontSource != nullptr ? &change.fontSource->GetFontRecord() : nullptr;
  if ((set & kSetFace) != 0 && source != nullptr) std::memcpy(font.faceName, source->faceName, sizeof font.faceName);
  // Asking for a height rules out scaling, even when there is no source font to take it from.
  if ((set & kSetHeight) != 0) {
    if (source != nullptr) font.height = source->height;
  } else if (change.sizePercent >= 10 && change.sizePercent <= 400) {
    // A height of 240 at 150 percent becomes 360; fractions are dropped. The product is taken in
    // 64 bits so that it cannot overflow.
    font.height = static_cast<std::int32_t>(std::int64_t{font.height} * change.sizePercent / 100);
  }
  if ((set & CFormat::kBold) != 0) {
    font.weight = 700;
    flags |= CFormat::kBold;
  }
  if ((set & CFormat::kItalic) != 0) {
    font.italic = 1;
    flags |= CFormat::kItalic;
  }
  if ((set & CFormat::kSlanted) != 0) flags |= CFormat::kSlanted;
  if ((set & CFormat::kStrikeOut) != 0) {
    font.strikeOut = 1;
    flags |= CFormat::kStrikeOut;
  }
  if ((change.setFlags2 & kEffects2) != 0) {
    flags2 |= change.setFlags2 & kEffects2;
    color3 = change.color3;
  }
  if ((set & CFormat::kUnderline) != 0) {
    font.underline = 1;
    flags |= CFormat::kUnderline;
  }
  flags |= set & (CFormat::kDoubleUnderline | CFormat::kOverline);
  if ((set & CFormat::kTextColor) != 0) {
    flags |= CFormat::kTextColor;
    color = change.color;
  }
  if ((set & CFormat::kBackground) != 0) {
    flags |= CFormat::kBackground;
    backColor = change.backColor;
  }
  if ((change.setFlags2 & kColoredLines2) != 0) {
    flags2 |= change.setFlags2 & kColoredLines2;
    color2 = change.color2;
  }
  if ((set & kSetLanguage) != 0) language = change.language;

  flags &= ~(clear & kOwnValueMask);
  if ((clear & CFormat::kBold) != 0) {
    // Clearing bold gives the normal weight 400, whatever weight the base had.
    font.weight = 400;
    flags &= ~CFormat::kBold;
  }
  if ((clear & CFormat::kItalic) != 0) {
    font.italic = 0;
    flags &= ~CFormat::kItalic;
  }
  if ((clear & CFormat::kStrikeOut) != 0) {
    font.strikeOut = 0;
    flags &= ~CFormat::kStrikeOut;
  }
  if ((clear & CFormat::kUnderline) != 0) {
    font.underline = 0;
    flags &= ~CFormat::kUnderline;
  }
  flags &= ~(clear & (CFormat::kSlanted | CFormat::kDoubleUnderline | CFormat::kOverline | CFormat::kTextColor |
                      CFormat::kBackground));
  flags2 &= ~(change.clearFlags2 & kClearableLines2);

  // Since create is true, a combination not yet in the list is added. A change that alters nothing
  // finds the base's equal.
  return FindOrAdd(font, flags, color, language, offset, backColor, fourth, true, flags2, color2, color3);
}

void CFormatList::SetZoom(int zoom) {
  zoom_ = zoom;
  fontTable_.SetZoom(zoom);
  fontTable_.GetFontMap().SetZoom(zoom);
  for (const auto& format : formats_) {
    // A format keeps its own pointer to the font map, so it is taken anew from the font once the
    // table and the map list have the new zoom.
    if (format->GetFontObject() != nullptr) format->SetFontMap(format->GetFontObject()->GetFontMap());
  }
}

void CFormatList::ReplaceFace(std::string_view oldFace, std::string_view newFace) {
  for (const auto& format : formats_) {
    CFontObject* fontObject = format->GetFontObject();
    if (fontObject == nullptr) continue;
    FontDescription font;
    // Takes a copy, as the fonts are about to be made anew from it with only the face changed. The
    // format itself stays in place, so its number and pointers to it remain good.
    fontObject->GetFontRecord(&font);
    if (FaceName(font) != oldFace) continue;
    SetFaceName(font, newFace);
    format->CreateFonts(fontTable_, font, GetResolution(), zoom_);
    format->SetFontMap(format->GetFontObject()->GetFontMap());
  }
}

void CFormatList::ClearMarks() {
  for (const auto& format : formats_) format->ClearMarks();
}

const char* RtfFamilyName(std::uint8_t pitchAndFamily) {
  // The family is in the upper four bits and the pitch in the lower ones: 0x22 gives 2, "swiss".
  // Values without a name here, 0 among them, become "nil".
  switch (pitchAndFamily >> 4) {
    case 1:
      return "roman";
    case 2:
      return "swiss";
    case 3:
      return "modern";
    case 4:
      return "script";
    case 5:
      return "decor";
    default:
      return "nil";
  }
}

void CFormatList::WriteFontTable(RtfTableSink& sink) {
  for (const auto& format : formats_) {
    format->SetOwnerList(this);
    FontDescription font;
    if (format->GetFontObject() != nullptr) {
      format->GetFontObject()->GetFontRecord(&font);
    } else {
      // A format without a font still adds its entry, with the family of the default font.
      font = DefaultLogFont();
    }
    sink.AddFont(format_output::RtfFaceName(*format).c_str(), RtfFamilyName(font.pitchAndFamily));
    sink.AddColor(format->GetTextColor());
  }
}

void CFormatList::SetResolution(int resolution) {
  if (resolution == -1) {
    const CDC screen;
    resolution = screen.GetDeviceCaps(1);
  }
  fontTable_.SetResolution(resolution);
  // A new resolution drops the zoom set before, so SetZoom has to be called after this, not ahead
  // of it.
  zoom_ = 100;
  secondZoom_ = 100;
}

CFormat& GetDefaultFormat() {
  // Never destroyed: its font may belong to a device that is gone by exit.
  static CFormat* const format = new CFormat();
  // Its map belongs to the language table, which may be unloaded and loaded
  // again: a map found before that would be freed, so it is found anew.
  static std::uint64_t generation = 0;
  static bool resolved = false;
  if (!resolved || generation != fontmap::FontMapGeneration()) {
    CFontObject* font = format->GetFontObject();
    // The refresh has to come first, or GetFontMap would hand back the map found earlier.
    if (font != nullptr) font->RefreshFontMap();
    CUnicodeFontMap* map = font != nullptr ? font->GetFontMap() : nullptr;
    // Without a font or a map of its own the format falls back to UTF-8, so its map is not null.
    format->SetFontMap(map != nullptr ? map : &CUnicodeFontMap::Utf8Map());
    generation = fontmap::FontMapGeneration();
    resolved = true;
  }
  return *format;
}

void MergeRunFormat(CFormat& /*format*/, const CFormat& /*next*/) { VESTAMAR_PORT_NOTICE(); }
