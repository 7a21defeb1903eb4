// CFormat: how a piece of text looks (font, colours, language, position,
// case, spacing, lines and effects) and how text is measured and drawn in it
// through a drawing context. A title's formats are read from its style chunk
// into its format list (format_list.h); runs and styles point into it.
//
// The format record, little-endian:
//
//   field              | size     | meaning
//   -------------------+----------+------------------------------------------
//   version v          | 2        |
//   flags              | 4        | m_dwFlags
//   text colour        | 4        | m_crText
//   background colour  | 4        | only when v >= 2, else 0xFFFFFF
//   language           | 2        | 0x0101-0x0107, 0x0708, 0x0711-0x0716,
//                      |          | 0x0720, 0x0721 read as 1033
//   offset             | 2        | half-points, flags 0x04 and 0x08
//   character spacing  | 2        | signed twips, only when v >= 4, else 0
//   stored value       | 4        | only when v >= 4, else 0; kept
//   logical font       | 50 or 60 | narrow before v 3 (log_font.h); a height
//                      |          | of 0 reads as 240, of 1 to 19 as 120
//   second font        | 2        | 1: a second logical font follows, which
//                      |          | is read and dropped
#pragma once

#include <cstdint>
#include <memory>

#include "core/collections/object.h"
#include "layout/winsys/color.h"
#include "layout/winsys/gdi_objects.h"
#include "layout/winsys/geometry.h"

class CDC;
class CFont;
class CFontObject;
class CFontTable;
class CFormatList;
class CLString;
class CUnicodeFontMap;

namespace input {
class File;
}

class CFormat : public CObject {
 public:
  // Format flags (m_dwFlags).
  static constexpr std::uint32_t kSuperscript = 0x00000001;
  static constexpr std::uint32_t kSubscript = 0x00000002;
  static constexpr std::uint32_t kRaised = 0x00000004;
  static constexpr std::uint32_t kLowered = 0x00000008;
  static constexpr std::uint32_t kAllCaps = 0x00000010;
  static constexpr std::uint32_t kSmallCaps = 0x00000020;
  static constexpr std::uint32_t kTextColor = 0x00000040;
  static constexpr std::uint32_t kHotColor = 0x00000080;
  static constexpr std::uint32_t kSearchHitColor = 0x00000100;
  static constexpr std::uint32_t kWordsOfChristColor = 0x00000200;
  static constexpr std::uint32_t kGreen = 0x00000400;
  static constexpr std::uint32_t kBlue = 0x00000800;
  static constexpr std::uint32_t kNavy = 0x00001000;
  static constexpr std::uint32_t kBackground = 0x00004000;
  static constexpr std::uint32_t kCharSpacing = 0x00010000;
  static constexpr std::uint32_t kSlanted = 0x00020000;
  static constexpr std::uint32_t kDoubleUnderline = 0x00040000;
  static constexpr std::uint32_t kOverline = 0x00080000;
  static constexpr std::uint32_t kBold = 0x04000000;
  static constexpr std::uint32_t kItalic = 0x08000000;
  static constexpr std::uint32_t kStrikeOut = 0x10000000;
  static constexpr std::uint32_t kUnderline = 0x20000000;

  // Second flags (m_dwFlags2).
  static constexpr std::uint32_t kSuperscript2 = 0x00000001;
  static constexpr std::uint32_t kSubscript2 = 0x00000002;
  static constexpr std::uint32_t kAllCaps2 = 0x00000004;
  static constexpr std::uint32_t kLowerCase2 = 0x00000008;
  static constexpr std::uint32_t kSmallCaps2 = 0x00000010;
  static constexpr std::uint32_t kGlow2 = 0x00000080;
  static constexpr std::uint32_t kOutline2 = 0x00000100;
  static constexpr std::uint32_t kShadow2 = 0x00000200;
  static constexpr std::uint32_t kEmboss2 = 0x00000400;
  static constexpr std::uint32_t kEngrave2 = 0x00000800;
  static constexpr std::uint32_t kBackground2 = 0x00004000;
  static constexpr std::uint32_t kHalo2 = 0x00008000;
  static constexpr std::uint32_t kColoredUnderline2 = 0x00010000;
  static constexpr std::uint32_t kColoredDoubleUnderline2 = 0x00020000;
  static constexpr std::uint32_t kUnderline2 = 0x00040000;

  static constexpr COLORREF kNoColor = 0xFFFFFFFF;

  // Text colour of the drawing layer, white background, language 1033; a
  // font object of its own with the default logical font at 96 dpi, zoom 100.
  CFormat();
  // Bold, italic, underline and strike-out of the logical font add their
  // flags; the fonts come from the table.
  CFormat(CFontTable* fontTable, const FontDescription& logFont, std::uint32_t flags, COLORREF textColor,
          int resolution, std::uint16_t language, std::uint16_t offset, COLORREF backColor, std::int32_t charSpacing,
          std::uint32_t flags2, COLORREF effectColor2, COLORREF effectColor);
  CFormat(const CFormat&) = delete;
  CFormat& operator=(const CFormat&) = delete;
  ~CFormat() override;
  MFCObjectType GetObjectType() const override { return MFCObjectType::Format; }

