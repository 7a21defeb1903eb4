/*
 * Converts between single bytes and 16-bit units through one 32-entry table for 0x80 to 0x9F;
 * bytes outside that range keep their value. The two string functions apply the single-unit
 * functions element by element, so the output has as many elements as the input. A byte survives
 * the trip to a unit and back, while a unit of 256 or more that is not in the table becomes "?"
 * and cannot be recovered.
 */
#include "core/unicode/windows_1252.h"

#include <array>

namespace unicode {
namespace {

// 0x80 ... 0x9F; the unassigned bytes keep their own value.
constexpr std::array<char16_t, 32> kHighControls = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr unsigned kHighFirst = 0x80;

}  // namespace

char16_t Windows1252ToUnit(unsigned char byte) {
  // Byte 0x85 gives index 5, which holds 0x2026; 0xA0 lies past the 32 entries and is returned
  // unchanged.
  if (byte >= kHighFirst && byte < kHighFirst + kHighControls.size()) return kHighControls[byte - kHighFirst];
  return byte;
}

char Windows1252FromUnit(char16_t unit) {
  // Below 256 stands for itself (0x80 to 0x9F included, as the unassigned
  // five must).
  if (unit < 0x100) return static_cast<char>(unit);
  // The index found is the distance from 0x80: 0x2122 sits at index 25 and gives byte 0x99.
  for (std::size_t i = 0; i < kHighControls.size(); ++i)
    if (kHighControls[i] == unit) return static_cast<char>(kHighFirst + i);
  return kWindows1252Unencodable;
}

std::u16string Windows1252ToUtf16(std::string_view bytes) {
  std::u16string units;
  units.reserve(bytes.size());
  for (char byte : bytes) units.push_back(Windows1252ToUnit(static_cast<unsigned char>(byte)));
  return units;
}

std::string Utf16ToWindows1252(std::u16string_view units) {
  std::string bytes;
  bytes.reserve(units.size());
  for (char16_t unit : units) bytes.push_back(Windows1252FromUnit(unit));
  return bytes;
}

}  // namespace unicode
