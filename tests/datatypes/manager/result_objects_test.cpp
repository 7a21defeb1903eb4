// What page scripts get back from the manager: the collection of data types,
// parse, multi-parse and scan-text results, and the constant table.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/utility.h"
#include "core/time/iso8601.h"
#include "core/utility/qel_strings.h"
#include "datatypes/manager/qel_data_type_manager.h"
#include "datatypes/manager/result_objects.h"
#include "support/data_type_library.h"
#include "support/taken_text.h"
#include "support/temp_home.h"
#include "test_implementations.h"

namespace {

using DataTypeManager::CQelDataTypeManager;
using vestamar::test::DataTypeDefinition;
using vestamar::test::FakeFileManager;

// Wraps a raw out pointer so that it is deleted when a test leaves early through an ASSERT. Null
// is fine. Deletion goes through the interface type T, which therefore needs a virtual destructor.
template <class T>
std::unique_ptr<T> Own(T* object) {
  return std::unique_ptr<T>(object);
}

// Uses EXPECT because gtest's ASSERT macros work only in functions returning void. The caller must
// have checked that dataType is not null.
std::u16string NameOf(DIQelDataType* dataType) {
  char16_t* name = nullptr;
  EXPECT_EQ(dataType->Name(&name), S_OK);
  return vestamar::test::TakeText(name);
}

// Sets up three definitions that behave differently: strongs names no implementation, so the
// manager answers by itself; bible uses the counting one; failing uses one that refuses every
// request. The manager is declared last and so is destroyed before the file manager it points to.
class ResultObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The record is shared by the whole test process, so counts from an earlier test would
    // otherwise remain.
    vestamar::test::Counting().reset();
    // 14:20:00 UTC on 5 March 2006.
    files_.setStamp(u"DataTypes", ParseIsoDateTime(u"2006-03-05T14:20:00Z"));
    DataTypeDefinition strongs;
    // Both entries have a subtype and none stands for the bare type, so "strongs" alone names no
    // data type.
    strongs.metadata = {{"h", nullptr, {}, {}}, {"g", nullptr, {}, {}}};
    add(u"strongs", strongs);
    DataTypeDefinition bible;
    bible.metadata = {{"", nullptr, {}, {}}};
    bible.parseRenderLanguages = {"en"};
    bible.scanTextElements = 1;
    bible.progId = vestamar::test::kCountingProgId;
    add(u"bible", bible);
    DataTypeDefinition failing;
    failing.metadata = {{"", nullptr, {}, {}}};
    failing.parseRenderLanguages = {"en"};
    failing.progId = vestamar::test::kFailingProgId;
    add(u"failing", failing);
    manager_.SetFileManager(&files_);
  }

  void add(const std::u16string& name, const DataTypeDefinition& definition) {
    vestamar::test::addDefinition(home_.root(), files_, name, definition);
  }

  // Each call asks the manager for a collection, which the returned pointer owns. It relies on the
  // manager, so it must go before the fixture does.
  std::unique_ptr<DIQelDataTypes> collection() {
    DIQelDataTypes* made = nullptr;
    EXPECT_EQ(manager_.DataTypes(&made), S_OK);
    return Own(made);
  }

  vestamar::test::TempHome home_;
  FakeFileManager files_;
  CQelDataTypeManager manager_;
};

