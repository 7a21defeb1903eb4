// Writer of the search index's bit streams for tests: values of 1 to 32 bits
// packed least significant bit first, and gamma and delta codes, exactly as
// searchindex/packed_bit_buffer.h reads them.
#pragma once

#include <cstdint>
#include <vector>

namespace vestamar::test {

class BitWriter {
 public:
  // The low `width` bits of value (width 0 to 32), first bit the lowest.
  BitWriter& bits(std::uint32_t value, unsigned width);
  // `count` one-bits, for codes no writer would produce.
  BitWriter& ones(unsigned count);
  // value >= 1.
  BitWriter& gamma(std::uint32_t value);
  BitWriter& delta(std::uint32_t value);

  std::uint64_t bitLength() const { return bitLength_; }
  // The bytes so far, the last one padded with zero bits.
  const std::vector<std::uint8_t>& data() const { return bytes_; }

 private:
  void bit(bool set);

  std::vector<std::uint8_t> bytes_;
  std::uint64_t bitLength_ = 0;
};

}  // namespace vestamar::test
