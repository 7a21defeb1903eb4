// Text handed out by the XML document model: either borrowed from the tree
// (names, node content) or owned (computed values, serialised XML).
#pragma once

namespace XmlDom {

// One byte of UTF-8 text, the tree library's character type.
using XChar = unsigned char;

class XmlString {
 public:
  XmlString() noexcept = default;
  // Borrows the text; the caller keeps it alive.
  XmlString(const XChar* text) noexcept : text_(text) {}  // NOLINT: implicit by design
  XmlString(const char* text) noexcept  // NOLINT: lets callers pass literals
      : text_(reinterpret_cast<const XChar*>(text)) {}
  XmlString(const XmlString& other);
  XmlString(XmlString&& other) noexcept;
  XmlString& operator=(XmlString other) noexcept;
  ~XmlString();

  // Takes over a buffer made by the tree library's allocator (null gives a null string).
  static XmlString Adopt(XChar* buffer) noexcept;
  // An owned duplicate of the text; throws std::bad_alloc when allocation fails.
  static XmlString Copy(const XChar* text);
  static XmlString Copy(const char* text) { return Copy(reinterpret_cast<const XChar*>(text)); }

  const XChar* c_str() const noexcept { return text_; }
  const char* chars() const noexcept { return reinterpret_cast<const char*>(text_); }
  bool IsNull() const noexcept { return text_ == nullptr; }
  int IsNullBool() const noexcept { return IsNull() ? -1 : 0; }
  bool IsEmpty() const noexcept { return text_ == nullptr || text_[0] == 0; }
  bool IsOwned() const noexcept { return owned_ != nullptr; }

  bool operator==(const XChar* text) const noexcept;
  bool operator==(const char* text) const noexcept { return *this == reinterpret_cast<const XChar*>(text); }
  bool operator==(const XmlString& other) const noexcept { return *this == other.text_; }
  bool operator!=(const XChar* text) const noexcept { return !(*this == text); }
  bool operator!=(const char* text) const noexcept { return !(*this == text); }
  bool operator!=(const XmlString& other) const noexcept { return !(*this == other); }

  XmlString operator+(const XmlString& other) const;
  XmlString& operator+=(const XmlString& other);

  // An owned copy without leading and trailing tab, newline, carriage return
  // and blank; null when nothing else is left.
  XmlString Trim() const;

  friend void swap(XmlString& a, XmlString& b) noexcept {
    const XChar* t = a.text_;
    a.text_ = b.text_;
    b.text_ = t;
    XChar* o = a.owned_;
    a.owned_ = b.owned_;
    b.owned_ = o;
  }

 private:
  const XChar* text_ = nullptr;
  XChar* owned_ = nullptr;
};

}  // namespace XmlDom
