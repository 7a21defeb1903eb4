// The for-all and for-any constraints: a scripted subtree of their own
// whose hits join the combination one by one.
#include "searchindex/query/query_for_constraint.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "constraint_fixture.h"
#include "scripted_node.h"
#include "searchindex/query/query_and_node.h"
#include "searchindex/query/query_term_constraint.h"
#include "xml_snippet.h"

namespace {
namespace for_constraint_cases {

using constraint_fixture::FakeHitsManager;
using constraint_fixture::Hit;
using constraint_fixture::ReadConstraint;
using SearchUtil::CQueryConstraint;
using SearchUtil::CQueryForConstraint;
using SearchUtil::CQueryHitsManager;
using SearchUtil::CQueryResult;
using scripted_query::OperatorQuery;
using scripted_query::Scripted;
using scripted_query::ScriptedNode;

// The tables below write these answers as bare numbers: 0 fails, 1 passes, 2 does not apply. An
// answer list such as {2, 1, 2} therefore reads as one passing hit between two that have no say.
constexpr std::uint32_t kFails = CQueryConstraint::kFails;
constexpr std::uint32_t kPasses = CQueryConstraint::kPasses;
constexpr std::uint32_t kNotApplicable = CQueryConstraint::kDoesNotApply;

// Answers by the position of the iterated node's chosen hit, from a list,
// and notes what its manager showed it.
class ByHitConstraint final : public CQueryConstraint {
 public:
  explicit ByHitConstraint(std::vector<std::uint32_t> answers) : answers_(std::move(answers)) {}
  // The combination is recorded before anything can return, so the size of seen counts every call,
  // even one that finds no result. The ids are looked up afresh each time, because the manager set
  // on this child may change between calls. The last entry of the combination is an index into the
  // hits of "f", not a text position.
  std::uint32_t Test(const std::vector<std::uint32_t>& combination) override {
    seen.push_back(combination);
    forPosition = hitsManager_->IndexOfId("f");
    outerPosition = hitsManager_->IndexOfId("a");
    const CQueryResult* result = hitsManager_->ResultAt(forPosition);
    // 99 is none of the three answers, so a missing result or an index past the hits cannot pass
    // for a real verdict in a table case.
    if (result == nullptr || combination.back() >= result->hits.size()) return 99;
    const std::uint32_t position = result->hits[combination.back()].position;
    // With answers {1, 0, 1}, a last entry of 1 selects the hit at position 1 and returns 0. A
    // position beyond the list answers that the constraint does not apply.
    return position < answers_.size() ? answers_[position] : kNotApplicable;
  }
  std::uint32_t TestHit(const std::string&, const CQueryResult&, std::uint32_t) override { return kPasses; }

  std::vector<std::vector<std::uint32_t>> seen;
  // The tests expect 1 and 0 here, so the starting value of -2 shows up if Test was never reached.
  std::int32_t forPosition = -2, outerPosition = -2;

 private:
  std::vector<std::uint32_t> answers_;
};

// Wires one for constraint over node "f" to an outer manager that holds "a". The member order
// matters: made is declared last and so destroyed first, while the query and the manager whose raw
// pointers it was given still exist. The pointers node and child only observe objects that made
// owns.
struct ForSetup {
  OperatorQuery q;
  FakeHitsManager outer;
  ScriptedNode* node = nullptr;
  ByHitConstraint* child = nullptr;
  std::unique_ptr<CQueryForConstraint> made;

