/*
 * Keeps text in a std::string behind an interface of signed ints and C strings. Most methods clamp
 * or check their arguments, then leave the work to std::string, while lower-casing and comparison
 * without case go through ICU. A caller that fills the bytes itself takes GetBuffer or
 * GetBufferSetLength first and calls ReleaseBuffer after writing, which settles the length.
 */
#include "core/port/cstring.h"

#include <unicode/ucasemap.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "core/port/utf16_text.h"

namespace {

// Without the clamp, -1 would convert to the largest size_t and count as a position far past the
// end.
size_t NonNegative(int n) { return n < 0 ? 0 : static_cast<size_t>(n); }

// A byte occurs in set when strchr finds it; the 0 byte is in every set.
bool InSet(const char* set, char c) { return std::strchr(set, c) != nullptr; }

// The next code point of s from i, lower-cased; an ill-formed byte stands for
// itself.
UChar32 NextLowerCodePoint(const char* s, int32_t& i, int32_t length) {
  const auto lead = static_cast<unsigned char>(s[i]);
  UChar32 c;
  U8_NEXT(s, i, length, c);
  // U8_NEXT has already moved i past at least one byte, so ill-formed input cannot stall the
  // caller's loop.
  if (c < 0) return lead;
  return u_tolower(c);
}

}  // namespace

CString::CString(const char16_t* text) : bytes_(Utf16TextToUtf8(text)) {}

CString& CString::operator=(const char* text) {
  if (text == nullptr) {
    bytes_.clear();
  } else if (text != bytes_.c_str()) {
    bytes_.assign(text);
  }
  return *this;
}

CString& CString::operator=(const char16_t* text) {
  bytes_ = Utf16TextToUtf8(text);
  return *this;
}

CString& CString::operator+=(const CString& other) {
  bytes_ += other.bytes_;
  return *this;
}

CString& CString::operator+=(const char* text) {
  if (text != nullptr) bytes_ += text;
  return *this;
}

CString& CString::AppendChar(char c) {
  bytes_ += c;
  return *this;
}

char CString::GetAt(int i) const {
  // i equal to the size passes: for "abc", GetAt(3) gives the terminating 0 and GetAt(4) throws.
  if (i < 0 || static_cast<size_t>(i) > bytes_.size()) throw std::out_of_range("CString index out of range");
  return bytes_[static_cast<size_t>(i)];
}

int CString::Find(char c, int start) const {
  const size_t pos = bytes_.find(c, NonNegative(start));
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char c) const {
  const size_t pos = bytes_.rfind(c);
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Delete(int index, int count) {
  const size_t at = NonNegative(index);
  // erase throws for a position past the end, so that case is filtered out first. A negative index
  // has become 0: Delete(-2, 3) erases the first three bytes.
  if (at < bytes_.size() && count > 0) bytes_.erase(at, static_cast<size_t>(count));
  return GetLength();
}

int CString::Remove(char c) {
  const size_t before = bytes_.size();
  bytes_.erase(std::remove(bytes_.begin(), bytes_.end(), c), bytes_.end());
  return static_cast<int>(before - bytes_.size());
}

void CString::TrimLeft(const char* set) {
  if (set == nullptr) return;
  size_t n = 0;
  while (n < bytes_.size() && InSet(set, bytes_[n])) ++n;
  bytes_.erase(0, n);
}

// Trailing 0 bytes go too, whatever the set holds, since InSet accepts them.
void CString::TrimRight(const char* set) {
  if (set == nullptr) return;
  size_t n = bytes_.size();
  while (n > 0 && InSet(set, bytes_[n - 1])) --n;
  bytes_.resize(n);
}

void CString::MakeLower() {
  if (bytes_.empty()) return;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UCaseMap, decltype(&ucasemap_close)> map(ucasemap_open("", 0, &status), ucasemap_close);
  if (U_FAILURE(status)) return;
  const auto length = static_cast<int32_t>(bytes_.size());
  // Lower case can need more bytes: U+0130 takes two, its full lower-case form three. Seventeen of
  // them fill 34 bytes, need 51 and overflow this 50-byte buffer, so the second call runs with the
  // exact size.
  std::string lower(bytes_.size() + 16, '\0');
  int32_t needed = ucasemap_utf8ToLower(map.get(), lower.data(), static_cast<int32_t>(lower.size()),
                                        bytes_.data(), length, &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    // ICU calls return at once when status already holds a failure, so it must be reset before the
    // retry.
    status = U_ZERO_ERROR;
    lower.assign(static_cast<size_t>(needed), '\0');
    needed = ucasemap_utf8ToLower(map.get(), lower.data(), needed, bytes_.data(), length, &status);
  }
  if (U_FAILURE(status)) return;
  lower.resize(static_cast<size_t>(needed));
  bytes_ = std::move(lower);
}

int CString::CompareNoCase(const char* s) const {
  if (s == nullptr) return 0;
  const char* mine = bytes_.c_str();
  const auto myLength = static_cast<int32_t>(bytes_.size());
  const auto otherLength = static_cast<int32_t>(std::strlen(s));
  int32_t i = 0;
  int32_t j = 0;
  while (i < myLength && j < otherLength) {
    // i and j advance separately because equal letters may differ in byte length: the Kelvin sign
    // U+212A takes three bytes and lower-cases to the one-byte k.
    const UChar32 a = NextLowerCodePoint(mine, i, myLength);
    const UChar32 b = NextLowerCodePoint(s, j, otherLength);
    if (a != b) return a - b;
  }
  return 0;
}

CString CString::Mid(int start, int count) const {
  CString part;
  // substr cuts the count to what is left: Mid(5, 10) of "Genesis" gives "is".
  part.bytes_ = bytes_.substr(NonNegative(start), NonNegative(count));
  return part;
}

CString CString::Mid(int start) const {
  CString part;
  part.bytes_ = bytes_.substr(NonNegative(start));
  return part;
}

CString CString::Left(int count) const { return Mid(0, count); }

bool CString::Format(const char* format, ...) {
  // The old text is gone before the arguments are read, so none of them may point into this
  // string.
  bytes_.clear();
  if (format == nullptr) return false;
  va_list args;
  va_start(args, format);
  va_list again;
  // The measuring pass uses up its argument list, so the writing pass needs a copy taken
  // beforehand.
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (length > 0) {
    std::string text(static_cast<size_t>(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, again);
    bytes_ = std::move(text);
  }
  va_end(again);
  return length > 0;
}

char* CString::GetBuffer(int minLength) {
  if (NonNegative(minLength) > bytes_.size()) bytes_.resize(NonNegative(minLength));
  return bytes_.data();
}

char* CString::GetBufferSetLength(int n) {
  bytes_.resize(NonNegative(n));
  return bytes_.data();
}

// On an empty string, GetBuffer(10), writing "abc" and the default -1 cut the length from 10 to 3.
// A newLength beyond the current size changes nothing.
void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0) {
    bytes_.resize(std::strlen(bytes_.c_str()));
  } else if (static_cast<size_t>(newLength) < bytes_.size()) {
    bytes_.resize(static_cast<size_t>(newLength));
  }
}

bool CString::LoadString(unsigned /*id*/) { return false; }
