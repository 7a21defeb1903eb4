// A corpus whose articles are XML documents' text nodes laid out by a
// spacing: node k of an article starts at k × spacing of the article's text
// (blanks between), so a position p of the index names node p / spacing and
// offset p % spacing. Each article is one unit, chapter and book of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ixbuild/corpus.h"

namespace vestamar::ixbuild {

// Throws BuildError for a node longer than the spacing; a spacing of 0
// joins the nodes with one blank.
Corpus LaidNodesCorpus(const std::vector<std::vector<std::u16string>>& articles, std::uint32_t spacing);

}  // namespace vestamar::ixbuild
