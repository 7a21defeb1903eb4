// Reference forms other programs write: book names with runs of blanks in
// them, and ranges after an abbreviated book in the languages that write a
// comma between chapter and verse. Each is read through Parse, MultiParse
// and, for the blanks, the scan of running text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bible_test_support.h"
#include "core/com/wide_str.h"
#include "core/unicode/wide_text.h"
#include "datatypes/bible/bible_parse_render.h"
#include "datatypes/bible/bible_scan_text.h"
#include "refs/system/bible_reference_data.h"

namespace {

using bible_test::Utf16;
using bible_test::Utf8;
using DataTypeBibleImpl::CQelDataTypeBibleParseRender;
using DataTypeBibleImpl::CQelDataTypeBibleScanText;

struct WrittenReading {
  std::string reference;
  int32_t score = -1;
  bool operator==(const WrittenReading&) const = default;
};

void PrintTo(const WrittenReading& reading, std::ostream* out) { *out << reading.reference << " (" << reading.score << ")"; }

class WrittenFormsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(refs::LoadBibleReferenceData()); }

  WrittenReading parse(const std::u16string& input, const std::u16string& language) {
    WideStrArrayHolder reference;
    WrittenReading reading;
    EXPECT_EQ(reader_.Parse(u"bible", input.c_str(), language.c_str(), reference.receive(), &reading.score), S_OK);
    reading.reference = reference.get() ? Utf8(reference.view()) : "(null)";
    return reading;
  }

  // The entries joined by " | ".
  WrittenReading multiParse(const std::u16string& input, const std::u16string& language) {
    WideStrListHolder list;
    WrittenReading reading;
    EXPECT_EQ(reader_.MultiParse(u"bible", input.c_str(), language.c_str(), list.countSlot(), list.textsSlot(),
                                 &reading.score),
              S_OK);
    for (uint32_t i = 0; i < list.size(); ++i) {
      if (i > 0) reading.reference += " | ";
      reading.reference += Utf8(WideStrView(list[i]));
    }
    return reading;
  }

  // Each hit as "reference @start+length".
  std::vector<std::string> scan(const std::u16string& text, const std::u16string& language) {
    uint32_t count = 0;
    DataTypeScanTextHit* hits = nullptr;
    EXPECT_EQ(scanner_.ScanText(u"bible", text.c_str(), language.c_str(), &count, &hits), S_OK);
    std::vector<std::string> found;
    for (uint32_t i = 0; hits != nullptr && i < count; ++i) {
      found.push_back(Utf8(WideStrView(hits[i].reference)) + " @" + std::to_string(hits[i].start) + "+" +
                      std::to_string(hits[i].length));
    }
    delete[] hits;
    return found;
  }

  CQelDataTypeBibleParseRender reader_;
  CQelDataTypeBibleScanText scanner_;
};

// The first book (of several chapters) whose long name has words, no digit
// and nothing a reader takes for a separator.
int BookWithAWordedName(const refs::BookNameRecord& record) {
  const std::u16string_view avoided = u"0123456789,;:.-\u2013[]()|";
  for (int book = 1; book <= 87; ++book) {
    if (book == 31 || book == 78 || (book >= 84 && book <= 86)) continue;
    const std::u16string_view name = record.bookNames[static_cast<std::size_t>(book - 1)][0].view();
    const std::size_t space = name.find(u' ');
    if (space != std::u16string_view::npos && space > 0 && name.find_first_of(avoided) == std::u16string_view::npos)
      return book;
  }
  return 0;
}

std::u16string WithSpacesAs(std::u16string_view name, std::u16string_view blank) {
  std::u16string written;
  for (const char16_t unit : name) {
    if (unit == u' ') {
      written += blank;
    } else {
      written += unit;
    }
  }
  return written;
}

