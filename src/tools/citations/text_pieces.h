#pragma once

// Splitting at a delimiter text where, unlike SplitString, empty pieces
// count: the citation rules decide separators by the number of pieces.

#include <string_view>
#include <vector>

#include "core/unicode/ustring.h"

namespace CitationFormats {

// The pieces of text between occurrences of delimiter (not empty), empty
// ones included: "a;;b" gives "a", "", "b" and "" gives one empty piece.
std::vector<std::u16string_view> SplitKeepingEmpty(std::u16string_view text, std::u16string_view delimiter);

}  // namespace CitationFormats
