// CParaStyle: one paragraph style of a title: indents, spacing, alignment
// and direction, line spacing, four borders, shading, tab stops, a drop cap,
// a base character format and an optional picture. Lengths are twips.
//
// Style record (little-endian), field by field:
//
//   u16     version v
//   4 x     border record (left, right, top, bottom; see border.h)
//   u32     pattern foreground colour
//   u32     pattern background colour
//   s16     number, second number, start indent, end indent, first-line
//           indent, space before, space after, shading, format index
//           (-1: the default format)
//   u16 L, L bytes   name
//   s16     line spacing                          v > 2 only
//   u16     drop cap lines, u16 drop cap chars    v > 3 only
//   u16     flags (v = 1 without shading or shading colours drops 0x0600)
//   u16 t, t x tab record (see tab.h)
//   u16     has picture; when not 0: u16 w, then a picture run record read
//           as run type w (see hgraph_run.h)
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/collections/object.h"
#include "layout/style/border.h"
#include "layout/style/tab.h"
#include "layout/winsys/color.h"

class CFormat;
class CFormatList;
class CHGraphRun;
class ICopySink;
class IColorTable;
class ITitle;

namespace input {
class File;
}

class CParaStyle : public CObject {
 public:
  // Bits of the flags word.
  static constexpr std::uint16_t kDirectionMask = 0x0003;
  static constexpr std::uint16_t kLeftToRight = 0x0001;
  static constexpr std::uint16_t kRightToLeft = 0x0002;
  static constexpr std::uint16_t kAlignLeft = 0x0004;
  static constexpr std::uint16_t kAlignRight = 0x0008;
  static constexpr std::uint16_t kCenter = 0x0010;
  static constexpr std::uint16_t kJustify = 0x0020;
  static constexpr std::uint16_t kNoWrap = 0x0080;
  static constexpr std::uint16_t kHeaderStyle = 0x0100;
  static constexpr std::uint16_t kShadingBits = 0x0600;

  // Shading values 11000 to 11005 are patterns.
  static constexpr std::int32_t kFirstPattern = 11000;
  static constexpr std::int32_t kLastPattern = 11005;

  CParaStyle();
  CParaStyle(const CParaStyle& other);
  // Copies every member; the picture is made anew from the other's.
  CParaStyle& operator=(const CParaStyle& other);
  ~CParaStyle() override;

  MFCObjectType GetObjectType() const override { return MFCObjectType::ParaStyle; }

  // Reads one style record (defaults first). A short record throws
  // io::OverrunError; `formats` may be null (every style then has the
  // default format).
  void Load(input::File& file, CFormatList* formats, ITitle* title);

  // Number 0 is named "Normal"; another number names an unnamed style.
  void SetNumber(std::int32_t number);
  // Whether a paragraph of this style and one of `below` under it join
  // their borders.
  bool HasSameBorders(const CParaStyle& below) const;
  // The opening div with the style's CSS; its closing tag goes to `closeTags`.
  void WriteHtml(ICopySink& sink, std::vector<std::string>& closeTags) const;
  // The style's RTF paragraph properties, with colours from `colors`.
  void WriteRtf(ICopySink& sink, const IColorTable& colors) const;
  // The CSS declarations and the RTF text the two writers send.
  std::string CssText() const;
  std::string RtfText(const IColorTable& colors) const;

  // The direction bits are exactly 2.
  bool IsRightToLeft() const { return (m_wStyleFlags & kDirectionMask) == kRightToLeft; }
  CFormat* GetBaseFormat() const { return m_pBaseFormat; }
  CHGraphRun* GetPicture() const { return m_pPicture.get(); }

  std::int32_t m_nNumber = -1;
  std::string m_strName;
  std::int32_t m_nAux = 0;
  std::uint16_t m_wStyleFlags = 5;
  std::int32_t m_nStartIndent = 0;
  std::int32_t m_nEndIndent = 0;
  std::int32_t m_nFirstIndent = 0;
  std::int32_t m_nSpaceBefore = 0;
  std::int32_t m_nSpaceAfter = 0;
  std::int32_t m_nShading = 0;
  COLORREF m_crPatternFore = 0;
  COLORREF m_crPatternBack = 0;
  std::int32_t m_nLineSpacing = 0;
  CBorder m_brLeft;
  CBorder m_brRight;
  CBorder m_brTop;
  CBorder m_brBottom;
  std::uint16_t m_wDropCapLines = 0;
  std::uint16_t m_wDropCapChars = 0;
  CFormat* m_pBaseFormat;  // not owned
  CTabArray m_Tabs;
  std::unique_ptr<CHGraphRun> m_pPicture;
  std::uint16_t m_wHasPicture = 0;

 private:
  void setDefaults();
};
