// Collators made from language tags, comparison with them, and collation
// keys. Callers hold a collator in a pointer variable (null: no collator) and
// free it with ReleaseCollator, or let a ScopedCollator do that.
//
// Nothing here throws on an ICU failure; each failure is logged under
// "CollateStrings" when the log level allows. Allocation failures propagate.
#pragma once

#include <cstdint>

#include <unicode/coll.h>

// Strength codes: 1 primary, 2 secondary, 4 identical, anything else tertiary.
inline constexpr int kCollatorPrimary = 1;
inline constexpr int kCollatorSecondary = 2;
inline constexpr int kCollatorTertiary = 3;
inline constexpr int kCollatorIdentical = 4;

// Stores in *out a new collator for the tag's locale (LocaleFromLanguageTag)
// with the given strength. When ICU has no collator for the locale, ICU's root
// collator is used, so callers never compare with a collator that is missing;
// *out is null only when not even that can be made.
void CreateCollator(icu::Collator** out, const char16_t* languageTag, int strength);

// Deletes *collator (when there is one) and sets it to null.
void ReleaseCollator(icu::Collator** collator);

// -1, 0 or 1. Empty texts sort before everything and equal each other, even
// without a collator; two non-empty texts without a collator answer 0 and log
// "No valid Collator".
int CompareWithCollator(const char16_t* a, int32_t lengthA, const char16_t* b, int32_t lengthB,
                        const icu::Collator* collator);

// Stores a new[] byte array (delete[] it) with the text's collation key and
// its length; null and 0 for an empty text, a null collator or an ICU failure.
void MakeCollationKey(const char16_t* text, int32_t length, const icu::Collator* collator, uint8_t** key,
                      int32_t* keyLength);

// -1, 0 or 1 by the keys' byte order; a null key counts as empty.
int CompareCollationKeys(const uint8_t* a, int32_t lengthA, const uint8_t* b, int32_t lengthB);

// Owns one collator for a scope.
class ScopedCollator {
 public:
  ScopedCollator(const char16_t* languageTag, int strength) { CreateCollator(&collator_, languageTag, strength); }
  ScopedCollator(const ScopedCollator&) = delete;
  ScopedCollator& operator=(const ScopedCollator&) = delete;
  ~ScopedCollator() { ReleaseCollator(&collator_); }

  const icu::Collator* get() const noexcept { return collator_; }

 private:
  icu::Collator* collator_ = nullptr;
};
