// The units by which a text range moves or grows, named by text:
//
//   kind  names (letter case ignored)
//   1     "character"
//   2     "character-marked"
//   3     "word"
//   4     "word-simple"
//   5     "sentence"
//   6     "toc-article", "article"
//   7     "visual-filter-article"
//   8     "sr:" data type name [":" argument]   ('sr:bible', 'SR:Bible:2')
//   0     anything else, empty and null included
#pragma once

#include <cstdint>

#include "core/unicode/ustring.h"

namespace ResUtil {

enum TextUnitKind : std::uint32_t {
  kUnitNone = 0,
  kUnitCharacter = 1,
  kUnitCharacterMarked = 2,
  kUnitWord = 3,
  kUnitWordSimple = 4,
  kUnitSentence = 5,
  kUnitArticle = 6,
  kUnitVisualFilterArticle = 7,
  kUnitReference = 8,
};

struct TextUnit {
  std::uint32_t kind = kUnitNone;
  // The data type name of a reference unit, lower-cased; empty otherwise.
  unicode::ustring name;
  // A reference unit's argument (its level), -1 when not given.
  std::int32_t argument = -1;
};

// Reads a unit name into `unit` (which starts afresh); true when the kind is
// not 0. 'SR:Bible:2' gives kind 8, name 'bible', argument 2; 'sr:' and
// 'sr::2' give kind 0. The argument is an optional "-" and the digits up to
// the first other unit ('sr:x:' gives 0).
bool ParseIndexType(const char16_t* text, TextUnit& unit);

}  // namespace ResUtil
