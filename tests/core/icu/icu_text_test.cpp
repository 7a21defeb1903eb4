/*
 * Runs fixed inputs through the ICU text helpers and compares the results with literal expected
 * values: language tags, category groups, normalization forms, transliteration, and conversion
 * from icu::UnicodeString. Helpers that return a ustring are compared through IcuUnitsOf, so that
 * gtest sees plain UTF-16 strings. The two tests that depend on process-wide state, the default
 * locale and the log, hold a scoped helper object for as long as they need it.
 */
#include "core/icu/icu_text.h"

#include <gtest/gtest.h>

#include <string>

#include "support/captured_log.h"
#include "core/icu/char_category.h"
#include "core/icu/locale_tag.h"
#include "support/english_default_locale.h"
#include "support/readable_text.h"

namespace {

using unicode::ustring;
using vestamar::test::CapturedLog;
using vestamar::test::readableText;

// Copies by pointer and size, not up to a terminator, so a zero inside the result would show as a
// mismatch instead of being cut off unseen.
std::u16string IcuUnitsOf(const ustring& s) { return std::u16string(s.c_str(), s.size()); }

TEST(LocaleFromLanguageTag, CutsAtTheLastHyphenAfterAPrivatePrefix) {
  struct Case {
    const char16_t* tag;
    const char* language;
    const char* country;  // compared ignoring case: ICU upper-cases countries
  };
  // For x-xyz-ab the split is at the last hyphen, giving x-xyz and ab, while zh-Hant-TW has to
  // yield zh and TW with the middle part in neither field.
  const Case cases[] = {
      {u"x-xyz-ab", "x-xyz", "ab"}, {u"de", "de", ""},     {u"en-US", "en", "US"},
      {u"zh-Hant-TW", "zh", "TW"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(readableText(c.tag));
    icu::Locale locale;
    LocaleFromLanguageTag(c.tag, locale);
    EXPECT_STRCASEEQ(locale.getLanguage(), c.language);
    EXPECT_STRCASEEQ(locale.getCountry(), c.country);
  }
}

TEST(LocaleFromLanguageTag, NullOrEmptyGivesTheDefault) {
  vestamar::test::EnglishDefaultLocale english;
  for (const char16_t* tag : {static_cast<const char16_t*>(nullptr), u""}) {
    // Starting from French makes a call that leaves the locale untouched fail the en_US check.
    icu::Locale locale("fr");
    LocaleFromLanguageTag(tag, locale);
    EXPECT_STREQ(locale.getName(), "en_US");
  }
}

TEST(CharCategory, GroupsFollowTheGeneralCategory) {
  struct Case {
    uint32_t codePoint;
    int group;
  };
  // The last Unicode code point is 0x10FFFF, so 0x110000 and 0xFFFFFFFF are out of range and must
  // report unassigned, like 0x0378, which is in range but has no character. 0xD800 alone is
  // accepted and has a group of its own.
  const Case cases[] = {
      {'A', kCategoryUppercaseLetter},  {'a', kCategoryLowercaseLetter},    {0x01C5, kCategoryTitlecaseLetter},
      {0x02B0, kCategoryModifierLetter}, {0x05D0, kCategoryOtherLetter},     {0x0301, kCategoryNonSpacingMark},
      {0x0903, kCategorySpacingMark},    {0x20DD, kCategoryEnclosingMark},   {'1', kCategoryDecimalNumber},
      {0x2167, kCategoryLetterNumber},   {0x00B2, kCategoryOtherNumber},     {' ', kCategorySpaceSeparator},
      {0x2028, kCategoryLineSeparator},  {0x2029, kCategoryParagraphSeparator}, {'_', kCategoryConnectorPunctuation},
      {'-', kCategoryDashPunctuation},   {'(', kCategoryOpenPunctuation},    {')', kCategoryClosePunctuation},
      {0x201C, kCategoryInitialPunctuation}, {0x201D, kCategoryFinalPunctuation}, {'"', kCategoryOtherPunctuation},
      {'+', kCategoryMathSymbol},        {'$', kCategoryCurrencySymbol},     {'^', kCategoryModifierSymbol},
      {0x00A9, kCategoryOtherSymbol},    {0x0007, kCategoryControl},         {0x200B, kCategoryFormat},
      {0xE0001, kCategoryFormat},        {0xD800, kCategorySurrogate},       {0xE000, kCategoryPrivateUse},
      {0x0378, kCategoryUnassigned},     {0x110000, kCategoryUnassigned},    {0xFFFFFFFF, kCategoryUnassigned},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codePoint);
    EXPECT_EQ(GetCharCategory(c.codePoint), c.group);
  }
}

TEST(NormalizeUString, ModesChooseTheForm) {
  // e + combining acute; the "fi" ligature.
  const std::u16string text = u"e\u0301\uFB01";
  struct Case {
    int mode;
    std::u16string expected;
  };
  // The input is already decomposed, so NFD returns it unchanged and NFC joins the first two units
  // into U+00E9. The two K forms also open the ligature into f and i. Modes 7 and -1 must give the
  // same result as NFC.
  const Case cases[] = {
      {kNormalizeNFD, u"e\u0301\uFB01"}, {kNormalizeNFC, u"\u00E9\uFB01"}, {kNormalizeNFKD, u"e\u0301fi"},
      {kNormalizeNFKC, u"\u00E9fi"},     {7, u"\u00E9\uFB01"},             {-1, u"\u00E9\uFB01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(IcuUnitsOf(NormalizeUString(text.c_str(), static_cast<int32_t>(text.size()), c.mode)), c.expected);
  }
}

TEST(NormalizeUString, LengthBoundsTheText) {
  EXPECT_TRUE(NormalizeUString(u"abc", 0, kNormalizeNFC).empty());
  // The null pointer wins over the length: 5 units are announced, but none may be read.
  EXPECT_TRUE(NormalizeUString(nullptr, 5, kNormalizeNFC).empty());
  EXPECT_EQ(IcuUnitsOf(NormalizeUString(u"abc", 2, kNormalizeNFC)), u"ab");
  // A length of -1 means the text runs to its terminating zero; a and U+0308 then compose, so
  // three units become two.
  EXPECT_EQ(IcuUnitsOf(NormalizeUString(u"a\u0308x", -1, kNormalizeNFC)), u"\u00E4x");
  // A lone surrogate is not an error: it passes through.
  const char16_t lone[] = {u'a', 0xD800, u'b'};
  EXPECT_EQ(IcuUnitsOf(NormalizeUString(lone, 3, kNormalizeNFD)), std::u16string(lone, 3));
}

TEST(TransliterateString, KnownIdentifierTransforms) {
  const std::u16string greek = u"\u03BB\u03CC\u03B3\u03BF\u03C2";
  const ustring latin = TransliterateString(greek.c_str(), static_cast<int32_t>(greek.size()), u"Greek-Latin");
  EXPECT_EQ(IcuUnitsOf(latin), u"l\u00F3gos") << readableText(latin.c_str());
  EXPECT_TRUE(TransliterateString(greek.c_str(), 0, u"Greek-Latin").empty());
}

TEST(TransliterateString, UnknownIdentifierGivesTheTextAndLogs) {
  // Captures from before the first call, because the failure message is read back after both calls
  // have run.
  CapturedLog log(1, CapturedLog::StandardError::kSwallow);
  EXPECT_EQ(IcuUnitsOf(TransliterateString(u"word", 4, u"No-Such-Thing")), u"word");
  EXPECT_EQ(IcuUnitsOf(TransliterateString(u"word", 4, nullptr)), u"word");
  EXPECT_NE(log.text().find("Failed to create transliterator 'No-Such-Thing'! Returning string unchanged."),
            std::string::npos)
      << log.text();
}

TEST(UnicodeStringToUString, StopsAtAnEmbeddedZero) {
  const char16_t units[] = {u'a', u'b', 0, u'c'};
  // The explicit length makes ICU hold all four units, zero included; the conversion must then
  // drop the zero and the c behind it.
  EXPECT_EQ(IcuUnitsOf(UnicodeStringToUString(icu::UnicodeString(units, 4))), u"ab");
  EXPECT_TRUE(UnicodeStringToUString(icu::UnicodeString()).empty());
}

}  // namespace
