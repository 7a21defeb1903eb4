// Inflation of one whole zlib stream into a buffer of known size. Whole blocks
// go through libdeflate, which is several times faster than zlib's streaming
// inflater when the output size is known; zlib stays for data read as a stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct libdeflate_decompressor;

namespace input {

class BlockInflater {
 public:
  BlockInflater();
  ~BlockInflater();
  BlockInflater(BlockInflater&&) noexcept;
  BlockInflater& operator=(BlockInflater&&) noexcept;

  // Inflates the zlib stream in source into exactly destSize (at least 1)
  // bytes of dest. Throws io::ExpansionError with zlib's result code when the
  // stream is corrupt or holds more than destSize bytes, and with Z_DATA_ERROR
  // when it holds fewer.
  void inflate(const std::uint8_t* source, std::size_t sourceLength, std::uint8_t* dest, std::size_t destSize);

 private:
  struct FreeDecompressor {
    void operator()(libdeflate_decompressor* decompressor) const;
  };
  std::unique_ptr<libdeflate_decompressor, FreeDecompressor> decompressor_;
};

// The most bytes a zlib stream of `compressedBytes` bytes can inflate to:
// deflate codes at best 258 bytes in two bits.
constexpr std::uint64_t MaxInflatedSize(std::uint64_t compressedBytes) { return compressedBytes * 1032; }

// Throws io::ExpansionError with zlib's result code and the check text of a
// block that does not inflate to its size.
[[noreturn]] void ThrowInflateError(int zlibCode);

// One block with a decompressor of its own, for callers that inflate rarely.
void InflateBlock(const std::uint8_t* source, std::size_t sourceLength, std::uint8_t* dest, std::size_t destSize);

}  // namespace input
