// Character-category groups: the high byte is the major class (1 letter,
// 2 mark, 3 number, 4 separator, 5 punctuation, 6 symbol, 7 other), the low
// byte the subclass, both from ICU's general category.
#pragma once

#include <cstdint>

inline constexpr int kCategoryUppercaseLetter = 0x100;
inline constexpr int kCategoryLowercaseLetter = 0x101;
inline constexpr int kCategoryTitlecaseLetter = 0x102;
inline constexpr int kCategoryModifierLetter = 0x103;
inline constexpr int kCategoryOtherLetter = 0x104;
inline constexpr int kCategoryNonSpacingMark = 0x200;
inline constexpr int kCategorySpacingMark = 0x201;
inline constexpr int kCategoryEnclosingMark = 0x202;
inline constexpr int kCategoryDecimalNumber = 0x300;
inline constexpr int kCategoryLetterNumber = 0x301;
inline constexpr int kCategoryOtherNumber = 0x302;
inline constexpr int kCategorySpaceSeparator = 0x400;
inline constexpr int kCategoryLineSeparator = 0x401;
inline constexpr int kCategoryParagraphSeparator = 0x402;
inline constexpr int kCategoryConnectorPunctuation = 0x500;
inline constexpr int kCategoryDashPunctuation = 0x501;
inline constexpr int kCategoryOpenPunctuation = 0x502;
inline constexpr int kCategoryClosePunctuation = 0x503;
inline constexpr int kCategoryInitialPunctuation = 0x504;
inline constexpr int kCategoryFinalPunctuation = 0x505;
inline constexpr int kCategoryOtherPunctuation = 0x506;
inline constexpr int kCategoryMathSymbol = 0x600;
inline constexpr int kCategoryCurrencySymbol = 0x601;
inline constexpr int kCategoryModifierSymbol = 0x602;
inline constexpr int kCategoryOtherSymbol = 0x603;
inline constexpr int kCategoryControl = 0x700;
inline constexpr int kCategoryFormat = 0x701;
inline constexpr int kCategorySurrogate = 0x702;
inline constexpr int kCategoryPrivateUse = 0x703;
inline constexpr int kCategoryUnassigned = 0x704;

inline constexpr int kMajorLetter = 1;
inline constexpr int kMajorMark = 2;
inline constexpr int kMajorNumber = 3;
inline constexpr int kMajorSeparator = 4;
inline constexpr int kMajorPunctuation = 5;
inline constexpr int kMajorSymbol = 6;
inline constexpr int kMajorOther = 7;

// The group of a code point; unassigned (0x704) for anything ICU does not
// place in another group, values outside Unicode included.
int GetCharCategory(uint32_t codePoint);

inline int MajorCategory(int group) { return group >> 8; }
