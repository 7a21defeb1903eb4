/*
 * Writes two containers of imploded data. The block form cuts the whole content into equal blocks
 * and puts a table of their imploded sizes ahead of the data. The stream form collects records one
 * by one, each with its own kind and size, and writes them out in build().
 */
#include "support/expanded_writer.h"

#include <algorithm>
#include <stdexcept>

#include "support/byte_writer.h"
#include "support/implode_writer.h"

namespace vestamar::test {

std::vector<std::uint8_t> writeBlockExpanded(const std::vector<std::uint8_t>& content, std::uint16_t blockSize,
                                             std::uint16_t version) {
  if (content.empty() || blockSize == 0) throw std::invalid_argument("a block-expanded file needs a block");
  // Rounds up: 5000 bytes in blocks of 4096 give 4999 / 4096 + 1 = 2 blocks, the last of 904
  // bytes. Content of exactly 4096 bytes gives one block whose last size is 4096, not 0.
  const std::size_t count = (content.size() - 1) / blockSize + 1;
  std::vector<std::vector<std::uint8_t>> blocks;
  for (std::size_t i = 0; i < count; ++i) {
    auto begin = content.begin() + static_cast<std::ptrdiff_t>(i * blockSize);
    auto end = content.begin() + static_cast<std::ptrdiff_t>(std::min(content.size(), (i + 1) * blockSize));
    blocks.push_back(implode(std::vector<std::uint8_t>(begin, end)));
  }
  ByteWriter w;
  // The block count and each imploded size are stored as 16-bit words, so the content must be
  // small enough for them to fit.
  w.u16(version).u16(blockSize).u16(static_cast<std::uint16_t>(count));
  w.u16(static_cast<std::uint16_t>(content.size() - (count - 1) * blockSize));
  for (const auto& block : blocks) w.u16(static_cast<std::uint16_t>(block.size()));
  for (const auto& block : blocks) w.bytes(block);
  return w.take();
}

StreamExpandedWriter& StreamExpandedWriter::stored(std::vector<std::uint8_t> data) {
  return raw(0, std::move(data));
}

StreamExpandedWriter& StreamExpandedWriter::imploded(const std::vector<std::uint8_t>& data) {
  return raw(1, implode(data));
}

StreamExpandedWriter& StreamExpandedWriter::raw(std::uint8_t kind, std::vector<std::uint8_t> bytes) {
  // The size word keeps its top bit for the last-record flag, which leaves 15 bits for the size.
  if (bytes.size() > 0x7FFF) throw std::invalid_argument("a record holds at most 32767 bytes");
  records_.push_back(Record{kind, std::move(bytes)});
  return *this;
}

std::vector<std::uint8_t> StreamExpandedWriter::build() const {
  ByteWriter w;
  w.u16(version_).u16(blockSize_);
  for (std::size_t i = 0; i < records_.size(); ++i) {
    // The flag is worked out here and not when a record is added, so it stays right if more
    // records follow an earlier build(). A last record of 5 bytes gets the size word 0x8005.
    const bool last = i + 1 == records_.size();
    w.u8(records_[i].kind).u16(static_cast<std::uint16_t>(records_[i].bytes.size() | (last ? 0x8000 : 0)));
    w.bytes(records_[i].bytes);
  }
  return w.take();
}

}  // namespace vestamar::test
