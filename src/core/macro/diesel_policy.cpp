/*
 * Carries out the macro language's text operations on unicode::ustring, turning its signed 32-bit
 * positions and counts into the string's own index type at each call. Searches report positions,
 * while the editing operations change the string passed in. The pattern functions produce lists of
 * (start, length) ranges, which ReplaceRanges consumes from the back so that earlier ranges stay
 * valid. ReplaceAll charges each replacement to a work budget and writes its result back only at
 * the end, so a budget that throws leaves the text as it was.
 */
#include "core/macro/diesel_policy.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "core/regex/cregexp.h"
#include "core/regex/regexp_text.h"

namespace Diesel {
namespace {

using Size = unicode::ustring::size_type;

// The units trimmed by TrimLeft and TrimRight.
const unicode::ustring& WhiteSpace() {
  static const unicode::ustring set(u"\t\n\r ");
  return set;
}

// A position for the erasing operations: a negative one is past any end.
Size EditPosition(int32_t pos) { return pos < 0 ? unicode::ustring::npos : static_cast<Size>(pos); }
// A count for the erasing operations: a negative one means the rest.
Size EditCount(int32_t n) { return n < 0 ? unicode::ustring::npos : static_cast<Size>(n); }

// Answers 0 to 35, or -1 for any other unit, the terminating 0 included; ParseInteger relies on
// that to stop at the end of the text. The caller compares the result with its radix: "f" gives
// 15, a digit in radix 16 but not in radix 10.
int DigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'z') return c - u'a' + 10;
  if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
  return -1;
}

// Maps one unit to one unit, so the length never changes; a mapping that would need more units,
// such as sharp s to "SS", cannot happen here.
template <class Test, class Map>
void MapUnits(unicode::ustring& s, Test test, Map map) {
  char16_t* units = s.data();
  for (Size i = 0; i < s.size(); ++i) {
    if (test(units[i])) units[i] = static_cast<char16_t>(map(units[i]));
  }
}

// Every occurrence of find in the text as it stands, left to right, by
// replacement; spent() for each.
template <class Spent>
void ReplaceInOnePass(unicode::ustring& s, const unicode::ustring& find, const unicode::ustring& replacement,
                      Spent spent) {
  std::u16string result;
  // The search walks s while the output grows in a separate string, so inserted text is never
  // searched: "aba" with "a" -> "aa" gives "aabaa". The caller must rule out an empty find, which
  // would match at next forever.
  const char16_t* next = s.begin();
  for (;;) {
    const char16_t* found = std::search(next, s.end(), find.begin(), find.end());
    result.append(next, found);
    if (found == s.end()) break;
    spent();
    result.append(replacement.begin(), replacement.end());
    next = found + find.size();
  }
  s.assign(result.data(), result.data() + result.size());
}

class StandaloneRewriteBudget final : public DieselWorkBudget {
 public:
  void SpendUnits(uint64_t units) override {
    spent_ += units;
    // The sum is tested after adding: a total of exactly 67108864 units still passes, one more
    // throws.
    if (spent_ > DieselPolicyWString::kMaxStandaloneRewriteUnits) {
      throw std::length_error("ReplaceAll: the rewrite does not end");
    }
  }

 private:
  uint64_t spent_ = 0;
};

}  // namespace

void DieselPolicyWString::Append(String& s, const String& t) { s.append(t); }

int32_t DieselPolicyWString::Find(const String& s, const String& t, int32_t pos) {
  if (pos < 0) return -1;
  return s.find(t, static_cast<Size>(pos));
}

int32_t DieselPolicyWString::ReverseFind(const String& s, const String& t, int32_t pos) {
  return s.rfind(t, pos < 0 ? unicode::ustring::npos : static_cast<Size>(pos));
}

int32_t DieselPolicyWString::FindOneOf(const String& s, const String& set, int32_t pos) {
  if (pos < 0) return -1;
  return s.find_first_of(set, static_cast<Size>(pos));
}

int32_t DieselPolicyWString::Length(const String& s) { return static_cast<int32_t>(s.size()); }

DieselPolicyWString::Char DieselPolicyWString::CharAt(const String& s, int32_t i) {
  if (i < 0 || static_cast<Size>(i) >= s.size()) return 0;
  return s.c_str()[i];
}

void DieselPolicyWString::Upper(String& s) {
  MapUnits(s, [](char16_t c) { return u_islower(c); }, [](char16_t c) { return u_toupper(c); });
}

void DieselPolicyWString::Lower(String& s) {
  MapUnits(s, [](char16_t c) { return u_isupper(c); }, [](char16_t c) { return u_tolower(c); });
}

void DieselPolicyWString::Reverse(String& s) {
  char16_t* units = s.data();
  if (units) std::reverse(units, units + s.size());
}

