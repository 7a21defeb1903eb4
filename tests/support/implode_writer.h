// Encoder of the PKWare "implode" format for tests. ImplodeStream writes the
// bit stream item by item (also streams no encoder would make); implode()
// compresses a buffer greedily with literals and copies.
#pragma once

#include <cstdint>
#include <vector>

namespace vestamar::test {

class ImplodeStream {
 public:
  // Header bytes as given: literal coding (0 plain, 1 Huffman-coded) and
  // dictionary size code (4, 5 or 6 for 1024, 2048 or 4096 bytes).
  ImplodeStream(std::uint8_t literalCoding = 0, std::uint8_t dictionaryCode = 6);

  ImplodeStream& literal(std::uint8_t byte);
  // A copy of `length` (2 to 518) bytes from `distance` bytes back (1 to 256
  // for length 2, else up to the dictionary size).
  ImplodeStream& copy(unsigned length, unsigned distance);
  // The end code, then the last partial byte.
  std::vector<std::uint8_t> finish();
  // The bytes so far without an end code, for cut-short streams.
  std::vector<std::uint8_t> unfinished() const;

 private:
  void put(std::uint32_t value, int count);
  void putCode(std::uint32_t code, int length);
  void putLength(unsigned length);

  std::uint8_t literalCoding_;
  std::uint8_t dictionaryCode_;
  std::vector<std::uint8_t> bytes_;
  std::uint32_t bitBuffer_ = 0;
  int bitCount_ = 0;
};

struct ImplodeOptions {
  std::uint8_t literalCoding = 0;
  std::uint8_t dictionaryCode = 6;
  bool copies = true;
};

std::vector<std::uint8_t> implode(const std::vector<std::uint8_t>& data, ImplodeOptions options = {});

}  // namespace vestamar::test
