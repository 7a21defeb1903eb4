#include "core/macro/diesel_policy.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <stdexcept>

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

int DigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'z') return c - u'a' + 10;
  if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
  return -1;
}

template <class Test, class Map>
void MapUnits(unicode::ustring& s, Test test, Map map) {
  char16_t* units = s.data();
  for (Size i = 0; i < s.size(); ++i) {
    if (test(units[i])) units[i] = static_cast<char16_t>(map(units[i]));
  }
}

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

void DieselPolicyWString::ReplaceAll(String& s, const String& find, const String& replacement) {
  const Size findLength = find.size();
  const Size replacementLength = replacement.size();
  if (findLength == 0) return;
  Size from = 0;
  for (int32_t at = s.find(find, from); at >= 0; at = s.find(find, from)) {
    const auto pos = static_cast<Size>(at);
    s.replace(pos, findLength, replacement);
    if (replacementLength < findLength) {
      // The text shrinks, so searching again cannot go on for ever; nothing
      // before pos - findLength + 1 can have become an occurrence.
      from = pos >= findLength - 1 ? pos - (findLength - 1) : 0;
    } else {
      from = pos + replacementLength;
    }
  }
}

void DieselPolicyWString::ReplaceRanges(String& s, const String& replacement, const RangeList& ranges) {
  for (auto range = ranges.rbegin(); range != ranges.rend(); ++range) {
    if (range->first < 0 || static_cast<Size>(range->first) > s.size()) continue;
    const auto start = static_cast<Size>(range->first);
    const Size length = static_cast<Size>(std::clamp<int64_t>(range->second, 0, s.size() - start));
    s.replace(start, length, replacement);
  }
}

void DieselPolicyWString::Translate(String& s, const String& from, const String& to) {
  const Size n = std::min(from.size(), to.size());
  for (Size i = 0; i < n; ++i) ReplaceAll(s, String(1, from.c_str()[i]), String(1, to.c_str()[i]));
}

void DieselPolicyWString::TrimRight(String& s) {
  const int32_t last = s.find_last_not_of(WhiteSpace());
  if (last >= 0) s.erase(static_cast<Size>(last) + 1);
}

void DieselPolicyWString::TrimLeft(String& s) {
  const int32_t first = s.find_first_not_of(WhiteSpace());
  if (first > 0) s.erase(0, static_cast<Size>(first));
}

void DieselPolicyWString::Mid(const String& s, String& out, int32_t pos, int32_t n) {
  const Size start = static_cast<Size>(std::clamp<int64_t>(pos, 0, s.size()));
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

bool DieselPolicyWString::IsTrue(const String& s) { return !s.empty() && s.compare(u"0") != 0; }

int DieselPolicyWString::Compare(const String& a, const String& b) { return a.compare(b); }

int DieselPolicyWString::CompareNoCase(const String& a, const String& b) {
  String lowerA(a);
  String lowerB(b);
  Lower(lowerA);
  Lower(lowerB);
  return Compare(lowerA, lowerB);
}

DieselPolicyWString::RangeList DieselPolicyWString::Match(const String& s, const String& pattern, uint32_t flags) {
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
  while (pos < length) {
    const MatchRanges match = expression.Match(s.c_str() + pos, pos > 0 ? flags | REGEXP_NOTBOL : flags);
    if (match.empty()) break;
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
  const auto value = static_cast<unsigned char>(byte);
  return value >= 0x80 ? u'?' : static_cast<Char>(value);
}

}  // namespace Diesel
