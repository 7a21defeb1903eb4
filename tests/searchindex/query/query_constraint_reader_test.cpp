// Reading constraint elements and their attributes, resolving term ids
// through a hits manager, and the logical constraints over children that
// answer 0, 1 and 2.
#include "searchindex/query/query_constraint_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "constraint_fixture.h"
#include "scripted_node.h"
#include "searchindex/query/query_agree_constraint.h"
#include "searchindex/query/query_for_constraint.h"
#include "searchindex/query/query_operator_constraint.h"
#include "searchindex/query/query_term_constraint.h"
#include "searchindex/query/query_within_constraint.h"

namespace {
namespace constraint_reading_cases {

using constraint_fixture::FakeHitsManager;
using constraint_fixture::FixedConstraint;
using constraint_fixture::ReadAs;
using constraint_fixture::ReadConstraint;
using SearchUtil::CQueryAgreeConstraint;
using SearchUtil::CQueryConstraint;
using SearchUtil::CQueryCountConstraint;
using SearchUtil::CQueryForConstraint;
using SearchUtil::CQueryOperatorConstraint;
using SearchUtil::CQueryTermConstraint;
using SearchUtil::CQueryWithinConstraint;
using scripted_query::OperatorQuery;

// The largest signed 32-bit value. Larger bounds are held here, so they still fit the signed
// bounds of the within constraint.
constexpr std::uint32_t kHeld = 2147483647;

// Leading digits are read and the rest is ignored, so '12abc' is 12, while text without leading
// digits, a sign included, is 0. Left out, the minimum is 1 and the maximum is kHeld. A minimum
// above the maximum is then lowered to it: min='3' max='2' gives 2 and 2, and max='' gives 0 and 0
// although the minimum started at 1.
TEST(QueryConstraintReading, CountAndWithinBounds) {
  struct Case {
    const char* attributes;
    std::uint32_t minimum, maximum;
  };
  const Case cases[] = {
      {"", 1, kHeld},
      {"max=''", 0, 0},
      {"max='-5'", 0, 0},
      {"max='+5'", 0, 0},
      {"max='12abc'", 1, 12},
      {"max='99999999999999999999'", 1, kHeld},
      // 2^32 would wrap to 0 in 32 bits, 2^32 + 3 to 3.
      {"max='4294967296'", 1, kHeld},
      {"min='4294967299'", kHeld, kHeld},
      {"min='4294967299' max='10'", 10, 10},
      {"min=''", 0, kHeld},
      {"min='-3'", 0, kHeld},
      {"min='7x' max='9'", 7, 9},
      {"min='3' max='2'", 2, 2},
      {"min='0' max='0'", 0, 0},
      {"max='0'", 0, 0},
  };
  OperatorQuery q;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    // Both elements are read from the same attributes, so the two classes must agree on every
    // bound.
    const auto count = ReadAs<CQueryCountConstraint>(*q.query, std::string("<count ") + c.attributes + "/>");
    const auto within = ReadAs<CQueryWithinConstraint>(*q.query, std::string("<within ") + c.attributes + "/>");
    ASSERT_TRUE(count && within);
    EXPECT_EQ(count->Minimum(), c.minimum);
    EXPECT_EQ(count->Maximum(), c.maximum);
    // The cast loses nothing, since no expected bound is above kHeld.
    EXPECT_EQ(within->Minimum(), static_cast<std::int32_t>(c.minimum));
    EXPECT_EQ(within->Maximum(), static_cast<std::int32_t>(c.maximum));
  }
}

// Names must match exactly: another case, a stray blank or an unknown word falls back to type 2,
// the value of 'within', and to unit 0, which none of the known unit names gives.
TEST(QueryConstraintReading, WithinTypeAndUnitFallBack) {
  struct Case {
    const char* attributes;
    std::uint32_t type, unit;
  };
  const Case cases[] = {
      {"", 2, 0},
      {"type='after' unit='word'", 0, 1},
      {"type='before' unit='clause'", 1, 2},
      {"type='within' unit='sentence'", 2, 3},
      {"type='' unit='paragraph'", 2, 4},
      {"type='Before' unit='Word'", 2, 0},
      {"type='sideways' unit='lightyear'", 2, 0},
      {"type='after ' unit=' word'", 2, 0},
  };
  OperatorQuery q;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    const auto within = ReadAs<CQueryWithinConstraint>(*q.query, std::string("<within ") + c.attributes + "/>");
    ASSERT_TRUE(within);
    EXPECT_EQ(within->GetType(), c.type);
    EXPECT_EQ(within->GetUnit(), c.unit);
  }
}

