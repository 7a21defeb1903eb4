/*
 * Turns the constant tables into records, one for each source and in the same order.
 * BookNameRecords runs the builder once over the compiled-in sources and hands out the same table
 * on each call.
 */
#include "refs/records/book_name_records.h"

namespace refs {

std::vector<BookNameRecord> BuildBookNameRecords(std::span<const BookNameRecordSource> sources) {
  std::vector<BookNameRecord> records;
  records.reserve(sources.size());
  for (const BookNameRecordSource& source : sources) {
    BookNameRecord record;
    // Both lists get one entry for each book, so the same index, counted from 0, serves both; a
    // book without further names gets an empty list.
    record.alternateNames.reserve(static_cast<std::size_t>(source.bookCount));
    record.bookNames.reserve(static_cast<std::size_t>(source.bookCount));
    for (int book = 0; book < source.bookCount; ++book) {
      const BookFurtherNames& further = source.furtherNames[book];
      std::vector<unicode::ustring>& alternates = record.alternateNames.emplace_back();
      // With a count of 0 the loop never touches names, which is null then.
      for (int i = 0; i < further.count; ++i) alternates.emplace_back(further.names[i]);
      std::vector<unicode::ustring>& names = record.bookNames.emplace_back();
      // Each row of displayNames holds three texts, so displayFormCount must not exceed 3.
      for (int form = 0; form < source.displayFormCount; ++form) names.emplace_back(source.displayNames[book][form]);
    }
    record.bookChapterSeparator = source.bookChapterSeparator;
    record.chapterVerseSeparator = source.chapterVerseSeparator;
    record.listSeparator = source.listSeparator;
    record.scanPattern = source.scanPattern;
    record.scanSeparators = source.scanSeparators;
    record.languageTag = source.languageTag;
    records.push_back(std::move(record));
  }
  return records;
}

const std::vector<BookNameRecord>& BookNameRecords() {
  // Built on first use: most programs never read a reference, and the
  // initialization of a function-local static is thread-safe, so no thread
  // can see the table half built.
  static const std::vector<BookNameRecord> records = BuildBookNameRecords(BookNameRecordSources());
  return records;
}

}  // namespace refs
