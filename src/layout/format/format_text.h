// The text forms a format measures and draws: case changes, the pieces of
// small capitals, and the 8-bit form a face with a character map expects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "text/lstring/lstring.h"

class CUnicodeFontMap;

namespace format_text {

enum class CaseForm { kAsIs, kUpper, kLower };

// Upper case for all capitals (either word), else lower case for second-word
// 0x08, else as it is.
CaseForm CaseFormOf(std::uint32_t flags, std::uint32_t flags2);

// The first count characters (all for -1 or more than there are), case
// changed; the language is kept.
CLString Prepared(const CLString& text, int count, CaseForm form);

// A stretch of lower-case letters or of other characters.
struct Piece {
  int start = 0;
  int count = 0;
  bool lower = false;
};
// The text cut at every change between lower-case letters and the rest.
std::vector<Piece> SmallCapsPieces(const CLString& text, int count);

// The text through the map's 8-bit form, in a buffer that grows to hold it
// all, however long the text.
std::string MappedBytes(const CLString& text, CUnicodeFontMap* map);

// The characters of the text, bounded by its length; -1 means all.
int ClampedCount(const CLString& text, int count);

}  // namespace format_text
