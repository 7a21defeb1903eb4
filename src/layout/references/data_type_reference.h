// CDataTypeReference: the parsed form of a reference text that data-type and
// mark runs carry: a data-type name, a '.', and a value
// ("strongs+g.3056", "bible+synodal.19.22.1").
//
//   CDataTypeReference key;
//   if (key.Parse("bible+KJV.43.3.16 tail", 0))
//     key.GetType();      // "bible+kjv" (lower-cased)
//     key.GetSubtype();   // "kjv"
//     key.GetValue();     // "43.3.16"
//     key.GetBibleReference();  // John 3:16 in the map "KJV"
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "refs/ref/ext_ref.h"

class CDataTypeReference {
 public:
  // Texts this long or longer do not fit the stored 16-bit length.
  static constexpr std::size_t kMaxTextBytes = 0x7FFF;

  CDataTypeReference() = default;
  CDataTypeReference(const CDataTypeReference&) = delete;
  CDataTypeReference& operator=(const CDataTypeReference&) = delete;
  CDataTypeReference(CDataTypeReference&&) noexcept = default;
  CDataTypeReference& operator=(CDataTypeReference&&) noexcept = default;
  ~CDataTypeReference() = default;

  // Keeps the text up to its first space. False, with the key cleared, when
  // the text has no '.', has a space before its first '.', or is longer than
  // kMaxTextBytes. The name (before the first '.') is lower-cased (ASCII).
  // With flag 0 a text whose name begins "bible" (exactly so) also gets a
  // Bible reference, in the map named after a "+" ("-" standing for a space).
  bool Parse(const char* text, std::int32_t flag);
  void Clear();

  std::int32_t GetFlag() const { return flag_; }
  // The byte length of the kept text, name, '.' and value.
  std::int16_t GetLength() const { return length_; }
  // The data-type name; null before a successful parse.
  const char* GetType() const { return hasValue() ? text_.c_str() : nullptr; }
  // The part of the name after its first '+', or null.
  const char* GetSubtype() const;
  // The text after the first '.'; null before a successful parse.
  const char* GetValue() const { return hasValue() ? text_.c_str() + valueOffset_ : nullptr; }
  const refs::CExtRef* GetBibleReference() const { return bibleReference_.get(); }
  // Name, '.', value; empty before a successful parse.
  void GetFullText(std::string& out) const;

 private:
  bool hasValue() const { return valueOffset_ != 0; }

  std::int32_t flag_ = 0;
  // The name, a NUL in place of the first '.', then the value.
  std::string text_;
  std::int16_t length_ = 0;
  std::size_t valueOffset_ = 0;  // 0: no value
  std::unique_ptr<refs::CExtRef> bibleReference_;
};
