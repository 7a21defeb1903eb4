#pragma once

// UTF-8 <-> UTF-16 conversion. Both directions are lenient and never fail:
// the exact treatment of malformed input below is relied on by readers of
// stored text, so it must not be "improved".
//
// Decoding: every byte is accepted. A lead byte announces 0-5 trailing
// bytes (the old RFC 2279 forms included); trailing bytes are taken whole,
// without checking their 10xxxxxx form. Values up to U+FFFF (surrogates and
// overlong forms included) are written as one unit, U+10000..U+10FFFF as a
// surrogate pair, anything larger as U+FFFD. A sequence cut off by the end
// of the input is dropped.
//
// Encoding: a high surrogate followed by a low one becomes one 4-byte
// sequence; any other surrogate is written in its own 3-byte form.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace unicode {
class ustring;
}

namespace StdUtil {
namespace detail {

// Trailing bytes announced by a lead byte.
inline constexpr std::array<uint8_t, 256> trailingBytesForUTF8 = [] {
  std::array<uint8_t, 256> table{};
  for (int b = 0; b < 256; ++b) {
    table[b] = b < 0xC0 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : b < 0xF8 ? 3 : b < 0xFC ? 4 : 5;
  }
  return table;
}();

// The marker bits a sequence with that many trailing bytes leaves in the
// accumulated value.
inline constexpr uint32_t offsetsFromUTF8[6] = {0x00000000u, 0x00003080u, 0x000E2080u,
                                                0x03C82080u, 0xFA082080u, 0x82082080u};

// Lead-byte marks by sequence length.
inline constexpr uint8_t firstByteMark[7] = {0x00, 0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};

template <class OutputIt>
class UTF8ConverterBase {
 public:
  // Where the next output goes.
  OutputIt position() const { return out_; }

 protected:
  explicit UTF8ConverterBase(OutputIt out) : out_(out) {}
  ~UTF8ConverterBase() = default;

  OutputIt out_;
};

}  // namespace detail

// UTF-8 bytes in, UTF-16 units out, one byte at a time. A sequence still
// unfinished when the converter is destroyed is dropped. A 0 byte (or an
// overlong 0) writes the unit 0, which a unicode::ustring output ignores.
template <class OutputIt>
class UTF8ToUnicodeConverter : public detail::UTF8ConverterBase<OutputIt> {
 public:
  explicit UTF8ToUnicodeConverter(OutputIt out) : detail::UTF8ConverterBase<OutputIt>(out) {}

  // Always true: no byte is rejected.
  bool putByte(unsigned char byte) {
    if (remaining_ <= 0) {
      value_ = byte;
      extra_ = remaining_ = detail::trailingBytesForUTF8[byte];
    } else {
      --remaining_;
      value_ = value_ * 64 + byte;
    }
    if (remaining_ > 0) return true;
    const uint32_t c = value_ - detail::offsetsFromUTF8[extra_];
    if (c <= 0xFFFF) {
      *this->out_++ = static_cast<char16_t>(c);
    } else if (c <= 0x10FFFF) {
      *this->out_++ = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      *this->out_++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      *this->out_++ = u'\uFFFD';
    }
    return true;
  }

 private:
  uint32_t value_ = 0;    // bytes of the current sequence, accumulated
  int16_t extra_ = 0;     // trailing bytes of the current sequence
  int16_t remaining_ = 0; // trailing bytes still expected
};

// UTF-16 units in, UTF-8 bytes out, one unit at a time. A high surrogate is
// held until the next unit shows whether it pairs. Call finish() at the end
// of the input; the destructor writes a still-held surrogate too, but
// swallows an exception from the output while doing so.
template <class OutputIt>
class UnicodeToUTF8Converter : public detail::UTF8ConverterBase<OutputIt> {
 public:
  explicit UnicodeToUTF8Converter(OutputIt out) : detail::UTF8ConverterBase<OutputIt>(out) {}
  UnicodeToUTF8Converter(const UnicodeToUTF8Converter&) = delete;
  UnicodeToUTF8Converter& operator=(const UnicodeToUTF8Converter&) = delete;
  ~UnicodeToUTF8Converter() {
    try {
      finish();
    } catch (...) {
      // Nowhere to report it from a destructor; callers who care call finish().
    }
  }

