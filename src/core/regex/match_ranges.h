#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// A span of 16-bit text as (start, length) in units; start -1 marks a group
// that took no part in a match.
using MatchRange = std::pair<int32_t, int32_t>;
// A match (entry 0 the whole match, entry n group n), or a list of pieces.
// An empty list means no match.
using MatchRanges = std::vector<MatchRange>;
