// Bible Parse and MultiParse: references, ranges and lists read through the
// data type manager and directly, maps named in brackets converted through
// the reference converter, and the retry over the caller's languages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bible_test_support.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/datatypes/data_type_reference.h"
#include "core/unicode/wide_text.h"
#include "datatypes/bible/bible_parse_render.h"
#include "datatypes/manager/qel_data_type_manager.h"
#include "refs/maps/ref_maps.h"
#include "refs/ref/ref.h"
#include "refs/system/bible_reference_data.h"
#include "support/data_type_library.h"
#include "support/fake_file_manager.h"
#include "support/temp_home.h"

namespace {

using bible_test::RecordFor;
using bible_test::Utf16;
using bible_test::Utf8;
using DataTypeBibleImpl::CQelDataTypeBibleParseRender;

// The result for a null out pointer, as the component tests at the end expect it.
constexpr HRESULT kFailed = static_cast<HRESULT>(0x80000008u);

// One answer of Parse, with the score starting at -1, a value no test expects, so that a score
// left unwritten is noticed.
struct Parsed {
  std::string reference;  // "(null)" when none was handed out
  int32_t score = -1;
};

struct MultiParsed {
  std::vector<std::string> references;
  int32_t score = -1;
};

// The Default-map text of a verse that Synodal numbers book.chapter.verse.
std::string SynodalInDefault(int book, int chapter, int verse) {
  // Goes through the reference number: the Synodal map finds it, and CRef writes it in the default
  // numbering. The tests compute their expected text this way instead of writing converted verse
  // numbers down.
  refs::RefNumber number = 0;
  EXPECT_EQ(refs::TheRefMaps().RequireMap("Synodal").GetReferenceNumber(book, chapter, verse, number), 0);
  return refs::CRef(number).GetDataTypeReference();
}

// Runs the parser through the data type manager, over a "bible" type defined in a temporary home
// and a fake file manager. The language lists and map names in the tests therefore pass through
// the manager before they reach the component.
class BibleParseTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(refs::LoadBibleReferenceData()); }

  void SetUp() override {
    vestamar::test::DataTypeDefinition bible;
    bible.metadata = {{"", nullptr, {}, {}}};
    bible.parseRenderLanguages = {"en", "de", "fr", "zh", "th"};
    // The definition names the components by ProgID, which is how the manager gets from the type
    // name "bible" to the parser.
    bible.progId = CLSID_DataTypeBibleImpl_QelDataTypeBibleParseRender;
    bible.compareProgId = CLSID_DataTypeBibleImpl_QelDataTypeBibleCompare;
    vestamar::test::addDefinition(home_.root(), files_, u"bible", bible);
    manager_.SetFileManager(&files_);
  }

  // Parse returns S_OK even when the text could not be read, so callers look at the score and the
  // reference. The holder takes over the returned string.
  Parsed parse(const std::u16string& input, const char16_t* dataType = u"bible", const char16_t* language = u"en") {
    char16_t* reference = nullptr;
    Parsed parsed;
    EXPECT_EQ(manager_.Parse(dataType, input.c_str(), language, &reference, &parsed.score), S_OK) << Utf8(input);
    // A null reference is written as "(null)", to keep it apart from an empty string in the
    // comparisons.
    const WideStrArrayHolder held(reference);
    parsed.reference = held.get() ? Utf8(held.view()) : "(null)";
    return parsed;
  }

  MultiParsed multiParse(const std::u16string& input, const char16_t* dataType = u"bible",
                         const char16_t* language = u"en") {
    // The holder owns the count and the array that the call fills through its two slots.
    WideStrListHolder list;
    MultiParsed parsed;
    EXPECT_EQ(manager_.MultiParse(dataType, input.c_str(), language, list.countSlot(), list.textsSlot(),
                                  &parsed.score),
              S_OK)
        << Utf8(input);
    for (uint32_t i = 0; i < list.size(); ++i) parsed.references.push_back(Utf8(WideStrView(list[i])));
    return parsed;
  }

  vestamar::test::TempHome home_;
  vestamar::test::FakeFileManager files_;
  // Declared after files_, so it is destroyed first and its pointer to the file manager does not
  // outlive the object.
  DataTypeManager::CQelDataTypeManager manager_;
};

