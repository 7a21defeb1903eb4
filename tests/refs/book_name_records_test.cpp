// The compiled-in book-name records: made from the readable tables under
// data/booknames/records, the English record and the scan patterns.
#include <gtest/gtest.h>
#include <unicode/regex.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/folders.h"
#include "refs/records/book_name_records.h"
#include "support/book_name_record_writer.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using refs::BookNameRecord;
using refs::BookNameRecords;
using unicode::ustring;
using vestamar::test::BookNames;

fs::path recordFolder() { return platform::Folders::systemData() / "booknames" / "records"; }

// Converts through ICU, since names in Cyrillic, Thai or Han need real UTF-16 decoding. The length
// is passed along, so the text is not measured by a terminator.
std::string utf8(const ustring& text) {
  std::string out;
  icu::UnicodeString(text.c_str(), static_cast<int32_t>(text.size())).toUTF8String(out);
  return out;
}

icu::UnicodeString wide(const std::string& text) { return icu::UnicodeString::fromUTF8(text); }

// Compiles ignoring case, as the scan does. A bad pattern is reported with its error name and
// offset and gives null, so callers must check for null before they use the result.
std::unique_ptr<icu::RegexPattern> compiled(const icu::UnicodeString& pattern) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError where{};
  std::unique_ptr<icu::RegexPattern> result(
      icu::RegexPattern::compile(pattern, UREGEX_CASE_INSENSITIVE, where, status));
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status) << " at offset " << where.offset;
  return U_SUCCESS(status) ? std::move(result) : nullptr;
}

// Whether the whole text is one match of the pattern.
bool matchesWhole(const icu::RegexPattern& pattern, const std::string& text) {
  UErrorCode status = U_ZERO_ERROR;
  // An ICU matcher refers to its subject without copying it, so the string is a named local that
  // outlives the matcher. A temporary passed to matcher() would dangle.
  const icu::UnicodeString subject = wide(text);
  std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(subject, status));
  return U_SUCCESS(status) && matcher->matches(status) && U_SUCCESS(status);
}

// Looks for a match at any place in the text, which makes it the stricter helper for refusals: a
// false answer means that not even a part of the text was taken for a reference.
bool findsAnything(const icu::RegexPattern& pattern, const std::string& text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString subject = wide(text);
  std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(subject, status));
  return U_SUCCESS(status) && matcher->find(status);
}

// English has to be the first record; EveryRecordIsWhole checks its tag, and
// LanguagesStandInTableOrder the whole order.
const BookNameRecord& english() { return BookNameRecords().front(); }

// Lists each book's three display forms and then its further names, keeping repeats, so the size
// counts entries and not distinct names. Both lists are indexed by the same book, so they must be
// equally long.
std::vector<std::string> allNames(const BookNameRecord& record) {
  std::vector<std::string> names;
  for (std::size_t book = 0; book < record.bookNames.size(); ++book) {
    for (const ustring& name : record.bookNames[book]) names.push_back(utf8(name));
    for (const ustring& name : record.alternateNames[book]) names.push_back(utf8(name));
  }
  return names;
}

// Reads the readable table and not the compiled record, so the generator can be tested on its own
// input.
std::vector<BookNames> englishTable() {
  return vestamar::test::readBookNameRecordTable(recordFolder() / "en.txt").books;
}

// The separators between the references of a list: "," unless a record
// writes "," between book and chapter or chapter and verse, then the list
// separator.
std::string expectedScanSeparators(const BookNameRecord& record) {
  // English, with " ", ":" and ";", gives ",;". German writes "," between chapter and verse, so
  // the comma is left out and only ";" remains; French leaves it out because "," stands between
  // book and chapter. The search before the second append keeps a list separator of "," from being
  // added twice.
  std::string expected;
  if (utf8(record.chapterVerseSeparator) != "," && utf8(record.bookChapterSeparator) != ",") expected += ',';
  if (expected.find(utf8(record.listSeparator)) == std::string::npos) expected += utf8(record.listSeparator);
  return expected;
}

