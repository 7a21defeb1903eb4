// CBorder: one side's border of a paragraph style, a table row or a cell.
//
// Border record (little-endian): u16 (not used), u16 type, s16 width,
// s16 spacing, u32 colour (0x00BBGGRR). Widths and spacings are twips; a
// width of 0 means no border.
#pragma once

#include <cstdint>
#include <string>

#include "core/collections/object.h"
#include "layout/winsys/color.h"

namespace input {
class File;
}

class CBorder : public CObject {
 public:
  // Type words of the outputs; any other type is a single line.
  static constexpr std::uint16_t kSingle = 1;
  static constexpr std::uint16_t kThick = 2;
  static constexpr std::uint16_t kShadowed = 3;
  static constexpr std::uint16_t kDouble = 4;
  static constexpr std::uint16_t kDotted = 5;
  static constexpr std::uint16_t kDashed = 6;
  static constexpr std::uint16_t kHairline = 7;

  CBorder() = default;
  CBorder(std::uint16_t type, std::int32_t width, std::int32_t spacing)
      : m_wBorderType(type), m_nBorderWidth(width), m_nBorderSpacing(spacing) {}

  MFCObjectType GetObjectType() const override { return MFCObjectType::Border; }

  // Reads one border record; a short record throws io::OverrunError.
  void Load(input::File& file);

  bool IsPresent() const { return m_nBorderWidth != 0; }
  // The CSS of a present border on one side: "border-left: 1pt solid
  // #rrggbb; ", its width in points at least 1.
  std::string CssText(const char* side) const;
  bool operator==(const CBorder& other) const {
    return m_wBorderType == other.m_wBorderType && m_nBorderWidth == other.m_nBorderWidth &&
           m_nBorderSpacing == other.m_nBorderSpacing && m_crBorderColor == other.m_crBorderColor;
  }

  std::uint16_t m_wBorderType = kSingle;
  std::int32_t m_nBorderWidth = 0;
  std::int32_t m_nBorderSpacing = 0;
  COLORREF m_crBorderColor = 0;
};
