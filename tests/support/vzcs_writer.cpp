/*
 * Produces "VZCS" files whose blocks are separate zlib streams found through a table of offsets
 * and compressed sizes. writeVzcs packs real content; writeClaimingVzcs packs one block under a
 * header that may claim far more. Both reserve table entries first and patch them once a block's
 * place and size are known.
 */
#include "support/vzcs_writer.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

#include "support/byte_writer.h"

namespace vestamar::test {

std::vector<std::uint8_t> writeVzcs(const std::vector<std::uint8_t>& content, VzcsLayout layout) {
  if (layout.prefixLength > content.size()) throw std::invalid_argument("prefix longer than the content");
  const std::size_t blockSize = std::size_t{1} << layout.blockShift;
  const std::size_t rest = content.size() - layout.prefixLength;
  // Rounds up: with 4096-byte blocks, a rest of 4097 gives 4096 / 4096 + 1 = 2. Zero is handled
  // apart because rest - 1 would wrap around.
  const std::size_t blockCount = rest == 0 ? 0 : (rest - 1) / blockSize + 1;

  ByteWriter w;
  w.tag("VZCS").u32(0).u32(24).u64(content.size()).u32(layout.blockShift).u32(0);
  // The table starts after 12 bytes of lead, 24 of header and the stored prefix.
  w.u64(12 + 24 + layout.prefixLength);
  w.bytes(content.data(), layout.prefixLength);
  std::vector<ByteWriter::Slot> offsets, sizes;
  for (std::size_t i = 0; i < blockCount; ++i) {
    offsets.push_back(w.slot64());
    sizes.push_back(w.slot32());
  }
  for (std::size_t i = 0; i < blockCount; ++i) {
    const std::size_t begin = layout.prefixLength + i * blockSize;
    // The last block may be shorter than blockSize.
    const std::size_t size = std::min(blockSize, content.size() - begin);
    std::vector<std::uint8_t> packed(::compressBound(size));
    uLongf packedSize = packed.size();
    if (::compress2(packed.data(), &packedSize, content.data() + begin, size, Z_BEST_COMPRESSION) != Z_OK)
      throw std::runtime_error("compress2 failed");
    w.patchHere(offsets[i]);
    w.patch(sizes[i], packedSize);
    w.bytes(packed.data(), packedSize);
  }
  return w.take();
}

std::vector<std::uint8_t> writeClaimingVzcs(const std::vector<std::uint8_t>& firstBlock, std::uint32_t claimedLength,
                                            std::uint32_t blockShift) {
  const std::uint64_t blockSize = std::uint64_t{1} << blockShift;
  const std::uint64_t blockCount = claimedLength == 0 ? 0 : (claimedLength - 1) / blockSize + 1;
  ByteWriter w;
  w.tag("VZCS").u32(0).u32(24).u64(claimedLength).u32(blockShift).u32(0).u64(36);
  ByteWriter::Slot offset = w.slot64();
  ByteWriter::Slot size = w.slot32();
  // Entries after block 0 are 12 zero bytes. A claim of 1000000 bytes with shift 12 makes 245
  // blocks, so the table takes 2940 bytes.
  for (std::uint64_t i = 1; i < blockCount; ++i) w.u64(0).u32(0);
  std::vector<std::uint8_t> packed(::compressBound(firstBlock.size()));
  uLongf packedSize = packed.size();
  if (::compress2(packed.data(), &packedSize, firstBlock.data(), firstBlock.size(), Z_BEST_COMPRESSION) != Z_OK)
    throw std::runtime_error("compress2 failed");
  w.patchHere(offset);
  w.patch(size, packedSize);
  w.bytes(packed.data(), packedSize);
  return w.take();
}

}  // namespace vestamar::test
