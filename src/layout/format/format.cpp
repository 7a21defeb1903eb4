/*
 * Builds text formats, from a file record or from given values, and measures text in them. A
 * format takes its main, small and small-capitals fonts from a shared font table, or owns a single
 * font when there is no table. Measuring follows one path: set the language, pick font and
 * character map, select the font, put the text in its case form, then ask the context for the
 * extent. The table's fonts are borrowed, so the table must outlive the formats made from it.
 */
#include "layout/format/format.h"

#include <algorithm>
#include <array>
#include <string>

#include "files/input/file.h"
#include "files/input/read_values.h"
#include "layout/format/font_object.h"
#include "layout/format/font_table.h"
#include "layout/format/format_text.h"
#include "layout/format/log_font.h"
#include "layout/format/selected_font.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/wnd.h"
#include "text/fontmaps/unicode_font_map.h"
#include "text/langtable/language.h"
#include "text/lstring/lstring.h"

namespace {

constexpr int kDefaultResolution = 96;
constexpr int kDefaultZoom = 100;
constexpr int kWindowTextColor = 8;

// Old records name language ids that are English.
std::uint16_t ReplacedLanguage(std::uint16_t id) {
  const bool english =
      (id >= 0x0101 && id <= 0x0107) || id == 0x0708 || (id >= 0x0711 && id <= 0x0716) || id == 0x0720 || id == 0x0721;
  return english ? 0x0409 : id;
}

// A height of 0 is 12 points; a height below a point is 6 points.
std::int32_t ReplacedHeight(std::int32_t height) {
  if (height == 0) return 240;
  if (height >= 1 && height <= 19) return 120;
  // Heights are in twips, 20 to a point, so 20 and above pass unchanged, as do negative heights.
  return height;
}

// lfHeight × percent / 100, toward zero, without overflow.
FontDescription Shrunk(const FontDescription& font, int percent) {
  FontDescription copy = font;
  // Only the height changes, so the copy keeps the face and character set: 240 at 75 percent
  // becomes 180.
  copy.height = static_cast<std::int32_t>(std::int64_t{font.height} * percent / 100);
  return copy;
}

CFont* FontOf(CFontObject* font, CDC* dc) { return font != nullptr ? font->GetFont(dc) : nullptr; }

// With a map the text is measured as the bytes it maps to, otherwise as 16-bit text. Callers must
// have selected the font already.
CSize Measure(CDC* dc, const CLString& text, CUnicodeFontMap* map) {
  if (text.IsEmpty()) return {};
  if (map != nullptr) {
    const std::string bytes = format_text::MappedBytes(text, map);
    return dc->GetTextExtent(bytes.data(), static_cast<int>(bytes.size()));
  }
  return dc->GetTextExtent(text, text.GetLength());
}

// Sets the character extra of a spaced format for a scope.
class CharacterExtra {
 public:
  // For a format without spacing dc_ stays null, and neither the constructor nor the destructor
  // touches the context's setting.
  CharacterExtra(CDC* dc, bool spaced, std::int32_t twips) : dc_(spaced ? dc : nullptr) {
    if (dc_ != nullptr) previous_ = dc_->SetTextCharacterExtra(TwipsToPixelsX(dc_, twips));
  }
  CharacterExtra(const CharacterExtra&) = delete;
  CharacterExtra& operator=(const CharacterExtra&) = delete;
  ~CharacterExtra() {
    if (dc_ != nullptr) dc_->SetTextCharacterExtra(previous_);
  }

 private:
  CDC* dc_;
  int previous_ = 0;
};

}  // namespace

CFormat::CFormat()
    : m_pFont(new CFontObject(nullptr, kDefaultResolution, kDefaultZoom, nullptr)),
      m_crText(GetSysColor(kWindowTextColor)) {
  // This is a copy of the pointer: when the font object looks its map up again, the format keeps
  // the old one until SetFontMap is called.
  m_pFontMap = m_pFont->GetFontMap();
}