  // The node's hits on document 7 lie at 0, 1, 2 ...: hit i at position i,
  // whose answer is answers[i].
  ForSetup(std::uint32_t mode, std::vector<Scripted> documents, std::vector<std::uint32_t> answers,
           std::vector<std::string> depends = {}) {
    // This single outer hit is why the tests call Test({0}): one entry for "a", choosing its first
    // hit. It also gives "a" index 0 and leaves index 1 for "f".
    outer.Add("a", {Hit(3)});
    auto scripted = std::make_unique<ScriptedNode>(q.query.get(), std::move(documents));
    scripted->SetId("f");
    // The raw pointer has to be taken before the unique_ptr is moved into the constraint;
    // afterwards scripted is null.
    node = scripted.get();
    auto byHit = std::make_unique<ByHitConstraint>(std::move(answers));
    child = byHit.get();
    made = std::make_unique<CQueryForConstraint>(q.query.get(), mode, std::move(scripted), std::move(byHit),
                                                 std::move(depends));
    made->SetHitsManager(&outer);
  }
};

// Gives each hit its own index as its position, so index and position can stand for each other
// when an answer is looked up. HitsAt(7, 3) puts hits at 0, 1 and 2 on document 7, and a count of
// 0 leaves the document without hits.
Scripted HitsAt(std::uint32_t document, std::uint32_t count) {
  Scripted s{document, {}, 0, false};
  for (std::uint32_t i = 0; i < count; ++i) s.hits.push_back(Hit(i));
  return s;
}

TEST(QueryForConstraint, AllAndAnyOverTheHits) {
  struct Case {
    const char* name;
    std::uint32_t mode;
    std::vector<std::uint32_t> answers;
    std::uint32_t expected;
    // Number of hits the child is asked about, which pins down the early stop. For-all ends at the
    // first 0, so {1, 0, 1} asks twice; for-any ends at the first 1, so {0, 1, 0} also asks twice.
    // An answer of 2 never ends the walk.
    std::size_t asked;
  };
  const Case cases[] = {
      {"all pass", CQueryForConstraint::kForAll, {1, 1, 1}, kPasses, 3},
      {"all: one fails", CQueryForConstraint::kForAll, {1, 0, 1}, kFails, 2},
      {"all: none applies", CQueryForConstraint::kForAll, {2, 2, 2}, kNotApplicable, 3},
      {"all: first answer other than 2", CQueryForConstraint::kForAll, {2, 1, 2}, kPasses, 3},
      {"any: one passes", CQueryForConstraint::kForAny, {0, 1, 0}, kPasses, 2},
      {"any: none passes", CQueryForConstraint::kForAny, {2, 0, 0}, kFails, 3},
      {"any: none applies", CQueryForConstraint::kForAny, {2, 2, 2}, kNotApplicable, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForSetup setup(c.mode, {HitsAt(7, 3)}, c.answers);
    EXPECT_EQ(setup.made->Test({0}), c.expected);
    // A fatal check, because the loop below indexes seen up to asked and would read past its end
    // if the child had been called less often.
    ASSERT_EQ(setup.child->seen.size(), c.asked);
    // The added entry follows the outer combination and counts the hits.
    for (std::size_t i = 0; i < c.asked; ++i)
      EXPECT_EQ(setup.child->seen[i], (std::vector<std::uint32_t>{0, static_cast<std::uint32_t>(i)}));
    // The child sees a manager that extends the outer one: "a" keeps its index 0 and the iterated
    // node comes after it at 1. Keeping the outer indexes lets the outer combination be passed on
    // unchanged with one entry appended.
    EXPECT_EQ(setup.child->forPosition, 1);
    EXPECT_EQ(setup.child->outerPosition, 0);
  }
}

TEST(QueryForConstraint, WhenItDoesNotApply) {
  struct Case {
    const char* name;
    std::vector<Scripted> documents;
    std::vector<std::string> depends;
    // The two modes part ways when there is no hit to try: for-all does not apply, for-any fails.
    // An unresolved dependency is different, as neither mode applies then, even though the node
    // has a hit on document 7 that would pass.
    std::uint32_t all, any;
  };
  const Case cases[] = {
      {"absent from the document", {HitsAt(5, 1), HitsAt(9, 1)}, {}, kNotApplicable, kFails},
      {"exhausted", {}, {}, kNotApplicable, kFails},
      {"on the document without hits", {Scripted{7, {}, 0, true}}, {}, kNotApplicable, kFails},
      {"a dependency that does not resolve", {HitsAt(7, 1)}, {"a", "zz"}, kNotApplicable, kNotApplicable},
      {"dependencies that resolve", {HitsAt(7, 1)}, {"a"}, kPasses, kPasses},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each mode gets its own setup, since testing moves the scripted node forward and a shared one
    // would already be used up for the second mode.
    ForSetup all(CQueryForConstraint::kForAll, c.documents, {1}, c.depends);
    ForSetup any(CQueryForConstraint::kForAny, c.documents, {1}, c.depends);
    EXPECT_EQ(all.made->Test({0}), c.all);
    EXPECT_EQ(any.made->Test({0}), c.any);
  }

  OperatorQuery q;
  FakeHitsManager outer;
  outer.document = 7;
  auto scripted = std::make_unique<ScriptedNode>(q.query.get(), std::vector<Scripted>{HitsAt(7, 2)});
  CQueryForConstraint childless(q.query.get(), CQueryForConstraint::kForAny, std::move(scripted), nullptr, {});
  childless.SetHitsManager(&outer);
  // The node has two hits here, so the result comes from the absent child alone. A for-any without
  // hits would fail instead. The combination is empty because the outer manager holds no children.
  EXPECT_EQ(childless.Test({}), kNotApplicable) << "no child constraint";
  CQueryForConstraint nodeless(q.query.get(), CQueryForConstraint::kForAny, nullptr,
                               std::make_unique<ByHitConstraint>(std::vector<std::uint32_t>{1}), {});
  nodeless.SetHitsManager(&outer);
  EXPECT_EQ(nodeless.Test({}), kNotApplicable) << "no node";
  EXPECT_EQ(nodeless.TestHit("f", CQueryResult(), 0), kNotApplicable);
}

TEST(QueryForConstraint, OneEvaluationPerDocument) {
  // On document 7 the hits at 0 and 1 answer 0 and then 1, so for-any passes. Document 8 has only
  // the hit at 0, which answers 0, so it fails there. Repeating Test on document 7 must reuse the
  // result already taken, otherwise the node would move on to document 8 too early.
  ForSetup setup(CQueryForConstraint::kForAny, {HitsAt(3, 1), HitsAt(7, 2), HitsAt(8, 1)}, {0, 1});
  for (int i = 0; i < 3; ++i) EXPECT_EQ(setup.made->Test({0}), kPasses);
  EXPECT_EQ(setup.node->skips, 1) << "document 3 passed once";
  // The next document takes the node's next result.
  setup.outer.document = 8;
  // The fake holds the document number both in the manager and in each child's result, so both
  // have to move together to present a consistent document 8.
  for (auto& child : setup.outer.children) child.result.document = 8;
  EXPECT_EQ(setup.made->Test({0}), kFails);
  setup.outer.document = 9;
  EXPECT_EQ(setup.made->Test({0}), kFails) << "the node has run out";
}

TEST(QueryForConstraint, StopsOnCancelAndSpentBudget) {
  {
    // The cancel test reports true the first time it is polled, yet the first hit is still
    // answered with 2. That answer stands, and the two 0 answers behind it, which would have made
    // for-all fail, are not reached.
    ForSetup setup(CQueryForConstraint::kForAll, {HitsAt(7, 3)}, {2, 0, 0});
    int asked = 0;
    setup.q.query->SetCancelTest([&] { return ++asked >= 1; });
    EXPECT_EQ(setup.made->Test({0}), kNotApplicable) << "the answer so far";
    EXPECT_EQ(setup.child->seen.size(), 1u);
  }
  {
    // A budget of 2 covers the hits at 0 and 1, both answering 1. The 0 at position 2 is never
    // asked for, so the verdict stays at passes while the query counts as cancelled.
    ForSetup setup(CQueryForConstraint::kForAll, {HitsAt(7, 5)}, {1, 1, 0, 1, 1});
    setup.q.query->SetWorkBudget(2);
    EXPECT_EQ(setup.made->Test({0}), kPasses);
    EXPECT_EQ(setup.child->seen.size(), 2u);
    EXPECT_TRUE(setup.q.query->IsCancelled());
  }
}

// A nested pair of for constraints multiplies the hits tried: the budget
// bounds them.
TEST(QueryForConstraint, NestedForConstraintsSpendTheBudget) {
  // Each node has 1000 hits, so the nested pair would try 1000 * 1000 = 1,000,000 combinations.
  // Positions differ by at most 999, inside the allowed 2000, so no combination fails and only the
  // budget of 5000 can end the walk early.
  OperatorQuery q;
  const auto nodeReader = [&](const XmlDom::XmlElement& element) -> std::unique_ptr<SearchUtil::CQueryNode> {
    auto node = std::make_unique<ScriptedNode>(q.query.get(), std::vector<Scripted>{HitsAt(7, 1000)});
    const XmlDom::XmlString id = element.GetAttribute("id");
    // A missing attribute comes back as a null string, which is turned into an empty id here
    // before chars() is used.
    node->SetId(id.IsNull() ? "" : id.chars());
    return node;
  };
  const auto root = ReadConstraint(*q.query,
                                   "<for-all><term id='x'/><for-all><term id='y'/>"
                                   "<within terms='x y' min='0' max='2000'/></for-all></for-all>",
                                   nodeReader);
  ASSERT_NE(root, nullptr);
  FakeHitsManager outer;
  outer.Add("a", {Hit(3)});
  root->SetHitsManager(&outer);
  q.query->SetWorkBudget(5000);
  EXPECT_EQ(root->Test({0}), kPasses);
  EXPECT_TRUE(q.query->IsCancelled());
  EXPECT_EQ(q.query->WorkLeft(), 0u);
}

TEST(QueryForConstraint, ReadFromItsElement) {
  OperatorQuery q;
  // Collects the id of every element handed to the node reader. The final {"f"} shows that the
  // reader is called for the term alone and not for the count elements beside it.
  std::vector<std::string> readIds;
  const auto nodeReader = [&](const XmlDom::XmlElement& element) -> std::unique_ptr<SearchUtil::CQueryNode> {
    readIds.push_back(element.GetAttribute("id").chars());
    auto node = std::make_unique<ScriptedNode>(q.query.get(), std::vector<Scripted>{HitsAt(7, 2)});
    node->SetId(readIds.back());
    return node;
  };
  const auto read = ReadConstraint(
      *q.query, "<for-any depends=' a  b '> <term id='f'/> <count term='f' min='2'/> <count term='f' min='9'/> </for-any>",
      nodeReader);
  const auto* made = dynamic_cast<CQueryForConstraint*>(read.get());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetMode(), CQueryForConstraint::kForAny);
  EXPECT_EQ(made->Dependencies(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(readIds, (std::vector<std::string>{"f"}));
  // The second count asks for at least 9 hits of "f" and could not pass with two. The pass
  // expected below therefore rests on the first count only, whose minimum of 2 is just met.
  ASSERT_EQ(made->ChildCount(), 1u) << "further children are ignored";
  FakeHitsManager outer;
  outer.Add("a");
  outer.Add("b");
  read->SetHitsManager(&outer);
  // One entry for each outer child, "a" and "b". Both must be present in the manager, since the
  // element names them as dependencies.
  EXPECT_EQ(read->Test({0, 0}), kPasses) << "the node's two hits count";

  const auto bare = ReadConstraint(*q.query, "<for-all/>", nodeReader);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(dynamic_cast<CQueryForConstraint*>(bare.get())->Node(), nullptr);
  // The term element is there, but without a reader no node can be made from it, so the constraint
  // ends up in the same state as one built with a null node.
  EXPECT_EQ(ReadConstraint(*q.query, "<for-all><term id='f'/></for-all>")->Test({}), kNotApplicable)
      << "no node reader";
}

// One constraint tested by two And nodes: the child's ids resolve against
// each in turn.
TEST(QueryForConstraint, ANewManagerResolvesTheChildAgain) {
  OperatorQuery q;
  auto node = std::make_unique<ScriptedNode>(q.query.get(), std::vector<Scripted>{HitsAt(7, 1)});
  node->SetId("f");
  auto count = std::make_unique<SearchUtil::CQueryCountConstraint>(
      q.query.get(), vestamar::test::ParseSnippet("<count terms='b f'/>"));
  // Kept as a raw pointer so that the resolved positions can still be read after the constraint
  // has taken ownership.
  SearchUtil::CQueryCountConstraint* child = count.get();
  CQueryForConstraint made(q.query.get(), CQueryForConstraint::kForAll, std::move(node), std::move(count), {});
  FakeHitsManager first;
  first.Add("a", {Hit(1)});
  first.Add("b", {Hit(2)});
  made.SetHitsManager(&first);
  EXPECT_EQ(made.Test({0, 0}), kPasses);
  // Under the first manager "a" is 0, "b" is 1 and the iterated "f" follows at 2, so the terms "b
  // f" resolve to {1, 2}. The second manager lacks "a", which shifts them to {0, 1}. Indexes kept
  // from the first would point past the two-entry combination.
  EXPECT_EQ(child->Positions(), (std::vector<std::int32_t>{1, 2}));
  FakeHitsManager second;
  second.Add("b", {Hit(2)});
  made.SetHitsManager(&second);
  EXPECT_EQ(made.Test({0}), kPasses);
  EXPECT_EQ(child->Positions(), (std::vector<std::int32_t>{0, 1}));
}

TEST(QueryForConstraint, AsTheRootConstraintOfAnAndNode) {
  using scripted_query::Positions;
  OperatorQuery q;
  const auto nodeReader = [&](const XmlDom::XmlElement&) -> std::unique_ptr<SearchUtil::CQueryNode> {
    auto node = std::make_unique<ScriptedNode>(
        q.query.get(), std::vector<Scripted>{Scripted{2, {Hit(50)}}, Scripted{4, {Hit(20), Hit(5)}}});
    node->SetId("f");
    return node;
  };
  // Keep the hits of a that some hit of f follows within 10 characters.
  q.query->SetConstraint(ReadConstraint(
      *q.query, "<for-any><term/><within terms='a f' type='before' max='10'/></for-any>", nodeReader));
  SearchUtil::CQueryAndNode node(q.query.get());
  // Document 2 keeps 45, since 50 follows 5 later. Document 3 has no hit of "f", so nothing of "a"
  // is kept. On document 4, 0 is followed by 5 and 12 by 20, while nothing follows 30.
  q.Add(node, {Scripted{2, {Hit(45)}}, Scripted{3, {Hit(1)}}, Scripted{4, {Hit(0), Hit(12), Hit(30)}}})->SetId("a");
  std::vector<std::vector<std::uint32_t>> kept;
  while (node.CurrentDocument() != SearchUtil::kNoQueryDocument) kept.push_back(Positions(node.NextResult()));
  // The empty middle entry is document 3: it is still reported, only without hits.
  EXPECT_EQ(kept, (std::vector<std::vector<std::uint32_t>>{{45}, {}, {0, 12}}));
}

}  // namespace for_constraint_cases
}  // namespace
