// The text operations the Diesel macro language is written over, on
// unicode::ustring. Positions are unit indexes; -1 means "no position".
//
// Integers follow the macro language: signed 32-bit, wrapping. Comparisons
// answer the difference of the first differing units, not just its sign.
// Case tests and mappings are Unicode's (ICU), unit by unit, the same in
// every locale.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/macro/diesel_work_budget.h"
#include "core/unicode/ustring.h"

namespace Diesel {

class DieselPolicyWString {
 public:
  // Units a ReplaceAll without a budget of its own may produce: 128 MB of
  // text, far beyond any template's, reached in about a second.
  static constexpr uint64_t kMaxStandaloneRewriteUnits = uint64_t{64} << 20;

  using String = unicode::ustring;
  using Char = char16_t;
  // (start, length); a start of -1 marks an absent range.
  using Range = std::pair<int32_t, int32_t>;
  // Ranges in ascending order.
  using RangeList = std::vector<Range>;

  DieselPolicyWString() = delete;

  static void Append(String& s, const String& t);
  // The first occurrence of t at or after pos; -1 when none or when pos is
  // negative or past the end. An empty t is found at pos.
  static int32_t Find(const String& s, const String& t, int32_t pos);
  // The last occurrence of t at or before pos (a negative pos: the end);
  // -1 when none. An empty t is found at the smaller of pos and the length.
  static int32_t ReverseFind(const String& s, const String& t, int32_t pos);
  // The first unit at or after pos that is in set; -1 when none, for an
  // empty set, or for a negative pos.
  static int32_t FindOneOf(const String& s, const String& set, int32_t pos);
  static int32_t Length(const String& s);
  // The unit at i; 0 for i outside the text.
  static Char CharAt(const String& s, int32_t i);

  // In place: lower-case units become upper case (Upper), upper-case units
  // lower case (Lower), each by its simple mapping; surrogates stay.
  static void Upper(String& s);
  static void Lower(String& s);
  static void Reverse(String& s);

  // From the first unit: an optional "-", then the digits of radix (2..36;
  // letters of either case above 9), accumulated in wrapping signed 32-bit
  // arithmetic; the first other unit ends it. True, with *value set, when a
  // unit was consumed ("-" alone gives 0); false, *value untouched, when
  // not. A radix outside 2..36 throws std::invalid_argument.
  static bool ParseInteger(const String& s, int32_t* value, int radix);

  // Inserts t before the unit at pos, pos clamped to 0..length.
  static void Insert(String& s, const String& t, int32_t pos);
  // Replaces n units at pos by t (a negative n: the rest). A pos past the
  // end, or negative, throws std::out_of_range "pos > this->size()".
  static void Replace(String& s, const String& t, int32_t pos, int32_t n);
  // Removes n units at pos (a negative n: the rest); pos as Replace.
  static void Erase(String& s, int32_t pos, int32_t n);
  // Replaces the first occurrence of find, searched from the start of the
  // current text, by replacement, again and again until find no longer
  // occurs, so text made by one replacement takes part in the next ("abab",
  // "ab" -> "ba" gives "bbaa"). Such a rewrite may never end ("aab", "ab"
  // -> "bbaa"): every replacement spends its units from budget, which ends
  // it by throwing, the text then unchanged. An empty find changes
  // nothing; a replacement holding find would never end either, so then
  // every occurrence of the original text is replaced in one pass.
  static void ReplaceAll(String& s, const String& find, const String& replacement, DieselWorkBudget& budget);
  // The same with a budget of kMaxStandaloneRewriteUnits units, past which
  // it throws std::length_error.
  static void ReplaceAll(String& s, const String& find, const String& replacement);
  // Replaces each range whose start is not -1 by replacement, from the last
  // to the first; a range starting outside the text is skipped, one running
  // past its end is cut there.
  static void ReplaceRanges(String& s, const String& replacement, const RangeList& ranges);
  // For each i below both lengths, in order: ReplaceAll of from[i] by to[i]
  // (a one-unit replacement never forms a new occurrence, so one pass each).
  static void Translate(String& s, const String& from, const String& to);
  // Removes trailing (leading) tab, line feed, carriage return and space; a
  // text made only of them stays as it is.
  static void TrimRight(String& s);
  static void TrimLeft(String& s);
  // out = at most n units of s from pos; pos clamped to 0..length, a
  // negative n counts as 0.
  static void Mid(const String& s, String& out, int32_t pos, int32_t n);

  static String& Clear(String& s);
  // s = n copies of ch (none for n <= 0).
  static void Fill(String& s, Char ch, int32_t n);
  static void SetChar(String& s, Char ch);
  // From the unit at ch; null empties s.
  static void SetChar(String& s, const Char* ch);
  static void PushBack(String& s, Char ch);
  static void SetBool(String& s, bool b);
  // False for "" and "0", true for every other text.
  static bool IsTrue(const String& s);

  // Unit by unit up to the end of the shorter text (the end counting as 0):
  // the first differing unit of a minus that of b; 0 when equal.
  static int Compare(const String& a, const String& b);
  // Compare of copies passed through Lower.
  static int CompareNoCase(const String& a, const String& b);

  // The first match of the pattern (compiled with the CRegExp pattern
  // flags): whole match, then each group; empty for an empty s or no match.
  // A pattern that does not compile fails an assertion.
  static RangeList Match(const String& s, const String& pattern, uint32_t flags);
  // Every match, left to right, each search going on at the end of the last
  // match (one unit further after an empty match).
  static RangeList FindAllMatches(const String& s, const String& pattern, uint32_t flags);
  // ReplaceRanges of every match.
  static void ReplaceMatches(String& s, const String& pattern, const String& replacement, uint32_t flags);
  // The non-empty runs of s between units of separators; none when s or
  // separators is empty.
  static RangeList Split(const String& s, const String& separators);

  // One unit per byte; bytes with the high bit set become "?". Null: "".
  static String FromAscii(const char* text);
  static Char AsciiChar(char byte);
};

}  // namespace Diesel
