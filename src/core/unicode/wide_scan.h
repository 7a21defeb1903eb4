#pragma once

// scanf-style parsing of 16-bit text, e.g. position strings:
//   uint32_t article, offset, length;
//   char16_t context[256];
//   WideStrScan(text, u"HVR-AOL:%lu<%l[^>]>.%lu.%lu",
//               &article, std::span(context), &offset, &length);
//
// Unlike the C library's scanf family it is bounded and typed: each target
// says its own type, so a conversion can never write past a buffer or into
// the wrong type, and nothing depends on the C locale.
//
// Format: whitespace matches any run of whitespace (also none); other units
// match themselves; "%%" matches '%'. Conversions: %d (signed decimal),
// %u (unsigned decimal), %x (hexadecimal), %s (a run of non-whitespace),
// %[set] and %[^set] (a run of units in or not in the set; ranges such as
// a-z allowed, a leading ']' is literal), %n (units read so far). Length
// modifiers (h, hh, l, ll, j, z, t, L) are accepted and ignored: the target
// decides the width. An optional '*' skips the assignment; an optional field
// width limits the units read. All conversions but %[ and %n skip leading
// whitespace.
//
// A number that does not fit its target, or a negative number for an
// unsigned target, is a matching failure. A text run longer than its buffer
// (capacity less the terminator) is a matching failure as well, leaving the
// buffer empty; text is never silently cut.
//
// Answers the number of assigned conversions, or -1 when the text ends before
// the first conversion. A conversion without a matching target (or with a
// target of the wrong kind) throws std::invalid_argument: that is a fault in
// the calling code, not in the text.

#include <cstdint>
#include <initializer_list>
#include <span>

namespace unicode {
class ustring;
}

class WideScanTarget {
 public:
  enum class Kind { kSigned, kUnsigned, kBuffer, kString };

  WideScanTarget(int* p) : kind_(Kind::kSigned), pointer_(p), size_(sizeof *p) {}
  WideScanTarget(long* p) : kind_(Kind::kSigned), pointer_(p), size_(sizeof *p) {}
  WideScanTarget(long long* p) : kind_(Kind::kSigned), pointer_(p), size_(sizeof *p) {}
  WideScanTarget(unsigned* p) : kind_(Kind::kUnsigned), pointer_(p), size_(sizeof *p) {}
  WideScanTarget(unsigned long* p) : kind_(Kind::kUnsigned), pointer_(p), size_(sizeof *p) {}
  WideScanTarget(unsigned long long* p) : kind_(Kind::kUnsigned), pointer_(p), size_(sizeof *p) {}
  // A NUL-terminated text of at most buffer.size() - 1 units.
  WideScanTarget(std::span<char16_t> buffer) : kind_(Kind::kBuffer), pointer_(buffer.data()), size_(buffer.size()) {}
  // Any length.
  WideScanTarget(unicode::ustring* s) : kind_(Kind::kString), pointer_(s), size_(0) {}

  Kind kind() const { return kind_; }
  void* pointer() const { return pointer_; }
  // Bytes of an integer target, units of a buffer.
  size_t size() const { return size_; }

 private:
  Kind kind_;
  void* pointer_;
  size_t size_;
};

int WideStrScan(const char16_t* text, const char16_t* format, std::initializer_list<WideScanTarget> targets);

template <class... Targets>
int WideStrScan(const char16_t* text, const char16_t* format, Targets&&... targets) {
  return WideStrScan(text, format, {WideScanTarget(targets)...});
}
