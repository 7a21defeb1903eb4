// Data types made of templates: definitions naming the Diesel-template
// implementation, parsed and rendered through the data type manager, and the
// implementation's own answers where the manager does not pass them on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/com/wide_str.h"
#include "core/log/log.h"
#include "core/xml/xml_dom.h"
#include "datatypes/manager/qel_data_type.h"
#include "datatypes/manager/qel_data_type_manager.h"
#include "datatypes/stock/diesel_parse_render.h"
#include "datatypes/stock/diesel_template_text.h"
#include "datatypes/stock/string_data_type.h"
#include "diesel/interp/diesel_exception.h"
#include "support/captured_log.h"
#include "support/diesel_template_types.h"
#include "support/fake_file_manager.h"
#include "support/recorded_assertions.h"
#include "support/taken_text.h"
#include "support/temp_home.h"

namespace {

using DataTypeStockImpl::CQelDataTypeStandardDieselParseRender;
using vestamar::test::DieselTemplateTypes;
using vestamar::test::RecordedAssertions;

// Given to TakeText as the text for a null result, so expectations can tell "no text at all" from
// an empty string. Both occur: "plain.5" renders as empty text, a null reference as null.
constexpr std::u16string_view kNull = u"(null)";

// Casts each 16-bit unit to one char, so only ASCII survives. That is enough for failure messages
// and traces; comparisons use the UTF-16 text itself.
std::string DieselNarrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// Searches the fixture list by name and returns a reference into the matching entry, so the list
// from DieselTemplateTypes() must outlive the call. An unknown name throws instead of yielding
// empty settings, which would let a misspelt test run against nothing.
const std::string& SettingsOf(std::u16string_view name) {
  for (const auto& type : DieselTemplateTypes()) {
    if (type.name == name) return type.settings;
  }
  throw std::logic_error("no fixture type " + DieselNarrow(name));
}

// An implementation initialised directly, as the manager would, from the
// settings of a fixture type or from settings of its own.
class StandaloneType {
 public:
  explicit StandaloneType(std::u16string_view name) : StandaloneType(SettingsOf(name)) {}
  explicit StandaloneType(const std::string& settings) {
    // Init takes one element, so the settings are wrapped in a single root and that root is handed
    // over. Settings may therefore hold several sibling elements.
    std::string xml = "<parse-render-impl>" + settings + "</parse-render-impl>";
    document_ = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0);
    element_ = document_.GetDocumentElement();
    // EXPECT rather than ASSERT, because a fatal gtest assertion returns from its function and
    // cannot be used in a constructor. A failed Init is reported, but the test carries on with an
    // uninitialised object.
    EXPECT_EQ(impl.Init(static_cast<IUnknown*>(&dataType_), &element_), S_OK);
  }

  // Expects S_OK whatever the reference is. Tests that want an error code or an exception call
  // impl.Render directly instead.
  std::u16string render(const char16_t* reference) {
    char16_t* text = nullptr;
    EXPECT_EQ(impl.Render(reference, u"en", u"", &text), S_OK);
    return vestamar::test::TakeText(text, kNull);
  }

  CQelDataTypeStandardDieselParseRender impl;

 private:
  // Handed to Init as the owner that supplies the metadata. Without a suitable one Init answers
  // E_FAIL, as InitSucceedsOnceWithAnElementAndAMetadataOwner shows.
  DataTypeManager::CQelDataType dataType_;
  XmlDom::XmlDocument document_;
  XmlDom::XmlElement element_;
};

class DieselTemplateTypeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // All fixture types are put into files_ before the manager is given it, so a test can name any
    // of them without further setup.
    for (const auto& type : DieselTemplateTypes()) {
      vestamar::test::addDieselTemplateType(home_.root(), files_, type.name, type.settings);
    }
    manager_.SetFileManager(&files_);
  }

  struct Parsed {
    std::u16string reference;
    // No case expects a score of -1, so a Parse that leaves the score unwritten shows up as a
    // mismatch rather than passing for a 0.
    int32_t score = -1;
  };
  Parsed parse(const char16_t* type, const char16_t* input) {
    char16_t* reference = nullptr;
    Parsed parsed;
    // Input that no method matches is still S_OK. The miss shows only in the null reference and
    // the score of 0.
    EXPECT_EQ(manager_.Parse(type, input, u"en", &reference, &parsed.score), S_OK) << DieselNarrow(input);
    parsed.reference = vestamar::test::TakeText(reference, kNull);
    return parsed;
  }

  std::u16string render(const char16_t* reference, const char16_t* language = u"en", const char16_t* style = u"") {
    char16_t* text = nullptr;
    EXPECT_EQ(manager_.Render(reference, language, style, &text), S_OK) << DieselNarrow(reference);
    return vestamar::test::TakeText(text, kNull);
  }

  vestamar::test::TempHome home_;
  vestamar::test::FakeFileManager files_;
  DataTypeManager::CQelDataTypeManager manager_;
};

