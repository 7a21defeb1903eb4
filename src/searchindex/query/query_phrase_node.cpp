/*
 * NextResult gathers the words' results for one aligned document, and BuildChains joins their hits
 * into phrase hits, word by word in child order. Compare decides for each pair whether a hit
 * continues a chain, and the scans rely on hits sorted by position.
 */
#include "searchindex/query/query_phrase_node.h"

#include <vector>

#include "searchindex/query/query.h"

namespace SearchUtil {

std::unique_ptr<CQueryNode> CQueryPhraseNode::Clone() const {
  return std::unique_ptr<CQueryNode>(new CQueryPhraseNode(*this));
}

// Says how `next` lies to the end of the chain. With a chain at position 10, length 5 and a gap of
// 1, a hit at 16 follows and one at 17 is too far.
CQueryPhraseNode::Relation CQueryPhraseNode::Compare(const CQueryHit& chain, const CQueryHit& next,
                                                     std::int32_t gap) {
  // 64 bits: positions and lengths read from a file may add up past 32.
  const std::int64_t chainStart = chain.position;
  const std::int64_t chainEnd = chainStart + chain.length;
  const std::int64_t nextStart = next.position;
  const std::int64_t nextEnd = nextStart + next.length;
  if (nextStart < chainStart) return kBefore;
  if (nextStart == chainStart) {
    if (next.length != chain.length) return kSkip;
  } else if (nextStart >= chainEnd) {
    if (chainEnd + gap < nextStart) return kTooFar;
    // A hit that starts inside its word cannot follow across a word boundary.
    return next.subPosition != 0 ? kSkipOutsideGap : kFollows;
  } else {
    // A hit that begins inside the chain must end with it, which places it in the chain's last
    // word.
    if (nextEnd != chainEnd) return kSkip;
  }
  // Parts of one word: ordered by their place inside it.
  if (chain.subPosition == 0 && chain.subLength == 0) return kSkip;
  if (next.subPosition < chain.subPosition) return kBefore;
  const std::int64_t chainSubEnd = std::int64_t{chain.subPosition} + chain.subLength;
  // Outside the gap here is no kTooFar: the scan goes on to later hits.
  if (next.subPosition >= chainSubEnd) return chainSubEnd + gap < next.subPosition ? kSkipOutsideGap : kFollows;
  return kSkip;
}

const CQueryResult& CQueryPhraseNode::NextResult() {
  if (!StartResult()) return result_;
  const bool accepted = CollectChildResults(aligned_, collection_);
  result_.document = aligned_;
  result_.documentLevel = accepted && collection_.documentLevel;
  result_.score = 0;
  result_.hits.clear();
  // A vetoed document is still reported, with no hits and score 0.
  if (!accepted) return result_;
  std::size_t total = 0;
  float score = 0;
  for (const CQueryResult* result : collection_.results) {
    total += result->hits.size();
    score += result->score;
  }
  result_.score = score;
  result_.hits.reserve(total);
  // BuildChains reads the first result, so there must be one.
  if (!collection_.results.empty()) BuildChains();
  return result_;
}

void CQueryPhraseNode::BuildChains() {
  const auto& results = collection_.results;
  // Per word, the first hit that may still follow a chain: hits before it
  // lie before every later chain too.
  std::vector<std::size_t> starts(results.size(), 0);
  std::vector<CQueryHit> candidates;
  std::vector<CQueryHit> extended;
  for (const CQueryHit& first : results.front()->hits) {
    // Each hit of the first word starts its own chain, which may branch when several hits of the
    // next word follow it.
    candidates.assign(1, first);
    for (std::size_t word = 1; word < results.size() && !candidates.empty(); ++word) {
      const auto& hits = results[word]->hits;
      extended.clear();
      for (const CQueryHit& chain : candidates) {
        for (std::size_t i = starts[word]; i < hits.size(); ++i) {
          const CQueryHit& next = hits[i];
          const Relation relation = Compare(chain, next, maximumGap_);
          if (relation == kTooFar) break;
          if (relation == kBefore) {
            // Only a hit at the start may be passed for good; one after a
            // skipped hit may still follow another chain.
            if (i == starts[word]) ++starts[word];
            continue;
          }
          if (relation != kFollows) continue;
          CQueryHit joined = chain;
          // The chain keeps its start and grows to the end of the new hit: position 10, joined
          // with a hit at 16 of length 4, gives length 10. The sub-position and sub-length become
          // the new hit's, so the next word is compared with the last one joined.
          joined.length = static_cast<std::uint32_t>(std::int64_t{next.position} + next.length - chain.position);
          joined.subPosition = next.subPosition;
          joined.subLength = next.subLength;
          joined.field = static_cast<std::uint32_t>(
              query_->CombineFields(static_cast<std::int32_t>(chain.field), static_cast<std::int32_t>(next.field)));
          extended.push_back(joined);
        }
      }
      candidates.swap(extended);
    }
    // Chains that reached the last word become hits; if a word found no follower, `candidates` is
    // empty.
    result_.hits.insert(result_.hits.end(), candidates.begin(), candidates.end());
  }
}

}  // namespace SearchUtil
