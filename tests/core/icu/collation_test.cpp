/*
 * Checks how collators are made from a language tag and a strength, how they compare texts, and
 * how sort keys stand in for them. Comparisons are expected to give exactly -1, 0 or 1, and two
 * keys made by one collator must give the same answer as the collator itself. Other tests cover
 * unusable locales, which still yield a collator, and the answers for empty texts and null
 * collators. Tests that read the log start capturing before the call that writes to it.
 */
#include "core/icu/collation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/captured_log.h"
#include "core/log/log.h"
#include "support/english_default_locale.h"
#include "support/readable_text.h"

namespace {

using vestamar::test::CapturedLog;

// MakeCollationKey hands its array over to the caller, who frees it with an array delete.
struct KeyDeleter {
  void operator()(uint8_t* key) const { delete[] key; }
};
using Key = std::unique_ptr<uint8_t[], KeyDeleter>;

struct MadeKey {
  Key bytes;
  int32_t length = 0;
};

// Ownership of the array is taken after the call has set the pointer. When no key is made the
// pointer comes back null, which the deleter accepts; had it stayed at the marker value, the
// deleter would try to free that address.
MadeKey KeyOf(std::u16string_view text, const icu::Collator* collator) {
  uint8_t* bytes = reinterpret_cast<uint8_t*>(1);  // must be overwritten
  MadeKey key;
  MakeCollationKey(text.data(), static_cast<int32_t>(text.size()), collator, &bytes, &key.length);
  key.bytes.reset(bytes);
  return key;
}

// Passes the length of each view, so the texts need not end in a zero.
int Compare(std::u16string_view a, std::u16string_view b, const icu::Collator* collator) {
  return CompareWithCollator(a.data(), static_cast<int32_t>(a.size()), b.data(), static_cast<int32_t>(b.size()),
                             collator);
}

TEST(Collation, StrengthDecidesWhetherCaseAndAccentsCount) {
  struct Case {
    int strength;
    int caseOnly;    // 'a' against 'A'
    int accentOnly;  // 'a' against U+00E1
  };
  // Primary strength ignores case and accents, secondary counts accents, and tertiary also counts
  // case, with "a" before "A". The 0 in the last row is not a valid code and behaves like
  // tertiary.
  const Case cases[] = {
      {kCollatorPrimary, 0, 0},     {kCollatorSecondary, 0, -1}, {kCollatorTertiary, -1, -1},
      {kCollatorIdentical, -1, -1}, {0, -1, -1},  // unknown codes mean tertiary
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strength);
    ScopedCollator collator(u"en-US", c.strength);
    ASSERT_NE(collator.get(), nullptr);
    EXPECT_EQ(Compare(u"a", u"A", collator.get()), c.caseOnly);
    EXPECT_EQ(Compare(u"a", u"\u00E1", collator.get()), c.accentOnly);
    EXPECT_EQ(Compare(u"apple", u"banana", collator.get()), -1);
  }
}

// ICU's rules for the POSIX variant order ASCII letters by code, so "M" and "m" would differ even
// at primary strength and "Banana" would come before "apple". The expected values show that those
// rules are not used.
TEST(Collation, PosixDefaultLocaleStillIgnoresCaseAtPrimaryStrength) {
  // Must be in place before the collator is made, because a null tag takes the default locale at
  // that moment.
  vestamar::test::EnglishDefaultLocale posix(icu::Locale("en", "US", "POSIX"));
  ScopedCollator collator(nullptr, kCollatorPrimary);  // the default locale
  ASSERT_NE(collator.get(), nullptr);
  EXPECT_EQ(Compare(u"Moses", u"moses", collator.get()), 0);
  EXPECT_EQ(Compare(u"apple", u"Banana", collator.get()), -1);
}

TEST(Collation, LanguageTagChoosesTheOrder) {
  // Swedish sorts a-ring after z; English sorts it with a.
  ScopedCollator english(u"en", kCollatorTertiary);
  ScopedCollator swedish(u"sv-SE", kCollatorTertiary);
  EXPECT_EQ(Compare(u"\u00E5r", u"zon", english.get()), -1);
  EXPECT_EQ(Compare(u"\u00E5r", u"zon", swedish.get()), 1);
}

TEST(Collation, EmptyTextsSortFirstEvenWithoutACollator) {
  ScopedCollator collator(u"en", kCollatorTertiary);
  // Both rounds expect the same values, so a comparison with an empty side has to be settled
  // without consulting the collator.
  for (const icu::Collator* c : {collator.get(), static_cast<const icu::Collator*>(nullptr)}) {
    SCOPED_TRACE(c != nullptr ? "collator" : "null");
    EXPECT_EQ(Compare(u"", u"x", c), -1);
    EXPECT_EQ(Compare(u"x", u"", c), 1);
    EXPECT_EQ(Compare(u"", u"", c), 0);
  }
}

