// The two patterns with which one piece of Bible reference input is read,
// matched by code of their own that gives the same answer as the engine's
// regular expressions (leftmost match, greedy) in time linear in the piece:
//
//   chapter and verse:  " *\<b>* *([0-9]+)[<class>]+([0-9]*) *$"
//   single number:      " *([0-9]+) *$"
//
// where <b> is the record's book-chapter separator and <class> the
// chapter-verse class of its separator sets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "refs/records/book_name_records.h"

namespace DataTypeBibleImpl {

struct ReadingMatch {
  int32_t start = 0;  // of the whole match, which runs to the end of the piece
  // Group 1 and, for the chapter-and-verse pattern, group 2 (possibly empty).
  int32_t chapterStart = 0;
  int32_t chapterLength = 0;
  bool hasVerse = false;
  int32_t verseStart = 0;
  int32_t verseLength = 0;
};

class ReadingPatterns {
 public:
  explicit ReadingPatterns(const refs::BookNameRecord& record);

  std::optional<ReadingMatch> MatchChapterAndVerse(std::u16string_view piece) const;
  static std::optional<ReadingMatch> MatchSingleNumber(std::u16string_view piece);

  // The chapter-and-verse pattern as regular-expression text.
  const std::u16string& ChapterAndVersePattern() const { return pattern_; }
  static constexpr std::u16string_view kSingleNumberPattern = u" *([0-9]+) *$";

 private:
  std::optional<ReadingMatch> MatchByExpression(std::u16string_view piece) const;

  char16_t bookChapterSeparator_;
  std::u16string classMembers_;
  std::u16string pattern_;
  // A separator that is itself a digit breaks the reasoning of the direct
  // match; such a record is read by the regular expression.
  bool byExpression_ = false;
};

}  // namespace DataTypeBibleImpl
