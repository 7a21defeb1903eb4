// A stretch of another input file read as a file of its own: chunk data,
// index records and volume entries are ranges.
#pragma once

#include "files/input/file.h"

namespace input {

class Range : public File {
 public:
  // No input, length 0; every read throws UnsetInputError.
  Range() = default;
  // Throws InvalidRangeError unless 0 < length and offset + length <= the
  // input's length. The input is borrowed and must outlive the range.
  Range(File& input, io::offset_t offset, io::offset_t length);
  Range(const Range&) = default;
  Range& operator=(const Range&) = default;
  ~Range() override = default;

  // Each read first puts the shared input where this range needs it, so
  // several ranges of one input may be read alternately. A read past the end
  // of the range throws io::OverrunError before anything is read.
  void readBytes(void* dest, std::size_t n) override;
  void readUInt16s(std::uint16_t* dest, std::size_t n) override;
  void readUInt32s(std::uint32_t* dest, std::size_t n) override;
  void readUInt64s(std::uint64_t* dest, std::size_t n) override;
  void readFourByteItems(std::int32_t* dest, std::size_t n) override;

  File* input() const { return input_; }
  io::offset_t baseOffset() const { return base_; }

 protected:
  // Never called: every typed read is forwarded.
  void rawRead(void* dest, io::offset_t bytes) override;

 private:
  // Checks the read against the range, puts the input in place and returns it.
  File& prepareRead(std::size_t n, unsigned width);
  void finishRead(std::size_t n, unsigned width);

  File* input_ = nullptr;
  io::offset_t base_ = 0;
};

}  // namespace input
