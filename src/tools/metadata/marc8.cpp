/*
 * Converts between MARC-8 bytes and UTF-16 text through two tables built from one list of
 * assignments. Decoding indexes a 256-entry table and holds combining marks back until their base
 * character is written, because MARC-8 puts marks before the base and Unicode puts them after.
 * Encoding uses the reversed table, splits characters that have no byte of their own, and turns
 * the order of marks and base round again.
 */
#include "tools/metadata/marc8.h"

#include <array>

#include "core/icu/icu_text.h"

namespace MarcUtil {
namespace {

struct Assignment {
  std::uint8_t byte;
  char16_t codePoint;
};

// The extended Latin set of MARC-8 (ANSEL) as published with MARC 21.
constexpr Assignment kExtendedLatin[] = {
    {0x88, 0x0098},
    {0x89, 0x009C},
    {0x8D, 0x200D},
    {0x8E, 0x200C},
    {0xA1, 0x0141},
    {0xA2, 0x00D8},
    {0xA3, 0x0110},
    {0xA4, 0x00DE},
    {0xA5, 0x00C6},
    {0xA6, 0x0152},
    {0xA7, 0x02B9},
    {0xA8, 0x00B7},
    {0xA9, 0x266D},
    {0xAA, 0x00AE},
    {0xAB, 0x00B1},
    {0xAC, 0x01A0},
    {0xAD, 0x01AF},
    {0xAE, 0x02BC},
    {0xB0, 0x02BB},
    {0xB1, 0x0142},
    {0xB2, 0x00F8},
    {0xB3, 0x0111},
    {0xB4, 0x00FE},
    {0xB5, 0x00E6},
    {0xB6, 0x0153},
    {0xB7, 0x02BA},
    {0xB8, 0x0131},
    {0xB9, 0x00A3},
    {0xBA, 0x00F0},
    {0xBC, 0x01A1},
    {0xBD, 0x01B0},
    {0xC0, 0x00B0},
    {0xC1, 0x2113},
    {0xC2, 0x2117},
    {0xC3, 0x00A9},
    {0xC4, 0x266F},
    {0xC5, 0x00BF},
    {0xC6, 0x00A1},
    {0xC7, 0x00DF},
    {0xC8, 0x20AC},
    // Combining marks.
    {0xE0, 0x0309},
    {0xE1, 0x0300},
    {0xE2, 0x0301},
    {0xE3, 0x0302},
    {0xE4, 0x0303},
    {0xE5, 0x0304},
    {0xE6, 0x0306},
    {0xE7, 0x0307},
    {0xE8, 0x0308},
    {0xE9, 0x030C},
    {0xEA, 0x030A},
    {0xEB, 0xFE20},
    {0xEC, 0xFE21},
    {0xED, 0x0315},
    {0xEE, 0x030B},
    {0xEF, 0x0310},
    {0xF0, 0x0327},
    {0xF1, 0x0328},
    {0xF2, 0x0323},
    {0xF3, 0x0324},
    {0xF4, 0x0325},
    {0xF5, 0x0333},
    {0xF6, 0x0332},
    {0xF7, 0x0326},
    {0xF8, 0x031C},
    {0xF9, 0x032E},
    {0xFA, 0xFE22},
    {0xFB, 0xFE23},
    {0xFE, 0x0313},
};

// Starts as the identity, so a byte without an assignment decodes to its own number; the
// assignments then overwrite their positions, as 0xE2 becomes U+0301.
constexpr std::array<char16_t, 256> kDecode = [] {
  std::array<char16_t, 256> table{};
  for (int b = 0; b < 256; ++b) table[b] = static_cast<char16_t>(b);
  for (const Assignment& a : kExtendedLatin) table[a.byte] = a.codePoint;
  return table;
}();

// Every code point with a byte, looked up once.
struct EncodeTable {
  // Indexed by UTF-16 unit; -1 means no byte. The element is wider than a byte because 0 to 255
  // are all possible results.
  std::array<std::int16_t, 0x10000> bytes;
  EncodeTable() {
    bytes.fill(-1);
    for (int b = 0; b < 0x100; ++b)
      if (kDecode[b] == b) bytes[b] = static_cast<std::int16_t>(b);
    // An assigned position wins over an unassigned one of the same number
    // (U+0098 is written as 0x88).
    for (const Assignment& a : kExtendedLatin) bytes[a.codePoint] = a.byte;
  }
};

// The table is filled on the first call and shared by all later ones.
const EncodeTable& Encoding() {
  static const EncodeTable table;
  return table;
}

}  // namespace

char16_t Marc8CodePoint(std::uint8_t byte) { return kDecode[byte]; }

void AppendMarc8Text(const std::uint8_t* bytes, std::size_t length, std::u16string& out) {
  std::size_t heldFrom = 0, held = 0;  // marks waiting: bytes[heldFrom..] of `held` marks
  out.reserve(out.size() + length);
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint8_t byte = bytes[i];
    if (IsMarc8Mark(byte)) {
      if (held == 0) heldFrom = i;
      ++held;
      continue;
    }
    out.push_back(kDecode[byte]);
    // Held marks are always adjacent, since any other byte releases them, so a start and a count
    // describe them. 0xE2 0xF2 'e' gives 'e', U+0301, U+0323.
    for (std::size_t k = heldFrom; held > 0; ++k, --held) out.push_back(kDecode[bytes[k]]);
  }
  for (std::size_t k = heldFrom; held > 0; ++k, --held) out.push_back(kDecode[bytes[k]]);
}

bool AppendMarc8Bytes(std::u16string_view text, std::string& out) {
  const EncodeTable& table = Encoding();
  // Built apart from `out`, so a failure halfway through the text leaves `out` untouched.
  std::string encoded;
  encoded.reserve(text.size());
  // A base character and the marks after it, written marks first.
  std::string group;
  // group[0] is the base and the rest its marks in text order; 'e' 0xE2 is written as 0xE2 'e'.
  auto flush = [&] {
    if (group.empty()) return;
    encoded.append(group, 1, std::string::npos);
    encoded.push_back(group[0]);
    group.clear();
  };
  // A new base closes the previous group, so the group is empty only before the first base of the
  // text.
  auto put = [&](std::uint8_t byte) {
    if (IsMarc8Mark(byte)) {
      if (group.empty())
        encoded.push_back(static_cast<char>(byte));  // nothing to attach to
      else
        group.push_back(static_cast<char>(byte));
      return;
    }
    flush();
    group.push_back(static_cast<char>(byte));
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int byte = table.bytes[text[i]];
    if (byte >= 0) {
      put(static_cast<std::uint8_t>(byte));
      continue;
    }
    // Nothing beyond the basic plane has a Latin form.
    if (text[i] >= 0xD800 && text[i] <= 0xDFFF) return false;
    // U+00E9 has no byte, but decomposes to 'e' and U+0301, which are put as 0x65 and 0xE2 and
    // flushed as 0xE2 0x65.
    const unicode::ustring parts = NormalizeUString(text.data() + i, 1, kNormalizeNFD);
    // Unchanged by decomposition, so there is nothing left to try.
    if (parts.size() == 1 && parts.view()[0] == text[i]) return false;
    for (char16_t part : parts.view()) {
      const int partByte = table.bytes[part];
      if (partByte < 0) return false;
      put(static_cast<std::uint8_t>(partByte));
    }
  }
  // The last group has no following base to release it.
  flush();
  out += encoded;
  return true;
}

}  // namespace MarcUtil
