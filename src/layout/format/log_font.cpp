/*
 * Converts stored logical fonts into the drawing layer's font record and provides the comparison,
 * default and face-name helpers for it. The face is a fixed array of bytes that need not be
 * terminated, so reading, comparing and setting it each work within the array's size.
 */
#include "layout/format/log_font.h"

#include <algorithm>
#include <cstring>

#include "files/input/file.h"
#include "files/input/read_values.h"
#include "files/riff/record_readers.h"
#include "text/langtable/language.h"

FontDescription ReadLogFont(input::File& file, LogFontForm form) {
  // Puts the file position back if the read throws; keep() is therefore called only after the
  // whole record has been read.
  input::PositionGuard guard(file);
  LOGFONT stored;
  ::ReadLogFont(stored, file, form == LogFontForm::kWide ? 3 : 2);
  guard.keep();
  FontDescription font;
  font.height = stored.lfHeight;
  font.width = stored.lfWidth;
  font.escapement = stored.lfEscapement;
  font.orientation = stored.lfOrientation;
  font.weight = stored.lfWeight;
  font.italic = stored.lfItalic;
  font.underline = stored.lfUnderline;
  font.strikeOut = stored.lfStrikeOut;
  font.charSet = stored.lfCharSet;
  font.outPrecision = stored.lfOutPrecision;
  font.clipPrecision = stored.lfClipPrecision;
  font.quality = stored.lfQuality;
  font.pitchAndFamily = stored.lfPitchAndFamily;
  // The copy below takes as many bytes as the target holds, so both face arrays must have the same
  // size.
  static_assert(sizeof font.faceName == LOGFONT::FaceSize);
  std::memcpy(font.faceName, stored.lfFaceName, sizeof font.faceName);
  return font;
}

// Face bytes after the terminator count too, so two fonts whose names read alike can still differ.
bool SameLogFont(const FontDescription& a, const FontDescription& b) {
  return a.height == b.height && a.width == b.width && a.escapement == b.escapement && a.orientation == b.orientation &&
         a.weight == b.weight && a.italic == b.italic && a.underline == b.underline && a.strikeOut == b.strikeOut &&
         a.charSet == b.charSet && a.outPrecision == b.outPrecision && a.clipPrecision == b.clipPrecision &&
         a.quality == b.quality && a.pitchAndFamily == b.pitchAndFamily &&
         std::memcmp(a.faceName, b.faceName, sizeof a.faceName) == 0;
}

FontDescription DefaultLogFont() {
  FontDescription font;
  font.height = 240;
  font.weight = 400;
  font.charSet = 1;
  GetDefaultFontName(CLanguage::kDefaultId, font.faceName, sizeof font.faceName, &font.pitchAndFamily);
  return font;
}

std::string FaceName(const FontDescription& font) {
  return std::string(font.faceName, strnlen(font.faceName, sizeof font.faceName));
}

void SetFaceName(FontDescription& font, std::string_view face) {
  // Clearing first leaves no bytes of a longer old name behind, which SameLogFont would see, and
  // supplies the terminator.
  std::memset(font.faceName, 0, sizeof font.faceName);
  std::memcpy(font.faceName, face.data(), std::min(face.size(), sizeof font.faceName - 1));
}
