// The operator nodes over scripted leaves: Or and Not, the shared
// collecting and merging, weights and node counts, and the term walk.
#include "searchindex/query/query_node.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "files/input/mem_file.h"
#include "searchindex/index_file.h"
#include "searchindex/index_manager.h"
#include "searchindex/query/query.h"
#include "searchindex/query/query_not_node.h"
#include "searchindex/query/query_or_node.h"
#include "scripted_node.h"
#include "support/ix_writer.h"

namespace {
namespace operator_cases {

using SearchUtil::CQuery;
using SearchUtil::CQueryHit;
using SearchUtil::CQueryNode;
using SearchUtil::CQueryNotNode;
using SearchUtil::CQueryOrNode;
using SearchUtil::CQueryResult;
using SearchUtil::kNoQueryDocument;
using scripted_query::Documents;
using scripted_query::MakeHit;
using scripted_query::OperatorQuery;
using scripted_query::Positions;
using scripted_query::Scripted;
using scripted_query::ScriptedNode;

// An Or without children can be read, skipped and asked in any order and stays at the end. Its
// result is an empty one with no document and a score of 0.
TEST(QueryOrNode, WithoutChildrenIsExhaustedFromTheStart) {
  OperatorQuery q;
  CQueryOrNode node(q.query.get());
  EXPECT_EQ(node.CurrentDocument(), kNoQueryDocument);
  const CQueryResult& result = node.NextResult();
  EXPECT_EQ(result.document, kNoQueryDocument);
  EXPECT_TRUE(result.hits.empty());
  EXPECT_EQ(result.score, 0);
  node.SkipDocument();
  EXPECT_EQ(node.CurrentDocument(), kNoQueryDocument);
  EXPECT_EQ(node.Estimate(), 0u);
}

TEST(QueryOrNode, LooksNoFurtherThanAChildOnTheDocumentAfterTheLastReport) {
  OperatorQuery q;
  CQueryOrNode node(q.query.get());
  // Estimates put them in this order.
  ScriptedNode* a = q.Add(node, {{1, {MakeHit(1, 0)}}, {2, {MakeHit(1, 4)}}, {3, {MakeHit(1, 8)}}}, 30);
  ScriptedNode* b = q.Add(node, {{2, {MakeHit(2, 1)}}, {5, {MakeHit(2, 2)}}}, 20);
  // The third argument is the estimate: 30, 20 and 10 rank a before b before c, and the call
  // counts below depend on that ranking.
  ScriptedNode* c = q.Add(node, {{7, {MakeHit(3, 3)}}}, 10);

  EXPECT_EQ(node.CurrentDocument(), 1u);
  EXPECT_EQ(node.NextResult().document, 1u);
  // Document 1 has just been reported, so no child can offer anything lower than 2. As a is asked
  // first and stands on 2, the search can end there and neither b nor c is asked. The counters are
  // reset so that only this lookup is measured.
  a->currentCalls = b->currentCalls = c->currentCalls = 0;
  EXPECT_EQ(node.CurrentDocument(), 2u);
  EXPECT_EQ(a->currentCalls, 1);
  EXPECT_EQ(b->currentCalls, 0);
  EXPECT_EQ(c->currentCalls, 0);
  // Kept until the next report.
  EXPECT_EQ(node.CurrentDocument(), 2u);
  EXPECT_EQ(a->currentCalls, 1);

  const CQueryResult& second = node.NextResult();
  EXPECT_EQ(second.document, 2u);
  // Document 2 joins the hit of b at 1 with that of a at 4, so the hits come out by position and
  // not by child rank.
  EXPECT_EQ(Positions(second), (std::vector<std::uint32_t>{1, 4}));
  EXPECT_EQ(node.NextResult().document, 3u);
  // No child stands on 4: every child is asked.
  a->currentCalls = b->currentCalls = c->currentCalls = 0;
  // After document 3, a is exhausted, b stands on 5 and c on 7. Nobody is on 4, so no early end is
  // possible and the lowest of all, 5, is the answer.
  EXPECT_EQ(node.CurrentDocument(), 5u);
  EXPECT_EQ(c->currentCalls, 1);
  EXPECT_EQ(Documents(node), (std::vector<std::uint32_t>{5, 7}));
  EXPECT_EQ(node.NextResult().document, kNoQueryDocument);
}

TEST(QueryOrNode, SkipDocumentPassesADocumentSeveralChildrenShare) {
  OperatorQuery q;
  CQueryOrNode node(q.query.get());
  ScriptedNode* a = q.Add(node, {{2, {MakeHit(1, 0)}}, {4, {MakeHit(1, 1)}}});
  ScriptedNode* b = q.Add(node, {{2, {MakeHit(2, 0)}}, {3, {MakeHit(2, 9)}}});
  ScriptedNode* c = q.Add(node, {{2, {MakeHit(3, 0)}}});
  ASSERT_EQ(node.CurrentDocument(), 2u);
  node.SkipDocument();
  // All three children stand on document 2, and each has to be moved past it exactly once. If one
  // stayed behind, the Or would offer document 2 again.
  EXPECT_EQ(a->skips + b->skips + c->skips, 3);
  EXPECT_EQ(node.CurrentDocument(), 3u);
  const CQueryResult& result = node.NextResult();
  EXPECT_EQ(result.document, 3u);
  // Only b has document 3, so its hit at 9 comes through alone, with nothing left over from the
  // skipped document.
  EXPECT_EQ(Positions(result), std::vector<std::uint32_t>{9});
  EXPECT_EQ(Documents(node), std::vector<std::uint32_t>{4});
}

TEST(QueryOrNode, MergesHitsByPositionAndKeepsOneHitReportedTwice) {
  OperatorQuery q;
  CQueryOrNode node(q.query.get());
  q.Add(node, {{0, {MakeHit(1, 1), MakeHit(1, 5), MakeHit(2, 9, 3)}, 1.5f}});
  // The same hit as the first child's at 5; at 9 another term, then a
  // longer hit of the same term: not the same hit.
  q.Add(node, {{0, {MakeHit(2, 3), MakeHit(1, 5), MakeHit(1, 9), MakeHit(2, 9, 4)}, 2.0f}});
  q.Add(node, {{0, {}, 7.0f, true}});  // no hits: scores nothing, matches as a whole

  const CQueryResult& result = node.NextResult();
  EXPECT_EQ(result.document, 0u);
  // 1.5 + 2.0 = 3.5: the third child's 7.0 is left out because it has no hits there, though its
  // document-level flag still reaches the merged result.
  EXPECT_FLOAT_EQ(result.score, 3.5f);
  EXPECT_TRUE(result.documentLevel);
  // The children bring 3 + 4 = 7 hits, and the one at position 5 with term 1 occurs in both, which
  // leaves 6. Term, position and length must all agree for two hits to count as one.
  ASSERT_EQ(result.hits.size(), 6u);
  const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected = {{1, 1}, {2, 3}, {1, 5}, {2, 9}, {1, 9}, {2, 9}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(result.hits[i].termNumber, expected[i].first) << i;
    EXPECT_EQ(result.hits[i].position, expected[i].second) << i;
  }
  // Equal positions keep the earlier child's hit first.
  EXPECT_EQ(result.hits[3].length, 3u);
  // The entries at 3 and 5 share term 2 and position 9 and differ only in length, so the length is
  // what tells which child each came from.
  EXPECT_EQ(result.hits[5].length, 4u);
  EXPECT_EQ(node.CurrentDocument(), kNoQueryDocument);
}

TEST(QueryOrNode, EstimateIsTheLargestChildsAndKept) {
  OperatorQuery q;
  CQueryOrNode node(q.query.get());
  q.Add(node, {}, 3);
  q.Add(node, {}, 10);
  q.Add(node, {}, 7);
  // The estimate is the largest of 3, 10 and 7, not their sum of 20. A kept value has to be
  // dropped when a child is added, or the 12 below would go unnoticed.
  EXPECT_EQ(node.Estimate(), 10u);
  q.Add(node, {}, 12);
  EXPECT_EQ(node.Estimate(), 12u);
  EXPECT_EQ(node.Kind(), CQueryNode::kOrNode);
}

TEST(QueryOperatorNodes, AtomicAndDissolvableByKindAndId) {
  // Declared before the table so that it outlives the nodes there, which were built with its raw
  // pointer.
  OperatorQuery q;
  struct Case {
    std::unique_ptr<CQueryNode> node;
    std::string id;
    bool atomic;
    bool dissolvable;
  };
  // An id turns an Or into a unit that may not be taken apart, whereas a Not stays non-atomic and
  // dissolvable with or without one. The optimizer's merging and lifting have to respect this
  // difference.
  Case cases[] = {
      {std::make_unique<CQueryOrNode>(q.query.get()), "", false, true},
      {std::make_unique<CQueryOrNode>(q.query.get()), "t1", true, false},
      {std::make_unique<CQueryNotNode>(q.query.get()), "", false, true},
      {std::make_unique<CQueryNotNode>(q.query.get()), "t1", false, true},
  };
  for (Case& c : cases) {
    c.node->SetId(c.id);
    SCOPED_TRACE(testing::Message() << "kind " << c.node->Kind() << " id '" << c.id << "'");
    EXPECT_EQ(c.node->IsAtomic(), c.atomic);
    EXPECT_EQ(c.node->IsDissolvable(), c.dissolvable);
  }
}

TEST(QueryNotNode, AnswersAsItsChildOutsideAnAnd) {
  OperatorQuery q;
  CQueryNotNode lone(q.query.get());
  EXPECT_EQ(lone.CurrentDocument(), kNoQueryDocument);
  EXPECT_EQ(lone.NextResult().document, kNoQueryDocument);
  lone.SkipDocument();
  // The estimate is the bitwise complement of the child's. No child counts as 0 and gives ~0u, the
  // largest value; a child estimated at 5 gives ~5u, that is 4294967290. The more its child
  // matches, the smaller the figure for the Not.
  EXPECT_EQ(lone.Estimate(), ~0u);

  CQueryOrNode root(q.query.get());
  auto negated = std::make_unique<CQueryNotNode>(q.query.get());
  // Taken before the move below, because the test goes on looking at the Not after the Or owns it.
  CQueryNotNode* not_ = negated.get();
  q.Add(*not_, {{1, {MakeHit(1, 4)}, 2.0f}, {6, {MakeHit(1, 0)}}}, 5);
  EXPECT_EQ(not_->Estimate(), ~5u);
  EXPECT_EQ(not_->Kind(), CQueryNode::kNotNode);
  root.AddChild(std::move(negated));
  q.Add(root, {{3, {MakeHit(2, 1)}}}, 1);

  // The Not passes its child's documents 1 and 6 through without negating them, and the Or slots 3
  // from its other child in between. The exclusion itself is not applied outside an And.
  EXPECT_EQ(not_->CurrentDocument(), 1u);
  const CQueryResult& first = root.NextResult();
  EXPECT_EQ(first.document, 1u);
  EXPECT_EQ(Positions(first), std::vector<std::uint32_t>{4});
  EXPECT_FLOAT_EQ(first.score, 2.0f);
  EXPECT_EQ(Documents(root), (std::vector<std::uint32_t>{3, 6}));
}

TEST(QueryOperatorNodes, WeightAndNodeCountAreKeptUntilAChildIsAdded) {
  OperatorQuery q;
  CQueryOrNode root(q.query.get());
  ScriptedNode* a = q.Add(root, {}, 0, 2.0f);
  auto inner = std::make_unique<CQueryNotNode>(q.query.get());
  q.Add(*inner, {}, 0, 3.0f);
  root.AddChild(std::move(inner));
  // 2.0 from a plus 3.0 from the leaf under the Not; the operators add no weight of their own. The
  // node count does include them: the Or, a, the Not and its leaf make 4.
  EXPECT_FLOAT_EQ(root.Weight(), 5.0f);
  EXPECT_EQ(root.NodeCount(), 4u);

  a->weight = 100.0f;  // not asked again
  EXPECT_FLOAT_EQ(root.Weight(), 5.0f);
  q.Add(root, {}, 0, 0.5f);
  // Adding a child discards the kept sum, so a is asked again and its changed weight finally
  // counts: 100 + 3 + 0.5 = 103.5.
  EXPECT_FLOAT_EQ(root.Weight(), 103.5f);
  EXPECT_EQ(root.NodeCount(), 5u);

  // Removing hands the child over without its parent.
  std::unique_ptr<CQueryNode> removed = root.RemoveChild(0);
  // Fatal, since the next line reads through the pointer. Ownership passes to the caller, and the
  // remaining children close up to indexes 0 and 1, which is why index 2 gives null below.
  ASSERT_EQ(removed.get(), a);
  EXPECT_EQ(removed->Parent(), nullptr);
  EXPECT_EQ(root.ChildCount(), 2u);
  EXPECT_EQ(root.RemoveChild(5), nullptr);
  EXPECT_EQ(root.GetChild(2), nullptr);
}

TEST(QueryOperatorNodes, TermWalkVisitsEveryLeafOnceInTreeOrderWithTheNearestId) {
  OperatorQuery q;
  CQueryOrNode root(q.query.get());
  root.SetId("root");
  ScriptedNode* first = q.Add(root, {}, 0, 0, u"first");
  auto inner = std::make_unique<CQueryOrNode>(q.query.get());
  ScriptedNode* second = q.Add(*inner, {}, 0, 0, u"second");
  second->SetId("own");
  auto named = std::make_unique<CQueryNotNode>(q.query.get());
  named->SetId("named");
  ScriptedNode* third = q.Add(*named, {}, 0, 0, u"third");
  inner->AddChild(std::move(named));
  ScriptedNode* fourth = q.Add(*inner, {}, 0, 0, u"fourth");
  root.AddChild(std::move(inner));
  // A childless Or in the middle of the walk must be stepped over; ending there would lose
  // "fifth".
  auto empty = std::make_unique<CQueryOrNode>(q.query.get());  // nothing to hand out
  root.AddChild(std::move(empty));
  ScriptedNode* fifth = q.Add(root, {}, 0, 0, u"fifth");

  std::vector<std::u16string> texts;
  std::uint32_t type = 99;
  while (const unicode::ustring* text = root.NextTerm(type)) texts.emplace_back(text->c_str());
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"first", u"second", u"third", u"fourth", u"fifth"}));
  // The end of the walk lasts: another call gives null again and does not start over.
  EXPECT_EQ(root.NextTerm(type), nullptr);
  // The id passed down is the nearest ancestor's; a leaf's own is its own
  // business.
  EXPECT_EQ(first->receivedId, "root");
  EXPECT_EQ(second->receivedId, "root");
  EXPECT_EQ(third->receivedId, "named");
  EXPECT_EQ(fourth->receivedId, "root");
  EXPECT_EQ(fifth->receivedId, "root");
  // With true, an empty id is looked up through the parents, so the leaf under "named" answers
  // with that. With false only the node's own id counts. A leaf that has one, like second, keeps
  // it even when asked with true.
  EXPECT_EQ(third->GetId(true), "named");
  EXPECT_EQ(third->GetId(false), "");
  EXPECT_EQ(second->GetId(true), "own");
}

