// Pins ICU's default locale to en_US for a test, so that results relying on
// the default do not change with the machine's LANG.
#pragma once

#include <unicode/locid.h>

namespace vestamar::test {

class EnglishDefaultLocale {
 public:
  EnglishDefaultLocale() : EnglishDefaultLocale(icu::Locale("en", "US")) {}
  // Another default for tests of how a default locale is treated.
  explicit EnglishDefaultLocale(const icu::Locale& locale) : previous_(icu::Locale::getDefault()) { set(locale); }
  EnglishDefaultLocale(const EnglishDefaultLocale&) = delete;
  EnglishDefaultLocale& operator=(const EnglishDefaultLocale&) = delete;
  ~EnglishDefaultLocale() { set(previous_); }

 private:
  static void set(const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(locale, status);
  }

  icu::Locale previous_;
};

}  // namespace vestamar::test
