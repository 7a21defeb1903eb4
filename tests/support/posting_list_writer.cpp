/*
 * Packs documents and their hits into one bit stream behind a small byte header. A first pass over
 * the data finds the flags, the constants and the smallest bit widths; a second pass writes the
 * values with them. Both passes must compute deltas in the same way, or a value would not fit the
 * width stored for it.
 */
#include "support/posting_list_writer.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "support/bit_writer.h"
#include "support/byte_writer.h"

namespace vestamar::test {
namespace {

// Both tables are indexed by field in the order of shape.fields and fieldsOf, so all of these must
// change together.
constexpr std::uint16_t kPresentBits[] = {0x0080, 0x0100, 0x0200, 0x0800, 0x2000, 0x8000};
constexpr std::uint16_t kConstantBits[] = {0x0002, 0x0001, 0x0004, 0x0400, 0x1000, 0x4000};
// Widths and constants are stored with language before length.
constexpr int kStoredOrder[] = {1, 0, 2, 3, 4, 5};

std::array<std::uint32_t, 6> fieldsOf(const PostingHit& hit) {
  return {hit.length, hit.language, hit.field, hit.nameId, hit.subPosition, hit.subLength};
}

}  // namespace

// Counts the bits up to the highest one set: 5 gives 3, 16 gives 5. The test for 32 comes first
// because shifting a 32-bit value by 32 is undefined.
unsigned bitWidth(std::uint32_t value) {
  unsigned width = 0;
  while (width < 32 && (value >> width) != 0) ++width;
  return width;
}

Bytes writePostingList(std::span<const PostingDocument> documents, const PostingListShape& shape) {
  std::uint16_t flags = 0x0008;
  if (shape.documentDeltas) flags |= 0x0010;
  if (shape.positionDeltas) flags |= 0x0020;
  if (shape.feature) flags |= 0x0040;

  // The values as stored, and what decides widths and constants.
  std::array<bool, 6> constant{};
  std::array<std::uint32_t, 6> constantValue{};
  std::array<unsigned, 6> width{};
  unsigned positionWidth = 0, documentWidth = 0, hitCountWidth = 0;
  for (int f = 0; f < 6; ++f) {
    if (!shape.fields[f]) continue;
    flags |= kPresentBits[f];
    bool shared = shape.constants;
    bool first = true;
    for (const auto& document : documents) {
      for (const auto& hit : document.hits) {
        const std::uint32_t value = fieldsOf(hit)[f];
        if (first) constantValue[f] = value;
        shared = shared && value == constantValue[f];
        first = false;
        width[f] = std::max(width[f], bitWidth(value));
      }
    }
    // Without any hit `first` is still true, so an empty list gets no constants. If every hit has
    // length 5, the constant is 5 with width 3, and the hit records leave the length out.
    constant[f] = shared && !first;
    if (constant[f]) flags |= kConstantBits[f];
  }
  std::uint32_t previousDocument = 0;
  for (const auto& document : documents) {
    // The first document is measured whole even with deltas: numbers 100, 103, 110 are stored as
    // 100, 3, 7 and need 7 bits. The numbers must ascend, since a negative difference would wrap
    // to a huge value.
    documentWidth = std::max(documentWidth, bitWidth(shape.documentDeltas && &document != &documents.front()
                                                         ? document.number - previousDocument
                                                         : document.number));
    previousDocument = document.number;
    hitCountWidth = std::max(hitCountWidth, bitWidth(static_cast<std::uint32_t>(document.hits.size())));
    // Positions start again from 0 in each document, so its first hit is stored whole.
    std::uint32_t previousPosition = 0;
    for (const auto& hit : document.hits) {
      positionWidth = std::max(positionWidth, bitWidth(hit.position - (shape.positionDeltas ? previousPosition : 0)));
      previousPosition = hit.position;
    }
  }

  std::vector<std::uint32_t> levelCounts = shape.levelCounts;
  if (levelCounts.empty()) levelCounts.push_back(static_cast<std::uint32_t>(documents.size()));

  BitWriter bits;
  bits.bits(positionWidth, 5);
  // A constant field has its width written too, since the constant itself is stored below in that
  // many bits.
  for (const int f : kStoredOrder)
    if (shape.fields[f]) bits.bits(width[f], 5);
  bits.bits(documentWidth, 5).bits(hitCountWidth, 5);
  for (const int f : kStoredOrder)
    if (constant[f]) bits.bits(constantValue[f], width[f]);
  if (shape.version <= 1) {
    // Gamma codes start at 1. The default level count is the number of documents and the default
    // total is 0, so a version 1 list needs a total set, and level counts too if it has no
    // documents.
    for (const std::uint32_t count : levelCounts) {
      if (count == 0) throw std::invalid_argument("a version 1 list cannot store a count of 0");
      bits.gamma(count);
    }
    if (shape.total == 0) throw std::invalid_argument("a version 1 list cannot store a total of 0");
    bits.gamma(shape.total);
  }
  previousDocument = 0;
  for (const auto& document : documents) {
    bits.bits(
        shape.documentDeltas && &document != &documents.front() ? document.number - previousDocument : document.number,
        documentWidth);
    previousDocument = document.number;
    bits.bits(static_cast<std::uint32_t>(document.hits.size()), hitCountWidth);
    std::uint32_t previousPosition = 0;
    for (const auto& hit : document.hits) {
      bits.bits(hit.position - (shape.positionDeltas ? previousPosition : 0), positionWidth);
      previousPosition = hit.position;
      const auto values = fieldsOf(hit);
      for (int f = 0; f < 6; ++f)
        if (shape.fields[f] && !constant[f]) bits.bits(values[f], width[f]);
    }
  }

  ByteWriter w;
  w.u16(flags);
  if (shape.version > 1) {
    w.varint(static_cast<std::uint32_t>(documents.size()));
    for (const std::uint32_t count : levelCounts) w.varint(count);
    w.varint(shape.total);
  }
  // The header holds the size of the bit stream, so it can be written only after the last hit is
  // packed.
  w.varint(static_cast<std::uint32_t>(bits.data().size()));
  w.bytes(bits.data());
  return w.take();
}

}  // namespace vestamar::test