TEST_F(ResultObjectsTest, CollectionItemsByNameAndByPosition) {
  auto types = collection();
  uint32_t count = 0;
  ASSERT_EQ(types->Count(&count), S_OK);
  ASSERT_EQ(count, 4u);  // bible, failing, strongs+g, strongs+h

  struct Case {
    ScriptTaggedValue index;
    const char16_t* name;  // null: nothing
  };
  // Positions follow the sorted names and not the order in the definition: strongs lists h before
  // g, yet position 2 is strongs+g. With four entries, 4 is the first position outside. A text may
  // be a whole reference, in which case only its data type part counts.
  const Case cases[] = {
      {ScriptTaggedValue::Text(u"strongs+h"), u"strongs+h"},
      {ScriptTaggedValue::Text(u"strongs+h.430"), u"strongs+h"},
      {ScriptTaggedValue::Text(u"strongs"), nullptr},
      {ScriptTaggedValue::Text(u"nothing"), nullptr},
      {ScriptTaggedValue::Text(nullptr), nullptr},
      {ScriptTaggedValue::Integer(0), u"bible"},
      {ScriptTaggedValue::Integer(2), u"strongs+g"},
      {ScriptTaggedValue::Integer(static_cast<int32_t>(count)), nullptr},
      {ScriptTaggedValue::Integer(-1), nullptr},
      {ScriptTaggedValue(), nullptr},  // neither a text nor an integer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tag " << c.index.tag << " name " << (c.name != nullptr));
    // Starts as a non-null marker, so a null afterwards proves that Item wrote it and did not
    // merely leave it alone.
    DIQelDataType* item = reinterpret_cast<DIQelDataType*>(0x1);
    const HRESULT result = types->Item(c.index, &item);
    // Ownership is taken before the checks, so the ASSERT below can leave the test without leaking
    // the item.
    auto owned = Own(item);
    if (c.name == nullptr) {
      EXPECT_EQ(result, S_FALSE);
      EXPECT_EQ(item, nullptr);
    } else {
      EXPECT_EQ(result, S_OK);
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(NameOf(item), c.name);
    }
  }
}

TEST_F(ResultObjectsTest, ATextThatNamesNothingIsNeverReadAsAPosition) {
  // Texts at many addresses: whatever the pointer's bits, a text that names
  // no data type selects none.
  auto types = collection();
  // Each string has its own buffer, so the 64 pointers are 64 different addresses. The tag alone
  // must decide how the value is read; a pointer taken for a number could by chance land on a
  // valid position.
  std::vector<std::u16string> texts(64, u"x");
  for (const std::u16string& text : texts) {
    DIQelDataType* item = nullptr;
    EXPECT_EQ(types->Item(ScriptTaggedValue::Text(text.c_str()), &item), S_FALSE);
    EXPECT_EQ(item, nullptr);
  }
}

TEST_F(ResultObjectsTest, CollectionNamesParentAndLastUpdate) {
  auto types = collection();
  IUnknown* names = nullptr;
  ASSERT_EQ(types->Names(&names), S_OK);
  auto ownedNames = Own(names);
  // This is a second view of the object that ownedNames already owns, so it must not be wrapped
  // again.
  auto* strings = InterfaceCast<DIQelStrings>(names);
  ASSERT_NE(strings, nullptr);
  uint32_t count = 0;
  ASSERT_EQ(strings->Count(&count), S_OK);
  ASSERT_EQ(count, 4u);
  char16_t* text = nullptr;
  // Positions start at zero, so 3 is the last of the four names.
  ASSERT_EQ(strings->Item(3, &text), S_OK);
  EXPECT_EQ(vestamar::test::TakeText(text), u"strongs+h");

  IUnknown* parent = reinterpret_cast<IUnknown*>(0x1);
  EXPECT_EQ(types->Parent(&parent), E_GENERALFAILURE) << "the manager offers no DIQelDataTypes";
  EXPECT_EQ(parent, nullptr);

  char16_t* stamp = nullptr;
  ASSERT_EQ(types->LastUpdate(&stamp), S_OK);
  // The text stops at the hour: 14:20:00 becomes "T14Z", and minutes and seconds are dropped.
  EXPECT_EQ(vestamar::test::TakeText(stamp), u"2006-03-05T14Z");

  // A newer catalogue is read again first.
  files_.setStamp(u"DataTypes", ParseIsoDateTime(u"2007-01-02T03:04:05Z"));
  // The same collection object is asked again, which shows that it does not keep the stamp from
  // its first answer.
  ASSERT_EQ(types->LastUpdate(&stamp), S_OK);
  EXPECT_EQ(vestamar::test::TakeText(stamp), u"2007-01-02T03Z");

  // Built directly, it has no manager to ask, so both calls fail with E_FAIL, which differs from
  // the S_FALSE of an attached collection that finds nothing.
  DataTypeManager::CQelDataTypes unattached;
  EXPECT_EQ(unattached.Count(&count), E_FAIL);
  EXPECT_EQ(unattached.Item(ScriptTaggedValue::Integer(0), nullptr), E_FAIL);
}

