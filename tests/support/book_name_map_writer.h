// Writer of ".BNM" book-name maps (chunk form "BNAM"; the layout is described
// in src/refs/names/bible_name_map_reader.cpp) for tests and for the shipped
// system data, and the reader of the readable tables under data/booknames
// from which the shipped files are made.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vestamar::test {

struct BookNameEntrySpec {
  std::uint16_t book = 0;
  std::array<std::uint16_t, 3> forms{};  // indexes into the names
};

struct BookNameMapSpec {
  std::string name;
  std::uint16_t language = 1033;
  std::vector<std::pair<std::string, std::uint16_t>> names;  // name, book
  std::vector<BookNameEntrySpec> entries;
  std::optional<std::int16_t> nameCount;   // stored instead of names.size()
  std::optional<std::int16_t> entryCount;  // stored instead of entries.size()
  std::optional<std::array<std::uint16_t, 4>> version = std::array<std::uint16_t, 4>{1, 0, 0, 0};
};

// One book as a table gives it: long, medium and short name, then the
// further names.
struct BookNames {
  int book = 0;
  std::array<std::string, 3> forms;
  std::vector<std::string> further;
};

// The map that lists each book's names in order (forms, then further names),
// a name repeated within a book only once.
BookNameMapSpec bookNameMap(std::string name, std::uint16_t language, const std::vector<BookNames>& books);

// The bytes of the "data" chunk, and of a whole ".BNM" file.
std::vector<std::uint8_t> bookNameMapData(const BookNameMapSpec& map);
std::vector<std::uint8_t> bookNameMapFile(const BookNameMapSpec& map);

// A readable table: "# comment", "map <name>", "language <identifier>", and
// book lines "<number> | long | medium | short | further; further ...".
// Throws std::runtime_error naming the line of a fault.
BookNameMapSpec readBookNameTable(const std::filesystem::path& table);

}  // namespace vestamar::test
