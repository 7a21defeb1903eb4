// The language markup users and windows write in query text: a language tag
// in braces before a text and "{/}" after it ("{he}…{/}"), turned into the
// plane-14 language tags the query decoder reads.
#pragma once

#include <cstdint>

#include "core/unicode/ustring.h"

namespace searchui {

// The first `length` units of `text` with every markup group replaced: a tag
// such as {he} or {x-tl} by U+E0001 and the tag's characters as plane-14 tag
// characters, "{/}" by U+E0001 U+E007F. Brace groups that are no language tag
// ({e}, {12}) stay as written. Null text gives the empty string.
unicode::ustring ConvertLanguageMarkup(const char16_t* text, uint32_t length);

}  // namespace searchui
