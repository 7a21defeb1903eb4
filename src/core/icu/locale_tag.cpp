/*
 * Makes ICU locales from language tags by narrowing the tag to bytes and splitting it at its last
 * hyphen.
 */
#include "core/icu/locale_tag.h"

void LocaleFromLanguageTag(const char16_t* tag, icu::Locale& out) {
  if (tag == nullptr || tag[0] == 0) {
    out = icu::Locale::getDefault();
    return;
  }
  const std::string narrow = NarrowAsciiId(tag);

  const bool privateUse = narrow.size() >= 2 && (narrow[0] == 'x' || narrow[0] == 'X') && narrow[1] == '-';
  const size_t searchFrom = privateUse ? 2 : 0;
  const size_t cut = narrow.rfind('-');
  // For "x-abc" the last hyphen is at 1, below 2, so nothing is cut; for "x-abc-de" it is at 5.
  if (cut != std::string::npos && cut >= searchFrom) {
    const std::string language = narrow.substr(0, cut);
    const std::string country = narrow.substr(cut + 1);
    out = icu::Locale(language.c_str(), country.c_str());
  } else {
    out = icu::Locale(narrow.c_str(), nullptr);
  }
}

std::string NarrowAsciiId(const char16_t* id) {
  std::string narrow;
  // Units above 0xFF lose their high byte: 0x0141 becomes 0x41, "A".
  for (const char16_t* p = id; p != nullptr && *p != 0; ++p) narrow.push_back(static_cast<char>(*p & 0xFF));
  return narrow;
}
