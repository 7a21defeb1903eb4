// Reference terms against the data type indexes of a query's meta index.
// Kept apart from the term records: the data type indexes name their match
// types with constants of their own.
#pragma once

#include <cstdint>
#include <string_view>

#include "searchindex/query/query_term_entry.h"

namespace SearchUtil {

class CPostingList;
class CQuery;

// Adds one reference entry per reference the fields' indexes report for
// `reference` with `matchType`. With `subtypes`, every field of the type
// when its comparison treats subtypes; otherwise the type's own field.
void ExpandReferenceTerm(CQuery& query, std::u16string_view reference, int matchType, bool subtypes,
                         CQueryTermSet& terms);

// A reader of its own over a reference entry's postings, or null.
CPostingList* NewReferenceReader(const CQueryTermEntry& entry);

}  // namespace SearchUtil