CFormat::CFormat(CFontTable* fontTable, const FontDescription& logFont, std::uint32_t flags, COLORREF textColor,
                 int resolution, std::uint16_t language, std::uint16_t offset, COLORREF backColor,
                 std::int32_t charSpacing, std::uint32_t flags2, COLORREF effectColor2, COLORREF effectColor)
    : m_dwFlags(flags),
      m_bOwnsFont(false),
      m_crText(textColor),
      m_crBack(backColor),
      m_wLanguage(language),
      m_wOffset(offset),
      m_nCharSpacing(charSpacing),
      m_dwFlags2(flags2),
      m_crEffect2(effectColor2),
      m_crEffect(effectColor) {
  // These lines only add flags. A bit passed in by the caller stays set even when the logical font
  // lacks the property.
  if (logFont.weight == 700) m_dwFlags |= kBold;
  if (logFont.italic == 1) m_dwFlags |= kItalic;
  if (logFont.underline == 1) m_dwFlags |= kUnderline;
  if (logFont.strikeOut == 1) m_dwFlags |= kStrikeOut;
  if (fontTable != nullptr) {
    CreateFonts(*fontTable, logFont, resolution, kDefaultZoom);
  } else {
    // A format outside any title keeps its font itself.
    m_pFont = new CFontObject(&logFont, resolution, kDefaultZoom, nullptr);
    // No small or small-capitals font is made on this path, so GetDrawFont and GetTextExtent fall
    // back to the main font.
    m_bOwnsFont = true;
  }
  m_pFontMap = m_pFont->GetFontMap();
}

CFormat::~CFormat() {
  // Fonts from a table belong to that table and must not be deleted here.
  if (m_bOwnsFont) delete m_pFont;
}

std::unique_ptr<CFormat> CFormat::Load(input::File& file, CFontTable& fontTable, int resolution) {
  // Kept so that a failed read can put the file back at the start of the record before the error
  // goes on to the caller.
  const io::offset_t start = file.position();
  try {
    const auto version = input::ReadValue<std::uint16_t>(file);
    const auto flags = input::ReadValue<std::uint32_t>(file);
    const auto textColor = input::ReadValue<std::uint32_t>(file);
    const COLORREF backColor = version >= 2 ? input::ReadValue<std::uint32_t>(file) : 0xFFFFFF;
    const std::uint16_t language = ReplacedLanguage(input::ReadValue<std::uint16_t>(file));
    const auto offset = input::ReadValue<std::uint16_t>(file);
    // Read as a signed 16-bit value, so a negative spacing keeps its sign when widened.
    const std::int32_t spacing = version >= 4 ? input::ReadValue<std::int16_t>(file) : 0;
    const std::uint32_t stored = version >= 4 ? input::ReadValue<std::uint32_t>(file) : 0;
    const LogFontForm form = version < 3 ? LogFontForm::kNarrow : LogFontForm::kWide;
    FontDescription logFont = ReadLogFont(file, form);
    logFont.height = ReplacedHeight(logFont.height);
    // The second font is read only to move past it; without this the next record would be read
    // from the wrong position.
    if (input::ReadValue<std::uint16_t>(file) == 1) ReadLogFont(file, form);

    // The table is touched only now, with the whole record read, which is why a short record adds
    // no fonts to it.
    auto format = std::make_unique<CFormat>(&fontTable, logFont, flags, textColor, resolution, language, offset,
                                            backColor, spacing, 0, 0xFFFFFF, 0xFFFFFF);
    format->m_dwStored = stored;
    return format;
  } catch (...) {
    file.seek(start);
    throw;
  }
}

void CFormat::CreateFonts(CFontTable& fontTable, const FontDescription& logFont, int resolution, int zoom) {
  if (m_bOwnsFont) delete m_pFont;
  m_pFont = fontTable.GetFont(logFont, resolution, zoom);
  m_bOwnsFont = false;
  // The previous small fonts belong to a table, so the pointers are cleared and nothing is
  // deleted.
  m_pSmallFont = nullptr;
  m_pCapsFont = nullptr;
  // Points at the font the small capitals are derived from. With a height of 240, a script format
  // gets a small font of 180 and capitals of 144; without script the capitals are 192. The
  // variable small is declared outside the block because this pointer may still refer to it
  // afterwards.
  const FontDescription* last = &logFont;
  FontDescription small;
  // The superscript and subscript bits have the same values in both flag words, so the two can be
  // combined before the test.
  if (((m_dwFlags | m_dwFlags2) & (kSuperscript | kSubscript)) != 0) {
    small = Shrunk(logFont, 75);
    m_pSmallFont = fontTable.GetFont(small, resolution, zoom);
    last = &small;
  }
  if (IsSmallCaps()) m_pCapsFont = fontTable.GetFont(Shrunk(*last, 80), resolution, zoom);
}

