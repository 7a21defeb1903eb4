/*
 * Turns reference texts into display text by comparing each reference with the one written before
 * it and printing only what changed. RenderReference reads the text, splits each side of the range
 * into ReferenceParts and calls RenderRelative for the start against `previous`, then for the end
 * against the start. `previous` carries the state from one call to the next, so a list must be
 * rendered in order with the same object. ReadRenderStyle picks the index by which the record's
 * names are looked up.
 */
#include "datatypes/bible/bible_render.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

#include "core/datatypes/data_type_reference.h"
#include "core/params/parameter_text.h"
#include "core/unicode/utf8.h"
#include "datatypes/bible/bible_language.h"
#include "refs/ref/one_chapter_books.h"
#include "text/richtext/escape_xml.h"

namespace DataTypeBibleImpl {
namespace {

std::u16string Escaped(std::u16string_view text) {
  unicode::ustring escaped(text.data(), static_cast<unicode::ustring::size_type>(text.size()));
  EscapeXml(escaped, nullptr, nullptr, 0);
  return std::u16string(escaped.view());
}

std::u16string Decimal(int32_t number) {
  const std::string digits = std::to_string(number);
  return std::u16string(digits.begin(), digits.end());
}

// A reference into a book with a single chapter, whose chapter number is left out of the text; a
// chapter other than 1 is still written.
bool IsOneChapterReference(const ReferenceParts& parts) {
  return parts.chapter == 1 && refs::IsOneChapterBook(parts.book);
}

int32_t BookOf(const std::vector<DataTypeReferenceValue>& side) { return side.empty() ? 0 : side.front().number; }

// Measured by alternateNames, while NameOfSide also checks bookNames: a book that only the first
// list covers gets an empty name, and RenderReference returns a reference starting there as
// escaped text.
bool IsBeyondRecord(int32_t book, const refs::BookNameRecord& record) {
  return book > 0 && static_cast<std::size_t>(book) > record.alternateNames.size();
}

// The name of a side: the book's name in the form; the side's own text for
// a book beyond the record's books; empty for none.
std::u16string NameOfSide(const std::vector<DataTypeReferenceValue>& side, const refs::BookNameRecord& record,
                          int32_t nameIndex) {
  const int32_t book = BookOf(side);
  if (IsBeyondRecord(book, record)) return Escaped(unicode::Utf16(DataTypeReference::FormatValues(side)));
  if (book <= 0 || static_cast<std::size_t>(book) > record.bookNames.size()) return {};
  const auto& names = record.bookNames[static_cast<std::size_t>(book - 1)];
  if (names.empty()) return {};
  // A record with fewer forms than asked for gives its last one: index 2 with two names gives
  // names[1].
  const std::size_t index = std::min<std::size_t>(static_cast<std::size_t>(nameIndex), names.size() - 1);
  return std::u16string(names[index].view());
}

ReferenceParts PartsOfSide(const std::vector<DataTypeReferenceValue>& side, const refs::BookNameRecord& record,
                           int32_t nameIndex) {
  ReferenceParts parts;
  parts.name = NameOfSide(side, record, nameIndex);
  int32_t* const fields[] = {&parts.book, &parts.chapter, &parts.verse};
  for (std::size_t i = 0; i < std::size(fields) && i < side.size(); ++i) {
    *fields[i] = side[i].number;
    ++parts.count;
  }
  return parts;
}

// The reference a text names for display: one the rule accepts, or, read
// loosely, one that starts beyond the record's books (shown as its own text,
// as it always was); nullopt for any other text.
std::optional<DataTypeReference> ReadForDisplay(std::u16string_view text, const refs::BookNameRecord& record) {
  if (std::optional<DataTypeReference> reference = DataTypeReference::Parse(text)) return reference;
  std::optional<DataTypeReference> loose = DataTypeReference::ParseLoosely(text);
  if (loose && IsBeyondRecord(BookOf(loose->start), record)) return loose;
  return std::nullopt;
}

}  // namespace

RenderStyle ReadRenderStyle(const char16_t* style) {
  RenderStyle result;
  const unicode::ustring text(style ? style : u"");
  unicode::ustring form = text;
  if (text.find(u'|') >= 0) {
    NameValueMap pairs;
    ParseNameValuePairs(pairs, text);
    form = LookupNameValue(pairs, unicode::ustring());
    result.crossReferenceSpans = LookupNameValue(pairs, unicode::ustring(u"xrefs")) == unicode::ustring(u"yes");
  }
  std::u16string_view words = form.view();
  // The first known word decides and unknown words are skipped: "plain short" gives 2, while
  // "medium long" stops at medium and keeps the default 1.
  while (!words.empty()) {
    const std::size_t space = words.find(u' ');
    const std::u16string_view word = words.substr(0, space);
    if (word == u"long" || word == u"browse" || word == u"display") {
      result.nameIndex = 0;
      break;
    }
    if (word == u"short") {
      result.nameIndex = 2;
      break;
    }
    if (word == u"medium") break;
    if (space == std::u16string_view::npos) break;
    words.remove_prefix(space + 1);
  }
  return result;
}

std::u16string RenderRelative(const ReferenceParts& current, const ReferenceParts& previous,
                              const refs::BookNameRecord& record) {
  const std::u16string bookChapter(record.bookChapterSeparator.view());
  const std::u16string chapterVerse(record.chapterVerseSeparator.view());
  const bool oneChapter = IsOneChapterReference(current);
  std::u16string out;
  const bool nameWritten = current.name != previous.name;
  if (nameWritten) out += current.name;
  bool chapterWritten = false;
  // A new name forces the chapter out even when its number is unchanged, since John 3 followed by
  // Acts 3 needs the 3. Chapter 0 counts as none and is not written.
  if (current.count >= 2 && current.chapter != 0 && (current.chapter != previous.chapter || nameWritten)) {
    chapterWritten = true;
    if (current.count < previous.count && !nameWritten) {
      // Fewer parts than the reference before: repeat the book, so that the
      // end of John 3:16-John 4 is not read as verse 4.
      out += current.name;
      if (!oneChapter) out += bookChapter + Decimal(current.chapter);
    } else if (nameWritten) {
      if (!oneChapter) out += bookChapter + Decimal(current.chapter);
    } else {
      out += Decimal(current.chapter);
    }
  }
  // chapterWritten is also true for a one-chapter book whose number was left out, which leads to
  // the choice of separator below. After John 3:16, 3:18 gives just 18, while 4:16 gives 4:16, as
  // the new chapter forces the verse out.
  if (current.count >= 3 && current.verse != 0 && current.chapter != 0 &&
      (current.verse != previous.verse || chapterWritten)) {
    if (!chapterWritten) {
      out += Decimal(current.verse);
    } else if (oneChapter) {
      out += bookChapter + Decimal(current.verse);  // Jude 5
    } else {
      out += chapterVerse + Decimal(current.verse);
    }
  }
  return out;
}

std::u16string RenderReference(std::u16string_view reference, const refs::BookNameRecord& record, int32_t nameIndex,
                               ReferenceParts& previous) {
  const std::optional<DataTypeReference> read = ReadForDisplay(reference, record);
  if (!read) return Escaped(reference);
  ReferenceParts start = PartsOfSide(read->start, record, nameIndex);
  if (start.name.empty()) return Escaped(reference);
  ReferenceParts end = PartsOfSide(read->end, record, nameIndex);
  if (end.count > 0) {
    // RenderRelative leaves out zeros, so in a range they become 1: 64.3.0 as the start before
    // 64.3.5 is written as John 3:1-5. `count` limits this to the parts the side has.
    for (ReferenceParts* side : {&start, &end}) {
      if (side->count >= 2 && side->chapter == 0) side->chapter = 1;
      if (side->count >= 3 && side->verse == 0) side->verse = 1;
    }
  }
  std::u16string text = RenderRelative(start, previous, record);
  if (end.count > 0) {
    // Empty when the end equals the start; then no hyphen is written and the start becomes
    // `previous`. Otherwise the end does, so after John 3:16-4:2 a following 4:5 is written as 5.
    const std::u16string endText = RenderRelative(end, start, record);
    if (!endText.empty()) {
      text += u'-';
      text += endText;
      previous = std::move(end);
      return text;
    }
  }
  previous = std::move(start);
  return text;
}

std::u16string WrapInCrossReferenceSpan(std::u16string_view reference, std::u16string_view text) {
  // Only the reference is escaped, for the attribute; `text` goes in as it is, since
  // RenderReference already returns rich text and a second pass would escape it twice.
  return u"<span qelrt:xref=\"" + Escaped(reference) + u"\">" + std::u16string(text) + u"</span>";
}

}  // namespace DataTypeBibleImpl
