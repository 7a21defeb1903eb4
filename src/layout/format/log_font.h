// The logical font of a format record: the layout of a Windows LOGFONT, read
// into the drawing layer's FontDescription. Stored little-endian:
//
//   offset | size    | meaning
//   -------+---------+-----------------------------------------------------
//        0 | 4 or 2  | height (twips at zoom 100; 0 the default height)
//          | 4 or 2  | width (percent of the average character width)
//          | 4 or 2  | escapement
//          | 4 or 2  | orientation
//          | 4 or 2  | weight (400 normal, 700 bold)
//   20/10  | 8       | italic, underline, strike-out, character set, output
//          |         | precision, clip precision, quality, pitch and family
//   28/18  | 32      | face name, 8-bit, padded with NULs
//
// The narrow form (format records before version 3) stores the five integers
// in 16 bits, widened with their sign: 50 bytes instead of 60.
#pragma once

#include <string>
#include <string_view>

#include "layout/winsys/gdi_objects.h"

namespace input {
class File;
}

enum class LogFontForm { kNarrow, kWide };

// Reads one logical font. Read errors pass through; a failed read leaves the
// file where it was.
FontDescription ReadLogFont(input::File& file, LogFontForm form);

// Whether two fonts are the same record: every number and all 32 face bytes.
bool SameLogFont(const FontDescription& a, const FontDescription& b);

// The face up to its terminator, or all 32 bytes when it has none.
std::string FaceName(const FontDescription& font);
// Sets the face, cut to 31 bytes so that it stays terminated.
void SetFaceName(FontDescription& font, std::string_view face);

// Height 240, weight 400, character set 1, the face and pitch of the default
// font of language 1033.
FontDescription DefaultLogFont();