  // Always true: no unit is rejected.
  bool putUnit(char16_t unit) {
    if (pending_ != 0) {
      if (unit >= 0xDC00 && unit <= 0xDFFF) {
        putCodePoint(((uint32_t{pending_} - 0xD800) << 10) + (unit - 0xDC00u) + 0x10000);
        return true;
      }
      putCodePoint(pending_);
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      pending_ = unit;
      return true;
    }
    putCodePoint(unit);
    return true;
  }

  // Writes one code point (1 to 6 bytes, with no limit at U+10FFFF) and
  // forgets a held surrogate. A value with bit 31 set has no UTF-8 form and
  // becomes U+FFFD.
  void putCodePoint(uint32_t cp) {
    if (cp >= 0x80000000u) cp = 0xFFFD;
    const int n = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : cp < 0x200000 ? 4 : cp < 0x4000000 ? 5 : 6;
    unsigned char bytes[6];
    for (int i = n - 1; i > 0; --i) {
      bytes[i] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
      cp >>= 6;
    }
    bytes[0] = static_cast<unsigned char>(detail::firstByteMark[n] | cp);
    pending_ = 0;
    for (int i = 0; i < n; ++i) *this->out_++ = static_cast<char>(bytes[i]);
  }

  // Writes a held high surrogate in its 3-byte form.
  void finish() {
    if (pending_ != 0) putCodePoint(pending_);
  }

  // Feeds [first, last) to putUnit; answers where it stopped.
  template <class InputIt>
  static InputIt ConvertRange(UnicodeToUTF8Converter& converter, InputIt first, InputIt last) {
    for (; first != last; ++first) {
      if (!converter.putUnit(static_cast<char16_t>(*first))) break;
    }
    return first;
  }

 private:
  char16_t pending_ = 0;  // a high surrogate waiting for its partner
};

}  // namespace StdUtil

// Bulk conversions. They give exactly the results of the converters above,
// fed unit by unit or byte by byte (a held surrogate written at the end), and
// are what callers should use: they are many times faster.

// Encodes [first, last) into out, which must have room for 3 bytes per unit;
// writes no terminator. Answers the address after the last byte written.
char* ConvertUnitsToUtf8Buffer(const char16_t* first, const char16_t* last, char* out);
// The UTF-8 length of [first, last).
size_t Utf8LengthOfUnits(const char16_t* first, const char16_t* last);
namespace unicode {
// The everyday pair, for std strings: the UTF-16 form of UTF-8 text (0 units
// dropped, as UTF8ToUString drops them) and the UTF-8 form of UTF-16 text.
std::u16string Utf16(std::string_view utf8);
std::string Utf8(std::u16string_view text);
}  // namespace unicode

// The UTF-8 form of [first, last).
std::string UnicodeRangeToUTF8(const char16_t* first, const char16_t* last);
std::string UnicodeRangeToUTF8(std::u16string_view text);
// The same into out, replacing what it held; a buffer kept across calls
// keeps its room, so repeated conversions allocate nothing.
void UnicodeRangeToUTF8(const char16_t* first, const char16_t* last, std::string& out);
// Decodes [first, last) and appends the units to out; decoded 0 units are
// dropped, as unicode::ustring::push_back drops them.
void ConvertUtf8RangeToUString(const char* first, const char* last, unicode::ustring& out);
// The text of len UTF-8 bytes at p.
unicode::ustring UTF8ToUString(const char* p, size_t len);
// A new[] array (delete[] it) with the decoded text up to text's NUL and a
// terminating 0; null gives the empty text.
char16_t* ConvertUtf8ToNewWideString(const char* text);
// A new[] array (delete[] it) with the UTF-8 of the units up to text's NUL
// and a terminating 0; null gives the empty text.
char* ConvertWideToNewUtf8String(const char16_t* text);
