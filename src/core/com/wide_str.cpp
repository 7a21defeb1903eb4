#include "core/com/wide_str.h"

#include <limits>
#include <new>
#include <string>

#include "core/com/check.h"
#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"

namespace {

std::size_t LengthOf(const char16_t* text) {
  return text != nullptr ? std::char_traits<char16_t>::length(text) : 0;
}

// Beyond this an array size in bytes would overflow.
constexpr std::size_t kMaxUnits = std::numeric_limits<std::size_t>::max() / sizeof(char16_t);

// A new array of `units` + 1 units holding the first `units` units of
// `source` (which has at least that many) and a terminator.
char16_t* NewCopy(const char16_t* source, std::size_t units) {
  if (units >= kMaxUnits) return nullptr;
  char16_t* copy = new (std::nothrow) char16_t[units + 1];
  if (copy == nullptr) return nullptr;
  if (units > 0) std::char_traits<char16_t>::copy(copy, source, units);
  copy[units] = u'\0';
  return copy;
}

}  // namespace

char16_t* WideStrCopy(char16_t* destination, const char16_t* source) {
  const std::size_t length = LengthOf(source);
  if (length > 0) std::char_traits<char16_t>::copy(destination, source, length);
  destination[length] = u'\0';
  return destination;
}

char16_t* WideStrDup(const char16_t* source) {
  return NewCopy(source, LengthOf(source));
}

char16_t* WideStrDupOrThrow(const char16_t* source) {
  char16_t* copy = WideStrDup(source);
  if (copy == nullptr) ThrowResult(E_OUTOFMEMORY);
  return copy;
}

char16_t* NewWideText(std::string_view utf8) {
  unicode::ustring decoded;
  ConvertUtf8RangeToUString(utf8.data(), utf8.data() + utf8.size(), decoded);
  char16_t* copy = NewCopy(decoded.c_str(), decoded.size());
  if (copy == nullptr) throw std::bad_alloc();
  return copy;
}

char16_t* WideStrDupSized(const char16_t* source, std::size_t count) {
  if (count >= kMaxUnits) return nullptr;
  // Zero-filled, so the copy is terminated wherever the source ends.
  char16_t* copy = new (std::nothrow) char16_t[count + 1]();
  if (copy == nullptr) return nullptr;
  if (source != nullptr) {
    for (std::size_t i = 0; i < count && source[i] != u'\0'; ++i) copy[i] = source[i];
  }
  return copy;
}

char16_t* WideStrResultBuilder::text(std::u16string_view text) {
  // The slot first, so that a copy is never made without an owner.
  WideStrArrayHolder& slot = texts_.emplace_back();
  char16_t* copy = WideStrDupSized(text.data(), text.size());
  if (copy == nullptr) ThrowResult(E_OUTOFMEMORY);
  slot.reset(copy);
  return copy;
}

const char16_t** WideStrResultBuilder::list(std::size_t slots) {
  auto& slot = lists_.emplace_back();
  slot.reset(new const char16_t*[slots]());
  return slot.get();
}

void WideStrResultBuilder::handOut() noexcept {
  for (WideStrArrayHolder& text : texts_) static_cast<void>(text.release());
  for (auto& list : lists_) static_cast<void>(list.release());
  texts_.clear();
  lists_.clear();
}
