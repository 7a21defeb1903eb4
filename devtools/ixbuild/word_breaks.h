// Words of an article's text as the index builder and the importers' oracles
// both find them: the segments between CWordBreakIterator's boundaries that
// hold at least one letter or digit.
#pragma once

#include <string_view>
#include <vector>

#include "ixbuild/corpus.h"

namespace vestamar::ixbuild {

std::vector<TextSpan> FindWords(std::u16string_view text, std::u16string_view language);

}  // namespace vestamar::ixbuild