// A request may try several methods and the highest score wins: for "score" the 80 replaces the
// earlier 60. A certain match at 100 ends the search. For a range, start and end are parsed
// separately and then joined: "iv-ix" gives 4 and 9, hence "page.4-9". If the end yields nothing
// the start stands alone, and if the start fails the whole input does.
TEST_F(DieselTemplateTypeTest, ParseKeepsTheBestMethodAndJoinsRanges) {
  const struct {
    const char16_t* type;
    const char16_t* input;
    std::u16string_view reference;
    int32_t score;
  } cases[] = {
      {u"num+x", u"12", u"num+x.12", 100},
      {u"num", u"ab", kNull, 0},  // the surplus template "^(.*)$" is never tried
      {u"num", u"-5", kNull, 0},   // an empty start matches nothing
      {u"num+x", u"3-7", u"num+x.3-7", 100},
      {u"num", u"12-x", u"num.12", 100},  // an end that reads nothing is no range
      {u"page", u"xiv", u"page.14", 100},
      {u"page", u"iv-ix", u"page.4-9", 100},
      {u"page", u"xiv2", kNull, 0},
      {u"score", u"ab", u"score.eighty", 80},  // 60 first, then 80
      {u"first", u"5", u"first.5", 100},       // the second map would fail if it ran
      {u"punct", u"a,b)", u"punct.ok", 100},   // "," and ")" reach Match as typed
      {u"book", u"Genesis 3", u"book.1.3", 100},
      {u"book", u"2. Mose 4", u"book.2.4", 100},
      {u"verse", u"1:2-5", u"verse.1.2-1.5", 100},  // the end's chapter comes from the start
      {u"sub+abc", u"q", u"sub+abc.abc:q", 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(DieselNarrow(c.type) + " " + DieselNarrow(c.input));
    const Parsed parsed = parse(c.type, c.input);
    EXPECT_EQ(parsed.reference, c.reference) << DieselNarrow(parsed.reference);
    EXPECT_EQ(parsed.score, c.score);
  }
}

// A range renders both sides and leaves out what the end shares with the start: 1.2-1.5 becomes
// "1:2-5", while 1.2-2.3 keeps its chapter and becomes "1:2-2:3". The style may list several
// words, and an unknown one is passed over, so "tiny long" picks the long title. The language
// "de-CH" finds the titles given for "de".
TEST_F(DieselTemplateTypeTest, RenderShowsTheMarkedPartsAndRanges) {
  const struct {
    const char16_t* reference;
    const char16_t* language;
    const char16_t* style;
    std::u16string_view text;
  } cases[] = {
      {u"num+x.12", u"en", u"", u"12"},
      {u"page.14", u"en", u"", u"xiv"},
      {u"page.4-9", u"en", u"", u"iv-ix"},
      {u"book.1.3", u"en", u"long", u"Genesis 3"},
      {u"book.1.3", u"en", u"short", u"Gen 3"},
      {u"book.2.1", u"de", u"short", u"2Mo 1"},
      {u"book.2.1", u"de", u"long", u"2. Mose 1"},
      {u"book.2.1", u"de-CH", u"tiny long", u"2. Mose 1"},
      {u"verse.1.2-1.5", u"en", u"", u"1:2-5"},
      {u"verse.1.2-2.3", u"en", u"", u"1:2-2:3"},
      {u"verse.1.2-1.2", u"en", u"", u"1:2-"},  // sides that agree end in "-"
      {u"verse.1.2", u"en", u"", u"1:2"},
      {u"verse.1..2", u"en", u"", u"1:"},  // an empty piece is a field
      {u"hash.3.4", u"en", u"", u"3^4"},   // "#" marks, "^" is text
      {u"sub+zz.1", u"en", u"", u"zz"},
      {u"plain.5", u"en", u"", u""},                  // output without markers shows nothing
      {u"norender.5", u"en", u"", u"norender.5"},     // empty output shows the reference
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(DieselNarrow(c.reference) + " " + DieselNarrow(c.language) + " " + DieselNarrow(c.style));
    EXPECT_EQ(render(c.reference, c.language, c.style), c.text);
  }
}

// The score is the integer mean over all pieces, with failed ones counted as 0: 200 / 3 gives 66.
// Failed pieces keep their place in the list as null, so positions still match the input. An empty
// piece before a comma counts, as in ",7", where (0 + 100) / 2 gives 50.
TEST_F(DieselTemplateTypeTest, MultiParseReadsCommaSeparatedPieces) {
  const struct {
    const char16_t* input;
    std::vector<std::u16string_view> references;
    int32_t score;
  } cases[] = {
      {u"1,x,2", {u"num.1", kNull, u"num.2"}, 66},  // (100 + 0 + 100) / 3
      {u"1,2,", {u"num.1", u"num.2"}, 100},         // a trailing comma adds no piece
      {u",7", {kNull, u"num.7"}, 50},
      {u"3-4, 5", {u"num.3-4", kNull}, 50},  // pieces are not trimmed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(DieselNarrow(c.input));
    uint32_t count = 0;
    char16_t** references = nullptr;
    int32_t score = -1;
    ASSERT_EQ(manager_.MultiParse(u"num", c.input, u"en", &count, &references, &score), S_OK);
    // The holder takes the list before the size check, because a failing ASSERT_EQ leaves the test
    // at once.
    const WideStrListHolder held(references, count);
    ASSERT_EQ(count, c.references.size());
    for (uint32_t i = 0; i < count; ++i) {
      // The null test must come first, since building a string_view from a null pointer is
      // undefined.
      EXPECT_EQ(references[i] == nullptr ? kNull : std::u16string_view(references[i]), c.references[i]) << i;
    }
    EXPECT_EQ(score, c.score);
  }
}

// References are rendered one by one, so the range is shortened on its own before the comma is
// added: 3.4-3.9 becomes "3:4-9". No space follows the comma.
TEST_F(DieselTemplateTypeTest, MultiRenderJoinsWithCommas) {
  const char16_t* const references[] = {u"verse.1.2", u"verse.3.4-3.9"};
  char16_t* text = nullptr;
  ASSERT_EQ(manager_.MultiRender(2, references, u"en", u"", &text), S_OK);
  EXPECT_EQ(vestamar::test::TakeText(text, kNull), u"1:2,3:4-9");
}

// Called through the manager, an exception from the implementation arrives as E_FAIL with the
// outputs cleared. The score starts at -1, so the final 0 proves it was written. The direct calls
// in DieselErrorsLeaveParseAndRenderButNotTheMultiOperations see the exception itself.
TEST_F(DieselTemplateTypeTest, DieselErrorsInParseAndRenderReachTheManager) {
  char16_t* reference = nullptr;
  int32_t score = -1;
  // "x" fails the certain method, so the map calling an unknown macro runs.
  EXPECT_EQ(manager_.Parse(u"first", u"x", u"en", &reference, &score), E_FAIL);
  EXPECT_EQ(reference, nullptr);
  EXPECT_EQ(score, 0);
  char16_t* text = nullptr;
  EXPECT_EQ(manager_.Render(u"broken.1", u"en", u"", &text), E_FAIL);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(parse(u"first", u"5").reference, u"first.5") << "the object still serves";
}

// Caller text comes in two ways, as the input and as the subtype behind "+" in the type name. Both
// must end up in the reference character for character, or match nothing. All cases share one
// manager, so a macro redefined by one would also disturb those after it.
TEST_F(DieselTemplateTypeTest, CallerTextNeverRunsAMacro) {
  const struct {
    const char16_t* type;
    const char16_t* input;
    std::u16string_view reference;
  } cases[] = {
      {u"num", u"$(define,if,x)", kNull},
      {u"num", u"$(NoSuchMacro)", kNull},  // would throw if it ran
      {u"sub", u"$(define,if,x)", u"sub.:$(define,if,x)"},
      {u"num+$(define,if,x)", u"12", u"num+$(define,if,x).12"},
      {u"sub+$(NoSuchMacro)", u"q", u"sub+$(NoSuchMacro).$(NoSuchMacro):q"},
      {u"num", u"1$", kNull},
      {u"num", u"(1)", kNull},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(DieselNarrow(c.type) + " " + DieselNarrow(c.input));
    EXPECT_EQ(parse(c.type, c.input).reference, c.reference);
    // A redefined "if" would change every later parse.
    const Parsed after = parse(u"num", u"12");
    EXPECT_EQ(after.reference, u"num.12");
    EXPECT_EQ(after.score, 100);
  }
}

TEST_F(DieselTemplateTypeTest, UnusableTitleNumbersAreSkippedAndLogged) {
  // The capture has to exist before the first render, or messages logged while the titles are read
  // would be missed. Zero, a non-number and a negative number must each be reported, while the
  // usable titles still render.
  const vestamar::test::CapturedLog log(kLogError, vestamar::test::CapturedLog::StandardError::kSwallow);
  EXPECT_EQ(render(u"book.1.1", u"en", u"short"), u"Gen 1");
  EXPECT_EQ(render(u"book.2.1", u"en", u"short"), u"Exod 1");
  for (const char* number : {"\"0\"", "\"x\"", "\"-3\""}) {
    EXPECT_NE(log.text().find(std::string("has no usable number ") + number), std::string::npos)
        << number << "\n" << log.text();
  }
}

TEST(DieselTemplateType, AMethodWithoutEndPairRunsEmptyAndIsReported) {
  // Recording starts before the type is built, so an assertion raised during Init would also
  // appear in the list and fail the exact comparison below.
  const RecordedAssertions assertions;
  StandaloneType type(u"single");
  char16_t* reference = nullptr;
  int32_t score = 0;
  ASSERT_EQ(type.impl.Parse(u"single", u"3-7", u"en", &reference, &score), S_OK);
  EXPECT_EQ(vestamar::test::TakeText(reference, kNull), u"single.3") << "the empty end attempt adds no range";
  EXPECT_EQ(score, 100);
  // Compares the asserted expression as literal text and expects it exactly once. Renaming a
  // variable in that expression in the implementation means changing this string too.
  EXPECT_EQ(assertions.expressions(),
            std::vector<std::string>{"m_Scheme.GetParseEndMethod(nParseIndex, strTemplate, strMap)"});
}

// The first '.' ends the type name, and only a '-' after it can split a range. A missing field
// renders as -1, hence "-1:-1" when there are none. This differs from an empty field, which
// renders as nothing: "verse.1..2" gives "1:". Empty and null references succeed with a null text.
TEST(DieselTemplateType, RenderSplitsAtTheFirstDotAndTheDashBehindIt) {
  StandaloneType type(u"verse");
  EXPECT_EQ(type.render(u"verse"), u"-1:-1") << "no '.': no fields";
  EXPECT_EQ(type.render(u"verse."), u"-1:-1");
  EXPECT_EQ(type.render(u"v-x.1.2-1.3"), u"1:2-3") << "a '-' in the name is not the range's";
  EXPECT_EQ(type.render(u""), kNull);
  EXPECT_EQ(type.render(nullptr), kNull);
}

TEST(DieselTemplateType, DieselErrorsLeaveParseAndRenderButNotTheMultiOperations) {
  StandaloneType first(u"first");
  char16_t* reference = nullptr;
  int32_t score = 0;
  EXPECT_THROW(first.impl.Parse(u"first", u"x", u"en", &reference, &score), Diesel::DieselException);
  // Starts at 9 so that the 0 expected below proves the count was reset. The first piece, "5",
  // parses, but the failure of "x" discards the whole list.
  uint32_t count = 9;
  char16_t** references = nullptr;
  EXPECT_EQ(first.impl.MultiParse(u"first", u"5,x", u"en", &count, &references, &score), E_FAIL);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(references, nullptr);
  EXPECT_EQ(score, 0);
  EXPECT_EQ(first.impl.MultiParse(u"first", u"5,x", u"en", nullptr, &references, &score), E_FAIL);
  // A null place for the reference is answered by throwing a long, not a DieselException and not a
  // returned code. "5" would otherwise parse without error.
  EXPECT_THROW(first.impl.Parse(u"first", u"5", u"en", nullptr, &score), long);

  StandaloneType broken(u"broken");
  EXPECT_THROW(broken.impl.Render(u"broken.1", u"en", u"", &reference), Diesel::DieselException);
  const char16_t* const list[] = {u"broken.1", u"broken.2"};
  char16_t* text = nullptr;
  EXPECT_EQ(broken.impl.MultiRender(2, list, u"en", u"", &text), E_FAIL);
  EXPECT_EQ(text, nullptr);
  // An empty list is a success with a null text, unlike the E_FAIL above, although the outputs
  // look the same.
  EXPECT_EQ(broken.impl.MultiRender(0, list, u"en", u"", &text), S_OK);
  EXPECT_EQ(text, nullptr);
}

// The order of calls matters: Parse before Init throws, a refused Init may be repeated with better
// arguments, and a second Init after a success is refused without harming the first.
TEST(DieselTemplateType, InitSucceedsOnceWithAnElementAndAMetadataOwner) {
  std::string xml = "<parse-render-impl>" + SettingsOf(u"num") + "</parse-render-impl>";
  const XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0);
  const XmlDom::XmlElement element = document.GetDocumentElement();
  DataTypeManager::CQelDataType dataType;
  DataTypeStockImpl::CQelDataTypeNullImpl noMetadata;

  CQelDataTypeStandardDieselParseRender impl;
  char16_t* reference = nullptr;
  int32_t score = 0;
  EXPECT_THROW(impl.Parse(u"num", u"1", u"en", &reference, &score), long) << "not initialised";
  EXPECT_EQ(impl.Init(&dataType, nullptr), E_INVALIDARG);
  // A valid pointer to an element that holds nothing is refused just like a null pointer.
  const XmlDom::XmlElement nullElement;
  EXPECT_EQ(impl.Init(&dataType, &nullElement), E_INVALIDARG);
  EXPECT_EQ(impl.Init(&noMetadata, &element), E_FAIL);
  EXPECT_EQ(impl.Init(nullptr, &element), E_FAIL);
  ASSERT_EQ(impl.Init(&dataType, &element), S_OK) << "the failures left it uninitialised";
  EXPECT_EQ(impl.Init(&dataType, &element), E_UNEXPECTED);
  ASSERT_EQ(impl.Parse(u"num", u"1", u"en", &reference, &score), S_OK);
  EXPECT_EQ(vestamar::test::TakeText(reference, kNull), u"num.1");

  // Starts non-null so that the check below proves a refused QueryInterface clears the pointer.
  void* answer = &impl;
  EXPECT_EQ(impl.QueryInterface(IID_IQelDataTypeCompare, &answer), E_NOINTERFACE);
  EXPECT_EQ(answer, nullptr);
}