TEST(QueryOperatorNodes, CloneCopiesTheSubtreeWithoutParents) {
  OperatorQuery q;
  CQueryOrNode root(q.query.get());
  root.SetId("r");
  auto inner = std::make_unique<CQueryNotNode>(q.query.get());
  q.Add(*inner, {{4, {MakeHit(1, 2)}}}, 9);
  root.AddChild(std::move(inner));
  q.Add(root, {{1, {MakeHit(2, 0)}}, {4, {MakeHit(2, 7)}}}, 2);
  // Document 1 is read before the copy is made, so the clone has to carry over the reading
  // position as well as the structure.
  EXPECT_EQ(root.NextResult().document, 1u);

  std::unique_ptr<CQueryNode> copy = root.Clone();
  auto* clone = dynamic_cast<CQueryOrNode*>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->Parent(), nullptr);
  EXPECT_EQ(clone->GetId(false), "r");
  ASSERT_EQ(clone->ChildCount(), 2u);
  EXPECT_NE(clone->GetChild(0), root.GetChild(0));
  // The parent link is left null even for the copied Not, although the clone holds it as a child.
  EXPECT_EQ(clone->GetChild(0)->Parent(), nullptr);
  // Both read on from document 4, each by itself.
  EXPECT_EQ(Positions(clone->NextResult()), (std::vector<std::uint32_t>{2, 7}));
  // The clone is now exhausted while the original still stands on 4, which shows that the two
  // share no reading state.
  EXPECT_EQ(clone->CurrentDocument(), kNoQueryDocument);
  EXPECT_EQ(root.CurrentDocument(), 4u);
  EXPECT_EQ(Documents(root), std::vector<std::uint32_t>{4});
}

}  // namespace operator_cases
}  // namespace
