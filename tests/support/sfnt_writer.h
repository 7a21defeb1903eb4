// Writers of the sfnt tables a font instance reads (layout in
// src/platform/view/fonts/icu_font.h): head, hhea, maxp, hmtx and a cmap of
// format 4 subtables, big-endian, for hand-built fonts in tests.
#pragma once

#include <cstdint>
#include <vector>

namespace vestamar::test {

std::vector<std::uint8_t> SfntHead(std::uint16_t unitsPerEm);
std::vector<std::uint8_t> SfntHhea(std::int16_t ascender, std::int16_t descender, std::int16_t lineGap,
                                   std::uint16_t numberOfHMetrics);
std::vector<std::uint8_t> SfntMaxp(std::uint16_t numGlyphs);
// One longHorMetric per advance (left side bearing 0), then `bearings`
// further left side bearings of the glyphs that share the last advance.
std::vector<std::uint8_t> SfntHmtx(const std::vector<std::uint16_t>& advances, std::size_t bearings = 0);

struct CmapSegment {
  std::uint16_t start;
  std::uint16_t end;
  std::int16_t idDelta = 0;
  // Empty: idRangeOffset 0 (glyph = character + idDelta). Otherwise one
  // glyph per character of the segment, reached through idRangeOffset.
  std::vector<std::uint16_t> glyphs;
};

struct CmapRecord {
  std::uint16_t platformID;
  std::uint16_t encodingID;
  std::vector<CmapSegment> segments;  // include the final 0xFFFF segment
  std::uint16_t format = 4;           // another format writes only its number
};

// A cmap table with a subtable per record, in the order given.
std::vector<std::uint8_t> SfntCmap(const std::vector<CmapRecord>& records);

}  // namespace vestamar::test