TEST_F(BibleParseTest, ParseReadsReferencesAndRanges) {
  struct Case {
    const char16_t* input;
    const char* reference;
    int32_t score;
  };
  // Blanks around the text are dropped, and a hyphen or an en dash joins a range. A range end
  // without a book takes it from the start: "John 3:16-18" ends at 64.3.18, and "4:2" brings its
  // own chapter. A score of 0 comes in two forms: numbers without a book give the bare type name,
  // while an unknown book gives the input text back.
  const Case cases[] = {
      {u"John 3:16", "bible.64.3.16", 100},
      {u"  John 3:16 ", "bible.64.3.16", 100},
      {u"John 3:16-18", "bible.64.3.16-64.3.18", 100},
      {u"John 3:16\u20134:2", "bible.64.3.16-64.4.2", 100},
      {u"John 3-4", "bible.64.3-64.4", 100},
      {u"John 3:16 - Acts 1:1", "bible.64.3.16-65.1.1", 100},
      {u"3:16", "bible", 0},
      {u"Foo 3:16", "Foo 3:16", 0},
      // A range must start from a book; two bare prefixes are not joined.
      {u"3:16-18", "bible", 0},
      // What stands before the brackets goes with them: 3:16 alone is read.
      {u"John [Synodal] 3:16", "bible+Synodal", 0},
      {u"[] John 3:16", "bible.64.3.16", 100},
  };
  for (const Case& c : cases) {
    const Parsed parsed = parse(c.input);
    EXPECT_EQ(parsed.reference, c.reference) << Utf8(c.input);
    EXPECT_EQ(parsed.score, c.score) << Utf8(c.input);
  }
}

TEST_F(BibleParseTest, ParseConvertsABracketedMapIntoTheRequestedOne) {
  // The map in brackets is the one asked for, so nothing is converted and nothing is deducted. The
  // answer keeps the spelling from the brackets, "Synodal", and not the one from the request.
  const Parsed same = parse(u"[Synodal] John 3:16", u"bible+synodal");
  EXPECT_EQ(same.reference, "bible+Synodal.64.3.16") << "the same map, compared without case";
  EXPECT_EQ(same.score, 100);

  // Psalm 9:39 in the Synodal numbering is another verse in the default map.
  const std::string expected = SynodalInDefault(19, 9, 39);
  // The verse must have different numbers in the two maps, or an answer without conversion would
  // pass.
  ASSERT_NE(expected, "bible.19.9.39");
  const Parsed converted = parse(u"[Synodal] Psalm 9:39");
  EXPECT_EQ(converted.reference, expected);
  // A full reading scores 100, and the conversion takes 10 off.
  EXPECT_EQ(converted.score, 90);
  EXPECT_EQ(parse(u"[Synodal] John 3:16").score, 90);

  // Text the converter does not take as a Bible reference stays as read,
  // rather than becoming the map's first verse.
  const Parsed unknown = parse(u"[Synodal] Foo 3:16");
  EXPECT_EQ(unknown.reference, "Foo 3:16");
  // The 10 for a conversion is not taken off here, so the score does not fall below 0.
  EXPECT_EQ(unknown.score, 0);
  // Without a book there is no verse to convert, and the answer still names the map from the
  // brackets, although the plain type was asked for.
  EXPECT_EQ(parse(u"[Synodal] 3:16").reference, "bible+Synodal");
}

