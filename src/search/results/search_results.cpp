/*
 * Keeps the records in the order of adding, with a map from identifier to index for Find. The
 * totals add up each record's finished lists, so a record that was never finished adds nothing.
 */
#include "search/results/search_results.h"

namespace KardoRes {

void SearchResults::Add(std::unique_ptr<ResourceResults> record) {
  if (record == nullptr) return;
  // Must come before the push: the size is then the index the record will get, and the record can
  // still be asked for its identifier.
  index_.try_emplace(record->GetIdentifier(), static_cast<std::uint32_t>(records_.size()));
  records_.push_back(std::move(record));
}

ResourceResults* SearchResults::At(std::uint32_t index) const {
  return index < records_.size() ? records_[index].get() : nullptr;
}

ResourceResults* SearchResults::Find(const unicode::ustring& identifier) const {
  const auto found = index_.find(identifier);
  if (found == index_.end()) return nullptr;
  return At(found->second);
}

std::uint32_t SearchResults::GetResultCount() const {
  std::uint32_t total = 0;
  for (const auto& record : records_) total += record->GetResultCount();
  return total;
}

std::uint32_t SearchResults::GetHitCount() const {
  std::uint32_t total = 0;
  for (const auto& record : records_) total += record->GetHitCount();
  return total;
}

void SearchResults::Clear() {
  records_.clear();
  index_.clear();
}

}  // namespace KardoRes
