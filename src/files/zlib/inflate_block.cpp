#include "files/zlib/inflate_block.h"

#include <zlib.h>

#include "files/io/exceptions.h"

namespace input {

void InflateBlock(const std::uint8_t* source, std::size_t sourceLength, std::uint8_t* dest,
                  std::size_t destSize) {
  uLongf outLength = destSize;
  int ret = ::uncompress(dest, &outLength, source, sourceLength);
  VESTAMAR_CHECK(ret == 0, io::ExpansionError(ret));
  // A short block would leave the previous block's bytes in its place.
  VESTAMAR_CHECK(outLength == destSize, io::ExpansionError(Z_DATA_ERROR));
}

}  // namespace input