// Entries are read from left to right, and each one fills in what it lacks from those before it.
// The score is the mean over the entries read, including those that yield no reference.
TEST_F(BibleParseTest, MultiParseReadsLists) {
  struct Case {
    const char16_t* input;
    const char16_t* language;
    std::vector<std::string> references;
    int32_t score;
  };
  // After "John 3:16", "18" takes book and chapter and "4:2" takes the book. "3:16; John 3:16"
  // hands out one reference but counts two readings, (0 + 100) / 2 = 50. In English "John 3,16" is
  // a list, so 16 becomes a chapter after chapter 3, while the German comma makes it a verse. The
  // empty entry in "John 3:16;;18" yields the bare book, yet 18 still belongs to chapter 3.
  // Separators at the end add no entry.
  const Case cases[] = {
      {u"John 3:16, 18; 4:2", u"en", {"bible.64.3.16", "bible.64.3.18", "bible.64.4.2"}, 100},
      {u"John 3:16;", u"en", {"bible.64.3.16"}, 100},
      {u"John 3:16 ;, ", u"en", {"bible.64.3.16"}, 100},
      {u"3:16; John 3:16", u"en", {"bible.64.3.16"}, 50},
      {u"Foo 1:1; John 3:16", u"en", {"Foo 1:1", "bible.64.3.16"}, 50},
      {u"John 3,16", u"en", {"bible.64.3", "bible.64.16"}, 100},
      {u"John 3:16;;18", u"en", {"bible.64.3.16", "bible.64", "bible.64.3.18"}, 100},
      {u"John 3:16-18; Acts 1:1-2:3", u"en", {"bible.64.3.16-64.3.18", "bible.65.1.1-65.2.3"}, 100},
      {u"Joh 3,16; 4,2", u"de", {"bible.64.3.16", "bible.64.4.2"}, 100},
      {u"3:16", u"en", {}, 0},
      {u";;", u"en", {}, 0},
  };
  for (const Case& c : cases) {
    const MultiParsed parsed = multiParse(c.input, u"bible", c.language);
    EXPECT_EQ(parsed.references, c.references) << Utf8(c.input);
    EXPECT_EQ(parsed.score, c.score) << Utf8(c.input);
  }
}

// A range whose start reads and whose end does not answers its start alone,
// scored as the mean of the two readings; one whose start does not read is
// not read at all. No answer mixes a reference with unread text.
TEST_F(BibleParseTest, ARangeWhoseEndDoesNotReadAnswersItsStartOrNothing) {
  struct Case {
    const char16_t* input;
    const char16_t* language;
    const char* reference;
    int32_t score;
  };
  // A start that reads and an end that does not give (100 + 0) / 2 = 50. One stray letter, as in
  // "Acts 1:1a", is enough to lose the end. Jude has a single chapter, so "Jude 5" is verse 5 of
  // chapter 1. When the start fails, a readable end such as "John 3:18" does not help: the whole
  // text comes back with its outer blanks removed and scores 0.
  const Case cases[] = {
      {u"John 3:16-Foo", u"en", "bible.64.3.16", 50},
      {u"John 3-Foo 4", u"en", "bible.64.3", 50},
      {u"John 3:16-Acts 1:1a", u"en", "bible.64.3.16", 50},
      {u"Jude 5\u2013Foo", u"en", "bible.86.1.5", 50},
      {u"Joh. 3,16-Xyz 4,2", u"de", "bible.64.3.16", 50},
      // The start does not read: the input stands as it is.
      {u"Foo 3:16-John 3:18", u"en", "Foo 3:16-John 3:18", 0},
      {u" Xyz 2,16-3,4 ", u"it", "Xyz 2,16-3,4", 0},
      {u"Xyz 2,16-3,4", u"de", "Xyz 2,16-3,4", 0},
  };
  for (const Case& c : cases) {
    const Parsed parsed = parse(c.input, u"bible", c.language);
    EXPECT_EQ(parsed.reference, c.reference) << Utf8(c.input);
    EXPECT_EQ(parsed.score, c.score) << Utf8(c.input);
    // Answers that begin with the type name must parse as a complete reference, which catches a
    // mixture such as a verse followed by "-Foo". Inputs handed back unread are exempt.
    if (parsed.reference.starts_with("bible")) {
      EXPECT_TRUE(DataTypeReference::Parse(parsed.reference)) << parsed.reference << " is no whole reference";
    }
  }

  struct ListCase {
    const char16_t* input;
    std::vector<std::string> references;
    int32_t score;
  };
  // A half-read range enters the list's mean with its own 50: (50 + 100) / 2 = 75 in the first
  // case. In the second, the unread range counts 0 and its text stays as one entry, so the mean is
  // 50.
  const ListCase lists[] = {
      {u"John 3:16-Foo; Acts 1:1", {"bible.64.3.16", "bible.65.1.1"}, 75},
      {u"Foo 1:1-2; John 3:16", {"Foo 1:1-2", "bible.64.3.16"}, 50},
      {u"John 3:16-18; Acts 1:1-Xyz 2", {"bible.64.3.16-64.3.18", "bible.65.1.1"}, 75},
  };
  for (const ListCase& c : lists) {
    const MultiParsed parsed = multiParse(c.input);
    EXPECT_EQ(parsed.references, c.references) << Utf8(c.input);
    EXPECT_EQ(parsed.score, c.score) << Utf8(c.input);
  }

  // Converted into the requested map like any reading, less 10.
  const Parsed converted = parse(u"[Synodal] Psalm 9:39-Foo");
  EXPECT_EQ(converted.reference, SynodalInDefault(19, 9, 39));
  // The half-read range scores 50, and the conversion takes 10 off.
  EXPECT_EQ(converted.score, 40);
}

