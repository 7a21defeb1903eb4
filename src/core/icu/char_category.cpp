/*
 * Translates ICU's general category of a code point into the engine's own category numbers, whose
 * high byte MajorCategory extracts. The explicit switch keeps those numbers independent of the
 * values of ICU's enum. For "a", ICU reports a lower-case letter, the result is 0x101, and 0x101
 * >> 8 gives the major class 1.
 */
#include "core/icu/char_category.h"

#include <unicode/uchar.h>

int GetCharCategory(uint32_t codePoint) {
  switch (u_charType(static_cast<UChar32>(codePoint))) {
    case U_UPPERCASE_LETTER: return kCategoryUppercaseLetter;
    case U_LOWERCASE_LETTER: return kCategoryLowercaseLetter;
    case U_TITLECASE_LETTER: return kCategoryTitlecaseLetter;
    case U_MODIFIER_LETTER: return kCategoryModifierLetter;
    case U_OTHER_LETTER: return kCategoryOtherLetter;
    case U_NON_SPACING_MARK: return kCategoryNonSpacingMark;
    case U_COMBINING_SPACING_MARK: return kCategorySpacingMark;
    case U_ENCLOSING_MARK: return kCategoryEnclosingMark;
    case U_DECIMAL_DIGIT_NUMBER: return kCategoryDecimalNumber;
    case U_LETTER_NUMBER: return kCategoryLetterNumber;
    case U_OTHER_NUMBER: return kCategoryOtherNumber;
    case U_SPACE_SEPARATOR: return kCategorySpaceSeparator;
    case U_LINE_SEPARATOR: return kCategoryLineSeparator;
    case U_PARAGRAPH_SEPARATOR: return kCategoryParagraphSeparator;
    case U_CONNECTOR_PUNCTUATION: return kCategoryConnectorPunctuation;
    case U_DASH_PUNCTUATION: return kCategoryDashPunctuation;
    case U_START_PUNCTUATION: return kCategoryOpenPunctuation;
    case U_END_PUNCTUATION: return kCategoryClosePunctuation;
    case U_INITIAL_PUNCTUATION: return kCategoryInitialPunctuation;
    case U_FINAL_PUNCTUATION: return kCategoryFinalPunctuation;
    // The colon, the apostrophe and the straight quotation mark land here, which is why TitleCaser
    // does not treat them as breaks.
    case U_OTHER_PUNCTUATION: return kCategoryOtherPunctuation;
    case U_MATH_SYMBOL: return kCategoryMathSymbol;
    case U_CURRENCY_SYMBOL: return kCategoryCurrencySymbol;
    case U_MODIFIER_SYMBOL: return kCategoryModifierSymbol;
    case U_OTHER_SYMBOL: return kCategoryOtherSymbol;
    case U_CONTROL_CHAR: return kCategoryControl;
    case U_FORMAT_CHAR: return kCategoryFormat;
    // Callers that pass single UTF-16 units, as TitleCaser does, get this for either half of a
    // pair, whatever character the pair encodes.
    case U_SURROGATE: return kCategorySurrogate;
    case U_PRIVATE_USE_CHAR: return kCategoryPrivateUse;
    default: return kCategoryUnassigned;
  }
}
