// Navigation-index content of one data type from position-tree entries that
// may share a value or hold several, for the tests of moves by references:
// the key tree lists every value the data type manager double reads, in its
// order, with its ranges; the position tree the entries in range order.
#pragma once

#include <string>
#include <vector>

#include "searchindex/article_offset_range.h"
#include "support/datatype_index_writer.h"

namespace vestamar::test {

struct UnitEntry {
  SearchUtil::CArticleOffsetRange range;
  std::vector<std::u16string> values;
};

// Values the double cannot compare stay out of the key tree.
NavigationDataType EntriesOf(const std::u16string& name, std::vector<UnitEntry> entries);

}  // namespace vestamar::test
