// The collation and phonetic tables of the language file, and the
// process-wide character tables (classes, types, case pairs).
#pragma once

#include <cstdint>
#include <vector>

namespace input {
class File;
}

struct CollationTable {
  struct Entry {
    std::uint16_t values[5] = {};
  };
  std::uint16_t id = 0;
  std::vector<Entry> entries;
  std::uint16_t largestThirdValue = 0;

  void Read(input::File& file);
};

struct PhoneticTable {
  struct Entry {
    std::uint16_t first = 0;
    std::uint16_t second = 0;
    std::uint8_t third = 0;
  };
  std::uint16_t id = 0;
  std::vector<Entry> entries;

  void Read(input::File& file);
};

// The first table with that identifier, or null.
const CollationTable* FindCollation(int id);
const PhoneticTable* FindPhonetics(int id);

// Character classes (line breaking; 10 is white space) and types (1, 2, 6, 7
// are marks): below 0x100 from built-in tables, above from the file's
// tables; 0 when absent.
std::int8_t GetCharClass(std::uint16_t ch);
std::int8_t GetCharClass8(std::uint8_t b);
std::int8_t GetCharType(std::uint16_t ch);
// 1 for the lower member of an upper-casing pair, else 2 for the upper member
// of a lower-casing pair, else 0.
int GetCaseClass(std::uint16_t ch);
int GetCaseClass8(std::uint8_t b);
// Case mapping through the file's case pairs, up to the first 0 unit.
void MakeLowerInPlace(char16_t* text);
void MakeUpperInPlace(char16_t* text);
