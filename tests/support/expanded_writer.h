// Writers of the block-expanded and stream-expanded files for tests.
#pragma once

#include <cstdint>
#include <vector>

namespace vestamar::test {

// A block-expanded file of `content` in blocks of blockSize bytes, each
// imploded; the version word as given.
std::vector<std::uint8_t> writeBlockExpanded(const std::vector<std::uint8_t>& content, std::uint16_t blockSize,
                                             std::uint16_t version = 1);

// A stream-expanded file built record by record; the last record added gets
// the last-record flag.
class StreamExpandedWriter {
 public:
  explicit StreamExpandedWriter(std::uint16_t blockSize, std::uint16_t version = 1)
      : blockSize_(blockSize), version_(version) {}

  StreamExpandedWriter& stored(std::vector<std::uint8_t> data);
  // Implodes data (normally blockSize bytes).
  StreamExpandedWriter& imploded(const std::vector<std::uint8_t>& data);
  // A record of the given kind holding these bytes as they are.
  StreamExpandedWriter& raw(std::uint8_t kind, std::vector<std::uint8_t> bytes);

  std::vector<std::uint8_t> build() const;

 private:
  struct Record {
    std::uint8_t kind;
    std::vector<std::uint8_t> bytes;
  };
  std::uint16_t blockSize_;
  std::uint16_t version_;
  std::vector<Record> records_;
};

}  // namespace vestamar::test
