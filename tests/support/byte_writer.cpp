/*
 * Appends numbers, texts and padding to a growing byte vector. Wider numbers are split by shifts
 * down to single bytes, so the result does not depend on the machine's byte order. Appending calls
 * return the writer and can be chained; a value not yet known is reserved as zeros and later
 * overwritten in place.
 */
#include "support/byte_writer.h"

#include <stdexcept>

namespace vestamar::test {

ByteWriter& ByteWriter::u8(std::uint8_t v) {
  data_.push_back(v);
  return *this;
}

ByteWriter& ByteWriter::u16(std::uint16_t v) { return u8(static_cast<std::uint8_t>(v)).u8(static_cast<std::uint8_t>(v >> 8)); }

ByteWriter& ByteWriter::u32(std::uint32_t v) {
  return u16(static_cast<std::uint16_t>(v)).u16(static_cast<std::uint16_t>(v >> 16));
}

ByteWriter& ByteWriter::u64(std::uint64_t v) {
  return u32(static_cast<std::uint32_t>(v)).u32(static_cast<std::uint32_t>(v >> 32));
}

ByteWriter& ByteWriter::u16be(std::uint16_t v) {
  return u8(static_cast<std::uint8_t>(v >> 8)).u8(static_cast<std::uint8_t>(v));
}

ByteWriter& ByteWriter::u32be(std::uint32_t v) {
  return u16be(static_cast<std::uint16_t>(v >> 16)).u16be(static_cast<std::uint16_t>(v));
}

// The source must not lie in this writer's own buffer, which may move as it grows.
ByteWriter& ByteWriter::bytes(const void* data, size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  data_.insert(data_.end(), p, p + size);
  return *this;
}

// 300 is 0x12C: the first byte is 0xAC, the low seven bits with the high bit set, and the second
// is 300 >> 7 = 2. Zero still takes one byte.
ByteWriter& ByteWriter::varint(std::uint32_t v) {
  while (v >= 0x80) {
    u8(static_cast<std::uint8_t>(v | 0x80));
    v >>= 7;
  }
  return u8(static_cast<std::uint8_t>(v));
}

ByteWriter& ByteWriter::varString(std::string_view utf8) {
  return varint(static_cast<std::uint32_t>(utf8.size())).text(utf8);
}

ByteWriter& ByteWriter::varWideString(std::u16string_view s) {
  return varint(static_cast<std::uint32_t>(s.size())).utf16(s);
}

ByteWriter& ByteWriter::varRange(std::uint32_t startArticle, std::uint32_t startOffset, std::uint32_t endArticle,
                                 std::uint32_t endOffset) {
  return varint(startArticle).varint(startOffset).varint(endArticle).varint(endOffset);
}

ByteWriter& ByteWriter::varintArray(const std::vector<std::uint32_t>& values) {
  varint(static_cast<std::uint32_t>(values.size()));
  for (std::uint32_t v : values) varint(v);
  return *this;
}

ByteWriter& ByteWriter::tag(std::string_view fourCharacters) {
  if (fourCharacters.size() != 4) throw std::invalid_argument("a tag has four characters");
  return text(fourCharacters);
}

ByteWriter& ByteWriter::utf16(std::u16string_view s, bool terminated) {
  for (char16_t c : s) u16(static_cast<std::uint16_t>(c));
  if (terminated) u16(0);
  return *this;
}

ByteWriter& ByteWriter::fixedName(std::string_view name, size_t width) {
  // Cutting first keeps the subtraction below from wrapping. A name that fills the width gets no
  // zero after it.
  name = name.substr(0, width);
  text(name);
  return zeros(width - name.size());
}

ByteWriter& ByteWriter::fixedName16(std::u16string_view name, size_t width) {
  name = name.substr(0, width);
  utf16(name);
  // The width counts units of two bytes each.
  return zeros(2 * (width - name.size()));
}

ByteWriter& ByteWriter::zeros(size_t count) {
  data_.insert(data_.end(), count, 0);
  return *this;
}

ByteWriter& ByteWriter::align(size_t alignment) {
  // Counts from the start of this writer's data: size 10 with alignment 4 adds 2 zeros. An
  // alignment of 0 or 1 adds nothing and does not reach the modulo.
  if (alignment > 1 && data_.size() % alignment != 0) zeros(alignment - data_.size() % alignment);
  return *this;
}

// Holds an offset, not a pointer, so the slot stays good when the vector reallocates.
ByteWriter::Slot ByteWriter::reserve(size_t width) {
  Slot slot{data_.size(), width};
  zeros(width);
  return slot;
}

void ByteWriter::patch(Slot slot, std::uint64_t value) {
  if (slot.offset + slot.width > data_.size()) throw std::out_of_range("slot outside the written bytes");
  // Low byte first; bits of the value beyond the slot's width are dropped.
  for (size_t i = 0; i < slot.width; ++i) data_[slot.offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace vestamar::test
