/*
 * Reads one trimmed piece by finding its numbers first and taking whatever stands before them as
 * the book name. The chapter-and-verse pattern is tried before the single number, and a piece that
 * fits neither is all book name. The context fills in what the piece leaves out, a book or a
 * chapter, and is updated along the way, so pieces must be read in input order with the same
 * context.
 */
#include "datatypes/bible/read_one_reference.h"

#include <optional>

#include "core/unicode/utf8.h"
#include "datatypes/bible/book_name_lookup.h"
#include "datatypes/bible/per_record.h"
#include "datatypes/bible/reading_patterns.h"
#include "refs/ref/one_chapter_books.h"

namespace DataTypeBibleImpl {
namespace {

bool IsTrimmed(char16_t unit) { return unit == u' ' || unit == u'\n' || unit == u'\t' || unit == u'\r'; }

std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && IsTrimmed(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsTrimmed(text.back())) text.remove_suffix(1);
  return text;
}

// The book the book text names; 0 when none.
int32_t FindBookNumber(const refs::BookNameRecord& record, std::u16string_view bookText) {
  std::u16string_view name = Trimmed(bookText);
  while (!name.empty() && IsNameBlank(name.back())) name.remove_suffix(1);
  // One closing period goes, so "Gen." is looked up as "Gen".
  if (!name.empty() && name.back() == u'.') name.remove_suffix(1);
  return std::max(FindBookInRecord(record, name), 0);
}

// The reference of `prefix` (a data-type name; empty for the values alone,
// as ".64.3.16"), the book and the digits of chapter and verse; nullopt when
// the prefix is no name ("bible+kjv." from "[kjv.]") or chapter or verse
// holds more digits than a value may.
std::optional<DataTypeReference> BuildReference(std::u16string_view prefix, int32_t book, std::u16string_view chapter,
                                                std::u16string_view verse) {
  std::optional<DataTypeReference> reference =
      prefix.empty() ? DataTypeReference{} : DataTypeReference::ParseName(UnicodeRangeToUTF8(prefix));
  if (!reference) return std::nullopt;
  // Without a book the digits are dropped and the prefix stands alone.
  if (book == 0) return reference;
  reference->start.push_back(DataTypeReferenceValue::FromNumber(book));
  if (chapter.empty()) return reference;
  // A single number of a one-chapter book is its verse.
  if (verse.empty() && refs::IsOneChapterBook(book)) {
    // "Jude 5" becomes chapter 1, verse 5.
    verse = chapter;
    chapter = u"1";
  }
  for (const std::u16string_view digits : {chapter, verse}) {
    // The verse may be empty even after a separator: "John 3:" ends at the chapter.
    if (digits.empty()) break;
    std::optional<DataTypeReferenceValue> value = DataTypeReferenceValue::FromDigits(digits);
    if (!value) return std::nullopt;
    reference->start.push_back(std::move(*value));
  }
  return reference;
}

std::u16string_view Slice(std::u16string_view text, int32_t start, int32_t length) {
  return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
}

}  // namespace

ReadReference ReadOneReference(std::u16string_view prefix, const refs::BookNameRecord& record,
                               std::u16string_view piece, ReferenceParseContext& context) {
  const std::u16string_view text = Trimmed(piece);
  std::optional<ReadingPatterns> own;
  const ReadingPatterns* patterns = PerTableRecord<ReadingPatterns>(record, [&] { return ReadingPatterns(record); });
  // For a record outside the table the patterns live in `own`, which must outlast every use of the
  // pointer in this call.
  if (patterns == nullptr) patterns = &own.emplace(record);
  std::optional<ReadingMatch> match = patterns->MatchChapterAndVerse(text);
  if (!match) match = ReadingPatterns::MatchSingleNumber(text);

  // The book: everything before the chapter digits.
  std::u16string bookText(match ? text.substr(0, static_cast<std::size_t>(match->chapterStart)) : text);
  // The book text runs up to the chapter digits and so still holds the separator; as a space it
  // can be trimmed off before the lookup. `text` keeps it, since a failed reading returns the
  // piece unchanged.
  const std::u16string_view bookChapterSeparator = record.bookChapterSeparator.view();
  if (bookChapterSeparator.size() == 1) {
    for (char16_t& unit : bookText) {
      if (unit == bookChapterSeparator.front()) unit = u' ';
    }
  }
  const bool bookGiven = !bookText.empty();
  int32_t bookNumber = 0;
  if (bookGiven) {
    context.bookName = bookText;
    bookNumber = FindBookNumber(record, bookText);
    // Returning here leaves the carried book number and chapter as they were, though `bookName`
    // already holds the new text.
    if (bookNumber == 0) return {std::u16string(text), 0, std::nullopt};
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
    // A bare number is a verse only once a chapter was read with a verse: after "John 3:16", "18"
    // is 3:18, but after "John 3" alone, "4" is chapter 4. A book in the piece makes the number a
    // chapter again.
    if (context.chapter.empty() || bookGiven) {
      chapter = number;
    } else {
      chapter = context.chapter;
      verse = number;
    }
  }

  std::optional<DataTypeReference> reference = BuildReference(prefix, bookNumber, chapter, verse);
  if (!reference) return {std::u16string(text), 0, std::nullopt};
  // The book is carried on only once the whole reference could be built.
  context.bookNumber = bookNumber;
  return {reference->FormatWide(), 100, std::move(reference)};
}

}  // namespace DataTypeBibleImpl
