/*
 * Builds big-endian sfnt tables, each as its own byte vector, with zeros or constants in the
 * fields a caller cannot choose. SfntCmap makes its subtables first, through Format4 for format 4,
 * because the records ahead of them need their offsets. Nothing checks the tables against each
 * other: the metrics count in hhea has to equal the number of advances in hmtx, and advances plus
 * extra bearings the glyph count in maxp.
 */
#include "support/sfnt_writer.h"

#include "support/byte_writer.h"

namespace vestamar::test {

std::vector<std::uint8_t> SfntHead(std::uint16_t unitsPerEm) {
  ByteWriter w;
  // The fields up to unitsPerEm take 20 bytes, and the zeros fill the table to its fixed 54.
  w.u32be(0x00010000).u32be(0x00010000).u32be(0).u32be(0x5F0F3CF5).u16be(0).u16be(unitsPerEm).zeros(54 - 20);
  return w.take();
}

std::vector<std::uint8_t> SfntHhea(std::int16_t ascender, std::int16_t descender, std::int16_t lineGap,
                                   std::uint16_t numberOfHMetrics) {
  ByteWriter w;
  // Ten bytes come before the zeros, which puts numberOfHMetrics at offset 34, the last two bytes
  // of a 36-byte table.
  w.u32be(0x00010000)
      .u16be(static_cast<std::uint16_t>(ascender))
      .u16be(static_cast<std::uint16_t>(descender))
      .u16be(static_cast<std::uint16_t>(lineGap))
      .zeros(34 - 10)
      .u16be(numberOfHMetrics);
  return w.take();
}

std::vector<std::uint8_t> SfntMaxp(std::uint16_t numGlyphs) {
  ByteWriter w;
  // Version 0.5 of maxp ends after the glyph count, so six bytes are the whole table.
  w.u32be(0x00005000).u16be(numGlyphs);
  return w.take();
}

std::vector<std::uint8_t> SfntHmtx(const std::vector<std::uint16_t>& advances, std::size_t bearings) {
  ByteWriter w;
  for (const std::uint16_t advance : advances) w.u16be(advance).u16be(0);
  w.zeros(2 * bearings);
  return w.take();
}

namespace {

// Writes the segments in the order given; the format wants them sorted by end code.
std::vector<std::uint8_t> Format4(const std::vector<CmapSegment>& segments) {
  const auto segCount = static_cast<std::uint16_t>(segments.size());
  // Ends as the base-2 logarithm of segCount, rounded down. Five segments give entrySelector 2,
  // searchRange 8 and a range shift of 10 - 8 = 2.
  std::uint16_t entrySelector = 0;
  while ((2u << entrySelector) <= segCount) ++entrySelector;
  const auto searchRange = static_cast<std::uint16_t>(2u << entrySelector);
  std::vector<std::uint16_t> glyphArray;
  std::vector<std::uint16_t> rangeOffsets;
  // With three segments, a glyph list on the middle one gets offset 4 if no glyphs are stored yet:
  // two entries of the offset array, its own and the next, are left to pass. Each glyph stored
  // earlier adds two bytes.
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (segments[i].glyphs.empty()) {
      rangeOffsets.push_back(0);
      continue;
    }
    // From this entry of idRangeOffset[] to the segment's first glyph.
    rangeOffsets.push_back(static_cast<std::uint16_t>(2 * (segments.size() - i) + 2 * glyphArray.size()));
    glyphArray.insert(glyphArray.end(), segments[i].glyphs.begin(), segments[i].glyphs.end());
  }
  ByteWriter w;
  // The 16 fixed bytes are seven header words and the padding word; each segment adds one word to
  // each of four arrays.
  w.u16be(4).u16be(static_cast<std::uint16_t>(16 + 8 * segCount + 2 * glyphArray.size())).u16be(0);
  w.u16be(static_cast<std::uint16_t>(2 * segCount)).u16be(searchRange).u16be(entrySelector);
  w.u16be(static_cast<std::uint16_t>(2 * segCount - searchRange));
  for (const auto& s : segments) w.u16be(s.end);
  // The padding word the format requires between the end codes and the start codes.
  w.u16be(0);
  for (const auto& s : segments) w.u16be(s.start);
  for (const auto& s : segments) w.u16be(static_cast<std::uint16_t>(s.idDelta));
  for (const std::uint16_t offset : rangeOffsets) w.u16be(offset);
  for (const std::uint16_t glyph : glyphArray) w.u16be(glyph);
  return w.take();
}

}  // namespace

std::vector<std::uint8_t> SfntCmap(const std::vector<CmapRecord>& records) {
  std::vector<std::vector<std::uint8_t>> subtables;
  for (const auto& record : records) {
    if (record.format == 4) {
      subtables.push_back(Format4(record.segments));
    } else {
      ByteWriter w;
      w.u16be(record.format).zeros(14);
      subtables.push_back(w.take());
    }
  }
  ByteWriter w;
  w.u16be(0).u16be(static_cast<std::uint16_t>(records.size()));
  // Offsets count from the start of the cmap table: with two records the first subtable lies at 4
  // + 16 = 20, and each later one follows directly.
  std::size_t offset = 4 + 8 * records.size();
  for (std::size_t i = 0; i < records.size(); ++i) {
    w.u16be(records[i].platformID).u16be(records[i].encodingID).u32be(static_cast<std::uint32_t>(offset));
    offset += subtables[i].size();
  }
  for (const auto& subtable : subtables) w.bytes(subtable);
  return w.take();
}

}  // namespace vestamar::test
