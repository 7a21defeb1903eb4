/*
 * Gathers hits under one result per position and turns them into ordered lists. A result is
 * reached through GetResult and filled with AddHit; the counts read the lists that Finish built,
 * so Finish has to run again after new results come in. The map owns the results and both lists
 * only point into it.
 */
#include "search/results/resource_results.h"

#include <algorithm>
#include <tuple>

namespace KardoRes {

void SearchResult::AddHit(std::uint32_t hitArticle, std::uint32_t hitOffset, std::uint32_t length,
                          std::string_view termId) {
  // Inserting at the lower bound keeps the hits sorted as they arrive: with hits at (3,10) and
  // (3,40), one at (3,20) goes between them.
  const auto place =
      std::lower_bound(hits.begin(), hits.end(), std::make_pair(hitArticle, hitOffset),
                       [](const SearchResultHit& hit, const std::pair<std::uint32_t, std::uint32_t>& at) {
                         return std::tie(hit.article, hit.offset) < std::tie(at.first, at.second);
                       });
  // A hit at (5,20) of length 4 met again with length 7 stays one hit, now of length 7, and
  // hitCount does not grow.
  if (place != hits.end() && place->article == hitArticle && place->offset == hitOffset) {
    place->length = std::max(place->length, length);
    if (!termId.empty()) place->termIds.emplace(termId);
    return;
  }
  SearchResultHit& hit = *hits.insert(place, SearchResultHit{hitArticle, hitOffset, length, {}});
  if (!termId.empty()) hit.termIds.emplace(termId);
  ++hitCount;
}

ResourceResults::ResourceResults(unicode::ustring identifier) : identifier_(std::move(identifier)) {}

SearchResult& ResourceResults::GetResult(std::uint32_t article, std::uint32_t offset) {
  finished_ = false;
  auto& slot = results_[{article, offset}];
  if (slot == nullptr) {
    slot = std::make_unique<SearchResult>();
    slot->article = article;
    slot->offset = offset;
  }
  return *slot;
}

void ResourceResults::Finish() {
  finished_ = true;
  ordered_.clear();
  sorted_.clear();
  // The map already holds the results in article and offset order.
  for (const auto& [place, result] : results_) {
    if (result->hitCount > 0) ordered_.push_back(result.get());
  }
  if (!sort_) return;
  sorted_ = ordered_;
  // Stable, so equal scores keep the position order copied from ordered_.
  std::stable_sort(sorted_.begin(), sorted_.end(),
                   [](const SearchResult* a, const SearchResult* b) { return a->score > b->score; });
}

std::uint32_t ResourceResults::GetHitCount() const {
  std::uint32_t total = 0;
  for (const SearchResult* result : ordered_) total += result->hitCount;
  return total;
}

}  // namespace KardoRes
