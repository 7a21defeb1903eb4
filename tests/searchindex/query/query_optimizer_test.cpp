// The optimizer's rules one by one and to their fixed point, over trees of
// named leaves written as text: "And(a,Or#x(b,c))" is an And holding leaf a
// and an Or with id x over b and c.
#include "searchindex/query/query_optimizer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <set>
#include <string>

#include "scripted_node.h"
#include "searchindex/query/query.h"
#include "searchindex/query/query_and_node.h"
#include "searchindex/query/query_not_node.h"
#include "searchindex/query/query_or_node.h"
#include "searchindex/query/query_phrase_node.h"

namespace {
namespace optimizer_cases {

using SearchUtil::CQuery;
using SearchUtil::CQueryAndNode;
using SearchUtil::CQueryNode;
using SearchUtil::CQueryNotNode;
using SearchUtil::CQueryOperatorNode;
using SearchUtil::CQueryOptimizer;
using SearchUtil::CQueryOrNode;
using SearchUtil::CQueryPhraseNode;
using scripted_query::OperatorQuery;

// A named term: atomic, never rewritten.
class Leaf final : public CQueryNode {
 public:
  // The overrides below give fixed answers and report no documents, since these tests look only at
  // the shape of the tree. What steers the optimizer is the leaf being atomic and not dissolvable,
  // so it is moved or copied but never split.
  Leaf(CQuery* query, std::string name) : CQueryNode(query), name(std::move(name)) {}
  const SearchUtil::CQueryResult& NextResult() override { return result_; }
  const unicode::ustring* NextTermWithId(const std::string&, std::uint32_t&) override { return nullptr; }
  std::uint32_t CurrentDocument() override { return SearchUtil::kNoQueryDocument; }
  void SkipDocument() override {}
  float Weight() override { return 1; }
  std::uint32_t NodeCount() override { return 1; }
  std::uint32_t Estimate() override { return 1; }
  std::uint32_t Kind() const override { return kTermNode; }
  bool IsAtomic() const override { return true; }
  bool IsDissolvable() const override { return false; }
  // Copy construction keeps the name, which distribution relies on: in And(t,Or(x,y)) the leaf t
  // must appear in both resulting Ands.
  std::unique_ptr<CQueryNode> Clone() const override { return std::make_unique<Leaf>(*this); }
  std::string name;
};

// A recursive descent over name, optional #id and optional bracketed children. Each Parse call
// consumes one node from at_ and leaves at_ just past it, so the recursion for the children shares
// a single cursor. The text must be well formed, as there is no error path.
class TreeParser {
 public:
  // The text is held by reference and must outlive the parser. A temporary made from a literal is
  // enough when Parse is called in the same full expression, as the tests do.
  TreeParser(CQuery* query, const std::string& text) : query_(query), text_(text) {}
  std::unique_ptr<CQueryNode> Parse() {
    std::string name;
    while (at_ < text_.size() && std::isalnum(static_cast<unsigned char>(text_[at_]))) name += text_[at_++];
    std::string id;
    if (at_ < text_.size() && text_[at_] == '#') {
      ++at_;
      while (at_ < text_.size() && std::isalnum(static_cast<unsigned char>(text_[at_]))) id += text_[at_++];
    }
    std::unique_ptr<CQueryNode> node;
    if (at_ < text_.size() && text_[at_] == '(') {
      ++at_;
      std::unique_ptr<CQueryOperatorNode> op;
      // Brackets make a name an operator: And, Or and Not are matched by name, and any other name
      // becomes a phrase. Without brackets even "And" would be a leaf.
      if (name == "And") op = std::make_unique<CQueryAndNode>(query_);
      else if (name == "Or") op = std::make_unique<CQueryOrNode>(query_);
      else if (name == "Not") op = std::make_unique<CQueryNotNode>(query_);
      else op = std::make_unique<CQueryPhraseNode>(query_);
      // For "Or()" the closing bracket is met at once, which yields an operator without children,
      // as the empty Or case needs.
      while (at_ < text_.size() && text_[at_] != ')') {
        op->AddChild(Parse());
        if (text_[at_] == ',') ++at_;
      }
      ++at_;
      node = std::move(op);
    } else {
      node = std::make_unique<Leaf>(query_, name);
    }
    node->SetId(id);
    return node;
  }

