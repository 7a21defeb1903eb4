/*
 * Loads a byte trie from a file and converts text with it. The walk in translate trusts the
 * indexes and offsets it finds, so after read the table must pass fault before it is used. At each
 * input position translate asks longestMatch for an entry, which goes down one level per input
 * byte and finds the child with findKey. Input without a match is handled by the caller's
 * defaults.
 */
#include "text/fontmaps/translation_table.h"

#include <algorithm>
#include <cstring>

#include "files/input/read_values.h"

namespace fontmap {

// A translation table, little-endian:
//
//   offset | size | meaning
//   -------+------+-----------------------------------------------------
//        0 |    2 | flags: kWideInput, kWideOutput
//        2 |    2 | count of the top-level entries (the first ones)
//        4 |    2 | entry count n
//        6 |  8*n | entries: child count, first child, output offset
//          |      | (16 bits each), key byte, reserved byte
//    6+8*n |    2 | blob length b
//    8+8*n |    b | blob: outputs, each a length byte then its bytes
void TranslationTable::read(input::File& file) {
  // Three 16-bit fields and two single bytes make 8.
  constexpr std::size_t kEntryBytes = 8;
  flags_ = input::ReadValue<std::uint16_t>(file);
  topLevelCount_ = input::ReadValue<std::uint16_t>(file);
  const auto entryCount = input::ReadValue<std::uint16_t>(file);
  input::CheckItemCount(file, entryCount, kEntryBytes);
  entries_.clear();
  entries_.reserve(entryCount);
  for (std::uint16_t i = 0; i < entryCount; ++i) {
    TrieEntry e;
    // Fields are read one by one in file order, so the struct's layout in memory need not match
    // the file.
    e.childCount = input::ReadValue<std::uint16_t>(file);
    e.firstChild = input::ReadValue<std::uint16_t>(file);
    e.outputOffset = input::ReadValue<std::uint16_t>(file);
    e.key = input::ReadValue<std::uint8_t>(file);
    e.reserved = input::ReadValue<std::uint8_t>(file);
    entries_.push_back(e);
  }
  blob_ = input::ReadArray<std::uint8_t>(file, input::ReadValue<std::uint16_t>(file));
}

std::optional<std::string> TranslationTable::fault(std::uint16_t expectedFlags) const {
  // Only the two direction bits count. With kWideOutput (2) expected, flags 6 pass because 6 & 3
  // is 2, while flags 3 fail.
  if ((flags_ & (kWideInput | kWideOutput)) != expectedFlags)
    return "flags " + std::to_string(flags_) + " do not fit the table's direction";
  const std::size_t count = entries_.size();
  if (topLevelCount_ > count) return "top-level count " + std::to_string(topLevelCount_) + " exceeds the entries";
  for (std::size_t i = 0; i < count; ++i) {
    const TrieEntry& e = entries_[i];
    // First child 5 with 3 children needs at least 8 entries. A node without children may hold any
    // first child, since the walk stops at a count of 0 before using it.
    if (e.childCount != 0 && std::size_t{e.firstChild} + e.childCount > count)
      return "entry " + std::to_string(i) + " has children outside the table";
    if (e.outputOffset != kNoOutput) {
      // The offset is tested first because the second test reads the length byte there. Offset 10
      // with length byte 4 needs a blob of at least 15 bytes.
      if (e.outputOffset >= blob_.size() || std::size_t{e.outputOffset} + 1 + blob_[e.outputOffset] > blob_.size())
        return "entry " + std::to_string(i) + " has output outside the blob";
    }
  }
  return std::nullopt;
}

const TrieEntry* TranslationTable::findKey(std::size_t first, std::size_t count, std::uint8_t key) const {
  const auto begin = entries_.begin() + static_cast<std::ptrdiff_t>(first);
  const auto end = begin + static_cast<std::ptrdiff_t>(count);
  // The binary search requires siblings to be stored in ascending key order; in an unsorted group
  // it could miss a key that is present.
  const auto it = std::lower_bound(begin, end, key, [](const TrieEntry& e, std::uint8_t k) { return e.key < k; });
  return it != end && it->key == key ? &*it : nullptr;
}

const TrieEntry* TranslationTable::longestMatch(const std::uint8_t* in, std::size_t available,
                                                std::size_t& depth) const {
  const TrieEntry* best = nullptr;
  std::size_t first = 0;
  std::size_t count = topLevelCount_;
  for (std::size_t level = 0; level < available && count != 0; ++level) {
    const TrieEntry* node = findKey(first, count, in[level]);
    if (node == nullptr) break;
    // The walk goes on past a match in search of a longer one and falls back to the last node with
    // output. If "a" and "abc" have output, the input "abd" gives the node for "a" and depth 1.
    // Without a match, depth is left untouched.
    if (node->outputOffset != kNoOutput) {
      best = node;
      depth = level + 1;
    }
    first = node->firstChild;
    count = node->childCount;
  }
  return best;
}

std::size_t TranslationTable::translate(const std::uint8_t* in, std::size_t inBytes, std::uint8_t* out,
                                        std::size_t outCapacity, const UnmappedDefaults& defaults) const {
  const std::size_t inWidth = wideInput() ? 2 : 1;
  const std::size_t outWidth = wideOutput() ? 2 : 1;
  std::size_t read = 0;
  std::size_t written = 0;
  auto putUnit = [&](std::uint16_t value) {
    if (outWidth == 2) {
      if (written + 2 > outCapacity) return;
      out[written++] = static_cast<std::uint8_t>(value & 0xFF);
      out[written++] = static_cast<std::uint8_t>(value >> 8);
    } else if (written < outCapacity) {
      out[written++] = static_cast<std::uint8_t>(value);
    }
  };

  // Needs a whole input unit and room for a whole output unit, so an odd last byte of 16-bit input
  // is ignored.
  while (read + inWidth <= inBytes && written + outWidth <= outCapacity) {
    const std::uint16_t character =
        inWidth == 2 ? static_cast<std::uint16_t>(in[read] | in[read + 1] << 8) : in[read];
    if (character == 0) break;

    std::size_t depth = 0;
    if (const TrieEntry* match = longestMatch(in + read, inBytes - read, depth)) {
      const std::uint8_t* output = blob_.data() + match->outputOffset;
      // Output that does not fit is cut short, yet its input still counts as read. For 16-bit
      // output, 5 free bytes and a length of 6 give 5, then 4 after rounding down to whole units.
      std::size_t length = std::min<std::size_t>(output[0], outCapacity - written);
      if (outWidth == 2) length &= ~std::size_t{1};  // whole units only
      std::memcpy(out + written, output + 1, length);
      written += length;
      // A match has a depth of at least 1, so the loop always moves forward.
      read += depth;
      continue;
    }

    read += inWidth;
    // The drop marker depends on the input width, not the output width: the byte default 255 for
    // 16-bit input, the unit default 0xFFFF for 8-bit input. When 16-bit input goes to bytes, the
    // default replaces only characters from 0x100 up: 0x2022 with default 63 gives 63, with
    // default 0 its low byte 0x22, and 0x41 stays 0x41 either way.
    if (inWidth == 2) {
      if (defaults.byte == 255) continue;
      if (outWidth == 2)
        putUnit(defaults.unit != 0 ? defaults.unit : character);
      else
        putUnit(character >= 0x100 && defaults.byte != 0 ? defaults.byte : character & 0xFF);
    } else {
      if (defaults.unit == 0xFFFF) continue;
      // With unit default 0, byte 0xE9 becomes unit 0x00E9; any other default replaces every
      // unmapped byte.
      if (outWidth == 2)
        putUnit(defaults.unit != 0 ? defaults.unit : character);
      else
        putUnit(defaults.byte != 0 ? defaults.byte : character);
    }
  }
  return written;
}

}  // namespace fontmap