// The loop repeats an empty text, so its length, and with it the parsed field, is 0, giving "c.0".
TEST(DieselTemplateType, OneRequestSharesOneWorkBudget) {
  // Six hundred loop turns per evaluation: one fits a budget of a thousand
  // calls, the second method's loop no longer does.
  const std::string costly = "$(IfGroup,1,$(Length,$(Repeat,600,)))$(IfGroup,5,)";
  StandaloneType one(vestamar::test::DieselTemplateSettings({{"^(a)$", costly}}, "^$(Field,1)^"));
  StandaloneType two(vestamar::test::DieselTemplateSettings({{"^(a)$", costly}, {"^(a)$", costly}}, "^$(Field,1)^"));
  one.impl.SetRequestLimits(1000, 1000);
  two.impl.SetRequestLimits(1000, 1000);

  char16_t* reference = nullptr;
  int32_t score = 0;
  // Two requests of 600 turns would exceed 1000 together, so the second succeeds only if the count
  // was reset in between.
  for (int request = 0; request < 2; ++request) {  // each request starts afresh
    ASSERT_EQ(one.impl.Parse(u"c", u"a", u"en", &reference, &score), S_OK);
    EXPECT_EQ(vestamar::test::TakeText(reference, kNull), u"c.0");
    EXPECT_EQ(score, 50);
  }
  try {
    // Two methods in one request need 1200 turns against a limit of 1000. The error code is
    // checked as well, so that some other Diesel error cannot pass for the exhausted budget.
    two.impl.Parse(u"c", u"a", u"en", &reference, &score);
    ADD_FAILURE() << "the second method ran on a budget of its own";
  } catch (const Diesel::DieselException& error) {
    EXPECT_EQ(error.GetCode(), Diesel::kDieselTooManyIterations);
  }
  // A MultiParse is one request: the second piece's loop is refused.
  uint32_t count = 0;
  char16_t** references = nullptr;
  EXPECT_EQ(one.impl.MultiParse(u"c", u"a", u"en", &count, &references, &score), S_OK);
  // Takes the first list before the next call reuses both variables.
  const WideStrListHolder held(references, count);
  EXPECT_EQ(one.impl.MultiParse(u"c", u"a,a", u"en", &count, &references, &score), E_FAIL);
}

