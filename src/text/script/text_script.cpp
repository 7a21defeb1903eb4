#include "text/script/text_script.h"

#include <unicode/uscript.h>

#include <array>

namespace {

constexpr int32_t kLatin = 25;
constexpr int32_t kLastNamedScript = 54;

// Script names by ICU script code; codes 0 and 1 (common, inherited) and any
// code past the table have no name.
constexpr std::array<const char16_t*, kLastNamedScript + 1> kScriptNames = {
    u" ",          u" ",         u"arabic",   u"armenian",  u"bengali",  u"bopomofo",  u"cherokee",
    u"coptic",     u"cyrillic",  u"deseret",  u"devanagari", u"ethiopic", u"georgian", u"gothic",
    u"greek",      u"gujarati",  u"gurmukhi", u"han",       u"hangul",   u"hebrew",    u"hiragana",
    u"kannada",    u"katakana",  u"khmer",    u"lao",       u"latin",    u"malayalam", u"mongolian",
    u"myanmar",    u"ogham",     u"old-italic", u"oriya",   u"runic",    u"sinhala",   u"syriac",
    u"tamil",      u"telugu",    u"thaana",   u"thai",      u"tibetan",  u"ucas",      u"yi",
    u"tagalog",    u"hanunoo",   u"buhid",    u"tagbanwa",  u"braille",  u"cypriot",   u"limbu",
    u"linear-b",   u"osmanya",   u"shavian",  u"tai-le",    u"ugaritic", u"katakana-or-hiragana",
};

// Extended Latin and phonetic letters, combining marks and Latin Extended
// Additional: fonts of one script rarely cover them, so such text is shown
// with a universal font.
bool NeedsUniversalFont(char16_t unit) {
  return (unit >= 0x0180 && unit <= 0x01CC) || (unit >= 0x01DD && unit <= 0x01F9) ||
         (unit >= 0x0200 && unit <= 0x02FF) || unit == 0x0302 || (unit >= 0x0304 && unit <= 0x037D) ||
         (unit >= 0x1E00 && unit <= 0x1E9F);
}

}  // namespace

unicode::ustring GetTextScriptName(const char16_t* text) {
  int32_t current = 0;
  for (const char16_t* p = text; p != nullptr && *p != 0; ++p) {
    if (NeedsUniversalFont(*p)) return u"universal";
    // Coptic letters of their own block, which older Unicode filed under Greek.
    if (*p >= 0x2C80 && *p <= 0x2CFF) return u"coptic";
    UErrorCode status = U_ZERO_ERROR;
    const int32_t script = uscript_getScript(*p, &status);
    if (U_FAILURE(status) || script < 2 || script > kLastNamedScript || script == current) continue;
    if (current == 0 || current == kLatin) {
      current = script;
    } else if (script != kLatin) {
      return u"universal";
    }
  }
  return kScriptNames[static_cast<size_t>(current)];
}
