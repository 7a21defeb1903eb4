/*
 * Wraps a unicode::ustring in an interface of signed ints and zero-terminated 16-bit text.
 * Searching, cutting and erasing clamp their positions and then work on the ustring, while case
 * mapping, Replace and Format build their result in a separate std::u16string and assign it at the
 * end. Copying and appending another CStringW read it through c_str(), so units behind an embedded
 * 0 do not come along.
 */
#include "core/port/cstringw.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/unicode/wide_text.h"

namespace QelUtil {
namespace {

using Size = unicode::ustring::size_type;

Size NonNegative(int n) { return n < 0 ? 0 : static_cast<Size>(n); }

bool InSet(std::u16string_view set, char16_t unit) { return set.find(unit) != std::u16string_view::npos; }

// Maps every code point of text; unpaired surrogates stay as they are.
unicode::ustring MapCase(const unicode::ustring& text, UChar32 (*map)(UChar32)) {
  std::u16string mapped;
  mapped.reserve(text.size());
  const char16_t* units = text.c_str();
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    // A surrogate pair is read as one code point and i moves by two: D801 DC00 is U+10400, whose
    // lower case U+10428 is written back as D801 DC28.
    U16_NEXT(units, i, length, c);
    const UChar32 m = map(c);
    if (m <= 0xFFFF) {
      mapped.push_back(static_cast<char16_t>(m));
    } else {
      mapped.push_back(static_cast<char16_t>(U16_LEAD(m)));
      mapped.push_back(static_cast<char16_t>(U16_TRAIL(m)));
    }
  }
  return unicode::ustring(mapped.data(), mapped.data() + mapped.size());
}

void AppendDecimal(std::u16string& out, int value) {
  uint32_t magnitude = static_cast<uint32_t>(value);
  if (value < 0) {
    out.push_back(u'-');
    // Negating in unsigned arithmetic also covers the smallest int, whose magnitude 2147483648 no
    // int can hold. Its ten digits just fill the buffer below.
    magnitude = 0u - magnitude;
  }
  char16_t digits[10];
  int n = 0;
  // Digits come out lowest first (305 is stored as 5, 0, 3) and are appended in reverse. The body
  // runs once even for 0, which gives "0".
  do {
    digits[n++] = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  while (n > 0) out.push_back(digits[--n]);
}

}  // namespace

CStringW::CStringW(const CStringW& other) : text_(other.text_.c_str()) {}

CStringW::CStringW(const char16_t* text) : text_(text) {}

CStringW::CStringW(const char16_t* text, int length) : text_(text, NonNegative(length)) {}

CStringW::CStringW(char16_t unit, int count) : text_(NonNegative(count), unit) {}

CStringW::CStringW(const char* text) : text_(text) {}

CStringW& CStringW::operator=(const CStringW& other) {
  if (this != &other) text_ = unicode::ustring(other.text_.c_str());
  return *this;
}

CStringW& CStringW::operator=(const char16_t* text) {
  text_ = unicode::ustring(text);
  return *this;
}

CStringW& CStringW::operator=(char16_t unit) {
  text_ = unicode::ustring(1, unit);
  return *this;
}

CStringW& CStringW::operator=(const char* text) {
  text_ = unicode::ustring(text);
  return *this;
}

CStringW& CStringW::operator+=(const CStringW& other) {
  text_.append(unicode::ustring(other.text_.c_str()));
  return *this;
}

CStringW& CStringW::operator+=(const char16_t* text) {
  text_.append(text);
  return *this;
}

CStringW& CStringW::operator+=(char16_t unit) {
  text_.push_back(unit);
  return *this;
}

char16_t CStringW::GetAt(int i) const {
  // The sign is tested on i itself because NonNegative would turn -1 into the valid index 0.
  if (i < 0 || NonNegative(i) > text_.size()) throw std::out_of_range("CStringW index out of range");
  return text_.c_str()[i];
}

void CStringW::SetAt(int i, char16_t unit) {
  // Unlike GetAt, the position equal to the length is refused, so the terminating 0 cannot be
  // overwritten.
  if (i < 0 || NonNegative(i) >= text_.size()) throw std::out_of_range("CStringW index out of range");
  text_.data()[i] = unit;
}

void CStringW::MakeLower() { text_ = MapCase(text_, u_tolower); }

// u_toupper maps one code point to one, so U+00DF stays as it is and does not become "SS".
void CStringW::MakeUpper() { text_ = MapCase(text_, u_toupper); }

int CStringW::Find(char16_t unit, int start) const {
  const Size from = NonNegative(start);
  if (from > text_.size()) return -1;
  return text_.find(unit, from);
}

int CStringW::Find(const char16_t* text, int start) const {
  const Size from = NonNegative(start);
  if (from > text_.size()) return -1;
  return text_.find(unicode::ustring(text), from);
}

int CStringW::FindOneOf(const char16_t* set) const {
  const std::u16string_view units = WideStrView(set);
  // The outer scan runs over the text, so the earliest position wins whatever the order of the
  // set: "abc" with the set "cb" answers 1.
  for (Size i = 0; i < text_.size(); ++i) {
    if (InSet(units, text_.c_str()[i])) return static_cast<int>(i);
  }
  return -1;
}

int CStringW::ReverseFind(char16_t unit) const { return text_.rfind(unit); }

CStringW CStringW::Mid(int first, int count) const {
  const Size from = NonNegative(first);
  CStringW part;
  // A start at or past the end gives the empty string, where CString::Mid throws for a start past
  // the length. The count is cut to the rest: Mid(3, 10) of five units takes min(10, 2) = 2.
  if (from < text_.size()) part.text_ = text_.substring(from, std::min(NonNegative(count), text_.size() - from));
  return part;
}

CStringW CStringW::Mid(int first) const { return Mid(first, GetLength()); }

CStringW CStringW::Left(int count) const { return Mid(0, count); }

CStringW CStringW::Right(int count) const {
  // Cutting n to the length keeps the unsigned subtraction below from wrapping; Right(10) of four
  // units gives all four.
  const Size n = std::min(NonNegative(count), text_.size());
  return Mid(static_cast<int>(text_.size() - n), static_cast<int>(n));
}

CStringW CStringW::SpanIncluding(const char16_t* set) const {
  const std::u16string_view units = WideStrView(set);
  Size n = 0;
  while (n < text_.size() && InSet(units, text_.c_str()[n])) ++n;
  return Left(static_cast<int>(n));
}

int CStringW::Insert(int index, const char16_t* text) {
  if (text != nullptr && *text != 0) text_.insert(std::min(NonNegative(index), text_.size()), text, 0);
  return GetLength();
}

int CStringW::Delete(int index, int count) {
  const Size at = NonNegative(index);
  if (count > 0 && at < text_.size()) text_.erase(at, NonNegative(count));
  return GetLength();
}

int CStringW::Replace(const char16_t* old, const char16_t* replacement) {
  const std::u16string_view find = WideStrView(old);
  // An empty search text would be found again at every position and the loop below would not end.
  if (find.empty()) return 0;
  const std::u16string_view with = WideStrView(replacement);
  // The work is done on a copy, so old and replacement may point into this string: text_ changes
  // only after the last use of both.
  std::u16string text(text_.view());
  int count = 0;
  // The search resumes behind the inserted text. Replacing "a" by "aa" in "aa" finds positions 0
  // and 2, gives "aaaa" and ends with a count of 2.
  for (size_t pos = text.find(find); pos != std::u16string::npos; pos = text.find(find, pos + with.size())) {
    text.replace(pos, find.size(), with);
    ++count;
  }
  if (count > 0) text_ = unicode::ustring(text.data(), text.data() + text.size());
  return count;
}

void CStringW::TrimLeft(const char16_t* set) {
  const std::u16string_view units = WideStrView(set);
  if (units.empty()) return;
  Size n = 0;
  while (n < text_.size() && InSet(units, text_.c_str()[n])) ++n;
  if (n > 0) text_.erase(0, n);
}

void CStringW::TrimRight(const char16_t* set) {
  const std::u16string_view units = WideStrView(set);
  if (units.empty()) return;
  Size n = text_.size();
  while (n > 0 && InSet(units, text_.c_str()[n - 1])) --n;
  if (n < text_.size()) text_.erase(n);
}

void CStringW::TrimLeft() { TrimLeft(u" \n\t\r"); }

void CStringW::TrimRight() { TrimRight(u" \n\t\r"); }

void CStringW::Format(const char16_t* format, ...) {
  // Arguments may point into this string, because text_ is replaced only after all of them have
  // been read.
  std::u16string built;
  va_list args;
  va_start(args, format);
  for (const char16_t* p = format; p != nullptr && *p != 0; ++p) {
    if (*p != u'%') {
      built.push_back(*p);
      continue;
    }
    const char16_t conversion = *++p;
    // Leaves the loop on a "%" that ends the format; going on would step p past the terminating 0.
    if (conversion == 0) break;
    switch (conversion) {
      case u'%':
        built.push_back(u'%');
        break;
      case u'c':
        // A char16_t reaches the ellipsis promoted to int, so it must be fetched as int. A 0 unit
        // is dropped because it would end the text early for readers of c_str().
        if (const auto unit = static_cast<char16_t>(va_arg(args, int)); unit != 0) built.push_back(unit);
        break;
      case u'd':
      case u'i':
        AppendDecimal(built, va_arg(args, int));
        break;
      case u's':
        // No conversion happens through the ellipsis, so a CStringW has to be passed as
        // GetString().
        built.append(WideStrView(va_arg(args, const char16_t*)));
        break;
      // Only the one unit after "%" is skipped: "%5d" drops the "5", copies "d" as plain text and
      // leaves its argument to the next conversion.
      default:
        break;
    }
  }
  va_end(args);
  text_ = unicode::ustring(built.data(), built.data() + built.size());
}

CStringW operator+(const CStringW& a, const CStringW& b) {
  CStringW sum(a);
  sum += b;
  return sum;
}

CStringW operator+(const CStringW& a, const char16_t* b) {
  CStringW sum(a);
  sum += b;
  return sum;
}

CStringW operator+(const CStringW& a, char16_t b) {
  CStringW sum(a);
  sum += b;
  return sum;
}

}  // namespace QelUtil
