#pragma once

#include <compare>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

namespace unicode {

template <class T>
concept UnitPointer = std::is_pointer_v<T> && std::is_convertible_v<T, const char16_t*>;

// The engine's UTF-16 string: a sequence of 16-bit code units that always
// ends in one 0 unit, so c_str() can go to any 16-bit C-string function.
// Nothing is validated or normalised; surrogate pairs are two units.
//
// Embedded 0 units are not expected in text, but their treatment is part of
// the contract: operations that add units one at a time (push_back, the
// copy constructor, the pointer-and-count constructor and appends,
// substring, the 8-bit constructor, UTF-8 decoding) drop them; operations
// that copy blocks (operator=, moves, range forms, insert, resize,
// append(count, unit), assign_bytes) keep them. Comparisons and forward
// searches stop at the first 0 unit.
//
// Positions and counts are unsigned 32-bit; npos means "to the end".
// Searches answer a signed index, -1 when nothing is found.
class ustring {
 public:
  using value_type = char16_t;
  using size_type = uint32_t;
  static constexpr size_type npos = 0xFFFFFFFFu;
  // Search results are signed 32-bit, so no string may grow past this.
  static constexpr size_type max_size = 0x7FFFFFFEu;

  ustring() noexcept = default;
  // Drops embedded 0 units (see above).
  ustring(const ustring& s);
  // The n units of s from pos (n cut to the rest); throws std::out_of_range
  // "pos > s.size()" when pos > s.size().
  ustring(const ustring& s, size_type pos, size_type n = npos);
  ustring(ustring&& s) noexcept;
  // Up to p's NUL; null gives the empty string.
  ustring(const char16_t* p);  // NOLINT: implicit on purpose, like std::string
  // The first n units of p (npos: up to the NUL); null gives the empty string.
  ustring(const char16_t* p, size_type n);
  // count copies of unit; unit 0 gives the empty string.
  ustring(size_type count, char16_t unit);
  // One unit per byte, each byte widened as a signed 8-bit value
  // (0x80..0xFF become 0xFF80..0xFFFF); no UTF-8 decoding, which is
  // assign_utf8's job. n = npos: up to the NUL. Null gives the empty string.
  explicit ustring(const char* s, size_type n = npos);
  // The units of [first, last) as they are. (A template only so that a
  // literal 0 as second argument picks the pointer-and-count forms.)
  template <class First, class Last>
    requires UnitPointer<First> && UnitPointer<Last>
  ustring(First first, Last last) {
    assignRange(first, last);
  }
  virtual ~ustring() = default;

  // Copies the units as they are; self-assignment changes nothing.
  ustring& operator=(const ustring& s);
  ustring& operator=(ustring&& s) noexcept;

  // The n units of s from pos (n = npos: the rest; 0: empty). Throws
  // std::out_of_range "pos > s.size()" when pos > s.size(); n is cut to
  // the rest. Drops embedded 0 units.
  ustring& assign(const ustring& s, size_type pos, size_type n = npos);
  // The n units starting at p + pos (npos: up to the NUL); null p gives empty.
  ustring& assign(const char16_t* p, size_type pos, size_type n = npos);
  // count copies of unit; a 0 unit gives the empty string.
  ustring& assign(size_type count, char16_t unit);
  template <class First, class Last>
    requires UnitPointer<First> && UnitPointer<Last>
  ustring& assign(First first, Last last) {
    return assignRange(first, last);
  }
  // n units, unit i being byte i widened as a signed 8-bit value; 0 kept.
  ustring& assign_bytes(const char* p, size_type n);
  // Decodes len bytes of UTF-8 (the lenient decoder of utf8.h).
  ustring& assign_utf8(const char* p, size_type len);

  // Appends one unit; a 0 unit leaves the string unchanged. Inline: the
  // converters and parsers build text one unit at a time.
  void push_back(char16_t unit) {
    if (unit == 0) return;
    if (units_.size() < units_.capacity() && units_.size() <= max_size && !units_.empty()) {
      units_.back() = unit;
      units_.push_back(0);
      return;
    }
    pushBackGrowing(unit);
  }
  // The n units of s from pos (npos: the rest). Throws std::out_of_range
  // "pos > s.size()" when pos > s.size(); n is cut to the rest.
  ustring& append(const ustring& s, size_type pos = 0, size_type n = npos);
  // The first n units of p (npos: up to the NUL); null appends nothing.
  ustring& append(const char16_t* p, size_type n = npos);
  // count copies of unit, 0 units included.
  ustring& append(size_type count, char16_t unit);
  // The units of a view, as append(p, n) takes them.
  ustring& append(std::u16string_view units) {
    return append(units.data(), static_cast<size_type>(units.size()));
  }

