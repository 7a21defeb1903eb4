/*
 * Picks a font from a fixed table by a language's display name. The lookup is a linear scan that
 * hands out pointers to string literals, so a result stays valid for the life of the program and
 * is not the caller's to free.
 */
#include "text/fonts/font_for_language_name.h"

#include <string_view>

namespace {

struct LanguageFont {
  std::string_view languageName;
  const char* font;
};

constexpr const char* kGreekFont = "Gentium";
constexpr const char* kTransliterationFont = "Charis SIL";
constexpr const char* kHebrewFont = "SBL Hebrew";

// Names are matched whole, so a variant needs a row of its own: "Hebrew" gives kHebrewFont and
// "Hebrew Transliteration" gives kTransliterationFont, whatever the order of the rows.
constexpr LanguageFont kLanguageFonts[] = {
    {"Greek Lemma", kGreekFont},
    {"Greek", kGreekFont},
    {"Phonetic", kTransliterationFont},
    {"Transliteration", kTransliterationFont},
    {"Greek Transliteration", kTransliterationFont},
    {"Hebrew Transliteration", kTransliterationFont},
    {"Polish", kTransliterationFont},
    {"Arabic Transliteration", kTransliterationFont},
    {"Ugaritic Transliteration", kTransliterationFont},
    {"Aramaic Transliteration", kTransliterationFont},
    {"Phoenician Transliteration", kTransliterationFont},
    {"Hebrew", kHebrewFont},
    {"Aramaic", kHebrewFont},
    {"Hebrew Lemma", kHebrewFont},
    {"Aramaic Lemma", kHebrewFont},
    {"Aramaic (Formerly)", kHebrewFont},
    {"Aramaic Lemma (Formerly)", kHebrewFont},
    {"Phoenician", kHebrewFont},
    {"Phoenician Lemma", kHebrewFont},
    {"Samaritan Hebrew", kHebrewFont},
};

}  // namespace

const char* FontForLanguageName(const char* languageName) {
  // A string_view must not be built from a null pointer, so this test comes first.
  if (languageName == nullptr) return nullptr;
  const std::string_view name(languageName);
  for (const LanguageFont& entry : kLanguageFonts) {
    if (entry.languageName == name) return entry.font;
  }
  return nullptr;
}
