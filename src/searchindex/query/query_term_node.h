// CQueryTermNode: a word or data type term over its postings. Index
// documents map into the query's documents, so several index documents can
// make one result: their hits are joined with positions shifted by each
// one's offset, and their hit counts summed for the score.
//
// Every index document walked, and every hit in it, spends the query's work
// budget: a list can claim 2^32 documents in almost no bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "searchindex/query/query_node.h"

namespace SearchUtil {

class CPostingList;

class CQueryTermNode final : public CQueryNode {
 public:
  // Registers the node in the query's term table. The cursor is borrowed
  // (a reader of the node's own, which its term entry keeps alive) and may
  // be null: the node is then exhausted and weighs 0. With a language text,
  // hits of other languages are dropped where the list records languages.
  CQueryTermNode(CQuery* query, const unicode::ustring& text, std::uint32_t termType, CPostingList* cursor,
                 const char16_t* language);
  ~CQueryTermNode() override;

  const CQueryResult& NextResult() override;
  const unicode::ustring* NextTermWithId(const std::string& id, std::uint32_t& type) override;
  std::uint32_t CurrentDocument() override { return currentDocument_; }
  // Passes one index document: a caller leaving a document calls it until
  // CurrentDocument changes.
  void SkipDocument() override;
  // idf squared.
  float Weight() override;
  std::uint32_t NodeCount() override { return 1; }
  std::uint32_t Estimate() override;
  std::uint32_t Kind() const override { return kTermNode; }
  bool IsAtomic() const override { return !id_.empty(); }
  bool IsDissolvable() const override { return false; }
  // A second reader over the same list, at the same document.
  std::unique_ptr<CQueryNode> Clone() const override;

  float Idf() const { return idf_; }
  const unicode::ustring& Text() const { return text_; }
  std::uint32_t TermType() const { return termType_; }
  std::uint32_t TermNumber() const { return termNumber_; }
  bool FiltersLanguages() const { return !allLanguages_; }

 private:
  CQueryTermNode(const CQueryTermNode& other);

  void MapCurrent();
  // To the next index document; false at the list's end.
  bool StepDocument();
  // Exhausted for good: the cursor is dropped.
  void End();

  float idf_ = 0;
  unicode::ustring text_;
  std::uint32_t termType_;
  CPostingList* cursor_;
  std::unique_ptr<CPostingList> ownCursor_;  // a clone's reader
  std::uint32_t currentDocument_ = kNoQueryDocument;
  std::uint32_t currentOffset_ = 0;
  bool allLanguages_ = true;
  std::set<std::uint32_t> languages_;
  std::uint32_t documentIndex_ = 0;  // of the cursor's current index document
  bool handedOut_ = false;
  std::uint32_t termNumber_ = 0;
};

}  // namespace SearchUtil
