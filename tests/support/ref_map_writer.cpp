/*
 * Turns readable verse tables into reference map and conversion files. A versification table is
 * read into verse counts per chapter, numbered in one running sequence and written as chunks. A
 * conversion table is read as pairs of verses, which resolveConversion turns into numbers through
 * the two maps before refConvertFile writes them. Number 0 stands for a verse that does not exist,
 * so a map's own numbers must start at 1 or above. A malformed line is reported by an exception
 * that carries the table's path and line number.
 */
#include "support/ref_map_writer.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/byte_writer.h"
#include "support/chunk_writer.h"

namespace vestamar::test {
namespace {

// The size is stored in 16 bits, so a name can have at most 65535 bytes.
void shortText(ByteWriter& out, const std::string& text) {
  out.u16(static_cast<std::uint16_t>(text.size())).text(text);
}

std::vector<std::uint8_t> versionData(const std::array<std::uint16_t, 4>& version) {
  ByteWriter out;
  for (std::uint16_t v : version) out.u16(v);
  return out.take();
}

[[noreturn]] void badTable(const std::filesystem::path& table, int line, const std::string& problem) {
  throw std::runtime_error(table.string() + ":" + std::to_string(line) + ": " + problem);
}

std::array<int, 3> parseVerse(const std::string& text) {
  std::array<int, 3> parts{};
  char dot1 = 0, dot2 = 0;
  std::istringstream in(text);
  // Each number stops at a dot, which the following char then takes up: "1.2.3" gives 1, 2 and 3.
  if (!(in >> parts[0] >> dot1 >> parts[1] >> dot2 >> parts[2]) || dot1 != '.' || dot2 != '.')
    throw std::runtime_error("bad verse '" + text + "'");
  return parts;
}

}  // namespace

std::uint16_t RefMapSpec::numberOf(int book, int chapter, int verse) const {
  // Each level is turned into an index by taking off its first number, then checked before use, so
  // a book, chapter or verse outside the map gives 0.
  const int b = book - firstBook;
  if (b < 0 || b >= static_cast<int>(books.size())) return 0;
  const RefBookSpec& bookSpec = books[static_cast<std::size_t>(b)];
  const int c = chapter - bookSpec.firstChapter;
  if (c < 0 || c >= static_cast<int>(bookSpec.chapters.size())) return 0;
  const RefChapterSpec& ch = bookSpec.chapters[static_cast<std::size_t>(c)];
  const int v = verse - ch.firstVerse;
  if (v < 0 || v >= ch.verseCount) return 0;
  // A contiguous chapter needs no table: with firstNumber 32, verse 3 has index 2 and number 34.
  if (ch.kind == 0) return static_cast<std::uint16_t>(ch.firstNumber + v);
  // at() throws std::out_of_range when the table holds fewer numbers than verseCount claims.
  return ch.table.at(static_cast<std::size_t>(v));
}

RefMapSpec contiguousRefMap(std::string name, std::int16_t firstBook,
                            const std::vector<std::vector<int>>& versesPerChapter, std::uint16_t firstNumber) {
  RefMapSpec map;
  map.name = std::move(name);
  map.firstBook = firstBook;
  // The numbering runs on across chapters and books: counts {31, 25} and {22} starting from 1 give
  // 1 to 31, 32 to 56 and, in the next book, 57 to 78.
  int next = firstNumber;
  for (const std::vector<int>& chapters : versesPerChapter) {
    RefBookSpec book;
    book.firstNumber = static_cast<std::uint16_t>(next);
    for (int verses : chapters) {
      RefChapterSpec chapter;
      chapter.firstNumber = static_cast<std::uint16_t>(next);
      chapter.lastNumber = static_cast<std::uint16_t>(next + verses - 1);
      chapter.verseCount = static_cast<std::int16_t>(verses);
      book.chapters.push_back(chapter);
      next += verses;
    }
    book.lastNumber = static_cast<std::uint16_t>(next - 1);  // first - 1 for a book without chapters
    map.books.push_back(std::move(book));
  }
  return map;
}

std::vector<std::uint8_t> refMapData(const RefMapSpec& map) {
  ByteWriter out;
  shortText(out, map.name);
  // A bookCount given by the spec changes only this field; all the books are still written below.
  out.i16(map.firstBook).i16(map.bookCount.value_or(static_cast<std::int16_t>(map.books.size())));
  for (const RefBookSpec& book : map.books) {
    out.u16(book.storedFlag).u16(book.firstNumber).u16(book.lastNumber).i16(book.firstChapter);
    out.i16(book.chapterCount.value_or(static_cast<std::int16_t>(book.chapters.size())));
    for (const RefChapterSpec& chapter : book.chapters) {
      out.u16(chapter.kind).u16(chapter.firstNumber).u16(chapter.lastNumber);
      out.i16(chapter.firstVerse).i16(chapter.verseCount);
      // The table's length is not stored with it, so its size must equal verseCount for the record
      // to be consistent.
      if (chapter.kind != 0) {
        for (std::uint16_t number : chapter.table) out.u16(number);
      }
    }
  }
  return out.take();
}

std::vector<std::uint8_t> refMapFile(const RefMapSpec& map) {
  ChunkFileWriter writer("VMAP");
  // A map whose version is reset gets no "fver" chunk at all.
  if (map.version) writer.root().add(ChunkSpec("fver", "", versionData(*map.version)));
  writer.root().add(ChunkSpec("data", "", refMapData(map)));
  return writer.build();
}

std::vector<std::uint8_t> refConvertFile(const std::vector<RefConvertSpec>& conversions,
                                         std::array<std::uint16_t, 4> version) {
  ChunkFileWriter writer("VMAP");
  writer.root().add(ChunkSpec("fver", "", versionData(version)));
  for (const RefConvertSpec& conversion : conversions) {
    ByteWriter out;
    shortText(out, conversion.firstMap);
    shortText(out, conversion.secondMap);
    out.i16(conversion.pairCount.value_or(static_cast<std::int16_t>(conversion.pairs.size())));
    for (const auto& [first, second] : conversion.pairs) out.u16(first).u16(second);
    writer.root().add(ChunkSpec("data", "", out.take()));
  }
  return writer.build();
}

RefMapSpec readVersificationTable(const std::filesystem::path& table) {
  std::ifstream in(table);
  if (!in) throw std::runtime_error("cannot read " + table.string());
  std::string name;
  int firstBook = 0;
  int expectedBook = 0;
  std::vector<std::vector<int>> books;
  std::string line;
  for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
    std::istringstream words(line);
    std::string word;
    // Blank lines and comments are skipped but still counted, so messages name the true line.
    if (!(words >> word) || word[0] == '#') continue;
    if (word == "map") {
      if (!(words >> name)) badTable(table, lineNumber, "map without a name");
    } else if (word == "book") {
      int number = 0;
      if (!(words >> number)) badTable(table, lineNumber, "book without a number");
      if (books.empty()) {
        // The first book sets the start. Later ones must follow without a gap, because the map
        // stores only the first book's number and finds the others by their place in the list.
        firstBook = expectedBook = number;
      } else if (number != expectedBook) {
        badTable(table, lineNumber, "books must follow in number order");
      }
      ++expectedBook;
      // Starts an empty book to which the count lines after it append, so its chapters may be
      // spread over several lines.
      books.emplace_back();
    } else {
      if (books.empty()) badTable(table, lineNumber, "verse counts before the first book");
      // The first count has already been taken out of `words`, so the line is read again from its
      // start.
      std::istringstream counts(line);
      int count = 0;
      while (counts >> count) {
        if (count < 1) badTable(table, lineNumber, "a chapter needs at least one verse");
        books.back().push_back(count);
      }
      // Reading stops at the end of the line or at a word that is no number, and only the end sets
      // eof: "31 25 x" is refused.
      if (!counts.eof()) badTable(table, lineNumber, "not a verse count");
    }
  }
  if (name.empty() || books.empty()) throw std::runtime_error(table.string() + ": no map");
  return contiguousRefMap(name, static_cast<std::int16_t>(firstBook), books);
}

