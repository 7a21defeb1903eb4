#include "core/unicode/edit_ranges.h"

void AdjustRangesForEdit(std::vector<std::pair<int32_t, int32_t>>& ranges, int32_t pos, int32_t removed,
                         int32_t inserted) {
  // 64-bit arithmetic: start + length must not overflow on any input.
  const int64_t editEnd = int64_t{pos} + removed;
  const int64_t delta = int64_t{removed} - inserted;
  for (auto& [start, length] : ranges) {
    if (start == -1) continue;
    const int64_t s = start;
    const int64_t end = s + length;
    int64_t newStart = s;
    int64_t newLength = length;
    if (s > pos) {
      if (s >= editEnd) {
        newStart = s - delta;  // after the edit
      } else if (end > editEnd) {
        newStart = int64_t{pos} + inserted;  // begins inside, reaches past
        newLength = end - removed - pos;
      } else {
        newStart = pos;  // inside the removed units
        newLength = 0;
      }
    } else if (pos < end) {
      if (end < editEnd) {
        newLength = int64_t{pos} - s;  // ends inside the removed units
      } else {
        newLength = length - delta;  // contains the edit
      }
    }
    start = static_cast<int32_t>(newStart);
    length = static_cast<int32_t>(newLength);
  }
}
