/*
 * Manages text that is either borrowed or owned. Readers use text_; owned_ is set only when the
 * string must free the buffer, and then both point at the same memory. Owned buffers come from
 * libxml2's allocator and go back through xmlFree.
 */
#include "core/xml/xml_string.h"

#include <libxml/xmlmemory.h>
#include <libxml/xmlstring.h>

#include <cstring>
#include <new>

namespace XmlDom {
namespace {

XChar* duplicate(const XChar* text) {
  if (text == nullptr) return nullptr;
  XChar* copy = xmlStrdup(text);
  if (copy == nullptr) throw std::bad_alloc();
  return copy;
}

bool isTrimmed(XChar c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

// Copying a borrowed string borrows again, so the copy depends on the same outside text. An owned
// string is duplicated, so that two strings never free one buffer.
XmlString::XmlString(const XmlString& other) : text_(other.text_) {
  if (other.owned_ != nullptr) text_ = owned_ = duplicate(other.owned_);
}

XmlString::XmlString(XmlString&& other) noexcept : text_(other.text_), owned_(other.owned_) {
  other.text_ = nullptr;
  other.owned_ = nullptr;
}

// The parameter is already a copy, so a failed allocation happens before this string changes.
// After the swap it carries the old buffer away and frees it.
XmlString& XmlString::operator=(XmlString other) noexcept {
  swap(*this, other);
  return *this;
}

XmlString::~XmlString() {
  if (owned_ != nullptr) xmlFree(owned_);
}

XmlString XmlString::Adopt(XChar* buffer) noexcept {
  XmlString s;
  s.text_ = s.owned_ = buffer;
  return s;
}

XmlString XmlString::Copy(const XChar* text) { return Adopt(duplicate(text)); }

bool XmlString::operator==(const XChar* text) const noexcept {
  // A null string equals only another null, not "".
  if (text_ == nullptr || text == nullptr) return text_ == text;
  return std::strcmp(reinterpret_cast<const char*>(text_), reinterpret_cast<const char*>(text)) == 0;
}

XmlString XmlString::operator+(const XmlString& other) const {
  XmlString sum = Copy(text_ != nullptr ? text_ : reinterpret_cast<const XChar*>(""));
  sum += other;
  return sum;
}

XmlString& XmlString::operator+=(const XmlString& other) {
  const XChar* base = text_ != nullptr ? text_ : reinterpret_cast<const XChar*>("");
  const XChar* tail = other.text_ != nullptr ? other.text_ : reinterpret_cast<const XChar*>("");
  const int baseLength = xmlStrlen(base);
  const int tailLength = xmlStrlen(tail);
  // The joined text is complete before the old buffer is dropped, so adding a string to itself
  // works. "ab" plus "c" takes 2 + 1 + 1 = 4 bytes.
  auto* joined = static_cast<XChar*>(xmlMalloc(static_cast<size_t>(baseLength) + tailLength + 1));
  if (joined == nullptr) throw std::bad_alloc();
  std::memcpy(joined, base, static_cast<size_t>(baseLength));
  std::memcpy(joined + baseLength, tail, static_cast<size_t>(tailLength));
  joined[baseLength + tailLength] = 0;
  *this = Adopt(joined);
  return *this;
}

XmlString XmlString::Trim() const {
  if (text_ == nullptr) return {};
  const XChar* begin = text_;
  while (*begin != 0 && isTrimmed(*begin)) ++begin;
  if (*begin == 0) return {};
  // A non-blank character is known to exist from here on, so the backward scan stops at it and the
  // copy holds at least one character.
  const XChar* end = begin + xmlStrlen(begin);
  while (end > begin && isTrimmed(end[-1])) --end;
  XChar* copy = xmlStrndup(begin, static_cast<int>(end - begin));
  if (copy == nullptr) throw std::bad_alloc();
  return Adopt(copy);
}

}  // namespace XmlDom