void CFormat::GetDrawFont(CDC* dc, CFont** font, CUnicodeFontMap** fontMap) const {
  const bool script = ((m_dwFlags | m_dwFlags2) & (kSuperscript | kSubscript)) != 0 && m_pSmallFont != nullptr;
  // The script flags alone are not enough: they may be set on a format that has no small font.
  if (font != nullptr) *font = FontOf(script ? m_pSmallFont : m_pFont, dc);
  if (fontMap != nullptr) *fontMap = m_pFontMap != nullptr && !m_pFontMap->IsUtf8() ? m_pFontMap : nullptr;
}

void CFormat::GetMetrics(CDC* dc, int* ascent, int* descent) {
  // Zero means not measured yet, so a failed measurement is tried again on the next call. The
  // cache does not record the context or scale it came from; call ResetMetrics after either
  // changes.
  if (dc != nullptr && (m_nAscent == 0 || m_nDescent == 0)) {
    dc->SetLanguage(m_wLanguage);
    dc->SelectObject(FontOf(m_pFont, dc));
    TextMetric metrics;
    if (dc->GetTextMetrics(&metrics)) {
      m_nAscent = metrics.tmAscent;
      m_nDescent = metrics.tmDescent;
      // Lowering wins when both flags are set. Offset 12 at 96 dpi adds 8 pixels to the descent,
      // or to the ascent for a raise.
      if ((m_dwFlags & kLowered) != 0) {
        m_nDescent += GetOffsetPixels(m_wOffset);
      } else if ((m_dwFlags & kRaised) != 0) {
        m_nAscent += GetOffsetPixels(m_wOffset);
      }
    }
  }
  if (ascent != nullptr) *ascent = m_nAscent;
  if (descent != nullptr) *descent = m_nDescent;
}

int CFormat::GetAscent(CDC* dc) {
  int ascent = 0;
  GetMetrics(dc, &ascent, nullptr);
  return ascent;
}

int CFormat::GetDescent(CDC* dc) {
  int descent = 0;
  GetMetrics(dc, nullptr, &descent);
  return descent;
}

int CFormat::GetCapHeight(CDC* dc) const {
  if (dc == nullptr) return 0;
  dc->SetLanguage(m_wLanguage);
  SelectedFont selection(dc, FontOf(m_pFont, dc));
  return dc->GetCapHeight();
}

void CFormat::GetScriptShift(CDC* dc, int* shift, int* smallHeight) const {
  int full = 0;
  int small = 0;
  if (dc != nullptr) {
    {
      // The inner scope puts the earlier font back before the small one is selected, so each
      // selection undoes only its own change.
      SelectedFont selection(dc, FontOf(m_pFont, dc));
      full = dc->GetTextExtent("ABC", 3).cy;
    }
    SelectedFont selection(dc, FontOf(m_pSmallFont != nullptr ? m_pSmallFont : m_pFont, dc));
    small = dc->GetTextExtent("ABC", 3).cy;
  }
  // Heights of 20 and 15 give a shift of 5. Without a small font both measurements use the main
  // font and the shift is 0.
  if (shift != nullptr) *shift = full - small;
  if (smallHeight != nullptr) *smallHeight = small;
}

int CFormat::GetOffsetPixels(int offset) const {
  const int resolution = m_pFont != nullptr ? m_pFont->GetResolution() : kDefaultResolution;
  // There are 144 half-points to an inch, so 12 of them at 96 dpi are 12 * 96 / 144 = 8 pixels.
  // The product is taken in 64 bits and the division drops any fraction.
  return static_cast<int>(std::int64_t{offset} * resolution / 144);
}

