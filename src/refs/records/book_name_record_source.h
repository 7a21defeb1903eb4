// The compiled-in form of one language's book names: constant tables of
// NUL-terminated 16-bit texts, made from the readable tables under
// data/booknames/records by the developer tool make_book_name_records.
#pragma once

#include <cstddef>
#include <span>

namespace refs {

inline constexpr int kRecordBookCount = 87;
inline constexpr int kRecordDisplayFormCount = 3;

struct BookFurtherNames {
  int count = 0;
  const char16_t* const* names = nullptr;  // null when count is 0
};

struct BookNameRecordSource {
  const char16_t* languageTag;
  int bookCount;
  int displayFormCount;
  const BookFurtherNames* furtherNames;        // bookCount entries
  const char16_t* const (*displayNames)[3];     // bookCount entries: long, medium, short
  const char16_t* bookChapterSeparator;
  const char16_t* chapterVerseSeparator;
  const char16_t* listSeparator;
  const char16_t* scanPattern;
  const char16_t* scanSeparators;
};

// The source records in table order (defined in the generated file).
std::span<const BookNameRecordSource> BookNameRecordSources();

}  // namespace refs
