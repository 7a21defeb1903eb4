// The default colour of each kind of format (links, search hits, words of
// Christ, ...), taken when a format is asked for without a colour. The
// resource window may change them; they hold for the whole process.
#pragma once

#include <cstdint>

#include "layout/winsys/color.h"

// The colour of the first of the kind flags 0x80, 0x100, 0x400, 0x1000,
// 0x800, 0x200 that the format flags have, else the colour of no kind.
COLORREF DefaultFormatColor(std::uint32_t flags);

// kindFlag is one of the six flags, or 0 for no kind; others are ignored.
void SetDefaultFormatColor(std::uint32_t kindFlag, COLORREF color);
COLORREF GetDefaultFormatColor(std::uint32_t kindFlag);