// Generates the source text from the tables again and compares it with the checked-in file
// character by character, so a change to a table or to the generator needs the data file to be
// regenerated in the same change.
TEST(BookNameRecords, CompiledSourceIsMadeFromTheTables) {
  const std::string made = vestamar::test::bookNameRecordSource(vestamar::test::readBookNameRecordTables(recordFolder()));
  const fs::path shipped = fs::path(VESTAMAR_TEST_DATA_DIR).parent_path().parent_path() / "src" / "refs" /
                           "records" / "book_name_record_data.cpp";
  if (fs::exists(shipped) && vestamar::test::readFileText(shipped) == made) return;
  // On a mismatch or a missing file, the expected text is written under the working directory,
  // ready to be copied over. The source tree itself is left alone.
  const fs::path fresh = fs::current_path() / "regenerated" / "book_name_record_data.cpp";
  vestamar::test::writeFile(fresh, made);
  ADD_FAILURE() << shipped << " does not match the tables; run make_book_name_records or copy " << fresh;
}

TEST(BookNameRecords, EveryRecordIsWhole) {
  // Has to stop the test on failure, because english() takes front(), which is undefined on an
  // empty list.
  ASSERT_FALSE(BookNameRecords().empty());
  EXPECT_EQ(english().languageTag, ustring(u"en"));
  for (const BookNameRecord& record : BookNameRecords()) {
    SCOPED_TRACE(utf8(record.languageTag));
    // The record's lists have one entry per book, in book order, so book n is at index n - 1.
    // Tests that index by book number rely on these sizes, hence ASSERT and not EXPECT.
    ASSERT_EQ(record.bookNames.size(), 87u);
    ASSERT_EQ(record.alternateNames.size(), 87u);
    for (const auto& names : record.bookNames) {
      ASSERT_EQ(names.size(), 3u);
      for (const ustring& name : names) EXPECT_FALSE(name.empty());
    }
    for (const ustring* separator :
         {&record.bookChapterSeparator, &record.chapterVerseSeparator, &record.listSeparator}) {
      // One UTF-16 unit exactly; an empty separator would fail as well as a longer one.
      EXPECT_EQ(separator->size(), 1u);
    }
    EXPECT_EQ(utf8(record.scanSeparators), expectedScanSeparators(record));
    EXPECT_NE(compiled(wide(utf8(record.scanPattern))), nullptr);
  }
}

TEST(BookNameRecords, EnglishRecordHoldsItsTable) {
  const BookNameRecord& en = english();
  EXPECT_EQ(en.bookChapterSeparator, ustring(u" "));
  EXPECT_EQ(en.chapterVerseSeparator, ustring(u":"));
  EXPECT_EQ(en.listSeparator, ustring(u";"));
  EXPECT_EQ(en.scanSeparators, ustring(u",;"));
  // Two counts are kept because they fail for different reasons: the total moves when any name is
  // added or lost, the number of books only when a book gains its first further name or loses its
  // last.
  std::size_t further = 0;
  std::size_t booksWithFurther = 0;
  for (const auto& names : en.alternateNames) {
    further += names.size();
    booksWithFurther += names.empty() ? 0 : 1;
  }
  EXPECT_EQ(further, 303u);
  EXPECT_EQ(booksWithFurther, 57u);

  struct Row {
    int book;
    std::vector<std::string> names;
    std::vector<std::string> further;
  };
  const Row rows[] = {
      {1, {"Genesis", "Gen", "Ge"}, {"Gn"}},
      {4, {"Numbers", "Num", "Nu"}, {"Nm", "Nb"}},
      {9,
       {"1 Samuel", "1 Sam", "1 Sa"},
       {"1Samuel", "1S", "I Sa", "1 Sm", "1Sa", "I Sam", "1Sam", "I Samuel", "1st Samuel", "First Samuel"}},
      {18, {"Job", "Job", "Job"}, {"Jb"}},
      {19, {"Psalm", "Pslm", "Ps"}, {"Psalms", "Psa", "Psm", "Pss"}},
      {21, {"Ecclesiastes", "Eccles", "Ec"}, {"Qoh", "Qoheleth"}},
      {22, {"Song of Solomon", "Song", "So"}, {"Canticle of Canticles", "Canticles", "Song of Songs", "SOS"}},
      {61, {"Matthew", "Matt", "Mt"}, {}},
      {64, {"John", "John", "Jn"}, {"Jhn"}},
      {83,
       {"1 John", "1 John", "1 Jn"},
       {"I Jn", "1Jn", "I Jo", "1Jo", "I Joh", "1Joh", "I Jhn", "1 Jhn", "1Jhn", "I John", "1John", "1st John",
        "First John"}},
      {87, {"Revelation", "Rev", "Re"}, {"The Revelation"}},
  };
  // Names are compared as ordered lists, so moving a name within its book fails too.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.book);
    std::vector<std::string> names;
    for (const ustring& name : en.bookNames[row.book - 1]) names.push_back(utf8(name));
    std::vector<std::string> further;
    for (const ustring& name : en.alternateNames[row.book - 1]) further.push_back(utf8(name));
    EXPECT_EQ(names, row.names);
    EXPECT_EQ(further, row.further);
  }
  // The other side of the count above: 87 books less the 57 with further names leaves these 30,
  // each of which must have none.
  for (int book : {5, 8, 15, 16, 17, 23, 25, 28, 30, 31, 32, 33, 34, 35, 45, 48, 49, 54, 58, 61, 63, 65, 69, 70, 71,
                   72, 77, 78, 79, 86}) {
    EXPECT_TRUE(en.alternateNames[static_cast<std::size_t>(book - 1)].empty()) << book;
  }
}