TEST_F(ResultObjectsTest, ParseAndMultiParseResults) {
  DIQelDataTypeParseResult* parsed = nullptr;
  // The input has no type of its own, so the implementation joins the default type and the input:
  // "bible" and "1" make "bible.1". The score 77 shows that the answer came from it and not from
  // the manager.
  ASSERT_EQ(manager_.Parse(u"bible", u"1", u"en", &parsed), S_OK);
  auto ownedParsed = Own(parsed);
  char16_t* reference = nullptr;
  ASSERT_EQ(parsed->Reference(&reference), S_OK);
  EXPECT_EQ(vestamar::test::TakeText(reference), u"bible.1");
  uint32_t score = 0;
  ASSERT_EQ(parsed->Score(&score), S_OK);
  EXPECT_EQ(score, 77u);

  DIQelDataTypeParseResult* nothing = reinterpret_cast<DIQelDataTypeParseResult*>(0x1);
  EXPECT_EQ(manager_.Parse(u"strongs+h", u"430", u"en", &nothing), S_FALSE) << "nothing was read";
  EXPECT_EQ(nothing, nullptr);
  // The implementation returns E_INVALIDARG and still leaves a text and a score behind. A script
  // sees only S_FALSE, the same as when nothing could be read.
  EXPECT_EQ(manager_.Parse(u"failing", u"failing.1", u"en", &nothing), S_FALSE) << "a failure is not passed on";
  // Having nowhere to put the result is an error of the caller, so it is E_FAIL and not the
  // S_FALSE that means nothing was read.
  EXPECT_EQ(manager_.Parse(u"bible", u"1", u"en", static_cast<DIQelDataTypeParseResult**>(nullptr)), E_FAIL);

  DIQelDataTypeMultiParseResult* multi = nullptr;
  // strongs names no implementation, so the manager splits the input at the blank and reads two
  // complete references itself. The score 100 is its own, unlike the 77 above.
  ASSERT_EQ(manager_.MultiParse(u"strongs+h", u"strongs+h.1 strongs+h.2", u"en", &multi), S_OK);
  auto ownedMulti = Own(multi);
  DIQelStrings* references = nullptr;
  ASSERT_EQ(multi->References(&references), S_OK);
  uint32_t count = 0;
  ASSERT_EQ(references->Count(&count), S_OK);
  EXPECT_EQ(count, 2u);
  char16_t* second = nullptr;
  ASSERT_EQ(references->Item(1, &second), S_OK);
  EXPECT_EQ(vestamar::test::TakeText(second), u"strongs+h.2");
  ASSERT_EQ(multi->Score(&score), S_OK);
  EXPECT_EQ(score, 100u);
  // multi may be overwritten here, because ownedMulti still holds the first result.
  EXPECT_EQ(manager_.MultiParse(u"failing", u"x", u"en", &multi), S_FALSE);

  // Without its strings object a result still has its score.
  DataTypeManager::CQelDataTypeMultiParseResult empty;
  references = reinterpret_cast<DIQelStrings*>(0x1);
  EXPECT_EQ(empty.References(&references), S_FALSE);
  EXPECT_EQ(references, nullptr);
  ASSERT_EQ(empty.Score(&score), S_OK);
  // score was 100 before, so the zero shows that an empty result writes its own value.
  EXPECT_EQ(score, 0u);
}

