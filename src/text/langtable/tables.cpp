/*
 * Reads the collation and phonetic tables of the language file and answers questions about single
 * 16-bit characters. Characters below 0x100 get their class and type from two arrays built at
 * compile time; the others are searched for in sorted vectors of the shared TableState. Case
 * questions and case mapping go to the state's pairs for the whole range. The searches are binary,
 * so whoever fills the state must leave its vectors in the order they expect. With an empty state
 * they find nothing and give 0, null or unchanged text.
 */
#include "text/langtable/tables.h"

#include <algorithm>

#include "files/input/read_values.h"
#include "text/langtable/table_state.h"

namespace {

// Classes of the characters 0x00..0xFF.
constexpr std::array<std::int8_t, 256> kBuiltInClasses = [] {
  // Starts as all zeros, so a character no range below covers has class 0; 0xD7 and 0xF7, between
  // the letter ranges, are examples.
  std::array<std::int8_t, 256> t{};
  auto set = [&t](int first, int last, std::int8_t value) {
    for (int c = first; c <= last; ++c) t[static_cast<std::size_t>(c)] = value;
  };
  set(0x00, 0x00, 10);
  set(0x20, 0x20, 10);
  set(0x0D, 0x0D, 11);
  set(0x41, 0x5A, 2);
  set(0x60, 0x7A, 2);
  set(0xB4, 0xB4, 2);
  set(0xC0, 0xD6, 2);
  set(0xD8, 0xF6, 2);
  set(0xF8, 0xFF, 2);
  set(0x30, 0x39, 3);
  set(0x2D, 0x2D, 4);
  set(0x27, 0x27, 5);
  for (int c : {0x23, 0x24, 0x28, 0x5B, 0x7B, 0x9C, 0x9D}) set(c, c, 6);
  for (int c : {0x25, 0x29, 0x5D, 0x7D, 0x9B}) set(c, c, 7);
  set(0x2C, 0x2C, 8);
  set(0x2F, 0x2F, 8);
  set(0x2E, 0x2E, 9);
  return t;
}();

// Types of the characters 0x00..0xFF; 0 where not set.
constexpr std::array<std::int8_t, 256> kBuiltInTypes = [] {
  std::array<std::int8_t, 256> t{};
  auto set = [&t](int first, int last, std::int8_t value) {
    for (int c = first; c <= last; ++c) t[static_cast<std::size_t>(c)] = value;
  };
  set(0x60, 0x60, 1);
  set(0xB4, 0xB4, 1);
  // Both ends of a range are included. The first std::pair is spelled out because the element type
  // of the list is deduced from it. No ranges of this table overlap, so their order does not
  // matter: 0x5B..0x5F stops just before 0x60, which keeps its 1.
  for (auto [first, last] : {std::pair{0x08, 0x08}, {0x0C, 0x0C}, {0x21, 0x2F}, {0x3A, 0x40}, {0x5B, 0x5F},
                             {0x7B, 0x7E}, {0x82, 0x82}, {0x84, 0x89}, {0x8B, 0x8B}, {0x91, 0x98}, {0x9B, 0x9B},
                             {0xA1, 0xA9}, {0xAB, 0xB1}, {0xB6, 0xB8}, {0xBA, 0xBB}, {0xBF, 0xBF}, {0xD7, 0xD7},
                             {0xF7, 0xF7}})
    set(first, last, 3);
  for (auto [first, last] : {std::pair{0x41, 0x5A}, {0x61, 0x7A}, {0x83, 0x83}, {0x8A, 0x8A}, {0x8C, 0x8C},
                             {0x99, 0x9A}, {0x9C, 0x9C}, {0x9F, 0x9F}, {0xAA, 0xAA}, {0xB5, 0xB5}, {0xC0, 0xD6},
                             {0xD8, 0xF6}, {0xF8, 0xFF}})
    set(first, last, 4);
  for (auto [first, last] : {std::pair{0x0E, 0x0E}, {0x30, 0x39}, {0xB2, 0xB3}, {0xB9, 0xB9}, {0xBC, 0xBE}})
    set(first, last, 5);
  return t;
}();

// Needs the table in ascending order of ch.
std::int8_t LookUp(const std::vector<CharacterValue>& table, std::uint16_t ch) {
  auto it = std::lower_bound(table.begin(), table.end(), ch,
                             [](const CharacterValue& e, std::uint16_t c) { return e.ch < c; });
  // The search stops at the first entry not below ch, which may be a larger character: with
  // entries 0x0391 and 0x0400, asking for 0x03A0 lands on 0x0400 and must give 0.
  return it != table.end() && it->ch == ch ? it->value : 0;
}

// The pair whose member (lower or upper, as `byLower` says) is ch, or null.
const CasePair* FindPair(const std::vector<CasePair>& table, std::uint16_t ch, bool byLower) {
  // byLower has to name the member the table is sorted by: true for upperCasing, false for
  // lowerCasing. The other choice would break the binary search.
  auto key = [byLower](const CasePair& p) { return byLower ? p.lower : p.upper; };
  auto it = std::lower_bound(table.begin(), table.end(), ch,
                             [&key](const CasePair& p, std::uint16_t c) { return key(p) < c; });
  // Points into the vector, so it holds only until the table changes.
  return it != table.end() && key(*it) == ch ? &*it : nullptr;
}

}  // namespace