// For two texts with content the result 0 cannot be told from true equality; the logged message is
// what reveals the absent collator.
TEST(Collation, NullCollatorAnswersEqualAndLogs) {
  CapturedLog log(1, CapturedLog::StandardError::kSwallow);
  EXPECT_EQ(Compare(u"a", u"b", nullptr), 0);
  EXPECT_NE(log.text().find("No valid Collator"), std::string::npos) << log.text();
}

// Covers a private-use tag, a language without data, plain punctuation and letters outside ASCII.
TEST(Collation, UnknownLocaleStillGivesAWorkingCollator) {
  for (const char16_t* tag : {u"x-xyz-ab", u"zz", u"!!-??", u"\u0141\u0142"}) {
    SCOPED_TRACE(vestamar::test::readableText(tag));
    ScopedCollator collator(tag, kCollatorTertiary);
    ASSERT_NE(collator.get(), nullptr);
    EXPECT_EQ(Compare(u"apple", u"banana", collator.get()), -1);
  }
}

TEST(Collation, LocaleWithoutDataIsLoggedAtDebugLevel) {
  CapturedLog log(3, CapturedLog::StandardError::kSwallow);
  ScopedCollator collator(u"zz", kCollatorTertiary);
  EXPECT_NE(log.text().find("ICU collation data not found for specified locale 'zz'! Will use default locale data."),
            std::string::npos)
      << log.text();
}

TEST(Collation, LocaleWithoutCollatorFallsBackToRoot) {
  // ICU refuses a locale this long outright, rather than falling back itself.
  const std::u16string tooLong = std::u16string(300, u'a') + u"-zz";
  // Created before the collator, whose construction writes the message looked for below.
  CapturedLog log(1, CapturedLog::StandardError::kSwallow);
  ScopedCollator collator(tooLong.c_str(), kCollatorPrimary);
  ASSERT_NE(collator.get(), nullptr);
  EXPECT_NE(log.text().find("Unable to create a Collator"), std::string::npos) << log.text();
  // The fallback must still carry the requested strength: "b" and "B" compare equal below, which
  // they would not at the default tertiary strength.
  EXPECT_EQ(collator.get()->getStrength(), icu::Collator::PRIMARY);
  EXPECT_EQ(Compare(u"apple", u"Banana", collator.get()), -1);
  EXPECT_EQ(Compare(u"b", u"B", collator.get()), 0);
}

TEST(Collation, ReleaseClearsTheVariable) {
  icu::Collator* collator = nullptr;
  CreateCollator(&collator, u"de", kCollatorPrimary);
  ASSERT_NE(collator, nullptr);
  EXPECT_EQ(collator->getStrength(), icu::Collator::PRIMARY);
  // Takes the address of the variable so that it can set it to null, which is what makes the
  // repeated call below harmless.
  ReleaseCollator(&collator);
  EXPECT_EQ(collator, nullptr);
  ReleaseCollator(&collator);  // a second release is harmless
}

// Compares each word with each, itself included: 10 words give 100 pairs, which cover both
// directions and equality. Both keys of a pair must come from the same collator, as keys of
// different collators have no common order.
TEST(CollationKeys, OrderAsTheCollatorDoes) {
  vestamar::test::EnglishDefaultLocale english;
  ScopedCollator collator(nullptr, kCollatorTertiary);
  // Chosen to differ by case, accent, length, digits and a hyphen, the places where plain byte
  // order and collation part ways.
  const std::vector<std::u16string> words = {u"apple", u"Apple", u"\u00E1pple", u"apples", u"banana",
                                             u"b",     u"10",    u"9",          u"a-b",    u"ab"};
  for (const auto& a : words) {
    for (const auto& b : words) {
      const MadeKey keyA = KeyOf(a, collator.get());
      const MadeKey keyB = KeyOf(b, collator.get());
      ASSERT_NE(keyA.bytes, nullptr);
      EXPECT_EQ(CompareCollationKeys(keyA.bytes.get(), keyA.length, keyB.bytes.get(), keyB.length),
                Compare(a, b, collator.get()));
    }
  }
}

TEST(CollationKeys, NoKeyForEmptyTextOrMissingCollator) {
  ScopedCollator collator(u"en", kCollatorTertiary);
  MadeKey empty = KeyOf(u"", collator.get());
  EXPECT_EQ(empty.bytes, nullptr);
  EXPECT_EQ(empty.length, 0);
  MadeKey orphan = KeyOf(u"word", nullptr);
  EXPECT_EQ(orphan.bytes, nullptr);
  EXPECT_EQ(orphan.length, 0);
  // A missing key compares as empty: before any real key.
  const MadeKey word = KeyOf(u"word", collator.get());
  // A caller can therefore sort stored keys without treating null specially, and the order matches
  // that of empty texts compared directly.
  EXPECT_EQ(CompareCollationKeys(nullptr, 0, word.bytes.get(), word.length), -1);
  EXPECT_EQ(CompareCollationKeys(word.bytes.get(), word.length, nullptr, 0), 1);
  EXPECT_EQ(CompareCollationKeys(nullptr, 0, nullptr, 0), 0);
}

}  // namespace
