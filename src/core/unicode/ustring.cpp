/*
 * Builds, edits and searches 16-bit strings held in one vector, units_, whose last unit is the
 * terminator. Appends and inserts go through growBy, which checks the length limit, reserves room
 * and makes sure the terminator exists; block appends then pop it, add their units and push a new
 * one. Input that may lie in the string's own buffer is copied first, because growth can move that
 * buffer. Searches for another string run on std::u16string_view, with positions and results
 * converted between the two index types.
 */
#include "core/unicode/ustring.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "core/unicode/utf8.h"

namespace unicode {
namespace {

using size_type = ustring::size_type;

[[noreturn]] void throwSourcePosition() { throw std::out_of_range("pos > s.size()"); }
[[noreturn]] void throwOwnPosition() { throw std::out_of_range("pos > this->size()"); }

size_type unitLength(const char16_t* p) {
  if (!p) return 0;
  const char16_t* q = p;
  while (*q) ++q;
  // The length is capped one past max_size, so a huge text cannot wrap to a small 32-bit count and
  // still fails the length check that follows.
  return static_cast<size_type>(std::min<size_t>(q - p, ustring::max_size + size_t{1}));
}

std::u16string_view textUpToFirstZero(const ustring& s) {
  return std::u16string_view(s.c_str());  // stops at the first 0 unit
}

// 8-bit text is widened as signed bytes: 0x80..0xFF become 0xFF80..0xFFFF.
char16_t widenByte(char byte) {
  // Going through signed char matters because plain char is unsigned on some platforms. Byte 0xE9
  // is -23 and becomes 0xFFE9.
  return static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(byte)));
}

int32_t toResult(size_t standardIndex) {
  return standardIndex == std::u16string_view::npos ? -1 : static_cast<int32_t>(standardIndex);
}

size_t toStandardPos(size_type pos) {
  return pos == ustring::npos ? std::u16string_view::npos : pos;
}

// Whether p lies inside [first, last]; used to copy first when a caller hands
// a string its own units.
bool pointsInto(const char16_t* p, const char16_t* first, const char16_t* last) {
  // std::less_equal orders pointers into unrelated buffers too, where the built-in <= gives no
  // dependable answer.
  return std::less_equal<const char16_t*>()(first, p) && std::less_equal<const char16_t*>()(p, last);
}

}  // namespace

ustring::ustring(const ustring& s) { appendDroppingZeros(s.c_str(), s.size()); }

ustring::ustring(const ustring& s, size_type pos, size_type n) {
  if (pos > s.size()) throwSourcePosition();
  appendDroppingZeros(s.c_str() + pos, std::min(n, s.size() - pos));
}

ustring::ustring(ustring&& s) noexcept : units_(std::move(s.units_)) { s.units_.clear(); }

ustring::ustring(const char16_t* p) { appendBlock(p, unitLength(p)); }

ustring::ustring(const char16_t* p, size_type n) {
  if (!p) return;
  // Units counted up to the NUL contain no 0, so the block copy needs no filtering.
  if (n == npos) {
    appendBlock(p, unitLength(p));
  } else {
    appendDroppingZeros(p, n);
  }
}

ustring::ustring(size_type count, char16_t unit) {
  // append(count, 0) would store the 0 units, hence the test here.
  if (unit != 0) append(count, unit);
}

ustring::ustring(const char* s, size_type n) {
  if (!s) return;
  if (n == npos) n = static_cast<size_type>(std::min<size_t>(std::char_traits<char>::length(s), max_size + size_t{1}));
  // Reserves for all n bytes, so the loop never reallocates; dropped 0 bytes only leave spare
  // room.
  growBy(n);
  units_.pop_back();
  for (size_type i = 0; i < n; ++i) {
    if (s[i] != 0) units_.push_back(widenByte(s[i]));
  }
  units_.push_back(0);
}

ustring& ustring::operator=(const ustring& s) {
  if (this != &s) units_ = s.units_;
  return *this;
}

ustring& ustring::operator=(ustring&& s) noexcept {
  if (this != &s) {
    units_ = std::move(s.units_);
    // A vector's state after being moved from by assignment is unspecified; clearing makes the
    // source a proper empty string.
    s.units_.clear();
  }
  return *this;
}

ustring& ustring::assign(const ustring& s, size_type pos, size_type n) {
  if (&s == this) {
    // The part is built separately because the path below clears units_ before reading s. A bad
    // pos throws here, before this string changes.
    ustring part(s, pos, n);
    return *this = std::move(part);
  }
  if (pos > s.size()) throwSourcePosition();
  units_.clear();
  appendDroppingZeros(s.c_str() + pos, std::min(n, s.size() - pos));
  return *this;
}

ustring& ustring::assign(const char16_t* p, size_type pos, size_type n) {
  if (!p) {
    clear();
    return *this;
  }
  const char16_t* first = p + pos;
  // Counted from first, not from p: "abcdef" with pos 2 and npos takes the 4 units "cdef".
  if (n == npos) n = unitLength(first);
  return assignRange(first, first + n);
}

