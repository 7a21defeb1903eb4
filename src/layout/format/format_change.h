// What the format list is asked for: a format by its attributes, and a change
// to restyle a run's format (paragraphs hand one to the list for each run of
// a range).
#pragma once

#include <cstdint>

#include "layout/winsys/color.h"
#include "layout/winsys/gdi_objects.h"

class CFontObject;

// A format's stored attributes without its second flags and effect colours.
struct FormatRecord {
  FontDescription font;
  std::uint32_t flags = 0;
  COLORREF color = 0xFFFFFFFF;  // -1: the default colour of the flags' kind
  std::uint16_t language = 1033;
  std::uint16_t offset = 0;
  COLORREF backColor = 0xFFFFFF;
  std::int32_t fourth = 0;
};

// A restyling: flags to set and to clear, and the values the set flags take.
struct CFormatChange {
  std::uint32_t setFlags = 0;
  std::uint32_t clearFlags = 0;
  std::uint32_t setFlags2 = 0;
  std::uint32_t clearFlags2 = 0;
  std::uint32_t unused = 0;
  // Gives the face (set flag 0x1000000) or the height (0x2000000).
  const CFontObject* fontSource = nullptr;
  COLORREF color = 0;
  COLORREF backColor = 0;
  std::uint16_t language = 0xFFFF;
  std::uint16_t offset = 0xFFFF;
  COLORREF color2 = 0;
  COLORREF color3 = 0;
  std::int32_t fourth = 0;
  // 10 to 400 scales the height when the source gives none; others keep it.
  std::int32_t sizePercent = -1;
};
