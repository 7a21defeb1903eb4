// CQueryTopicNode: a topic term. Its documents come from the topic index
// at construction; it matches each as a whole, without hits or score.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "searchindex/query/query_node.h"

namespace SearchUtil {

class CQueryTopicNode final : public CQueryNode {
 public:
  // Looks the topic up in the list of that name, or in every list without
  // one; registers the node in the query's term table.
  CQueryTopicNode(CQuery* query, const unicode::ustring& topic, const unicode::ustring* listName = nullptr);

  const CQueryResult& NextResult() override;
  const unicode::ustring* NextTermWithId(const std::string& id, std::uint32_t& type) override;
  std::uint32_t CurrentDocument() override;
  void SkipDocument() override;
  float Weight() override { return 1.0f; }
  std::uint32_t NodeCount() override { return 1; }
  std::uint32_t Estimate() override { return static_cast<std::uint32_t>(documents_.size()); }
  std::uint32_t Kind() const override { return kTopicNode; }
  bool IsAtomic() const override { return !id_.empty(); }
  bool IsDissolvable() const override { return false; }
  std::unique_ptr<CQueryNode> Clone() const override;

  const unicode::ustring& Text() const { return topic_; }
  // Ascending, no two equal neighbours.
  const std::vector<std::uint32_t>& Documents() const { return documents_; }

 private:
  CQueryTopicNode(const CQueryTopicNode& other) = default;

  // Unless it equals the last one appended. False once the budget is spent.
  bool AppendMapped(std::uint32_t unit);

  std::vector<std::uint32_t> documents_;
  std::size_t next_ = 0;
  unicode::ustring topic_;
  bool handedOut_ = false;
};

}  // namespace SearchUtil
