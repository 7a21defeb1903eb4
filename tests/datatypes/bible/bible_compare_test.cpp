// The Bible compare: the standard compare within one name and map, position
// keys across maps.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "datatypes/bible/bible_compare.h"
#include "refs/maps/ref_maps.h"
#include "refs/ref/ref.h"
#include "refs/system/bible_reference_data.h"

namespace {

using DataTypeBibleImpl::CQelDataTypeBibleCompare;

// Asks for the thirteen low relation bits, dtCompareCrossSubtype among them.
constexpr uint32_t kAll = 0x1FFF;
// What two identical ranges answer: equal, each inside the other, intersecting, and the same at
// both ends. The cross-subtype bit is left out, since it tells how the two were compared and not
// how they lie.
constexpr uint32_t kSameRange = dtCompareEqual | dtCompareLeftInRight | dtCompareRightInLeft | dtCompareIntersect |
                                dtCompareStartsEqual | dtCompareEndsEqual;

class BibleCompareTest : public ::testing::Test {
 protected:
  // The maps must be loaded before any test runs, because InDefault and the compare across maps
  // look verses up in them. Once for the whole suite is enough.
  static void SetUpTestSuite() { ASSERT_TRUE(refs::LoadBibleReferenceData()); }

  uint32_t compare(const std::u16string& left, const std::u16string& right, uint32_t mask = kAll) {
    // Starts from a value that no test expects, so a call that returns S_OK without writing the
    // relations fails.
    uint32_t relations = 0xDEAD;
    EXPECT_EQ(compare_.Compare(left.c_str(), right.c_str(), mask, &relations), S_OK);
    return relations;
  }

  // The data-type text of a Synodal verse in the default map's numbering.
  static std::u16string InDefault(int book, int chapter, int verse) {
    // The Synodal map turns book, chapter and verse into a reference number, and CRef writes that
    // number out in the default map's numbering. A result of 0 means the verse was found.
    refs::RefNumber number = 0;
    EXPECT_EQ(refs::TheRefMaps().RequireMap("Synodal").GetReferenceNumber(book, chapter, verse, number), 0);
    const std::string text = refs::CRef(number).GetDataTypeReference();
    return std::u16string(text.begin(), text.end());
  }

