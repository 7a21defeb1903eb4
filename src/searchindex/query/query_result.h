// CQueryResult and CQueryHit: what a query node hands out for a document,
// its hits with positions and lengths in characters.
#pragma once

#include <cstdint>
#include <vector>

namespace SearchUtil {

// No document: an exhausted node stands there, and it sorts after every
// real document.
inline constexpr std::uint32_t kNoQueryDocument = 0xFFFFFFFF;

struct CQueryHit {
  std::uint32_t termNumber = 0;  // the leaf that produced it
  std::uint32_t unit = 0;        // filled when the query hands the result out
  std::uint32_t position = 0;
  std::uint32_t length = 0;
  std::uint32_t subPosition = 0;  // inside the word, for hits on parts of words
  std::uint32_t subLength = 0;
  std::uint32_t field = 0;  // field-set number; 0 for none
};

// The order of hits inserted one by one: position, length, sub-position,
// sub-length, field, term number.
bool HitLess(const CQueryHit& a, const CQueryHit& b);
// One hit reported twice: same term, position, length and field.
bool IsSameHit(const CQueryHit& a, const CQueryHit& b);

struct CQueryResult {
  std::uint32_t document = kNoQueryDocument;
  std::uint32_t unit = 0;  // unit and offset: filled by the query
  std::uint32_t offset = 0;
  bool documentLevel = false;   // matched as a whole, without hits
  std::uint32_t termNumber = 0;  // of a topic node; 0 otherwise
  float score = 0;
  std::vector<CQueryHit> hits;

  // Exhausted: no document, no hits, no score.
  void SetExhausted();
};

}  // namespace SearchUtil