 private:
  CQuery* query_;
  const std::string& text_;
  std::size_t at_ = 0;
};

std::string Describe(const CQueryNode& node) {
  // Indexed by Kind(), so the order must match the node kinds: And at 2, Or at 3, Not at 4, Phrase
  // at 5. Terms are handled before and never reach the table.
  static const char* const kNames[] = {"", "", "And", "Or", "Not", "Phrase"};
  std::string text;
  if (node.Kind() == CQueryNode::kTermNode) {
    text = static_cast<const Leaf&>(node).name;
  } else {
    text = kNames[node.Kind()];
  }
  // Asks for the node's own id only. With inherited ids, every child below And#t would be printed
  // with #t as well.
  if (!node.GetId(false).empty()) text += "#" + node.GetId(false);
  if (node.Kind() == CQueryNode::kTermNode) return text;
  const auto& op = static_cast<const CQueryOperatorNode&>(node);
  text += "(";
  for (std::size_t i = 0; i < op.ChildCount(); ++i) {
    if (i != 0) text += ",";
    text += Describe(*op.GetChild(i));
  }
  return text + ")";
}

std::string Optimized(OperatorQuery& q, const std::string& tree) {
  CQueryOptimizer optimizer(q.query.get());
  std::unique_ptr<CQueryNode> root = optimizer.Optimize(TreeParser(q.query.get(), tree).Parse());
  // A null root becomes readable text instead of being dereferenced, so such a case fails with a
  // plain mismatch.
  return root == nullptr ? "(null)" : Describe(*root);
}

TEST(QueryOptimizer, ParserRoundTrips) {
  OperatorQuery q;
  const std::string tree = "And#t(a,Or#x(b,c),Not(d),Phrase(e,f))";
  // The other tests compare trees as text, so they are only as good as this pair of helpers. The
  // tree covers ids on operators and all four operator kinds.
  EXPECT_EQ(Describe(*TreeParser(q.query.get(), tree).Parse()), tree);
}

TEST(QueryOptimizer, EachRule) {
  // The expected order of children is part of each case. Merged or lifted children go to the end:
  // And(And(a,b),c) loses its inner And and then gains a and b after c, giving And(c,a,b).
  struct Case {
    const char* name;
    const char* tree;
    const char* expected;
  };
  const Case cases[] = {
      // Merging.
      {"And in And", "And(And(a,b),c)", "And(c,a,b)"},
      {"And in And in And", "And(x,And(a,And(b,c)))", "And(x,a,b,c)"},
      {"Or without id in Or", "Or(Or(a,b),c)", "Or(c,a,b)"},
      {"Or with id in Or kept", "Or(Or#k(a,b),c)", "Or(Or#k(a,b),c)"},
      {"Phrase never merged", "And(Phrase(a,b),c)", "And(Phrase(a,b),c)"},
      // Lifting.
      {"And of one", "Or(And(a),b)", "Or(b,a)"},
      {"And of one passes its id", "Or(And#t(a#w),b)", "Or(b,a#t)"},
      {"Or of one at the root", "Or#t(a)", "a#t"},
      {"lift keeps a child's own id without one", "Or(And(a#w),b)", "Or(b,a#w)"},
      // Negations.
      {"Not over And", "Not(And(a,b))", "Or(Not(a),Not(b))"},
      {"Not over Not", "Not(Not(a))", "a"},
      {"Not over Or", "Not(Or(a,b))", "And(Not(a),Not(b))"},
      {"Not over Or with id stays", "Not(Or#k(a,b))", "Not(Or#k(a,b))"},
      {"Not over Phrase stays", "Not(Phrase(a,b))", "Not(Phrase(a,b))"},
      // Distribution.
      {"And over Or", "And(t,Or(x,y))", "Or(And(t,x),And(t,y))"},
      {"And over Or with id stays", "And(t,Or#k(x,y))", "And(t,Or#k(x,y))"},
      {"copies keep the And's id", "And#q(t,Or(x,y))", "Or(And#q(t,x),And#q(t,y))"},
      {"And over empty Or", "And(t,Or())", "Or()"},
      {"Phrase of Ors untouched", "Phrase(Or(a,b),Or(c,d))", "Phrase(Or(a,b),Or(c,d))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new query for each case, so work spent or a cancellation in one cannot affect the next.
    OperatorQuery q;
    EXPECT_EQ(Optimized(q, c.tree), c.expected);
  }
}

// Merging, lifting of both kinds, pushing a Not and distributing, each
// enabling the next, until a disjunction of Ands remains.
TEST(QueryOptimizer, FixedPointNeedsEveryRule) {
  // Or(b) and And(e) are lifted to b and e, and the nested Ors become Or(c,d,e). The Not over it
  // turns into an And of three Nots, which merges into the outer And. Distributing that over
  // Or(x,y) leaves two Ands, one for each of x and y.
  OperatorQuery q;
  EXPECT_EQ(Optimized(q, "And(And(a,Or(b)),Not(Or(c,Or(d,And(e)))),Or(x,y))"),
            "Or(And(a,b,x,Not(c),Not(d),Not(e)),And(a,b,y,Not(c),Not(d),Not(e)))");
}

TEST(QueryOptimizer, AndOfTwoOrsOfThreeGivesNineAnds) {
  OperatorQuery q;
  CQueryOptimizer optimizer(q.query.get());
  std::unique_ptr<CQueryNode> root =
      optimizer.Optimize(TreeParser(q.query.get(), "And(Or(a,b,c),Or(x,y,z))").Parse());
  ASSERT_EQ(root->Kind(), CQueryNode::kOrNode);
  auto* top = static_cast<CQueryOperatorNode*>(root.get());
  ASSERT_EQ(top->ChildCount(), 9u);
  // A set makes the comparison independent of the order in which the Ands are produced. Together
  // with the count of 9 it also rules out duplicates.
  std::set<std::string> ands;
  for (std::size_t i = 0; i < 9; ++i) ands.insert(Describe(*top->GetChild(i)));
  const std::set<std::string> expected = {"And(a,x)", "And(a,y)", "And(a,z)", "And(b,x)", "And(b,y)",
                                          "And(b,z)", "And(c,x)", "And(c,y)", "And(c,z)"};
  EXPECT_EQ(ands, expected);
}

TEST(QueryOptimizer, DistributionStopsOnTheBudget) {
  OperatorQuery q;
  std::string tree = "And(";
  for (int o = 0; o < 12; ++o) {
    tree += o == 0 ? "Or(" : ",Or(";
    // Builds names such as w0x0 up to w11x9, all distinct and made of letters and digits only,
    // which is all the parser accepts in a name.
    for (int t = 0; t < 10; ++t) tree += (t == 0 ? "w" : ",w") + std::to_string(o) + "x" + std::to_string(t);
    tree += ")";
  }
  tree += ")";
  // 10^12 Ands were it not stopped; a small budget keeps the test quick.
  q.query->SetWorkBudget(std::uint64_t{1} << 16);
  CQueryOptimizer optimizer(q.query.get());
  std::unique_ptr<CQueryNode> root = optimizer.Optimize(TreeParser(q.query.get(), tree).Parse());
  // Running out of budget must still hand back a tree, not null; the cancellation is reported
  // through the query instead.
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(q.query->IsCancelled());
  EXPECT_EQ(q.query->ErrorText(), CQuery::kBudgetSpentError);
  // The tree stays whole: every node is still owned and countable.
  EXPECT_GT(root->NodeCount(), 1u);
}

}  // namespace optimizer_cases
}  // namespace
