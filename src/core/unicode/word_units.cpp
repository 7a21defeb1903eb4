/*
 * Tells whether a position in 16-bit text is inside a word or at the end of one. Both position
 * tests rest on the same separator table, and the Hebrew test also looks ahead past marks. The
 * text needs no terminator, since count bounds every read.
 */
#include "core/unicode/word_units.h"

#include <algorithm>
#include <iterator>

namespace {

// The semicolon appears twice; the table is kept whole as other code may
// list it.
constexpr char16_t kSeparatorUnits[] = {
    u' ', u'.', u',', u';', u':', u'?', u'!', u'(', u')',
    u'[', u']', u'{', u'}', u'"', u'\u00B7', u';', u'\u037E', u'\u0002',
};

constexpr char16_t kHebrewMarksFirst = u'\u0590';
constexpr char16_t kHebrewMarksLast = u'\u05CF';
constexpr char16_t kMaqaf = u'\u05BE';
constexpr char16_t kPaseq = u'\u05C0';
constexpr char16_t kSofPasuq = u'\u05C3';

}  // namespace

bool IsWordSeparatorUnit(char16_t unit) {
  return std::find(std::begin(kSeparatorUnits), std::end(kSeparatorUnits), unit) !=
         std::end(kSeparatorUnits);
}

bool IsWordUnitAt(const char16_t* text, int32_t index, int32_t count) {
  if (text == nullptr || index < 0 || index >= count) return false;
  return !IsWordSeparatorUnit(text[index]);
}

bool IsHebrewWordEnd(const char16_t* text, int32_t index, int32_t count) {
  if (index < 0) return false;
  // Checked after the index, so a negative index gives false even without text; null otherwise
  // counts as text with nothing after the letter.
  if (text == nullptr) return true;
  // For a letter, U+05B8 and a space, the mark is skipped and the space gives true; a second
  // letter instead of the space gives false.
  for (int32_t i = index + 1; i < count; ++i) {
    const char16_t unit = text[i];
    if (unit >= kHebrewMarksFirst && unit <= kHebrewMarksLast) {
      if (unit == kMaqaf || unit == kPaseq || unit == kSofPasuq) return true;
      continue;
    }
    // A Hebrew letter is a word unit too.
    return IsWordSeparatorUnit(unit);
  }
  return true;
}
