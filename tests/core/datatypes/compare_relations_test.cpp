/*
 * Pins the names and bits of the compare relations: the lookup from operator name to bit, the
 * table of constant names, and the three masks that describe text order. Expected bits are mostly
 * written as plain numbers, so that a changed constant shows up here.
 */
#include "core/datatypes/compare_relations.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/interfaces/datatypes.h"

namespace {

// Makes names readable in failure messages. Each unit is cut to one char, which is right only for
// ASCII text such as these names.
std::string RelationNarrow(const char16_t* text) {
  return text ? std::string(text, text + std::char_traits<char16_t>::length(text)) : "(null)";
}

TEST(CompareRelations, OperatorNamesMapToTheirBits) {
  const struct {
    const char16_t* op;
    uint32_t bit;
  } cases[] = {
      {u"equal", 1},          {u"less-than", 2},       {u"greater-than", 4},
      {u"left-in-right", 8},  {u"right-in-left", 16},  {u"intersect", 32},
      {u"starts-before", 64}, {u"starts-equal", 128},  {u"starts-after", 256},
      {u"ends-before", 512},  {u"ends-equal", 1024},   {u"ends-after", 2048},
  };
  for (const auto& c : cases) EXPECT_EQ(CompareRelationFromOperatorName(c.op), c.bit) << RelationNarrow(c.op);
}

// Zero means no match, which is unambiguous because each relation has a non-zero bit.
// Cross-subtype has a constant but no operator name, so it is refused as well.
TEST(CompareRelations, OnlyExactWholeNamesMatch) {
  for (const char16_t* op : {u"Equal", u"EQUAL", u"equal ", u" equal", u"equa", u"equals", u"",
                             u"dtCompareEqual", u"cross-subtype", u"dtCompareCrossSubtype"}) {
    EXPECT_EQ(CompareRelationFromOperatorName(op), 0u) << RelationNarrow(op);
  }
  EXPECT_EQ(CompareRelationFromOperatorName(nullptr), 0u);
}

TEST(CompareRelations, ConstantNamesCoverEveryBitOnce) {
  // Collects the bits met so far; a bit that is already in it belongs to two entries. Thirteen
  // single bits from 1 to 0x1000 add up to 0x1FFF.
  uint32_t seen = 0;
  for (const CompareRelationName& relation : CompareRelationNames()) {
    EXPECT_EQ(seen & relation.bit, 0u) << RelationNarrow(relation.constant);
    seen |= relation.bit;
  }
  EXPECT_EQ(seen, 0x1FFFu);
  ASSERT_EQ(CompareRelationNames().size(), 13u);
  EXPECT_EQ(RelationNarrow(CompareRelationNames().front().constant), "dtCompareEqual");
  EXPECT_EQ(RelationNarrow(CompareRelationNames().back().constant), "dtCompareCrossSubtype");
  EXPECT_EQ(CompareRelationNames().back().operatorName, nullptr);
  EXPECT_EQ(CompareRelationNames().back().bit, dtCompareCrossSubtype);
}

TEST(CompareRelations, TextOrderMasks) {
  EXPECT_EQ(kCompareOrderedBefore, dtCompareLessThan | dtCompareStartsBefore | dtCompareEndsBefore);
  EXPECT_EQ(kCompareOrderedEqual, dtCompareEqual | dtCompareLeftInRight | dtCompareRightInLeft |
                                      dtCompareIntersect | dtCompareStartsEqual | dtCompareEndsEqual);
  EXPECT_EQ(kCompareOrderedAfter, dtCompareGreaterThan | dtCompareStartsAfter | dtCompareEndsAfter);
  // Before is 0x200 + 0x40 + 0x2, equal is 0x400 + 0x80 + 0x20 + 0x10 + 0x8 + 0x1, and after is
  // 0x800 + 0x100 + 0x4.
  EXPECT_EQ(kCompareOrderedBefore, 0x242u);
  EXPECT_EQ(kCompareOrderedEqual, 0x4B9u);
  EXPECT_EQ(kCompareOrderedAfter, 0x904u);
  // Together the three are the twelve relations, each once.
  EXPECT_EQ(kCompareOrderedBefore ^ kCompareOrderedEqual ^ kCompareOrderedAfter, 0xFFFu);
}

}  // namespace
