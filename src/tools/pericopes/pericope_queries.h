// The table of loaded pericope sets and the three queries over it: sets by
// data type, pericopes by title (exact or by similarity, ranked by score)
// and pericopes by the relation of their reference to a given one.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/unicode/ustring.h"
#include "tools/pericopes/pericope_compare_codes.h"
#include "tools/pericopes/pericope_compiled_data.h"
#include "tools/pericopes/pericope_set_indexer.h"

namespace LibraryTools {

struct PericopeSetRecord {
  unicode::ustring dataTypeName;
  PericopeCompiledData data{{}};
  std::unique_ptr<CQelPericopeSetIndexer> index;
};

// By set name, ordered by 16-bit units.
using PericopeSetTable = std::map<unicode::ustring, PericopeSetRecord>;

// One pericope of a result list.
struct PericopeRecord {
  unicode::ustring title;
  unicode::ustring reference;
  unicode::ustring setName;
  std::uint32_t index = 0;
};

// A set's type is `type` itself or, with subtypes, `type` followed by "+".
bool DataTypeMatches(const unicode::ustring& setType, const unicode::ustring& type, bool includeSubtypes);

// Names of the sets of a data type, in name order.
std::vector<unicode::ustring> FindDataTypeNames(const PericopeSetTable& table, const unicode::ustring& type,
                                                bool includeSubtypes);

// Every pericope of a set, in index order.
std::vector<PericopeRecord> WholeSetRecords(const unicode::ustring& name, const PericopeSetRecord& set);

// The pericopes of the named sets (names not in the table contribute
// nothing) whose lower-cased title scores at least `minimumScore` against
// the lower-cased `title`: 100 or 0 when `exact`, else their similarity.
// Best first; equal scores in list order, then index order; at most
// `maximum`.
std::vector<PericopeRecord> MatchTitleRecords(const PericopeSetTable& table, const std::vector<unicode::ustring>& names,
                                              const unicode::ustring& title, std::uint32_t maximum,
                                              std::uint32_t minimumScore, bool exact);

// The pericopes whose reference stands in `code`'s relation to `reference`,
// set by set in list order, each set's in the order its index finds them.
std::vector<PericopeRecord> FindReferenceRecords(const PericopeSetTable& table,
                                                 const std::vector<unicode::ustring>& names,
                                                 const unicode::ustring& reference, PericopeCompareCode code);

}  // namespace LibraryTools
