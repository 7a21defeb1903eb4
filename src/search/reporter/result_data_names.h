// The data names of GetResultData: what to write per result, with the
// parameter some names carry after their colon.
#pragma once

#include <string_view>

#include "core/unicode/ustring.h"

namespace KardoRes::reporter {

enum class DataKind {
  kNone = 0,
  kArticle = 1,
  kScore = 2,
  kTitle = 3,
  kReference = 4,
  kHitCount = 5,
  kHits = 6,
  kTermIds = 7,
};

struct DataItem {
  DataKind kind = DataKind::kNone;
  // The text after "reference:", "hits:" or "term-ids:" (and "title:").
  unicode::ustring parameter;
  bool hasParameter = false;
};

// Names without a colon match whole; "title:", "reference:", "hits:" and
// "term-ids:" match as prefixes. Anything else is kNone.
DataItem ParseDataName(std::u16string_view name);

}  // namespace KardoRes::reporter
