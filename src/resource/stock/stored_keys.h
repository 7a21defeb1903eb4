// The levels of a key as a navigation index's reference tree keeps it: the
// value alone ('1.2.3'), or a unit 1 and the whole reference of a data type
// the stored one serves.
#pragma once

#include "resource/stock/numeric_data_type.h"
#include "searchindex/term.h"

namespace ResUtil {

// The key's levels (no name); alphanumeric for that hierarchy.
CNumericDataType ReadStoredKey(const SearchUtil::CTerm& key, bool alphanumeric);

}  // namespace ResUtil
