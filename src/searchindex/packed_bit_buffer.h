// Bit streams of the search index: values of 1 to 32 bits stored back to back
// without byte alignment, and the gamma and delta codes built on them.
//
// Bit p of a stream is bit (p mod 8) of byte p div 8, bit 0 being the least
// significant; a w-bit value read at p is the sum of bit (p + i) * 2^i, so the
// first bit read is the value's least significant. The byte B4 read as 3 bits
// at position 2 gives 5, and again 5 at position 5.
//
// Gamma code (values >= 1): c - 1 one-bits and a zero bit, then c - 1 bits v;
// the value is 2^(c-1) + v. Delta code: a gamma code L, then L - 1 bits v; the
// value is 2^(L-1) + v.
//
// Positions are 64-bit, so counts times widths from a file never wrap. Every
// read is bounded: a width above 32, a read past the valid bits (past the
// stream's end for a streaming buffer) or a code whose value cannot fit 32
// bits throws IndexFormatError, and the position is left where it was.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace SearchUtil {

// A stream held whole in memory.
class CPackedBitBuffer {
 public:
  // n zero bytes, no valid bits yet: the owner copies the stream into
  // GetBuffer() and then sets the bit length.
  explicit CPackedBitBuffer(std::size_t byteCount);
  virtual ~CPackedBitBuffer();
  CPackedBitBuffer(const CPackedBitBuffer&) = delete;
  CPackedBitBuffer& operator=(const CPackedBitBuffer&) = delete;

  virtual std::uint8_t* GetBuffer() { return buffer_.get(); }
  // (bit length + 7) / 8.
  virtual std::uint64_t GetByteLength() const { return (bitLength_ + 7) / 8; }
  // Origin 1 counts from the position, 2 from the end (the bit length; the
  // stream's end for a streaming buffer), anything else from the start.
  virtual std::uint64_t Seek(std::int64_t offset, int origin);
  virtual std::uint64_t Tell() const { return position_; }
  // Sets value to the `width` bits at the position and moves past them.
  virtual void Read(std::uint32_t& value, unsigned width);
  // The same at `bitPosition`, leaving the position alone.
  virtual void ReadAt(std::uint64_t bitPosition, std::uint32_t& value, unsigned width);

  // `width` (at most 32) bits from bit `at` of bytes that can be read 8 at a
  // time from byte at / 8:
  // at most 5 bytes hold a 32-bit value that starts anywhere in a byte, and
  // the held bytes are followed by kPadding zero bytes.
  [[gnu::always_inline]] static std::uint32_t ExtractBits(const std::uint8_t* bytes, std::uint64_t at,
                                                          unsigned width) {
    // One load; the stream's bytes are little-endian.
    std::uint64_t window = 0;
    std::memcpy(&window, bytes + at / 8, sizeof window);
    if constexpr (std::endian::native == std::endian::big) window = __builtin_bswap64(window);
    window >>= at % 8;
    return static_cast<std::uint32_t>(window & ((std::uint64_t{1} << width) - 1));
  }
  static constexpr std::size_t kPadding = 8;

  std::size_t GetCapacity() const { return capacity_; }
  std::uint64_t GetBitLength() const { return bitLength_; }
  // At most 8 × the capacity; more fails its assertion.
  void SetBitLength(std::uint64_t bits);

 protected:
  // Copies `width` bits from bit `at` of the held bytes; `at + width` must
  // lie within the bit length.
  std::uint32_t Extract(std::uint64_t at, unsigned width) const { return ExtractBits(buffer_.get(), at, width); }
  // Replaces the bytes by `byteCount` zero bytes that keep the first
  // `keepBytes` old ones.
  void Reallocate(std::size_t byteCount, std::size_t keepBytes);
  void SetPosition(std::uint64_t position) { position_ = position; }

  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t capacity_ = 0;
  std::uint64_t bitLength_ = 0;
  std::uint64_t position_ = 0;
};

// A long stream read through a window that a callback fills on demand.
class CStreamingPackedBitBuffer final : public CPackedBitBuffer {
 public:
  // Copies byteCount bytes of the stream from byteOffset into window and
  // answers how many it delivered; throws what its file throws.
  using FillCallback = std::uint32_t (*)(std::uint8_t* window, std::uint32_t byteOffset,
                                         std::uint32_t byteCount, void* userData);

  // A window of min(totalLength, windowSize) bytes, filled at once from the
  // stream's start.
  CStreamingPackedBitBuffer(FillCallback fill, void* userData, std::uint32_t totalLength,
                            std::uint32_t windowSize);

  std::uint64_t Seek(std::int64_t offset, int origin) override;
  void Read(std::uint32_t& value, unsigned width) override;
  void ReadAt(std::uint64_t bitPosition, std::uint32_t& value, unsigned width) override;

  // The `width` bits at `bitPosition` when they lie in the window, without
  // a call or a fill: false, with nothing read, otherwise.
  bool ReadInWindow(std::uint64_t bitPosition, std::uint32_t& value, unsigned width) const {
    if (width > 32 || bitPosition < windowStart_) return false;
    const std::uint64_t at = bitPosition - windowStart_;
    if (width > bitLength_ || at > bitLength_ - width) return false;
    value = Extract(at, width);
    return true;
  }

  // The window's bytes when the `bitCount` bits at `bitPosition` lie in it,
  // with `at` set to their first bit there; null otherwise. A decoder reads
  // a whole record's fields from them with ExtractBits, a check per record
  // instead of one per field.
  [[gnu::always_inline]] const std::uint8_t* WindowHolding(std::uint64_t bitPosition, std::uint64_t bitCount,
                                                           std::uint64_t& at) const {
    if (bitPosition < windowStart_) return nullptr;
    at = bitPosition - windowStart_;
    if (bitCount > bitLength_ || at > bitLength_ - bitCount) return nullptr;
    return buffer_.get();
  }

  std::uint32_t GetTotalLength() const { return totalLength_; }
  std::uint64_t GetWindowStart() const { return windowStart_; }

 private:
  // Loads the window so that it starts at the byte holding bitPosition.
  void Refill(std::uint64_t bitPosition);

  std::uint32_t totalLength_;
  std::uint64_t windowStart_ = 0;
  FillCallback fill_;
  void* userData_;
};

// The universal codes over any buffer, read at its position.
std::uint32_t ReadGammaCode(CPackedBitBuffer& buffer);
std::uint32_t ReadDeltaCode(CPackedBitBuffer& buffer);

}  // namespace SearchUtil
