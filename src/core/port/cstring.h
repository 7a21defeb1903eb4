// The port layer's 8-bit string with the MFC-style interface that older engine
// code is written against. The bytes are UTF-8 where they come from 16-bit
// text; lengths and indexes count bytes. Positions are signed ints, -1 means
// not found, and negative positions and counts given to the extraction
// operations are taken as 0.
#pragma once

#include <string>

class CString {
 public:
  CString() = default;
  CString(const char* text) : bytes_(text != nullptr ? text : "") {}  // NOLINT: implicit by design
  // 16-bit text up to its NUL, converted to UTF-8; null gives the empty string.
  explicit CString(const char16_t* text);

  CString& operator=(const char* text);
  CString& operator=(const char16_t* text);

  CString& operator+=(const CString& other);
  CString& operator+=(const char* text);  // null appends nothing
  CString& AppendChar(char c);

  void Empty() { bytes_.clear(); }
  int GetLength() const { return static_cast<int>(bytes_.size()); }
  bool IsEmpty() const { return bytes_.empty(); }
  const char* GetString() const { return bytes_.c_str(); }
  operator const char*() const { return bytes_.c_str(); }  // NOLINT: implicit by design
  // The bytes themselves, for the standard string's own operations.
  operator std::string&() { return bytes_; }  // NOLINT: implicit by design
  operator const std::string&() const { return bytes_; }  // NOLINT: implicit by design

  // The byte at i; i may be the length (the terminating 0). Other positions
  // throw std::out_of_range.
  char GetAt(int i) const;
  char operator[](int i) const { return GetAt(i); }

  int Find(char c, int start = 0) const;
  int ReverseFind(char c) const;

  // Erases count bytes at index (count cut to the rest); answers the new length.
  int Delete(int index, int count = 1);
  // Erases every c; answers how many were erased.
  int Remove(char c);
  // Removes the leading (trailing) bytes that occur in set.
  void TrimLeft(const char* set);
  void TrimRight(const char* set);

  // Unicode lower case of the UTF-8 text, the same in every C library locale.
  void MakeLower();
  // Compares with s ignoring case, only as far as the shorter text reaches: a
  // text that begins the other compares equal (the book-name tables rely on
  // this to find a name by any abbreviation of it).
  int CompareNoCase(const char* s) const;

  // A start past the length throws std::out_of_range.
  CString Mid(int start, int count) const;
  CString Mid(int start) const;
  CString Left(int count) const;

  // printf-style formatting; answers false when the result is empty or the
  // format cannot be applied (the string is then empty).
  bool Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // A buffer of at least minLength bytes (more when the text is longer) with
  // the text at its start, for the caller to fill; ReleaseBuffer then fixes the
  // length.
  char* GetBuffer(int minLength);
  // Sets the length to n (cutting, or padding with 0 bytes) and answers the
  // bytes for the caller to fill.
  char* GetBufferSetLength(int n);
  // Ends writing into a buffer: the length becomes newLength, or with -1 the
  // length of the text up to the first 0 byte.
  void ReleaseBuffer(int newLength = -1);

  // There are no string resources on this platform: answers false and leaves
  // the string unchanged.
  bool LoadString(unsigned id);

  friend bool operator==(const CString& a, const CString& b) { return a.bytes_ == b.bytes_; }
  friend bool operator==(const CString& a, const char* b) { return b != nullptr && a.bytes_ == b; }

 private:
  std::string bytes_;
};
