// The And and Phrase nodes over scripted leaves: alignment, Not vetoes, the
// hits manager, the constrained combination loop and phrase chains.
#include "searchindex/query/query_and_node.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "scripted_node.h"
#include "searchindex/query/query.h"
#include "searchindex/query/query_constraint.h"
#include "searchindex/query/query_not_node.h"
#include "searchindex/query/query_phrase_node.h"

namespace {
namespace and_cases {

using SearchUtil::CQuery;
using SearchUtil::CQueryAndNode;
using SearchUtil::CQueryConstraint;
using SearchUtil::CQueryHit;
using SearchUtil::CQueryHitsManager;
using SearchUtil::CQueryNode;
using SearchUtil::CQueryNotNode;
using SearchUtil::CQueryPhraseNode;
using SearchUtil::CQueryResult;
using SearchUtil::kNoQueryDocument;
using scripted_query::Documents;
using scripted_query::MakeHit;
using scripted_query::OperatorQuery;
using scripted_query::Positions;
using scripted_query::Scripted;
using scripted_query::ScriptedNode;

// Answers each combination from a table (absent: fails) and notes what the
// node showed it.
class TableConstraint final : public CQueryConstraint {
 public:
  // The table lists the combinations that get an answer. An empty table makes every combination
  // fail, which several tests below use to look at the slots or flags without letting a hit
  // through.
  explicit TableConstraint(std::map<std::vector<std::uint32_t>, std::uint32_t> answers)
      : answers_(std::move(answers)) {}
  // The combination is noted before the lookup, so failing ones are recorded too and a test can
  // check the exact order of the node's loop. The document is read from the manager at this
  // moment, which shows whether the node had aligned before it began testing.
  std::uint32_t Test(const std::vector<std::uint32_t>& combination) override {
    tried.push_back(combination);
    if (hitsManager_ != nullptr) seenDocument = hitsManager_->AlignedDocument();
    const auto found = answers_.find(combination);
    return found == answers_.end() ? kFails : found->second;
  }
  // Each single hit passes, so what a test sees dropped was dropped by Test on whole combinations.
  std::uint32_t TestHit(const std::string&, const CQueryResult&, std::uint32_t) override { return kPasses; }

  std::vector<std::vector<std::uint32_t>> tried;
  // Stays 0 when Test is not called or no hits manager was set; the tests that check it script a
  // nonzero document.
  std::uint32_t seenDocument = 0;