  // Reads one format record (above) and makes its fonts in the table at zoom
  // 100. A short record throws the file layer's overrun error and leaves the
  // table as it was.
  static std::unique_ptr<CFormat> Load(input::File& file, CFontTable& fontTable, int resolution);

  // The main font from the table; a 75 % copy for superscript and subscript;
  // an 80 % copy of the last one made for small capitals.
  void CreateFonts(CFontTable& fontTable, const FontDescription& logFont, int resolution, int zoom);

  // The small font for superscript and subscript, else the main one; the map,
  // or null for the UTF-8 map (the text goes as 16-bit text then).
  void GetDrawFont(CDC* dc, CFont** font, CUnicodeFontMap** fontMap) const;

  // Ascent and descent of the main font on the context, with a raise or
  // lowering added, cached on first use (0 before it). A null context reads
  // the cache only.
  void GetMetrics(CDC* dc, int* ascent, int* descent);
  int GetAscent(CDC* dc);
  int GetDescent(CDC* dc);
  // Forgets the cached metrics.
  void ResetMetrics() { m_nAscent = m_nDescent = 0; }

  // These two leave the font selected before in the context.
  int GetCapHeight(CDC* dc) const;
  // "ABC" in the main font less its height in the small font, and the small
  // font's height.
  void GetScriptShift(CDC* dc, int* shift, int* smallHeight) const;
  // Half-points at the font object's resolution, without zoom.
  int GetOffsetPixels(int offset) const;

  // count -1: the whole text; 0 measures (0, 0).
  CSize GetTextExtent(CDC* dc, const CLString& text, int count) const;
  // The number of leading characters that fit the width.
  int FitChars(CDC* dc, const CLString& text, int count, int width) const;
  // Draws count characters with the baseline at y in a box of the width;
  // answers the last drawing call's answer (true for a count of 0).
  int DrawText(CDC* dc, int x, int y, const CLString& text, int count, int ascent, int descent, int width,
               unsigned options) const;

  // Whether a bit of the mask is set here and, with a base, in none of the
  // base's flags (second flags for IsTurnedOn2).
  bool IsTurnedOn(const CFormat* base, std::uint32_t mask) const;
  bool IsTurnedOn2(const CFormat* base, std::uint32_t mask) const;

  std::uint32_t GetFlags() const { return m_dwFlags; }
  std::uint32_t GetFlags2() const { return m_dwFlags2; }
  CFontObject* GetFontObject() const { return m_pFont; }
  CFontObject* GetSmallFontObject() const { return m_pSmallFont; }
  CFontObject* GetCapsFontObject() const { return m_pCapsFont; }
  COLORREF GetTextColor() const { return m_crText; }
  COLORREF GetBackColor() const { return m_crBack; }
  std::uint16_t GetLanguage() const { return m_wLanguage; }
  std::uint16_t GetOffset() const { return m_wOffset; }
  std::int32_t GetCharSpacing() const { return m_nCharSpacing; }
  std::uint32_t GetStoredValue() const { return m_dwStored; }
  COLORREF GetEffectColor() const { return m_crEffect; }
  COLORREF GetEffectColor2() const { return m_crEffect2; }
  CUnicodeFontMap* GetFontMap() const { return m_pFontMap; }
  void SetFontMap(CUnicodeFontMap* fontMap) { m_pFontMap = fontMap; }
  int GetIndex() const { return m_nIndex; }
  void SetIndex(int index) { m_nIndex = index; }
  CFormatList* GetOwnerList() const { return m_pOwnerList; }
  void SetOwnerList(CFormatList* list) { m_pOwnerList = list; }
  // Two counters that run measuring sets and the format list clears.
  int GetMark(int which) const { return m_nMarks[which & 1]; }
  void SetMark(int which, int value) { m_nMarks[which & 1] = value; }
  void ClearMarks() { m_nMarks[0] = m_nMarks[1] = 0; }
  bool IsSmallCaps() const { return (m_dwFlags & kSmallCaps) != 0 || (m_dwFlags2 & kSmallCaps2) != 0; }

 private:
  struct Drawing;

  std::uint32_t m_dwFlags = 0;
  CFontObject* m_pFont = nullptr;
  bool m_bOwnsFont = true;
  CFontObject* m_pSmallFont = nullptr;
  CFontObject* m_pCapsFont = nullptr;
  COLORREF m_crText;
  COLORREF m_crBack = 0xFFFFFF;
  std::uint16_t m_wLanguage = 1033;
  std::uint16_t m_wOffset = 0;
  std::int32_t m_nCharSpacing = 0;
  std::uint32_t m_dwStored = 0;
  std::uint32_t m_dwFlags2 = 0;
  int m_nAscent = 0;
  int m_nDescent = 0;
  int m_nIndex = -1;
  COLORREF m_crEffect2 = 0xFFFFFF;
  COLORREF m_crEffect = 0xFFFFFF;
  CUnicodeFontMap* m_pFontMap = nullptr;
  CFormatList* m_pOwnerList = nullptr;
  int m_nMarks[2] = {0, 0};
};

// Whether text of the language runs right to left: the language table's word
// when it knows the id, else a fixed list of ids (Hebrew, Arabic, Syriac and
// their kin).
bool IsRightToLeftLanguage(int languageId);
