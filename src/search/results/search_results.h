// The results of a search over resources: one record per resource searched,
// in the order the resources finished, found by identifier.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/unicode/ustring.h"
#include "search/results/resource_results.h"

namespace KardoRes {

class SearchResults {
 public:
  SearchResults() = default;
  virtual ~SearchResults() = default;
  SearchResults(const SearchResults&) = delete;
  SearchResults& operator=(const SearchResults&) = delete;

  // Always appends; an identifier added twice keeps its first position.
  void Add(std::unique_ptr<ResourceResults> record);
  std::uint32_t Count() const { return static_cast<std::uint32_t>(records_.size()); }
  // Null past the end.
  ResourceResults* At(std::uint32_t index) const;
  // Null when the identifier was never added.
  ResourceResults* Find(const unicode::ustring& identifier) const;
  std::uint32_t GetResultCount() const;
  std::uint32_t GetHitCount() const;
  void Clear();

 private:
  std::map<unicode::ustring, std::uint32_t> index_;
  std::vector<std::unique_ptr<ResourceResults>> records_;
};

}  // namespace KardoRes
