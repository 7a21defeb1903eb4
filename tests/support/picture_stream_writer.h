// Writers of pictures for tests: picture streams (layout described at the
// top of src/layout/graphics/hgraph.h), picture run records (hgraph_run.h)
// and title chunk files with a bag of pictures (picture_bag.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/byte_writer.h"
#include "support/chunk_writer.h"
#include "support/hot_spot_writer.h"
#include "support/run_record_writer.h"

namespace vestamar::test {

inline constexpr std::uint16_t kPictureRunType = 97;
inline constexpr std::uint16_t kPictureImageToEnd = 0x0100;
inline constexpr std::uint16_t kPictureMetafile = 0x0200;
inline constexpr std::uint16_t kPictureImageWithLength = 0x0400;

struct PictureStreamSpec {
  bool signature = true;  // "HS" and two zero bytes
  std::uint16_t version = 1;
  std::uint16_t form = kPictureImageWithLength;
  std::vector<std::uint8_t> image;
  std::optional<std::uint32_t> imageLength;  // stored instead of the true one
  std::vector<HotSpotRecord> hotSpots;
  std::optional<std::uint16_t> hotSpotCount;  // stored instead of the true one
};

std::vector<std::uint8_t> pictureStream(const PictureStreamSpec& spec);

// The record after the type code: header, specification and, for an empty
// specification, the picture stream.
void writePictureRunRecord(ByteWriter& w, const RunHeaderSpec& header, const std::string& specification,
                           const std::vector<std::uint8_t>& stream = {});
// The same with the type code first.
void writePictureRun(ByteWriter& w, const RunHeaderSpec& header, const std::string& specification,
                     const std::vector<std::uint8_t>& stream = {});

struct BagEntry {
  std::string name;                   // written into the 256-byte field, cut to it
  std::vector<std::uint8_t> content;  // the expanded content (a picture stream)
  std::optional<std::vector<std::uint8_t>> stored;  // the "bagf" bytes instead of content expanded
};

// The "BAGS" chunk: "bdir" (when `directory`) and one "bagf" per entry,
// each entry's content block-expanded in blocks of blockSize.
ChunkSpec bagChunk(const std::vector<BagEntry>& entries, bool directory = true, std::uint16_t blockSize = 512);
// A title chunk file (form "GTTL") holding the chunks given.
std::vector<std::uint8_t> titleChunkFile(const std::vector<ChunkSpec>& chunks);

}  // namespace vestamar::test