CSize CFormat::GetTextExtent(CDC* dc, const CLString& text, int count) const {
  const int n = format_text::ClampedCount(text, count);
  if (dc == nullptr || n == 0) return {};
  // Set before any measuring so that the spacing counts in the widths, and restored on return. The
  // font selected below, by contrast, stays selected.
  CharacterExtra extra(dc, (m_dwFlags & kCharSpacing) != 0, m_nCharSpacing);
  dc->SetLanguage(m_wLanguage);
  CFont* font = nullptr;
  CUnicodeFontMap* map = nullptr;
  GetDrawFont(dc, &font, &map);
  dc->SelectObject(font);

  CSize size;
  if (IsSmallCaps()) {
    // The height comes from the main font, still selected here; the pieces below add only their
    // widths.
    size.cy = dc->GetTextExtent("A", 1).cy;
    CFont* caps = m_pCapsFont != nullptr ? FontOf(m_pCapsFont, dc) : font;
    for (const format_text::Piece& piece : format_text::SmallCapsPieces(text, n)) {
      CLString part = text.Mid(piece.start, piece.count);
      // Lower-case pieces are measured as capitals in the smaller font, the others as they stand
      // in the main font.
      if (piece.lower) part.MakeUpper();
      dc->SelectObject(piece.lower ? caps : font);
      size.cx += Measure(dc, part, map).cx;
    }
  } else {
    size = Measure(dc, format_text::Prepared(text, n, format_text::CaseFormOf(m_dwFlags, m_dwFlags2)), map);
  }
  if ((m_dwFlags & (kRaised | kLowered)) != 0) size.cy += GetOffsetPixels(m_wOffset);
  return size;
}

int CFormat::FitChars(CDC* dc, const CLString& text, int count, int width) const {
  const int n = format_text::ClampedCount(text, count);
  if (dc == nullptr || n == 0) return 0;
  if (IsSmallCaps()) {
    // Each prefix measured as drawn: the pieces change font.
    for (int i = 1; i <= n; ++i) {
      // The first prefix that is too wide ends the search: with prefix widths 10, 20 and 31 and a
      // width of 25, the third fails and the answer is 2. It is 0 when even the first character
      // does not fit.
      if (GetTextExtent(dc, text, i).cx > width) return i - 1;
    }
    return n;
  }
  CharacterExtra extra(dc, (m_dwFlags & kCharSpacing) != 0, m_nCharSpacing);
  dc->SetLanguage(m_wLanguage);
  CFont* font = nullptr;
  CUnicodeFontMap* map = nullptr;
  GetDrawFont(dc, &font, &map);
  dc->SelectObject(font);
  const CLString prepared = format_text::Prepared(text, n, format_text::CaseFormOf(m_dwFlags, m_dwFlags2));
  // The drawing layer answers below the count: a text that fits whole is
  // found by measuring it.
  if (map != nullptr) {
    const std::string bytes = format_text::MappedBytes(prepared, map);
    const int size = static_cast<int>(bytes.size());
    if (dc->GetTextExtent(bytes.data(), size).cx <= width) return n;
    // The fit is counted in mapped bytes, so it is capped at the number of characters asked about.
    return std::min(n, FitTextInWidth(dc, bytes.data(), size, width));
  }
  if (dc->GetTextExtent(prepared, n).cx <= width) return n;
  return FitTextInWidthLayout(dc, prepared, n, width);
}

bool CFormat::IsTurnedOn(const CFormat* base, std::uint32_t mask) const {
  // One shared bit is enough to answer false: for mask 3, a 1 here and a 2 in the base do not
  // count as turned on.
  return (m_dwFlags & mask) != 0 && (base == nullptr || (base->m_dwFlags & mask) == 0);
}

bool CFormat::IsTurnedOn2(const CFormat* base, std::uint32_t mask) const {
  return (m_dwFlags2 & mask) != 0 && (base == nullptr || (base->m_dwFlags2 & mask) == 0);
}

bool IsRightToLeftLanguage(int languageId) {
  // The id is compared again so that only an exact match decides; for any other answer the fixed
  // list below is used.
  if (const CLanguage* language = CLanguage::FindLanguage(languageId);
      language != nullptr && language->GetId() == languageId) {
    return language->GetDirection() == CLanguage::kRightToLeft;
  }
  static constexpr std::array<int, 11> kRightToLeftIds = {0x040D, 0x180D, 0x06C0, 0x12C0, 0x100D, 0x0B0D,
                                                          0x06D0, 0x12D0, 0x02C9, 0x0401, 0x045A};
  return std::find(kRightToLeftIds.begin(), kRightToLeftIds.end(), languageId) != kRightToLeftIds.end();
}
