/*
 * Reads a border from its 12-byte record and turns it into a CSS declaration. Load keeps the width
 * in twips, and CssText converts it to points when the text is made.
 */
#include "layout/style/border.h"

#include <algorithm>
#include <cstdio>

#include "files/input/read_values.h"

namespace {

const char* CssStyleWord(std::uint16_t type) {
  switch (type) {
    case CBorder::kDouble:
      return "double";
    case CBorder::kDotted:
      return "dotted";
    case CBorder::kDashed:
      return "dashed";
    default:
      return "solid";
  }
}

}  // namespace

void CBorder::Load(input::File& file) {
  // The unused word still has to be read, or the fields after it would shift by two bytes.
  input::ReadValue<std::uint16_t>(file);
  m_wBorderType = input::ReadValue<std::uint16_t>(file);
  m_nBorderWidth = input::ReadValue<std::int16_t>(file);
  m_nBorderSpacing = input::ReadValue<std::int16_t>(file);
  m_crBorderColor = input::ReadValue<std::uint32_t>(file);
}

std::string CBorder::CssText(const char* side) const {
  char buffer[96];
  // Widths are cut to whole points but not below 1: 10 twips give 1pt, 60 give 3pt. Red is the
  // lowest byte, so 0x00112233 is written as #332211.
  const int n = std::snprintf(buffer, sizeof buffer, "border-%s: %dpt %s #%02x%02x%02x; ", side,
                              std::max(m_nBorderWidth / 20, 1), CssStyleWord(m_wBorderType), m_crBorderColor & 0xFF,
                              (m_crBorderColor >> 8) & 0xFF, (m_crBorderColor >> 16) & 0xFF);
  return std::string(buffer, n > 0 ? std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1) : 0);
}