// Reads through c_str() and needs no length, since the terminating 0 is no digit. "-12x" in radix
// 10 builds 1, then 12, stops at "x" and gives -12; "19" in radix 8 gives 1, because 9 is not
// below the radix.
bool DieselPolicyWString::ParseInteger(const String& s, int32_t* value, int radix) {
  if (radix < 2 || radix > 36) throw std::invalid_argument("radix outside 2..36");
  const char16_t* p = s.c_str();
  bool consumed = false;
  const bool negative = *p == u'-';
  if (negative) {
    consumed = true;
    ++p;
  }
  uint32_t magnitude = 0;  // unsigned, so that too many digits wrap
  for (int digit = DigitValue(*p); digit >= 0 && digit < radix; digit = DigitValue(*++p)) {
    magnitude = magnitude * static_cast<uint32_t>(radix) + static_cast<uint32_t>(digit);
    consumed = true;
  }
  if (!consumed) return false;
  // Negating in unsigned arithmetic lets "-2147483648" come out as INT32_MIN without signed
  // overflow. Without the sign, "4294967295" wraps to -1.
  if (value) *value = static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
  return true;
}

void DieselPolicyWString::Insert(String& s, const String& t, int32_t pos) {
  s.insert(static_cast<Size>(std::clamp<int64_t>(pos, 0, s.size())), t);
}

void DieselPolicyWString::Replace(String& s, const String& t, int32_t pos, int32_t n) {
  s.replace(EditPosition(pos), EditCount(n), t);
}

void DieselPolicyWString::Erase(String& s, int32_t pos, int32_t n) { s.erase(EditPosition(pos), EditCount(n)); }

void DieselPolicyWString::ReplaceAll(String& s, const String& find, const String& replacement,
                                     DieselWorkBudget& budget) {
  if (find.empty()) return;
  // An empty replacement still costs one unit, so every replacement counts against the budget.
  const auto spent = [&] { budget.SpendUnits(std::max<Size>(replacement.size(), 1)); };
  // Also true when replacement equals find. The rescanning loop below would find such text again
  // after each replacement, hence the single pass.
  if (std::search(replacement.begin(), replacement.end(), find.begin(), find.end()) != replacement.end()) {
    ReplaceInOnePass(s, find, replacement, spent);
    return;
  }
  // done holds the rewritten text up to the scan point and never contains
  // find; pending holds the rest in reverse, so a replacement is pushed back
  // in front of it. The first time done ends with find, that is the first
  // occurrence in the whole current text, as a search from the start would
  // find it, without scanning the text before it again.
  const Size findLength = find.size();
  const char16_t findLast = find.end()[-1];
  std::u16string done;
  done.reserve(s.size());
  std::u16string pending(s.begin(), s.end());
  std::reverse(pending.begin(), pending.end());
  // Traced for "abab", "ab" -> "ba": done reaches "ab" and is cut to "", leaving "baab" to read;
  // done reaches "baab" and is cut to "ba", leaving "ba"; done reaches "bab" and is cut to "b",
  // leaving "baa"; done ends as "bbaa". That is three replacements, six units spent.
  while (!pending.empty()) {
    done.push_back(pending.back());
    pending.pop_back();
    // Comparing the last unit first spares most positions the full comparison.
    if (done.size() >= findLength && done.back() == findLast &&
        std::equal(find.begin(), find.end(), done.end() - static_cast<std::ptrdiff_t>(findLength))) {
      spent();
      // Only the occurrence leaves done. The units before it stay, so they can form a new
      // occurrence together with the start of the replacement.
      done.resize(done.size() - findLength);
      // Since pending is stored backwards, the replacement is appended in reading order and then
      // just that tail is reversed; its first unit is then the next one popped.
      pending.append(replacement.begin(), replacement.end());
      std::reverse(pending.end() - static_cast<std::ptrdiff_t>(replacement.size()), pending.end());
    }
  }
  s.assign(done.data(), done.data() + done.size());
}

void DieselPolicyWString::ReplaceAll(String& s, const String& find, const String& replacement) {
  StandaloneRewriteBudget budget;
  ReplaceAll(s, find, replacement, budget);
}

void DieselPolicyWString::ReplaceRanges(String& s, const String& replacement, const RangeList& ranges) {
  // Going backwards matters because a replacement of another length shifts everything after it.
  // For "abcd" with ranges (0,1) and (2,1) and "XY", the text becomes "abXYd", then "XYbXYd". This
  // needs the ranges ascending and not overlapping.
  for (auto range = ranges.rbegin(); range != ranges.rend(); ++range) {
    // A start equal to the length is accepted and inserts at the end.
    if (range->first < 0 || static_cast<Size>(range->first) > s.size()) continue;
    const auto start = static_cast<Size>(range->first);
    const Size length = static_cast<Size>(std::clamp<int64_t>(range->second, 0, s.size() - start));
    s.replace(start, length, replacement);
  }
}

void DieselPolicyWString::Translate(String& s, const String& from, const String& to) {
  const Size pairs = std::min(from.size(), to.size());
  char16_t* units = s.data();
  if (!units) return;
  // Pairs run one after another over the whole text, so a later pair also changes what an earlier
  // one wrote: "ab" translated from "ab" to "ba" becomes "bb", then "aa".
  for (Size i = 0; i < pairs; ++i) std::replace(units, units + s.size(), from.begin()[i], to.begin()[i]);
}

