#include "layout/format/log_font.h"

#include <cstring>

#include "files/input/file.h"
#include "files/input/read_values.h"
#include "text/langtable/language.h"

namespace {

template <typename Integer>
void ReadNumbers(input::File& file, FontDescription& font) {
  font.height = input::ReadValue<Integer>(file);
  font.width = input::ReadValue<Integer>(file);
  font.escapement = input::ReadValue<Integer>(file);
  font.orientation = input::ReadValue<Integer>(file);
  font.weight = input::ReadValue<Integer>(file);
}

}  // namespace

FontDescription ReadLogFont(input::File& file, LogFontForm form) {
  const io::offset_t start = file.position();
  FontDescription font;
  try {
    if (form == LogFontForm::kWide) {
      ReadNumbers<std::int32_t>(file, font);
    } else {
      ReadNumbers<std::int16_t>(file, font);
    }
    std::uint8_t bytes[8];
    file.readBytes(bytes, sizeof bytes);
    font.italic = bytes[0];
    font.underline = bytes[1];
    font.strikeOut = bytes[2];
    font.charSet = bytes[3];
    font.outPrecision = bytes[4];
    font.clipPrecision = bytes[5];
    font.quality = bytes[6];
    font.pitchAndFamily = bytes[7];
    file.readBytes(font.faceName, sizeof font.faceName);
  } catch (...) {
    file.seek(start);
    throw;
  }
  return font;
}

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
