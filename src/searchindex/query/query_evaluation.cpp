// The query's walks as the searcher sees them: results by document with
// hits mapped to the first level map, their scores, and the term list.
#include <cmath>

#include "searchindex/index_manager.h"
#include "searchindex/meta_index.h"
#include "searchindex/query/query.h"
#include "searchindex/query/query_node.h"

namespace SearchUtil {
namespace {

constexpr std::uint32_t kNoUnit = 0xFFFFFFFF;
constexpr float kMaxScore = 10000.0f;

// Hits arrive as positions in the document; each becomes (first-map unit,
// position in it). One backward pass: hits ascend, so the document's units
// are only ever visited downward.
void MapHitsToFirstLevel(CQueryResult& result, const ILevelMap& level, const ILevelMap& first) {
  std::uint32_t firstUnit = 0;
  std::uint32_t lastUnit = 0;
  level.UnitRange(result.document, firstUnit, lastUnit);
  if (firstUnit > lastUnit) {
    // A document without units: nothing to map the hits into.
    result.unit = 0;
    result.offset = 0;
    return;
  }
  std::uint32_t k = lastUnit;
  std::uint32_t start = level.MapUnit(k).offset;
  for (auto hit = result.hits.rbegin(); hit != result.hits.rend(); ++hit) {
    while (hit->position < start && k > firstUnit) {
      --k;
      start = level.MapUnit(k).offset;
    }
    const ILevelMap::Mapped at = first.MapUnit(k);
    hit->unit = at.unit;
    hit->position = hit->position - start + at.offset;
  }
  const ILevelMap::Mapped begin = first.MapUnit(firstUnit);
  result.unit = begin.unit;
  result.offset = begin.offset;
}

}  // namespace

const CQueryResult* CQuery::NextResult() {
  if (root_ == nullptr) return nullptr;
  const CQueryResult* taken = nullptr;
  for (;;) {
    taken = &root_->NextResult();
    if (IsCancelled()) break;
    if (taken->document == kNoQueryDocument) return nullptr;
    // An And node hands back the documents it rejected, without hits.
    if (!taken->hits.empty() || taken->documentLevel) break;
  }
  if (taken->document == kNoQueryDocument) return nullptr;
  current_ = *taken;

  if (manager_->Version() == 1) {
    current_.unit = kNoUnit;
    current_.offset = kNoUnit;
    return &current_;
  }
  const ILevelMap* first = manager_->FirstLevelMap();
  const ILevelMap* level = documentLevelMap_;
  if (level == nullptr || first == nullptr || level == first) {
    current_.unit = current_.document;
    current_.offset = 0;
    for (CQueryHit& hit : current_.hits) hit.unit = current_.document;
    return &current_;
  }
  MapHitsToFirstLevel(current_, *level, *first);
  return &current_;
}

std::int32_t CQuery::Score(const CQueryResult& result) {
  const ILevelMap* level = CurrentLevelMap();
  // Only a meta index some term already looked up counts: scoring never
  // opens one.
  if (metaIndex_ == nullptr || level == nullptr || root_ == nullptr) return static_cast<std::int32_t>(kMaxScore);
  std::uint32_t firstUnit = 0;
  std::uint32_t lastUnit = 0;
  level->UnitRange(result.document, firstUnit, lastUnit);
  const float norm = metaIndex_->GetNorm(firstUnit, lastUnit);
  const float weight = std::sqrt(root_->Weight());
  const float divisor = weight * norm;
  if (divisor == 0.0f) return 0;
  const float score = kMaxScore * result.score / divisor + 0.5f;
  // A broken weight or norm may give NaN or infinity; nothing outside the
  // range may reach the integer conversion.
  if (!std::isfinite(score) || score <= 0.0f) return 0;
  if (score >= kMaxScore) return static_cast<std::int32_t>(kMaxScore);
  return static_cast<std::int32_t>(score);
}

const unicode::ustring* CQuery::NextTerm(std::uint32_t& type) {
  if (root_ == nullptr) {
    type = 4;
    return nullptr;
  }
  return root_->NextTerm(type);
}

}  // namespace SearchUtil
