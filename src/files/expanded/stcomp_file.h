// A stream-expanded file: a sequence of stored or imploded records, expanded
// whole into memory when the file is made.
#pragma once

#include <cstdint>
#include <vector>

#include "files/input/file.h"

namespace input {

class StCompFile : public File {
 public:
  // The expanded content never reaches 64 KiB.
  static constexpr io::offset_t MaxLength = 0xFFFF;

  // Reads and expands every record from the source's position; the source is
  // not used afterwards. Throws BagfileLoadingError for a version other than
  // 1, io::ExpansionError for a record that does not expand to the block
  // size and io::Exception for content longer than MaxLength.
  explicit StCompFile(File& source);
  ~StCompFile() override;

  std::uint16_t blockSize() const { return blockSize_; }

 protected:
  void rawRead(void* dest, io::offset_t bytes) override;

 private:
  void expand(File& source);
  void readRecord(File& source, std::uint8_t kind, io::offset_t dataLength);

  std::uint16_t blockSize_ = 0;
  std::uint16_t version_ = 0;
  bool lastRecord_ = false;
  std::vector<std::uint8_t> content_;
};

}  // namespace input
