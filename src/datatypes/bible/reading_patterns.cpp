#include "datatypes/bible/reading_patterns.h"

#include "core/regex/cregexp.h"
#include "datatypes/bible/bible_language.h"

namespace DataTypeBibleImpl {
namespace {

bool IsDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

// The end of the run of units from `at` that `in` accepts.
template <class Predicate>
std::size_t RunEnd(std::u16string_view text, std::size_t at, Predicate in) {
  while (at < text.size() && in(text[at])) ++at;
  return at;
}

// The start of the run of units before `at` that `in` accepts.
template <class Predicate>
std::size_t RunStart(std::u16string_view text, std::size_t at, Predicate in) {
  while (at > 0 && in(text[at - 1])) --at;
  return at;
}

bool IsSpace(char16_t unit) { return unit == u' '; }

}  // namespace

ReadingPatterns::ReadingPatterns(const refs::BookNameRecord& record) {
  const std::u16string_view separator = record.bookChapterSeparator.view();
  bookChapterSeparator_ = separator.empty() ? u' ' : separator.front();
  const std::u16string chapterVerseClass = SeparatorSetsFor(record).chapterVerseClass;
  classMembers_ = ClassMembers(chapterVerseClass);
  pattern_ = u" *\\" + std::u16string(1, bookChapterSeparator_) + u"* *([0-9]+)[" + chapterVerseClass +
             u"]+([0-9]*) *$";
  byExpression_ = IsDigit(bookChapterSeparator_);
  for (char16_t member : classMembers_) byExpression_ = byExpression_ || IsDigit(member);
}

// After the chapter digits the pattern needs one or more class units, the
// verse digits and spaces to the end. Digits are never class units, so each
// run is taken whole and no shorter choice could succeed where the longest
// failed; the whole piece therefore has at most two digit runs that can be
// the chapter (the last and the one before it), and the leftmost match starts
// at the earliest spaces and separators leading to the first of them that
// fits.
std::optional<ReadingMatch> ReadingPatterns::MatchChapterAndVerse(std::u16string_view piece) const {
  if (byExpression_) return MatchByExpression(piece);
  const auto inClass = [this](char16_t unit) { return classMembers_.find(unit) != std::u16string::npos; };
  // The verse and what follows the chapter run ending at `chapterEnd`.
  const auto tailFits = [&](std::size_t chapterEnd, ReadingMatch& match) {
    const std::size_t classEnd = RunEnd(piece, chapterEnd, inClass);
    if (classEnd == chapterEnd) return false;
    const std::size_t verseEnd = RunEnd(piece, classEnd, IsDigit);
    if (RunEnd(piece, verseEnd, IsSpace) != piece.size()) return false;
    match.hasVerse = true;
    match.verseStart = static_cast<int32_t>(classEnd);
    match.verseLength = static_cast<int32_t>(verseEnd - classEnd);
    return true;
  };
  // The digit runs that may be the chapter, earlier first.
  std::size_t candidates[2][2];
  std::size_t count = 0;
  std::size_t at = piece.size();
  for (int run = 0; run < 2; ++run) {
    while (at > 0 && !IsDigit(piece[at - 1])) --at;
    if (at == 0) break;
    const std::size_t end = at;
    at = RunStart(piece, at, IsDigit);
    candidates[count][0] = at;
    candidates[count][1] = end;
    ++count;
  }
  for (std::size_t i = count; i-- > 0;) {
    const std::size_t chapterStart = candidates[i][0];
    const std::size_t chapterEnd = candidates[i][1];
    ReadingMatch match;
    if (!tailFits(chapterEnd, match)) continue;
    // Leading " *\<b>* *": from any start in this stretch the spaces and
    // separators are skipped up to the chapter.
    std::size_t start = RunStart(piece, chapterStart, IsSpace);
    if (bookChapterSeparator_ != u' ') {
      start = RunStart(piece, start, [this](char16_t unit) { return unit == bookChapterSeparator_; });
      start = RunStart(piece, start, IsSpace);
    }
    match.start = static_cast<int32_t>(start);
    match.chapterStart = static_cast<int32_t>(chapterStart);
    match.chapterLength = static_cast<int32_t>(chapterEnd - chapterStart);
    return match;
  }
  return std::nullopt;
}

std::optional<ReadingMatch> ReadingPatterns::MatchSingleNumber(std::u16string_view piece) {
  const std::size_t end = RunStart(piece, piece.size(), IsSpace);
  const std::size_t start = RunStart(piece, end, IsDigit);
  if (start == end) return std::nullopt;
  ReadingMatch match;
  match.start = static_cast<int32_t>(RunStart(piece, start, IsSpace));
  match.chapterStart = static_cast<int32_t>(start);
  match.chapterLength = static_cast<int32_t>(end - start);
  return match;
}

std::optional<ReadingMatch> ReadingPatterns::MatchByExpression(std::u16string_view piece) const {
  CRegExp expression(pattern_.c_str());
  const std::u16string text(piece);
  const MatchRanges ranges = expression.Match(text.c_str());
  if (ranges.size() < 3) return std::nullopt;
  ReadingMatch match;
  match.start = ranges[0].first;
  match.chapterStart = ranges[1].first;
  match.chapterLength = ranges[1].second;
  match.hasVerse = true;
  match.verseStart = ranges[2].first;
  match.verseLength = ranges[2].second;
  return match;
}

}  // namespace DataTypeBibleImpl
