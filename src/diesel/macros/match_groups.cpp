/*
 * Turns the ranges a search reported into stored texts: each range is cut out of the subject as
 * one group, and the text around the first range is kept on request. Fill clears first, so nothing
 * of an earlier search survives it.
 */
#include "diesel/macros/match_groups.h"

#include <algorithm>
#include <cstdint>

namespace Diesel {
namespace {

// The units of range in subject; ranges outside the text are cut to it.
unicode::ustring Part(const unicode::ustring& subject, int64_t start, int64_t length) {
  const int64_t size = subject.size();
  // An absent group arrives as (-1, 0) and becomes the empty text, keeping its slot so that later
  // groups keep their numbers.
  if (start < 0 || length <= 0 || start >= size) return {};
  const int64_t end = std::min(size, start + length);
  return unicode::ustring(subject.begin() + start, subject.begin() + end);
}

}  // namespace

void DieselStringGroups::Clear() {
  groups_.clear();
  preMatch_.clear();
  postMatch_.clear();
}

void DieselStringGroups::Fill(const unicode::ustring& subject, const MatchRanges& ranges, bool withContext) {
  Clear();
  groups_.reserve(ranges.size());
  for (const MatchRange& range : ranges) groups_.push_back(Part(subject, range.first, range.second));
  if (withContext && !ranges.empty() && ranges.front().first >= 0) {
    const int64_t start = ranges.front().first;
    const int64_t end = start + ranges.front().second;
    preMatch_ = Part(subject, 0, start);
    postMatch_ = Part(subject, end, static_cast<int64_t>(subject.size()) - end);
  }
}

}  // namespace Diesel
