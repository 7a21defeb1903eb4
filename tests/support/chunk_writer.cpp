#include "support/chunk_writer.h"

#include <stdexcept>

#include "support/byte_writer.h"

namespace vestamar::test {
namespace {

struct RecordSlots {
  ByteWriter::Slot offset;
  ByteWriter::Slot length;
};

void writeTagOrForm(ByteWriter& w, const std::string& form) {
  if (form.empty())
    w.u32(0);
  else
    w.tag(form);
}

std::uint16_t countOf(const ChunkSpec& chunk) {
  return chunk.count ? *chunk.count : static_cast<std::uint16_t>(chunk.children.size());
}

void writeSubRecords(ByteWriter& w, const ChunkSpec& chunk, std::vector<RecordSlots>& slots) {
  for (const ChunkSpec& child : chunk.children) {
    w.tag(child.tag);
    writeTagOrForm(w, child.form);
    RecordSlots s;
    s.length = w.slot32();
    s.offset = w.slot32();
    w.u16(countOf(child));
    slots.push_back(s);
    writeSubRecords(w, child, slots);
  }
}

void writeData(ByteWriter& w, const ChunkSpec& chunk, const std::vector<RecordSlots>& slots, size_t& next) {
  const RecordSlots& s = slots[next++];
  size_t start = w.size();
  if (!chunk.form.empty()) w.tag(chunk.form);
  size_t dataStart = w.size();
  w.bytes(chunk.data);
  for (const ChunkSpec& child : chunk.children) writeData(w, child, slots, next);
  w.patch(s.offset, chunk.offset ? *chunk.offset : start);
  w.patch(s.length, chunk.length ? *chunk.length : w.size() - dataStart);
}

}  // namespace

ChunkSpec& ChunkSpec::add(ChunkSpec child) {
  children.push_back(std::move(child));
  return children.back();
}

std::uint32_t chunkTag(std::string_view s) {
  if (s.size() != 4) throw std::invalid_argument("a tag has four characters");
  return static_cast<std::uint8_t>(s[0]) | static_cast<std::uint8_t>(s[1]) << 8 |
         static_cast<std::uint8_t>(s[2]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[3])) << 24;
}

ChunkFileWriter::ChunkFileWriter(std::string form, std::string outerTag)
    : outerTag_(std::move(outerTag)), root_(outerTag_, std::move(form)) {}

ChunkFileWriter& ChunkFileWriter::version(std::uint16_t major, std::uint16_t minor, std::uint16_t third,
                                          std::uint16_t fourth) {
  version_[0] = major;
  version_[1] = minor;
  version_[2] = third;
  version_[3] = fourth;
  return *this;
}

ChunkFileWriter& ChunkFileWriter::lengthDelta(std::int32_t delta) {
  lengthDelta_ = delta;
  return *this;
}

ChunkFileWriter& ChunkFileWriter::directoryTags(std::string priv, std::string lver, std::string pcr) {
  priv_ = std::move(priv);
  lver_ = std::move(lver);
  pcr_ = std::move(pcr);
  return *this;
}

std::vector<std::uint8_t> ChunkFileWriter::build() const {
  ByteWriter w;
  w.tag(outerTag_);
  ByteWriter::Slot outerLength = w.slot32();
  writeTagOrForm(w, root_.form);
  w.tag(priv_);
  ByteWriter::Slot privLength = w.slot32();
  size_t privStart = w.size();
  w.tag(lver_).u32(8);
  for (std::uint16_t v : version_) w.u16(v);
  w.tag(pcr_);
  ByteWriter::Slot pcrLength = w.slot32();
  size_t pcrStart = w.size();

  // Root record: tag, form, offset, length, count.
  w.tag(root_.tag);
  writeTagOrForm(w, root_.form);
  ByteWriter::Slot rootOffset = w.slot32();
  ByteWriter::Slot rootLength = w.slot32();
  w.u16(countOf(root_));
  std::vector<RecordSlots> slots;
  writeSubRecords(w, root_, slots);
  w.patch(pcrLength, w.size() - pcrStart);
  w.patch(privLength, w.size() - privStart);

  w.bytes(root_.data);
  size_t next = 0;
  for (const ChunkSpec& child : root_.children) writeData(w, child, slots, next);

  w.patch(rootOffset, root_.offset ? *root_.offset : 8);
  w.patch(rootLength, root_.length ? *root_.length : w.size() - 12);
  w.patch(outerLength, static_cast<std::uint32_t>(static_cast<std::int64_t>(w.size()) - 8 + lengthDelta_));
  return w.take();
}

}  // namespace vestamar::test
