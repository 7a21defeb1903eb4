// The port layer's 16-bit string with the MFC-style interface that the data
// types, the macro language, the citation formats and the regular-expression
// class are written against. Lengths and indexes count 16-bit units.
// Positions are signed ints, -1 means not found, and negative positions and
// counts given to the extraction operations are taken as 0.
#pragma once

#include "core/unicode/ustring.h"

namespace QelUtil {

class CStringW {
 public:
  CStringW() = default;
  // The other's text up to its first 0 unit.
  CStringW(const CStringW& other);
  CStringW(CStringW&& other) noexcept = default;
  CStringW(const char16_t* text);  // NOLINT: implicit by design; null gives empty
  CStringW(const char16_t* text, int length);
  // count copies of unit; unit 0 gives the empty string.
  CStringW(char16_t unit, int count);
  // Each byte widened as a signed 8-bit value (0x80..0xFF become
  // 0xFF80..0xFFFF): meant for ASCII text. Null gives the empty string.
  explicit CStringW(const char* text);
  ~CStringW() = default;

  CStringW& operator=(const CStringW& other);
  CStringW& operator=(CStringW&& other) noexcept = default;
  CStringW& operator=(const char16_t* text);  // null empties
  CStringW& operator=(char16_t unit);         // 0 empties
  CStringW& operator=(const char* text);      // bytes widened as above

  CStringW& operator+=(const CStringW& other);
  CStringW& operator+=(const char16_t* text);  // null appends nothing
  CStringW& operator+=(char16_t unit);         // 0 appends nothing

  void Empty() { text_.clear(); }
  int GetLength() const { return static_cast<int>(text_.size()); }
  bool IsEmpty() const { return text_.empty(); }
  const char16_t* GetString() const { return text_.c_str(); }
  operator const char16_t*() const { return text_.c_str(); }  // NOLINT: implicit by design
  operator const unicode::ustring&() const { return text_; }  // NOLINT: implicit by design

  // The unit at i; i may be the length (the terminating 0). Other positions
  // throw std::out_of_range, as does SetAt outside the text.
  char16_t GetAt(int i) const;
  char16_t operator[](int i) const { return GetAt(i); }
  void SetAt(int i, char16_t unit);

  // Unicode simple case mapping of every character, the same in every locale.
  void MakeLower();
  void MakeUpper();

  // Looking for the unit 0 answers the length.
  int Find(char16_t unit, int start = 0) const;
  int Find(const char16_t* text, int start = 0) const;
  int FindOneOf(const char16_t* set) const;
  int ReverseFind(char16_t unit) const;

  CStringW Mid(int first, int count) const;
  CStringW Mid(int first) const;
  CStringW Left(int count) const;
  CStringW Right(int count) const;
  // The leading run of units that occur in set.
  CStringW SpanIncluding(const char16_t* set) const;

  // Inserts text before index (appends past the end); answers the new length.
  int Insert(int index, const char16_t* text);
  // Erases count units at index; a negative count erases nothing. Answers the
  // new length.
  int Delete(int index, int count = 1);
  // Replaces every occurrence of old, left to right, never searching inside
  // inserted text; answers how many were replaced. A null replacement removes.
  int Replace(const char16_t* old, const char16_t* replacement);

  // Removes the leading (trailing) units that occur in set; without a set,
  // spaces, line feeds, tabs and carriage returns.
  void TrimLeft(const char16_t* set);
  void TrimRight(const char16_t* set);
  void TrimLeft();
  void TrimRight();

  // %c (int, one unit), %d and %i (int), %s (16-bit text, null adds nothing),
  // %% ; any other conversion adds nothing and takes no argument. No widths,
  // precisions or flags.
  void Format(const char16_t* format, ...);

  // By content (the implicit pointer conversion would compare addresses).
  friend bool operator==(const CStringW& a, const CStringW& b) { return a.text_ == b.text_; }
  friend bool operator==(const CStringW& a, const char16_t* b) { return a.text_.compare(b) == 0; }

 private:
  unicode::ustring text_;
};

CStringW operator+(const CStringW& a, const CStringW& b);
CStringW operator+(const CStringW& a, const char16_t* b);
CStringW operator+(const CStringW& a, char16_t b);

}  // namespace QelUtil
