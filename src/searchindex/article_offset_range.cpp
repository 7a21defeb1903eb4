/*
 * Turns two ranges into relation flags by four three-way position comparisons: start with start,
 * end with end, and each start with the other's end. The start and end flags come first.
 * Containment, intersection and order build on them in that sequence, because the order test reads
 * the intersect bit settled before it.
 */
#include "searchindex/article_offset_range.h"

namespace SearchUtil {
namespace {

// -1, 0 or 1 for two (article, offset) positions.
int ComparePositions(std::uint32_t leftArticle, std::uint32_t leftOffset, std::uint32_t rightArticle,
                     std::uint32_t rightOffset) {
  if (leftArticle != rightArticle) return leftArticle < rightArticle ? -1 : 1;
  if (leftOffset != rightOffset) return leftOffset < rightOffset ? -1 : 1;
  return 0;
}

}  // namespace

std::uint32_t CArticleOffsetRangeCompare::operator()(const CArticleOffsetRange& left,
                                                     const CArticleOffsetRange& right,
                                                     std::uint32_t requested) const {
  const int starts = ComparePositions(left.StartArticle(), left.StartOffset(), right.StartArticle(),
                                      right.StartOffset());
  const int ends = ComparePositions(left.EndArticle(), left.EndOffset(), right.EndArticle(), right.EndOffset());
  // Left start against right end, left end against right start.
  const int startToEnd = ComparePositions(left.StartArticle(), left.StartOffset(), right.EndArticle(),
                                          right.EndOffset());
  const int endToStart = ComparePositions(left.EndArticle(), left.EndOffset(), right.StartArticle(),
                                          right.StartOffset());

  std::uint32_t flags = starts < 0 ? dtCompareStartsBefore : starts == 0 ? dtCompareStartsEqual : dtCompareStartsAfter;
  flags |= ends < 0 ? dtCompareEndsBefore : ends == 0 ? dtCompareEndsEqual : dtCompareEndsAfter;
  // Equal ranges return here, so even two equal empty ranges count as intersecting.
  if (starts == 0 && ends == 0) {
    return flags | dtCompareEqual | dtCompareLeftInRight | dtCompareRightInLeft | dtCompareIntersect;
  }
  // The strict startToEnd test keeps out an empty left range sitting exactly at right's end, which
  // the other two tests would let through.
  if ((requested & dtCompareLeftInRight) && starts >= 0 && startToEnd < 0 && ends <= 0) {
    flags |= dtCompareLeftInRight | dtCompareIntersect;
  }
  if ((requested & dtCompareRightInLeft) && starts <= 0 && endToStart > 0 && ends >= 0) {
    flags |= dtCompareRightInLeft | dtCompareIntersect;
  }
  // Finds overlap when containment was not requested or does not hold. Offsets 10-20 against 15-30
  // in one article give starts -1 and endToStart 1, so they intersect; 10-20 against 20-30 give
  // endToStart 0 and do not.
  if (!(flags & dtCompareIntersect) && ((starts <= 0 && endToStart > 0) || (starts >= 0 && startToEnd < 0))) {
    flags |= dtCompareIntersect;
  }
  if (requested & (dtCompareLessThan | dtCompareGreaterThan)) {
    if ((flags & dtCompareStartsBefore) && !(flags & dtCompareIntersect)) flags |= dtCompareLessThan;
    if ((flags & dtCompareStartsAfter) && !(flags & dtCompareIntersect)) flags |= dtCompareGreaterThan;
  }
  return flags;
}

}  // namespace SearchUtil
