/*
 * Reads a window of another input by forwarding each typed read to that input, shifted by the
 * window's base. prepareRead checks the request and places the input, the input's own method of
 * the same type does the reading, and finishRead then advances the range. The input's position is
 * shared with its other users, so the range relies on its own.
 */
#include "files/range/range.h"

#include <stdexcept>

#include "core/util/runtime_error.h"
#include "files/input/errors.h"
#include "files/input/read_values.h"

namespace input {

Range::Range(File& input, io::offset_t offset, io::offset_t length) {
  VESTAMAR_CHECK(length > 0 && length <= input.length(), InvalidRangeError(offset, length));
  // The two placement checks carry the texts the rest of the system reports.
  if (offset > input.length())
    util::ThrowFailedCheck(InvalidRangeError(offset, length), "offset >= 0 && offset <= input.length()", __FILE__,
                           __LINE__);
  // The sum needs 64 bits: offset 16 plus length 4294967295 would wrap to 15 in 32 bits and pass.
  if (std::uint64_t{length} + offset > input.length())
    util::ThrowFailedCheck(InvalidRangeError(offset, length), "length + offset <= input.length()", __FILE__,
                           __LINE__);
  input_ = &input;
  base_ = offset;
  setLength(length);
}

File& Range::prepareRead(std::size_t n, unsigned width) {
  VESTAMAR_CHECK(input_, UnsetInputError());
  // Refused before the input is touched, so nothing outside the range is read
  // and the range keeps its position.
  CheckItemCount(*this, n, width);
  // Another range may have moved the input since the last read; consecutive reads of one range
  // need no seek.
  if (input_->position() != base_ + position()) input_->seek(base_ + position());
  return *input_;
}

void Range::finishRead(std::size_t n, unsigned width) {
  // Moves the range, not the input. It is reached only when the input's read returned, so a read
  // that throws leaves the range's position unchanged.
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
