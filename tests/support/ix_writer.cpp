/*
 * Builds index files and their parts as byte vectors for tests. Level maps are bit-coded records
 * behind a byte-aligned header, and IxWriter places ready-made records after a directory of names.
 * Positions not yet known while writing are reserved as 32-bit slots and patched later, so the
 * order of writes in build() is the layout of the file.
 */
#include "support/ix_writer.h"

#include <stdexcept>

#include "support/bit_writer.h"
#include "support/byte_writer.h"
#include "support/vzcs_writer.h"

namespace vestamar::test {
namespace {

// The 8-byte record header, the body, the bit stream; the length counts all.
Bytes levelMapRecord(std::uint16_t version, const Bytes& body, const BitWriter& bits) {
  ByteWriter w;
  // The 8 is this header itself: two 16-bit fields and the 32-bit length.
  w.u16(0).u16(version).u32(static_cast<std::uint32_t>(8 + body.size() + bits.data().size()));
  w.bytes(body).bytes(bits.data());
  return w.take();
}

}  // namespace

Bytes levelMapRecord1(std::uint16_t from, std::uint16_t to, const LevelMapEntries& entries) {
  ByteWriter body;
  body.u16(static_cast<std::uint16_t>(entries.size())).u16(from).u16(to);
  BitWriter bits;
  // Gamma and delta codes start at 1, so both values are shifted up by one to make zero writable.
  for (const auto& [unit, offset] : entries) bits.gamma(unit + 1).delta(offset + 1);
  return levelMapRecord(1, body.data(), bits);
}

Bytes levelMapRecord2(const std::string& name, std::uint8_t width, const LevelMapEntries& entries,
                      std::optional<std::uint32_t> count) {
  const std::uint32_t base = entries.empty() ? 0 : entries.front().first;
  ByteWriter body;
  body.varint(count.value_or(static_cast<std::uint32_t>(entries.size()))).varint(base).u8(width).varString(name);
  BitWriter bits;
  std::size_t i = 0;
  std::uint32_t previousUnit = base;
  while (i < entries.size()) {
    const std::uint32_t unit = entries[i].first;
    std::size_t end = i;
    while (end < entries.size() && entries[end].first == unit) ++end;
    // The first unit is already stored as base, so only later ones write a step. Units 5, 5, 9
    // give base 5 and a group of 2, then step 4 and a group of 1.
    if (i != 0) {
      if (unit <= previousUnit) throw std::invalid_argument("level map units must increase");
      bits.delta(unit - previousUnit);
    }
    bits.gamma(static_cast<std::uint32_t>(end - i));
    std::uint32_t offset = 0;
    for (std::size_t k = i; k < end; ++k) {
      // Offsets restart from 0 in each group and are stored as differences: 3 and 10 become 3 and
      // 7. They must not decrease within a group, and width has to hold the largest difference.
      bits.bits(entries[k].second - offset, width);
      offset = entries[k].second;
    }
    previousUnit = unit;
    i = end;
  }
  return levelMapRecord(2, body.data(), bits);
}

Bytes lookupRecord(const std::vector<std::u16string>& entries) {
  ByteWriter w;
  w.u32(static_cast<std::uint32_t>(entries.size()));
  // The stored size counts 16-bit units, not bytes.
  for (const std::u16string& entry : entries) w.u16(static_cast<std::uint16_t>(entry.size())).utf16(entry);
  return w.take();
}

Bytes indexHeader(const IndexHeader& header) {
  if (header.signature.size() != 2) throw std::invalid_argument("a signature has two letters");
  ByteWriter w;
  w.text(header.signature).u16(header.version).u32(header.length).u32(header.flags).u32(header.optionWord);
  w.u8(header.options).fixedName(header.name, 10);
  return w.take();
}

Bytes IxWriter::build() const {
  ByteWriter w;
  w.u16(signature_).u16(version_);
  const ByteWriter::Slot length = w.slot32();
  w.u16(subTableCount_.value_or(static_cast<std::uint16_t>(subIndexes_.size())));
  w.u16(levelCount_.value_or(static_cast<std::uint16_t>(levels_.size())));
  w.u16(mapCount_.value_or(static_cast<std::uint16_t>(maps_.size())));
  // Bit 0 announces the field names. Only version 3 stores the flags, though the names are written
  // for any version.
  const std::uint32_t flags = flags_ | (fieldNames_ ? 1u : 0u);
  if (version_ == 3) w.u32(flags);
  std::vector<ByteWriter::Slot> offsets;
  for (const auto& [name, record] : subIndexes_) {
    w.fixedName(name, 10);
    offsets.push_back(w.slot32());
  }
  for (std::uint32_t count : levels_) w.u32(count);
  for (const Bytes& map : maps_) w.bytes(map);
  if (fieldNames_) {
    w.varint(static_cast<std::uint32_t>(fieldNames_->size()));
    for (const std::string& name : *fieldNames_) w.varString(name);
  }
  for (std::size_t i = 0; i < subIndexes_.size(); ++i) {
    // The directory slot gets the position reached after the levels, maps and field names.
    w.patchHere(offsets[i]);
    w.bytes(subIndexes_[i].second);
  }
  // Patched last, so that the length covers the whole file.
  w.patchHere(length);
  return w.take();
}

Bytes IxWriter::buildVzcs(VzcsLayout layout) const { return writeVzcs(build(), layout); }

}  // namespace vestamar::test
