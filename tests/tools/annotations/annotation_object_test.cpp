/*
 * Checks a single annotation through its two faces, IQelAnnotation for the engine and
 * DIQelAnnotation for scripts. The tests insert annotations into a fresh CQelAnnotations, except
 * the one that makes an object by ProgID and so has no set behind it. A write changes the
 * AnnotationRecord and leaves its inverse as a command on the set's undo stack, and the tests look
 * at both places. Script calls reach the same record, but report some failures as S_FALSE.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "annotations_test_helpers.h"
#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/annotations.h"
#include "tools/annotations/annotations_undo.h"
#include "tools/annotations/qel_annotation.h"
#include "tools/annotations/qel_annotations.h"

namespace {

using Annotations::AnnotationRecord;
using Annotations::CQelAnnotations;
using AttributeCommand = Annotations::AnnotationSetAttributeDataCommand<unicode::ustring>;
using vestamar::test::AnnotationObject;
using vestamar::test::AttributeText;
using vestamar::test::IdOf;
using vestamar::test::InsertAnnotation;

// Whole seconds cut to 32 bits, to match the form of the record's modificationTime.
std::uint32_t SecondsNow() {
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

// The newest recorded inverse, when it is a set-attribute command.
const AttributeCommand* NewestAttributeInverse(const CQelAnnotations& set) {
  // Null covers three cases: no transaction, a last transaction without commands, and a last
  // command of another type, which the dynamic_cast turns into null. The pointer is borrowed from
  // the undo stack, so use it before the stack changes.
  const auto& transactions = set.undoStack().transactions();
  if (transactions.empty() || transactions.back().commands().empty()) return nullptr;
  return dynamic_cast<const AttributeCommand*>(transactions.back().commands().back().get());
}

// Adds up the commands of all transactions, so it also notices a command that landed in a
// transaction other than the newest.
std::size_t RecordedCommands(const CQelAnnotations& set) {
  std::size_t count = 0;
  for (const auto& transaction : set.undoStack().transactions()) count += transaction.commands().size();
  return count;
}

TEST(AnnotationObject, GetAttributeReadsTheRecordTexts) {
  CQelAnnotations set;
  const auto annotation = InsertAnnotation(set, 0);
  AnnotationRecord& record = *AnnotationObject(*annotation).Record();
  // Attribute numbers and text indexes differ. Numbers 0 to 4 read the text at the same index, 5
  // has no text, and 6 to 10 read the index one lower, so 7 gives texts[6], "seven". The null
  // entry leaves texts[5] with the content type it got on insertion, which attribute 6 reads.
  const char16_t* const texts[] = {u"one", u"two", u"three", u"four", u"five", nullptr,
                                   u"seven", u"eight", u"nine", u"ten"};
  for (std::size_t i = 0; i < record.texts.size(); ++i) {
    if (texts[i] != nullptr) record.texts[i] = unicode::ustring(texts[i]);
  }
  struct Case {
    std::uint32_t number;
    const char16_t* text;
  };
  const Case cases[] = {{0, u"one"},   {4, u"five"}, {5, u""},  {6, u"text/html"},
                        {7, u"seven"}, {10, u"ten"}, {11, u""}, {0xFFFFFFFFu, u""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(AttributeText(*annotation, c.number), c.text);
  }
  EXPECT_EQ(annotation->GetAttribute(0, nullptr), E_POINTER);
}

TEST(AnnotationObject, SetAttributeFromOutsideACommandChangesTheTextAndRecordsItsInverse) {
  // Takes numbers from both sides of the gap at 5. Number 6 is the one whose old text is not
  // empty, so there the inverse must carry "text/html".
  for (const std::uint32_t number : {0u, 1u, 3u, 4u, 6u, 7u, 10u}) {
    SCOPED_TRACE(number);
    CQelAnnotations set;
    const auto annotation = InsertAnnotation(set, 0);
    const std::u16string before = AttributeText(*annotation, number);
    // Clock readings before and after the call bracket the time stamp, so the test holds even when
    // a second passes in between.
    const std::uint32_t earliest = SecondsNow();
    EXPECT_EQ(annotation->SetAttribute(number, u"changed"), S_OK);
    const std::uint32_t latest = SecondsNow();

    EXPECT_EQ(AttributeText(*annotation, number), u"changed");
    const AnnotationRecord& record = *AnnotationObject(*annotation).Record();
    EXPECT_GE(record.modificationTime, earliest);
    EXPECT_LE(record.modificationTime, latest);

    // The insert's inverse, then this change's, in the one implicit transaction.
    ASSERT_EQ(set.undoStack().transactions().size(), 1u);
    EXPECT_EQ(RecordedCommands(set), 2u);
    const AttributeCommand* inverse = NewestAttributeInverse(set);
    ASSERT_NE(inverse, nullptr);
    EXPECT_EQ(std::u16string(inverse->id().c_str()), IdOf(*annotation));
    // The inverse is itself a set-attribute command: value() is the old text it would write back,
    // and previousValue() the text that is there now.
    EXPECT_EQ(inverse->number(), number);
    EXPECT_EQ(std::u16string(inverse->value().c_str()), before);
    EXPECT_EQ(std::u16string(inverse->previousValue().c_str()), u"changed");
    EXPECT_FALSE(set.executing());
  }
}

// S_OK does not mean that a text changed. An unknown number and a read-only record are both passed
// over silently, and a caller that has to know must read the attribute back.
TEST(AnnotationObject, ChangesThatTouchNoTextAnswerZeroAndChangeNothing) {
  struct Case {
    const char* name;
    std::uint32_t number;
    bool readOnly;
  };
  const Case cases[] = {
      {"attribute 5", 5, false}, {"attribute 11", 11, false}, {"attribute 0xFFFFFFFF", 0xFFFFFFFFu, false},
      {"read-only record", 0, true}, {"read-only content type", 6, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CQelAnnotations set;
    const auto annotation = InsertAnnotation(set, 0);
    AnnotationRecord& record = *AnnotationObject(*annotation).Record();
    // Set directly on the record, which records no command, so the attribute inverse found below
    // can come from SetAttribute alone.
    record.readOnly = c.readOnly ? 1 : 0;
    // A copy, not a reference; otherwise the comparison below would hold the texts against
    // themselves.
    const auto textsBefore = record.texts;

    EXPECT_EQ(annotation->SetAttribute(c.number, u"ignored"), S_OK);
    EXPECT_EQ(record.texts, textsBefore);
    // A new record has time 0, so any stamp set by the ignored change would show.
    EXPECT_EQ(record.modificationTime, 0u);
    // The command ran all the same, so its inverse is recorded.
    EXPECT_NE(NewestAttributeInverse(set), nullptr);
  }
}

TEST(AnnotationObject, ChangesGoToTheirOwnAnnotationOnly) {
  CQelAnnotations set;
  const auto first = InsertAnnotation(set, 0);
  const auto second = InsertAnnotation(set, 1);
  EXPECT_EQ(second->SetAttribute(2, u"second's"), S_OK);
  EXPECT_EQ(AttributeText(*first, 2), u"");
  EXPECT_EQ(AttributeText(*second, 2), u"second's");
  // An object handed out later sees the same record.
  const auto again = vestamar::test::AnnotationItem(set, 1);
  EXPECT_EQ(AttributeText(*again, 2), u"second's");
}

TEST(AnnotationObject, QueryInterfaceAnswersTheListedInterfacesOnly) {
  CQelAnnotations set;
  const auto annotation = InsertAnnotation(set, 0);
  for (const InterfaceId iid : {IID_IUnknown, IID_DIQelAnnotation, IID_IQelAnnotation}) {
    SCOPED_TRACE(iid);
    void* out = nullptr;
    EXPECT_EQ(annotation->QueryInterface(iid, &out), S_OK);
    EXPECT_NE(out, nullptr);
  }
  for (const InterfaceId iid : {IID_IQelAnnotations, IID_DIQelAnnotationComments, IID_IQelHasParent,
                                IID_IQelHasParentInit, IID_IQelHasApplication}) {
    SCOPED_TRACE(iid);
    // Starts out non-null, so the check for null shows that the refusal really clears the pointer.
    void* out = &set;
    EXPECT_EQ(annotation->QueryInterface(iid, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
  }
}

// Without a record, reading gives empty text and the engine's write fails with E_FAIL. The script
// side answers S_FALSE for the same write. That is a success code in COM, so a test with SUCCEEDED
// would miss the failure; compare with S_OK.
TEST(AnnotationObject, AnObjectMadeByProgIdStandsForNoAnnotation) {
  const std::unique_ptr<IUnknown> made(CreateObjectByName(GetClassRegistry(), CLSID_Annotations_QelAnnotation));
  auto* annotation = InterfaceCast<IQelAnnotation>(made.get());
  auto* script = InterfaceCast<DIQelAnnotation>(made.get());
  ASSERT_NE(annotation, nullptr);
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(AttributeText(*annotation, 6), u"");
  EXPECT_EQ(annotation->SetAttribute(0, u"lost"), E_FAIL);
  EXPECT_EQ(script->PutAttribute0(u"lost"), S_FALSE);
  // The variable's own address serves as a non-null start value. Parent and Application both clear
  // it, though the first answers S_FALSE and the second S_OK.
  void* parent = &parent;
  EXPECT_EQ(script->Parent(&parent), S_FALSE);
  EXPECT_EQ(parent, nullptr);
  void* application = &application;
  EXPECT_EQ(script->Application(&application), S_OK);
  EXPECT_EQ(application, nullptr);
}

using Getter = HRESULT (DIQelAnnotation::*)(char16_t**);
using Putter = HRESULT (DIQelAnnotation::*)(const char16_t*);

// Each pair is crossed with the engine interface: written by script and read by engine, then the
// other way round. A getter and putter that shared the same wrong number would agree with each
// other, but not with the engine.
TEST(AnnotationObject, ScriptAccessorsReadAndWriteTheirAttributes) {
  struct Case {
    std::uint32_t number;
    Getter get;
    Putter put;
  };
  const Case cases[] = {
      {0, &DIQelAnnotation::GetAttribute0, &DIQelAnnotation::PutAttribute0},
      {1, &DIQelAnnotation::GetAttribute1, &DIQelAnnotation::PutAttribute1},
      {2, &DIQelAnnotation::GetAttribute2, &DIQelAnnotation::PutAttribute2},
      {3, &DIQelAnnotation::GetAttribute3, &DIQelAnnotation::PutAttribute3},
      {6, &DIQelAnnotation::GetAttribute6, &DIQelAnnotation::PutAttribute6},
      {7, &DIQelAnnotation::GetAttribute7, &DIQelAnnotation::PutAttribute7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    CQelAnnotations set;
    const auto annotation = InsertAnnotation(set, 0);
    DIQelAnnotation& script = AnnotationObject(*annotation);

    // The parentheses around script.*c.put are required, because a call binds tighter than the
    // member pointer operator.
    EXPECT_EQ((script.*c.put)(u"from script"), S_OK);
    EXPECT_EQ(AttributeText(*annotation, c.number), u"from script");
    ASSERT_NE(NewestAttributeInverse(set), nullptr);
    EXPECT_EQ(NewestAttributeInverse(set)->number(), c.number);

    EXPECT_EQ(annotation->SetAttribute(c.number, u"from engine"), S_OK);
    WideStrArrayHolder text;
    EXPECT_EQ((script.*c.get)(text.receive()), S_OK);
    EXPECT_EQ(text.view(), u"from engine");

    // The getter answers 1 for the E_POINTER of the call it makes.
    EXPECT_EQ((script.*c.get)(nullptr), S_FALSE);
  }
}

TEST(AnnotationObject, ScriptApplicationAndParentHandOutTheSet) {
  CQelAnnotations set;
  const auto annotation = InsertAnnotation(set, 0);
  DIQelAnnotation& script = AnnotationObject(*annotation);
  void* parent = nullptr;
  EXPECT_EQ(script.Parent(&parent), S_OK);
  // The void pointer carries the address of the IUnknown base, which may differ from that of the
  // whole object, so the set is cast before comparing.
  EXPECT_EQ(parent, static_cast<IUnknown*>(&set));
  void* application = nullptr;
  EXPECT_EQ(script.Application(&application), S_OK);
  EXPECT_EQ(application, static_cast<IUnknown*>(&set));
}

TEST(AnnotationObject, ScriptNumberAndCommentsAnswerForOperationsNotProvided) {
  CQelAnnotations set;
  const auto annotation = InsertAnnotation(set, 0);
  DIQelAnnotation& script = AnnotationObject(*annotation);
  // Starts at a value other than -1, so the answer must have been written. Number reports S_OK
  // even so, while Comments returns an error and clears its pointer.
  std::int32_t number = 12;
  EXPECT_EQ(script.Number(&number), S_OK);
  EXPECT_EQ(number, -1);
  void* comments = &number;
  EXPECT_EQ(script.Comments(&comments), E_NOTPROVIDED);
  EXPECT_EQ(comments, nullptr);
}

// These four answer E_POINTER themselves, unlike the attribute getters, which turn it into
// S_FALSE.
TEST(AnnotationObject, ScriptNullOutPointersAnswerEPointer) {
  CQelAnnotations set;
  const auto annotation = InsertAnnotation(set, 0);
  DIQelAnnotation& script = AnnotationObject(*annotation);
  EXPECT_EQ(script.Application(nullptr), E_POINTER);
  EXPECT_EQ(script.Parent(nullptr), E_POINTER);
  EXPECT_EQ(script.Number(nullptr), E_POINTER);
  EXPECT_EQ(script.Comments(nullptr), E_POINTER);
}

// The numbers pick the operations expected to go unanswered. One that gains an implementation has
// to leave its list, or this test fails. The single command counted at the end is the inverse of
// the insert.
TEST(AnnotationObject, EveryOtherOperationAnswersMinusOneAndChangesNothing) {
  CQelAnnotations set;
  const auto annotation = InsertAnnotation(set, 0);
  Annotations::CQelAnnotation& object = AnnotationObject(*annotation);
  const auto textsBefore = object.Record()->texts;
  using vestamar::test::CallSlots;
  using vestamar::test::ExpectAllNotProvided;
  {
    SCOPED_TRACE("IQelAnnotation");
    ExpectAllNotProvided(CallSlots<IQelAnnotation, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15>(object));
  }
  {
    SCOPED_TRACE("DIQelAnnotation");
    ExpectAllNotProvided(CallSlots<DIQelAnnotation, 5, 7, 8, 9, 18, 19, 20, 21, 22, 27, 28, 29, 30, 31, 32, 34, 35,
                                   36>(object));
  }
  EXPECT_EQ(object.Record()->texts, textsBefore);
  EXPECT_EQ(RecordedCommands(set), 1u);
}

}  // namespace
