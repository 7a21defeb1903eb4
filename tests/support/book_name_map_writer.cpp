/*
 * Reads a text table of book names and encodes such maps as chunk files. The table reader checks
 * each line and gathers the books, then hands them to the map builder, which gives every name an
 * index and lets each book refer to its display forms by index. The data writer encodes the map,
 * and the file writer wraps those bytes in a "BNAM" file. A table that can't be used ends in an
 * exception naming it.
 */
#include "support/book_name_map_writer.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/byte_writer.h"
#include "support/chunk_writer.h"

namespace vestamar::test {
namespace {

void shortText(ByteWriter& out, const std::string& text) {
  out.u16(static_cast<std::uint16_t>(text.size())).text(text);
}

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Empty parts between separators are kept, but nothing follows a final one: "a;;b" gives three
// parts, "a;b;" two and an empty text none.
std::vector<std::string> splitOn(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  std::string part;
  while (std::getline(in, part, separator)) parts.push_back(trimmed(part));
  return parts;
}

[[noreturn]] void badTable(const std::filesystem::path& table, int line, const std::string& problem) {
  throw std::runtime_error(table.string() + ":" + std::to_string(line) + ": " + problem);
}

}  // namespace

BookNameMapSpec bookNameMap(std::string name, std::uint16_t language, const std::vector<BookNames>& books) {
  BookNameMapSpec map;
  map.name = std::move(name);
  map.language = language;
  for (const BookNames& book : books) {
    const std::size_t firstOfBook = map.names.size();
    // Returns the index of a name, adding it if this book doesn't have it yet. The search starts
    // at the book's own first name, so a name shared by two books is stored once for each, with
    // its own book number.
    const auto indexOf = [&](const std::string& text) {
      for (std::size_t i = firstOfBook; i < map.names.size(); ++i) {
        if (map.names[i].first == text) return static_cast<std::uint16_t>(i);
      }
      map.names.emplace_back(text, static_cast<std::uint16_t>(book.book));
      return static_cast<std::uint16_t>(map.names.size() - 1);
    };
    BookNameEntrySpec entry;
    entry.book = static_cast<std::uint16_t>(book.book);
    // Equal forms share an index: for the first book, "Gen", "Gen", "Genesis" become 0, 0, 1.
    for (std::size_t form = 0; form < 3; ++form) entry.forms[form] = indexOf(book.forms[form]);
    // Further names are only added to the name list; no entry points to them.
    for (const std::string& further : book.further) indexOf(further);
    map.entries.push_back(entry);
  }
  // Only the entries are sorted. The names must stay where they are, since the entries hold
  // indexes into them.
  std::stable_sort(map.entries.begin(), map.entries.end(),
                   [](const BookNameEntrySpec& a, const BookNameEntrySpec& b) { return a.book < b.book; });
  return map;
}

std::vector<std::uint8_t> bookNameMapData(const BookNameMapSpec& map) {
  ByteWriter out;
  shortText(out, map.name);
  out.u16(map.language).i16(map.nameCount.value_or(static_cast<std::int16_t>(map.names.size())));
  for (const auto& [name, book] : map.names) {
    shortText(out, name);
    out.u16(book);
  }
  out.i16(map.entryCount.value_or(static_cast<std::int16_t>(map.entries.size())));
  for (const BookNameEntrySpec& entry : map.entries) {
    out.u16(entry.book);
    for (std::uint16_t form : entry.forms) out.u16(form);
  }
  return out.take();
}

std::vector<std::uint8_t> bookNameMapFile(const BookNameMapSpec& map) {
  ChunkFileWriter writer("BNAM");
  if (map.version) {
    ByteWriter version;
    for (std::uint16_t v : *map.version) version.u16(v);
    writer.root().add(ChunkSpec("fver", "", version.take()));
  }
  writer.root().add(ChunkSpec("data", "", bookNameMapData(map)));
  return writer.build();
}

BookNameMapSpec readBookNameTable(const std::filesystem::path& table) {
  std::ifstream in(table);
  if (!in) throw std::runtime_error("cannot read " + table.string());
  std::string name;
  int language = -1;
  std::vector<BookNames> books;
  std::string line;
  for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
    std::istringstream words(line);
    std::string word;
    // Skips blank lines and comments, so the first field of a book line always exists below.
    if (!(words >> word) || word[0] == '#') continue;
    if (word == "map") {
      if (!(words >> name)) badTable(table, lineNumber, "map without a name");
    } else if (word == "language") {
      if (!(words >> language) || language < 0 || language > 0xFFFF) badTable(table, lineNumber, "bad language");
    } else {
      const std::vector<std::string> fields = splitOn(line, '|');
      BookNames book;
      std::size_t used = 0;
      try {
        // The number of characters read is kept because stoi stops quietly at the first non-digit:
        // "12a" gives 12 with 2 of 3 characters used, which the check below refuses.
        book.book = std::stoi(fields[0], &used);
      } catch (const std::exception&) {
        used = 0;
      }
      if (used != fields[0].size() || book.book < 1 || book.book > 0xFFFF)
        badTable(table, lineNumber, "a book line begins with its number");
      // Equal numbers are refused too, so no book can appear twice.
      if (!books.empty() && book.book <= books.back().book) badTable(table, lineNumber, "books must ascend");
      // Four fields are the number and three names; a fifth holds the further names, parted by
      // semicolons.
      if (fields.size() < 4 || fields.size() > 5) badTable(table, lineNumber, "a book needs three names and may have more");
      for (std::size_t form = 0; form < 3; ++form) {
        if (fields[form + 1].empty()) badTable(table, lineNumber, "an empty display name");
        book.forms[form] = fields[form + 1];
      }
      if (fields.size() == 5) {
        for (const std::string& further : splitOn(fields[4], ';')) {
          if (further.empty()) badTable(table, lineNumber, "an empty further name");
          book.further.push_back(further);
        }
      }
      books.push_back(std::move(book));
    }
  }
  // The name and language lines may stand anywhere in the table, so their presence can be checked
  // only after the last line. A language still at -1 was never given.
  if (name.empty() || language < 0 || books.empty()) throw std::runtime_error(table.string() + ": no map");
  return bookNameMap(name, static_cast<std::uint16_t>(language), books);
}

}  // namespace vestamar::test