 private:
  std::map<std::vector<std::uint32_t>, std::uint32_t> answers_;
};

// One document's scripted results, with a hit at each position.
Scripted At(std::uint32_t document, std::vector<std::uint32_t> positions, std::uint32_t term = 1, float score = 0) {
  // The last member is the document-level flag. It is false here, so this result matches through
  // its hits alone, in contrast to Whole below.
  Scripted s{document, {}, score, false};
  for (std::uint32_t p : positions) s.hits.push_back(MakeHit(term, p));
  return s;
}
// A match of the whole document: the flag is set and there is no hit, the way a topic matches.
Scripted Whole(std::uint32_t document) { return Scripted{document, {}, 0, true}; }

// The scripted leaf goes under the Not node, and the caller passes the returned ownership on to
// AddChild of the node under test.
std::unique_ptr<CQueryNotNode> NotOver(OperatorQuery& q, std::vector<Scripted> documents) {
  auto node = std::make_unique<CQueryNotNode>(q.query.get());
  q.Add(*node, std::move(documents));
  return node;
}

// Each row puts the lag, the lead or the early end on a different child. In "first lagging" the
// first child stands at 1 while the others stand at 5, so it has to skip 1 and 2; document 7 of
// the third child then drops out because the others go straight on to 9. An empty child empties
// the whole intersection.
TEST(QueryAndNode, AlignsWhicheverChildLagsLeadsOrRunsOut) {
  struct Case {
    const char* name;
    std::vector<std::uint32_t> first, second, third;
    std::vector<std::uint32_t> expected;
  };
  const Case cases[] = {
      {"first lagging", {1, 2, 5, 9}, {5, 9}, {5, 7, 9}, {5, 9}},
      {"first leading", {7, 9}, {1, 2, 3, 7, 8, 9}, {0, 7, 9}, {7, 9}},
      {"first exhausted", {1, 2}, {2, 4, 6}, {2, 6}, {2}},
      {"others exhausted", {1, 5, 8}, {1}, {1, 5}, {1}},
      {"one child never there", {1, 2, 3}, {1, 2, 3}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OperatorQuery q;
    CQueryAndNode node(q.query.get());
    std::uint32_t estimate = 1;
    for (const auto* documents : {&c.first, &c.second, &c.third}) {
      std::vector<Scripted> scripted;
      // One hit per document, at a position equal to the document number; the hits play no part in
      // what is checked here.
      for (std::uint32_t d : *documents) scripted.push_back(At(d, {d}));
      // Ascending estimates keep the given order.
      q.Add(node, std::move(scripted), estimate++);
    }
    EXPECT_EQ(Documents(node), c.expected);
    // Asking again after the end has to keep giving the end marker rather than wrap around or
    // repeat the last document.
    EXPECT_EQ(node.NextResult().document, kNoQueryDocument);
  }
}

// An And over nothing could be taken to match everything. Here it matches nothing, and its result
// carries the end marker with no flag and no hits.
TEST(QueryAndNode, WithoutChildrenIsExhaustedFromTheStart) {
  OperatorQuery q;
  CQueryAndNode node(q.query.get());
  EXPECT_EQ(node.CurrentDocument(), kNoQueryDocument);
  const CQueryResult& result = node.NextResult();
  EXPECT_EQ(result.document, kNoQueryDocument);
  EXPECT_FALSE(result.documentLevel);
  EXPECT_TRUE(result.hits.empty());
}

// A vetoed document is still delivered, but emptied: no hits, no flag, score 0. Callers therefore
// tell a veto by the empty result, not by a gap in the document numbers.
TEST(QueryAndNode, NotChildrenVetoTheirDocumentsWithoutHitsOrFlag) {
  OperatorQuery q;
  CQueryAndNode node(q.query.get());
  q.Add(node, {At(1, {4}, 1, 2), At(2, {5}, 1, 2), At(3, {6}, 1, 2), At(4, {7}, 1, 2)}, 1);
  node.AddChild(NotOver(q, {At(2, {9})}));
  // Document 3 is vetoed by a flag without hits, document 2 above by a hit. Document 9 lies past
  // the last positive document, so it must not add a result of its own.
  node.AddChild(NotOver(q, {Whole(3), At(9, {1})}));
  std::vector<std::pair<std::uint32_t, std::size_t>> seen;
  // CurrentDocument aligns and is asked before each NextResult, so the loop ends without consuming
  // a result past the end.
  while (node.CurrentDocument() != kNoQueryDocument) {
    const CQueryResult& result = node.NextResult();
    seen.emplace_back(result.document, result.hits.size());
    if (result.document == 2 || result.document == 3) {
      EXPECT_FALSE(result.documentLevel);
      EXPECT_EQ(result.score, 0);
    } else {
      EXPECT_EQ(result.score, 2);
    }
  }
  // Documents 2 and 3 show up with 0 hits, and 4 has its hit back, so a veto does not carry over
  // to the next document.
  const std::vector<std::pair<std::uint32_t, std::size_t>> expected = {{1, 1}, {2, 0}, {3, 0}, {4, 1}};
  EXPECT_EQ(seen, expected);
}

// The two sides match in different ways, one by a hit and one by the document flag. The veto must
// work across both, and it must clear whichever of the two the positive child brought.
TEST(QueryAndNode, WordAndNotTopicOrTopicAndNotWordVetoTheDocument) {
  for (const bool topicNegated : {true, false}) {
    SCOPED_TRACE(topicNegated ? "word and not topic" : "topic and not word");
    OperatorQuery q;
    CQueryAndNode node(q.query.get());
    if (topicNegated) {
      q.Add(node, {At(5, {3})}, 1);
      node.AddChild(NotOver(q, {Whole(5)}));
    } else {
      q.Add(node, {Whole(5)}, 1);
      node.AddChild(NotOver(q, {At(5, {3})}));
    }
    const CQueryResult& result = node.NextResult();
    EXPECT_EQ(result.document, 5u);
    EXPECT_TRUE(result.hits.empty());
    EXPECT_FALSE(result.documentLevel);
  }
}

// Alignment is cached: repeated calls to CurrentDocument must not touch the children. Otherwise
// each look would cost work or could move a child past a document not yet delivered.
TEST(QueryAndNode, RealignsOnlyAfterNextResult) {
  OperatorQuery q;
  CQueryAndNode node(q.query.get());
  ScriptedNode* first = q.Add(node, {At(1, {1}), At(2, {1}), At(3, {1})}, 1);
  ScriptedNode* second = q.Add(node, {At(2, {2}), At(3, {2})}, 2);
  EXPECT_EQ(node.CurrentDocument(), 2u);
  // The counters are taken after the first alignment, since that one had to move the first child
  // from 1 to 2. From here to the NextResult call they must stand still.
  const int firstSkips = first->skips;
  const int secondSkips = second->skips;
  const int asked = second->currentCalls;
  EXPECT_EQ(node.CurrentDocument(), 2u);
  EXPECT_EQ(node.CurrentDocument(), 2u);
  EXPECT_EQ(first->skips, firstSkips);
  EXPECT_EQ(second->skips, secondSkips);
  EXPECT_EQ(second->currentCalls, asked);
  EXPECT_EQ(node.NextResult().document, 2u);
  EXPECT_EQ(node.AlignedDocument(), 2u);  // until asked again
  // This call does the realigning that NextResult put off, and both children meet at 3.
  EXPECT_EQ(node.CurrentDocument(), 3u);
  // Skipping drops document 3 without building its result; neither child has a document after it.
  node.SkipDocument();
  EXPECT_EQ(node.CurrentDocument(), kNoQueryDocument);
}

// The rarest child leads so that the others can skip to its few documents. Not children go last
// whatever their place of adding, since they can veto a document but not propose one.
TEST(QueryAndNode, PrepareOrdersRarestFirstAndNotChildrenLast) {
  OperatorQuery q;
  CQueryAndNode node(q.query.get());
  node.AddChild(NotOver(q, {}));
  q.Add(node, {}, 30)->SetId("common");
  q.Add(node, {}, 2)->SetId("rare");
  node.AddChild(NotOver(q, {}));
  q.Add(node, {}, 10)->SetId("middle");
  // The indices below are those after sorting: estimates 30, 2, 10 become 2, 10, 30, and the two
  // Not children follow at 3 and 4.
  node.Prepare();
  EXPECT_EQ(node.GetChild(0)->GetId(false), "rare");
  EXPECT_EQ(node.GetChild(1)->GetId(false), "middle");
  EXPECT_EQ(node.GetChild(2)->GetId(false), "common");
  EXPECT_EQ(node.GetChild(3)->Kind(), CQueryNode::kNotNode);
  EXPECT_EQ(node.GetChild(4)->Kind(), CQueryNode::kNotNode);
  // Ids map to the sorted places, not to the order of adding; "rare" was added third but is found
  // at 0.
  EXPECT_EQ(node.IndexOfId("rare"), 0);
  EXPECT_EQ(node.IndexOfId("common"), 2);
  // The node's estimate is 2, that of its rarest child, because an intersection cannot hold more
  // documents than its smallest part.
  EXPECT_EQ(node.Estimate(), 2u);
}

TEST(QueryAndNode, IndexOfIdEmptyRepeatedAndUnknown) {
  OperatorQuery q;
  CQueryAndNode node(q.query.get());
  q.Add(node, {}, 1);  // no id: the empty key
  q.Add(node, {}, 2)->SetId("w");
  q.Add(node, {}, 3)->SetId("w");
  node.AddChild(NotOver(q, {}));
  // The Not child was added fourth, so it is at index 3 even before Prepare. It gets an id to show
  // that having one is not enough to be found.
  node.GetChild(3)->SetId("n");
  node.Prepare();
  EXPECT_EQ(node.IndexOfId(""), 0);
  EXPECT_EQ(node.IndexOfId("w"), 2);  // the later wins
  EXPECT_EQ(node.IndexOfId("n"), -1);  // Not children have no place
  EXPECT_EQ(node.IndexOfId("unknown"), -1);
  // An unknown id gives a null result rather than a failure, so callers have to check before they
  // read it.
  EXPECT_EQ(node.ResultOfId("unknown"), nullptr);
}

TEST(QueryAndNode, KindAtomicAndDissolvableDoNotDependOnTheId) {
  OperatorQuery q;
  CQueryAndNode andNode(q.query.get());
  CQueryPhraseNode phrase(q.query.get());
  for (const char* id : {"", "t1"}) {
    andNode.SetId(id);
    phrase.SetId(id);
    EXPECT_EQ(andNode.Kind(), CQueryNode::kAndNode);
    EXPECT_FALSE(andNode.IsAtomic());
    EXPECT_TRUE(andNode.IsDissolvable());
    EXPECT_EQ(phrase.Kind(), CQueryNode::kPhraseNode);
    EXPECT_TRUE(phrase.IsAtomic());
    EXPECT_FALSE(phrase.IsDissolvable());
  }
}

// A topic child keeps its slot, before or after the word children, so a
// position names that child's result and the last one is inside.
TEST(QueryAndNode, HitsManagerSlotsHoldHitlessChildren) {
  // Estimate 1 sorts the topic ahead of the words (5 and 6), estimate 9 behind them. Both orders
  // have to leave every child in its own slot.
  for (const bool topicFirst : {true, false}) {
    SCOPED_TRACE(topicFirst ? "topic before words" : "topic after words");
    OperatorQuery q;
    q.query->SetConstraint(std::make_unique<TableConstraint>(std::map<std::vector<std::uint32_t>, std::uint32_t>{}));
    // The query owns the constraint; this borrowed pointer is valid as long as the query keeps it.
    auto* constraint = static_cast<TableConstraint*>(q.query->Constraint());
    CQueryAndNode node(q.query.get());
    std::uint32_t estimate = topicFirst ? 1 : 9;
    q.Add(node, {Whole(4)}, estimate)->SetId("topic");
    q.Add(node, {At(4, {1, 2}, 1)}, 5)->SetId("a");
    q.Add(node, {At(4, {7}, 2)}, 6)->SetId("b");
    const CQueryResult& result = node.NextResult();
    EXPECT_EQ(result.document, 4u);
    // The empty table lets no combination pass, so the flag comes from the topic child and not
    // from a hit.
    EXPECT_TRUE(result.documentLevel);
    EXPECT_EQ(node.AlignedDocument(), 4u);
    EXPECT_EQ(constraint->seenDocument, 4u);
    ASSERT_NE(node.ResultOfId("topic"), nullptr);
    EXPECT_TRUE(node.ResultOfId("topic")->documentLevel);
    ASSERT_NE(node.ResultOfId("a"), nullptr);
    EXPECT_EQ(node.ResultOfId("a")->hits.size(), 2u);
    ASSERT_NE(node.ResultOfId("b"), nullptr);
    EXPECT_EQ(node.ResultOfId("b")->hits.at(0).position, 7u);
    // Three children fill slots 0 to 2, so 3 is the first place outside. The -1 below is what
    // IndexOfId gives for an unknown id, so the two calls can be chained.
    EXPECT_EQ(node.ResultAt(3), nullptr);
    EXPECT_EQ(node.ResultAt(-1), nullptr);
    // Two hits of "a", one of "b": the topic's slot stays 0.
    EXPECT_EQ(constraint->tried.size(), 2u);
    // The topic's slot is looked up by id because it is 0 in one round and 2 in the other. It has
    // no hit to choose from, yet it still takes a place in the combination.
    for (const auto& combination : constraint->tried) EXPECT_EQ(combination[node.IndexOfId("topic")], 0u);
  }
}

// A hit is kept when at least one passing combination uses it, and it is kept once however many
// do. kDoesNotApply counts as a pass here.
TEST(QueryAndNode, ConstrainedKeepsPassingHitsOnceInHitOrder) {
  OperatorQuery q;
  // Slots: "a" (hits 30, 10), "b" (hits 20, 40). Both passing combinations
  // choose hit 0 of "b".
  std::map<std::vector<std::uint32_t>, std::uint32_t> table = {{{0, 0}, CQueryConstraint::kPasses},
                                                               {{1, 0}, CQueryConstraint::kDoesNotApply}};
  q.query->SetConstraint(std::make_unique<TableConstraint>(table));
  auto* constraint = static_cast<TableConstraint*>(q.query->Constraint());
  CQueryAndNode node(q.query.get());
  // The hits are given out of order on purpose. Combinations count in this order, so choice 0 is
  // position 30 and choice 1 is position 10, while the result comes out sorted by position.
  Scripted a = At(3, {30, 10}, 1, 1.5f);
  q.Add(node, {a}, 1);
  q.Add(node, {At(3, {20, 40}, 2, 2.0f)}, 2);
  const CQueryResult& result = node.NextResult();
  EXPECT_EQ(result.document, 3u);
  // 30 and 10 come from the two passing combinations and 20 is shared by both. 40 is missing
  // because {0, 1} and {1, 1} are not in the table and fail.
  EXPECT_EQ(Positions(result), (std::vector<std::uint32_t>{10, 20, 30}));
  // The scores of the children are added, 1.5 + 2.0; the constraint filters hits and leaves the
  // score alone.
  EXPECT_EQ(result.score, 3.5f);
  // The first slot turns fastest, and the second moves on when the first has run through its hits.
  const std::vector<std::vector<std::uint32_t>> odometer = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  EXPECT_EQ(constraint->tried, odometer);
}

// Failing combinations take away the hits but not the document-level match, which does not rest on
// any hit. This differs from a veto, which clears the flag as well.
TEST(QueryAndNode, ConstrainedWithNoPassKeepsTheChildrensFlag) {
  OperatorQuery q;
  q.query->SetConstraint(std::make_unique<TableConstraint>(std::map<std::vector<std::uint32_t>, std::uint32_t>{}));
  CQueryAndNode node(q.query.get());
  q.Add(node, {Whole(2)}, 1);
  q.Add(node, {At(2, {1, 2})}, 2);
  const CQueryResult& result = node.NextResult();
  EXPECT_TRUE(result.hits.empty());
  EXPECT_TRUE(result.documentLevel);
}

TEST(QueryAndNode, ConstrainedVetoedDocumentTriesNothing) {
  OperatorQuery q;
  // The table would pass the one possible combination, so an empty result can only come from the
  // veto.
  q.query->SetConstraint(std::make_unique<TableConstraint>(
      std::map<std::vector<std::uint32_t>, std::uint32_t>{{{0}, CQueryConstraint::kPasses}}));
  auto* constraint = static_cast<TableConstraint*>(q.query->Constraint());
  CQueryAndNode node(q.query.get());
  q.Add(node, {At(2, {1}, 1, 1.0f)}, 1);
  node.AddChild(NotOver(q, {At(2, {5})}));
  const CQueryResult& result = node.NextResult();
  EXPECT_EQ(result.document, 2u);
  EXPECT_TRUE(result.hits.empty());
  EXPECT_FALSE(result.documentLevel);
  EXPECT_EQ(result.score, 0);
  // The veto is settled before the loop starts, so no budget or constraint work goes into a
  // document that is emptied anyway.
  EXPECT_TRUE(constraint->tried.empty());
}

// When the budget runs out in the middle of the loop, the hits found so far are still delivered,
// and the query is cancelled with an error text to mark them as incomplete.
TEST(QueryAndNode, CombinationLoopSpendsTheBudget) {
  OperatorQuery q;
  std::map<std::vector<std::uint32_t>, std::uint32_t> table;
  for (std::uint32_t i = 0; i < 100; ++i) table[{i, i}] = CQueryConstraint::kPasses;
  q.query->SetConstraint(std::make_unique<TableConstraint>(table));
  CQueryAndNode node(q.query.get());
  std::vector<std::uint32_t> many;
  // Hit i sits at position 2 * i, so the positions in the result tell which choices passed.
  for (std::uint32_t i = 0; i < 100; ++i) many.push_back(i * 2);
  q.Add(node, {At(1, many, 1)}, 1);
  q.Add(node, {At(1, many, 2)}, 2);
  // 10000 combinations; the budget pays for the first 150 (the diagonal
  // (0,0) and (1,1) pass among them).
  q.query->SetWorkBudget(150);
  const CQueryResult& result = node.NextResult();
  EXPECT_EQ(result.document, 1u);
  // Two passing combinations with one hit per child each: position 0 twice and position 2 twice.
  // Hits of different terms at one position are not merged.
  EXPECT_EQ(Positions(result), (std::vector<std::uint32_t>{0, 0, 2, 2}));
  EXPECT_TRUE(q.query->IsCancelled());
  EXPECT_EQ(q.query->ErrorText(), CQuery::kBudgetSpentError);
}

TEST(QueryAndNode, CloneAlignsAfresh) {
  OperatorQuery q;
  CQueryAndNode node(q.query.get());
  q.Add(node, {At(1, {1}), At(2, {1})}, 1);
  q.Add(node, {At(2, {3})}, 2);
  // The copy is made before either node is read. Draining the original must not move the copy's
  // leaves, so each side finds document 2 for itself.
  std::unique_ptr<CQueryNode> copy = node.Clone();
  EXPECT_EQ(Documents(node), std::vector<std::uint32_t>{2});
  EXPECT_EQ(Documents(*copy), std::vector<std::uint32_t>{2});
}

// --- Phrase ---

struct PhraseHit {
  // The sub values name a part inside a word, counted from the word's start: {10, 6, 3, 3} starts
  // at 10, has length 6, and its part begins 3 in and is 3 long. Both are 0 when there is no part.
  std::uint32_t position, length, subPosition, subLength;
};

CQueryHit Hit(std::uint32_t term, PhraseHit h, std::uint32_t field = 0) {
  CQueryHit hit = MakeHit(term, h.position, h.length, field);
  hit.subPosition = h.subPosition;
  hit.subLength = h.subLength;
  return hit;
}

// The gap is the next start minus the chain's end. For a chain at 10 of length 1 the end is 11, so
// a next hit at 16 has gap 5 and follows, while 17 has gap 6 and is too far. Between parts of one
// word the sub values are measured the same way: part 0 to 2 followed by a part at 3 has gap 1.
TEST(QueryPhraseNode, CompareTable) {
  using R = CQueryPhraseNode::Relation;
  struct Case {
    const char* name;
    PhraseHit chain, next;
    std::int32_t gap;
    R expected;
  };
  const Case cases[] = {
      {"before", {10, 1, 0, 0}, {9, 1, 0, 0}, 5, R::kBefore},
      {"same start, other length", {10, 3, 0, 0}, {10, 2, 0, 0}, 5, R::kSkip},
      {"same word without parts", {10, 3, 0, 0}, {10, 3, 0, 0}, 5, R::kSkip},
      {"next right after", {10, 1, 0, 0}, {11, 1, 0, 0}, 0, R::kFollows},
      {"default gap edge", {10, 1, 0, 0}, {16, 1, 0, 0}, 5, R::kFollows},
      {"default gap past", {10, 1, 0, 0}, {17, 1, 0, 0}, 5, R::kTooFar},
      {"gap 0 past", {10, 1, 0, 0}, {12, 1, 0, 0}, 0, R::kTooFar},
      {"gap 1 edge", {10, 1, 0, 0}, {12, 1, 0, 0}, 1, R::kFollows},
      {"next a later part of a word", {10, 1, 0, 0}, {12, 4, 2, 2}, 5, R::kSkipOutsideGap},
      {"inside, not ending together", {10, 5, 1, 1}, {11, 2, 0, 0}, 5, R::kSkip},
      {"part after part, inside gap", {10, 6, 0, 2}, {10, 6, 3, 3}, 1, R::kFollows},
      {"part after part, beyond gap", {10, 6, 0, 2}, {10, 6, 4, 2}, 1, R::kSkipOutsideGap},
      {"part ending together", {10, 6, 2, 2}, {12, 4, 4, 2}, 0, R::kFollows},
      {"part before part", {10, 6, 3, 3}, {10, 6, 1, 1}, 5, R::kBefore},
      {"overlapping parts", {10, 6, 1, 3}, {10, 6, 2, 2}, 5, R::kSkip},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CQueryPhraseNode::Compare(Hit(1, c.chain), Hit(2, c.next), c.gap), c.expected);
  }
}

struct PhraseCase {
  const char* name;
  // The cases pass -1 for the default, which lets a gap of 5 through and stops at 6.
  std::int32_t gap;
  // One inner list for each word of the phrase, in phrase order, holding that word's hits in the
  // document.
  std::vector<std::vector<PhraseHit>> words;
  // Position and length of each chain.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> chains;
};

// A chain runs from the start of its first hit to the end of its last. With gap 1, the hit at 20
// of length 2 ends at 22, the next one starts at 23, and the chain is {20, 4}. Two ways through
// the middle word of "three words, two ways" give the same span twice, and both are kept.
TEST(QueryPhraseNode, ChainsWithinTheGap) {
  const PhraseCase cases[] = {
      {"default gap accepts 16", -1, {{{10, 1, 0, 0}}, {{16, 1, 0, 0}}}, {{10, 7}}},
      {"default gap rejects 17", -1, {{{10, 1, 0, 0}}, {{17, 1, 0, 0}}}, {}},
      {"gap 0", 0, {{{10, 1, 0, 0}, {20, 2, 0, 0}}, {{11, 1, 0, 0}, {23, 1, 0, 0}}}, {{10, 2}}},
      {"gap 1", 1, {{{10, 1, 0, 0}, {20, 2, 0, 0}}, {{12, 1, 0, 0}, {23, 1, 0, 0}}}, {{10, 3}, {20, 4}}},
      {"second before first", -1, {{{10, 1, 0, 0}}, {{4, 1, 0, 0}}}, {}},
      {"parts of one word", 1, {{{30, 6, 0, 2}}, {{30, 6, 3, 3}}}, {{30, 6}}},
      {"parts of one word beyond the gap", 0, {{{30, 6, 0, 2}}, {{30, 6, 3, 3}}}, {}},
      {"three words, two ways", -1, {{{0, 1, 0, 0}}, {{2, 1, 0, 0}, {3, 1, 0, 0}}, {{5, 1, 0, 0}}}, {{0, 6}, {0, 6}}},
  };
  for (const PhraseCase& c : cases) {
    SCOPED_TRACE(c.name);
    OperatorQuery q;
    CQueryPhraseNode phrase(q.query.get(), c.gap);
    // Estimates against the word order: the phrase keeps its order.
    std::uint32_t estimate = 100;
    std::uint32_t term = 1;
    for (const auto& word : c.words) {
      Scripted s{7, {}, 1.0f, false};
      for (const PhraseHit& h : word) s.hits.push_back(Hit(term, h));
      // Falling estimates would make an And node reverse the children. A phrase must not sort,
      // since the order of its words is part of its meaning.
      q.Add(phrase, {s}, estimate--);
      ++term;
    }
    const CQueryResult& result = phrase.NextResult();
    // Cases without a chain still deliver document 7, with no hits but with the full score of 1
    // per word.
    EXPECT_EQ(result.document, 7u);
    EXPECT_EQ(result.score, static_cast<float>(c.words.size()));
    std::vector<std::pair<std::uint32_t, std::uint32_t>> chains;
    for (const CQueryHit& hit : result.hits) {
      chains.emplace_back(hit.position, hit.length);
      // A chain takes the term number of its first word, although the later words have numbers of
      // their own.
      EXPECT_EQ(hit.termNumber, 1u);
    }
    EXPECT_EQ(chains, c.chains);
  }
}

// Both children see the same hits. In document 1 the hit at 10 cannot follow itself, so there is
// no chain; in document 2 the hit at 12 follows the one at 10, and the length is 12 + 1 - 10 = 3.
TEST(QueryPhraseNode, RepeatedWordNeedsTwoHits) {
  OperatorQuery q;
  CQueryPhraseNode phrase(q.query.get());
  q.Add(phrase, {At(1, {10}, 1), At(2, {10, 12}, 1)});
  q.Add(phrase, {At(1, {10}, 1), At(2, {10, 12}, 1)});
  EXPECT_TRUE(phrase.NextResult().hits.empty());
  const CQueryResult& second = phrase.NextResult();
  EXPECT_EQ(second.document, 2u);
  ASSERT_EQ(second.hits.size(), 1u);
  EXPECT_EQ(second.hits[0].position, 10u);
  EXPECT_EQ(second.hits[0].length, 3u);
}

// A hit of the second word before the first word's hits is passed once:
// every later chain starts from the hit after it.
TEST(QueryPhraseNode, StartIndexOnlyMovesForward) {
  OperatorQuery q;
  CQueryPhraseNode phrase(q.query.get());
  q.Add(phrase, {At(1, {10, 20, 30}, 1)});
  q.Add(phrase, {At(1, {5, 12, 22, 50}, 2)});
  // 5 is passed over, 10 pairs with 12 and 20 with 22. The hit at 30 ends at 31, and 50 is 19
  // away, so it starts no chain.
  const CQueryResult& result = phrase.NextResult();
  EXPECT_EQ(Positions(result), (std::vector<std::uint32_t>{10, 20}));
  EXPECT_EQ(result.hits[0].length, 3u);
  EXPECT_EQ(result.hits[1].length, 3u);
}

TEST(QueryPhraseNode, FieldsOfAChainAreCombinedByTheQuery) {
  OperatorQuery q;
  CQueryPhraseNode phrase(q.query.get());
  // The first pair of hits lies in field 3 on both sides, the second pair in fields 3 and 4. The
  // starts are 10 apart, so the pairs cannot mix within the default gap.
  Scripted first{1, {Hit(1, {0, 1, 0, 0}, 3), Hit(1, {10, 1, 0, 0}, 3)}, 0, false};
  Scripted second{1, {Hit(2, {2, 1, 0, 0}, 3), Hit(2, {12, 1, 0, 0}, 4)}, 0, false};
  q.Add(phrase, {first});
  q.Add(phrase, {second});
  const CQueryResult& result = phrase.NextResult();
  ASSERT_EQ(result.hits.size(), 2u);
  EXPECT_EQ(result.hits[0].field, 3u);  // equal fields stay
  EXPECT_EQ(result.hits[1].field, 0u);  // no meta index to share them
}

TEST(QueryPhraseNode, VetoedAndExhausted) {
  OperatorQuery q;
  CQueryPhraseNode phrase(q.query.get());
  q.Add(phrase, {At(1, {1}), At(3, {1})});
  // In document 3 the second word is present but has neither a hit nor the flag, so the children
  // align there and yet no chain can be built.
  q.Add(phrase, {At(1, {2}), Scripted{3, {}, 0, false}});
  EXPECT_EQ(Positions(phrase.NextResult()), std::vector<std::uint32_t>{1});
  const CQueryResult& vetoed = phrase.NextResult();
  EXPECT_EQ(vetoed.document, 3u);
  EXPECT_TRUE(vetoed.hits.empty());
  EXPECT_EQ(phrase.NextResult().document, kNoQueryDocument);
  // Leaving out the gap argument gives the default.
  EXPECT_EQ(phrase.MaximumGap(), CQueryPhraseNode::kDefaultGap);
}

}  // namespace and_cases
}  // namespace