void DieselPolicyWString::TrimRight(String& s) {
  const int32_t last = s.find_last_not_of(WhiteSpace());
  if (last >= 0) s.erase(static_cast<Size>(last) + 1);
}

void DieselPolicyWString::TrimLeft(String& s) {
  const int32_t first = s.find_first_not_of(WhiteSpace());
  // Skips both 0, where there is nothing to trim, and -1, where no other unit was found.
  if (first > 0) s.erase(0, static_cast<Size>(first));
}

void DieselPolicyWString::Mid(const String& s, String& out, int32_t pos, int32_t n) {
  const Size start = static_cast<Size>(std::clamp<int64_t>(pos, 0, s.size()));
  // Clamping start first keeps this subtraction from wrapping. A negative pos does not shorten the
  // result: pos -2 with n 3 gives the first three units.
  const Size count = std::min(static_cast<Size>(std::max(n, 0)), s.size() - start);
  out = s.substr(start, count);
}

DieselPolicyWString::String& DieselPolicyWString::Clear(String& s) {
  s.clear();
  return s;
}

void DieselPolicyWString::Fill(String& s, Char ch, int32_t n) { s.assign(n > 0 ? static_cast<Size>(n) : 0, ch); }

void DieselPolicyWString::SetChar(String& s, Char ch) { s.assign(1, ch); }

void DieselPolicyWString::SetChar(String& s, const Char* ch) {
  if (ch) {
    SetChar(s, *ch);
  } else {
    s.clear();
  }
}

void DieselPolicyWString::PushBack(String& s, Char ch) { s.push_back(ch); }

void DieselPolicyWString::SetBool(String& s, bool b) { SetChar(s, b ? u'1' : u'0'); }

// Only the exact text "0" is false; "00" and " 0" are true.
bool DieselPolicyWString::IsTrue(const String& s) { return !s.empty() && s.compare(u"0") != 0; }

int DieselPolicyWString::Compare(const String& a, const String& b) { return a.compare(b); }

// Lower-casing decides the order as well as equality: "_" (95) sorts before "A", which is compared
// as "a" (97).
int DieselPolicyWString::CompareNoCase(const String& a, const String& b) {
  String lowerA(a);
  String lowerB(b);
  Lower(lowerA);
  Lower(lowerB);
  return Compare(lowerA, lowerB);
}

DieselPolicyWString::RangeList DieselPolicyWString::Match(const String& s, const String& pattern, uint32_t flags) {
  // Compiled before the test for an empty s, so a bad pattern fails even when there is nothing to
  // search.
  CRegExp expression(pattern.c_str(), flags);
  if (s.empty()) return {};
  return expression.Match(s.c_str(), 0);
}

DieselPolicyWString::RangeList DieselPolicyWString::FindAllMatches(const String& s, const String& pattern,
                                                                   uint32_t flags) {
  CRegExp expression(pattern.c_str(), flags);
  RangeList matches;
  const auto length = static_cast<int32_t>(s.size());
  int32_t pos = 0;
  // Stops at the length, so an empty match at the very end is not reported: "x*" on "ab" gives
  // (0,0) and (1,0).
  while (pos < length) {
    // Later searches start inside the text, and REGEXP_NOTBOL keeps "^" from matching there as if
    // it were the beginning.
    const MatchRanges match = expression.Match(s.c_str() + pos, pos > 0 ? flags | REGEXP_NOTBOL : flags);
    if (match.empty()) break;
    // The match is relative to the searched tail, so pos is added back. Only the whole match is
    // kept; groups are dropped.
    const int32_t start = pos + match[0].first;
    matches.emplace_back(start, match[0].second);
    // After an empty match, one unit further: the same match again would
    // never end the loop.
    pos = start + match[0].second + (match[0].second == 0 ? 1 : 0);
  }
  return matches;
}

void DieselPolicyWString::ReplaceMatches(String& s, const String& pattern, const String& replacement,
                                         uint32_t flags) {
  // All ranges are found before s changes, so they refer to the original text. The replacement
  // goes in literally, without group references.
  ReplaceRanges(s, replacement, FindAllMatches(s, pattern, flags));
}

DieselPolicyWString::RangeList DieselPolicyWString::Split(const String& s, const String& separators) {
  if (separators.empty()) return {};
  return SplitUnitsOnCharacters(s.c_str(), s.size(), separators.c_str());
}

DieselPolicyWString::String DieselPolicyWString::FromAscii(const char* text) {
  String s;
  for (const char* p = text; p && *p != 0; ++p) s.push_back(AsciiChar(*p));
  return s;
}

DieselPolicyWString::Char DieselPolicyWString::AsciiChar(char byte) {
  // Through unsigned char, since a signed char would turn high bytes negative and slip them past
  // the test.
  const auto value = static_cast<unsigned char>(byte);
  return value >= 0x80 ? u'?' : static_cast<Char>(value);
}

}  // namespace Diesel
