/*
 * Builds picture test data from the inside out: a picture stream, the run record that carries it,
 * and the bag and title chunks that store such streams. Counts and lengths come from the real
 * sizes unless the spec gives another value, so a test can store a number that disagrees with the
 * data after it. Each writer hands finished bytes or chunks to the next one out.
 */
#include "support/picture_stream_writer.h"

#include "support/expanded_writer.h"

namespace vestamar::test {

std::vector<std::uint8_t> pictureStream(const PictureStreamSpec& spec) {
  ByteWriter w;
  if (spec.signature) w.text("HS").u16(0);
  w.u16(spec.version).u16(spec.form);
  // The high byte of the form picks the parts: 0x01 writes an image with no length or hot spots,
  // 0x02 hot spots only, 0x04 length, image and hot spots.
  if ((spec.form >> 8) == 0x04) w.u32(spec.imageLength.value_or(static_cast<std::uint32_t>(spec.image.size())));
  if ((spec.form >> 8) != 0x02) w.bytes(spec.image);
  if ((spec.form >> 8) != 0x01) {
    w.u16(spec.hotSpotCount.value_or(static_cast<std::uint16_t>(spec.hotSpots.size())));
    for (const HotSpotRecord& hotSpot : spec.hotSpots) w.bytes(hotSpotRecord(hotSpot));
  }
  return w.take();
}

void writePictureRunRecord(ByteWriter& w, const RunHeaderSpec& header, const std::string& specification,
                           const std::vector<std::uint8_t>& stream) {
  writeRunHeader(w, header);
  w.u16(static_cast<std::uint16_t>(specification.size())).text(specification);
  // A non-empty specification takes the place of the picture, so `stream` is then dropped.
  if (specification.empty()) w.bytes(stream);
}

void writePictureRun(ByteWriter& w, const RunHeaderSpec& header, const std::string& specification,
                     const std::vector<std::uint8_t>& stream) {
  writeRunType(w, kPictureRunType);
  writePictureRunRecord(w, header, specification, stream);
}

ChunkSpec bagChunk(const std::vector<BagEntry>& entries, bool directory, std::uint16_t blockSize) {
  ChunkSpec bags("BAGS");
  if (directory) {
    ByteWriter dir;
    dir.u32(static_cast<std::uint32_t>(entries.size())).u32(0);
    for (const BagEntry& entry : entries) dir.u32(0).u32(0).fixedName(entry.name, 256);
    bags.add(ChunkSpec("bdir", "", dir.take()));
  }
  // Same order as the directory loop, so the nth name belongs to the nth "bagf" chunk.
  for (const BagEntry& entry : entries)
    bags.add(ChunkSpec("bagf", "", entry.stored ? *entry.stored : writeBlockExpanded(entry.content, blockSize)));
  return bags;
}

std::vector<std::uint8_t> titleChunkFile(const std::vector<ChunkSpec>& chunks) {
  ChunkFileWriter writer("GTTL");
  for (const ChunkSpec& chunk : chunks) writer.root().add(chunk);
  return writer.build();
}

}  // namespace vestamar::test
