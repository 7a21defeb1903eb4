#include "core/unicode/utf8.h"

#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/unicode/ustring.h"

namespace {

constexpr uint64_t kHighBits = 0x8080808080808080ull;
constexpr uint64_t kLowBits = 0x0101010101010101ull;
constexpr uint64_t kUnitHighBits = 0xFF80FF80FF80FF80ull;  // any unit >= 0x80

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

uint64_t load64(const void* p) {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// Copies the run of ASCII units at the start of [p, end) to out, one byte
// per unit; answers the address after the run in the input.
const char16_t* copyAsciiRun(const char16_t* p, const char16_t* end, char*& out) {
#if defined(__SSE2__)
  // Sixteen units at a time: packed to bytes when none is 0x80 or above.
  const __m128i highBits = _mm_set1_epi16(static_cast<short>(0xFF80));
  while (end - p >= 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
    const __m128i high = _mm_and_si128(_mm_or_si128(a, b), highBits);
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(a, b));
    p += 16;
    out += 16;
  }
#endif
  while (end - p >= 4 && (load64(p) & kUnitHighBits) == 0) {
    out[0] = static_cast<char>(p[0]);
    out[1] = static_cast<char>(p[1]);
    out[2] = static_cast<char>(p[2]);
    out[3] = static_cast<char>(p[3]);
    p += 4;
    out += 4;
  }
  while (p < end && *p < 0x80) *out++ = static_cast<char>(*p++);
  return p;
}

// Mirrors UnicodeToUTF8Converter::putUnit with the held surrogate written
// at the end. out needs room for 3 bytes per unit.
char* encodeUnits(const char16_t* p, const char16_t* end, char* out) {
  while (p < end) {
    const char16_t u = *p;
    if (u < 0x80) {
      // The block copy only for a run of ASCII: Greek or Hebrew words do
      // not pay for a failed block test at every unit or single space.
      if (end - p < 2 || p[1] >= 0x80) {
        *out++ = static_cast<char>(u);
        ++p;
      } else {
        p = copyAsciiRun(p, end, out);
      }
      continue;
    }
    ++p;
    if (u < 0x800) {
      out[0] = static_cast<char>(0xC0 | (u >> 6));
      out[1] = static_cast<char>(0x80 | (u & 0x3F));
      out += 2;
    } else if (isHighSurrogate(u) && p < end && isLowSurrogate(*p)) {
      const uint32_t cp = ((uint32_t{u} - 0xD800) << 10) + (*p++ - 0xDC00u) + 0x10000;
      out[0] = static_cast<char>(0xF0 | (cp >> 18));
      out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out[3] = static_cast<char>(0x80 | (cp & 0x3F));
      out += 4;
    } else {
      // Includes lone surrogates, written in their own 3-byte form.
      out[0] = static_cast<char>(0xE0 | (u >> 12));
      out[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out[2] = static_cast<char>(0x80 | (u & 0x3F));
      out += 3;
    }
  }
  return out;
}

// Mirrors UTF8ToUnicodeConverter::putByte feeding a unicode::ustring: 0
// units are dropped and a sequence cut off by the end produces nothing.
// out needs room for one unit per byte.
char16_t* decodeBytes(const unsigned char* p, const unsigned char* end, char16_t* out) {
  using StdUtil::detail::offsetsFromUTF8;
  using StdUtil::detail::trailingBytesForUTF8;
  while (p < end) {
    // Runs of ASCII without 0 bytes, eight bytes at a time.
    while (end - p >= 8) {
      const uint64_t word = load64(p);
      const bool hasZero = ((word - kLowBits) & ~word & kHighBits) != 0;
      if ((word & kHighBits) != 0 || hasZero) break;
      for (int i = 0; i < 8; ++i) out[i] = p[i];
      p += 8;
      out += 8;
    }
    if (p == end) break;
    const unsigned char lead = *p;
    const int extra = trailingBytesForUTF8[lead];
    if (extra == 0) {
      if (lead != 0) *out++ = lead;
      ++p;
      continue;
    }
    if (end - p <= extra) break;  // cut off: the converter would swallow the rest
    uint32_t value = lead;
    for (int i = 1; i <= extra; ++i) value = value * 64 + p[i];
    p += extra + 1;
    const uint32_t c = value - offsetsFromUTF8[extra];
    if (c <= 0xFFFF) {
      if (c != 0) *out++ = static_cast<char16_t>(c);
    } else if (c <= 0x10FFFF) {
      *out++ = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      *out++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      *out++ = u'\uFFFD';
    }
  }
  return out;
}

}  // namespace

char* ConvertUnitsToUtf8Buffer(const char16_t* first, const char16_t* last, char* out) {
  if (!first || last <= first) return out;
  return encodeUnits(first, last, out);
}

size_t Utf8LengthOfUnits(const char16_t* first, const char16_t* last) {
  if (!first || last <= first) return 0;
  size_t length = 0;
  for (const char16_t* p = first; p < last; ++p) {
    const char16_t u = *p;
    if (u < 0x80) {
      length += 1;
    } else if (u < 0x800) {
      length += 2;
    } else if (isHighSurrogate(u) && p + 1 < last && isLowSurrogate(p[1])) {
      length += 4;
      ++p;
    } else {
      length += 3;
    }
  }
  return length;
}

void UnicodeRangeToUTF8(const char16_t* first, const char16_t* last, std::string& out) {
  out.clear();
  if (!first || last <= first) return;
  // One pass: room for one byte per unit covers an ASCII text; at the first
  // other unit the room grows to the most the rest can need (3 bytes per
  // unit), and is cut to what was written at the end.
  const size_t units = static_cast<size_t>(last - first);
  out.resize(units);
  char* cursor = out.data();
  const char16_t* p = copyAsciiRun(first, last, cursor);
  if (p == last) return;
  const size_t done = static_cast<size_t>(cursor - out.data());
  out.resize(done + 3 * static_cast<size_t>(last - p));
  const char* end = encodeUnits(p, last, out.data() + done);
  out.resize(static_cast<size_t>(end - out.data()));
}

std::string UnicodeRangeToUTF8(const char16_t* first, const char16_t* last) {
  std::string result;
  UnicodeRangeToUTF8(first, last, result);
  return result;
}

std::string UnicodeRangeToUTF8(std::u16string_view text) {
  return UnicodeRangeToUTF8(text.data(), text.data() + text.size());
}

void ConvertUtf8RangeToUString(const char* first, const char* last, unicode::ustring& out) {
  if (!first || last <= first) return;
  const size_t count = static_cast<size_t>(last - first);
  const unicode::ustring::size_type oldSize = out.size();
  if (count > unicode::ustring::max_size - oldSize) throw std::length_error("ustring too long");
  // At most one unit per byte; cut back to what was written.
  char16_t* start = out.resize(oldSize + static_cast<unicode::ustring::size_type>(count)) - count;
  const char16_t* written = decodeBytes(reinterpret_cast<const unsigned char*>(first),
                                        reinterpret_cast<const unsigned char*>(last), start);
  out.resize(oldSize + static_cast<unicode::ustring::size_type>(written - start));
}

std::u16string unicode::Utf16(std::string_view utf8) {
  std::u16string units(utf8.size(), u'\0');
  const auto* first = reinterpret_cast<const unsigned char*>(utf8.data());
  const char16_t* end = decodeBytes(first, first + utf8.size(), units.data());
  units.resize(static_cast<size_t>(end - units.data()));
  return units;
}

std::string unicode::Utf8(std::u16string_view text) { return UnicodeRangeToUTF8(text); }

unicode::ustring UTF8ToUString(const char* p, size_t len) {
  unicode::ustring result;
  if (p) ConvertUtf8RangeToUString(p, p + len, result);
  return result;
}

char16_t* ConvertUtf8ToNewWideString(const char* text) {
  unicode::ustring decoded;
  if (text) ConvertUtf8RangeToUString(text, text + std::strlen(text), decoded);
  auto* result = new char16_t[decoded.size() + size_t{1}];
  std::memcpy(result, decoded.c_str(), (decoded.size() + size_t{1}) * sizeof(char16_t));
  return result;
}

char* ConvertWideToNewUtf8String(const char16_t* text) {
  const char16_t* end = text;
  if (end) {
    while (*end) ++end;
  }
  const size_t length = Utf8LengthOfUnits(text, end);
  auto* result = new char[length + 1];
  char* last = ConvertUnitsToUtf8Buffer(text, end, result);
  *last = '\0';
  return result;
}
