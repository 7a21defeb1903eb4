#include "files/input/file.h"

#include <bit>

#include "files/input/read_values.h"
#include "files/io/exceptions.h"

static_assert(std::endian::native == std::endian::little,
              "input files copy little-endian values unchanged into host order");

namespace input {

void File::readItems(void* dest, std::size_t n, unsigned width) {
  // Compared as a count of items, so a count from a file can never wrap the
  // byte count and slip past the check into the destination.
  CheckItemCount(*this, n, width);
  auto bytes = static_cast<io::offset_t>(n * width);
  rawRead(dest, bytes);
  seek(position_ + bytes);
}

void File::readBytes(void* dest, std::size_t n) { readItems(dest, n, 1); }
void File::readUInt16s(std::uint16_t* dest, std::size_t n) { readItems(dest, n, 2); }
void File::readUInt32s(std::uint32_t* dest, std::size_t n) { readItems(dest, n, 4); }
void File::readUInt64s(std::uint64_t* dest, std::size_t n) { readItems(dest, n, 8); }
void File::readFourByteItems(std::int32_t* dest, std::size_t n) { readItems(dest, n, 4); }

void File::seek(io::offset_t target) {
  if (target > length_) throw io::OverrunError(length_, position_, target);
  position_ = target;
}

void File::skip(io::offset_t n) {
  std::uint64_t target = std::uint64_t{position_} + n;
  if (target > length_) throw io::OverrunError(length_, position_, target);
  seek(static_cast<io::offset_t>(target));
}

}  // namespace input
