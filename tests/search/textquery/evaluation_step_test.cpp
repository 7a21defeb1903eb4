// The evaluation step shared by the operators, the hit streams and the
// cancellation cadence.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "search/textquery/boolean_operators.h"
#include "search/textquery/search_context.h"
#include "text_query_doubles.h"

namespace KardoRes::testing {
namespace {

// Hits come out in ascending order, ten to an article at positions 0, 10 ... 90, each 3 long, so
// none overlap and none repeat. With count 12 and article 100, ten fall in article 100 and two in
// 101. Tests that give two operands different start articles rely on the ranges staying apart: 50
// hits fill just five articles.
WordHits spacedHits(int32_t count, int32_t article = 1) {
  WordHits hits;
  for (int32_t i = 0; i < count; ++i) hits.push_back({article + i / 10, (i % 10) * 10, 3});
  return hits;
}

TEST(TextQueryEvaluation, SwitchesOffLeaveBothArraysNull) {
  CSearchContext context;
  QueryBuilder q(context);
  q.word("a", {{1, 0, 2}}, {verseHit(1, 0, 2, 5)}).word("b", {{1, 4, 2}}, {verseHit(1, 4, 2, 5)})
      .op<CSearchOperatorAND>();
  auto* a = static_cast<StreamOperand*>(q.list().NodeAt(0));
  std::unique_ptr<CSearchNode> root(q.list().PopNode());
  // Evaluate is called directly here, so the running switch has to be set first; with it cleared
  // the evaluation returns kSearchCancelled.
  context.SetRunning(true);
  EXPECT_EQ(0, root->Evaluate(false, false));
  EXPECT_EQ(0, root->GetWordHitCount());
  EXPECT_EQ(0, root->GetVerseHitCount());
  std::unique_ptr<CSearchHitArray> words;
  std::unique_ptr<CBibleSearchHitArray> verses;
  EXPECT_FALSE(static_cast<CSearchOperator&>(*root).TakeHitArrays(words, verses));
  (void)a;  // deleted with the operator's operands
  // The operator counts as evaluated even though neither kind of hit was asked for.
  EXPECT_EQ(1, context.GetEvaluatedOperatorCount());
}

TEST(TextQueryEvaluation, SwitchesNarrowedByTheOperatorsCapabilities) {
  CSearchContext context;
  QueryBuilder q(context);
  q.word("a", {{1, 0, 2}}, {verseHit(1, 0, 2, 5)}).op<CSearchOperatorAND>(1);
  // An operator that cannot give word hits asks its operands for none.
  auto* root = static_cast<CSearchOperator*>(q.list().NodeAt(1));
  // The flag must be cleared before the evaluation. Both kinds are then requested, but the verse
  // hits alone come back, and the missing word hits are no error.
  root->SetFlags(root->GetFlags() & ~CSearchNode::kGivesWordHits);
  const Evaluation out = evaluateRoot(context);
  EXPECT_EQ(0, out.result);
  EXPECT_TRUE(out.words.empty());
  EXPECT_EQ(VerseHits{verseHit(1, 0, 2, 5)}, out.verses);
}

TEST(TextQueryEvaluation, OneOperatorOperandHandsOverItsArrays) {
  CSearchContext context;
  QueryBuilder q(context);
  const WordHits a = {{1, 0, 2}, {3, 1, 1}};
  const WordHits b = {{1, 5, 2}, {3, 0, 1}};
  // The list is in postfix order: the OR joins the two words, and each one-operand AND takes the
  // result of the operator before it.
  q.word("a", a).word("b", b).op<CSearchOperatorOR>().op<CSearchOperatorAND>(1).op<CSearchOperatorAND>(1);
  const Evaluation out = evaluateRoot(context, true, false);
  EXPECT_EQ(0, out.result);
  // The merge orders by article, then position, whichever operand a hit comes from: b's {3, 0, 1}
  // precedes a's {3, 1, 1}.
  EXPECT_EQ((WordHits{{1, 0, 2}, {1, 5, 2}, {3, 0, 1}, {3, 1, 1}}), out.words);
  EXPECT_EQ(3, context.GetEvaluatedOperatorCount());
}

TEST(TextQueryEvaluation, OperandResults) {
  const struct {
    const char* name;
    int32_t result;
    int32_t expected;
    size_t hits;
  } cases[] = {
      {"nothing found is no error", kSearchNothingFound, 0, 1},
      {"an operand's error ends the evaluation", -105, -105, 0},
      {"cancelled", kSearchCancelled, kSearchCancelled, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CSearchContext context;
    QueryBuilder q(context);
    // The last argument is the result the second operand reports. OR is used so that the first
    // word's hit can survive when the second finds nothing; a real error drops that hit as well.
    q.word("a", {{1, 0, 2}}).word("b", {}, {}, c.result).op<CSearchOperatorOR>();
    const Evaluation out = evaluateRoot(context);
    EXPECT_EQ(c.expected, out.result);
    EXPECT_EQ(c.hits, out.words.size());
  }
}

TEST(TextQueryEvaluation, MissingOperandsAreASyntaxError) {
  CSearchContext context;
  QueryBuilder q(context);
  // The AND claims three operands while the list holds one word before it.
  q.word("a", {{1, 0, 2}}).op<CSearchOperatorAND>(3);
  EXPECT_EQ(kSearchSyntaxError, evaluateRoot(context).result);
}

TEST(TextQueryEvaluation, TakeHitArraysTwice) {
  CSearchContext context;
  QueryBuilder q(context);
  q.word("a", {{1, 0, 2}}, {verseHit(1, 0, 2, 9)}).op<CSearchOperatorAND>(1);
  std::unique_ptr<CSearchNode> root(q.list().PopNode());
  context.SetRunning(true);
  ASSERT_EQ(0, root->Evaluate(true, true));
  auto& op = static_cast<CSearchOperator&>(*root);
  std::unique_ptr<CSearchHitArray> words;
  std::unique_ptr<CBibleSearchHitArray> verses;
  ASSERT_TRUE(op.TakeHitArrays(words, verses));
  ASSERT_NE(nullptr, words);
  ASSERT_NE(nullptr, verses);
  EXPECT_EQ(1, words->GetSize());
  EXPECT_EQ(1, words->GetCapacity());  // trimmed to its hits
  EXPECT_EQ(9, verses->ElementAt(0).Verse());
  // Taking the arrays moves them out of the operator, which afterwards behaves like one without
  // hits.
  EXPECT_EQ(0, op.GetWordHitCount());
  EXPECT_EQ(nullptr, op.NextWordHit());

  // The second call overwrites both pointers with null as well as returning false, so a caller
  // that reuses its variables loses the arrays taken before.
  EXPECT_FALSE(op.TakeHitArrays(words, verses));
  EXPECT_EQ(nullptr, words);
  EXPECT_EQ(nullptr, verses);
}

TEST(TextQueryEvaluation, ArraysGrowPastTheFirstStep) {
  CSearchContext context;
  QueryBuilder q(context);
  q.word("a", spacedHits(5000)).op<CSearchOperatorAND>(1);
  const Evaluation out = evaluateRoot(context, true, false);
  // The last hit is number 4999, at article 500, position 90. Comparing the whole list also shows
  // a hit lost or moved while the array grew.
  EXPECT_EQ(spacedHits(5000), out.words);
}

TEST(TextQueryEvaluation, SetCountRefusesCountsBelowOne) {
  CSearchContext context;
  CountedOperator op(&context, 4);
  for (int32_t count : {0, -1, INT32_MIN}) {
    EXPECT_EQ(kSearchCountNotPositive, op.SetCount(count));
    // A refused count leaves the earlier one in force.
    EXPECT_EQ(4, op.GetCount());
  }
  EXPECT_EQ(0, op.SetCount(1));
  EXPECT_EQ(1, op.GetCount());
}

TEST(TextQueryEvaluation, SkipsOnDistantAndExhaustedStreams) {
  CSearchContext context;
  StreamOperand words(&context, "w", {{1, 5, 1}, {1, 9, 1}, {40, 0, 1}, {900, 3, 2}});
  StreamOperand verses(&context, "v", {},
                       {verseHit(1, 0, 1, 3), verseHit(2, 0, 1, 7), verseHit(80, 0, 1, 31000)});
  words.Evaluate(true, true);
  verses.Evaluate(true, true);
  // Before the first read there is no current hit.
  EXPECT_EQ(nullptr, SkipToArticle(words, 1));
  // The skips start from the current hit, so the caller has to read the first one itself.
  words.NextWordHit();
  verses.NextVerseHit();
  EXPECT_EQ((SearchWordHit{1, 5, 1}), *SkipToArticle(words, 1));
  EXPECT_EQ((SearchWordHit{1, 9, 1}), *SkipToPosition(words, 1, 6));
  // No hit in article 1 starts at 10 or later, so the first hit of a later article satisfies the
  // skip, even though its position is 0.
  EXPECT_EQ((SearchWordHit{40, 0, 1}), *SkipToPosition(words, 1, 10));
  EXPECT_EQ((SearchWordHit{900, 3, 2}), *SkipToArticle(words, 41));
  // The target is inclusive: a current hit exactly on it stays where it is.
  EXPECT_EQ((SearchWordHit{900, 3, 2}), *SkipToPosition(words, 900, 3));
  EXPECT_EQ(nullptr, SkipToPosition(words, 900, 4));
  EXPECT_EQ(nullptr, SkipToArticle(words, 1));  // stays exhausted
  EXPECT_EQ(7, SkipToVerse(verses, 4)->Verse());
  EXPECT_EQ(31000, SkipToVerse(verses, 31000)->Verse());
  EXPECT_EQ(nullptr, SkipToVerse(verses, 31001));
  // Even a target below every verse in the stream cannot bring an exhausted stream back.
  EXPECT_EQ(nullptr, SkipToVerse(verses, 0));
}

// Counts the calls of the cancel callback and stops at a given one.
struct CancelCounter {
  int calls = 0;
  int stopAt = 0;  // 0: never
  // The self pointer is the one registered along with the callback. The call is counted before the
  // comparison, so stopAt 1 cancels on the very first call and 0 matches none.
  static bool callback(void* self) {
    auto& counter = *static_cast<CancelCounter*>(self);
    ++counter.calls;
    return counter.calls == counter.stopAt;
  }
};

TEST(TextQueryEvaluation, CancellationCadence) {
  const struct {
    const char* name;
    Build build;
    int expectedCalls;
  } cases[] = {
      // 100 distinct hits emitted one a round: tests after 25, 50, 75 and 100.
      {"rounds", [](QueryBuilder& q) { q.word("a", spacedHits(50)).word("b", spacedHits(50, 100)).op<CSearchOperatorOR>(); }, 4},
      {"24 rounds", [](QueryBuilder& q) { q.word("a", spacedHits(12)).word("b", spacedHits(12, 100)).op<CSearchOperatorOR>(); }, 0},
      // One operand copied through: after 25 hits, then every 100.
      {"copied through", [](QueryBuilder& q) { q.word("a", spacedHits(325)).op<CSearchOperatorAND>(1); }, 4},
      {"copied through, short", [](QueryBuilder& q) { q.word("a", spacedHits(124)).op<CSearchOperatorAND>(1); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CSearchContext context;
    CancelCounter counter;
    context.SetCancelCallback(&CancelCounter::callback, &counter);
    QueryBuilder q(context);
    c.build(q);
    // Asking for word hits alone keeps the counted calls to a single kind of hit.
    const Evaluation out = evaluateRoot(context, true, false);
    EXPECT_EQ(0, out.result);
    // Copying 325 hits tests after 25, 125, 225 and 325, which makes 4; 124 hits stop one short of
    // the second test. Likewise 24 rounds end before the first.
    EXPECT_EQ(c.expectedCalls, counter.calls);
  }
}

TEST(TextQueryEvaluation, CancelledEvaluationReleasesItsArrays) {
  for (int stopAt : {1, 2}) {
    CSearchContext context;
    CancelCounter counter{0, stopAt};
    context.SetCancelCallback(&CancelCounter::callback, &counter);
    QueryBuilder q(context);
    // The operands cover articles 1 to 30 and 50 to 79, giving the OR 600 rounds. Both stops,
    // after 25 and 50 rounds, therefore fall inside the OR when it already has hits, and the AND
    // above has to pass the cancellation on.
    q.word("a", spacedHits(300)).word("b", spacedHits(300, 50)).op<CSearchOperatorOR>().op<CSearchOperatorAND>(1);
    const Evaluation out = evaluateRoot(context, true, true);
    EXPECT_EQ(kSearchCancelled, out.result);
    EXPECT_FALSE(out.wordArray);
    EXPECT_FALSE(out.verseArray);
    // Once the callback has asked to stop, it is not called again on the way out.
    EXPECT_EQ(stopAt, counter.calls);
  }
}

TEST(TextQueryEvaluation, ClearedRunningSwitchStops) {
  CSearchContext context;
  QueryBuilder q(context);
  q.word("a", spacedHits(300)).word("b", spacedHits(300)).op<CSearchOperatorAND>();
  std::unique_ptr<CSearchNode> root(q.list().PopNode());
  // No cancel callback is registered, so the cleared switch alone ends the evaluation, although
  // the two identical operands would have matches.
  context.SetRunning(false);
  EXPECT_EQ(kSearchCancelled, root->Evaluate(true, false));
  EXPECT_EQ(0, root->GetWordHitCount());
  EXPECT_FALSE(context.ContinueSearch());
}

}  // namespace
}  // namespace KardoRes::testing