TEST_F(BibleParseTest, MultiParseConvertsEachBracketedEntry) {
  const MultiParsed parsed = multiParse(u"[Synodal] Psalm 9:39; Foo 1:1; Psalm 9:38");
  // Stops the test here if the size is wrong, since the lines below index into the list.
  ASSERT_EQ(parsed.references.size(), 3u);
  EXPECT_EQ(parsed.references[0], SynodalInDefault(19, 9, 39));
  EXPECT_EQ(parsed.references[1], "Foo 1:1") << "not a Bible reference: stays as read";
  // The map named before the first entry holds for the rest of the list, also after an entry that
  // could not be read.
  EXPECT_EQ(parsed.references[2], SynodalInDefault(19, 9, 38));
  // 200 / 3 is cut to 66, and the 10 comes off once for the whole list, which leaves 56.
  EXPECT_EQ(parsed.score, 66 - 10) << "the mean of 100, 0, 100, less 10 for the bracket";

  const MultiParsed same = multiParse(u"[synodal] Psalm 9:39", u"bible+Synodal");
  // As in Parse, the answer keeps the spelling of the map from the brackets.
  EXPECT_EQ(same.references, std::vector<std::string>{"bible+synodal.19.9.39"});
  // Parse behaves differently: it gives 100 when the map in brackets is already the requested one.
  EXPECT_EQ(same.score, 90) << "a bracketed list scores 10 less even when nothing was converted";
}

TEST_F(BibleParseTest, RetriesTheRestOfTheLanguageList) {
  // The German record comes first and does not read this text, so the rest of the list, "en", is
  // tried and gives a full score.
  const Parsed parsed = parse(u"John 3:16", u"bible", u"de en");
  EXPECT_EQ(parsed.reference, "bible.64.3.16");
  EXPECT_EQ(parsed.score, 100);
  const MultiParsed list = multiParse(u"John 3:16, 18", u"bible", u"de en");
  // The comma shows which language answered: the German record uses it between chapter and verse,
  // the English one between entries.
  EXPECT_EQ(list.references, (std::vector<std::string>{"bible.64.3.16", "bible.64.3.18"})) << "read as English";
  // Nothing reads in any language: the last attempt stands.
  EXPECT_EQ(parse(u"Foo 3:16", u"bible", u"de fr en").reference, "Foo 3:16");
  EXPECT_EQ(parse(u"Foo 3:16", u"bible", u"de fr en").score, 0);
}