  CQelDataTypeBibleCompare compare_;
};

TEST_F(BibleCompareTest, OneMapGoesThroughTheStandardCompare) {
  EXPECT_EQ(compare(u"bible.1.2.3", u"bible.1.2.4"), kCompareOrderedBefore) << "no cross-subtype bit";
  // A chapter against a verse inside it: the right side lies within the left, which starts earlier
  // and ends later.
  EXPECT_EQ(compare(u"bible.1.2", u"bible.1.2.3"),
            dtCompareRightInLeft | dtCompareIntersect | dtCompareStartsBefore | dtCompareEndsAfter);
  EXPECT_EQ(compare(u"bible+kjv.1.2", u"bible+kjv.3"), kCompareOrderedBefore);
  // The mask limits the answer to the bits asked for: the two are equal, but only "starts after"
  // was asked, which leaves 0.
  EXPECT_EQ(compare(u"bible.1.2.3", u"bible.1.2.3", dtCompareStartsAfter), 0u);
}

TEST_F(BibleCompareTest, MapsMeetOnPositionKeys) {
  const std::u16string psalm = InDefault(19, 9, 39);
  // Makes sure that the two maps number this verse differently. Otherwise the equality below could
  // come from matching numbers and would prove nothing about the position keys.
  ASSERT_NE(psalm, u"bible.19.9.39");
  EXPECT_EQ(compare(u"bible+Synodal.19.9.39", psalm), kSameRange | dtCompareCrossSubtype);
  EXPECT_EQ(compare(u"bible+Synodal.19.9.39", psalm, kSameRange), kSameRange) << "the cross bit only when asked";
  // A range against a verse inside it, and one just after it.
  EXPECT_EQ(compare(u"bible+Synodal.19.9.37-19.9.39", InDefault(19, 9, 38), dtCompareRightInLeft | dtCompareIntersect),
            dtCompareRightInLeft | dtCompareIntersect);
  // Synodal 9:37 to 9:39 ends before 10:1 begins, so the two are ordered and do not intersect.
  EXPECT_EQ(compare(u"bible+Synodal.19.9.37-19.9.39", InDefault(19, 10, 1), kAll),
            kCompareOrderedBefore | dtCompareCrossSubtype);
  // Names that differ only by case still go through the keys, as one type.
  EXPECT_EQ(compare(u"bible+kjv.1.2.3", u"bible+KJV.1.2.3", kAll), kSameRange | dtCompareCrossSubtype);
  // A whole book in the default map against one verse in Synodal numbering: containment works
  // across maps as it does within one.
  EXPECT_EQ(compare(u"bible.19", u"bible+Synodal.19.9.39"),
            dtCompareRightInLeft | dtCompareIntersect | dtCompareStartsBefore | dtCompareEndsAfter |
                dtCompareCrossSubtype);
}

TEST_F(BibleCompareTest, OtherTypesAndUnreadableTextsRelateToNothing) {
  EXPECT_EQ(compare(u"bible.1.2.3", u"strongs.1.2.3"), 0u);
  // "bibles" begins with "bible", so the type name has to match as a whole and not as a prefix.
  EXPECT_EQ(compare(u"bible.1.2.3", u"bibles.1.2.3"), 0u);
  // Unreadable on both sides is not "equal".
  EXPECT_EQ(compare(u"bible+kjv.x", u"bible+synodal.y"), 0u);
  // The bare type name holds no position, so there is nothing to relate.
  EXPECT_EQ(compare(u"bible+kjv.1.1.1", u"bible"), 0u);
  EXPECT_EQ(compare_.Compare(u"bible.1", u"bible.2", kAll, nullptr), E_FAIL);
  // A text nested this deep makes the call itself fail, unlike the unreadable texts above, which
  // return S_OK with no relation.
  const std::u16string tooDeep = u"bible.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1."
                                 u"1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1";
  uint32_t relations = 0;
  EXPECT_EQ(compare_.Compare(tooDeep.c_str(), u"bible.1", kAll, &relations), E_FAIL);
}

TEST_F(BibleCompareTest, NamedCompareIndexingAndCreation) {
  // CompareEx takes one relation by name and answers through its result: S_OK when it holds,
  // S_FALSE when it does not. Both are success codes, so a caller testing only for success could
  // not tell them apart.
  EXPECT_EQ(compare_.CompareEx(u"bible+Synodal.19.9.37-19.9.39", InDefault(19, 10, 1).c_str(), u"less-than"), S_OK);
  EXPECT_EQ(compare_.CompareEx(u"bible.1.2.3", u"bible.1.2.4", u"greater-than"), S_FALSE);
  char16_t* first = nullptr;
  char16_t* second = nullptr;
  EXPECT_EQ(compare_.MakeIndexReferences(u"bible.1.2.3", &first, &second), E_NOTIMPL);

  std::unique_ptr<IUnknown> object(
      CreateObjectByName(GetClassRegistry(), CLSID_DataTypeBibleImpl_QelDataTypeBibleCompare));
  ASSERT_NE(object, nullptr);
  for (InterfaceId iid : {IID_IQelDataTypeCompare, IID_IQelDataTypeCompareEx, IID_IQelDataTypeIndexing}) {
    void* out = nullptr;
    EXPECT_EQ(object->QueryInterface(iid, &out), S_OK) << iid;
  }
  // Starts non-null, so that the check below shows that a refused interface clears the pointer.
  void* out = &out;
  EXPECT_EQ(object->QueryInterface(IID_IQelDataTypeParseRender, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
}

}  // namespace
