/*
 * Tests the CompareEx that IQelDataTypeCompareExImpl builds on a class's own Compare. CompareEx
 * turns an operator name into one relation bit, asks Compare for that bit, and answers S_OK if it
 * holds or S_FALSE if not. In FakeCompare the preset answer and result steer the outcome, and the
 * recorded masks show what was asked.
 */
#include "core/datatypes/compare_ex_impl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/com/component.h"
#include "core/interfaces/datatypes.h"

namespace {

// Answers a fixed set of relations and records the masks it was asked.
class FakeCompare final : public Component<FakeCompare, IQelDataTypeCompare, IQelDataTypeCompareEx>,
                          public DataTypeStockImpl::IQelDataTypeCompareExImpl<FakeCompare> {
 public:
  HRESULT Compare(const char16_t*, const char16_t*, uint32_t mask, uint32_t* relations) override {
    // Recorded on failing calls too, so an empty list proves that Compare never ran.
    masks.push_back(mask);
    *relations = answer & mask;
    return result;
  }

  uint32_t answer = 0;
  HRESULT result = S_OK;
  std::vector<uint32_t> masks;
};

TEST(CompareExImpl, AsksForTheOneBitAndAnswersWhetherItHolds) {
  FakeCompare compare;
  // This mask is 0x242, the bits 512, 64 and 2. Less-than (2) and ends-before (512) are in it and
  // give S_OK; equal (1) and greater-than (4) are not and give S_FALSE.
  compare.answer = kCompareOrderedBefore;
  IQelDataTypeCompareEx* named = InterfaceCast<IQelDataTypeCompareEx>(&compare);
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(named->CompareEx(u"x.1", u"x.2", u"less-than"), S_OK);
  EXPECT_EQ(named->CompareEx(u"x.1", u"x.2", u"ends-before"), S_OK);
  EXPECT_EQ(named->CompareEx(u"x.1", u"x.2", u"equal"), S_FALSE);
  EXPECT_EQ(named->CompareEx(u"x.1", u"x.2", u"greater-than"), S_FALSE);
  EXPECT_EQ(compare.masks, (std::vector<uint32_t>{dtCompareLessThan, dtCompareEndsBefore,
                                                  dtCompareEqual, dtCompareGreaterThan}));
}

TEST(CompareExImpl, UnknownOperatorsAnswerOneWithoutComparing) {
  FakeCompare compare;
  compare.answer = 0xFFFFFFFFu;
  compare.result = E_FAIL;  // would throw if it were called
  // Case matters, and a constant's name is no operator. An unknown operator gets the same S_FALSE
  // as a relation that does not hold, so a caller cannot tell the two apart.
  for (const char16_t* op : {u"Equal", u"", u"agree:case", u"dtCompareCrossSubtype"}) {
    EXPECT_EQ(compare.CompareEx(u"x.1", u"x.1", op), S_FALSE);
  }
  EXPECT_EQ(compare.CompareEx(u"x.1", u"x.1", nullptr), S_FALSE);
  EXPECT_TRUE(compare.masks.empty());
}

// The failure leaves CompareEx as a thrown text, so the caller no longer learns which code Compare
// returned.
TEST(CompareExImpl, FailuresPassToTheCallerAsTheLogText) {
  for (HRESULT failure : {E_NOTIMPL, E_FAIL, E_INVALIDARG}) {
    FakeCompare compare;
    compare.result = failure;
    try {
      compare.CompareEx(u"x.1", u"x.2", u"intersect");
      ADD_FAILURE() << "no exception for " << failure;
    } catch (const char* text) {
      EXPECT_STREQ(text, "Please review the log file.");
    }
  }
  FakeCompare declines;
  declines.result = 1;  // a positive result is no failure
  EXPECT_EQ(declines.CompareEx(u"x.1", u"x.2", u"intersect"), S_FALSE);
}

TEST(CompareExImpl, QueryInterfaceAnswersBothCompareInterfaces) {
  FakeCompare compare;
  IQelDataTypeCompareEx* named = &compare;
  void* out = nullptr;
  EXPECT_EQ(named->QueryInterface(IID_IQelDataTypeCompareEx, &out), S_OK);
  EXPECT_EQ(out, static_cast<IQelDataTypeCompareEx*>(&compare));
  EXPECT_EQ(named->QueryInterface(IID_IUnknown, &out), S_OK);
  EXPECT_EQ(out, static_cast<IUnknown*>(&compare));
  // The slot still holds the previous answer, so the null below proves that a refusal clears it.
  EXPECT_EQ(named->QueryInterface(IID_IQelDataTypeImplInit, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
}

}  // namespace
