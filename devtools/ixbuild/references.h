// The data type references of a corpus gathered once for the data type
// indexes and the navigation index: per reference its hits and the article
// ranges it covers, in the order the readers keep references in.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "ixbuild/layout.h"
#include "support/data_type_manager_double.h"

namespace vestamar::ixbuild::detail {

using ArticleRange = std::array<std::uint32_t, 4>;  // start article, start offset, end article, end offset

struct ReferenceEntry {
  std::u16string reference;  // whole, "bible.1.1.1"
  std::u16string key;        // without the data type, "1.1.1"
  test::DottedSpan span;     // where the comparison places it
  std::vector<Hit> hits;
  std::set<ArticleRange> ranges;  // of data types in the navigation index only
  std::uint64_t endRank = 0;      // the order of its end among the data type's references
};

// Per declared data type, in declaration order, its references. References
// are ordered as the readers order them through the data type comparison
// the tools and tests use (the dotted one, tests/support): a sorts before b
// when it starts before b, or starts with b and ends before it. A data type
// with `keyBefore` (morphology codes) is ordered by it instead. Throws
// BuildError for a reference the comparison cannot read, or two texts of
// the same reference.
std::vector<std::vector<ReferenceEntry>> CollectReferences(const Corpus& corpus, const Layout& layout);

}  // namespace vestamar::ixbuild::detail
