/*
 * Serves packed bit fields from a byte array, held whole or as a moving window, and decodes gamma
 * and delta codes on top of them. Read and ReadAt check width and range, then extract the bits
 * with one 8-byte load that may run into the padding after the data. The streaming buffer asks its
 * callback for bytes when a read falls outside the window, so window start, valid length and
 * buffer contents must change together. Seeks are unchecked; a position outside the data surfaces
 * as an exception at the next read.
 */
#include "searchindex/packed_bit_buffer.h"

#include <algorithm>

#include "core/log/assertion.h"
#include "searchindex/format_error.h"

namespace SearchUtil {
namespace {

constexpr unsigned kMaxWidth = 32;

// True when `width` bits from `at` lie inside `limit` bits, without wrapping.
bool FitsWithin(std::uint64_t at, unsigned width, std::uint64_t limit) {
  // Subtracting from the limit avoids a sum that a huge position could overflow. With a limit of
  // 40 and a width of 5, position 35 fits and 36 does not.
  return width <= limit && at <= limit - width;
}

// Puts a buffer's position back unless the read it guards completed.
class BitPositionRestorer {
 public:
  explicit BitPositionRestorer(CPackedBitBuffer& buffer) : buffer_(buffer), start_(buffer.Tell()) {}
  ~BitPositionRestorer() {
    // In both buffers Seek just assigns the position, so no fill happens while an exception
    // unwinds.
    if (!done_) buffer_.Seek(static_cast<std::int64_t>(start_), 0);
  }
  BitPositionRestorer(const BitPositionRestorer&) = delete;
  BitPositionRestorer& operator=(const BitPositionRestorer&) = delete;

  void done() { done_ = true; }