// 'terms' wins over 'term' as soon as it is present, even when it is empty; 'term' counts when
// 'terms' is missing. For relations, a missing 'type' gives an empty list, but one that is present
// and blank gives "equal".
TEST(QueryConstraintReading, TermIdsAndRelationNames) {
  struct Case {
    const char* attributes;
    std::vector<std::string> ids;
    std::vector<std::u16string> relations;
  };
  const Case cases[] = {
      {"", {}, {}},
      {"terms='a b'", {"a", "b"}, {}},
      {"terms='  a   b '", {"a", "b"}, {}},
      {"terms='a' term='z'", {"a"}, {}},
      {"terms='' term='z'", {}, {}},
      {"term='z'", {"z"}, {}},
      {"term=''", {}, {}},
      {"type=''", {}, {u"equal"}},
      {"type='  '", {}, {u"equal"}},
      {"type='less greater-no-case'", {}, {u"less", u"greater-no-case"}},
  };
  OperatorQuery q;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    const auto agree = ReadAs<CQueryAgreeConstraint>(*q.query, std::string("<agree ") + c.attributes + "/>");
    ASSERT_TRUE(agree);
    EXPECT_EQ(agree->TermIds(), c.ids);
    std::vector<std::u16string> relations;
    // The names are copied into plain strings so that the lists can be compared directly.
    for (const auto& name : agree->RelationNames()) relations.emplace_back(name.view());
    EXPECT_EQ(relations, c.relations);
  }
}

TEST(QueryConstraintReading, ElementNamesPickTheClass) {
  OperatorQuery q;
  // Unknown names and names in another case give null, so callers have to expect a constraint
  // element that yields nothing.
  EXPECT_EQ(ReadConstraint(*q.query, "<distance/>"), nullptr);
  EXPECT_EQ(ReadConstraint(*q.query, "<AND/>"), nullptr);
  for (const char* name : {"agree", "count", "field", "within", "and", "or", "not", "xor", "for-all", "for-any"})
    EXPECT_NE(ReadConstraint(*q.query, std::string("<") + name + "/>"), nullptr) << name;

  // Text, comments and unknown elements are passed over. The count inside the unknown element goes
  // with it and is not lifted into the outer constraint, which leaves two children.
  const auto mixed = ReadAs<CQueryOperatorConstraint>(
      *q.query, "<or> <count term='a'/> text <bogus><count/></bogus> <!-- c --> <within term='b'/> </or>");
  ASSERT_TRUE(mixed);
  ASSERT_EQ(mixed->ChildCount(), 2u);
  EXPECT_NE(dynamic_cast<CQueryCountConstraint*>(mixed->GetChild(0)), nullptr);
  EXPECT_NE(dynamic_cast<CQueryWithinConstraint*>(mixed->GetChild(1)), nullptr);
  // Passing over an unknown element is not reported as an error on the query.
  EXPECT_FALSE(q.query->HasError());
}

