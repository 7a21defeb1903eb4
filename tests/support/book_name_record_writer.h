// The readable per-language book-name records under data/booknames/records,
// the scan-pattern generator, and the writer of the C++ source that compiles
// them into the program (src/refs/records/book_name_record_data.cpp, whose
// layout is described in src/refs/records/book_name_record_source.h).
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "support/book_name_map_writer.h"

namespace vestamar::test {

// One language's record, texts in UTF-8.
struct BookNameRecordTable {
  std::string languageTag;
  std::array<std::string, 3> separators;  // book-chapter, chapter-verse, list
  std::string scanSeparators;
  std::string scanPattern;  // generated when the table gives none
  std::vector<BookNames> books;  // books 1 to 87 in order
};

// Header fields "language", "book-chapter-separator", "chapter-verse-separator",
// "list-separator", "scan-separators" (quoted texts), an optional
// "scan-pattern" (taken verbatim) and "source" (ignored); the books are either
// the table's own book lines or those of the table that "names" points to
// (relative to this one). Throws std::runtime_error naming the fault.
BookNameRecordTable readBookNameRecordTable(const std::filesystem::path& table);

// Every record of the folder, in the order its file "order" lists the tags.
std::vector<BookNameRecordTable> readBookNameRecordTables(const std::filesystem::path& folder);

// "\b(", the lower-cased names as an alternation, ")" and the reference tail.
// Numbered names ("1 Sam", "II Kings", "1st John", "First Peter", "1.Mo")
// are gathered per number under one prefix group; the other names, sorted
// by code unit, fold each run where a name extends the one before into
// nested optional endings ("ge(n(esis)?)?"). Deterministic.
std::string scanPatternFor(const std::vector<BookNames>& books);

// The text every pattern ends with: an optional point, chapter, verse, range
// and further references.
extern const char* const kScanPatternTail;

// The C++ source file of the records, in order.
std::string bookNameRecordSource(const std::vector<BookNameRecordTable>& records);

}  // namespace vestamar::test
