// CQueryNode: a node of a parsed query, evaluated document by document.
// Leaves read postings (term nodes) or topic lists (topic nodes); operator
// nodes combine their children. A document loop asks CurrentDocument, then
// takes NextResult (the node moves on) or passes the document with
// SkipDocument. A second walk, NextTerm, hands out the query's terms.
//
// A tree serves one walk: both consume the leaves' documents.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/unicode/ustring.h"
#include "searchindex/query/query_result.h"

namespace SearchUtil {

class CQuery;

class CQueryNode {
 public:
  enum NodeKind : std::uint32_t { kTermNode = 0, kTopicNode = 1, kAndNode = 2, kOrNode = 3, kNotNode = 4, kPhraseNode = 5 };

  explicit CQueryNode(CQuery* query) : query_(query) {}
  virtual ~CQueryNode() = default;
  CQueryNode& operator=(const CQueryNode&) = delete;

  // The result for the current document; the node then stands on a later
  // one. On an exhausted node: document kNoQueryDocument, no hits, score 0.
  // The record stays the node's and changes with its next call.
  virtual const CQueryResult& NextResult() = 0;
  // The next term of the subtree with its type, or null when none is left.
  // The text stays the node's.
  const unicode::ustring* NextTerm(std::uint32_t& type) { return NextTermWithId(id_, type); }
  virtual const unicode::ustring* NextTermWithId(const std::string& id, std::uint32_t& type) = 0;
  // kNoQueryDocument when exhausted.
  virtual std::uint32_t CurrentDocument() = 0;
  virtual void SkipDocument() = 0;
  virtual float Weight() = 0;
  virtual std::uint32_t NodeCount() = 0;
  // Of the matching documents; orders children.
  virtual std::uint32_t Estimate() = 0;
  virtual std::uint32_t Kind() const = 0;
  // Negated as a whole by the optimizer.
  virtual bool IsAtomic() const = 0;
  // May be merged into its parent or distributed over it.
  virtual bool IsDissolvable() const = 0;
  // With `inherit` and an empty id: the nearest ancestor's non-empty id.
  const std::string& GetId(bool inherit) const;
  void SetId(std::string id) { id_ = std::move(id); }
  // A deep copy of the subtree, without a parent.
  virtual std::unique_ptr<CQueryNode> Clone() const = 0;

  CQuery* Query() const { return query_; }
  CQueryNode* Parent() const { return parent_; }
  const CQueryResult& Result() const { return result_; }

 protected:
  // Copies everything but the parent.
  CQueryNode(const CQueryNode& other)
      : query_(other.query_), result_(other.result_), weight_(other.weight_), id_(other.id_) {}

  CQuery* query_;
  CQueryResult result_;
  float weight_ = 0;  // 0 until computed
  std::string id_;

 private:
  friend class CQueryOperatorNode;
  CQueryNode* parent_ = nullptr;
};

class CQueryOperatorNode : public CQueryNode {
 public:
  using CQueryNode::CQueryNode;

  // Takes ownership; clears the cached weight, node count and estimate and
  // the prepared flag.
  void AddChild(std::unique_ptr<CQueryNode> child);
  std::size_t ChildCount() const { return children_.size(); }
  // Still owned by this node; null past the end.
  CQueryNode* GetChild(std::size_t index) const;
  // Hands the child to the caller, without a parent; null past the end.
  // Clears the same caches as AddChild.
  std::unique_ptr<CQueryNode> RemoveChild(std::size_t index);
  // Whether the child's result vetoes the document: here, when the result
  // is for another document.
  virtual bool RejectsChildResult(std::uint32_t document, CQueryNode* child, const CQueryResult& result);
  // Puts the children in evaluation order.
  virtual void Prepare() { prepared_ = true; }

  const unicode::ustring* NextTermWithId(const std::string& id, std::uint32_t& type) override;
  // Of the children, summed and kept.
  float Weight() override;
  std::uint32_t NodeCount() override;

 protected:
  // Clones the children in order; the clones keep no parent.
  CQueryOperatorNode(const CQueryOperatorNode& other);

  // The results of the children that stood on a document and had hits,
  // each the child's own record, and whether any matched it as a whole.
  struct Collection {
    std::vector<const CQueryResult*> results;
    bool documentLevel = false;
  };
  // Takes the results of every child on `document`; once a child vetoes,
  // the later ones are only skipped. False when vetoed, with the
  // whole-document flag off. With `everyMatch`, the results of children
  // that are not Not nodes are kept even without hits, so that positions
  // among those children name their results.
  bool CollectChildResults(std::uint32_t document, Collection& collection, bool everyMatch = false);
  // The node's result for `document`: the collected scores summed and their
  // hits merged by position, one hit reported twice kept once; vetoed: no
  // hits, score 0, no whole-document match.
  void MergeResults(std::uint32_t document, const Collection& collection, bool accepted);

  std::vector<std::unique_ptr<CQueryNode>> children_;
  std::uint32_t nodeCount_ = 0;  // 0: not computed
  std::uint32_t estimate_ = 0;   // 0: not computed
  std::size_t termChild_ = 0;    // where the term walk stands
  bool prepared_ = false;
};

}  // namespace SearchUtil
