// Requests by data-type name: the implementation a definition names answers
// them, created once and kept; where none does, or it declines, the manager's
// own answers keep callers working.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/com/wide_str.h"
#include "core/log/log.h"
#include "datatypes/manager/qel_data_type_manager.h"
#include "support/captured_log.h"
#include "support/data_type_library.h"
#include "support/heap_watch.h"
#include "support/taken_text.h"
#include "support/temp_home.h"
#include "test_implementations.h"

namespace {

using DataTypeManager::CQelDataTypeManager;
using vestamar::test::Counting;
using vestamar::test::DataTypeDefinition;
using vestamar::test::FakeFileManager;

// The texts of a handed-out array, freed.
std::vector<std::u16string> TakeTexts(char16_t** texts, uint32_t count) {
  // Takes over both levels of the allocation: each text and then the array that held them. The
  // caller must not touch the array afterwards, so any check on its slots has to come first.
  std::vector<std::u16string> taken;
  for (uint32_t i = 0; i < count; ++i) {
    // A std::u16string cannot be built from a null pointer, so a null slot is recorded as an empty
    // text; delete[] on null does nothing.
    taken.emplace_back(texts[i] ? texts[i] : u"");
    delete[] texts[i];
  }
  delete[] texts;
  return taken;
}

// A manager that was never given a file manager: no definitions, so every
// request takes the manager's own answer.
class FallbackTest : public ::testing::Test {
 protected:
  // SetFileManager is deliberately not called in this fixture. Calling it would let definitions
  // answer and the tests below would no longer show the manager's own rules.
  CQelDataTypeManager manager_;
};

// The manager's own reading is a prefix test: the input must start with the data-type name and go
// on with '.'. So "strongs+h.430" passes for "strongs+h", while "strongs+hx430" has the prefix but
// the wrong next unit, and a bare "430" is never completed to a reference. Reading nothing is
// still S_OK, also for a null data type.
TEST_F(FallbackTest, ParseTakesAnInputThatIsAlreadyAReferenceOfTheType) {
  struct Case {
    const char16_t* dataType;
    const char16_t* input;
    const char16_t* reference;  // null: nothing read
  };
  const Case cases[] = {
      {u"strongs+h", u"strongs+h.430", u"strongs+h.430"},
      {u"strongs+h", u"strongs+h.", u"strongs+h."},  // one unit longer, continuing with '.'
      {u"strongs+h", u"strongs+h", nullptr},
      {u"strongs+h", u"strongs+g.430", nullptr},
      {u"strongs+h", u"strongs+hx430", nullptr},
      {u"strongs+h", u"430", nullptr},
      {u"", u"strongs+h.430", nullptr},
      {nullptr, u"strongs+h.430", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input, c.input + std::char_traits<char16_t>::length(c.input)));
    char16_t* reference = nullptr;
    // Starts at a value no case expects, so the 0 checked below must have been written by Parse
    // even when it read nothing.
    int32_t score = -1;
    EXPECT_EQ(manager_.Parse(c.dataType, c.input, u"en", &reference, &score), S_OK);
    if (c.reference == nullptr) {
      EXPECT_EQ(reference, nullptr);
      EXPECT_EQ(score, 0);
    } else {
      EXPECT_EQ(vestamar::test::TakeText(reference), c.reference);
      EXPECT_EQ(score, 100);
    }
  }
}

