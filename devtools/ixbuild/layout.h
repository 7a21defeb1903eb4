// The builder's view of a checked corpus: where every unit sits at each
// level, and the hits that the corpus's words and references make. Shared by
// the builder's sections; nothing here writes.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ixbuild/corpus.h"

namespace vestamar::ixbuild::detail {

// Levels of the file's document-count table, and of format 1 level maps.
enum Level : std::uint16_t { kUnitLevel, kArticleLevel, kChapterLevel, kBookLevel, kLevelCount };

// A unit's place: its coarser unit at each level and its offset there. The
// offsets of chapters and books run on over the texts of their articles in
// corpus order, so that every level map's offsets grow within a group.
struct UnitPlace {
  std::uint32_t unit[kLevelCount] = {};
  std::uint32_t offset[kLevelCount] = {};
  std::uint32_t length = 0;
  std::uint32_t wordCount = 0;
};

// One occurrence of a term: the unit it lies in and its place in the unit.
struct Hit {
  std::uint32_t unit = 0;
  std::uint32_t position = 0;  // from the unit's start
  std::uint32_t length = 0;
  std::uint32_t language = 0;  // number in the languages table
  std::uint32_t field = 0;     // number in the field-set table; 0 for none
};

struct Layout {
  std::vector<UnitPlace> units;
  std::uint32_t count[kLevelCount] = {};
  std::vector<std::uint32_t> firstUnit;  // per article, the number of its first unit
  std::vector<std::u16string> languages;
  std::vector<std::uint32_t> articleLanguage;  // per article, its number in `languages`
  std::vector<std::u16string> fieldSets;       // entry 0 is the empty set
  // Per article and word, the word's number in `fieldSets`.
  std::vector<std::vector<std::uint32_t>> wordFields;
  // Per article and tagged word, its number in `fieldSets`.
  std::vector<std::vector<std::uint32_t>> taggedWordFields;
  // Per article and reference, the field set at the reference's start.
  std::vector<std::vector<std::uint32_t>> referenceFields;
};

// Checks the corpus and lays it out; a corpus the index cannot hold is a
// BuildError naming the article and what is wrong.
Layout LayOut(const Corpus& corpus);

// The units of an article (their indexes in it, [first, last)) that share
// text with a span, or for an empty span the one that holds its start.
std::pair<std::size_t, std::size_t> UnitsTouching(const Article& article, const TextSpan& span);

// The number of the unit of `article` that holds `position`, or -1.
std::int64_t UnitAt(const Corpus& corpus, const Layout& layout, std::size_t article, std::uint32_t position);

}  // namespace vestamar::ixbuild::detail
