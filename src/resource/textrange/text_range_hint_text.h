// The article text that saved-form hints are cut from and searched in: the
// plain text of the article holding an endpoint, one unit per index
// position, without the writer's closing 0 unit.
#pragma once

#include <cstdint>
#include <string>

#include "resource/textrange/text_range_endpoint.h"

namespace KardoRes {

class CKardoResourceTextRange;

struct ArticleHintText {
  std::u16string units;
  // The linear position of units[0].
  std::int32_t start = 0;
  // The units the writer gave, its closing 0 unit included.
  std::int32_t writtenLength = 0;
};

// Empty for an endpoint that was never set.
ArticleHintText ReadArticleHintText(CKardoResourceTextRange& range, const CKardoResourceTextRangeEndpoint& endpoint);

}  // namespace KardoRes
