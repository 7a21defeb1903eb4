/*
 * These tests check how data type comparisons are reached through an owner object, and what
 * callers get when part of that chain is absent or fails. A manager link wraps the owner and hands
 * out compare links, which do the comparing. An absent owner or interface gives quiet, empty
 * answers, while a failing manager call throws and a failing comparison returns a fixed result.
 */
#include "searchindex/data_type_links.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/com/check.h"
#include "core/com/component.h"
#include "searchindex/index_manager.h"
#include "support/data_type_manager_double.h"

namespace {

using SearchUtil::CDataTypeCompareLink;
using SearchUtil::CDataTypeManagerLink;
using vestamar::test::DataTypeDoubleSettings;
using vestamar::test::DataTypeManagerDouble;

// An owner that answers no data type interface.
class Bare final : public Component<Bare> {};

TEST(DataTypeLinks, WithoutAnOwnerOrItsInterfacesNothingCompares) {
  CDataTypeManagerLink none;
  EXPECT_TRUE(none.GetCompare(u"bible").IsEmpty());
  EXPECT_FALSE(none.IsNarrowIntersect(u"bible"));

  Bare bare;
  // An owner that exists but lacks the interfaces must behave like no owner at all, without
  // throwing.
  CDataTypeManagerLink bareLink(&bare);
  EXPECT_TRUE(bareLink.GetCompare(u"bible").IsEmpty());
  EXPECT_FALSE(bareLink.IsNarrowIntersect(u"bible"));

  const CDataTypeCompareLink empty;
  // The two references are identical, so a result of 0 can only mean that nothing was compared.
  EXPECT_EQ(empty.Compare(u"bible.1.1", u"bible.1.1", 0xFFF), 0u);
  EXPECT_FALSE(empty.CompareEx(u"bible.1.1", u"bible.1.1", u"equal"));

  // An index manager made without a link compares nothing either.
  SearchUtil::CIndexManager manager;
  EXPECT_EQ(manager.DataTypeManager().GetCompare(u"bible").Compare(u"bible.1", u"bible.1", 0xFFF), 0u);
}

TEST(DataTypeLinks, ComparesThroughTheManager) {
  DataTypeManagerDouble dtm;
  SearchUtil::CIndexManager manager;
  manager.SetDataTypeManager(CDataTypeManagerLink(&dtm));
  // The link comes from the index manager, which shows that SetDataTypeManager replaced its empty
  // default.
  const CDataTypeCompareLink link = manager.DataTypeManager().GetCompare(u"bible");
  ASSERT_FALSE(link.IsEmpty());
  struct Case {
    const char16_t* left;
    const char16_t* right;
    // Only requested relations come back, and only those that hold: bible.19.22 against
    // bible.19.23, asked for less-than and intersect, gives less-than alone.
    std::uint32_t requested, expected;
  } cases[] = {
      {u"bible.19.23", u"bible.19.23.1", dtCompareRightInLeft | dtCompareLeftInRight,
       dtCompareRightInLeft},
      {u"bible.19.23.1", u"bible.19.23", dtCompareLeftInRight | dtCompareIntersect,
       dtCompareLeftInRight | dtCompareIntersect},
      {u"bible.19.23-bible.19.25", u"bible.19.24", dtCompareRightInLeft, dtCompareRightInLeft},
      {u"bible.19.22", u"bible.19.23", dtCompareLessThan | dtCompareIntersect, dtCompareLessThan},
      {u"bible.19.23", u"bible.19.23", dtCompareEqual, dtCompareEqual},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(link.Compare(c.left, c.right, c.requested), c.expected);
  }
  EXPECT_TRUE(link.CompareEx(u"bible.19.23.1", u"bible.19.23", u"left-in-right"));
  EXPECT_FALSE(link.CompareEx(u"bible.19.23", u"bible.19.23.1", u"left-in-right"));
  // The references are equal, so false here is due to the unknown relation name.
  EXPECT_FALSE(link.CompareEx(u"bible.19.23", u"bible.19.23", u"no-such-relation"));
}

TEST(DataTypeLinks, NarrowIntersectOnlyForExactlyTrue) {
  struct Case {
    // No value stands for a missing element, which is a different case from an element with empty
    // text.
    std::optional<std::string> value;
    bool narrow;
  } cases[] = {{"true", true}, {"TRUE", false}, {"True", false}, {"1", false},
               {"", false},    {"yes", false},  {std::nullopt, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.value_or("(no element)"));
    DataTypeDoubleSettings settings;
    settings.narrowIntersect = c.value;
    DataTypeManagerDouble dtm(settings);
    CDataTypeManagerLink link(&dtm);
    EXPECT_EQ(link.IsNarrowIntersect(u"bible"), c.narrow);
  }
}

TEST(DataTypeLinks, FailingManagerCallsThrowFailingComparesAnswerNeutrally) {
  DataTypeDoubleSettings settings;
  // With this value a working manager would answer true, so the exception below is due to the
  // failing call alone.
  settings.narrowIntersect = "true";
  settings.failManagerCalls = true;
  DataTypeManagerDouble failing(settings);
  CDataTypeManagerLink link(&failing);
  // The thrown type must be exactly long, since C++ handlers do not convert between number types.
  EXPECT_THROW(link.GetCompare(u"bible"), long);
  EXPECT_THROW(link.IsNarrowIntersect(u"bible"), long);

  DataTypeManagerDouble dtm;
  const CDataTypeCompareLink compare = CDataTypeManagerLink(&dtm).GetCompare(u"bible");
  dtm.settings.failCompares = true;
  EXPECT_EQ(compare.Compare(u"bible.1.1", u"bible.1.1", dtCompareEqual), 0u);
  // A failed comparison counts as a match here, although the references differ; an empty link
  // answers false instead.
  EXPECT_TRUE(compare.CompareEx(u"bible.1.1", u"bible.1.2", u"equal"));
  // Both calls reached the compare object once, so the answers above come from its failure and not
  // from skipping it.
  EXPECT_EQ(dtm.compare.calls, 2);
}

}  // namespace
