// The within and count constraints over a hand-made hits manager, and a
// within constraint filtering the hits of an And node.
#include "searchindex/query/query_within_constraint.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "constraint_fixture.h"
#include "scripted_node.h"
#include "searchindex/query/query_and_node.h"
#include "searchindex/query/query_term_constraint.h"

namespace {
namespace within_constraint_cases {

using constraint_fixture::FakeHitsManager;
using constraint_fixture::Hit;
using constraint_fixture::ReadAs;
using constraint_fixture::ReadConstraint;
using SearchUtil::CQueryConstraint;
using SearchUtil::CQueryCountConstraint;
using SearchUtil::CQueryWithinConstraint;
using scripted_query::OperatorQuery;

constexpr std::uint32_t kFails = CQueryConstraint::kFails;
constexpr std::uint32_t kPasses = CQueryConstraint::kPasses;
constexpr std::uint32_t kNotApplicable = CQueryConstraint::kDoesNotApply;

// Two terms, one hit each: a (the first) and b.
std::uint32_t TestPair(const std::string& attributes, std::uint32_t aPosition, std::uint32_t aLength,
                       std::uint32_t bPosition, std::uint32_t bLength) {
  OperatorQuery q;
  const auto within = ReadAs<CQueryWithinConstraint>(*q.query, "<within terms='a b' " + attributes + "/>");
  // A constraint that cannot be read gives 99 instead of a null dereference, so the calling test
  // carries on to its own expectation.
  if (!within) return 99;
  FakeHitsManager manager;
  manager.Add("a", {Hit(aPosition, aLength)});
  manager.Add("b", {Hit(bPosition, bLength)});
  within->SetHitsManager(&manager);
  // Each entry picks a hit of one term by index; with one hit per term, 0 is the one valid choice.
  return within->Test({0, 0});
}

TEST(QueryWithinConstraint, EveryUnitJustInsideAndJustOutside) {
  struct Case {
    const char* unit;
    // b's last position at distance 0, the last at distance 1, the first
    // at distance 2; a at 0.
    std::uint32_t below, inside, outside;
  };
  // Take g as the start of the later hit less the last position of the earlier. The values fit g
  // for characters, g/6 + 1 for words once the hits are apart, and g/30, g/100 and g/1000 for the
  // rest, rounded down. For words, 5 gives 0 + 1 = 1 and 6 gives 1 + 1 = 2; for clauses, 59 gives
  // 1 and 60 gives 2.
  const Case cases[] = {
      {"character", 0, 1, 2},     {"word", 0, 5, 6},           {"clause", 29, 59, 60},
      {"sentence", 99, 199, 200}, {"paragraph", 999, 1999, 2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    const std::string attributes = std::string("unit='") + c.unit + "' max='1'";
    // This fails although max is met: the distance is 0, and without a min attribute at least 1 is
    // required.
    EXPECT_EQ(TestPair(attributes, 0, 1, c.below, 1), kFails);
    EXPECT_EQ(TestPair(attributes, 0, 1, c.inside, 1), kPasses);
    EXPECT_EQ(TestPair(attributes, 0, 1, c.outside, 1), kFails);
    // Reversed: either order for "within".
    EXPECT_EQ(TestPair(attributes, c.inside, 1, 0, 1), kPasses);
    EXPECT_EQ(TestPair(attributes, c.outside, 1, 0, 1), kFails);
  }
  // Beyond one unit the count starts after the first hit's end.
  EXPECT_EQ(CQueryWithinConstraint::Distance(Hit(0, 4), Hit(33, 3), CQueryWithinConstraint::kClause), 1);
  // The first hit covers 0 to 3, so g is 32 - 3 = 29 and still below one clause of 30. A start at
  // 33 makes g 30 and the distance 1.
  EXPECT_EQ(CQueryWithinConstraint::Distance(Hit(0, 4), Hit(32, 3), CQueryWithinConstraint::kClause), 0);
  // The sign carries the order: the same two hits swapped give the same size, but negative. This
  // is what lets "before" and "after" be told apart.
  EXPECT_EQ(CQueryWithinConstraint::Distance(Hit(33, 3), Hit(0, 4), CQueryWithinConstraint::kClause), -1);
  EXPECT_EQ(CQueryWithinConstraint::Distance(Hit(0, 1), Hit(11, 1), CQueryWithinConstraint::kWord), 2);
  EXPECT_EQ(CQueryWithinConstraint::Distance(Hit(0, 1), Hit(12, 1), CQueryWithinConstraint::kWord), 3);
}

TEST(QueryWithinConstraint, OrderAndOverlap) {
  struct Case {
    const char* attributes;
    std::uint32_t a, aLength, b, bLength;
    std::uint32_t expected;
  };
  // "before" wants the first named term earlier, "after" wants it later, and without a type both
  // orders count. An overlap has distance 0 and no direction, so it passes "before" with min 0. A
  // hit at 0 of length 5 covers 0 to 4: a start at 4 overlaps it, while a start at 5 is already
  // one character away.
  const Case cases[] = {
      // The Part's example: g = 2 is one word, g = 20 is four.
      {"type='before' unit='word' min='1' max='3'", 0, 1, 2, 1, kPasses},
      {"type='before' unit='word' min='1' max='3'", 0, 1, 20, 1, kFails},
      {"type='before' unit='word' max='3'", 2, 1, 0, 1, kFails},
      {"type='after' unit='word' max='3'", 2, 1, 0, 1, kPasses},
      {"type='after' unit='word' max='3'", 0, 1, 2, 1, kFails},
      {"unit='word' max='3'", 2, 1, 0, 1, kPasses},
      {"unit='word' max='3'", 0, 1, 2, 1, kPasses},
      // Overlapping hits are at distance 0, in any order and unit.
      {"unit='word' min='0' max='0'", 0, 5, 3, 1, kPasses},
      {"unit='word' min='0' max='0'", 3, 1, 0, 5, kPasses},
      {"type='before' unit='word' min='0' max='0'", 4, 1, 4, 1, kPasses},
      {"unit='word' max='5'", 0, 5, 3, 1, kFails},
      {"unit='character' min='0' max='0'", 0, 5, 4, 1, kPasses},
      {"unit='character' min='0' max='0'", 0, 5, 5, 1, kFails},
      {"min='0' max='0'", 7, 2, 7, 2, kPasses},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.attributes) + " a " + std::to_string(c.a) + " b " + std::to_string(c.b));
    EXPECT_EQ(TestPair(c.attributes, c.a, c.aLength, c.b, c.bLength), c.expected);
  }
}

TEST(QueryWithinConstraint, TermsWithoutHits) {
  OperatorQuery q;
  const auto within = ReadAs<CQueryWithinConstraint>(*q.query, "<within terms='t a w b' max='3'/>");
  ASSERT_TRUE(within);
  struct Case {
    const char* name;
    bool tHits, tWhole, wWhole, bHits;
    std::uint32_t expected;
  };
  // A term without hits is passed over if it matches the document as a whole and fails the
  // constraint if it does not. When that leaves a single term with hits there is nothing to
  // measure, and the constraint does not apply.
  const Case cases[] = {
      // a at 0, b at 2 (distance 2); t and w match their document as a whole.
      {"whole terms passed over", false, true, true, true, kPasses},
      {"first term neither", false, false, true, true, kFails},
      {"later term neither", false, true, false, true, kFails},
      {"no later term with hits", false, true, true, false, kNotApplicable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeHitsManager manager;
    manager.Add("t", c.tHits ? std::vector{Hit(50)} : std::vector<SearchUtil::CQueryHit>{}, c.tWhole);
    manager.Add("a", {Hit(0)});
    manager.Add("w", {}, c.wWhole);
    // In the last row b has no hits and takes the whole-document flag from wWhole, so it is passed
    // over and a is left alone. Without the flag that row would test a failing term instead.
    manager.Add("b", c.bHits ? std::vector{Hit(2)} : std::vector<SearchUtil::CQueryHit>{}, !c.bHits && c.wWhole);
    // One constraint serves all the cases. Each manager dies at the end of its pass, so the
    // pointer has to be replaced before the next Test.
    within->SetHitsManager(&manager);
    EXPECT_EQ(within->Test({0, 0, 0, 0}), c.expected);
  }

  // A distance needs two terms with hits. The three managers below offer none, one, and none that
  // the constraint names, and each must give "does not apply" and not a failure.
  FakeHitsManager wholeOnly;
  wholeOnly.Add("t", {}, true);
  wholeOnly.Add("b", {}, true);
  within->SetHitsManager(&wholeOnly);
  EXPECT_EQ(within->Test({0, 0}), kNotApplicable) << "no term with hits";

  FakeHitsManager single;
  single.Add("a", {Hit(0)});
  within->SetHitsManager(&single);
  EXPECT_EQ(within->Test({0}), kNotApplicable) << "one term: no distance";

  FakeHitsManager none;
  none.Add("other", {Hit(0)});
  within->SetHitsManager(&none);
  EXPECT_EQ(within->Test({0}), kNotApplicable) << "no term of the constraint";
}

TEST(QueryWithinConstraint, ChosenHitsOfThreeTerms) {
  OperatorQuery q;
  const auto within = ReadAs<CQueryWithinConstraint>(*q.query, "<within terms='a b c' type='before' max='10'/>");
  ASSERT_TRUE(within);
  FakeHitsManager manager;
  // The terms are added in another order than the constraint names them. The combination follows
  // the manager's order, while distance and direction follow the constraint's a, b, c.
  manager.Add("c", {Hit(30), Hit(15)});
  manager.Add("a", {Hit(0), Hit(20)});
  manager.Add("b", {Hit(5)});
  within->SetHitsManager(&manager);
  // Combination entries by manager position: c, a, b.
  EXPECT_EQ(within->Test({1, 0, 0}), kPasses);  // 0, 5, 15
  EXPECT_EQ(within->Test({0, 0, 0}), kFails);   // 5 to 30 is too far
  EXPECT_EQ(within->Test({1, 1, 0}), kFails);   // b before a
  EXPECT_EQ(within->Test({1, 0}), kFails) << "a combination too short for its terms fails";
}

TEST(QueryCountConstraint, HitsOfEveryTermInTheDocument) {
  struct Case {
    const char* attributes;
    std::size_t aHits, bHits;
    std::uint32_t expected;
  };
  // The limits hold for each term by itself, not for the sum: 2 and 1 hits make 3 but still fail a
  // minimum of 2. Without attributes the minimum is 1, so a term with no hits fails unless min is
  // 0.
  const Case cases[] = {
      {"min='2'", 2, 1, kFails},  // one term with a single hit
      {"min='2'", 2, 3, kPasses},
      {"max='2'", 2, 3, kFails},
      {"", 1, 1, kPasses},
      {"", 0, 1, kFails},
      {"min='0' max='0'", 0, 0, kPasses},
  };
  OperatorQuery q;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    const auto count = ReadAs<CQueryCountConstraint>(*q.query, std::string("<count terms='a b' ") + c.attributes + "/>");
    ASSERT_TRUE(count);
    FakeHitsManager manager;
    // The vector repeats one hit, since the number of hits matters here and not their positions.
    manager.Add("a", std::vector<SearchUtil::CQueryHit>(c.aHits, Hit(0)));
    manager.Add("b", std::vector<SearchUtil::CQueryHit>(c.bHits, Hit(9)));
    count->SetHitsManager(&manager);
    EXPECT_EQ(count->Test({0, 0}), c.expected);
  }
  // The manager has no term "x", so the constraint does not apply, even though a count of 0 would
  // miss the minimum of 5.
  const auto unresolved = ReadAs<CQueryCountConstraint>(*q.query, "<count terms='x' min='5'/>");
  FakeHitsManager manager;
  manager.Add("a", {Hit(0)});
  unresolved->SetHitsManager(&manager);
  EXPECT_EQ(unresolved->Test({0}), kNotApplicable);
}

TEST(QueryWithinConstraint, FiltersTheHitsOfAnAndNode) {
  using scripted_query::Positions;
  using scripted_query::Scripted;
  OperatorQuery q;
  // In document 4 the pair 0 and 3 is one word apart and passes. 0 to 60 and 40 to 60 are too far,
  // and 40 with 3 is in the wrong order, so hits 40 and 60 go.
  q.query->SetConstraint(ReadConstraint(*q.query, "<within terms='a b' type='before' unit='word' max='1'/>"));
  SearchUtil::CQueryAndNode node(q.query.get());
  // The ids set here are the names that the terms attribute of the constraint refers to.
  q.Add(node, {Scripted{4, {Hit(0), Hit(40)}}, Scripted{6, {Hit(10)}}})->SetId("a");
  q.Add(node, {Scripted{4, {Hit(3), Hit(60)}}, Scripted{6, {Hit(90)}}})->SetId("b");
  const SearchUtil::CQueryResult& first = node.NextResult();
  EXPECT_EQ(first.document, 4u);
  EXPECT_EQ(Positions(first), (std::vector<std::uint32_t>{0, 3}));
  const SearchUtil::CQueryResult& second = node.NextResult();
  EXPECT_EQ(second.document, 6u);
  // In document 6 the single pair, 10 and 90, is too far apart. The node still returns the
  // document, with its hits removed.
  EXPECT_TRUE(second.hits.empty());
}

}  // namespace within_constraint_cases
}  // namespace