 private:
  CPackedBitBuffer& buffer_;
  std::uint64_t start_;
  bool done_ = false;
};

}  // namespace

CPackedBitBuffer::CPackedBitBuffer(std::size_t byteCount)
    : buffer_(std::make_unique<std::uint8_t[]>(byteCount + kPadding)), capacity_(byteCount) {}

CPackedBitBuffer::~CPackedBitBuffer() = default;

void CPackedBitBuffer::SetBitLength(std::uint64_t bits) {
  // Dividing the bits avoids multiplying the capacity. With 3 bytes, 24 bits pass; 25 fail, as 25
  // / 8 is 3 with a remainder and 3 < 3 is false.
  VESTAMAR_ASSERT(bits / 8 <= capacity_ && (bits % 8 == 0 || bits / 8 < capacity_));
  bitLength_ = bits;
}

std::uint64_t CPackedBitBuffer::Seek(std::int64_t offset, int origin) {
  const std::uint64_t base = origin == 1 ? position_ : origin == 2 ? bitLength_ : 0;
  // Unsigned addition handles negative offsets: -3 from position 10 gives 7. Going below zero
  // wraps to a huge position, which the next read rejects.
  position_ = base + static_cast<std::uint64_t>(offset);
  return position_;
}

void CPackedBitBuffer::Read(std::uint32_t& value, unsigned width) {
  ReadAt(position_, value, width);
  // Reached only when ReadAt did not throw, so a failed read leaves the position alone.
  position_ += width;
}

void CPackedBitBuffer::ReadAt(std::uint64_t bitPosition, std::uint32_t& value, unsigned width) {
  SEARCHINDEX_FORMAT_CHECK(width <= kMaxWidth, "a bit field wider than 32 bits");
  SEARCHINDEX_FORMAT_CHECK(FitsWithin(bitPosition, width, bitLength_), "a read past the valid bits");
  value = Extract(bitPosition, width);
}

void CPackedBitBuffer::Reallocate(std::size_t byteCount, std::size_t keepBytes) {
  auto bigger = std::make_unique<std::uint8_t[]>(byteCount + kPadding);
  // The smallest of the three sizes keeps the copy inside both arrays.
  std::memcpy(bigger.get(), buffer_.get(), std::min({keepBytes, byteCount, capacity_}));
  buffer_ = std::move(bigger);
  capacity_ = byteCount;
}

CStreamingPackedBitBuffer::CStreamingPackedBitBuffer(FillCallback fill, void* userData,
                                                     std::uint32_t totalLength, std::uint32_t windowSize)
    : CPackedBitBuffer(std::min(totalLength, windowSize)),
      totalLength_(totalLength),
      fill_(fill),
      userData_(userData) {
  // The callback runs before this constructor returns, so whatever userData points to must be
  // ready by then.
  if (totalLength_ != 0) Refill(0);
}

std::uint64_t CStreamingPackedBitBuffer::Seek(std::int64_t offset, int origin) {
  const std::uint64_t base = origin == 1 ? position_ : origin == 2 ? std::uint64_t{totalLength_} * 8 : 0;
  position_ = base + static_cast<std::uint64_t>(offset);
  return position_;
}

void CStreamingPackedBitBuffer::Refill(std::uint64_t bitPosition) {
  // Callers have checked that the position lies inside the stream.
  const auto byteOffset = static_cast<std::uint32_t>(bitPosition / 8);
  const std::uint32_t left = totalLength_ - byteOffset;
  const auto count = static_cast<std::uint32_t>(std::min<std::uint64_t>(capacity_, left));
  // The window begins on a whole byte: for bit 1003 it starts at byte 125, windowStart_ is 1000
  // and the wanted bit is bit 3 of the window.
  windowStart_ = std::uint64_t{byteOffset} * 8;
  // If the callback throws, the window must count as empty, because its bytes may be partly
  // overwritten.
  bitLength_ = 0;
  const std::uint32_t delivered = fill_(buffer_.get(), byteOffset, count, userData_);
  bitLength_ = std::uint64_t{std::min(delivered, count)} * 8;
}

void CStreamingPackedBitBuffer::Read(std::uint32_t& value, unsigned width) {
  SEARCHINDEX_FORMAT_CHECK(width <= kMaxWidth, "a bit field wider than 32 bits");
  const std::uint64_t at = position_;
  SEARCHINDEX_FORMAT_CHECK(FitsWithin(at, width, std::uint64_t{totalLength_} * 8), "a read past the stream's end");
  // At the stream's end there is no byte left to fetch, so an empty field returns before any
  // refill.
  if (width == 0) {
    value = 0;
    return;
  }
  if (at < windowStart_ || !FitsWithin(at - windowStart_, width, bitLength_)) {
    // After a refill the field starts up to 7 bits into the window, so width + 7 bits must fit. A
    // 4-byte window meeting a 32-bit field (40 > 32) grows to 32 / 8 + 2 = 6 bytes.
    if (width + 8 > std::uint64_t{capacity_} * 8) Reallocate(width / 8 + 2, capacity_);
    Refill(at);
    SEARCHINDEX_FORMAT_CHECK(FitsWithin(at - windowStart_, width, bitLength_),
                             "the stream delivered fewer bytes than it holds");
  }
  value = Extract(at - windowStart_, width);
  position_ = at + width;
}

void CStreamingPackedBitBuffer::ReadAt(std::uint64_t bitPosition, std::uint32_t& value, unsigned width) {
  // Inside the window the position never moves, so there is nothing to put back.
  if (ReadInWindow(bitPosition, value, width)) return;
  // Never marked done: the position goes back whether or not the read succeeds.
  BitPositionRestorer restore(*this);
  position_ = bitPosition;
  Read(value, width);
}

// The value 5 is stored as the bits 1, 1, 0 and then v = 1 in two bits: ones is 2, and 4 + 1 = 5.
// The value 1 is a lone zero bit, followed by a read of width 0.
std::uint32_t ReadGammaCode(CPackedBitBuffer& buffer) {
  BitPositionRestorer restore(buffer);
  unsigned ones = 0;
  for (std::uint32_t bit = 1;;) {
    buffer.Read(bit, 1);
    if (bit == 0) break;
    // 2^32 and above cannot be a 32-bit value.
    SEARCHINDEX_FORMAT_CHECK(++ones < kMaxWidth, "a gamma code above 32 bits");
  }
  std::uint32_t low = 0;
  buffer.Read(low, ones);
  restore.done();
  return static_cast<std::uint32_t>((std::uint64_t{1} << ones) + low);
}

// The value 10 has length 4 and v = 2 in three bits: 8 + 2 = 10. A gamma code is at least 1, so
// length - 1 cannot wrap. The restorer here also undoes a length that was read before the low bits
// failed.
std::uint32_t ReadDeltaCode(CPackedBitBuffer& buffer) {
  BitPositionRestorer restore(buffer);
  const std::uint32_t length = ReadGammaCode(buffer);
  SEARCHINDEX_FORMAT_CHECK(length <= kMaxWidth, "a delta code above 32 bits");
  std::uint32_t low = 0;
  buffer.Read(low, length - 1);
  restore.done();
  return static_cast<std::uint32_t>((std::uint64_t{1} << (length - 1)) + low);
}

}  // namespace SearchUtil
