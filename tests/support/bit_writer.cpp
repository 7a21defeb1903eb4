#include "support/bit_writer.h"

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
  for (unsigned i = 0; i < width; ++i) bit((value >> i) & 1);
  return *this;
}

BitWriter& BitWriter::ones(unsigned count) {
  for (unsigned i = 0; i < count; ++i) bit(true);
  return *this;
}

BitWriter& BitWriter::gamma(std::uint32_t value) {
  if (value == 0) throw std::invalid_argument("gamma codes start at 1");
  const unsigned high = static_cast<unsigned>(std::bit_width(value)) - 1;
  ones(high);
  bit(false);
  return bits(value, high);  // the bits below the leading one
}

BitWriter& BitWriter::delta(std::uint32_t value) {
  if (value == 0) throw std::invalid_argument("delta codes start at 1");
  const auto length = static_cast<std::uint32_t>(std::bit_width(value));
  gamma(length);
  return bits(value, length - 1);
}

}  // namespace vestamar::test
