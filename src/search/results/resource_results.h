// The results one resource's search collected: one result per position
// (article, offset) that a candidate reached, each with its score, title and
// hits. Finishing the record lists the results that have hits, in position
// order and, with the sort switch on, by score.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/unicode/ustring.h"

namespace KardoRes {

struct SearchResultHit {
  std::uint32_t article = 0;
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  // The ids of the query terms that made the hit ("brenk" for the older
  // text searches).
  std::set<std::string> termIds;
};

struct SearchResult {
  std::uint32_t article = 0;
  std::uint32_t offset = 0;
  std::uint16_t score = 0;
  unicode::ustring title;
  unicode::ustring language;
  // In position order; one hit per position.
  std::vector<SearchResultHit> hits;
  std::uint32_t hitCount = 0;

  // Adds a hit, or joins the term to the hit already at that position (the
  // longer length wins). An empty id adds the hit without a term id.
  void AddHit(std::uint32_t hitArticle, std::uint32_t hitOffset, std::uint32_t length, std::string_view termId);
};

class ResourceResults {
 public:
  explicit ResourceResults(unicode::ustring identifier);
  virtual ~ResourceResults() = default;
  ResourceResults(const ResourceResults&) = delete;
  ResourceResults& operator=(const ResourceResults&) = delete;

  const unicode::ustring& GetIdentifier() const { return identifier_; }

  // The result at that position, added empty when new. Unfinishes the record.
  SearchResult& GetResult(std::uint32_t article, std::uint32_t offset);

  // Lists the results with at least one hit in position order and, with the
  // sort switch on, by score (highest first), then position.
  void Finish();
  bool IsFinished() const { return finished_; }

  bool GetSort() const { return sort_; }
  void SetSort(bool sort) { sort_ = sort; }

  // Of the finished lists.
  std::uint32_t GetResultCount() const { return static_cast<std::uint32_t>(ordered_.size()); }
  std::uint32_t GetHitCount() const;
  const std::vector<SearchResult*>& OrderedResults() const { return ordered_; }
  const std::vector<SearchResult*>& SortedResults() const { return sorted_; }
  // Every result collected, finished or not.
  std::uint32_t CollectedCount() const { return static_cast<std::uint32_t>(results_.size()); }

 private:
  unicode::ustring identifier_;
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::unique_ptr<SearchResult>> results_;
  std::vector<SearchResult*> ordered_;
  std::vector<SearchResult*> sorted_;
  bool finished_ = false;
  bool sort_ = true;
};

}  // namespace KardoRes