  // Inserts count units of p before pos; count 0 means up to p's NUL; null
  // inserts nothing. Throws std::out_of_range "pos > this->size()".
  ustring& insert(size_type pos, const char16_t* p, size_type count);
  // The units of s from subpos (n = npos: the rest; n = 0 also means up to
  // s's first 0 unit from subpos). Throws "pos > s.size()" for a bad subpos.
  ustring& insert(size_type pos, const ustring& s, size_type subpos = 0, size_type n = npos);
  // Removes n units at pos (n cut to the rest); throws std::out_of_range
  // "pos > this->size()" when pos > size().
  ustring& erase(size_type pos, size_type n = npos);
  ustring& replace(size_type pos, size_type n, const ustring& s);
  // Cuts or pads with unit; returns the address of the new terminator.
  char16_t* resize(size_type n, char16_t unit = 0);
  void reserve(size_type n);
  void clear() noexcept { units_.clear(); }
  // Removes, in place, every plane-14 tag character U+E0000..U+E007F (the
  // pair 0xDB40 followed by 0xDC00..0xDC7F). Other plane-14 characters and
  // a 0xDB40 without such a partner stay.
  void strip_language_tags();

  size_type size() const noexcept {
    return static_cast<size_type>(units_.size() - (units_.empty() ? 0 : 1));
  }
  size_type length() const noexcept { return size(); }
  bool empty() const noexcept { return units_.size() <= 1; }
  const char16_t* c_str() const noexcept { return units_.empty() ? &kTerminator : units_.data(); }
  // Address of unit i; i may be size() (the terminator). Throws
  // std::out_of_range "pos > this->size()" beyond that.
  const char16_t* c_str(size_type i) const;
  // Writable units (size() of them, then the terminator); never overwrite
  // the terminator. Null only for an empty string that never had units.
  char16_t* data() noexcept { return units_.empty() ? nullptr : units_.data(); }
  const char16_t* begin() const noexcept { return c_str(); }
  const char16_t* end() const noexcept { return c_str() + size(); }
  // All size() units, embedded 0 units included; valid until the next change.
  std::u16string_view view() const noexcept { return {c_str(), size()}; }

  // A copy of the n units from pos; throws "pos > s.size()". Drops 0 units.
  ustring substring(size_type pos, size_type n = npos) const;
  // As substring, but a bad pos throws "pos > this->size()".
  ustring substr(size_type pos, size_type n = npos) const;

  // Standard-string semantics over both texts up to their first 0 unit.
  int32_t find(const ustring& s, size_type pos = 0) const;
  int32_t rfind(const ustring& s, size_type pos = npos) const;
  int32_t find_first_of(const ustring& s, size_type pos = 0) const;
  int32_t find_last_of(const ustring& s, size_type pos = npos) const;
  int32_t find_first_not_of(const ustring& s, size_type pos = 0) const;
  int32_t find_last_not_of(const ustring& s, size_type pos = npos) const;
  // First unit at or after pos, stopping at the first 0 unit (so unit 0
  // answers size() for a text without embedded 0 units).
  int32_t find(char16_t unit, size_type pos = 0) const;
  // Last unit at or before pos (npos: from the terminator), over the
  // whole text, embedded 0 units included.
  int32_t rfind(char16_t unit, size_type pos = npos) const;

  // Code-unit order up to the first 0 unit of either text: the difference
  // of the first differing units (this minus other), 0 when equal.
  int compare(const ustring& s) const noexcept { return compare(s.c_str()); }
  int compare(const char16_t* p) const noexcept;

  friend bool operator==(const ustring& a, const ustring& b) noexcept { return a.compare(b) == 0; }
  friend std::strong_ordering operator<=>(const ustring& a, const ustring& b) noexcept {
    return a.compare(b) <=> 0;
  }

 private:
  static constexpr char16_t kTerminator = 0;

  ustring& assignRange(const char16_t* first, const char16_t* last);
  void pushBackGrowing(char16_t unit);
  // Appends n units dropping 0 units; p must not point into this string.
  void appendDroppingZeros(const char16_t* p, size_type n);
  // Appends n units as they are; p may point into this string.
  void appendBlock(const char16_t* p, size_type n);
  // Ensures the terminator exists and room for extra more units.
  void growBy(size_type extra);

  // Empty, or the text followed by exactly one 0 unit.
  std::vector<char16_t> units_;
};

// A copy of a with b appended.
ustring operator+(const ustring& a, const ustring& b);

}  // namespace unicode
