// Scripted leaves for the operator-node tests: each hands out the documents,
// hits and whole-document flags it is given, over a small hand-built index.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "files/input/mem_file.h"
#include "searchindex/index_file.h"
#include "searchindex/index_manager.h"
#include "searchindex/query/query.h"
#include "searchindex/query/query_node.h"
#include "support/ix_writer.h"

namespace scripted_query {

using SearchUtil::CQuery;
using SearchUtil::CQueryHit;
using SearchUtil::CQueryNode;
using SearchUtil::CQueryResult;
using SearchUtil::kNoQueryDocument;

inline CQueryHit MakeHit(std::uint32_t term, std::uint32_t position, std::uint32_t length = 1, std::uint32_t field = 0) {
  CQueryHit hit;
  hit.termNumber = term;
  hit.position = position;
  hit.length = length;
  hit.field = field;
  return hit;
}

// One document of a script. It is an aggregate, so tests can write just the number and the hits.
// The node does not sort, so list documents in ascending order where an operator depends on it.
struct Scripted {
  std::uint32_t document;
  std::vector<CQueryHit> hits;
  float score = 0;
  bool whole = false;
};

// A leaf that hands out the documents it is given and counts how it is
// asked.
class ScriptedNode final : public CQueryNode {
 public:
  ScriptedNode(CQuery* query, std::vector<Scripted> documents, std::uint32_t estimate = 0, float weight = 0,
               std::u16string text = u"")
      : CQueryNode(query), weight(weight), documents_(std::move(documents)), estimate_(estimate), text_(text.c_str()) {}

  // Fills one result object and returns a reference to it, so the next call overwrites what the
  // caller sees. Past the end the position stays put and each further call reports exhaustion
  // again.
  const CQueryResult& NextResult() override {
    if (next_ < documents_.size()) {
      const Scripted& d = documents_[next_++];
      result_.document = d.document;
      result_.hits = d.hits;
      result_.score = d.score;
      result_.documentLevel = d.whole;
    } else {
      result_.SetExhausted();
    }
    return result_;
  }
  // Hands out its text once, whatever id is asked for, and records that id. Later calls return
  // null and leave the recorded id as it was.
  const unicode::ustring* NextTermWithId(const std::string& id, std::uint32_t& type) override {
    if (handedOut_) return nullptr;
    handedOut_ = true;
    receivedId = id;
    type = 2;
    return &text_;
  }
  std::uint32_t CurrentDocument() override {
    ++currentCalls;
    return next_ < documents_.size() ? documents_[next_].document : kNoQueryDocument;
  }
  // The call is counted even at the end, where there is nothing left to skip.
  void SkipDocument() override {
    ++skips;
    if (next_ < documents_.size()) ++next_;
  }
  float Weight() override { return weight; }
  std::uint32_t NodeCount() override { return 1; }
  std::uint32_t Estimate() override { return estimate_; }
  std::uint32_t Kind() const override { return kTermNode; }
  bool IsAtomic() const override { return false; }
  bool IsDissolvable() const override { return false; }
  // The copy takes over the position, the counters and whether the term was handed out; from then
  // on the two change separately.
  std::unique_ptr<CQueryNode> Clone() const override { return std::make_unique<ScriptedNode>(*this); }

  int currentCalls = 0;
  int skips = 0;
  float weight;
  // The starting text tells a node that was never asked from one asked with an empty id.
  std::string receivedId = "(not asked)";

 private:
  std::vector<Scripted> documents_;
  std::size_t next_ = 0;
  std::uint32_t estimate_;
  unicode::ustring text_;
  bool handedOut_ = false;
};

// The members build on one another: the input reads from bytes, the file from the input, and the
// query uses the manager. Declaration order sets construction order and, reversed, destruction
// order, so keep it as it is.
struct OperatorQuery {
  OperatorQuery()
      : bytes(vestamar::test::IxWriter(3).level(100).build()), input(bytes.data(), bytes.size()), file(input) {
    manager.Attach(file);
    // ASSERT_TRUE would not compile in a constructor because it returns from the function. A
    // failure here is recorded and construction goes on.
    EXPECT_TRUE(manager.ReadHeader());
    query = std::make_unique<CQuery>(&manager);
  }
  // Adds a scripted child and hands back a pointer to it.
  ScriptedNode* Add(SearchUtil::CQueryOperatorNode& parent, std::vector<Scripted> documents,
                    std::uint32_t estimate = 0, float weight = 0, std::u16string text = u"") {
    auto node = std::make_unique<ScriptedNode>(query.get(), std::move(documents), estimate, weight, std::move(text));
    // The pointer is taken before the move empties node. The parent owns the child, so the pointer
    // is good as long as the parent keeps it.
    ScriptedNode* raw = node.get();
    parent.AddChild(std::move(node));
    return raw;
  }
  vestamar::test::Bytes bytes;
  input::MemFile<util::op::Noop> input;
  SearchUtil::CIndexFile file;
  SearchUtil::CIndexManager manager;
  std::unique_ptr<CQuery> query;
};

inline std::vector<std::uint32_t> Positions(const CQueryResult& result) {
  std::vector<std::uint32_t> positions;
  for (const CQueryHit& hit : result.hits) positions.push_back(hit.position);
  return positions;
}

// Every document of the node, in order.
inline std::vector<std::uint32_t> Documents(CQueryNode& node) {
  // The final peek that finds the end counts too: draining a ScriptedNode of three documents adds
  // four to its currentCalls.
  std::vector<std::uint32_t> documents;
  while (node.CurrentDocument() != kNoQueryDocument) documents.push_back(node.NextResult().document);
  return documents;
}

}  // namespace scripted_query