TEST_F(WrittenFormsTest, ARunOfBlanksInABookNameReadsAsOneSpace) {
  ASSERT_EQ(refs::BookNameRecords().size(), 22u);
  for (const refs::BookNameRecord& record : refs::BookNameRecords()) {
    const std::u16string tag(record.languageTag.view());
    SCOPED_TRACE(Utf8(tag));
    const int book = BookWithAWordedName(record);
    ASSERT_NE(book, 0);
    const std::u16string_view name = record.bookNames[static_cast<std::size_t>(book - 1)][0].view();
    const std::u16string chapterAndVerse = u" 3" + std::u16string(record.chapterVerseSeparator.view()) + u"16";
    const WrittenReading expected{"bible." + std::to_string(book) + ".3.16", 100};
    const std::u16string lead = u"See ";
    for (const std::u16string_view blank : {u" ", u"  ", u"\t", u"\u00A0", u" \u00A0\t "}) {
      const std::u16string written = WithSpacesAs(name, blank) + chapterAndVerse;
      SCOPED_TRACE(Utf8(written));
      EXPECT_EQ(parse(written, tag), expected);
      EXPECT_EQ(multiParse(written, tag), expected);
      const std::string hit = expected.reference + " @" + std::to_string(lead.size()) + "+" +
                              std::to_string(written.size());
      EXPECT_EQ(scan(lead + written + u" now", tag), std::vector<std::string>{hit});
    }
  }
}

TEST_F(WrittenFormsTest, TheDanishNameAsOtherProgramsSpellIt) {
  const std::u16string written = u"Paulus' Første Brev til  Korintherne 6,14";
  EXPECT_EQ(parse(written, u"da"), (WrittenReading{"bible.67.6.14", 100}));
  EXPECT_EQ(multiParse(written + u"; 7,1", u"da"), (WrittenReading{"bible.67.6.14 | bible.67.7.1", 100}));
  const std::size_t second = 3 + written.size() + 2;
  EXPECT_EQ(scan(u"Se " + written + u"; 7,1.", u"da"),
            (std::vector<std::string>{"bible.67.6.14 @3+" + std::to_string(written.size()),
                                      "bible.67.7.1 @" + std::to_string(second) + "+3"}));
}

// Ranges after a book written short, with and without its full stop, in
// each language that writes a comma between chapter and verse.
TEST_F(WrittenFormsTest, RangesAfterAnAbbreviatedBookInCommaLanguages) {
  struct Book {
    const char16_t* tag;
    const char16_t* name;  // as written, without the full stop
    int number;
  };
  const Book books[] = {
      {u"da", u"Joh", 64}, {u"da", u"1 Kor", 67}, {u"de", u"Joh", 64},  {u"de", u"1 Kor", 67},
      {u"no", u"Joh", 64}, {u"no", u"1 Kor", 67}, {u"pl", u"Jan", 64},  {u"pl", u"1 Kor", 67},
      {u"de", u"1. Kor", 67}, {u"no", u"1. Kor", 67}, {u"da", u"1. Kor", 67},
  };
  struct Form {
    const char16_t* range;  // after the book
    const char* reference;  // after "bible.<book>"
  };
  const Form forms[] = {
      {u" 3,16-4,2", ".3.16-%.4.2"},  // chapter and verse to chapter and verse
      {u" 3,16-18", ".3.16-%.3.18"},  // chapter and verse to verse
      {u" 3-4", ".3-%.4"},            // chapter to chapter
      {u" 3,16 - 4,2", ".3.16-%.4.2"},
      {u" 3,16\u201318", ".3.16-%.3.18"},
  };
  for (const Book& book : books) {
    for (const char16_t* stop : {u"", u"."}) {
      for (const Form& form : forms) {
        const std::u16string written = std::u16string(book.name) + stop + form.range;
        std::string reference = "bible." + std::to_string(book.number) + form.reference;
        reference.replace(reference.find('%'), 1, std::to_string(book.number));
        const WrittenReading expected{reference, 100};
        EXPECT_EQ(parse(written, book.tag), expected) << Utf8(book.tag) << " " << Utf8(written);
        EXPECT_EQ(multiParse(written, book.tag), expected) << Utf8(book.tag) << " " << Utf8(written);
      }
    }
  }
  EXPECT_EQ(parse(u"Obj 9:7", u"pl"), (WrittenReading{"bible.87.9.7", 100}));
  EXPECT_EQ(parse(u"Obj. 9,7-10,2", u"pl"), (WrittenReading{"bible.87.9.7-87.10.2", 100}));
  // Italian writes ":" between chapter and verse and "," between list items,
  // so only Parse takes "2,16" as chapter and verse.
  EXPECT_EQ(parse(u"Esth 2,16-3,4", u"it"), (WrittenReading{"bible.17.2.16-17.3.4", 100}));
  EXPECT_EQ(parse(u"Est. 2,16-3,4", u"it"), (WrittenReading{"bible.17.2.16-17.3.4", 100}));
  EXPECT_EQ(parse(u"Est 2:16-3:4", u"it"), (WrittenReading{"bible.17.2.16-17.3.4", 100}));
}

}  // namespace