ustring& ustring::assign(size_type count, char16_t unit) {
  clear();
  if (unit != 0) append(count, unit);
  return *this;
}

ustring& ustring::assignRange(const char16_t* first, const char16_t* last) {
  if (!first || last <= first) {
    clear();
    return *this;
  }
  if (!units_.empty() && pointsInto(first, units_.data(), units_.data() + units_.size())) {
    // vector::assign must not read from its own elements, so the range is copied out before the
    // old buffer is replaced.
    std::vector<char16_t> copy(first, last);
    copy.push_back(0);
    units_ = std::move(copy);
    return *this;
  }
  const size_t n = static_cast<size_t>(last - first);
  if (n > max_size) throw std::length_error("ustring too long");
  units_.assign(first, last);
  units_.push_back(0);
  return *this;
}

ustring& ustring::assign_bytes(const char* p, size_type n) {
  clear();
  if (!p || n == 0) return *this;
  // Must come before the resize: it rejects an n above max_size, so n + 1 cannot wrap to 0.
  growBy(n);
  units_.resize(n + 1);
  for (size_type i = 0; i < n; ++i) {
    units_[i] = widenByte(p[i]);
  }
  units_[n] = 0;
  return *this;
}

ustring& ustring::assign_utf8(const char* p, size_type len) {
  clear();
  if (p) ConvertUtf8RangeToUString(p, p + len, *this);
  return *this;
}

// The slow path of push_back, for a full buffer or a string that has no terminator yet. After
// growBy the last unit is the terminator, which the new unit overwrites.
void ustring::pushBackGrowing(char16_t unit) {
  growBy(1);
  units_.back() = unit;
  units_.push_back(0);
}

ustring& ustring::append(const ustring& s, size_type pos, size_type n) {
  if (pos > s.size()) throwSourcePosition();
  n = std::min(n, s.size() - pos);
  if (&s == this) {
    // appendDroppingZeros may not read from this string's own buffer, so appending a string to
    // itself goes through a copy.
    ustring part(s, pos, n);
    appendDroppingZeros(part.c_str(), part.size());
  } else {
    appendDroppingZeros(s.c_str() + pos, n);
  }
  return *this;
}

ustring& ustring::append(const char16_t* p, size_type n) {
  if (!p) return *this;
  if (n == npos) {
    appendBlock(p, unitLength(p));
    return *this;
  }
  if (!units_.empty() && pointsInto(p, units_.data(), units_.data() + units_.size())) {
    ustring part(p, p + n);
    appendDroppingZeros(part.c_str(), part.size());
  } else {
    appendDroppingZeros(p, n);
  }
  return *this;
}

ustring& ustring::append(size_type count, char16_t unit) {
  if (count == 0) return *this;
  growBy(count);
  units_.pop_back();
  units_.insert(units_.end(), count, unit);
  units_.push_back(0);
  return *this;
}

ustring& ustring::insert(size_type pos, const char16_t* p, size_type count) {
  if (pos > size()) throwOwnPosition();
  if (!p) return *this;
  if (count == 0) count = unitLength(p);
  if (count == 0) return *this;
  if (!units_.empty() && pointsInto(p, units_.data(), units_.data() + units_.size())) {
    // The copy lies outside the buffer, so the nested call takes the direct path and does not
    // recurse again.
    const std::vector<char16_t> copy(p, p + count);
    return insert(pos, copy.data(), count);
  }
  // Gives even an empty string its terminator, so begin() + pos is valid and the new units land in
  // front of the terminator.
  growBy(count);
  units_.insert(units_.begin() + pos, p, p + count);
  return *this;
}

ustring& ustring::insert(size_type pos, const ustring& s, size_type subpos, size_type n) {
  if (subpos > s.size()) throwSourcePosition();
  if (n == npos) n = s.size() - subpos;
  n = std::min(n, s.size() - subpos);
  if (n == 0) n = unitLength(s.c_str() + subpos);
  return insert(pos, s.c_str() + subpos, n);
}

ustring& ustring::erase(size_type pos, size_type n) {
  if (pos > size()) throwOwnPosition();
  n = std::min(n, size() - pos);
  // n was cut to the text after pos, so the terminator is never erased.
  if (n != 0) units_.erase(units_.begin() + pos, units_.begin() + pos + n);
  return *this;
}

ustring& ustring::replace(size_type pos, size_type n, const ustring& s) {
  if (&s == this) {
    // erase would change s before insert reads it. With the copy, replacing 1 unit at 1 of "abc"
    // by itself gives "aabcc".
    const ustring copy = s;
    return replace(pos, n, copy);
  }
  erase(pos, n);
  return insert(pos, s);
}

char16_t* ustring::resize(size_type n, char16_t unit) {
  if (n > max_size) throw std::length_error("ustring too long");
  if (units_.empty()) units_.push_back(0);
  // The old terminator becomes padding, or is cut off or rewritten below. "ab" resized to 4 with
  // 'x' passes through "abxxx", whose last unit then becomes 0.
  units_.back() = unit;
  units_.resize(size_t{n} + 1, unit);
  units_[n] = 0;
  return units_.data() + n;
}