TEST(BookNameRecords, EnglishPatternIsTheHandMadeOne) {
  const BookNameRecord& en = english();
  // The length is in UTF-16 units. With the fixed beginning and end it pins the English pattern,
  // which differs from what the generator would make of the same names.
  EXPECT_EQ(en.scanPattern.size(), 2082u);
  const std::string pattern = utf8(en.scanPattern);
  EXPECT_TRUE(pattern.starts_with("\\b(4 mac(c(abees)?)?|4ma(c(c(abees)?)?)?|4th maccabees|ac(ts)?|add es(th)?"));
  EXPECT_TRUE(pattern.ends_with(std::string(")") + vestamar::test::kScanPatternTail));
  const auto regex = compiled(wide(pattern));
  ASSERT_NE(regex, nullptr);
  // The hand-made pattern leaves these three out.
  const std::set<std::string> leftOut = {"1 Sm", "2 Sm", "IIII Maccabees"};
  // The comparison works both ways: every other name must match in full, and the three left out
  // must not. Adding one of them to the pattern therefore means changing this set as well.
  for (const std::string& name : allNames(en)) {
    EXPECT_EQ(matchesWhole(*regex, name + " 1:1"), !leftOut.contains(name)) << name;
  }
  struct Case {
    const char* text;
    const char* found;
  };
  // Only the first match of each text is compared. A list runs on over "; 2:4" but stops before
  // "and", so "ps 23" is not part of it. A point after the name and a comma before the verse are
  // accepted, at most three digits of a chapter are taken, and a name inside a longer word such as
  // "xgen" does not count.
  const Case cases[] = {
      {"see gen 1:1-3; 2:4 and ps 23", "gen 1:1-3; 2:4"},
      {"See GEN 1:1", "GEN 1:1"},
      {"Rom. 5,8", "Rom. 5,8"},
      {"Gen 1234", "Gen 123"},
      {"Genesis without a chapter", ""},
      {"xgen 1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString subject = wide(c.text);
    std::unique_ptr<icu::RegexMatcher> matcher(regex->matcher(subject, status));
    // Stays empty when nothing is found, which is what the cases with an empty expectation compare
    // against.
    std::string found;
    if (matcher->find(status)) matcher->group(status).toUTF8String(found);
    EXPECT_EQ(found, c.found);
  }
}

TEST(BookNameRecords, GeneratedPatternFindsEveryEnglishName) {
  const std::vector<BookNames> books = englishTable();
  std::set<std::string> names;
  for (const BookNames& book : books) {
    names.insert(book.forms.begin(), book.forms.end());
    names.insert(book.further.begin(), book.further.end());
  }
  // 87 books with three forms each give 261 names, and the 303 further ones make 564. The set
  // drops 27 repeats, such as "Job", which fills all three forms of its book, and leaves 537.
  EXPECT_EQ(names.size(), 537u);
  const auto regex = compiled(wide(vestamar::test::scanPatternFor(books)));
  ASSERT_NE(regex, nullptr);
  for (const std::string& name : names) {
    EXPECT_TRUE(matchesWhole(*regex, name + " 1:1")) << name;
    EXPECT_TRUE(matchesWhole(*regex, name + " 3.16")) << name;
  }
  // No part of these may match either. Letters and digits are both word characters, so there is no
  // word boundary before "gen" in "Exodusgen" or before "Genesis" in "1Genesis"; plain "Genesis"
  // fails for want of a chapter.
  for (const char* text : {"Genesisx 1", "xgen 1", "Genesis", "Exodusgen 1", "1Genesis 1"}) {
    EXPECT_FALSE(findsAnything(*regex, text)) << text;
  }
}

BookNames book(int number, std::array<std::string, 3> forms, std::vector<std::string> further = {}) {
  return BookNames{number, std::move(forms), std::move(further)};
}

// Pins the exact text the generator builds. Names are folded to lower case, repeats are dropped,
// and the rest is sorted; plain names come first and the groups of numbered names after them.
TEST(BookNameRecords, GeneratorFoldsSortsAndEscapes) {
  const std::string tail = std::string(")") + vestamar::test::kScanPatternTail;
  struct Case {
    const char* what;
    std::vector<BookNames> books;
    const char* alternation;
  };
  // In the second case the sorted names are le, let jer, letter of jeremiah, lev, leviticus. "let
  // jer" extends "le" and nests in it; "letter of jeremiah" does not extend "let jer" and starts
  // afresh, and so does "lev", which then takes in "leviticus". In the third, "1 Sam", "I Sam" and
  // "First Samuel" share one group, with the spellings of the number in front and the blank
  // optional. "III" in the fourth stands alone as a name, since nothing follows the numeral.
  const Case cases[] = {
      {"a run of extensions nests", {book(1, {"Genesis", "Gen", "Ge"})}, "ge(n(esis)?)?"},
      {"a name that does not extend the run starts a new one",
       {book(3, {"Leviticus", "Lev", "Le"}), book(46, {"Letter of Jeremiah", "Let Jer", "Let Jer"})},
       "le(t jer)?|letter of jeremiah|lev(iticus)?"},
      {"numbered names share one group per number",
       {book(9, {"1 Samuel", "1 Sam", "1Sa"}, {"I Sam", "First Samuel"}), book(10, {"2 Samuel", "2 Sam", "II Sa"}),
        book(62, {"Mark", "Mrk", "Mk"})},
       "mark|mk|mrk|(1|first|i) ?(sa(m(uel)?)?)|(2|ii) ?(sa(m(uel)?)?)"},
      {"ordinals before a blank and numbers with a point are prefixes",
       {book(1, {"1. Mose", "1.Mo", "1st Moses"}), book(11, {"1Th", "1Thes", "III"})},
       "iii|(1|1\\.|1st) ?(mo(se(s)?)?|th(es)?)"},
      {"regular-expression characters are escaped", {book(61, {"Ewangelia według św. Mateusza", "Mat (x)", "Mt+"})},
       "ewangelia według św\\. mateusza|mat \\(x\\)|mt\\+"},
      {"case and repeats fold to one name", {book(18, {"Job", "JOB", "job"})}, "job"},
      {"lower case follows Unicode", {book(1, {"Бытие", "Быт", "ÉXODE"})}, "éxode|быт(ие)?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string pattern = vestamar::test::scanPatternFor(c.books);
    EXPECT_EQ(pattern, std::string("\\b(") + c.alternation + tail);
    // The same books in reverse must give the same pattern, so the result depends on the names
    // alone and not on the order of the table.
    std::vector<BookNames> reversed(c.books.rbegin(), c.books.rend());
    EXPECT_EQ(vestamar::test::scanPatternFor(reversed), pattern);
    const auto regex = compiled(wide(pattern));
    ASSERT_NE(regex, nullptr);
    for (const BookNames& b : c.books) {
      // The exact text could be as expected and still not work as a regular expression, so each
      // display form is also tried with a reference after it.
      for (const std::string& name : b.forms) EXPECT_TRUE(matchesWhole(*regex, name + " 3:16")) << name;
    }
  }
}

TEST(BookNameRecords, RecordTableFaultsAreRefusedByName) {
  const vestamar::test::TempHome home;
  const fs::path& folder = home.root();
  std::string books;
  // Builds 87 valid rows, from "1 | B1 | B | B" to "87 | B87 | B | B". Each case below spoils
  // either these rows or the header, so one fault is present at a time.
  for (int n = 1; n <= 87; ++n) books += std::to_string(n) + " | B" + std::to_string(n) + " | B | B\n";
  const std::string header =
      "language xx\nbook-chapter-separator \" \"\nchapter-verse-separator \":\"\nlist-separator \";\"\n"
      "scan-separators \",;\"\n";
  struct Case {
    const char* fault;
    std::string text;
    const char* message;
  };
  // The cut at "\nchapter" keeps the header from its third line on, so a case can put its own
  // first lines before it. The row for book 88 also has a broken name, but the number is what gets
  // reported. In "\xC3(" the lead byte lacks its continuation byte, which makes the text invalid
  // UTF-8.
  const Case cases[] = {
      {"a two-character separator", "language xx\nbook-chapter-separator \"  \"\n" + header.substr(header.find("\nchapter") + 1) + books,
       "one character"},
      {"an unquoted separator", "language xx\nbook-chapter-separator :\n" + header.substr(header.find("\nchapter") + 1) + books,
       "quoted"},
      {"a missing separator", "language xx\n" + header.substr(header.find("\nchapter") + 1) + books, "no book-chapter"},
      {"a book left out", header + books.substr(books.find('\n') + 1), "books 1 to 87"},
      {"an unknown field", header + "colour blue\n" + books, "unknown field colour"},
      {"a field given twice", header + "language yy\n" + books, "a second language"},
      {"a bad language tag", "language EN1\n" + header.substr(header.find("book")) + books, "two lower-case"},
      {"a name that is not UTF-8", header + books + "88 | \xC3 | x | x\n", "books 1 to 87"},
      {"a display name not UTF-8", header + "1 | \xC3( | x | x\n" + books.substr(books.find('\n') + 1),
       "not plain UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    const fs::path table = folder / "xx.txt";
    vestamar::test::writeFile(table, c.text);
    try {
      vestamar::test::readBookNameRecordTable(table);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& error) {
      // Looks for a part of the message, so the wording around it may change as long as the fault
      // is still named.
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
  // The unspoiled text must be accepted; otherwise the refusals above could come from the shared
  // header or rows and not from the faults put in.
  const std::string good = header + books;
  vestamar::test::writeFile(folder / "xx.txt", good);
  EXPECT_EQ(vestamar::test::readBookNameRecordTable(folder / "xx.txt").languageTag, "xx");
}

// An unknown tag is reported as a failure, and the English record is returned only because a
// reference has to refer to something. The calling test goes on, so its later messages may then be
// about English.
const BookNameRecord& recordFor(const std::string& tag) {
  for (const BookNameRecord& record : BookNameRecords()) {
    if (utf8(record.languageTag) == tag) return record;
  }
  ADD_FAILURE() << "no record " << tag;
  return english();
}

std::vector<std::string> namesOf(const std::vector<ustring>& names) {
  std::vector<std::string> out;
  for (const ustring& name : names) out.push_back(utf8(name));
  return out;
}

TEST(BookNameRecords, LanguagesStandInTableOrder) {
  // The order is part of the contract: code that takes the first record as English depends on it,
  // and a new language has to be added here at its place in the list.
  const std::vector<std::string> order = {"en", "de", "es", "fr", "sv", "ru", "pt", "da", "zh", "ko", "th",
                                          "ca", "it", "nl", "pl", "sl", "sq", "tn", "af", "in", "cs", "no"};
  std::vector<std::string> tags;
  for (const BookNameRecord& record : BookNameRecords()) tags.push_back(utf8(record.languageTag));
  EXPECT_EQ(tags, order);
}

// The separators and the display forms of books 1, 19 and 61 of every language.
TEST(BookNameRecords, EveryLanguageHoldsItsSeparatorsAndSampleNames) {
  struct Row {
    const char* tag;
    // The three separators are written as one string of three characters: " ,;" for German means a
    // blank, a comma and a semicolon.
    const char* separators;  // book-chapter, chapter-verse, list
    std::vector<std::string> book1, book19, book61;
  };
  // Names are compared exactly, accents included. The Czech short form "1 M; Gn" is one single
  // name although it contains that language's list separator.
  const Row rows[] = {
      {"en", " :;", {"Genesis", "Gen", "Ge"}, {"Psalm", "Pslm", "Ps"}, {"Matthew", "Matt", "Mt"}},
      {"de", " ,;", {"Genesis", "Gen", "Gen"}, {"Psalter", "Ps", "Ps"}, {"Matthäus", "Mt", "Mt"}},
      {"es", " .;", {"Génesis", "Gén", "Gn"}, {"Salmos", "Sal", "Sal"}, {"Mateo", "Mat", "Mt"}},
      {"fr", ",.;", {"Genèse", "Genèse", "Gn"}, {"Psaumes", "Psaumes", "Ps"}, {"Matthieu", "Matthieu", "Mt"}},
      {"sv", " :;", {"1 Moseboken", "1 Mos", "1 Mos"}, {"Psaltaren", "Ps", "Ps"},
       {"Matteusevangeliet", "Matt", "Matt"}},
      {"ru", " :;", {"Бытие", "Быт", "Быт"}, {"Псалтирь", "Псалтирь", "Пс"}, {"От Матфея", "Матфей", "Мф"}},
      {"pt", " :;", {"Gênesis", "Gên", "Gn"}, {"Salmos", "Sal", "Sl"}, {"Mateus", "Mat", "Mt"}},
      {"da", " ,;", {"1 Mosebog", "1 Mos", "1 Mos"}, {"Salmernes Bog", "Sl", "Sl"},
       {"Matthæusevangeliet", "Matt", "Matt"}},
      {"zh", " :;", {"創世記", "創世記", "創"}, {"詩篇", "詩篇", "詩"}, {"馬太福音", "馬太福音", "太"}},
      {"ko", " :;", {"창세기", "창세기", "창세기"}, {"시편", "시편", "시편"}, {"마태복음", "마태복음", "마태복음"}},
      {"th", " :;", {"ปฐมกาล", "ปฐก", "ปฐก"}, {"สดุดี", "สดด", "สดด"}, {"มัทธิว", "มธ", "มธ"}},
      {"ca", " :;", {"Gènesi", "Gn", "Gn"}, {"Salms", "Sl", "Sl"}, {"Mateu", "Mt", "Mt"}},
      {"it", " :;", {"Genesi", "Genesi", "Gn"}, {"Salmi", "Salmi", "Sal"}, {"Matteo", "Matteo", "Mt"}},
      {"nl", " :;", {"Genesis", "Gen", "Gn"}, {"Psalmen", "Ps", "Ps"}, {"Matteüs", "Matt", "Mt"}},
      {"pl", " ,;", {"Księga Rodzaju", "Gen", "Gen"}, {"Księga Psalmów", "Ps", "Ps"},
       {"Ewangelia według św. Mateusza", "Mat", "Mt"}},
      {"sl", " :;", {"Prva Mojzesova knjiga", "Prva Mojzesova knjiga", "1 Mz"}, {"Psalmi", "Psalmi", "Ps"},
       {"Mateju", "Mateju", "Mt"}},
      {"sq", " :;", {"Zanafilla", "Zan", "Za"}, {"Psalmet", "Psa", "Psa"}, {"Ungjilli sipas Mateut", "Mt", "Mt"}},
      {"tn", " :;", {"Genesise", "Gen", "Gen"}, {"Dipesalema", "Pes", "Pes"}, {"Mathaio", "Math", "Math"}},
      {"af", " :;", {"Genesis", "Gen", "Ge"}, {"Psalms", "Psa", "Ps"}, {"Matteus", "Matt", "Mat"}},
      {"in", " :;", {"Kejadian", "Kej", "Kej"}, {"Mazmur", "Mzm", "Mzm"}, {"Matius", "Mat", "Mat"}},
      {"cs", " :;", {"1 Mojžíšova", "1 Mojžíš", "1 M; Gn"}, {"Žalmy", "Žalmy", "Ž"}, {"Matouš", "Matouš", "Mt"}},
      {"no", " ,;", {"Første Mosebok", "Første Mosebok", "Første Mosebok"},
       {"Salmenes bok", "Salmenes bok", "Salmene"}, {"Matteus' evangelium", "Matteus", "Mat"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.tag);
    const BookNameRecord& record = recordFor(row.tag);
    // Joining the three one-character separators gives the row's string, so a swapped pair shows
    // up as well as a wrong character.
    EXPECT_EQ(utf8(record.bookChapterSeparator + record.chapterVerseSeparator + record.listSeparator),
              row.separators);
    EXPECT_EQ(namesOf(record.bookNames[0]), row.book1);
    EXPECT_EQ(namesOf(record.bookNames[18]), row.book19);
    EXPECT_EQ(namesOf(record.bookNames[60]), row.book61);
  }
}

// The number of books with further names is at least what each language
// has always had; the names given first stay first.
TEST(BookNameRecords, FurtherNamesFollowEachLanguagesRules) {
  // These are lower limits, so names may be added to further books without touching the list; a 0
  // sets no limit. English alone is held to its exact number below.
  const std::pair<const char*, std::size_t> least[] = {
      {"en", 57}, {"af", 73}, {"ca", 1},  {"cs", 41}, {"da", 16}, {"de", 74}, {"es", 87}, {"fr", 6},
      {"in", 11}, {"it", 13}, {"ko", 0},  {"nl", 51}, {"no", 20}, {"pl", 14}, {"pt", 70}, {"ru", 9},
      {"sl", 0},  {"sq", 0},  {"sv", 87}, {"th", 0},  {"tn", 0},  {"zh", 0}};
  for (const auto& [tag, count] : least) {
    std::size_t books = 0;
    for (const auto& names : recordFor(tag).alternateNames) books += names.empty() ? 0 : 1;
    EXPECT_GE(books, count) << tag;
  }
  EXPECT_EQ(std::count_if(english().alternateNames.begin(), english().alternateNames.end(),
                          [](const auto& names) { return !names.empty(); }),
            57);
  const auto startsWith = [](const std::vector<ustring>& names, const std::vector<std::string>& first) {
    const std::vector<std::string> all = namesOf(names);
    // The size is checked first because std::equal reads as many names from the record as the
    // expected list holds, and would run past the end of a shorter one.
    return all.size() >= first.size() && std::equal(first.begin(), first.end(), all.begin());
  };
  EXPECT_TRUE(startsWith(recordFor("de").alternateNames[0],
                         {"Ge", "Gn", "1Mo", "1Mose", "1.Mo", "1.Mose", "1 Mo", "1 Mose", "1. Mo", "1. Mose"}));
  EXPECT_TRUE(startsWith(recordFor("es").alternateNames[60], {"Matthew", "Mat", "Matt", "Mateo", "Mt"}));
  // Languages without names of their own for books 40 to 60 carry the English ones.
  for (const char* tag : {"ca", "in", "ko", "th", "tn", "zh"}) {
    // Indexes 39 to 59 are books 40 to 60, 21 in all.
    for (std::size_t book = 39; book < 60; ++book) {
      EXPECT_EQ(recordFor(tag).bookNames[book], english().bookNames[book]) << tag << " book " << book + 1;
    }
  }
  // These records carry English names too, and Latin letters sort before Thai, Han and Hangul, so
  // the pattern opens with a Latin name. Names that start with a number do not come first, as the
  // generator puts their groups at the end.
  for (const char* tag : {"ko", "th", "zh"}) {
    EXPECT_TRUE(utf8(recordFor(tag).scanPattern).starts_with("\\b(add es(th)?|add ps(alm)?|")) << tag;
  }
}

// Every name of a record, followed by a chapter and verse written either way,
// is one whole match of the record's pattern, ignoring case as the scan does.
TEST(BookNameRecords, EveryPatternFindsEveryNameOfItsRecord) {
  for (const BookNameRecord& record : BookNameRecords()) {
    const std::string tag = utf8(record.languageTag);
    SCOPED_TRACE(tag);
    EXPECT_TRUE(utf8(record.scanPattern).ends_with(std::string(")") + vestamar::test::kScanPatternTail));
    const auto regex = compiled(wide(utf8(record.scanPattern)));
    ASSERT_NE(regex, nullptr);
    // The hand-made English pattern leaves three names out (see above).
    const std::set<std::string> leftOut =
        tag == "en" ? std::set<std::string>{"1 Sm", "2 Sm", "IIII Maccabees"} : std::set<std::string>{};
    // For German this is " 3,16", for French " 3.16". The colon form is tried for all languages as
    // well, since a text may use it whatever the language's own habit.
    const std::string inOwnSeparator = " 3" + utf8(record.chapterVerseSeparator) + "16";
    for (const std::string& name : allNames(record)) {
      if (leftOut.contains(name)) continue;
      EXPECT_TRUE(matchesWhole(*regex, name + " 3:16")) << name;
      EXPECT_TRUE(matchesWhole(*regex, name + inOwnSeparator)) << name;
    }
  }
  const auto german = compiled(wide(utf8(recordFor("de").scanPattern)));
  ASSERT_NE(german, nullptr);
  // A whole list must be one match: the comma stands before the verse while the semicolon leads on
  // to the next chapter, 6,1, which needs no book name of its own.
  EXPECT_TRUE(matchesWhole(*german, "Röm 5,8; 6,1"));
  EXPECT_TRUE(matchesWhole(*german, "JOH 3,16"));
  const auto french = compiled(wide(utf8(recordFor("fr").scanPattern)));
  ASSERT_NE(french, nullptr);
  EXPECT_TRUE(matchesWhole(*french, "Jean 3.16"));
}

TEST(BookNameRecords, ConcurrentReadersSeeOneTable) {
  const std::size_t expected = allNames(english()).size();
  // Both vectors get their full size before the threads start, and each thread writes only its own
  // index, so no lock is needed and no element moves during the run.
  std::vector<std::size_t> seen(4, 0);
  std::vector<const void*> tables(4, nullptr);
  {
    // The inner block ends the readers' lifetime: a std::jthread joins in its destructor, so after
    // the brace all results are written and can be read.
    std::vector<std::jthread> readers;
    for (std::size_t i = 0; i < seen.size(); ++i) {
      // The index is captured by value, because the loop changes it while earlier threads may
      // still be running.
      readers.emplace_back([&, i] {
        tables[i] = &BookNameRecords();
        for (const BookNameRecord& record : BookNameRecords()) seen[i] += allNames(record).size();
      });
    }
  }
  std::size_t total = 0;
  for (const BookNameRecord& record : BookNameRecords()) total += allNames(record).size();
  // Guards the comparison below against passing on nothing: the total must cover at least the
  // English names, so equal counts of zero would not do.
  EXPECT_GE(total, expected);
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i], total);
    // Equal addresses show that every reader got the same table, not a copy with equal contents.
    EXPECT_EQ(tables[i], &BookNameRecords());
  }
}

}  // namespace