TEST_F(ResultObjectsTest, ScanTextResultsHandOutNewCopiesOfTheirHits) {
  DIQelDataTypeScanTextResults* results = nullptr;
  // The hits are fixed by the test implementation and not found in this sentence. The second one
  // starts at 20 with length 7 and so ends at 27, past the 22 characters given: the numbers arrive
  // as they were reported, without clipping.
  ASSERT_EQ(manager_.ScanText(u"bible", u"see Gen 1:1 and Ex 2:2", u"en", &results), S_OK);
  auto ownedResults = Own(results);
  uint32_t count = 0;
  ASSERT_EQ(results->Count(&count), S_OK);
  ASSERT_EQ(count, 2u);

  // Two hits make 2 the first position outside. Here a miss is S_OK with null, unlike the
  // collection of data types, which answers S_FALSE.
  for (const int32_t outside : {-1, 2, INT32_MIN}) {
    DIQelDataTypeScanTextResult* none = reinterpret_cast<DIQelDataTypeScanTextResult*>(0x1);
    EXPECT_EQ(results->Item(outside, &none), S_OK);
    EXPECT_EQ(none, nullptr);
  }

  DIQelDataTypeScanTextResult* first = nullptr;
  DIQelDataTypeScanTextResult* again = nullptr;
  ASSERT_EQ(results->Item(1, &first), S_OK);
  ASSERT_EQ(results->Item(1, &again), S_OK);
  auto ownedFirst = Own(first);
  auto ownedAgain = Own(again);
  // Two requests for one position give two objects, so each needs its own owner, and deleting one
  // leaves the other usable.
  EXPECT_NE(first, again);
  for (DIQelDataTypeScanTextResult* hit : {first, again}) {
    char16_t* reference = nullptr;
    ASSERT_EQ(hit->Reference(&reference), S_OK);
    EXPECT_EQ(vestamar::test::TakeText(reference), u"bible.2.2.2");
    uint32_t value = 0;
    ASSERT_EQ(hit->Start(&value), S_OK);
    EXPECT_EQ(value, 20u);
    ASSERT_EQ(hit->Length(&value), S_OK);
    EXPECT_EQ(value, 7u);
    ASSERT_EQ(hit->Quality(&value), S_OK);
    EXPECT_EQ(value, 60u);
  }
  // A hit's parent is the results object; the results' parent is the manager.
  void* parent = nullptr;
  ASSERT_EQ(InterfaceCast<IQelHasParent>(first)->GetParent(IID_DIQelDataTypeScanTextResults, &parent), S_OK);
  // parent is a void pointer and is compared without adjustment, so GetParent must give the
  // address of exactly the interface asked for.
  EXPECT_EQ(parent, results);
  ASSERT_EQ(InterfaceCast<IQelHasParent>(results)->GetParent(IID_IQelDataTypeManager, &parent), S_OK);
  // The cast is needed for the same reason: the manager has several base interfaces, and its own
  // address need not equal that of this one.
  EXPECT_EQ(parent, static_cast<IQelDataTypeManager*>(&manager_));
  EXPECT_EQ(results->Reserved(), S_FALSE);

  // A hit outlives its results object.
  ownedResults.reset();
  char16_t* reference = nullptr;
  ASSERT_EQ(first->Reference(&reference), S_OK);
  EXPECT_EQ(vestamar::test::TakeText(reference), u"bible.2.2.2");

  DataTypeManager::CQelDataTypeScanTextResult blank;
  // A hit that was never filled still gives a reference, the text "bible", and not null.
  ASSERT_EQ(blank.Reference(&reference), S_OK);
  EXPECT_EQ(vestamar::test::TakeText(reference), u"bible");
}

