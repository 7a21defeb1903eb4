/*
 * Decides, from the comparison flags of keys towards a query, what a range tree search reports and
 * which children it enters. A child is judged by its first and last keys, with RangeWholeChildTest
 * asked first and RangeDescentTest if that fails. Entries below a child taken whole go through
 * RangeScanTest; those in a leaf reached by descent go through RangeEntryTest, except that
 * equality is found there by halving. An unknown relation number fails every test.
 */
#include "searchindex/range_btree.h"

namespace SearchUtil::detail {

namespace {
constexpr std::uint32_t E = dtCompareEqual, LT = dtCompareLessThan, GT = dtCompareGreaterThan,
                        SB = dtCompareStartsBefore, SE = dtCompareStartsEqual, SA = dtCompareStartsAfter,
                        EB = dtCompareEndsBefore, EE = dtCompareEndsEqual, EA = dtCompareEndsAfter;
bool Has(std::uint32_t flags, std::uint32_t bit) { return (flags & bit) != 0; }
}  // namespace

bool RangeEntryTest(int relation, std::uint32_t e) {
  switch (relation) {
    case 0: return Has(e, dtCompareIntersect);
    case 1: return Has(e, E);
    case 2: return !Has(e, E);
    case 3: return Has(e, LT);
    case 4: return Has(e, E) || Has(e, LT);
    case 5: return Has(e, GT);
    case 6: return Has(e, E) || Has(e, GT);
    case 7: return Has(e, dtCompareRightInLeft);
    case 8: return Has(e, dtCompareLeftInRight);
    case 9: return true;
    case 10: return Has(e, SE);
    case 11: return Has(e, EE) && !Has(e, EB);
    default: return false;
  }
}

bool RangeDescentTest(int relation, std::uint32_t lo, std::uint32_t hi) {
  switch (relation) {
    // Only the first key can rule a child out, since keys sort by start and their ends follow no
    // order. For a query of 10 to 20, a child holding 1 to 50 and 2 to 3 has a last key that ends
    // too early, yet its first entry intersects.
    case 0: case 11: return !Has(lo, GT);
    case 1: case 10: return !Has(lo, SA) && !Has(hi, SB);
    case 2: case 9: return true;
    case 3: case 4: case 7: return !Has(lo, SA);
    case 5: return Has(hi, GT);
    // An entry equal to the query can sit in a child whose last key is after
    // it without being wholly after it: descend into every child that does
    // not end before the query in key order.
    case 6: return !Has(hi, SB) && !(Has(hi, SE) && Has(hi, EB));
    case 8: return !Has(lo, GT) && !Has(hi, SB);
    default: return false;
  }
}

// True does not promise that each entry below matches, only that RangeScanTest is enough to settle
// it.
bool RangeWholeChildTest(int relation, std::uint32_t lo, std::uint32_t hi) {
  switch (relation) {
    case 0: case 11: return !Has(lo, GT) && !Has(hi, GT);
    case 1: case 10: return Has(lo, SE) && Has(hi, SE);
    case 2: return false;
    case 3: case 4: return Has(lo, SB) && Has(hi, SB);
    case 5: case 6: return Has(lo, GT) && Has(hi, GT);
    case 7: return !Has(lo, SA) && !Has(hi, SA);
    case 8: return !Has(lo, SB) && !Has(hi, GT);
    case 9: return true;
    default: return false;
  }
}

// Valid only below a child RangeWholeChildTest has taken, which already settles part of the
// question. For relation 0 no entry there lies wholly after the query, so it is enough not to lie
// wholly before it.
bool RangeScanTest(int relation, std::uint32_t e) {
  switch (relation) {
    case 0: return !Has(e, LT);
    case 1: return Has(e, EE);
    case 2: return !Has(e, E);
    case 3: return Has(e, LT);
    case 4: return Has(e, E) || Has(e, LT);
    case 5: return Has(e, GT);
    case 6: return Has(e, E) || Has(e, GT);
    case 7: return !Has(e, EB);
    case 8: return !Has(e, EA);
    case 9: case 10: return true;
    case 11: return Has(e, EE) && !Has(e, EB);
    default: return false;
  }
}

}  // namespace SearchUtil::detail