// The result is all or nothing. In "strongs+h.1 strongs+g.2" the first piece is good, but the
// second belongs to another subtype, so no list comes back at all. A trailing space fails in the
// same way as a doubled one, because the text after it is an empty piece.
TEST_F(FallbackTest, MultiParseSplitsAtSingleSpacesAndEveryPieceMustBeAReference) {
  struct Case {
    const char16_t* input;
    // Empty means that nothing was read, which the loop checks as a null array, a count of 0 and a
    // score of 0.
    std::vector<std::u16string> references;
  };
  const Case cases[] = {
      {u"strongs+h.1 strongs+h.2", {u"strongs+h.1", u"strongs+h.2"}},
      {u"strongs+h.1", {u"strongs+h.1"}},
      {u"strongs+h.1 strongs+g.2", {}},
      {u"strongs+h.1  strongs+h.2", {}},  // two spaces make an empty piece
      {u"strongs+h.1 ", {}},
      {u"strongs+h", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input, c.input + std::char_traits<char16_t>::length(c.input)));
    // Both numbers start at values no case expects, so a call that left them unwritten would be
    // noticed.
    uint32_t count = 99;
    char16_t** references = nullptr;
    int32_t score = -1;
    ASSERT_EQ(manager_.MultiParse(u"strongs+h", c.input, u"en", &count, &references, &score), S_OK);
    if (c.references.empty()) {
      EXPECT_EQ(references, nullptr);
      EXPECT_EQ(count, 0u);
      EXPECT_EQ(score, 0);
      continue;
    }
    ASSERT_NE(references, nullptr);
    // The count leaves out the closing null, so references[count] is a valid slot to read. This
    // has to run before TakeTexts, which frees the array.
    EXPECT_EQ(references[count], nullptr) << "the array ends with a null slot";
    EXPECT_EQ(score, 100);
    EXPECT_EQ(TakeTexts(references, count), c.references);
  }
}

// Without an implementation the reference is its own rendering, and language and style change
// nothing. The only test of a reference here is whether it contains a '.'; failing it gives S_OK
// with a null text, not an error.
TEST_F(FallbackTest, RenderAndMultiRenderGiveTheReferencesOwnText) {
  char16_t* text = nullptr;
  EXPECT_EQ(manager_.Render(u"bible", u"en", u"short", &text), S_OK);
  EXPECT_EQ(text, nullptr) << "a text without '.' is no reference";
  EXPECT_EQ(manager_.Render(u"", u"en", u"short", &text), S_OK);
  EXPECT_EQ(text, nullptr);
  ASSERT_EQ(manager_.Render(u"bible.64.3.16", u"en", u"short", &text), S_OK);
  EXPECT_EQ(vestamar::test::TakeText(text), u"bible.64.3.16");

  // The references may be of different data types; their texts are joined with one space.
  const char16_t* references[] = {u"bible.1.1.1", u"strongs+h.430", u"bible.2.2.2"};
  ASSERT_EQ(manager_.MultiRender(3, references, u"en", u"short", &text), S_OK);
  EXPECT_EQ(vestamar::test::TakeText(text), u"bible.1.1.1 strongs+h.430 bible.2.2.2");
  // An invalid first reference leaves the whole result null, although the second one could be
  // rendered by itself.
  const char16_t* invalidFirst[] = {u"bible", u"bible.1.1.1"};
  EXPECT_EQ(manager_.MultiRender(2, invalidFirst, u"en", u"short", &text), S_OK);
  EXPECT_EQ(text, nullptr);
  // The count decides, not the array: with a count of 0 the valid references behind the pointer
  // are ignored and the text is null.
  EXPECT_EQ(manager_.MultiRender(0, references, u"en", u"short", &text), S_OK);
  EXPECT_EQ(text, nullptr);
}

