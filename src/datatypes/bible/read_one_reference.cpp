#include "datatypes/bible/read_one_reference.h"

#include <array>
#include <optional>

#include "datatypes/bible/book_name_lookup.h"
#include "datatypes/bible/reading_patterns.h"

namespace DataTypeBibleImpl {
namespace {

// Obadiah, Philemon, 2 John, 3 John and Jude: a single number is their verse.
constexpr std::array<std::u16string_view, 5> kOneChapterBooks = {u"31", u"78", u"84", u"85", u"86"};

bool IsTrimmed(char16_t unit) { return unit == u' ' || unit == u'\n' || unit == u'\t' || unit == u'\r'; }

std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && IsTrimmed(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsTrimmed(text.back())) text.remove_suffix(1);
  return text;
}

// The book the book text names, as decimal text; empty when none.
std::u16string FindBookNumber(const refs::BookNameRecord& record, std::u16string_view bookText) {
  std::u16string_view name = Trimmed(bookText);
  if (!name.empty() && name.back() == u'.') name.remove_suffix(1);
  const int32_t book = FindBookInRecord(record, name);
  if (book <= 0) return {};
  const std::string digits = std::to_string(book);
  return std::u16string(digits.begin(), digits.end());
}

std::u16string_view Slice(std::u16string_view text, int32_t start, int32_t length) {
  return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
}

}  // namespace

ReadReference ReadOneReference(std::u16string_view prefix, const refs::BookNameRecord& record,
                               std::u16string_view piece, ReferenceParseContext& context) {
  const std::u16string_view text = Trimmed(piece);
  const ReadingPatterns patterns(record);
  std::optional<ReadingMatch> match = patterns.MatchChapterAndVerse(text);
  if (!match) match = ReadingPatterns::MatchSingleNumber(text);

  // The book: everything before the chapter digits.
  std::u16string bookText(match ? text.substr(0, static_cast<std::size_t>(match->chapterStart)) : text);
  const std::u16string_view bookChapterSeparator = record.bookChapterSeparator.view();
  if (bookChapterSeparator.size() == 1) {
    for (char16_t& unit : bookText) {
      if (unit == bookChapterSeparator.front()) unit = u' ';
    }
  }
  const bool bookGiven = !bookText.empty();
  std::u16string bookNumber;
  if (bookGiven) {
    context.bookName = bookText;
    bookNumber = FindBookNumber(record, bookText);
    if (bookNumber.empty()) return {std::u16string(text), 0};
  } else {
    bookNumber = context.bookNumber;
  }

  std::u16string chapter;
  std::u16string verse;
  if (match && match->hasVerse) {
    chapter = Slice(text, match->chapterStart, match->chapterLength);
    verse = Slice(text, match->verseStart, match->verseLength);
    context.chapter = chapter;
  } else if (match) {
    const std::u16string_view number = Slice(text, match->chapterStart, match->chapterLength);
    if (context.chapter.empty() || bookGiven) {
      chapter = number;
    } else {
      chapter = context.chapter;
      verse = number;
    }
  }

  std::u16string reference(prefix);
  if (!bookNumber.empty()) {
    reference += u'.';
    reference += bookNumber;
    if (!chapter.empty() && !verse.empty()) {
      reference += u'.' + chapter + u'.' + verse;
    } else if (!chapter.empty()) {
      bool oneChapter = false;
      for (std::u16string_view book : kOneChapterBooks) oneChapter = oneChapter || book == bookNumber;
      reference += oneChapter ? u".1." + chapter : u'.' + chapter;
    }
  }
  context.bookNumber = bookNumber;
  return {std::move(reference), 100};
}

}  // namespace DataTypeBibleImpl