// Each record reads back what it writes: a reference, a range and a list.
TEST(BibleParseRecords, EveryRecordReadsItsOwnMediumNames) {
  // Uses the component directly, without the manager, and asks for each record by its own tag. A
  // new record is covered as soon as it is in the table.
  for (const refs::BookNameRecord& record : refs::BookNameRecords()) {
    const std::u16string tag(record.languageTag.view());
    CQelDataTypeBibleParseRender component;
    // A verse, a range that crosses chapters and a whole chapter. The range makes the record's
    // chapter-verse separator appear on both sides of the dash.
    for (const char16_t* reference : {u"bible.64.3.16", u"bible.64.3.16-64.4.2", u"bible.1.2"}) {
      WideStrArrayHolder text;
      // Render writes the reference in the record's language and Parse must turn that text back
      // into the same reference. A separator or book name that one side writes and the other does
      // not accept fails here.
      ASSERT_EQ(component.Render(reference, tag.c_str(), u"medium", text.receive()), S_OK);
      WideStrArrayHolder parsed;
      int32_t score = 0;
      ASSERT_EQ(component.Parse(u"bible", text.get(), tag.c_str(), parsed.receive(), &score), S_OK);
      EXPECT_EQ(parsed.view(), std::u16string_view(reference)) << Utf8(tag) << ": " << Utf8(text.view());
      EXPECT_EQ(score, 100) << Utf8(tag);
    }
    // Two different books, so the second entry has to be recognised by its own name and cannot
    // lean on the first.
    const char16_t* const list[] = {u"bible.64.3.16", u"bible.65.1.1"};
    WideStrArrayHolder text;
    ASSERT_EQ(component.MultiRender(2, list, tag.c_str(), u"medium", text.receive()), S_OK);
    WideStrListHolder parsed;
    int32_t score = 0;
    ASSERT_EQ(component.MultiParse(u"bible", text.get(), tag.c_str(), parsed.countSlot(), parsed.textsSlot(), &score),
              S_OK);
    // Splitting at the wrong character would give another count; the rendered text in the message
    // shows where.
    ASSERT_EQ(parsed.size(), 2u) << Utf8(tag) << ": " << Utf8(text.view());
    EXPECT_EQ(WideStrView(parsed[0]), list[0]) << Utf8(tag);
    EXPECT_EQ(WideStrView(parsed[1]), list[1]) << Utf8(tag);
    EXPECT_EQ(score, 100) << Utf8(tag);
  }
}

TEST(BibleParseRecords, NativeNumeralsAndOtherSeparators) {
  CQelDataTypeBibleParseRender component;
  // Joins the reference and the score with a blank, so that one comparison checks both.
  const auto parse = [&](const std::u16string& input, const char16_t* language) {
    WideStrArrayHolder parsed;
    int32_t score = 0;
    EXPECT_EQ(component.Parse(u"bible", input.c_str(), language, parsed.receive(), &score), S_OK);
    return Utf8(parsed.view()) + " " + std::to_string(score);
  };
  // The numerals stand for 3 and 16.
  EXPECT_EQ(parse(u"約翰福音三:十六", u"zh"), "bible.64.3.16 100");
  // Chapter numeral and verse digits follow each other without a separator, and the change of
  // script alone divides 3 from 16. The range end is a numeral again, 18.
  EXPECT_EQ(parse(u"約翰福音三16-十八", u"zh"), "bible.64.3.16-64.3.18 100");

  // Thai input: the record's own book name with Thai digits.
  WideStrArrayHolder thai;
  ASSERT_EQ(component.Render(u"bible.64.3.16", u"th", u"medium", thai.receive()), S_OK);
  std::u16string thaiInput(thai.view());
  for (char16_t& unit : thaiInput) {
    // The Thai digits are contiguous from U+0E50, so the distance from '0' carries over: '3'
    // becomes U+0E53.
    if (unit >= u'0' && unit <= u'9') unit = static_cast<char16_t>(0x0E50 + (unit - u'0'));
  }
  // Proves that digits were replaced; otherwise the test would only parse the rendered text again.
  ASSERT_NE(thaiInput, thai.view());
  EXPECT_EQ(parse(thaiInput, u"th"), "bible.64.3.16 100") << Utf8(thaiInput);

  // The French record has a comma between book and chapter and a dot between chapter and verse.
  EXPECT_EQ(parse(u"Jean,3.16", u"fr"), "bible.64.3.16 100");
}

