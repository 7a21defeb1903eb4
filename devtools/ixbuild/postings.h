// Posting lists of the builder's terms: hits grouped by unit, with the
// per-level document counts the readers weigh terms by.
#pragma once

#include <cstdint>
#include <vector>

#include "ixbuild/layout.h"
#include "support/ix_writer.h"

namespace vestamar::ixbuild::detail {

// The stored list of `hits` (sorted by unit, then position) in the layout of
// an index file of `version`: lengths, languages and fields per hit,
// document numbers and positions as differences, one document count per
// level of `layout` and the hit count as the total.
test::Bytes PostingsOf(const std::vector<Hit>& hits, const Layout& layout, std::uint16_t version);

// Sorts hits by unit, then position, then length.
void SortHits(std::vector<Hit>& hits);

}  // namespace vestamar::ixbuild::detail
