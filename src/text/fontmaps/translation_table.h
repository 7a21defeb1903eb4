// One direction of a symbol-font map: a byte trie from input sequences to
// output bytes. Decoding tables take 8-bit text to 16-bit units, encoding
// tables 16-bit units (read as their two little-endian bytes) to bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace input {
class File;
}

namespace fontmap {

struct TrieEntry {
  std::uint16_t childCount = 0;
  std::uint16_t firstChild = 0;
  std::uint16_t outputOffset = 0;  // into the blob; kNoOutput: the node writes nothing
  std::uint8_t key = 0;
  std::uint8_t reserved = 0;
};

inline constexpr std::uint16_t kNoOutput = 0xFFFF;
inline constexpr std::uint16_t kWideInput = 1;
inline constexpr std::uint16_t kWideOutput = 2;

// What a table writes for input it has no entry for.
struct UnmappedDefaults {
  std::uint16_t unit = 0;  // 16-bit output; 0: the input itself; 0xFFFF (8-bit input): drop
  std::uint8_t byte = 0;   // 8-bit output; 0: the input itself; 255 (16-bit input): drop
};

class TranslationTable {
 public:
  // Reads flags, top-level count, entry count, the entries, the blob length
  // and the blob. Read errors pass through.
  void read(input::File& file);

  // Why the table cannot be walked safely (an entry or output outside the
  // table, or the wrong direction), or nothing when it is sound.
  std::optional<std::string> fault(std::uint16_t expectedFlags) const;

  std::uint16_t flags() const { return flags_; }
  bool wideInput() const { return (flags_ & kWideInput) != 0; }
  bool wideOutput() const { return (flags_ & kWideOutput) != 0; }

  // Translates `inBytes` bytes of input (stopping early at a zero byte or,
  // for 16-bit input, a zero unit) into at most `outCapacity` bytes of
  // output, longest match first; answers the output bytes written. No
  // terminator is written here.
  std::size_t translate(const std::uint8_t* in, std::size_t inBytes, std::uint8_t* out, std::size_t outCapacity,
                        const UnmappedDefaults& defaults) const;

 private:
  // The deepest node with output along the path matching `in`, and its depth.
  const TrieEntry* longestMatch(const std::uint8_t* in, std::size_t available, std::size_t& depth) const;
  const TrieEntry* findKey(std::size_t first, std::size_t count, std::uint8_t key) const;

  std::uint16_t flags_ = 0;
  std::uint16_t topLevelCount_ = 0;
  std::vector<TrieEntry> entries_;
  std::vector<std::uint8_t> blob_;
};

}  // namespace fontmap
