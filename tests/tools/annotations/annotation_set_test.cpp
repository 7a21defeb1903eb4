/*
 * Checks the annotation set: where new annotations land, what it hands out, and what stays
 * untouched when a call is refused. The position tests keep a vector of expected ids beside the
 * set and compare it with ItemIds, since an id names an annotation whichever object stands for it.
 * The set also has a store searched by id, which must agree with the list. An insert records its
 * inverse on the undo stack, so the failure tests look there for traces of a change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/interfaces/annotations.h"
#include "core/interfaces/component_links.h"
#include "core/interfaces/unprovided.h"
#include "annotations_test_helpers.h"
#include "tools/annotations/qel_annotation.h"
#include "tools/annotations/qel_annotations.h"

namespace {

using Annotations::CQelAnnotations;
using vestamar::test::AnnotationCount;
using vestamar::test::AnnotationItem;
using vestamar::test::AnnotationObject;
using vestamar::test::AttributeText;
using vestamar::test::IdOf;
using vestamar::test::InsertAnnotation;
using vestamar::test::ItemIds;

// The undo stack has no transaction until something is done, which lets other tests count from
// zero.
TEST(AnnotationSet, ANewSetIsEmptyAndHasNoTransaction) {
  CQelAnnotations set;
  EXPECT_EQ(AnnotationCount(set), 0u);
  EXPECT_TRUE(set.undoStack().transactions().empty());
  EXPECT_FALSE(set.executing());
}

TEST(AnnotationSet, InsertPlacesTheNewAnnotationByPosition) {
  struct Case {
    const char* name;
    std::uint32_t position;
    std::size_t expectedIndex;  // in a set of two
  };
  // The position is the index the new annotation will have, and anything past the count appends.
  // With two present, 1 lands between them, while 7 and 0xFFFFFFFF both end up at index 2.
  const Case cases[] = {
      {"first", 0, 0},  {"between", 1, 1},           {"at the count", 2, 2},
      {"past the count", 7, 2}, {"minus one appends", 0xFFFFFFFFu, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CQelAnnotations set;
    const auto first = InsertAnnotation(set, 0);
    const auto second = InsertAnnotation(set, 1);
    const auto inserted = InsertAnnotation(set, c.position);
    ASSERT_NE(inserted, nullptr);

    // The expected order is built from the two known ids, with the new one put in at the expected
    // index. Comparing the whole list also shows that the neighbours kept their order.
    std::vector<std::u16string> expected = {IdOf(*first), IdOf(*second)};
    expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(c.expectedIndex), IdOf(*inserted));
    EXPECT_EQ(ItemIds(set), expected);
    const auto item = AnnotationItem(set, static_cast<std::uint32_t>(c.expectedIndex));
    EXPECT_EQ(IdOf(*item), IdOf(*inserted));
  }
}

TEST(AnnotationSet, ANewAnnotationHoldsOnlyItsContentType) {
  CQelAnnotations set;
  const auto annotation = InsertAnnotation(set, 0);
  const Annotations::AnnotationRecord* record = AnnotationObject(*annotation).Record();
  ASSERT_NE(record, nullptr);
  for (std::size_t i = 0; i < record->texts.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "text " << i + 1);
    // Index 5 is the text that attribute 6 reads; the numbering skips 5, so from there on the
    // index is one lower than the attribute number.
    EXPECT_EQ(std::u16string(record->texts[i].c_str()), i == 5 ? u"text/html" : u"");
  }
  EXPECT_EQ(record->readOnly, 0u);
  EXPECT_EQ(record->modificationTime, 0u);
  EXPECT_EQ(AttributeText(*annotation, 6), u"text/html");
}

TEST(AnnotationSet, ItemAtOrPastTheCountAnswersOneAndNull) {
  CQelAnnotations set;
  InsertAnnotation(set, 0);
  InsertAnnotation(set, 0);
  // Minus one has no special meaning when reading: Insert appends for it, but Item treats it as
  // past the end. S_FALSE is no error code, so a caller has to compare with S_OK or look at the
  // pointer.
  for (const std::uint32_t position : {2u, 3u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    SCOPED_TRACE(position);
    void* out = &set;
    EXPECT_EQ(set.Item(position, IID_IQelAnnotation, &out), S_FALSE);
    EXPECT_EQ(out, nullptr);
  }
}

TEST(AnnotationSet, AddAppends) {
  CQelAnnotations set;
  const auto first = InsertAnnotation(set, 0);
  void* out = nullptr;
  ASSERT_EQ(set.Add(IID_IQelAnnotation, &out), S_OK);
  // The caller owns the object handed out, and the cast must name the very interface asked for,
  // since a void pointer carries no type. Deleting the object leaves the annotation in the set.
  const std::unique_ptr<IQelAnnotation> added(static_cast<IQelAnnotation*>(out));
  EXPECT_EQ(ItemIds(set), (std::vector<std::u16string>{IdOf(*first), IdOf(*added)}));
}

TEST(AnnotationSet, EveryAnnotationHasAnIdOfItsOwnInTheOneStore) {
  CQelAnnotations set;
  std::vector<std::u16string> model;
  constexpr int kInserts = 1000;
  for (int i = 0; i < kInserts; ++i) {
    const auto count = static_cast<std::uint32_t>(model.size());
    // Front, middle, end, past the end and -1, in turn.
    const std::uint32_t positions[] = {0, count / 2, count, count + 5, 0xFFFFFFFFu};
    // The five positions take turns. At i = 3 the count is 3, so the position is 8 and the
    // annotation must land at the end, index 3.
    const std::uint32_t position = positions[i % 5];
    const auto annotation = InsertAnnotation(set, position);
    ASSERT_NE(annotation, nullptr);
    // Min brings the positions past the end back to the count. It works for minus one because both
    // values are unsigned, which makes 0xFFFFFFFF the largest.
    model.insert(model.begin() + std::min(position, count), IdOf(*annotation));
  }
  EXPECT_EQ(ItemIds(set), model);
  EXPECT_EQ(set.store().size(), static_cast<std::size_t>(kInserts));
  // A std::set drops duplicates, so equal sizes mean that no id was given out twice.
  const std::set<std::u16string> distinct(model.begin(), model.end());
  EXPECT_EQ(distinct.size(), model.size());
  for (const std::u16string& id : model) {
    EXPECT_EQ(id.size(), 36u);
    ASSERT_NE(set.store().FindEntry(unicode::ustring(id.c_str())), nullptr);
  }
}

TEST(AnnotationSet, NullOutPointersAreRefusedAndChangeNothing) {
  CQelAnnotations set;
  EXPECT_EQ(set.GetCount(nullptr), E_POINTER);
  EXPECT_EQ(set.Item(0, IID_IQelAnnotation, nullptr), E_POINTER);
  EXPECT_EQ(set.Add(IID_IQelAnnotation, nullptr), E_POINTER);
  EXPECT_EQ(set.Insert(0u, IID_IQelAnnotation, nullptr), E_POINTER);
  DIQelAnnotations& script = set;
  EXPECT_EQ(script.Add(nullptr), E_POINTER);
  EXPECT_EQ(script.Insert(0, nullptr), E_POINTER);
  // The pointer is checked before anything is inserted: no annotation exists that the caller could
  // not reach, and no transaction was opened.
  EXPECT_EQ(AnnotationCount(set), 0u);
  EXPECT_TRUE(set.undoStack().transactions().empty());
}

// The object is asked for the interface before the list changes, so a
// failed Insert leaves the set as it was.
TEST(AnnotationSet, AnInterfaceTheAnnotationLacksFailsWithoutChangingTheList) {
  // One annotation and its recorded inverse are the state to be preserved. An annotation does not
  // answer for IID_IQelAnnotations, so Insert must fail; it reports E_FAIL and not the
  // E_NOINTERFACE of QueryInterface.
  CQelAnnotations set;
  const auto kept = InsertAnnotation(set, 0);
  void* out = &set;
  EXPECT_EQ(set.Insert(0u, IID_IQelAnnotations, &out), E_FAIL);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(ItemIds(set), std::vector<std::u16string>{IdOf(*kept)});
  ASSERT_EQ(set.undoStack().transactions().size(), 1u);
  EXPECT_EQ(set.undoStack().transactions().back().commands().size(), 1u);

  // Item translates the refusal in the same way, and clears the pointer again.
  out = &set;
  EXPECT_EQ(set.Item(0, IID_IQelHasParent, &out), E_FAIL);
  EXPECT_EQ(out, nullptr);
}

TEST(AnnotationSet, QueryInterfaceAnswersTheListedInterfacesOnly) {
  CQelAnnotations set;
  const InterfaceId answered[] = {IID_IUnknown,          IID_DIQelAnnotations2,  IID_DIQelAnnotations,
                                  IID_IQelAnnotations2,  IID_IQelAnnotations,    IID_IQelAnnotationsRemote,
                                  IID_IQelAnnotationsClipboard};
  for (const InterfaceId iid : answered) {
    SCOPED_TRACE(iid);
    void* out = nullptr;
    EXPECT_EQ(set.QueryInterface(iid, &out), S_OK);
    EXPECT_NE(out, nullptr);
  }
  // The set does not answer for the interfaces of a single annotation, nor does it offer the
  // parent and application ones.
  const InterfaceId refused[] = {IID_IQelAnnotation, IID_DIQelAnnotation, IID_IQelHasParent, IID_IQelHasParentInit,
                                 IID_IQelHasApplication};
  for (const InterfaceId iid : refused) {
    SCOPED_TRACE(iid);
    void* out = &set;
    EXPECT_EQ(set.QueryInterface(iid, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
  }
}

TEST(AnnotationSet, BothProgIdsMakeTheirObjects) {
  const std::unique_ptr<IUnknown> set(CreateObjectByName(GetClassRegistry(), CLSID_Annotations_QelAnnotations));
  ASSERT_NE(set, nullptr);
  auto* annotations = InterfaceCast<IQelAnnotations>(set.get());
  ASSERT_NE(annotations, nullptr);
  // Starts at 7 so that the 0 must come from the call.
  std::uint32_t count = 7;
  EXPECT_EQ(annotations->GetCount(&count), S_OK);
  EXPECT_EQ(count, 0u);

  const std::unique_ptr<IUnknown> annotation(
      CreateObjectByName(GetClassRegistry(), CLSID_Annotations_QelAnnotation));
  ASSERT_NE(annotation, nullptr);
  EXPECT_NE(InterfaceCast<IQelAnnotation>(annotation.get()), nullptr);
  EXPECT_NE(InterfaceCast<DIQelAnnotation>(annotation.get()), nullptr);
}

TEST(AnnotationSet, ScriptAddAndInsertHandOutTheScriptTwin) {
  CQelAnnotations set;
  DIQelAnnotations& script = set;
  struct Step {
    std::int32_t position;  // kAdd: Add
    std::size_t expectedIndex;
  };
  constexpr std::int32_t kAdd = 1000;
  // Negative positions append. The expected indexes follow from the length so far: -5 comes when
  // three are present and lands at 3, 2 then goes in before the last two, and -1 finds five and
  // lands at 5. The value 1000 marks a call to Add and is never passed as a position.
  const Step steps[] = {{kAdd, 0}, {kAdd, 1}, {0, 0}, {-5, 3}, {2, 2}, {-1, 5}};
  std::vector<std::u16string> model;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.position);
    void* out = nullptr;
    ASSERT_EQ(step.position == kAdd ? script.Add(&out) : script.Insert(step.position, &out), S_OK);
    // Script calls hand out DIQelAnnotation, so the cast names that type. The engine interface,
    // which IdOf takes, is then asked from the same object and owns nothing.
    const std::unique_ptr<DIQelAnnotation> annotation(static_cast<DIQelAnnotation*>(out));
    ASSERT_NE(annotation, nullptr);
    auto* engineSide = InterfaceCast<IQelAnnotation>(annotation.get());
    ASSERT_NE(engineSide, nullptr);
    model.insert(model.begin() + static_cast<std::ptrdiff_t>(step.expectedIndex), IdOf(*engineSide));
  }
  EXPECT_EQ(ItemIds(set), model);
}

TEST(AnnotationSet, ScriptBeginTransactionOpensAnExplicitTransaction) {
  CQelAnnotations set;
  DIQelAnnotations2& script = set;
  // No annotation is inserted here, so the transaction comes from this call alone; it stays open
  // after the call returns.
  EXPECT_EQ(script.BeginTransaction(), S_OK);
  ASSERT_EQ(set.undoStack().transactions().size(), 1u);
  EXPECT_TRUE(set.undoStack().transactions().back().isExplicit());
  EXPECT_TRUE(set.undoStack().transactions().back().isOpen());
}

// One annotation is present so that an operation that did act would have something to change.
// List, store and undo stack are each checked afterwards, as a change could show in one and not
// the others.
TEST(AnnotationSet, EveryOtherOperationAnswersMinusOneAndChangesNothing) {
  CQelAnnotations set;
  InsertAnnotation(set, 0);
  using vestamar::test::CallSlots;
  using vestamar::test::ExpectAllNotProvided;
  {
    SCOPED_TRACE("IQelAnnotations2");
    ExpectAllNotProvided(CallSlots<IQelAnnotations2, 3, 4, 5, 6, 7, 8, 9, 14, 15, 16, 17, 18, 20, 21, 22, 23, 24,
                                   25, 26, 27>(set));
  }
  {
    SCOPED_TRACE("DIQelAnnotations2");
    ExpectAllNotProvided(CallSlots<DIQelAnnotations2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                   22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 34, 35, 36, 37, 38, 39>(set));
  }
  {
    SCOPED_TRACE("IQelAnnotationsRemote");
    ExpectAllNotProvided(CallSlots<IQelAnnotationsRemote, 3, 4, 5, 6, 7>(set));
  }
  {
    SCOPED_TRACE("IQelAnnotationsClipboard");
    ExpectAllNotProvided(CallSlots<IQelAnnotationsClipboard, 3, 4, 5>(set));
  }
  EXPECT_EQ(AnnotationCount(set), 1u);
  EXPECT_EQ(set.store().size(), 1u);
  ASSERT_EQ(set.undoStack().transactions().size(), 1u);
  EXPECT_EQ(set.undoStack().transactions().back().commands().size(), 1u);
}

}  // namespace
