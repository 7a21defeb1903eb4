/*
 * Checks how a text query, kept as a flat list in postfix order, is measured, flattened, prepared,
 * cloned and written back as text. The tests build such lists with QueryBuilder, run one list
 * function on them and mostly compare the result through describeList, which makes the shape of a
 * list readable. In that order an operator stands after its operands, so its subtree ends at its
 * own index and reaches back from there. Flattening and preparing change the list in place, which
 * moves later nodes to other indexes, and the expected values follow those moves.
 */
#include "search/textquery/query_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/textquery/boolean_operators.h"
#include "search/textquery/search_context.h"
#include "text_query_doubles.h"

namespace KardoRes::testing {
namespace {

// The list in postfix order: operands by name, operators by keyword with
// their operand count, counted operators with their count after a "/".
std::string describeList(const CObArray2& list) {
  std::string out;
  for (int32_t i = 0; i < list.GetSize(); ++i) {
    const auto* node = static_cast<const CSearchNode*>(list.GetAt(i));
    if (!out.empty()) out += ' ';
    // The cast below holds only because every operand in these lists is a StreamOperand or derived
    // from it. Another kind of operand would need a check here.
    if (!node->IsOperator()) {
      out += static_cast<const StreamOperand*>(node)->name();
      continue;
    }
    const auto* op = static_cast<const CSearchOperator*>(node);
    out += op->GetKeyword();
    // The operand count follows the count with nothing between them, so "WITHINWORD/53" means a
    // count of 5 over three operands.
    if (const auto* counted = dynamic_cast<const CSearchOperatorParam*>(op)) out += "/" + std::to_string(counted->GetCount());
    out += std::to_string(op->GetOperandCount());
  }
  return out;
}

TEST(TextQueryList, SubtreeSizesAndOperatorCount) {
  CSearchContext context;
  QueryBuilder q(context);
  // (a OR b) AND (c ANDNOT d), then a one-operand AND over it all
  q.word("a").word("b").op<CSearchOperatorOR>().word("c").word("d").op<CSearchOperatorANDNOT>()
      .op<CSearchOperatorAND>().op<CSearchOperatorAND>(1);
  // Each entry is the node itself plus the subtrees of its operands. The OR at 2 gives 1 + 1 + 1 =
  // 3, the AND at 6 gives 1 + 3 + 3 = 7, and the one-operand AND on top gives 8.
  const std::vector<int32_t> sizes = {1, 1, 3, 1, 1, 3, 7, 8};
  for (int32_t i = 0; i < q.list().GetSize(); ++i) EXPECT_EQ(sizes[i], SubtreeSize(q.list(), i)) << i;
  EXPECT_EQ(4, CountOperators(q.list()));
  // An index outside the list, on either side, has a subtree of size 0.
  EXPECT_EQ(0, SubtreeSize(q.list(), 8));
  EXPECT_EQ(0, SubtreeSize(q.list(), -1));
}

TEST(TextQueryList, SubtreeCutShortByTheListStart) {
  CSearchContext context;
  QueryBuilder q(context);
  // The AND claims three operands but only one stands before it. The size then covers what is
  // there: the operand and the AND.
  q.word("a").op<CSearchOperatorAND>(3);
  EXPECT_EQ(2, SubtreeSize(q.list(), 1));
}

TEST(TextQueryList, FlatteningDissolvesOnlyWhatKeepsTheMeaning) {
  // AND takes in an AND child from any place, and a counted operator takes in one with the same
  // count. ANDNOT and NOTEQUALS do so only for their first operand, since a without (b without c)
  // is not a without b and c. OR, XOR and ANDEQUALS stay nested.
  const struct {
    const char* name;
    Build build;
    const char* expected;
  } cases[] = {
      {"AND child in the base position",
       [](QueryBuilder& q) { q.word("a").word("b").op<CSearchOperatorAND>().word("c").op<CSearchOperatorAND>(); },
       "a b c AND3"},
      {"AND child in the last position",
       [](QueryBuilder& q) { q.word("a").word("b").word("c").op<CSearchOperatorAND>().op<CSearchOperatorAND>(); },
       "a b c AND3"},
      {"AND children on both sides",
       [](QueryBuilder& q) {
         q.word("a").word("b").op<CSearchOperatorAND>().word("c").word("d").op<CSearchOperatorAND>()
             .op<CSearchOperatorAND>();
       },
       "a b c d AND4"},
      {"OR chain",
       [](QueryBuilder& q) { q.word("a").word("b").op<CSearchOperatorOR>().word("c").op<CSearchOperatorOR>(); },
       "a b OR2 c OR2"},
      {"counted child with the same count",
       [](QueryBuilder& q) { q.word("a").word("b").counted(5).word("c").counted(5); },
       "a b c WITHINWORD/53"},
      {"counted child with another count",
       [](QueryBuilder& q) { q.word("a").word("b").counted(5).word("c").counted(3); },
       "a b WITHINWORD/52 c WITHINWORD/32"},
      {"ANDNOT child as the base",
       [](QueryBuilder& q) { q.word("a").word("b").op<CSearchOperatorANDNOT>().word("c").op<CSearchOperatorANDNOT>(); },
       "a b c ANDNOT3"},
      {"ANDNOT child excluded",
       [](QueryBuilder& q) { q.word("a").word("b").word("c").op<CSearchOperatorANDNOT>().op<CSearchOperatorANDNOT>(); },
       "a b c ANDNOT2 ANDNOT2"},
      {"NOTEQUALS child as the base",
       [](QueryBuilder& q) {
         q.word("a").word("b").op<CSearchOperatorNOTEQUALS>().word("c").op<CSearchOperatorNOTEQUALS>();
       },
       "a b c NOTEQUALS3"},
      {"ANDEQUALS child as the base",
       [](QueryBuilder& q) {
         q.word("a").word("b").op<CSearchOperatorANDEQUALS>().word("c").op<CSearchOperatorANDEQUALS>();
       },
       "a b ANDEQUALS2 c ANDEQUALS2"},
      {"XOR never absorbs",
       [](QueryBuilder& q) { q.word("a").word("b").op<CSearchOperatorXOR>().word("c").op<CSearchOperatorXOR>(); },
       "a b XOR2 c XOR2"},
      {"another class is kept, its own children still flatten",
       [](QueryBuilder& q) {
         // The inner ANDs join to a b c AND3 and the outer ones to AND3 over the XOR, e and f. The
         // XOR between them keeps the two groups apart.
         q.word("a").word("b").op<CSearchOperatorAND>().word("c").op<CSearchOperatorAND>().word("d")
             .op<CSearchOperatorXOR>().word("e").op<CSearchOperatorAND>().word("f").op<CSearchOperatorAND>();
       },
       "a b c AND3 d XOR2 e f AND3"},
      {"a lone operand", [](QueryBuilder& q) { q.word("a"); }, "a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CSearchContext context;
    QueryBuilder q(context);
    c.build(q);
    FlattenQuery(q.list());
    EXPECT_EQ(c.expected, describeList(q.list()));
  }
}

// An operand that records where it was prepared and answers a given code.
class PreparingOperand : public StreamOperand {
 public:
  // All operands of a test share one seen list, so it shows the order of the calls across nodes.
  // That list must outlive them, as only a reference is kept.
  PreparingOperand(CSearchContext* context, std::string name, int32_t answer, std::vector<int32_t>& seen)
      : StreamOperand(context, std::move(name)), answer_(answer), seen_(seen) {}
  int32_t Prepare(CObArray2& /*list*/, int32_t index) override {
    seen_.push_back(index);
    return answer_;
  }

 private:
  int32_t answer_;
  std::vector<int32_t>& seen_;
};

TEST(TextQueryList, PreparingStepsOverInsertedNodesAndStopsAtTheFailingOne) {
  CSearchContext context;
  QueryBuilder q(context);
  std::vector<int32_t> seen;
  // Operand a at 0 and b at 1 each lead on to the next node. The counted operator at 4 inserts one
  // AND and moves to 5, so c is prepared at 6 and not at 5. Its answer is negative, which ends the
  // run before d.
  q.add(new PreparingOperand(&context, "a", kSearchStepOver, seen))
      .add(new PreparingOperand(&context, "b", 1, seen))
      .word("x").op<CSearchOperatorOR>()
      .counted(2)
      .add(new PreparingOperand(&context, "c", -105, seen))
      .add(new PreparingOperand(&context, "d", 1, seen));
  CSearchNode* failing = nullptr;
  EXPECT_EQ(-105, PrepareQuery(q.list(), failing));
  // The counted operator's operand a gets an AND of its own; its operand OR
  // is an operator already.
  EXPECT_EQ("a AND1 b x OR2 WITHINWORD/22 c d", describeList(q.list()));
  EXPECT_EQ((std::vector<int32_t>{0, 1, 6}), seen);
  // The failing node is handed back as a pointer, so the caller need not work out its index after
  // the insertions.
  EXPECT_EQ(q.list().NodeAt(6), failing);
}

// A node answering a step of 0 is passed after one preparation instead of
// being prepared for ever.
TEST(TextQueryList, PreparingPassesANodeThatStepsNowhere) {
  CSearchContext context;
  QueryBuilder q(context);
  std::vector<int32_t> seen;
  q.add(new PreparingOperand(&context, "a", 0, seen)).add(new PreparingOperand(&context, "b", 1, seen));
  CSearchNode* failing = nullptr;
  EXPECT_EQ(0, PrepareQuery(q.list(), failing));
  EXPECT_EQ((std::vector<int32_t>{0, 1}), seen);
}

TEST(TextQueryList, CountedOperatorGivesEachOperandAnArray) {
  CSearchContext context;
  QueryBuilder q(context);
  q.word("a").word("b").counted(3);
  auto* counted = static_cast<CSearchOperatorParam*>(q.list().NodeAt(2));
  // The step is 1 for the operator plus 2 for the inserted nodes, which leads past the end of the
  // list.
  EXPECT_EQ(3, counted->Prepare(q.list(), 2));
  EXPECT_EQ("a AND1 b AND1 WITHINWORD/32", describeList(q.list()));
  EXPECT_EQ(&context, q.list().NodeAt(1)->GetContext());

  // Starts with a node that did not fail, to show that a successful run clears the pointer. The
  // second preparation adds nothing, as both operands are now ANDs.
  CSearchNode* failing = q.list().NodeAt(0);
  EXPECT_EQ(0, PrepareQuery(q.list(), failing));
  EXPECT_EQ(nullptr, failing);
  EXPECT_EQ("a AND1 b AND1 WITHINWORD/32", describeList(q.list()));
}

TEST(TextQueryList, CloningCopiesEveryNodeWithoutHits) {
  CSearchContext context;
  QueryBuilder q(context);
  q.word("a", {{1, 0, 1}}).word("b", {{1, 5, 1}}).op<CSearchOperatorAND>().word("c").counted(4, 2)
      .op<CSearchOperatorAND>(1);
  CSearchNodeArray target;
  // An old node in the target shows that cloning replaces the contents instead of adding to them.
  target.SetAtGrow(0, new StreamOperand(&context, "old"));
  CloneQuery(q.list(), target);
  // Equal descriptions also mean equal length, which the loop below relies on when it uses one
  // index for both lists.
  ASSERT_EQ(describeList(q.list()), describeList(target));
  for (int32_t i = 0; i < target.GetSize(); ++i) {
    EXPECT_NE(q.list().NodeAt(i), target.NodeAt(i));
    EXPECT_EQ(&context, target.NodeAt(i)->GetContext());
    EXPECT_EQ(q.list().NodeAt(i)->GetFlags(), target.NodeAt(i)->GetFlags());
  }
  EXPECT_EQ(3, CountOperators(target));

  // An evaluated operator clones without its hits.
  std::unique_ptr<CSearchNode> root(q.list().PopNode());
  context.SetRunning(true);
  ASSERT_EQ(0, root->Evaluate(true, false));
  // The original must hold hits first. Otherwise the empty clone below would prove nothing.
  ASSERT_EQ(2, root->GetWordHitCount());
  std::unique_ptr<CSearchNode> copy = root->Clone();
  EXPECT_EQ(0, copy->GetWordHitCount());
  EXPECT_EQ(nullptr, copy->NextWordHit());
}

// Builds the query in a context of its own and returns the text by value, so nothing of one case
// reaches the next.
std::string formatted(Build build) {
  CSearchContext context;
  QueryBuilder q(context);
  build(q);
  return formatRoot(q.list());
}

TEST(TextQueryList, FormattingWithPrecedenceAndParentheses) {
  // An operand gets parentheses when it binds more loosely than the operator around it, and a
  // smaller precedence number binds tighter. Under AND with 2, an OR with 5 needs them; under OR,
  // an AND does not.
  const struct {
    Build build;
    const char* expected;
  } cases[] = {
      {[](QueryBuilder& q) { q.word("a").word("b").op<CSearchOperatorOR>().word("c").op<CSearchOperatorAND>(); },
       "(a OR b) AND c"},
      {[](QueryBuilder& q) { q.word("a").word("b").op<CSearchOperatorAND>().word("c").op<CSearchOperatorOR>(); },
       "a AND b OR c"},
      {[](QueryBuilder& q) { q.word("a").word("b").word("c").op<CSearchOperatorAND>().op<CSearchOperatorOR>(); },
       "a OR b AND c"},
      {[](QueryBuilder& q) {
         q.word("a").word("b").op<CSearchOperatorOR>().word("c").word("d").op<CSearchOperatorOR>()
             .op<CSearchOperatorAND>();
       },
       "(a OR b) AND (c OR d)"},
      {[](QueryBuilder& q) {
         // XOR has precedence 6 and is looser than OR with 5, so it is put in parentheses. ANDNOT
         // with 2 is tighter and stands bare.
         q.word("a").word("b").op<CSearchOperatorXOR>().word("c").word("d").op<CSearchOperatorANDNOT>()
             .op<CSearchOperatorOR>();
       },
       "(a XOR b) OR c ANDNOT d"},
      {[](QueryBuilder& q) { q.word("a").word("b").counted(5); }, "a WITHINWORD 5 b"},
      {[](QueryBuilder& q) { q.word("a").word("b").op<CSearchOperatorOR>().counted(2, 1).word("c").counted(2); },
       "(a OR b) WITHINWORD 2 c"},
      {[](QueryBuilder& q) { q.word("a").word("b").word("c").op<CSearchOperatorAND>(3); }, "a AND b AND c"},
      // A one-operand root writes its operand bare; elsewhere it keeps the
      // parentheses its operand needs.
      {[](QueryBuilder& q) { q.word("a").word("b").op<CSearchOperatorOR>().op<CSearchOperatorAND>(1); }, "a OR b"},
      {[](QueryBuilder& q) {
         // The one-operand AND writes no keyword, but the OR below it must still be set apart from
         // the outer AND.
         q.word("a").word("b").op<CSearchOperatorOR>().op<CSearchOperatorAND>(1).word("c").op<CSearchOperatorAND>();
       },
       "(a OR b) AND c"},
      {[](QueryBuilder& q) { q.word("a").op<CSearchOperatorAND>(1); }, "a"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, formatted(c.build));
}

TEST(TextQueryList, FormattingWithoutOperandsFails) {
  CSearchContext context;
  QueryBuilder q(context);
  // An operator that claims no operands has nothing to write: formatting answers false and leaves
  // the text empty.
  q.op<CSearchOperatorAND>(0);
  CMLString text;
  EXPECT_FALSE(static_cast<CSearchOperator*>(q.list().NodeAt(0))->FormatText(text, q.list(), -1));
  EXPECT_EQ(0, text.GetLength());
}

TEST(TextQueryList, OperatorConstants) {
  CSearchContext context;
  const struct {
    std::unique_ptr<CSearchOperator> op;
    int32_t precedence;
    int32_t stringId;
    const char* keyword;
  } cases[] = {
      {std::make_unique<CSearchOperatorAND>(&context), 2, 103, "AND"},
      {std::make_unique<CSearchOperatorANDNOT>(&context), 2, 106, "ANDNOT"},
      {std::make_unique<CSearchOperatorANDEQUALS>(&context), 3, 104, "ANDEQUALS"},
      {std::make_unique<CSearchOperatorNOTEQUALS>(&context), 3, 105, "NOTEQUALS"},
      {std::make_unique<CSearchOperatorOR>(&context), 5, 110, "OR"},
      {std::make_unique<CSearchOperatorXOR>(&context), 6, 115, "XOR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keyword);
    EXPECT_EQ(c.precedence, c.op->GetPrecedence());
    EXPECT_EQ(c.stringId, c.op->GetStringID());
    EXPECT_STREQ(c.keyword, c.op->GetKeyword());
    EXPECT_EQ(MFCObjectType::SearchNode, c.op->GetObjectType());
    // The flags are compared as a whole, so an operator with one flag more would fail as well as
    // one with a flag missing.
    EXPECT_EQ(CSearchNode::kIsOperator | CSearchNode::kGivesWordHits | CSearchNode::kGivesVerseHits,
              c.op->GetFlags());
    // Two operands are the default when the constructor is given only the context.
    EXPECT_EQ(2, c.op->GetOperandCount());
  }
}

}  // namespace
}  // namespace KardoRes::testing
