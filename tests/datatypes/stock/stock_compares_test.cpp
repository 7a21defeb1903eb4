// The stock compares: dotted references where a shorter one names the whole
// unit, lower-case letter components, code-unit order and wildcards.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "datatypes/stock/standard_compare.h"
#include "datatypes/stock/text_compares.h"

namespace {

using namespace DataTypeStockImpl;

// Used as the asked mask, these thirteen low bits let through every relation the cases expect, so
// a case checks the full answer.
constexpr uint32_t kEveryStockRelation = 0x1FFF;
constexpr uint32_t kBefore = kCompareOrderedBefore;  // less-than, starts before, ends before
constexpr uint32_t kSame = kCompareOrderedEqual;
constexpr uint32_t kAfter = kCompareOrderedAfter;

std::string Narrow(const char16_t* text) {
  if (text == nullptr) return "(null)";
  const std::u16string wide(text);
  return std::string(wide.begin(), wide.end());
}

struct Case {
  const char16_t* left;
  const char16_t* right;
  uint32_t relations;  // of every relation asked
};

// Relations start at 0xDEAD, so a compare that leaves the output untouched fails even where 0 is
// expected. That includes the E_FAIL cases, which must still write 0.
void ExpectRelations(IQelDataTypeCompare& compare, const Case& c, HRESULT result = S_OK) {
  SCOPED_TRACE(Narrow(c.left) + " / " + Narrow(c.right));
  uint32_t relations = 0xDEAD;
  EXPECT_EQ(compare.Compare(c.left, c.right, kEveryStockRelation, &relations), result);
  EXPECT_EQ(relations, c.relations);
}

// "x." followed by `count` components "1".
std::u16string Components(size_t count) {
  // The first component is already in the text, so the loop starts at 1: a count of 3 gives
  // "x.1.1.1".
  std::u16string text = u"x.1";
  for (size_t i = 1; i < count; ++i) text += u".1";
  return text;
}

// "bible.1.2" covers everything beneath it, so it starts before and ends after "bible.1.2.3" and
// contains it. Less-than needs the ranges to be apart, as with end 39 and start 40. The ends of a
// reversed range are not swapped: read as 1-2, "x.2-1" would contain 1.5, but the expected answer
// is greater-than.
TEST(StandardCompare, ShorterReferenceNamesTheWholeUnit) {
  CQelDataTypeStandardCompare compare;
  const Case cases[] = {
      {u"bible.1.2", u"bible.1.2.3",
       dtCompareRightInLeft | dtCompareIntersect | dtCompareStartsBefore | dtCompareEndsAfter},
      {u"bible.1.2.3", u"bible.1.2",
       dtCompareLeftInRight | dtCompareIntersect | dtCompareStartsAfter | dtCompareEndsBefore},
      // Ranges that share one verse intersect without one being before the other.
      {u"bible.1.2.3-1.2.5", u"bible.1.2.5-1.3.1", dtCompareIntersect | dtCompareStartsBefore | dtCompareEndsBefore},
      {u"bible.1-39", u"bible.40", kBefore},
      {u"bible.1.2.3", u"bible.1.2.3", kSame},
      {u"bible.1.2", u"bible.1.2.1-1.2.9",
       dtCompareRightInLeft | dtCompareIntersect | dtCompareStartsBefore | dtCompareEndsAfter},
      {u"x.2-1", u"x.1.5", dtCompareGreaterThan | dtCompareStartsAfter | dtCompareEndsAfter},  // reversed range
  };
  for (const Case& c : cases) ExpectRelations(compare, c);
}

// Digits are reduced to a signed 32-bit value before comparing: 4294967297 is 2^32 + 1 and reads
// as 1, while 2147483648 reads as -2147483648 and so sorts before 0. Unreadable components all
// become 2147483647, which makes "a" and "b" equal.
TEST(StandardCompare, ComponentValues) {
  CQelDataTypeStandardCompare compare;
  const Case cases[] = {
      {u"page.iv", u"page.1", kBefore},       // roman numerals before every number
      {u"page.IV", u"page.iv", kAfter},       // upper case after lower case
      {u"page.iv", u"page.v", kBefore},
      {u"page.MCM", u"page.ii", kAfter},
      {u"page.x", u"page.a", kBefore},        // unreadable components take the largest value
      {u"page.a", u"page.b", kSame},
      {u"page.a", u"page.2147483647", kSame},
      {u"x.1.", u"x.1.0", kBefore},           // an empty last component is the smallest
      {u"x.1..2", u"x.1.0.2", kAfter},        // an empty inner component is the largest
      {u"x.12a", u"x.12", kSame},             // characters after the digits are ignored
      {u"x.4294967297", u"x.1", kSame},       // values wrap modulo 2^32
      {u"x.2147483648", u"x.0", kBefore},     // and are read as signed
      {u"x.4294967296", u"x.0", kSame},
  };
  for (const Case& c : cases) ExpectRelations(compare, c);
}

// The whole text before the first '.' must match, subtype included. Without a '.' a reference has
// no relation even to itself. All of these still answer S_OK, unlike the oversized references of
// the next test.
TEST(StandardCompare, DifferentDataTypesHoldNoRelation) {
  CQelDataTypeStandardCompare compare;
  const Case cases[] = {
      {u"bible.1", u"strongs.1", 0}, {u"bible.1", u"bible+kjv.1", 0}, {u"bible", u"bible", 0},
      {u"", u"", 0},                 {nullptr, u"bible.1", 0},
  };
  for (const Case& c : cases) ExpectRelations(compare, c);
}

TEST(StandardCompare, PartsHoldAtMost63Components) {
  CQelDataTypeStandardCompare compare;
  const std::u16string most = Components(63);
  const std::u16string tooMany = Components(64);
  ExpectRelations(compare, {most.c_str(), most.c_str(), kSame});
  ExpectRelations(compare, {tooMany.c_str(), most.c_str(), 0}, E_FAIL);
  ExpectRelations(compare, {most.c_str(), tooMany.c_str(), 0}, E_FAIL);
  // Dropping "x." leaves 64 bare components to follow the dash. The start holds just one, so this
  // failure comes from the limit on the end of the range.
  const std::u16string tooManyInTheEnd = u"x.1-" + tooMany.substr(2);
  ExpectRelations(compare, {tooManyInTheEnd.c_str(), u"x.1", 0}, E_FAIL);
  EXPECT_EQ(compare.Compare(u"x.1", u"x.1", kEveryStockRelation, nullptr), E_FAIL);
}

TEST(StandardCompare, OnlyAskedRelationsAreReported) {
  CQelDataTypeStandardCompare compare;
  uint32_t relations = 0;
  // The full answer would also hold right-in-left, starts-before and ends-after. The mask keeps
  // only intersect, and less-than stays out because it was asked for but does not hold.
  ASSERT_EQ(compare.Compare(u"bible.1.2", u"bible.1.2.3", dtCompareIntersect | dtCompareLessThan, &relations), S_OK);
  EXPECT_EQ(relations, dtCompareIntersect);
  EXPECT_EQ(StandardCompare(u"bible.1", u"bible.2", dtCompareCrossSubtype | dtCompareLessThan, &relations), S_OK);
  EXPECT_EQ(relations, dtCompareLessThan);
}

// With "a" as 1, "z" is 26 and "aa" is 27 + 1 = 28, so "aa" comes after "z", where text order
// would put it first. Unlike in the plain standard compare, an empty last component is the largest
// value here, not the smallest.
TEST(StandardCompareWithLetter, LettersReadInBase27BeforeNumbers) {
  CQelDataTypeStandardCompareWithLetter compare;
  const Case cases[] = {
      {u"ref.1.a", u"ref.1.1", kBefore},
      {u"ref.1.z", u"ref.1.aa", kBefore},
      {u"ref.1.b2", u"ref.1.b", kSame},
      {u"ref.1.A", u"ref.1.999", kAfter},  // neither digit nor lower-case letter: the largest value
      {u"ref.1.", u"ref.1.5", kAfter},
      {u"ref.1.zzzzzzzzzzzzzzzzzzzz", u"ref.1.zzzzzzzzzzzzzzzzzzzz", kSame},  // wraps, never overflows
      {u"ref.1", u"other.1", 0},
  };
  for (const Case& c : cases) ExpectRelations(compare, c);
  const std::u16string tooMany = Components(64);
  ExpectRelations(compare, {tooMany.c_str(), u"x.1", 0}, E_FAIL);
}

// Only the text after the prefix is ordered, and a shorter text comes before a longer one that
// begins with it; it does not contain it as in the standard compare.
TEST(LexicographicCompare, OrdersRestsByCodeUnit) {
  CQelDataTypeLexicographicCompare compare;
  ExpectRelations(compare, {u"x.abc", u"x.abd", kBefore});
  ExpectRelations(compare, {u"x.abc", u"x.abc", kSame});
  ExpectRelations(compare, {u"x.abd", u"x.abc", kAfter});
  ExpectRelations(compare, {u"x.ab", u"x.abc", kBefore});
  ExpectRelations(compare, {u"x.Z", u"x.a", kBefore});
  ExpectRelations(compare, {u"x.\uFFFF", u"x.a", kAfter});  // unsigned units
  // No relation answers 1: different prefixes, or none of the asked ones.
  ExpectRelations(compare, {u"x.abc", u"y.abc", 0}, S_FALSE);
  uint32_t relations = 0;
  // "a" is before "b", but only greater-than was asked for, so nothing is left to report and the
  // result is S_FALSE.
  EXPECT_EQ(compare.Compare(u"x.a", u"x.b", dtCompareGreaterThan, &relations), S_FALSE);
  EXPECT_EQ(relations, 0u);
}

// The pattern stands on the right. "G12*" matches "G1234" because the star takes "34", and "ab*"
// matches "ab" because a star may take nothing. An empty or null reference has no relation, while
// "abc" without a '.' reads as empty text and equals "x.". Having no relation is still S_OK here.
TEST(WildcardStringCompare, QuestionMarksAndStars) {
  CQelDataTypeWildcardStringCompare compare;
  const Case cases[] = {
      {u"s.G1234", u"s.G12*", kSame},
      {u"s.G1234", u"s.G1?34", kSame},
      {u"s.G1234", u"s.G1?35", 0},  // after a "?" only equality is reported
      {u"s.ab", u"s.abc", kBefore},
      {u"s.ab", u"s.ab*", kSame},
      {u"s.abc", u"s.ab", kAfter},
      {u"x.abc", u"y.abd", kBefore},  // the prefixes are ignored
      {u"abc", u"x.", kSame},         // no '.' reads as empty
      {u"", u"s.a", 0},
      {u"s.a", nullptr, 0},
  };
  for (const Case& c : cases) ExpectRelations(compare, c);
}

TEST(StockCompares, CreatedByProgIdAndAnswerNamedCompares) {
  const char* const progIds[] = {
      CLSID_DataTypeStockImpl_QelDataTypeStandardCompare,
      CLSID_DataTypeStockImpl_QelDataTypeStandardCompareWithLetter,
      CLSID_DataTypeStockImpl_QelDataTypeLexicographicCompare,
      CLSID_DataTypeStockImpl_QelDataTypeWildcardStringCompare,
  };
  for (const char* progId : progIds) {
    SCOPED_TRACE(progId);
    std::unique_ptr<IUnknown> object(CreateObjectByName(GetClassRegistry(), progId));
    ASSERT_NE(object, nullptr);
    IQelDataTypeCompareEx* named = nullptr;
    ASSERT_EQ(object->QueryInterface(IID_IQelDataTypeCompareEx, reinterpret_cast<void**>(&named)), S_OK);
    IQelDataTypeCompare* compare = nullptr;
    ASSERT_EQ(object->QueryInterface(IID_IQelDataTypeCompare, reinterpret_cast<void**>(&compare)), S_OK);
    ASSERT_NE(compare, nullptr);
    // The pointer starts out non-null, aimed at itself, so the null check below proves that a
    // refused interface clears the output.
    void* other = &other;
    EXPECT_EQ(object->QueryInterface(IID_IQelDataTypeParseRender, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);

    // 1 sorts before 2 both as a number and as text, so one set of expectations fits all four
    // classes. An unknown relation name answers S_FALSE, just like a relation that does not hold.
    EXPECT_EQ(named->CompareEx(u"x.1", u"x.2", u"less-than"), S_OK);
    EXPECT_EQ(named->CompareEx(u"x.1", u"x.2", u"greater-than"), S_FALSE);
    EXPECT_EQ(named->CompareEx(u"x.1", u"x.1", u"equal"), S_OK);
    EXPECT_EQ(named->CompareEx(u"x.1", u"x.1", u"unknown"), S_FALSE);
  }
}

}  // namespace
