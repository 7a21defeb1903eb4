// Posting lists of the builder's terms: hits grouped by unit, with the
// per-level document counts the readers weigh terms by.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ixbuild/layout.h"
#include "support/ix_writer.h"
#include "support/posting_list_writer.h"

namespace vestamar::ixbuild::detail {

// Writes the stored lists of many terms in the layout of an index file of
// `version`: lengths, languages and fields per hit, document numbers and
// positions as differences, one document count per level of `layout` and
// the hit count as the total. Keeps its scratch from list to list.
class PostingsWriter {
 public:
  PostingsWriter(const Layout& layout, std::uint16_t version) : layout_(layout), version_(version) {}

  // `hits` sorted by unit, then position.
  test::Bytes Write(std::span<const Hit> hits);

 private:
  const Layout& layout_;
  std::uint16_t version_;
  std::vector<test::PostingDocument> documents_;  // hit vectors keep their room
};

// Sorts hits by unit, then position, then length.
void SortHits(std::vector<Hit>& hits);

}  // namespace vestamar::ixbuild::detail