ConversionTable readConversionTable(const std::filesystem::path& table) {
  std::ifstream in(table);
  if (!in) throw std::runtime_error("cannot read " + table.string());
  ConversionTable result;
  std::string line;
  for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
    std::istringstream words(line);
    std::string first, second;
    if (!(words >> first) || first[0] == '#') continue;
    if (first == "conversion") {
      if (!(words >> result.firstMap >> result.secondMap)) badTable(table, lineNumber, "conversion needs two map names");
      continue;
    }
    if (!(words >> second)) badTable(table, lineNumber, "a line needs two verses");
    // parseVerse knows neither the file nor the line, so its message is thrown again with both.
    try {
      result.pairs.emplace_back(parseVerse(first), parseVerse(second));
    } catch (const std::runtime_error& error) {
      badTable(table, lineNumber, error.what());
    }
  }
  if (result.firstMap.empty()) throw std::runtime_error(table.string() + ": no conversion line");
  return result;
}

std::vector<RefConvertSpec> resolveConversion(const ConversionTable& table, const RefMapSpec& first,
                                              const RefMapSpec& second) {
  RefConvertSpec forward{table.firstMap, table.secondMap, {}, {}};
  for (const auto& [a, b] : table.pairs) {
    const std::uint16_t x = first.numberOf(a[0], a[1], a[2]);
    const std::uint16_t y = second.numberOf(b[0], b[1], b[2]);
    if (x == 0 || y == 0) {
      // When both verses are missing, the one from the first map is reported.
      const std::array<int, 3>& missing = x == 0 ? a : b;
      throw std::runtime_error("no such verse in " + (x == 0 ? first.name : second.name) + ": " +
                               std::to_string(missing[0]) + "." + std::to_string(missing[1]) + "." +
                               std::to_string(missing[2]));
    }
    forward.pairs.emplace_back(x, y);
  }
  RefConvertSpec backward{table.secondMap, table.firstMap, {}, {}};
  for (const auto& [x, y] : forward.pairs) backward.pairs.emplace_back(y, x);
  // Pairs sort by their first number, then by their second: forward (5, 9), (6, 7) gives backward
  // (7, 6), (9, 5).
  std::stable_sort(backward.pairs.begin(), backward.pairs.end());
  return {forward, backward};
}

}  // namespace vestamar::test
