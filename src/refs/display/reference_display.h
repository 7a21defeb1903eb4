// The display text of a Bible reference: "[map]" when asked for, a book name
// from a book-name map, then "chapter:verse", or the verse alone for a book of
// one chapter. The reader accepts any listed name or abbreviation in any ASCII
// case, roman numerals before the name, extra spaces and any punctuation
// between chapter and verse, and clamps numbers the map does not have.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "refs/display/read_codes.h"

namespace refs {

class CRefMap;
class CBibleNameMap;

// Flag of FormatReferenceDisplay, beside a display form 0, 1 or 2: write the
// reference map's name in brackets first, unless it is the default map.
inline constexpr int kShowMapName = 0x4000;

// A reference text split into the book text and up to two numbers.
struct SplitReference {
  std::string bookText;
  int first = -1;   // -1 when absent
  int second = -1;  // -1 when absent
};

// Writes the display text into `out`. Writes an empty text and answers false
// unless book, chapter and verse are all above 0 and the book has a name in
// the flags' display form.
bool FormatReferenceDisplay(int book, int chapter, int verse, std::string& out, int flags, const CRefMap& map,
                            const CBibleNameMap& names);

// Reads a display text; answers a RefReadCode. A leading "[name]" selects the
// reference map from the process-wide table, and `map` then points to the map
// that was read in (kRefFailed when that names no map and there is no default
// map). On kReadNoBook, kReadNothing and kRefFailed book, chapter and verse
// are not written. `granularity` (a RefGranularity) may be null.
int32_t ParseReferenceDisplay(std::string_view text, int& book, int& chapter, int& verse, int* granularity,
                              const CRefMap*& map, const CBibleNameMap& names);

// Skips leading spaces; a leading "[name]" then selects `map` from the
// process-wide table (a name no map carries gives the default map) and the
// text after the "]" is answered.
std::string_view TakeMapPrefix(std::string_view text, const CRefMap*& map);

// The reading steps one by one, for readers of longer texts such as passages.
std::string TrimAndCollapseSpaces(std::string_view text);
// "I ", "II ", "III ", "IV ", "IIII " and "V " at the start become "1 " to "5 ".
std::string ConvertRomanPrefix(std::string_view text);
SplitReference SplitReferenceText(std::string_view text);
// For a book of one chapter numbered 1: a single number is the verse; with two
// numbers the chapter becomes 1. Rewrites the numbers to chapter and verse and
// answers kReadChapterClamped when a chapter other than 0 or 1 was given.
int32_t ApplySingleChapterRule(int book, const CRefMap& map, SplitReference& split);
// Finds the book and clamps chapter and verse into the map; answers a
// RefReadCode (kReadNoBook also for a book the map has no chapters of).
int32_t ResolveFirstReference(const SplitReference& split, const CRefMap& map, const CBibleNameMap& names, int& book,
                              int& chapter, int& verse, int& granularity);

}  // namespace refs