TEST_F(ResultObjectsTest, ScriptMultiRenderCompareExAndConstants) {
  Utility::CQelStrings list;
  ASSERT_EQ(list.Add(u"strongs+h.1", 9), S_OK);
  ASSERT_EQ(list.Add(u"strongs+h.2", 9), S_OK);
  char16_t* text = nullptr;
  // Without an implementation the references are rendered as themselves, joined by a blank.
  ASSERT_EQ(manager_.MultiRender(static_cast<DIQelStrings*>(&list), u"en", u"", &text), S_OK);
  EXPECT_EQ(vestamar::test::TakeText(text), u"strongs+h.1 strongs+h.2");
  // No list at all is S_OK with a null text, while an object that is not a list, further down, is
  // E_FAIL.
  EXPECT_EQ(manager_.MultiRender(static_cast<IUnknown*>(nullptr), u"en", u"", &text), S_OK);
  EXPECT_EQ(text, nullptr);
  DataTypeManager::CQelDataTypeParseResult notAList;
  EXPECT_EQ(manager_.MultiRender(static_cast<IUnknown*>(&notAList), u"en", u"", &text), E_FAIL);

  bool holds = false;
  // No definition named "a" exists in this fixture, so the manager compares the two references
  // itself. The relation is chosen by its name, and the answer is a plain bool.
  ASSERT_EQ(manager_.CompareEx(u"a.1", u"a.2", u"less-than", &holds), S_OK);
  EXPECT_TRUE(holds);
  ASSERT_EQ(manager_.CompareEx(u"a.1", u"a.2", u"equal", &holds), S_OK);
  EXPECT_FALSE(holds);
  EXPECT_EQ(manager_.CompareEx(u"a.1", u"a.2", u"equal", nullptr), E_FAIL);

  const DataTypeConstantTable* constants = nullptr;
  const DataTypeConstantTable* second = nullptr;
  ASSERT_EQ(manager_.Constants(&constants), S_OK);
  ASSERT_EQ(manager_.Constants(&second), S_OK);
  // Both calls give the same table, so it is shared: a caller must not delete it, and the test
  // wraps neither pointer in Own.
  EXPECT_EQ(constants, second);
  EXPECT_EQ(constants->values.size(), 13u);
  // 2048 is 1 << 11 and 4096 is 1 << 12, two separate bits that can stand together in one mask.
  EXPECT_EQ(constants->values.at(u"dtCompareEndsAfter"), 2048u);
  EXPECT_EQ(constants->values.at(u"dtCompareCrossSubtype"), 4096u);
}

// Needs no fixture: the classes are created from the registry alone, with no manager attached, and
// must answer for their interfaces even so.
TEST(ResultObjectClassesTest, EachIsCreatedByItsProgIdAndAnswersItsInterfaces) {
  struct Case {
    const char* progId;
    InterfaceId script;
    bool hasParent;
  };
  const Case cases[] = {
      {CLSID_DataTypeManager_QelDataTypes, IID_DIQelDataTypes, true},
      {CLSID_DataTypeManager_QelDataTypeParseResult, IID_DIQelDataTypeParseResult, false},
      {CLSID_DataTypeManager_QelDataTypeMultiParseResult, IID_DIQelDataTypeMultiParseResult, false},
      {CLSID_DataTypeManager_QelDataTypeScanTextResult, IID_DIQelDataTypeScanTextResult, true},
      {CLSID_DataTypeManager_QelDataTypeScanTextResults, IID_DIQelDataTypeScanTextResults, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progId);
    std::unique_ptr<IUnknown> object(CreateObjectByName(GetClassRegistry(), c.progId));
    ASSERT_NE(object, nullptr);
    void* out = nullptr;
    EXPECT_EQ(object->QueryInterface(c.script, &out), S_OK);
    EXPECT_NE(out, nullptr);
    // Only the collection, the single hit and the list of hits know a parent; the two parse
    // results stand alone. QueryInterface gives no ownership, so object stays the one owner.
    EXPECT_EQ(object->QueryInterface(IID_IQelHasParent, &out), c.hasParent ? S_OK : E_NOINTERFACE);
    EXPECT_EQ(object->QueryInterface(IID_IQelHasApplication, &out), E_NOINTERFACE);
    // out held an interface before, so the null shows that a refused query clears it.
    EXPECT_EQ(out, nullptr);
  }
}

}  // namespace
