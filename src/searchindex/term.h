// One term of an index dictionary and its readers.
//
// Stored forms of a term (CTermIO):
//   encoding | form
//   0        | u16 count n, then n UTF-16LE units
//   2        | varint byte count n, then n bytes of UTF-8
//   4        | varint byte count n, then n bytes of SCSU
// A term is NUL-terminated: a 0 unit ends it. Any other encoding reads
// nothing and yields a null term.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "searchindex/index_file.h"

namespace SearchUtil {

class CIndex;

// An owned 16-bit text that may be null. Ordered by code unit; a null term
// sorts before every other term and equals another null term.
class CTerm {
 public:
  CTerm() = default;
  explicit CTerm(std::u16string_view text) { Assign(text); }
  explicit CTerm(const char16_t* text) {
    if (text != nullptr) Assign(std::u16string_view(text));
  }

  // Keeps the units up to the first 0 unit.
  void Assign(std::u16string_view text);
  void SetNull() {
    text_.clear();
    null_ = true;
  }

  bool IsNull() const { return null_; }
  // Null for a null term.
  const char16_t* c_str() const { return null_ ? nullptr : text_.c_str(); }
  std::u16string_view View() const { return text_; }
  std::uint32_t Length() const { return static_cast<std::uint32_t>(text_.size()); }

  // Inline: dictionary searches call it at every step.
  friend int CompareTerms(const CTerm& a, const CTerm& b) {
    if (a.null_ || b.null_) return a.null_ == b.null_ ? 0 : (a.null_ ? -1 : 1);
    // u16string_view compares char16_t as unsigned units.
    const int r = a.View().compare(b.View());
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
  }
  friend bool operator<(const CTerm& a, const CTerm& b) { return CompareTerms(a, b) < 0; }
  friend bool operator==(const CTerm& a, const CTerm& b) { return CompareTerms(a, b) == 0; }

 private:
  std::u16string text_;
  bool null_ = true;
};

// Code-unit order of terms, the order of the word index's dictionaries.
struct CTermLess {
  bool operator()(const CTerm& a, const CTerm& b) const { return a < b; }
};

inline constexpr int kTermEncodingUtf16 = 0;
inline constexpr int kTermEncodingUtf8 = 2;
inline constexpr int kTermEncodingScsu = 4;

// Reads one term in a fixed encoding, or in the encoding of an index
// (bits 1 to 3 of its flags) when a source is set.
class CTermIO {
 public:
  explicit CTermIO(int encoding = kTermEncodingUtf8) : encoding_(encoding) {}
  void SetEncodingSource(const CIndex* source) { source_ = source; }
  void SetEncoding(int encoding) { encoding_ = encoding; }
  int Encoding() const;

  void Read(CIndexFile& file, CTerm& term) const;

 private:
  const CIndex* source_ = nullptr;
  int encoding_;
};

// A varint count, then that many terms.
class CTermVectorIO {
 public:
  explicit CTermVectorIO(CTermIO termIO = CTermIO()) : termIO_(termIO) {}
  void Read(CIndexFile& file, std::vector<CTerm>& terms) const;

 private:
  CTermIO termIO_;
};

// Decoders of the stored forms, for readers that hold the bytes already.
// UTF-8 is decoded leniently, stopping at a 0 unit; SCSU through ICU, giving
// the empty text when ICU fails.
std::u16string DecodeTermUtf8(const std::uint8_t* bytes, std::size_t count);
std::u16string DecodeTermScsu(const std::uint8_t* bytes, std::size_t count);

}  // namespace SearchUtil
