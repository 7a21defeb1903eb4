/*
 * Builds ICU collators from language tags and orders text with them, either directly or through
 * stored byte keys. CreateCollator falls back to the root collation, and the comparison functions
 * reduce ICU's answers to -1, 0 or 1. A key from MakeCollationKey reflects the locale and strength
 * of its collator, so CompareCollationKeys gives a meaningful order only for keys made with the
 * same settings.
 */
#include "core/icu/collation.h"

#include <unicode/errorcode.h>
#include <unicode/sortkey.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/icu/locale_tag.h"
#include "core/log/log.h"

namespace {

constexpr char kFacility[] = "CollateStrings";

icu::Collator::ECollationStrength StrengthOf(int code) {
  switch (code) {
    case kCollatorPrimary: return icu::Collator::PRIMARY;
    case kCollatorSecondary: return icu::Collator::SECONDARY;
    case kCollatorIdentical: return icu::Collator::IDENTICAL;
    default: return icu::Collator::TERTIARY;
  }
}

int Sign(int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

}  // namespace

void CreateCollator(icu::Collator** out, const char16_t* languageTag, int strength) {
  *out = nullptr;
  icu::Locale locale;
  LocaleFromLanguageTag(languageTag, locale);
  // Under LANG=C ICU's default is en_US_POSIX, whose collation tells capitals
  // apart at every strength; that locale only means "none chosen", so the
  // root order serves and case- or accent-blind searches stay blind.
  const char* variant = locale.isBogus() ? nullptr : locale.getVariant();
  // The variant is null for a bogus locale, and strcmp must not see that.
  if (variant != nullptr && std::strcmp(variant, "POSIX") == 0) locale = icu::Locale::getRoot();
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
  // U_FAILURE is false for ICU's warnings, so a collator that came with a default-data warning is
  // kept and reaches the branch below.
  if (collator == nullptr || U_FAILURE(status)) {
    if (LogLevelEnabled(kLogWarning)) LogMessage(kLogWarning, kFacility, "%s", "Unable to create a Collator");
    // A missing collator would make every comparison answer "equal"; the
    // root collation at least orders by the Unicode defaults.
    status = U_ZERO_ERROR;
    collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    if (collator == nullptr || U_FAILURE(status)) return;
  } else if (status == U_USING_DEFAULT_WARNING && LogLevelEnabled(kLogDebug)) {
    LogMessage(kLogDebug, kFacility, "%s%s%s", "ICU collation data not found for specified locale '",
               NarrowAsciiId(languageTag).c_str(), "'! Will use default locale data.");
  }
  // Set after the fallback, so the root collator gets the requested strength too.
  collator->setStrength(StrengthOf(strength));
  *out = collator.release();
}

void ReleaseCollator(icu::Collator** collator) {
  delete *collator;
  *collator = nullptr;
}

int CompareWithCollator(const char16_t* a, int32_t lengthA, const char16_t* b, int32_t lengthB,
                        const icu::Collator* collator) {
  // Empty texts are settled before the collator is looked at, so lengths 0 and 3 give -1 even when
  // it is null.
  if (lengthA == 0) return lengthB == 0 ? 0 : -1;
  if (lengthB == 0) return 1;
  if (collator == nullptr) {
    if (LogLevelEnabled(kLogWarning)) LogMessage(kLogWarning, kFacility, "%s", "No valid Collator");
    return 0;
  }
  UErrorCode status = U_ZERO_ERROR;
  return Sign(collator->compare(a, lengthA, b, lengthB, status));
}

void MakeCollationKey(const char16_t* text, int32_t length, const icu::Collator* collator, uint8_t** key,
                      int32_t* keyLength) {
  *key = nullptr;
  *keyLength = 0;
  // Both outputs are already cleared, so each early return leaves the caller with null and 0.
  if (length == 0 || collator == nullptr) return;
  UErrorCode status = U_ZERO_ERROR;
  icu::CollationKey collationKey;
  collator->getCollationKey(text, length, collationKey, status);
  if (U_FAILURE(status)) {
    if (LogLevelEnabled(kLogError))
      LogMessage(kLogError, kFacility, "Failed to create ICU collation key (error %d: %s)!", static_cast<int>(status),
                 u_errorName(status));
    return;
  }
  int32_t count = 0;
  const uint8_t* bytes = collationKey.getByteArray(count);
  // The bytes belong to the local collationKey and go away with it, so the caller gets its own
  // copy.
  if (bytes != nullptr && count > 0) {
    *key = new uint8_t[static_cast<size_t>(count)];
    std::copy_n(bytes, count, *key);
    *keyLength = count;
  }
}

int CompareCollationKeys(const uint8_t* a, int32_t lengthA, const uint8_t* b, int32_t lengthB) {
  // CollationKey takes a count that must fit its pointer: a null key with length 5, or any key
  // with length -5, is passed as 0 bytes.
  const icu::CollationKey keyA(a, a != nullptr ? std::max(lengthA, 0) : 0);
  const icu::CollationKey keyB(b, b != nullptr ? std::max(lengthB, 0) : 0);
  UErrorCode status = U_ZERO_ERROR;
  // Where one key is a prefix of the other, the shorter sorts first: {1, 2} against {1, 2, 3}
  // gives -1.
  switch (keyA.compareTo(keyB, status)) {
    case UCOL_LESS: return -1;
    case UCOL_GREATER: return 1;
    default: return 0;
  }
}
