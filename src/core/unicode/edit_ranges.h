#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// Keeps (start, length) ranges of a text valid across an edit that replaced
// `removed` units at `pos` by `inserted` units: ranges after the edit move,
// ranges reaching into it are cut, ranges inside it collapse to an empty
// range at pos, ranges around it grow or shrink. A range whose start is -1
// (no range) is left alone. Called with pos -1, removed 0 and inserted k, it
// moves every range up by k (positions found in a tail of a text that starts
// at k become positions in the whole text).
void AdjustRangesForEdit(std::vector<std::pair<int32_t, int32_t>>& ranges, int32_t pos, int32_t removed,
                         int32_t inserted);
