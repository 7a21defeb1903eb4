#include "files/zlib/inflate_block.h"

#include <libdeflate.h>
#include <zlib.h>

#include "files/io/exceptions.h"

namespace input {

void ThrowInflateError(int zlibCode) {
  // One check text for every way a block fails, whichever inflater saw it:
  // stored logs and callers match on it.
  util::ThrowFailedCheck(io::ExpansionError(zlibCode), "ret == 0", __FILE__, __LINE__);
}

void BlockInflater::FreeDecompressor::operator()(libdeflate_decompressor* decompressor) const {
  libdeflate_free_decompressor(decompressor);
}

BlockInflater::BlockInflater() : decompressor_(libdeflate_alloc_decompressor()) {
  VESTAMAR_CHECK(decompressor_ != nullptr, io::ExpansionError(Z_MEM_ERROR));
}

BlockInflater::~BlockInflater() = default;
BlockInflater::BlockInflater(BlockInflater&&) noexcept = default;
BlockInflater& BlockInflater::operator=(BlockInflater&&) noexcept = default;

void BlockInflater::inflate(const std::uint8_t* source, std::size_t sourceLength, std::uint8_t* dest,
                            std::size_t destSize) {
  std::size_t outLength = 0;
  const libdeflate_result result =
      libdeflate_zlib_decompress(decompressor_.get(), source, sourceLength, dest, destSize, &outLength);
  if (result == LIBDEFLATE_SUCCESS && outLength == destSize) return;
  // A damaged block is rare: zlib reads it again so that the error keeps the
  // code zlib gives, which callers and stored logs know.
  uLongf zlibLength = destSize;
  const int zlibResult = ::uncompress(dest, &zlibLength, source, sourceLength);
  if (zlibResult != Z_OK) ThrowInflateError(zlibResult);
  // A short block would leave the previous block's bytes in its place.
  if (zlibLength != destSize) ThrowInflateError(Z_DATA_ERROR);
}

void InflateBlock(const std::uint8_t* source, std::size_t sourceLength, std::uint8_t* dest, std::size_t destSize) {
  BlockInflater().inflate(source, sourceLength, dest, destSize);
}

}  // namespace input
