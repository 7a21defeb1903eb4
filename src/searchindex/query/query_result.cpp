/*
 * Orders, compares and resets hits and results. HitLess looks at sub-position and sub-length while
 * IsSameHit ignores them, so two hits may be the same and still have an order.
 */
#include "searchindex/query/query_result.h"

#include <tuple>

namespace SearchUtil {

bool HitLess(const CQueryHit& a, const CQueryHit& b) {
  return std::tie(a.position, a.length, a.subPosition, a.subLength, a.field, a.termNumber) <
         std::tie(b.position, b.length, b.subPosition, b.subLength, b.field, b.termNumber);
}

bool IsSameHit(const CQueryHit& a, const CQueryHit& b) {
  return a.termNumber == b.termNumber && a.position == b.position && a.length == b.length && a.field == b.field;
}

void CQueryResult::SetExhausted() {
  document = kNoQueryDocument;
  documentLevel = false;
  score = 0;
  hits.clear();
}

}  // namespace SearchUtil
