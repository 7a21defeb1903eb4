#include "files/range/range.h"

#include <limits>
#include <stdexcept>

#include "core/util/runtime_error.h"
#include "files/input/errors.h"

namespace input {

Range::Range(File& input, io::offset_t offset, io::offset_t length) {
  VESTAMAR_CHECK(length > 0 && length <= input.length(), InvalidRangeError(offset, length));
  VESTAMAR_CHECK(offset <= input.length(), InvalidRangeError(offset, length));
  VESTAMAR_CHECK(std::uint64_t{length} + offset <= input.length(), InvalidRangeError(offset, length));
  input_ = &input;
  base_ = offset;
  setLength(length);
}

File& Range::prepareRead(std::size_t n, unsigned width) {
  VESTAMAR_CHECK(input_, UnsetInputError());
  // Refused before the input is touched, so nothing outside the range is read
  // and the range keeps its position.
  const io::offset_t available = length() - position();
  if (n > available / width) {
    const std::uint64_t request = n <= std::numeric_limits<std::uint64_t>::max() / width
                                      ? static_cast<std::uint64_t>(n) * width
                                      : std::numeric_limits<std::uint64_t>::max();
    throw io::OverrunError(length(), position(), request);
  }
  if (input_->position() != base_ + position()) input_->seek(base_ + position());
  return *input_;
}

void Range::finishRead(std::size_t n, unsigned width) {
  File::seek(position() + static_cast<io::offset_t>(n * width));
}

void Range::readBytes(void* dest, std::size_t n) {
  prepareRead(n, 1).readBytes(dest, n);
  finishRead(n, 1);
}

void Range::readUInt16s(std::uint16_t* dest, std::size_t n) {
  prepareRead(n, 2).readUInt16s(dest, n);
  finishRead(n, 2);
}

void Range::readUInt32s(std::uint32_t* dest, std::size_t n) {
  prepareRead(n, 4).readUInt32s(dest, n);
  finishRead(n, 4);
}

void Range::readUInt64s(std::uint64_t* dest, std::size_t n) {
  prepareRead(n, 8).readUInt64s(dest, n);
  finishRead(n, 8);
}

void Range::readFourByteItems(std::int32_t* dest, std::size_t n) {
  prepareRead(n, 4).readFourByteItems(dest, n);
  finishRead(n, 4);
}

void Range::rawRead(void*, io::offset_t) { throw std::runtime_error("Range::read() was called"); }

}  // namespace input