// Collation ("coll") and phonetic ("phon") tables of the language file,
// little-endian:
//
//   size | meaning
//   -----+---------------------------------------------------------------
//      2 | table id
//      2 | entry count n
//   10*n | collation: five 16-bit values per entry
//    5*n | phonetic: two 16-bit values and a byte per entry
void CollationTable::Read(input::File& file) {
  id = input::ReadValue<std::uint16_t>(file);
  const auto count = input::ReadValue<std::uint16_t>(file);
  // The count is checked against the ten bytes an entry takes in the file before memory is set
  // aside for the entries.
  input::CheckItemCount(file, count, sizeof(Entry::values));
  entries.assign(count, Entry{});
  // Reset here so that reading again into the same object does not keep the maximum of the old
  // entries.
  largestThirdValue = 0;
  for (Entry& e : entries) {
    file.readUInt16s(e.values, 5);
    largestThirdValue = std::max(largestThirdValue, e.values[2]);
  }
}

void PhoneticTable::Read(input::File& file) {
  // Size in the file, not in memory: the struct may be padded to keep its 16-bit members aligned.
  // That is also why the fields are read one by one.
  constexpr std::size_t kEntryBytes = 5;
  id = input::ReadValue<std::uint16_t>(file);
  const auto count = input::ReadValue<std::uint16_t>(file);
  input::CheckItemCount(file, count, kEntryBytes);
  entries.assign(count, Entry{});
  for (Entry& e : entries) {
    e.first = input::ReadValue<std::uint16_t>(file);
    e.second = input::ReadValue<std::uint16_t>(file);
    e.third = input::ReadValue<std::uint8_t>(file);
  }
}

// The state owns the table, so the pointer dies with LanguageTableState::Clear. Identifiers
// outside 0..0xFFFF match nothing, as the stored one has 16 bits.
const CollationTable* FindCollation(int id) {
  for (const auto& table : TableState().collations) {
    if (table->id == id) return table.get();
  }
  return nullptr;
}

const PhoneticTable* FindPhonetics(int id) {
  for (const auto& table : TableState().phonetics) {
    if (table->id == id) return table.get();
  }
  return nullptr;
}

// Entries of the file's table below 0x100 have no effect here, since the built-in array answers
// first.
std::int8_t GetCharClass(std::uint16_t ch) {
  return ch < 0x100 ? kBuiltInClasses[ch] : LookUp(TableState().classes, ch);
}

std::int8_t GetCharClass8(std::uint8_t b) { return kBuiltInClasses[b]; }

std::int8_t GetCharType(std::uint16_t ch) {
  return ch < 0x100 ? kBuiltInTypes[ch] : LookUp(TableState().types, ch);
}

// There is no built-in fallback: even ASCII letters give 0 until case pairs are loaded. A
// character found in both tables gives 1, because the upper-casing pairs are asked first.
int GetCaseClass(std::uint16_t ch) {
  const LanguageTableState& state = TableState();
  if (FindPair(state.upperCasing, ch, true) != nullptr) return 1;
  if (FindPair(state.lowerCasing, ch, false) != nullptr) return 2;
  return 0;
}

int GetCaseClass8(std::uint8_t b) { return GetCaseClass(b); }

// Replaces unit by unit, so the text keeps its length and needs no extra room.
void MakeLowerInPlace(char16_t* text) {
  if (text == nullptr) return;
  const auto& table = TableState().lowerCasing;
  for (; *text != 0; ++text) {
    if (const CasePair* pair = FindPair(table, *text, false)) *text = pair->lower;
  }
}

void MakeUpperInPlace(char16_t* text) {
  if (text == nullptr) return;
  const auto& table = TableState().upperCasing;
  for (; *text != 0; ++text) {
    if (const CasePair* pair = FindPair(table, *text, true)) *text = pair->upper;
  }
}
