#include "datatypes/bible/bible_render.h"

#include <algorithm>
#include <array>

#include "core/params/parameter_text.h"
#include "datatypes/bible/bible_language.h"
#include "text/richtext/escape_xml.h"

namespace DataTypeBibleImpl {
namespace {

// Obadiah, Philemon, 2 John, 3 John and Jude: chapter 1 is not shown.
constexpr std::array<int32_t, 5> kOneChapterBooks = {31, 78, 84, 85, 86};

bool IsDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

std::u16string Escaped(std::u16string_view text) {
  unicode::ustring escaped(text.data(), static_cast<unicode::ustring::size_type>(text.size()));
  EscapeXml(escaped, nullptr, nullptr, 0);
  return std::u16string(escaped.view());
}

// The decimal number at the start of `text`, kept modulo 2^32 as a signed
// value; nullopt-like `found` false when the text starts with no digit.
int32_t LeadingNumber(std::u16string_view text, bool* found = nullptr) {
  uint32_t value = 0;
  std::size_t i = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) value = value * 10u + static_cast<uint32_t>(text[i] - u'0');
  if (found) *found = i > 0;
  return static_cast<int32_t>(value);
}

// Whether the leading digits, read without wrapping, name a book of the
// record; `beyond` tells a number too large from none at all.
int32_t LeadingBook(std::u16string_view text, std::size_t books, bool* beyond) {
  uint64_t value = 0;
  std::size_t i = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    value = value * 10u + static_cast<uint64_t>(text[i] - u'0');
    if (value > books) break;
  }
  *beyond = value > books;
  return *beyond ? 0 : static_cast<int32_t>(value);
}

std::u16string Decimal(int32_t number) {
  const std::string digits = std::to_string(number);
  return std::u16string(digits.begin(), digits.end());
}

bool IsOneChapterReference(const ReferenceParts& parts) {
  if (parts.chapter != 1) return false;
  for (int32_t book : kOneChapterBooks) {
    if (parts.book == book) return true;
  }
  return false;
}

std::u16string NameOfSide(std::u16string_view side, const refs::BookNameRecord& record, int32_t nameIndex) {
  bool beyond = false;
  const int32_t book = LeadingBook(side, record.alternateNames.size(), &beyond);
  if (beyond) return Escaped(side);
  if (book <= 0 || static_cast<std::size_t>(book) > record.bookNames.size()) return {};
  const auto& names = record.bookNames[static_cast<std::size_t>(book - 1)];
  if (names.empty()) return {};
  const std::size_t index = std::min<std::size_t>(static_cast<std::size_t>(nameIndex), names.size() - 1);
  return std::u16string(names[index].view());
}

// Book, chapter and verse of a side: the leading number, the number after
// the first ".", the number after the next ".".
void ReadNumbers(std::u16string_view side, ReferenceParts& parts) {
  if (side.empty()) return;
  int32_t* const fields[] = {&parts.book, &parts.chapter, &parts.verse};
  std::size_t at = 0;
  for (int32_t* field : fields) {
    *field = LeadingNumber(side.substr(at));
    ++parts.count;
    const std::size_t dot = side.find(u'.', at);
    if (dot == std::u16string_view::npos) break;
    at = dot + 1;
  }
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
  std::u16string_view rest = reference;
  if (const std::size_t dot = rest.find(u'.'); dot != std::u16string_view::npos) rest.remove_prefix(dot + 1);
  const std::size_t range = rest.find_first_of(kRangeSeparators);
  const std::u16string_view startSide = rest.substr(0, range);
  const std::u16string_view endSide =
      range == std::u16string_view::npos ? std::u16string_view() : rest.substr(range + 1);

  ReferenceParts start;
  ReferenceParts end;
  start.name = NameOfSide(startSide, record, nameIndex);
  if (start.name.empty()) return Escaped(reference);
  end.name = NameOfSide(endSide, record, nameIndex);
  ReadNumbers(startSide, start);
  ReadNumbers(endSide, end);
  if (end.count > 0) {
    for (ReferenceParts* side : {&start, &end}) {
      if (side->count >= 2 && side->chapter == 0) side->chapter = 1;
      if (side->count >= 3 && side->verse == 0) side->verse = 1;
    }
  }
  std::u16string text = RenderRelative(start, previous, record);
  if (end.count > 0) {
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
  return u"<span qelrt:xref=\"" + Escaped(reference) + u"\">" + std::u16string(text) + u"</span>";
}

}  // namespace DataTypeBibleImpl
