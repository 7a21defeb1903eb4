// Steps from a place of a title to the start of the next table-of-contents
// entry, as the resource explores positions: through the article index's
// titled main-article headers, or by whole articles in a system title
// (which has no contents of its own), never leaving the title's articles.
#pragma once

#include <cstdint>

class CTitle;

namespace contents {

// The place where the next entry after (article, offset) begins; false
// when none lies within the title's first to last article.
bool NextContentsEntry(CTitle& title, std::int32_t article, std::int32_t offset, std::int32_t& nextArticle,
                       std::int32_t& nextOffset);

}  // namespace contents
