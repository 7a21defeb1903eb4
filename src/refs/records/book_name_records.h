// The compiled-in book names of every language the Bible data type reads and
// writes references in: per language the three display forms and the further
// accepted names of the 87 books, the separators it writes between book,
// chapter, verse and list items, and the pattern and separators that find
// references in running text. Built once, on first use (thread-safe);
// read-only afterwards, so any thread may read it unlocked.
#pragma once

#include <span>
#include <vector>

#include "core/unicode/ustring.h"
#include "refs/records/book_name_record_source.h"

namespace refs {

struct BookNameRecord {
  unicode::ustring languageTag;
  // One list per book, entry 0 being book 1; each list may be empty.
  std::vector<std::vector<unicode::ustring>> alternateNames;
  // One list per book of exactly three names: long, medium, short.
  std::vector<std::vector<unicode::ustring>> bookNames;
  unicode::ustring bookChapterSeparator;
  unicode::ustring chapterVerseSeparator;
  unicode::ustring listSeparator;
  unicode::ustring scanPattern;
  unicode::ustring scanSeparators;
};

// The records in table order ("en" first): the order in which a record is
// chosen for a caller's languages.
const std::vector<BookNameRecord>& BookNameRecords();

// Copies the source records, in their order, into records.
std::vector<BookNameRecord> BuildBookNameRecords(std::span<const BookNameRecordSource> sources);

}  // namespace refs
