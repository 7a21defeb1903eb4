// One step through a title by articles, or by the titled main headers of its
// article index for a title with a table of contents: relations 1 first,
// 2 last (offset 0), 3 previous, 4 next. False when there is no such step.
// Shared by both resource objects. Internal to the resource area.
#pragma once

#include <cstdint>

class CTitle;

namespace KardoRes {

bool StepByArticles(CTitle& title, bool byHeadings, std::int32_t article, std::int32_t offset,
                    std::uint32_t relation, std::int32_t& outArticle, std::int32_t& outOffset);

}  // namespace KardoRes