// The texts are ordered, and the relations that hold are then cut down to those in the mask. Of
// the three full results, 0x4B9, 0x242 and 0x904 share no bit and together make 0xFFF, so each of
// the twelve relation bits belongs to exactly one outcome: equal, before or after.
TEST_F(FallbackTest, CompareOrdersTheTexts) {
  struct Case {
    const char16_t* left;
    const char16_t* right;
    uint32_t mask;
    uint32_t relations;
  };
  // With the mask greater-than or equal, "strongs+h.2" against "strongs+h.1" keeps only
  // greater-than. With a mask that names no relation that holds, the answer is 0, the same as for
  // a text without a data type or a null one.
  const Case cases[] = {
      {u"strongs+h.1", u"strongs+h.1", 0xFFFF, 0x4B9},
      {u"strongs+h.1", u"strongs+h.2", 0xFFFF, 0x242},
      {u"strongs+h.2", u"strongs+h.1", 0xFFFF, 0x904},
      {u"strongs+h.2", u"strongs+h.1", dtCompareGreaterThan | dtCompareEqual, dtCompareGreaterThan},
      {u"strongs+h.1", u"strongs+h.1", dtCompareCrossSubtype, 0},
      {u"bible", u"bible", 0xFFFF, 0},  // no data type
      {u"", u"bible.1", 0xFFFF, 0},
      {u"strongs+h.1", nullptr, 0xFFFF, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mask " << c.mask);
    // Zero is a real expectation in several cases, so the variable starts with another value to
    // prove that Compare wrote it.
    uint32_t relations = 0xDEAD;
    EXPECT_EQ(manager_.Compare(c.left, c.right, c.mask, &relations), S_OK);
    EXPECT_EQ(relations, c.relations);
  }
}

// The answer is in the result code: S_OK when the relation holds and S_FALSE when it does not.
// S_FALSE also covers a name that is unknown or spelled with a capital, and a null text. Since
// S_FALSE counts as success, callers must compare with S_OK rather than test for failure.
TEST_F(FallbackTest, CompareExNamesTheTwelveRelationsExactly) {
  EXPECT_EQ(manager_.CompareEx(u"a.1", u"a.1", u"equal"), S_OK);
  EXPECT_EQ(manager_.CompareEx(u"a.1", u"a.2", u"less-than"), S_OK);
  EXPECT_EQ(manager_.CompareEx(u"a.1", u"a.2", u"greater-than"), S_FALSE);
  EXPECT_EQ(manager_.CompareEx(u"a.1", u"a.1", u"Equal"), S_FALSE);
  EXPECT_EQ(manager_.CompareEx(u"a.1", u"a.1", u"no-such-relation"), S_FALSE);
  EXPECT_EQ(manager_.CompareEx(u"a", u"a", u"equal"), S_FALSE) << "no data type";
  EXPECT_EQ(manager_.CompareEx(nullptr, u"a.1", u"equal"), S_FALSE);
}

// The implementations map shows whether a lookup took place. An entry is left even when the lookup
// finds nothing, as "BIBLE" shows here with no definitions at all.
TEST_F(FallbackTest, ScanTextLooksOnlyForBibleReferences) {
  uint32_t count = 7;
  DataTypeScanTextHit* hits = nullptr;
  EXPECT_EQ(manager_.ScanText(u"strongs", u"see strongs.430", u"en", &count, &hits), S_OK);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(hits, nullptr);
  EXPECT_EQ(manager_.definitions().implementations().count(u"strongs"), 0u) << "no implementation was looked for";

  // The check for a Bible type ignores case and the subtype after '+', but the map key keeps the
  // caller's spelling: "BIBLE+kjv" is filed under "BIBLE".
  EXPECT_EQ(manager_.ScanText(u"BIBLE+kjv", u"John 3:16", u"en", &count, &hits), S_OK);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(manager_.definitions().implementations().count(u"BIBLE"), 1u) << "a Bible type is looked up";
}

// A caller asking for an implementation gets a usable object even for an unknown type. The manager
// has several interface bases, each possibly at its own address, so each pointer is compared with
// the cast to the interface that was asked for.
TEST_F(FallbackTest, HandOutsAnswerWithTheManagerItself) {
  void* out = nullptr;
  ASSERT_EQ(manager_.GetCompareImpl(u"unknown", IID_IQelDataTypeCompare, &out), S_OK);
  EXPECT_EQ(out, static_cast<IQelDataTypeCompare*>(&manager_));
  ASSERT_EQ(manager_.GetParseRenderImpl(u"unknown", u"en", IID_IQelDataTypeParseRender, &out), S_OK);
  EXPECT_EQ(out, static_cast<IQelDataTypeParseRender*>(&manager_));
  ASSERT_EQ(manager_.GetScanTextImpl(u"unknown", u"en", IID_IQelDataTypeScanText, &out), S_OK);
  EXPECT_EQ(out, static_cast<IQelDataTypeScanText*>(&manager_));
  ASSERT_EQ(manager_.GetIndexingImpl(u"unknown", IID_IQelDataTypeIndexing, &out), S_OK);
  EXPECT_EQ(out, static_cast<IQelDataTypeIndexing*>(&manager_));
  // An interface the manager lacks is a failure.
  EXPECT_EQ(manager_.GetCompareImpl(u"unknown", IID_IQelHasOwner, &out), E_FAIL);
  // The pointer still held the indexing interface from the call before, so null here shows that a
  // failed request clears it.
  EXPECT_EQ(out, nullptr);

  char16_t* first = nullptr;
  char16_t* second = nullptr;
  // Indexing has no answer of the manager's own. The code is the same for a valid reference and
  // for one without '.', so it says nothing about the reference.
  EXPECT_EQ(manager_.MakeIndexReferences(u"bible.1.1.1", &first, &second), E_NOTIMPL);
  EXPECT_EQ(manager_.MakeIndexReferences(u"bible", &first, &second), E_NOTIMPL);
}

// A null place for a result is refused with E_FAIL before anything else matters: the other
// arguments here are ones that would otherwise succeed. For calls with several results, one null
// pointer is enough.
TEST_F(FallbackTest, NullOutPointersFailAtTheBoundary) {
  char16_t* text = nullptr;
  int32_t score = 0;
  uint32_t count = 0;
  char16_t** texts = nullptr;
  DataTypeScanTextHit* hits = nullptr;
  EXPECT_EQ(manager_.Parse(u"a", u"a.1", u"en", nullptr, &score), E_FAIL);
  EXPECT_EQ(manager_.Parse(u"a", u"a.1", u"en", &text, nullptr), E_FAIL);
  EXPECT_EQ(manager_.Render(u"a.1", u"en", u"", nullptr), E_FAIL);
  EXPECT_EQ(manager_.MultiParse(u"a", u"a.1", u"en", &count, nullptr, &score), E_FAIL);
  EXPECT_EQ(manager_.MultiParse(u"a", u"a.1", u"en", &count, &texts, nullptr), E_FAIL);
  EXPECT_EQ(manager_.Compare(u"a.1", u"a.1", 1, nullptr), E_FAIL);
  EXPECT_EQ(manager_.ScanText(u"bible", u"", u"en", nullptr, &hits), E_FAIL);
  EXPECT_EQ(manager_.GetCompareImpl(u"a", IID_IUnknown, nullptr), E_FAIL);
}

// A library whose definitions name the test implementations.
class DispatchTest : public ::testing::Test {
 protected:
  // The counters are shared by all tests of the program, so they are cleared first; otherwise the
  // exact creation counts would depend on which tests ran before. The definitions are all added
  // before the manager is given the file manager.
  void SetUp() override {
    Counting().reset();
    // Two subtypes and two languages in one definition let the tests tell apart what is shared
    // (the subtypes) and what is separate (the language elements and the compare element).
    DataTypeDefinition strongs;
    strongs.metadata = {{"h", nullptr, {}, {}}, {"g", nullptr, {}, {}}};
    strongs.parseRenderLanguages = {"en", "de"};
    strongs.progId = vestamar::test::kCountingProgId;
    strongs.compareProgId = vestamar::test::kCountingProgId;
    add(u"strongs", strongs);

    // No compare implementation is named here, but one scan-text element is, which makes this the
    // type for the ScanText test.
    DataTypeDefinition bible;
    bible.metadata = {{"", nullptr, {}, {}}};
    bible.parseRenderLanguages = {"en"};
    bible.scanTextElements = 1;
    bible.progId = vestamar::test::kCountingProgId;
    add(u"bible", bible);

    // Each name says how its implementation behaves. Every one is named for both parse/render and
    // compare, so a single type shows that behaviour on both paths.
    const struct {
      const char16_t* name;
      const char* progId;
    } others[] = {
        {u"declining", vestamar::test::kDecliningProgId},
        {u"failing", vestamar::test::kFailingProgId},
        {u"uninitialised", vestamar::test::kUninitialisedProgId},
        {u"failinginit", vestamar::test::kFailingInitProgId},
        {u"throwing", vestamar::test::kThrowingProgId},
        {u"unregistered", "Test.NotRegistered"},
        {u"noprogid", ""},
    };
    for (const auto& other : others) {
      DataTypeDefinition definition;
      definition.metadata = {{"", nullptr, {}, {}}};
      definition.parseRenderLanguages = {"en"};
      definition.progId = other.progId;
      definition.compareProgId = other.progId;
      add(other.name, definition);
    }
    // A definition that exists but lists no language and names no implementation, unlike "unknown"
    // in the tests, which has no definition at all.
    DataTypeDefinition bare;
    bare.metadata = {{"", nullptr, {}, {}}};
    add(u"bare", bare);

    manager_.SetFileManager(&files_);
  }

  void add(const std::u16string& name, const DataTypeDefinition& definition) {
    vestamar::test::addDefinition(home_.root(), files_, name, definition);
  }

  // Reads with the language "en", checks the result code and frees the text. "(none)" stands for a
  // null reference, so a test can tell nothing read from an empty text.
  std::u16string parse(const char16_t* dataType, const char16_t* input, int32_t* score = nullptr,
                       HRESULT expected = S_OK) {
    char16_t* reference = nullptr;
    int32_t localScore = 0;
    EXPECT_EQ(manager_.Parse(dataType, input, u"en", &reference, score ? score : &localScore), expected);
    return reference ? vestamar::test::TakeText(reference) : u"(none)";
  }

  // Members are destroyed in reverse order, so the manager goes first, while the file manager it
  // was handed still exists, and the temporary directory goes last. Keep this order.
  vestamar::test::TempHome home_;
  FakeFileManager files_;
  CQelDataTypeManager manager_;
};

TEST_F(DispatchTest, ImplementationIsCreatedOnceAndInitialisedWithTheDefinition) {
  int32_t score = 0;
  // Two signs show that the implementation answered: the fallback would read nothing from a bare
  // "430", and its score would be 100, not 77.
  EXPECT_EQ(parse(u"strongs+h", u"430", &score), u"strongs+h.430");
  EXPECT_EQ(score, 77);
  EXPECT_EQ(Counting().parsedType, u"strongs+h");
  EXPECT_EQ(parse(u"strongs+h.99", u"1"), u"strongs+h.1") << "the base name is passed on";
  EXPECT_EQ(parse(u"strongs+g", u"2"), u"strongs+g.2");
  EXPECT_EQ(Counting().creations, 1) << "one instance serves every subtype of a file";
  EXPECT_EQ(Counting().inits, 1);
  EXPECT_EQ(Counting().initName, u"strongs+h");
  EXPECT_EQ(Counting().initElement, "parse-render-impl");
  EXPECT_EQ(Counting().initLanguage, "en");

  uint32_t relations = 0;
  // Reference 2 comes after reference 1 as text, so a result of "before" can only come from the
  // implementation.
  ASSERT_EQ(manager_.Compare(u"strongs+h.2", u"strongs+h.1", 0xFFFF, &relations), S_OK);
  EXPECT_EQ(relations, kCompareOrderedBefore) << "the implementation, not the text order, answers";
  // Parse/render and compare are separate elements of the definition, so the same ProgID is
  // created a second time. Asking for the other subtype afterwards adds nothing.
  EXPECT_EQ(Counting().creations, 2);
  EXPECT_EQ(Counting().initElement, "compare-impl");
  ASSERT_EQ(manager_.Compare(u"strongs+g.2", u"strongs+g.1", 0xFFFF, &relations), S_OK);
  EXPECT_EQ(Counting().creations, 2);

  // A refresh forgets the implementations; the next request makes them again.
  ASSERT_EQ(manager_.Refresh(), S_OK);
  EXPECT_EQ(parse(u"strongs+h", u"1"), u"strongs+h.1");
  // Only the parse/render instance is asked for after the refresh, so the count goes from 2 to 3;
  // the compare instance would be made again at its own next request.
  EXPECT_EQ(Counting().creations, 3);
}

// Once the implementation is kept, the definition file can vanish without effect. Were it read
// again, the type would drop to the fallback, which reads nothing from a bare "2". Render is
// served by the same instance as Parse, and the brackets are that implementation's mark.
TEST_F(DispatchTest, NoDefinitionIsReadOnceTheImplementationExists) {
  EXPECT_EQ(parse(u"strongs+h", u"1"), u"strongs+h.1");
  std::filesystem::remove(home_.root() / "strongs.dtp");
  EXPECT_EQ(parse(u"strongs+h", u"2"), u"strongs+h.2");
  char16_t* text = nullptr;
  ASSERT_EQ(manager_.Render(u"strongs+h.2", u"en", u"", &text), S_OK);
  EXPECT_EQ(vestamar::test::TakeText(text), u"[strongs+h.2]");
}

TEST_F(DispatchTest, EachLanguageElementHasItsOwnInstanceChosenByTheBestMatch) {
  // Gives back the bare pointer so that instances can be compared by identity. It is not deleted
  // here, because the manager keeps the instance and hands out the same one again.
  const auto implFor = [&](const char16_t* language) {
    void* out = nullptr;
    EXPECT_EQ(manager_.GetParseRenderImpl(u"strongs+h", language, IID_IQelDataTypeParseRender, &out), S_OK);
    return out;
  };
  void* english = implFor(u"en");
  void* german = implFor(u"de");
  EXPECT_NE(english, german);
  EXPECT_NE(english, static_cast<IQelDataTypeParseRender*>(&manager_));
  // "fr" matches neither "en" nor "de", so the order of the elements decides, while "de-AT" is
  // closer to "de". The five requests end in only two creations.
  EXPECT_EQ(implFor(u"fr"), english) << "equal scores keep the first element";
  EXPECT_EQ(implFor(u"de-AT"), german);
  EXPECT_EQ(implFor(u""), english);
  EXPECT_EQ(Counting().creations, 2);
  // The second instance was made for "de", yet the language recorded at its initialisation is
  // "en". An implementation cannot tell from that element which language it was chosen for.
  EXPECT_EQ(Counting().initLanguage, "en") << "every instance is initialised with the first element";
}

// Declining is not failing: the manager discards whatever the implementation left in the results
// and answers by its own rules, for each operation in turn. So "declining.5" is read with the
// fallback's score of 100, and a bare "5" gives nothing with a score of 0.
TEST_F(DispatchTest, DecliningImplementationGetsTheFallback) {
  int32_t score = 0;
  EXPECT_EQ(parse(u"declining", u"declining.5", &score), u"declining.5");
  EXPECT_EQ(score, 100);
  EXPECT_EQ(parse(u"declining", u"5", &score), u"(none)") << "what a declining implementation left is dropped";
  EXPECT_EQ(score, 0);

  char16_t* text = nullptr;
  ASSERT_EQ(manager_.Render(u"declining.5", u"en", u"", &text), S_OK);
  EXPECT_EQ(vestamar::test::TakeText(text), u"declining.5");
  uint32_t relations = 0;
  ASSERT_EQ(manager_.Compare(u"declining.1", u"declining.1", 0xFFFF, &relations), S_OK);
  EXPECT_EQ(relations, kCompareOrderedEqual);
  EXPECT_EQ(manager_.CompareEx(u"declining.1", u"declining.2", u"less-than"), S_OK);
  uint32_t count = 0;
  char16_t** references = nullptr;
  ASSERT_EQ(manager_.MultiParse(u"declining", u"declining.1 declining.2", u"en", &count, &references, &score), S_OK);
  EXPECT_EQ(TakeTexts(references, count), (std::vector<std::u16string>{u"declining.1", u"declining.2"}));
  const char16_t* both[] = {u"declining.1", u"declining.2"};
  ASSERT_EQ(manager_.MultiRender(2, both, u"en", u"", &text), S_OK);
  EXPECT_EQ(vestamar::test::TakeText(text), u"declining.1 declining.2");
  char16_t* first = nullptr;
  char16_t* second = nullptr;
  // Where the manager has no answer of its own to fall back on, declining ends as E_NOTIMPL.
  EXPECT_EQ(manager_.MakeIndexReferences(u"declining.1", &first, &second), E_NOTIMPL);
}

// An error reaches the caller as E_FAIL even where the fallback could have answered, since
// "failing.5" is a well-formed reference of its type. Hiding the error would make a broken
// implementation look like a working one.
TEST_F(DispatchTest, FailingImplementationIsReportedNotReplaced) {
  // The log object must exist before the failing calls to catch their message; it also keeps the
  // expected error off the test output.
  vestamar::test::CapturedLog log(kLogDebug, vestamar::test::CapturedLog::StandardError::kSwallow);
  EXPECT_EQ(parse(u"failing", u"failing.5", nullptr, E_FAIL), u"(none)");
  EXPECT_NE(log.text().find("Please review the log file."), std::string::npos) << log.text();

  char16_t* text = nullptr;
  EXPECT_EQ(manager_.Render(u"failing.5", u"en", u"", &text), E_FAIL);
  uint32_t relations = 0;
  EXPECT_EQ(manager_.Compare(u"failing.1", u"failing.1", 0xFFFF, &relations), E_FAIL);
  EXPECT_EQ(manager_.CompareEx(u"failing.1", u"failing.1", u"equal"), E_FAIL);
  uint32_t count = 0;
  char16_t** references = nullptr;
  int32_t score = 0;
  EXPECT_EQ(manager_.MultiParse(u"failing", u"failing.1", u"en", &count, &references, &score), E_FAIL);
  const char16_t* one[] = {u"failing.1"};
  EXPECT_EQ(manager_.MultiRender(1, one, u"en", u"", &text), E_FAIL);
  char16_t* first = nullptr;
  char16_t* second = nullptr;
  EXPECT_EQ(manager_.MakeIndexReferences(u"failing.1", &first, &second), E_FAIL);
}

// The failing implementation makes part of each result before it fails; the
// manager hands none of it on and frees all of it (the leak checker agrees).
TEST_F(DispatchTest, ResultsFailingHalfWayHandOutNothingAndLeakNothing) {
  vestamar::test::CapturedLog log(kLogDebug, vestamar::test::CapturedLog::StandardError::kSwallow);
  const char16_t* one[] = {u"failing.1"};
  struct Case {
    const char* name;
    // One signature for all four operations lets a single loop check them. Only
    // MakeIndexReferences uses the second pointer; for the others it simply stays null.
    std::function<HRESULT(char16_t**, char16_t**)> call;
  } cases[] = {
      {"Parse",
       [&](char16_t** out, char16_t**) {
         int32_t score = 0;
         return manager_.Parse(u"failing", u"failing.5", u"en", out, &score);
       }},
      {"Render", [&](char16_t** out, char16_t**) { return manager_.Render(u"failing.5", u"en", u"", out); }},
      {"MultiRender", [&](char16_t** out, char16_t**) { return manager_.MultiRender(1, one, u"en", u"", out); }},
      {"MakeIndexReferences",
       [&](char16_t** out, char16_t** second) { return manager_.MakeIndexReferences(u"failing.1", out, second); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char16_t* out = nullptr;
    char16_t* second = nullptr;
    // The first call makes and keeps the implementation; the second is watched.
    EXPECT_EQ(c.call(&out, &second), E_FAIL);
    // Starts after the first call, so the memory of the kept implementation is not counted as a
    // leak of the second.
    vestamar::test::HeapWatch heap;
    EXPECT_EQ(c.call(&out, &second), E_FAIL);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(second, nullptr);
    if (vestamar::test::HeapWatch::available()) {
      // A figure below zero is accepted, because the call may free memory taken before the watch
      // began. Only growth would be a leak.
      EXPECT_LE(heap.liveBytes(), 0);
    }
  }
}

// Five ways to have no implementation end alike, in the fallback's score of 100 and plain text
// order. A creation that throws is treated as missing, not as an error.
TEST_F(DispatchTest, MissingImplementationsFallBackAndAreLookedForOnce) {
  for (const char16_t* name : {u"unregistered", u"noprogid", u"throwing", u"bare", u"unknown"}) {
    const std::u16string type(name);
    SCOPED_TRACE(std::string(type.begin(), type.end()));
    int32_t score = 0;
    EXPECT_EQ(parse(name, (type + u".7").c_str(), &score), type + u".7");
    EXPECT_EQ(score, 100);
    uint32_t relations = 0;
    ASSERT_EQ(manager_.Compare((type + u".1").c_str(), (type + u".2").c_str(), 0xFFFF, &relations), S_OK);
    EXPECT_EQ(relations, kCompareOrderedBefore);
  }
  EXPECT_EQ(parse(u"throwing", u"throwing.8"), u"throwing.8");
  // Three requests reached this type, two Parse calls and one Compare, but only two creations were
  // tried: the failed lookup is remembered for each element.
  EXPECT_EQ(Counting().throwingCreations, 2) << "once for the parse/render element, once for the compare";
}

// An implementation without the init interface is used as it is: reading a bare "3" proves that it
// answered and not the fallback. One whose init fails gives E_FAIL, and unlike a creation that
// throws, the failure is not remembered.
TEST_F(DispatchTest, InitIsOptionalAndItsFailureIsRaised) {
  EXPECT_EQ(parse(u"uninitialised", u"3"), u"uninitialised.3");
  EXPECT_EQ(Counting().inits, 0);
  EXPECT_EQ(parse(u"failinginit", u"3", nullptr, E_FAIL), u"(none)");
  EXPECT_EQ(parse(u"failinginit", u"3", nullptr, E_FAIL), u"(none)") << "a failed creation is tried again";
}

TEST_F(DispatchTest, SeveralReferencesGoThroughTheSingleOperationsWhenTheirOwnDecline) {
  uint32_t count = 0;
  char16_t** references = nullptr;
  int32_t score = 0;
  // The implementation declines the call for several references, so the manager passes the whole
  // input to the single Parse and wraps its one result in a list. The score of 77 is the
  // implementation's own.
  ASSERT_EQ(manager_.MultiParse(u"strongs+h", u"430", u"en", &count, &references, &score), S_OK);
  EXPECT_EQ(score, 77);
  EXPECT_EQ(TakeTexts(references, count), std::vector<std::u16string>{u"strongs+h.430"});
  // A reading that found nothing hands out no list rather than one null text.
  ASSERT_EQ(manager_.MultiParse(u"strongs+h", u"nothing", u"en", &count, &references, &score), S_OK);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(references, nullptr);

  const char16_t* three[] = {u"strongs+h.1", u"strongs+h.bad", u"strongs+g.3"};
  char16_t* text = nullptr;
  // Each reference is rendered by itself, so one failure costs only its own text, and no double
  // space is left where it stood.
  ASSERT_EQ(manager_.MultiRender(3, three, u"en", u"", &text), S_OK);
  EXPECT_EQ(vestamar::test::TakeText(text), u"[strongs+h.1] [strongs+g.3]") << "a reference that fails to render is left out";
}

TEST_F(DispatchTest, ScanTextAndNamedCompareReachTheImplementation) {
  uint32_t count = 0;
  DataTypeScanTextHit* hits = nullptr;
  ASSERT_EQ(manager_.ScanText(u"bible", u"see Gen 1:1", u"en", &count, &hits), S_OK);
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(std::u16string(hits[1].reference), u"bible.2.2.2");
  // The caller owns the hits and frees them with one delete[] on the array.
  delete[] hits;

  EXPECT_EQ(manager_.CompareEx(u"strongs+h.2", u"strongs+h.1", u"less-than"), S_OK) << "the implementation decides";
  // The manager's text comparison would call these two equal; S_FALSE shows that it does not
  // correct the implementation's verdict.
  EXPECT_EQ(manager_.CompareEx(u"strongs+h.1", u"strongs+h.1", u"equal"), S_FALSE);
  EXPECT_EQ(manager_.CompareEx(u"strongs+h.1", u"strongs+h.1", u"unknown"), S_FALSE);

  void* out = nullptr;
  ASSERT_EQ(manager_.GetCompareImpl(u"strongs+h.5", IID_IQelDataTypeCompareEx, &out), S_OK);
  EXPECT_NE(out, static_cast<IQelDataTypeCompareEx*>(&manager_));
  // The compare implementation exists but lacks the requested interface, so the manager offers
  // itself. The request fails only when the manager lacks the interface too.
  ASSERT_EQ(manager_.GetIndexingImpl(u"strongs+h", IID_IQelDataTypeIndexing, &out), S_OK);
  EXPECT_EQ(out, static_cast<IQelDataTypeIndexing*>(&manager_)) << "the compare offers no indexing";
}

}  // namespace
