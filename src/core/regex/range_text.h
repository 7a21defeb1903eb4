// The text of a matched range, as the regular-expression class reports
// matches: (start, length) in units, start -1 for a group that took no part.
#pragma once

#include <cstdint>
#include <utility>

#include "core/unicode/ustring.h"

// The `length` units of s from `start`; empty for a range that took no part,
// starts at or past the end, or has a negative length. A length that runs
// past the end is cut there.
unicode::ustring GetRangeText(const unicode::ustring& s, std::pair<int32_t, int32_t> range);
