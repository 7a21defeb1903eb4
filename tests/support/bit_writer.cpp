/*
 * Packs bit fields into bytes, lowest bit first, and builds gamma and delta codes from them. The
 * byte vector and the bit length move together: a length divisible by 8 means there is no partly
 * filled byte, so the next write must append one.
 */
#include "support/bit_writer.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace vestamar::test {

void BitWriter::bit(bool set) {
  if (bitLength_ % 8 == 0) bytes_.push_back(0);
  if (set) bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | 1u << (bitLength_ % 8));
  ++bitLength_;
}

BitWriter& BitWriter::bits(std::uint32_t value, unsigned width) {
  if (width > 32) throw std::invalid_argument("a bit field has at most 32 bits");
  // A byte's worth at a time: index builders write millions of fields.
  std::uint64_t rest = width == 32 ? value : value & ((std::uint64_t{1} << width) - 1);
  while (width > 0) {
    const unsigned used = static_cast<unsigned>(bitLength_ % 8);
    if (used == 0) bytes_.push_back(0);
    const unsigned take = std::min(width, 8 - used);
    // With 6 bits used, the 5-bit value 10110 puts its low 10 into this byte and 101 into the
    // next.
    bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | (rest & ((1u << take) - 1)) << used);
    rest >>= take;
    width -= take;
    bitLength_ += take;
  }
  return *this;
}

BitWriter& BitWriter::ones(unsigned count) {
  for (unsigned i = 0; i < count; ++i) bit(true);
  return *this;
}

BitWriter& BitWriter::gamma(std::uint32_t value) {
  if (value == 0) throw std::invalid_argument("gamma codes start at 1");
  const unsigned high = static_cast<unsigned>(std::bit_width(value)) - 1;
  // One-bits count the bits below the leading one, and a zero ends them: 5 is written as 1 1 0,
  // then 1 0.
  ones(high);
  bit(false);
  return bits(value, high);  // the bits below the leading one
}

BitWriter& BitWriter::delta(std::uint32_t value) {
  if (value == 0) throw std::invalid_argument("delta codes start at 1");
  const auto length = static_cast<std::uint32_t>(std::bit_width(value));
  // The bit count goes first as a gamma code: 5 has 3 bits, so 1 0 1, then its lower bits 1 0.
  gamma(length);
  return bits(value, length - 1);
}

}  // namespace vestamar::test
