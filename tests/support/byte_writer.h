// Little-endian byte writer for building binary fixtures of the engine's file
// formats in tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vestamar::test {

class ByteWriter {
 public:
  // A place written as zero now and patched later, for offsets and lengths
  // that are known only after what follows has been written.
  struct Slot {
    size_t offset;
    size_t width;
  };

  ByteWriter& u8(std::uint8_t v);
  ByteWriter& u16(std::uint16_t v);
  ByteWriter& u32(std::uint32_t v);
  ByteWriter& u64(std::uint64_t v);
  ByteWriter& i8(std::int8_t v) { return u8(static_cast<std::uint8_t>(v)); }
  ByteWriter& i16(std::int16_t v) { return u16(static_cast<std::uint16_t>(v)); }
  ByteWriter& i32(std::int32_t v) { return u32(static_cast<std::uint32_t>(v)); }
  ByteWriter& i64(std::int64_t v) { return u64(static_cast<std::uint64_t>(v)); }
  // Big-endian forms, for the few fields stored that way.
  ByteWriter& u16be(std::uint16_t v);
  ByteWriter& u32be(std::uint32_t v);

  ByteWriter& bytes(const void* data, size_t size);
  ByteWriter& bytes(const std::vector<std::uint8_t>& data) { return bytes(data.data(), data.size()); }
  // 8-bit text as it stands, no terminator.
  ByteWriter& text(std::string_view s) { return bytes(s.data(), s.size()); }
  // Four-character tag such as "RIFF"; must be exactly four characters.
  ByteWriter& tag(std::string_view fourCharacters);
  // 16-bit text (UTF-16LE), with or without a terminating zero unit.
  ByteWriter& utf16(std::u16string_view s, bool terminated = false);
  // 8-bit name zero-padded (or cut) to exactly `width` bytes.
  ByteWriter& fixedName(std::string_view name, size_t width);
  // 16-bit name zero-padded (or cut) to exactly `width` units.
  ByteWriter& fixedName16(std::u16string_view name, size_t width);
  ByteWriter& zeros(size_t count);

  // The search index encodings (described in searchindex/index_file.h).
  // A varint: 7 bits a byte, lowest group first, high bit on all but the last.
  ByteWriter& varint(std::uint32_t v);
  // Varint byte count, then the UTF-8 bytes as they stand.
  ByteWriter& varString(std::string_view utf8);
  // Varint unit count, then UTF-16LE units.
  ByteWriter& varWideString(std::u16string_view s);
  // Four varints: start article, start offset, end article, end offset.
  ByteWriter& varRange(std::uint32_t startArticle, std::uint32_t startOffset, std::uint32_t endArticle,
                       std::uint32_t endOffset);
  // Varint count, then the values as varints.
  ByteWriter& varintArray(const std::vector<std::uint32_t>& values);
  // Pads with zeros until the size is a multiple of `alignment`.
  ByteWriter& align(size_t alignment);

  Slot slot32() { return reserve(4); }
  Slot slot16() { return reserve(2); }
  Slot slot64() { return reserve(8); }
  void patch(Slot slot, std::uint64_t value);
  // Patches the slot with the current size: "the offset of what comes next".
  void patchHere(Slot slot) { patch(slot, size()); }
  void patch32At(size_t offset, std::uint32_t value) { patch(Slot{offset, 4}, value); }

  size_t size() const { return data_.size(); }
  const std::vector<std::uint8_t>& data() const { return data_; }
  std::vector<std::uint8_t> take() { return std::move(data_); }

 private:
  Slot reserve(size_t width);
  std::vector<std::uint8_t> data_;
};

}  // namespace vestamar::test