// The limit bounds how deep nested elements are read. Exactly the limit is accepted, and one level
// more puts an error on the query.
TEST(QueryConstraintReading, NestingStopsAtTheLimit) {
  const auto nested = [](std::size_t levels) {
    std::string xml;
    for (std::size_t i = 0; i < levels; ++i) xml += "<not>";
    for (std::size_t i = 0; i < levels; ++i) xml += "</not>";
    return xml;
  };
  const std::size_t limit = SearchUtil::CQueryConstraintReader::kDefaultMaxDepth;
  {
    OperatorQuery q;
    EXPECT_NE(ReadConstraint(*q.query, nested(limit)), nullptr);
    EXPECT_FALSE(q.query->HasError());
  }
  {
    OperatorQuery q;
    ReadConstraint(*q.query, nested(limit + 1));
    EXPECT_EQ(q.query->ErrorText(), SearchUtil::CQueryConstraintReader::kTooDeepError);
  }
  {
    // The child of a for constraint counts as one level deeper.
    OperatorQuery q;
    SearchUtil::CQueryConstraintReader reader(q.query.get());
    // With a limit of 2, the outer for constraint is level 1, the inner one level 2 and the count
    // level 3, one too many.
    reader.SetMaxDepth(2);
    const auto read = reader.Read(vestamar::test::ParseSnippet("<for-all><term/><for-any><term/><count/></for-any></for-all>"));
    // The outer constraint is still returned after the error, so a non-null result alone does not
    // mean that everything was read.
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(q.query->HasError());
  }
}

// Positions depend on the manager, so they are worked out when a new one is set and kept while it
// stays the same. Ids the manager does not know are left out.
TEST(QueryConstraintResolving, NewManagerResolvesIdsAgain) {
  OperatorQuery q;
  const auto count = ReadAs<CQueryCountConstraint>(*q.query, "<count terms='a b c'/>");
  ASSERT_TRUE(count);
  FakeHitsManager first;
  first.Add("a");
  first.Add("b");
  count->SetHitsManager(&first);
  // "c" is unknown to the first manager, so three ids give two positions.
  EXPECT_EQ(count->Positions(), (std::vector<std::int32_t>{0, 1}));
  const int lookups = first.idLookups;
  count->SetHitsManager(&first);
  EXPECT_EQ(first.idLookups, lookups) << "the same manager resolves nothing";

  FakeHitsManager second;
  second.Add("c");
  second.Add("x");
  second.Add("a");
  count->SetHitsManager(&second);
  // The positions follow the order of the ids, not that of the slots: "a" is at 2, "b" is missing
  // and "c" is at 0.
  EXPECT_EQ(count->Positions(), (std::vector<std::int32_t>{2, 0}));
  // Clearing the manager must also drop the positions, as they would otherwise point into a
  // manager that is no longer set.
  count->SetHitsManager(nullptr);
  EXPECT_TRUE(count->Positions().empty());

  // Operators hand the manager on to every child, however deep.
  const auto tree = ReadAs<CQueryOperatorConstraint>(*q.query, "<and><or><count terms='c'/></or><count term='x'/></and>");
  ASSERT_TRUE(tree);
  tree->SetHitsManager(&second);
  const auto* inner = dynamic_cast<CQueryTermConstraint*>(
      dynamic_cast<CQueryOperatorConstraint*>(tree->GetChild(0))->GetChild(0));
  const auto* outer = dynamic_cast<CQueryTermConstraint*>(tree->GetChild(1));
  ASSERT_TRUE(inner && outer);
  EXPECT_EQ(inner->Positions(), (std::vector<std::int32_t>{0}));
  EXPECT_EQ(outer->Positions(), (std::vector<std::int32_t>{1}));
}

