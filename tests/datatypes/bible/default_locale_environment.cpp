// The book-name collator is made once per process from ICU's default locale:
// pin it before any test can make it, so results do not follow LANG.
#include <gtest/gtest.h>
#include <unicode/locid.h>

namespace {

class EnglishDefaultLocaleEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("en", "US"), status);
  }
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new EnglishDefaultLocaleEnvironment);

}  // namespace
