// Bible scan text: references found in running text, cut into one hit per
// reference, in every language; the pattern cache; the limits on outside
// text; and the candidate search held to ICU's own `find`.
#include "datatypes/bible/bible_scan_text.h"

#include <gtest/gtest.h>
#include <unicode/regex.h>
#include <unicode/utext.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bible_test_support.h"
#include "core/com/class_registry.h"
#include "core/com/component.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/datatypes.h"
#include "core/unicode/wide_text.h"
#include "datatypes/bible/bible_parse_render.h"
#include "datatypes/bible/scan_pattern.h"
#include "datatypes/manager/qel_data_type_manager.h"
#include "refs/maps/ref_map.h"
#include "refs/maps/ref_maps.h"
#include "refs/system/bible_reference_data.h"
#include "support/data_type_library.h"
#include "support/fake_file_manager.h"
#include "support/readable_text.h"
#include "support/scan_corpus.h"
#include "support/temp_home.h"

namespace {

using bible_test::Utf16;
using bible_test::Utf8;
using DataTypeBibleImpl::CQelDataTypeBibleScanText;
using DataTypeBibleImpl::ScanMatch;
using DataTypeBibleImpl::ScanMatcher;
using DataTypeBibleImpl::ScanPattern;
using DataTypeBibleImpl::ScanTextSources;

// Start and length count UTF-16 units. Quality stands last with a default of 100, so the expected
// lists can leave it out unless a reader gives another score.
struct Hit {
  std::string reference;
  uint32_t start = 0;
  uint32_t length = 0;
  uint32_t quality = 100;
  bool operator==(const Hit&) const = default;
};

// GoogleTest finds this function through the namespace of Hit and uses it to print readable hits
// when a comparison fails.
void PrintTo(const Hit& hit, std::ostream* out) {
  *out << "{" << hit.reference << " @" << hit.start << "+" << hit.length << " q" << hit.quality << "}";
}

// Owns a scan's out values.
struct ScanResult {
  HRESULT result = S_OK;
  std::vector<Hit> hits;
};

// Copies the hits into plain values and frees the array, so the tests can compare results without
// owning anything. It passes the result on unchecked for the tests that look at it themselves.
ScanResult Scan(IQelDataTypeScanText& scanner, const std::u16string& text, const char16_t* language = u"en",
                const char16_t* dataType = u"bible") {
  // Starts at a wrong value on purpose: a scan that finds nothing has to set the count to 0
  // itself, which is checked below when no array comes back.
  uint32_t count = 99;
  DataTypeScanTextHit* hits = nullptr;
  ScanResult scanned;
  scanned.result = scanner.ScanText(dataType, text.c_str(), language, &count, &hits);
  if (hits == nullptr) {
    EXPECT_EQ(count, 0u);
  }
  for (uint32_t i = 0; hits != nullptr && i < count; ++i) {
    scanned.hits.push_back({Utf8(WideStrView(hits[i].reference)), hits[i].start, hits[i].length, hits[i].quality});
  }
  // The caller owns the array. It is freed after the reference texts have been copied out of it,
  // and deleting a null array does nothing.
  delete[] hits;
  return scanned;
}

// For scans that must succeed; it takes the interface, so the scanner, a registry-made object and
// the manager can all be passed.
std::vector<Hit> Hits(IQelDataTypeScanText& scanner, const std::u16string& text, const char16_t* language = u"en") {
  ScanResult scanned = Scan(scanner, text, language);
  EXPECT_EQ(scanned.result, S_OK);
  return scanned.hits;
}

class BibleScanTextTest : public ::testing::Test {
 protected:
  // The book names have to be loaded before the first scan. GoogleTest runs this once for the
  // suite, but builds scanner_ anew for each test, so each test starts with an empty pattern
  // cache.
  static void SetUpTestSuite() { ASSERT_TRUE(refs::LoadBibleReferenceData()); }
  CQelDataTypeBibleScanText scanner_;
};

TEST_F(BibleScanTextTest, FindsAndCutsReferencesInEnglish) {
  struct Case {
    const char16_t* text;
    std::vector<Hit> hits;
  };
  // In the first text the match "Gen 1:1-3; 2:4" starts at unit 4 and is cut at "; ": the first
  // piece is 9 units long, and the second starts at 15 and takes its book from the first. A name
  // needs a number after it, so "Genesis" gives nothing. A number has at most three digits, so
  // "Gen 1234" stops after "123" at 7 units. "and" does not continue a list, so "2:3" is left out.
  const Case cases[] = {
      {u"see Gen 1:1-3; 2:4 here", {{"bible.1.1.1-1.1.3", 4, 9}, {"bible.1.2.4", 15, 3}}},
      // "," lists chapters in English.
      {u"Rom. 5,8", {{"bible.66.5", 0, 6}, {"bible.66.8", 7, 1}}},
      {u"GEN 1:1", {{"bible.1.1.1", 0, 7}}},
      {u"gen 1:1", {{"bible.1.1.1", 0, 7}}},
      {u"Genesis", {}},
      {u"Gen 1234", {{"bible.1.123", 0, 7}}},
      {u"Gen 1:1 and 2:3", {{"bible.1.1.1", 0, 7}}},
      // No word boundary before the name.
      {u"xGen 1:1", {}},
      {u"5Gen 1:1", {}},
      // Only ASCII digits are chapters and verses.
      {u"Gen \uFF11:\uFF11", {}},
      {u"Gen \u0661", {}},
      // Two separators in a row: an empty piece, which still takes a reference.
      {u"Gen 1:1;;2", {{"bible.1.1.1", 0, 7}, {"bible.1", 8, 0}, {"bible.1.1.2", 9, 1}}},
      {u"", {}},
      {u"John 3:16 and Rev 22:21, also 1 Cor 13:4",
       {{"bible.64.3.16", 0, 9}, {"bible.87.22.21", 14, 9}, {"bible.67.13.4", 30, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.text));
    // Compares the complete list, so an extra hit fails a case just as a missing one does.
    EXPECT_EQ(Hits(scanner_, c.text), c.hits);
  }
}

TEST_F(BibleScanTextTest, GermanCutsAtSemicolonsOnly) {
  // Here the comma stands between chapter and verse, so "5,8" stays in one piece. "Röm 5,8" takes
  // units 0 to 6, "; " two more, and "6,1" starts at 9 with the book carried over.
  EXPECT_EQ(Hits(scanner_, u"R\u00F6m 5,8; 6,1", u"de"),
            (std::vector<Hit>{{"bible.66.5.8", 0, 7}, {"bible.66.6.1", 9, 3}}));
}

TEST_F(BibleScanTextTest, KeepsOnePatternPerLanguageText) {
  // A new scanner holds no pattern; each one is compiled when a scan first asks for its language.
  EXPECT_EQ(scanner_.CachedPatternCount(), 0u);
  // No record fits "xx": English.
  EXPECT_EQ(Hits(scanner_, u"see Gen 1:1", u"xx"), (std::vector<Hit>{{"bible.1.1.1", 4, 7}}));
  // The key is the language text as it was asked for, not the record that was found for it.
  EXPECT_TRUE(scanner_.HasCachedPattern(u"xx"));
  Hits(scanner_, u"Gen 1:1", u"en");
  // A list of languages is a key of its own, even when it starts with one already kept. With "xx"
  // and "en" that makes three, and the second scan with "en" adds none.
  Hits(scanner_, u"Gen 1:1", u"en de");
  Hits(scanner_, u"Gen 1:1", u"en");
  EXPECT_EQ(scanner_.CachedPatternCount(), 3u);
  EXPECT_TRUE(scanner_.HasCachedPattern(u"en de"));
}

TEST_F(BibleScanTextTest, NullOutPointersFail) {
  uint32_t count = 7;
  DataTypeScanTextHit* hits = nullptr;
  // A null pointer for either out value fails the call, and the other out value is still left
  // empty.
  EXPECT_EQ(scanner_.ScanText(u"bible", u"Gen 1:1", u"en", nullptr, &hits), E_FAIL);
  EXPECT_EQ(hits, nullptr);
  EXPECT_EQ(scanner_.ScanText(u"bible", u"Gen 1:1", u"en", &count, nullptr), E_FAIL);
  // The count was 7 before the call, so 0 shows that it is cleared even though the call fails.
  EXPECT_EQ(count, 0u);
}

TEST_F(BibleScanTextTest, AnswersItsInterfacesAndIsRegistered) {
  // A value that is neither null nor a real object, so that the null after the refused interface
  // can only have been written by QueryInterface.
  void* answer = reinterpret_cast<void*>(1);
  EXPECT_EQ(scanner_.QueryInterface(IID_IQelDataTypeScanText, &answer), S_OK);
  EXPECT_EQ(answer, static_cast<IQelDataTypeScanText*>(&scanner_));
  EXPECT_EQ(scanner_.QueryInterface(IID_IQelDataTypeParseRender, &answer), E_NOINTERFACE);
  EXPECT_EQ(answer, nullptr);

  // Made by its class name instead of its type, which works only if the class has entered itself
  // in the registry.
  std::unique_ptr<IUnknown> made(
      CreateObjectByName(GetClassRegistry(), CLSID_DataTypeBibleImpl_QelDataTypeBibleScanText));
  ASSERT_NE(made, nullptr);
  // The registry hands back an IUnknown, so the scan interface has to be asked for. The object
  // still belongs to the holder above.
  IQelDataTypeScanText* scanner = InterfaceCast<IQelDataTypeScanText>(made.get());
  ASSERT_NE(scanner, nullptr);
  EXPECT_EQ(Hits(*scanner, u"see Gen 1:1"), (std::vector<Hit>{{"bible.1.1.1", 4, 7}}));
}

TEST_F(BibleScanTextTest, ReachedThroughTheManager) {
  vestamar::test::TempHome home;
  // Declared before the manager, which is given a pointer to it: locals are destroyed in reverse
  // order, so the file manager outlives its user.
  vestamar::test::FakeFileManager files;
  vestamar::test::DataTypeDefinition bible;
  bible.metadata = {{"", nullptr, {}, {}}};
  bible.parseRenderLanguages = {"en"};
  bible.scanTextElements = 1;
  // The definition names two classes, one that parses and renders references and one that scans
  // text; the manager has to reach the second by its name.
  bible.progId = CLSID_DataTypeBibleImpl_QelDataTypeBibleParseRender;
  bible.scanTextProgId = CLSID_DataTypeBibleImpl_QelDataTypeBibleScanText;
  vestamar::test::addDefinition(home.root(), files, u"bible", bible);
  DataTypeManager::CQelDataTypeManager manager;
  manager.SetFileManager(&files);
  // The manager is scanned through the same interface, and the hits must equal those of the
  // scanner used directly.
  EXPECT_EQ(Hits(manager, u"see Gen 1:1-3; 2:4 here"),
            (std::vector<Hit>{{"bible.1.1.1-1.1.3", 4, 9}, {"bible.1.2.4", 15, 3}}));
}

// ---------------------------------------------------------------------------
// Every language: each display name of three books, with chapter and verse.

TEST_F(BibleScanTextTest, FindsEveryDisplayNameInEveryLanguage) {
  const int kBooks[] = {19, 40, 64};
  for (const refs::BookNameRecord& record : refs::BookNameRecords()) {
    const std::u16string tag(record.languageTag.view());
    SCOPED_TRACE(Utf8(tag));
    const std::u16string verseSeparator(record.chapterVerseSeparator.view());
    std::u16string text = u"Text";
    std::vector<Hit> expected;
    // Goes up by one with each name, across the books as well. No two expected hits are alike, so
    // a name that is missed or read as another book shows up in the comparison.
    int chapter = 2;
    for (int book : kBooks) {
      // Book numbers start at 1, the array at 0.
      for (const unicode::ustring& name : record.bookNames[static_cast<std::size_t>(book - 1)]) {
        // The brackets and the "and" after each reference keep neighbours from joining into one
        // list. They also put the start after the bracket: the first name begins at unit 6, behind
        // "Text (".
        text += u" (";
        const std::size_t start = text.size();
        text += std::u16string(name.view()) + u" " + Utf16(std::to_string(chapter)) + verseSeparator + u"3";
        // The expected reference is in the dotted form whatever separator the language uses, while
        // the length covers the name, a space, the chapter, that separator and the verse as
        // written.
        expected.push_back({"bible." + std::to_string(book) + "." + std::to_string(chapter) + ".3",
                            static_cast<uint32_t>(start), static_cast<uint32_t>(text.size() - start)});
        text += u") and";
        ++chapter;
      }
    }
    EXPECT_EQ(Hits(scanner_, text, tag.c_str()), expected) << Utf8(text);
  }
}

// ---------------------------------------------------------------------------
// Through the seams: a pattern that does not compile, a match read as
// nothing, and a reader that fails or answers more references than pieces.

TEST_F(BibleScanTextTest, APatternThatDoesNotCompileIsLoggedAndTriedAgain) {
  // Counts how often the scanner asks for a pattern, which tells a kept pattern from one compiled
  // again.
  int compiled = 0;
  std::u16string pattern = u"\\b(gen";
  // Captures by reference, so the pattern can be changed later in the test while the scanner stays
  // the same.
  CQelDataTypeBibleScanText scanner(ScanTextSources{[&](const refs::BookNameRecord&) {
    ++compiled;
    return pattern;
  }});
  testing::internal::CaptureStdout();
  const ScanResult failed = Scan(scanner, u"Gen 1:1");
  const std::string log = testing::internal::GetCapturedStdout();
  // A pattern that does not compile is no failure for the caller: the scan succeeds with no hits,
  // and only the log tells of it.
  EXPECT_EQ(failed.result, S_OK);
  EXPECT_TRUE(failed.hits.empty());
  EXPECT_EQ(scanner.CachedPatternCount(), 0u);
  EXPECT_NE(log.find("DataTypeBibleScanText\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Invalid Regular Expression: '\\b(gen'. \n"), std::string::npos) << log;
  EXPECT_NE(log.find("Error at line 1\n"), std::string::npos) << log;
  // The pattern has six units and its bracket is never closed, so the error is found at its end,
  // offset 6.
  EXPECT_NE(log.find(", offset 6.\n"), std::string::npos) << log;
  EXPECT_NE(log.find("bible_scan_text.cpp:"), std::string::npos) << "entries carry their place: " << log;

  Scan(scanner, u"Gen 1:1");
  EXPECT_EQ(compiled, 2) << "nothing was kept, so the next call compiles again";
  // This pattern stops after one digit, so the match is "Gen 1" with 5 units. The reading gets
  // just the match and answers chapter 1 without the verse that follows in the text.
  pattern = u"\\b(gen) [0-9]";
  EXPECT_EQ(Hits(scanner, u"see Gen 1:1"), (std::vector<Hit>{{"bible.1.1", 4, 5}}));
  EXPECT_EQ(scanner.CachedPatternCount(), 1u);
}

TEST_F(BibleScanTextTest, AMatchReadAsNothingGivesNoHit) {
  CQelDataTypeBibleScanText scanner(
      ScanTextSources{[](const refs::BookNameRecord&) { return std::u16string(u"\\b(gen )?[0-9]{1,3}:[0-9]{1,3}"); }});
  // The name is optional in this pattern, so "3:16" matches by itself; with no book to go with it,
  // it reads as nothing. The scan goes on and finds "Gen 1:1" at unit 9.
  EXPECT_EQ(Hits(scanner, u"3:16 and Gen 1:1"), (std::vector<Hit>{{"bible.1.1.1", 9, 7}}));
  // An empty data type reads nothing either.
  EXPECT_TRUE(Scan(scanner_, u"Gen 1:1", u"en", u"").hits.empty());
}

// Answers every reading with three fresh reference texts; fails when asked
// to read "Gen 2".
class ThreeReferenceReader final : public Component<ThreeReferenceReader, IQelDataTypeParseRender> {
 public:
  // The hits expected below are built from the answers of MultiParse, so the other methods of the
  // interface need no real body.
  HRESULT Parse(const char16_t*, const char16_t*, const char16_t*, char16_t**, int32_t*) override { return E_NOTIMPL; }
  HRESULT Render(const char16_t*, const char16_t*, const char16_t*, char16_t**) override { return E_NOTIMPL; }
  HRESULT MultiRender(uint32_t, const char16_t* const*, const char16_t*, const char16_t*, char16_t**) override {
    return E_NOTIMPL;
  }
  HRESULT MultiParse(const char16_t*, const char16_t* input, const char16_t*, uint32_t* count, char16_t*** references,
                     int32_t* score) override {
    // The holder owns the list while it is filled; release then passes it to the caller, who has
    // to free it.
    WideStrListHolder list(3);
    for (uint32_t i = 0; i < 3; ++i) list[i] = WideStrDup(i == 0 ? u"one" : i == 1 ? u"two" : u"three");
    *count = 3;
    *references = list.release();
    *score = 70;
    // The failure comes after the out values have been filled, so a scanner that frees them only
    // on success would leak. The input must not be null, since it is viewed as a string.
    return std::u16string_view(input).starts_with(u"Gen 2") ? E_FAIL : S_OK;
  }
};
constexpr const char* kThreeReferenceReader = "Test.ScanThreeReferenceReader";
// A static object registers the class before the tests run, so the scanner can make the reader
// from its name.
const ClassRegistration<ThreeReferenceReader> kRegisterThreeReferenceReader(kThreeReferenceReader);

TEST_F(BibleScanTextTest, LeftOverReferencesAndFailedReadingsAreFreed) {
  ScanTextSources sources;
  // Replaces only the reader; the patterns still come from the default source, so real English
  // matches reach it.
  sources.parseRenderProgId = kThreeReferenceReader;
  // "Gen 1:1; 3" has two pieces, which take "one" and "two" and leave "three" over. The last match
  // starts over with "one". The 70 in each hit is the score that the reader set.
  CQelDataTypeBibleScanText scanner(sources);
  // Two pieces take two of the three references; the failed reading of
  // "Gen 2:1" reports nothing. The sanitizer's leak check holds the rest.
  EXPECT_EQ(Hits(scanner, u"Gen 1:1; 3 then Gen 2:1 then Gen 3:3"),
            (std::vector<Hit>{{"one", 0, 7, 70}, {"two", 9, 1, 70}, {"one", 29, 7, 70}}));
}

// ---------------------------------------------------------------------------
// Outside text within the limits.

TEST_F(BibleScanTextTest, ALongRunOfSeparatorsEndsTheScan) {
  // Separators with no number behind them belong to no reference, so the hit keeps its 7 units
  // however long the run after it is.
  std::u16string text = u"Gen 1:1";
  for (int i = 0; i < 25'000; ++i) text += u", ; ";
  EXPECT_EQ(Hits(scanner_, text), (std::vector<Hit>{{"bible.1.1.1", 0, 7}}));
  // The run has 25,000 times 4 units, so after the first 7 units this name starts at 100,007.
  // Finding it shows that the search goes on behind the run.
  text += u"Rev 1:1";
  const std::vector<Hit> hits = Hits(scanner_, text);
  // Stops the test if the count is wrong, since the next line reads the second element.
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[1], (Hit{"bible.87.1.1", 100'007, 7}));
}

TEST_F(BibleScanTextTest, AListBeyondTheStackLimitEndsWithTheHitsBefore) {
  // These 19 units and 100,000 times 3 more make the 300,019 of the log line, and the match that
  // overflows starts at unit 14, the "G" of "Gen".
  std::u16string text = u"John 3:16 and Gen 1";
  // Far beyond any real list: ICU's backtracking stack overflows.
  for (int i = 0; i < 100'000; ++i) text += u", 1";
  testing::internal::CaptureStdout();
  const ScanResult scanned = Scan(scanner_, text);
  const std::string log = testing::internal::GetCapturedStdout();
  // The overflow ends the scan without failing it: the hit found before is kept and the long list
  // gives none.
  EXPECT_EQ(scanned.result, S_OK);
  ASSERT_FALSE(scanned.hits.empty());
  EXPECT_EQ(scanned.hits[0], (Hit{"bible.64.3.16", 0, 9}));
  EXPECT_EQ(scanned.hits.size(), 1u);
  EXPECT_NE(log.find("ScanText stopped at unit 14 of 300019 (U_REGEX_STACK_OVERFLOW); 1 references found before"),
            std::string::npos)
      << log;
}

// ---------------------------------------------------------------------------
// The candidate search against ICU's own `find`.

using Matches = std::vector<std::pair<std::size_t, std::size_t>>;

// ICU's `find` from left to right over the whole text.
Matches PlainFind(const icu::RegexPattern& pattern, std::u16string_view text) {
  // The matches ICU finds by itself are what the candidate search is measured against, so nothing
  // but ICU calls may go in here.
  UErrorCode status = U_ZERO_ERROR;
  // Opens the text in place, without a copy, so it must stay alive while the matcher runs. Offsets
  // into such a text count UTF-16 units, as the scan's own do.
  icu::LocalUTextPointer input(utext_openUChars(nullptr, text.data(), static_cast<int64_t>(text.size()), &status));
  std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(status));
  matcher->reset(input.getAlias());
  Matches matches;
  // find answers false both at the end of the text and on an error, so the status is checked again
  // after the loop.
  while (matcher->find(status) && U_SUCCESS(status)) {
    matches.emplace_back(static_cast<std::size_t>(matcher->start64(status)),
                         static_cast<std::size_t>(matcher->end64(status)));
  }
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  return matches;
}

// The same for a pattern compiled as written.
Matches PlainFind(std::u16string_view pattern, std::u16string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError parseError{};
  // Compiled directly by ICU, without passing through ScanPattern, so that what ScanPattern makes
  // of the pattern is under test as well.
  std::unique_ptr<icu::RegexPattern> compiled(
      icu::RegexPattern::compile(icu::UnicodeString(pattern.data(), static_cast<int32_t>(pattern.size())),
                                 UREGEX_CASE_INSENSITIVE, parseError, status));
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  // The check above does not end the function, so a pattern that failed to compile must not be
  // followed here.
  return compiled != nullptr ? PlainFind(*compiled, text) : Matches{};
}

// The scan's own search.
Matches CandidateFind(const ScanPattern& pattern, std::u16string_view text) {
  Matches matches;
  // Works on the pattern and the text given here, and each call of Next fills in the next match
  // from left to right.
  ScanMatcher matcher(pattern, text);
  ScanMatch match;
  while (matcher.Next(match)) matches.emplace_back(match.start, match.end);
  // An error ends the loop just as the end of the text does. Without this check a search that
  // broke off early could pass for a short result.
  EXPECT_TRUE(U_SUCCESS(matcher.stopStatus())) << u_errorName(matcher.stopStatus());
  return matches;
}

Matches CandidateFind(std::u16string_view pattern, std::u16string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError parseError{};
  const std::unique_ptr<ScanPattern> compiled = ScanPattern::Compile(pattern, status, parseError);
  EXPECT_NE(compiled, nullptr);
  // With no pattern the answer is empty; the check above has already marked the test as failed.
  return compiled != nullptr ? CandidateFind(*compiled, text) : Matches{};
}

TEST(ScanPatternTest, EveryRecordPatternHasANameShape) {
  for (const refs::BookNameRecord& record : refs::BookNameRecords()) {
    SCOPED_TRACE(Utf8(record.languageTag.view()));
    const auto shape = DataTypeBibleImpl::ReadScanNameShape(record.scanPattern.view());
    // A record without a shape would still be searched, but at each position of the text, so this
    // guards the quick search for each language.
    ASSERT_TRUE(shape.has_value());
    // The limit is three times the units of the longest name, so this asks for a name of at least
    // four units in each record.
    EXPECT_GE(shape->maxNameUnits, 3 * 4u);
  }
  // The name group alone is not enough: the same names need the common tail behind them to be read
  // as a shape.
  EXPECT_EQ(DataTypeBibleImpl::ReadScanNameShape(u"\\b(gen)"), std::nullopt);
  const std::u16string tail(DataTypeBibleImpl::kScanPatternTail);
  EXPECT_EQ(DataTypeBibleImpl::ReadScanNameShape(u"\\b(ge.)" + tail), std::nullopt) << "any character";
  EXPECT_EQ(DataTypeBibleImpl::ReadScanNameShape(u"\\b(ge\\d)" + tail), std::nullopt) << "a class escape";
  EXPECT_EQ(DataTypeBibleImpl::ReadScanNameShape(u"\\b(gen|(ex)?)" + tail), std::nullopt) << "an empty name";
  EXPECT_EQ(DataTypeBibleImpl::ReadScanNameShape(u"\\b(ge(n)" + tail), std::nullopt) << "unbalanced";
  // A small pattern with optional parts, whose names can be counted by hand: "mo" and "mose", each
  // after "1" or "1." with or without a space, and "röm".
  const auto german = DataTypeBibleImpl::ReadScanNameShape(u"\\b((1|1\\.) ?mo(se)?|r\u00F6m)" + tail);
  ASSERT_TRUE(german.has_value());
  // The longest name is "1. mose" with seven units, and the limit is three times that, 21.
  EXPECT_EQ(german->maxNameUnits, 3 * 7u);
  // The dot and the space count as characters inside a name, because "1. mose" contains both.
  EXPECT_TRUE(german->asciiInside.test('.'));
  EXPECT_TRUE(german->asciiInside.test(' '));
  // The tree: "1", "1.", "1 ", "1. " before "mo" and "mose"; "r" opens at "ö".
  const DataTypeBibleImpl::ScanNameTree& names = german->names;
  const int32_t one = names.child(DataTypeBibleImpl::ScanNameTree::kRoot, u'1');
  // child answers -1 where no branch exists, so the node is checked before the next steps go down
  // from it.
  ASSERT_GE(one, 0);
  // Follows "1", ".", " ", "m", the longest way to the name.
  const int32_t m = names.child(names.child(names.child(one, u'.'), u' '), u'm');
  ASSERT_GE(m, 0);
  EXPECT_EQ(names.child(names.child(one, u' '), u'm') >= 0, true);
  // The space is optional in the pattern, so "m" must also hang directly under "1".
  EXPECT_EQ(names.child(one, u'm') >= 0, true);
  const int32_t mo = names.child(m, u'o');
  // A node is complete where a name may end: "mo" and "mose" are names, "mos" is just a step
  // between them.
  EXPECT_TRUE(names.node(mo).complete);
  EXPECT_TRUE(names.node(names.child(names.child(mo, u's'), u'e')).complete);
  EXPECT_FALSE(names.node(names.child(mo, u's')).complete);
  const int32_t r = names.child(DataTypeBibleImpl::ScanNameTree::kRoot, u'r');
  // The tree does not follow the name into "ö". The open mark tells the search that a name may go
  // on here in a way the tree cannot check.
  EXPECT_TRUE(names.node(r).open);
  EXPECT_EQ(names.child(DataTypeBibleImpl::ScanNameTree::kRoot, u'R'), -1) << "kept in lower case";
}

// Text with the traps of the search: names after letters, digits and marks,
// dots and long runs of spaces, full-width and native digits, surrogate
// pairs, case that expands, and lists.
std::u16string TrapText() {
  // The 300 spaces put a number far from its name. Near the end, U+212A and U+017F match "k" and
  // "s" when case is ignored, so a search that looks only for ASCII letters would miss those
  // names. "STRASSE" and "straße" differ in length once case is folded.
  return u"Gen 1:1 xGen 2:2 5Gen 3 _Gen 4 \u00E9Gen 5 Ge\u0301n 6 Gen.7 Gen.  8 Gen" + std::u16string(300, u' ') +
         u"9 1 Cor 13:4; 2 Co 5 1st John 1:1 first  John 2 iii jn 3 Gen \uFF11 Gen \u0661 \U0001D7CF Gen 1 "
         u"\U0001F600Gen 1:1-2:3, 4; 5 STRASSE 4 stra\u00DFe 5 R\u00F6m 5,8; 6,1 1. Mose 3,4 Offb 22,1 "
         u"\u7D04\u7FF0\u798F\u97F3 3:16 \u0E22\u0E2D\u0E2B\u0E4C\u0E19 3:16 \u0E51 Mt 5:3-7:29; 8;9 ps 151 "
         u"song of songs 2 the song of the three holy children 1:1 4 mac 1 4mac 2 4 4 4 1 \u212Ai 2:1 \u017Fong 3 "
         u"Gen\u00A01 Gen 1";
}

TEST(ScanPatternTest, CandidateSearchFindsWhatICUFinds) {
  const std::u16string traps = TrapText();
  for (const refs::BookNameRecord& record : refs::BookNameRecords()) {
    SCOPED_TRACE(Utf8(record.languageTag.view()));
    const std::u16string_view pattern = record.scanPattern.view();
    // Taken from ICU instead of a written list, so the comparison works for each record without
    // anyone knowing its matches.
    const auto expected = PlainFind(pattern, traps);
    EXPECT_EQ(CandidateFind(pattern, traps), expected);
    if (record.languageTag.view() == u"en") {
      // Two empty results would be equal too; this makes sure that the trap text really has
      // matches in English.
      EXPECT_GE(expected.size(), 15u);
    }
  }
  // A pattern of another shape is tried at every position.
  const std::u16string other = u"[a-z]+ [0-9]";
  EXPECT_EQ(CandidateFind(other, traps), PlainFind(other, traps));
}

// Texts pieced together at random from each record's names and the pieces
// that stand around references, held to ICU's `find` with the pattern as the
// scan compiles it.
TEST(ScanPatternTest, CandidateSearchFindsWhatICUFindsInPiecedText) {
  const std::u16string_view kPieces[] = {u" ",      u"  ", u".",   u",",      u";", u":",      u"-",
                                         u"1",      u"12", u"123", u"4",      u"x", u"\u00E9", u"\uFF12",
                                         u"\u0E51", u"\n", u"_",   u"\u0301", u"(", u"1 ",     u"\U0001F600"};
  // A fixed seed gives the same texts in each run, so a failure can be repeated.
  uint32_t seed = 12345;
  const auto next = [&seed](uint32_t bound) {
    // Unsigned arithmetic wraps around by definition. The upper 16 bits are used because the low
    // bits of such a generator repeat after short periods. The bound must not be 0.
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % bound;
  };
  for (const refs::BookNameRecord& record : refs::BookNameRecords()) {
    SCOPED_TRACE(Utf8(record.languageTag.view()));
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    // Compiled once for each record and used for all its rounds.
    const std::unique_ptr<ScanPattern> compiled = ScanPattern::Compile(record.scanPattern.view(), status, parseError);
    ASSERT_NE(compiled, nullptr);
    for (int round = 0; round < 40; ++round) {
      std::u16string text;
      for (int piece = 0; piece < 40; ++piece) {
        // About one piece in three is a name; the others are the numbers, marks and spaces around
        // it, so names also land next to letters and digits.
        if (next(3) == 0) {
          const auto& names = record.bookNames[next(static_cast<uint32_t>(record.bookNames.size()))];
          // Draws from the first three names, so each book of a record must have at least three.
          std::u16string name(names[next(3)].view());
          if (next(4) == 0) {
            // Raises only the ASCII letters, where upper and lower case lie 0x20 apart ("a" 0x61,
            // "A" 0x41); other letters stay as they are.
            for (char16_t& c : name) c = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 0x20) : c;
          }
          text += name;
        } else {
          text += kPieces[next(std::size(kPieces))];
        }
      }
      SCOPED_TRACE(vestamar::test::readableText(text.c_str()));
      // Both sides use the same compiled expression, so a difference can only come from the choice
      // of positions. The test stops at the first one, with the text in the trace.
      ASSERT_EQ(CandidateFind(*compiled, text), PlainFind(compiled->regex(), text));
    }
  }
}

// ---------------------------------------------------------------------------
// The generated corpus of the King James Bible's shape.

class ScanCorpusTest : public BibleScanTextTest {
 protected:
  // Hides the function of the same name in the base class, so the base has to be called by hand.
  // That comes first, because it loads the reference data.
  static void SetUpTestSuite() {
    BibleScanTextTest::SetUpTestSuite();
    const refs::CRefMap& map = refs::TheRefMaps().RequireMap("Default");
    // The two functions tell the generator how many chapters a book has and how many verses a
    // chapter has, so the corpus follows the map instead of numbers of its own.
    const vestamar::test::CorpusVersification versification{
        [&map](int book) { return map.GetLastChapter(book); },
        [&map](int book, int chapter) { return map.GetLastVerse(book, chapter); }};
    // Built once and shared by the tests of the suite, since it holds over four million units. The
    // tests only read it.
    corpus_ = new vestamar::test::ScanCorpus(vestamar::test::makeScanCorpus(versification));
  }
  static void TearDownTestSuite() {
    delete corpus_;
    corpus_ = nullptr;
  }

  // Turns the references put into the corpus into hits. They get the default quality of 100, so
  // the scan has to report that too.
  static std::vector<Hit> Expected(const std::vector<vestamar::test::InjectedReference>& injected) {
    std::vector<Hit> hits;
    for (const auto& reference : injected) {
      hits.push_back(
          {reference.reference, static_cast<uint32_t>(reference.start), static_cast<uint32_t>(reference.length)});
    }
    return hits;
  }

  static vestamar::test::ScanCorpus* corpus_;
};
vestamar::test::ScanCorpus* ScanCorpusTest::corpus_ = nullptr;

TEST_F(ScanCorpusTest, HasTheShapeOfTheKingJamesBible) {
  std::size_t lines = 0;
  // Each comparison adds 0 or 1, which counts the line ends. 31,102 is the number of verses in the
  // King James Bible.
  for (char16_t c : corpus_->text) lines += c == u'\n';
  EXPECT_EQ(lines, 31'102u);
  EXPECT_GT(corpus_->text.size(), 4'000'000u);
  EXPECT_LT(corpus_->text.size(), 4'600'000u);
  // Keeps the scans below from passing on a corpus with hardly any references in it.
  EXPECT_GT(corpus_->english.size(), 300u);
  EXPECT_GT(corpus_->german.size(), 300u);
}

TEST_F(ScanCorpusTest, EnglishScanGivesExactlyTheEnglishReferences) {
  // Equality in both directions: no reference may be missing, and neither plain text nor the
  // German references may give an extra hit.
  EXPECT_EQ(Hits(scanner_, corpus_->text, u"en"), Expected(corpus_->english));
}

TEST_F(ScanCorpusTest, GermanScanFindsEveryGermanReference) {
  const std::vector<Hit> hits = Hits(scanner_, corpus_->text, u"de");
  for (const Hit& expected : Expected(corpus_->german)) {
    // Asks only that each German reference is among the hits, with the same place, length and
    // quality. Further hits, as from the English references in the same text, are allowed.
    EXPECT_NE(std::find(hits.begin(), hits.end(), expected), hits.end()) << testing::PrintToString(expected);
  }
}

// ICU's `find` with the pattern as the scan compiles it (groups that capture
// nothing; the trap text above holds it to the pattern as written).
TEST_F(ScanCorpusTest, CandidateSearchFindsWhatICUFinds) {
  // Relies on the English record being the first one.
  const std::u16string_view english = refs::BookNameRecords().front().scanPattern.view();
  UErrorCode status = U_ZERO_ERROR;
  UParseError parseError{};
  const std::unique_ptr<ScanPattern> compiled = ScanPattern::Compile(english, status, parseError);
  ASSERT_NE(compiled, nullptr);
  const Matches expected = PlainFind(compiled->regex(), corpus_->text);
  // An empty result on both sides would make the comparison below worthless.
  EXPECT_GT(expected.size(), 300u);
  EXPECT_EQ(CandidateFind(english, corpus_->text), expected);
}

}  // namespace