TEST(DieselTemplateType, AFieldMarkerIsOneCharacter) {
  // With the section sign as marker, "^" loses its special meaning and comes out as text between
  // the two fields: "1^2".
  StandaloneType section("<data fieldmarker='\u00A7'><render><template>\u00A7$(Field,1)\u00A7^\u00A7$(Field,2)"
                         "\u00A7</template></render></data>");
  EXPECT_EQ(section.render(u"s.1.2"), u"1^2");
  // Outside the Basic Multilingual Plane a marker would be half a character.
  const vestamar::test::CapturedLog log(kLogError, vestamar::test::CapturedLog::StandardError::kSwallow);
  StandaloneType astral("<data fieldmarker='\U0001D11E'><render><template>^$(Field,1)^</template></render></data>");
  EXPECT_EQ(astral.render(u"s.7"), u"7") << "the default marker";
  EXPECT_NE(log.text().find("is not one 16-bit unit"), std::string::npos) << log.text();
}

// The end loses its type name and, if it has fewer fields than the start, is filled up from the
// front with the start's: "b.x.y.2" and "b.5" give three fields each, "x.y.5" for the end. Shared
// fields are kept here; shortening them is left to rendering.
TEST(DieselTemplateText, RangesKeepTheEndInFull) {
  const struct {
    std::u16string_view start;
    std::u16string_view end;
    std::u16string_view joined;
  } cases[] = {
      {u"b.1.2", u"b.1.5", u"b.1.2-1.5"},
      {u"b.1.2", u"b.5", u"b.1.2-1.5"},        // the end's missing chapter from the start
      {u"b.x.y.2", u"b.5", u"b.x.y.2-x.y.5"},  // non-numeric leading fields too
      {u"b.x.2", u"b.z.5", u"b.x.2-z.5"},
      {u"b.1", u"b.2.3", u"b.1-2.3"},          // a longer end as it stands
      {u"b.1.2", u"b.", u"b.1.2"},             // an end without fields is no range
      {u"b.1.2", u"b", u"b.1.2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DataTypeStockImpl::JoinRange(c.start, c.end).view(), c.joined) << DieselNarrow(c.joined);
  }
}

}  // namespace