void ustring::reserve(size_type n) {
  if (n > max_size) throw std::length_error("ustring too long");
  units_.reserve(size_t{n} + 1);
}

const char16_t* ustring::c_str(size_type i) const {
  if (i > size()) throwOwnPosition();
  return c_str() + i;
}

ustring ustring::substring(size_type pos, size_type n) const {
  ustring result;
  result.assign(*this, pos, n);
  return result;
}

ustring ustring::substr(size_type pos, size_type n) const {
  if (pos > size()) throwOwnPosition();
  return substring(pos, n);
}

int32_t ustring::find(const ustring& s, size_type pos) const {
  // A pos beyond the text gives -1 and does not throw, as the view's find answers npos there.
  return toResult(textUpToFirstZero(*this).find(textUpToFirstZero(s), pos));
}

int32_t ustring::rfind(const ustring& s, size_type pos) const {
  return toResult(textUpToFirstZero(*this).rfind(textUpToFirstZero(s), toStandardPos(pos)));
}

int32_t ustring::find_first_of(const ustring& s, size_type pos) const {
  return toResult(textUpToFirstZero(*this).find_first_of(textUpToFirstZero(s), pos));
}

int32_t ustring::find_last_of(const ustring& s, size_type pos) const {
  return toResult(textUpToFirstZero(*this).find_last_of(textUpToFirstZero(s), toStandardPos(pos)));
}

int32_t ustring::find_first_not_of(const ustring& s, size_type pos) const {
  return toResult(textUpToFirstZero(*this).find_first_not_of(textUpToFirstZero(s), pos));
}

int32_t ustring::find_last_not_of(const ustring& s, size_type pos) const {
  return toResult(textUpToFirstZero(*this).find_last_not_of(textUpToFirstZero(s), toStandardPos(pos)));
}

int32_t ustring::find(char16_t unit, size_type pos) const {
  if (pos > size()) return -1;
  const char16_t* p = c_str() + pos;
  while (*p != unit && *p != 0) ++p;
  return *p == unit ? static_cast<int32_t>(p - c_str()) : -1;
}

int32_t ustring::rfind(char16_t unit, size_type pos) const {
  const char16_t* text = c_str();
  // i starts one above the first index tested and drops before each test, so index 0 is included
  // and the unsigned counter cannot wrap inside the loop. For "abca" and npos it tests 4, the
  // terminator, then 3.
  for (size_type i = std::min(pos, size()) + 1; i-- > 0;) {
    if (text[i] == unit) return static_cast<int32_t>(i);
  }
  return -1;
}

int ustring::compare(const char16_t* p) const noexcept {
  const char16_t* a = c_str();
  // Null compares as the empty string. A prefix sorts first: "ab" against "abc" gives 0 - 99 =
  // -99.
  const char16_t* b = p ? p : &kTerminator;
  while (*a == *b && *a != 0) ++a, ++b;
  return static_cast<int>(*a) - static_cast<int>(*b);
}

void ustring::appendDroppingZeros(const char16_t* p, size_type n) {
  if (n == 0) return;
  const char16_t* firstZero = std::char_traits<char16_t>::find(p, n, 0);
  if (!firstZero) {
    appendBlock(p, n);
    return;
  }
  // Room for n units is the upper bound, as the 0 units are skipped. p is read after this possible
  // reallocation, which is why it must not point into this string.
  growBy(n);
  units_.pop_back();
  std::copy_if(p, p + n, std::back_inserter(units_), [](char16_t unit) { return unit != 0; });
  units_.push_back(0);
}

void ustring::appendBlock(const char16_t* p, size_type n) {
  if (n == 0) return;
  if (!units_.empty() && pointsInto(p, units_.data(), units_.data() + units_.size())) {
    const std::vector<char16_t> copy(p, p + n);
    appendBlock(copy.data(), n);
    return;
  }
  growBy(n);
  units_.pop_back();
  units_.insert(units_.end(), p, p + n);
  units_.push_back(0);
}

void ustring::growBy(size_type extra) {
  const size_t current = size();
  // Subtracting from the limit, not adding to current, keeps the check free of overflow.
  if (size_t{extra} > max_size - current) throw std::length_error("ustring too long");
  const size_t needed = current + extra + 1;
  // At least doubling keeps repeated small appends cheap: with 15 units and a terminator in a
  // capacity of 16, one more needs 17 and reserves 32.
  if (needed > units_.capacity()) units_.reserve(std::max({needed, units_.capacity() * 2, size_t{16}}));
  // Done even when extra is 0, so callers can pop the terminator without checking.
  if (units_.empty()) units_.push_back(0);
}

ustring operator+(const ustring& a, const ustring& b) {
  ustring result;
  // Two sizes of at most 0x7FFFFFFE add up to at most 0xFFFFFFFC, so the 32-bit sum cannot wrap,
  // and reserve throws when it exceeds max_size.
  result.reserve(a.size() + b.size());
  result.append(a);
  result.append(b);
  return result;
}

}  // namespace unicode
