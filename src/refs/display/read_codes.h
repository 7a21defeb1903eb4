// Result codes of reading a reference's display text, and how much of a
// reference the text named.
#pragma once

#include <cstdint>

namespace refs {

// There is no map to read or write in (no map named "Default" is loaded), or
// the text is not a reference text at all. Nothing was changed.
inline constexpr int32_t kRefFailed = -1;

enum RefReadCode : int32_t {
  kReadExact = 0,
  kReadNoBook = 1,  // no book name found, or no text before the numbers
  kReadChapterClamped = 2,
  kReadVerseClamped = 3,
  kReadNothing = 4,  // empty text
};

enum RefGranularity : int {
  kGrainNone = 0,
  kGrainBook = 1,
  kGrainChapter = 2,
  kGrainVerse = 3,
};

}  // namespace refs
