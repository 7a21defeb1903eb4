// Writers of the Bible data files for tests and for the shipped system data:
// ".VMP" reference maps and ".RCM" reference conversions (chunk form "VMAP"),
// and the readable tables under data/versification from which the shipped
// files are made. The layouts are described at the top of
// src/refs/maps/ref_map_reader.cpp and src/refs/convert/ref_convert_map.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vestamar::test {

struct RefChapterSpec {
  std::uint16_t kind = 0;  // 0 contiguous, 1 ascending table, 2 table in any order
  std::uint16_t firstNumber = 0;
  std::uint16_t lastNumber = 0;
  std::int16_t firstVerse = 1;
  std::int16_t verseCount = 0;
  std::vector<std::uint16_t> table;  // written when kind is not 0
};

struct RefBookSpec {
  std::uint16_t storedFlag = 0;
  std::uint16_t firstNumber = 0;
  std::uint16_t lastNumber = 0;
  std::int16_t firstChapter = 1;
  std::vector<RefChapterSpec> chapters;
  std::optional<std::int16_t> chapterCount;  // stored instead of chapters.size()
};

struct RefMapSpec {
  std::string name;
  std::int16_t firstBook = 1;
  std::vector<RefBookSpec> books;
  std::optional<std::int16_t> bookCount;  // stored instead of books.size()
  std::optional<std::array<std::uint16_t, 4>> version = std::array<std::uint16_t, 4>{1, 0, 0, 0};

  // The number of a verse of the map, or 0.
  std::uint16_t numberOf(int book, int chapter, int verse) const;
};

// A map whose chapters are contiguous, numbered from firstNumber on in book,
// chapter and verse order: versesPerChapter[b][c] is the verse count of
// chapter c + 1 of book firstBook + b; a book with no counts has no chapters.
RefMapSpec contiguousRefMap(std::string name, std::int16_t firstBook,
                            const std::vector<std::vector<int>>& versesPerChapter, std::uint16_t firstNumber = 1);

// The bytes of the "data" chunk, and of a whole ".VMP" file.
std::vector<std::uint8_t> refMapData(const RefMapSpec& map);
std::vector<std::uint8_t> refMapFile(const RefMapSpec& map);

struct RefConvertSpec {
  std::string firstMap;
  std::string secondMap;
  std::vector<std::pair<std::uint16_t, std::uint16_t>> pairs;
  std::optional<std::int16_t> pairCount;  // stored instead of pairs.size()
};

// A ".RCM" file with one "data" chunk per given conversion (normally two).
std::vector<std::uint8_t> refConvertFile(const std::vector<RefConvertSpec>& conversions,
                                         std::array<std::uint16_t, 4> version = {1, 0, 0, 0});

// The readable tables. Lines: "# comment", "map <name>", "book <number>
// <abbreviation>" followed by lines of verse counts per chapter; and
// "conversion <first> <second>" followed by lines "b.c.v b.c.v".
RefMapSpec readVersificationTable(const std::filesystem::path& table);

struct ConversionTable {
  std::string firstMap;
  std::string secondMap;
  std::vector<std::pair<std::array<int, 3>, std::array<int, 3>>> pairs;
};
ConversionTable readConversionTable(const std::filesystem::path& table);

// The two conversions of a table resolved in its maps: first to second (in
// table order), then second to first (sorted by the second map's numbers).
// Throws std::runtime_error for a verse that a map does not have.
std::vector<RefConvertSpec> resolveConversion(const ConversionTable& table, const RefMapSpec& first,
                                              const RefMapSpec& second);

}  // namespace vestamar::test
