// What the indexes need of the title object of the layout engine, which lives
// on a higher floor: the book index it made when it opened its book, the
// range of articles it shows, its reference map and its option word. The
// title implements this; tests use a fake.
#pragma once

#include <cstdint>
#include <string_view>

#include "files/input/file.h"

namespace indexes {

class CBkIndex;

class ITitleBook {
 public:
  virtual ~ITitleBook() = default;
  // The title's book index; never null for an open title.
  virtual CBkIndex* GetBkIndex() = 0;
  // The first and last article the title shows (0 and the article count - 1
  // for a title that numbers its articles from zero).
  virtual std::int32_t GetFirstArticle() = 0;
  virtual std::int32_t GetLastArticle() = 0;

  // Bit of the option word: the book has the Bible reference indexes
  // ("RTAX" and "ATRX").
  static constexpr std::uint32_t kBibleReferenceIndexes = 0x0002;

  // The name of the title's reference map; empty for the default map.
  virtual std::string_view GetRefMapName() { return {}; }
  virtual std::uint32_t GetOptions() { return 0; }
};

// How a title opens its book index: in the versification map of the title's
// map name, else in the one named "Default". False, with nothing opened,
// when neither is loaded.
bool OpenTitleBookIndex(CBkIndex& index, input::File& file, std::string_view mapName);

}  // namespace indexes
