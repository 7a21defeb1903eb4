// The reference text of a position in a title (the heading of the outline
// entry that covers it, such as a Bible reference), and the split of a
// resource file's path into its folder and name.
#pragma once

#include <cstdint>

#include "core/unicode/ustring.h"

class CTitle;

namespace HvrUtil {

// Clears `text` and fills it with the heading of the article index entry
// covering (article, offset); with `tagged` its language runs become
// plane-14 language tags, else their codes are removed. True when the text
// is not empty; a null title answers false and leaves the text alone.
bool GetTitleReferenceText(CTitle* title, std::int32_t article, std::int32_t offset, unicode::ustring& text,
                           bool tagged);

// Splits at the last "/" or "\": the folder before it, the name after it.
// Without a separator, or with only a leading one, the folder is empty and
// the name is the whole path ("/book.qelhvr" keeps its "/").
void SplitResourcePath(const unicode::ustring& path, unicode::ustring& folder, unicode::ustring& name);

}  // namespace HvrUtil