TEST(BibleParseComponent, EmptyInputsAndNullOutPointers) {
  CQelDataTypeBibleParseRender component;
  // Start values that a correct call has to overwrite with null and 0. The pointer is only
  // compared and never followed.
  char16_t* reference = reinterpret_cast<char16_t*>(0x1);
  int32_t score = 7;
  // A missing data type or text is no error: the call succeeds with no reference and a score of 0.
  EXPECT_EQ(component.Parse(nullptr, u"John 3:16", u"en", &reference, &score), S_OK);
  EXPECT_EQ(reference, nullptr);
  EXPECT_EQ(score, 0);
  score = 7;
  EXPECT_EQ(component.Parse(u"bible", u"", u"en", &reference, &score), S_OK);
  EXPECT_EQ(reference, nullptr);
  EXPECT_EQ(score, 0);
  // A missing out pointer, by contrast, fails the call, whichever of them it is.
  EXPECT_EQ(component.Parse(u"bible", u"John 3:16", u"en", nullptr, &score), kFailed);
  EXPECT_EQ(component.Parse(u"bible", u"John 3:16", u"en", &reference, nullptr), kFailed);
  EXPECT_EQ(reference, nullptr);

  // The same rules for lists, where the count has to be written as well: no entries means a count
  // of 0 and a null array, not an empty allocated one.
  uint32_t count = 9;
  char16_t** references = reinterpret_cast<char16_t**>(0x1);
  score = 7;
  EXPECT_EQ(component.MultiParse(u"", u"John 3:16", u"en", &count, &references, &score), S_OK);
  EXPECT_EQ(references, nullptr);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(score, 0);
  EXPECT_EQ(component.MultiParse(u"bible", nullptr, u"en", &count, &references, &score), S_OK);
  EXPECT_EQ(references, nullptr);
  // When the count cannot be returned, no array may be handed out either, since the caller would
  // not know its length.
  EXPECT_EQ(component.MultiParse(u"bible", u"John 3:16", u"en", nullptr, &references, &score), kFailed);
  EXPECT_EQ(references, nullptr);
  EXPECT_EQ(component.MultiParse(u"bible", u"John 3:16", u"en", &count, nullptr, &score), kFailed);
  EXPECT_EQ(component.MultiParse(u"bible", u"John 3:16", u"en", &count, &references, nullptr), kFailed);
}

TEST(BibleParseComponent, TheArrayGrowsInBlocksOfFive) {
  CQelDataTypeBibleParseRender component;
  // Counts on both sides of each block edge, 5 and 6, 10 and 11, 15 and 16, plus a single entry
  // and one count inside a later block.
  for (int entries : {1, 5, 6, 10, 11, 15, 16, 23}) {
    std::u16string input = u"John 1:1";
    // Builds "John 1:1, 2, 3" and so on; each bare number is a verse of chapter 1, so entry n must
    // read as verse n.
    for (int i = 2; i <= entries; ++i) input += u", " + Utf16(std::to_string(i));
    WideStrListHolder list;
    int32_t score = 0;
    ASSERT_EQ(component.MultiParse(u"bible", input.c_str(), u"en", list.countSlot(), list.textsSlot(), &score), S_OK);
    ASSERT_EQ(list.size(), static_cast<uint32_t>(entries));
    // The last entry is the one stored after the final growth, so it shows whether the array
    // really had room for it.
    EXPECT_EQ(WideStrView(list[static_cast<uint32_t>(entries - 1)]),
              Utf16("bible.64.1." + std::to_string(entries)));
    EXPECT_EQ(score, 100);
  }
}

}  // namespace
