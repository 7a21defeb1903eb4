// What the paragraph and run model needs of the title it was read from: the
// book index and article range the indexes use, its resource name, its
// reference map and its option word. The title implements this; the run
// tests and the fuzz programs use a fake.
#pragma once

#include <cstdint>
#include <string_view>

#include "indexes/book/title_book.h"

class ITitlePictures;

class ITitle : public indexes::ITitleBook {
 public:
  // Bit of the option word: a data-type run or a Bible mark that makes a
  // reference current does not write the reference marks itself.
  static constexpr std::uint32_t kNoImmediateReferenceMarks = 0x0008;

  // The resource's name, for log lines.
  virtual std::string_view GetResourceName() = 0;
  // The name of the title's reference map; empty for the default map.
  virtual std::string_view GetRefMapName() = 0;
  virtual std::uint32_t GetOptions() = 0;
  // The title's pictures; null for a title that keeps none.
  virtual ITitlePictures* GetPictures() { return nullptr; }
};