// The children answers, first and second: 00 01 02 10 11 12 20 21 22.
TEST(QueryOperatorConstraints, EveryPairOfAnswers) {
  struct Case {
    const char* name;
    // One digit per pair, at index first * 3 + second; 0 is a fail, 1 a pass and 2 does not apply.
    const char* answers;
  };
  // A 2 leaves the decision to the other child, and two of them give 2. So "and" has 1 for the
  // pair 12, and "xor" has 0 for 11 but 1 for 12. "not" turns the first answer round, keeps a 2
  // and ignores the second child.
  const Case cases[] = {
      {"and", "000011012"},
      {"or", "010111012"},
      {"xor", "010101012"},
      {"not", "111000222"},
  };
  OperatorQuery q;
  FakeHitsManager manager;
  const std::vector<std::uint32_t> combination;
  const SearchUtil::CQueryResult result;
  for (const Case& c : cases) {
    for (std::uint32_t pair = 0; pair < 9; ++pair) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(pair / 3) + std::to_string(pair % 3));
      auto made = ReadAs<CQueryOperatorConstraint>(*q.query, std::string("<") + c.name + "/>");
      ASSERT_TRUE(made);
      auto first = std::make_unique<FixedConstraint>(pair / 3);
      // The pointer is kept because AddChild takes over ownership, and the child is asked for its
      // manager afterwards.
      FixedConstraint* firstChild = first.get();
      made->AddChild(std::move(first));
      made->AddChild(std::make_unique<FixedConstraint>(pair % 3));
      made->SetHitsManager(&manager);
      EXPECT_EQ(firstChild->Manager(), &manager);
      const std::uint32_t expected = static_cast<std::uint32_t>(c.answers[pair] - '0');
      EXPECT_EQ(made->Test(combination), expected);
      // Testing a single hit combines the children's answers by the same rules as testing a
      // combination.
      EXPECT_EQ(made->TestHit("a", result, 0), expected);
    }
  }
}

TEST(QueryOperatorConstraints, SingleAndNoChildrenAndWhoIsAsked) {
  OperatorQuery q;
  const std::vector<std::uint32_t> combination;
  for (const char* name : {"and", "or", "xor", "not"}) {
    const auto empty = ReadConstraint(*q.query, std::string("<") + name + "/>");
    // With no child to ask there is no answer to combine, so even "not" gives kDoesNotApply rather
    // than turning an empty result into a pass.
    EXPECT_EQ(empty->Test(combination), CQueryConstraint::kDoesNotApply) << name;
  }
  struct Case {
    const char* name;
    std::uint32_t first, second;
    int expectedAsks;
  };
  const Case cases[] = {
      {"and", 0, 1, 1},  // a fail decides at once
      {"and", 2, 1, 2},
      {"or", 1, 0, 1},   // a pass decides at once
      {"or", 0, 0, 2},
      {"xor", 1, 1, 2},  // every child counts
      {"not", 1, 1, 1},  // only the first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int asks = 0;
    auto made = ReadAs<CQueryOperatorConstraint>(*q.query, std::string("<") + c.name + "/>");
    ASSERT_TRUE(made);
    // Both children raise the same counter, so it holds the total number of questions asked.
    made->AddChild(std::make_unique<FixedConstraint>(c.first, &asks));
    made->AddChild(std::make_unique<FixedConstraint>(c.second, &asks));
    made->Test(combination);
    EXPECT_EQ(asks, c.expectedAsks);
  }
}

// These constraints judge combinations of hits, so for a single hit they answer that they do not
// apply. A 0 here would throw out hits that the constraint has no say over.
TEST(QueryTermConstraints, TermListAnswersOfTheNonFieldConstraints) {
  OperatorQuery q;
  SearchUtil::CQueryResult result;
  // The result holds a hit, so the answer below cannot be put down to an empty list. Even a count
  // with a minimum of 5 does not fail on it.
  result.hits.push_back(constraint_fixture::Hit(0));
  for (const char* xml : {"<agree term='a' type='equal'/>", "<count term='a' min='5'/>", "<within terms='a b'/>",
                          "<for-all><term/><count/></for-all>"}) {
    const auto read = ReadConstraint(*q.query, xml);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->TestHit("a", result, 0), CQueryConstraint::kDoesNotApply) << xml;
  }
}

}  // namespace constraint_reading_cases
}  // namespace
