// Font instances: what a shaping and measuring step asks of one font at one
// point size (tables by tag, the character map, advances, ascent, descent)
// answered from the font's own sfnt tables.
//
// VICUFont reads the tables once through a FontTables source and keeps them;
// CICUFont is the instance handed to the measuring code, answering in points
// at its size. Fonts are read as untrusted input: every value is checked
// against the length of its table, and a table too short for what must be
// read is refused with a log line (the font then measures as empty: glyph 0,
// advance 0), never read past.
//
// The tables read, big-endian (offset | size | meaning):
//   head  18 | 2 | unitsPerEm
//   hhea   4 | 2 | ascender (signed)     6 | 2 | descender (signed)
//          8 | 2 | lineGap (signed)     34 | 2 | numberOfHMetrics
//   maxp   4 | 2 | numGlyphs
//   hmtx   numberOfHMetrics records of 4 bytes: advanceWidth (2), lsb (2)
//   cmap   0 | 2 | version             2 | 2 | numTables
//          4 + 8i | 2, 2, 4 | platformID, encodingID, subtable offset
//   cmap format 4 subtable, at its offset:
//          0 | 2 | format (4)          6 | 2 | segCountX2
//         14 | segCountX2 | endCode[]  16 + segCountX2 | startCode[]
//         16 + 2 segCountX2 | idDelta[] (signed)
//         16 + 3 segCountX2 | idRangeOffset[], each relative to its own place
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/view/fonts/font_tables.h"

namespace platform {

// Where the font instances' log lines go: syslog-style level (3 error, 4
// warning, 7 debug) and the text, under the facility "VICUFont". The shell
// hands in its log writer; empty writes nothing.
using FontLogWriter = std::function<void(int level, std::string_view facility, std::string_view text)>;

class VICUFont;

// The font instance the measuring code talks to: design units in points at
// the instance's size (pixels per em = the point size).
class CICUFont {
 public:
  CICUFont(VICUFont& owner, std::string fontName, float pointSize);

  // The table's bytes, null when the font lacks it.
  const std::vector<std::uint8_t>* getFontTable(std::uint32_t tag) const;
  bool canDisplay(std::uint32_t character) const { return mapCharToGlyph(character) != 0; }
  int getUnitsPerEM() const { return unitsPerEm_; }
  std::uint16_t mapCharToGlyph(std::uint32_t character) const;
  // The glyph's advance in points (the vertical advance is 0).
  float getGlyphAdvance(std::uint32_t glyph) const;
  // No outline points are offered.
  bool getGlyphPoint(std::uint32_t, int, float&, float&) const { return false; }
  float getXPixelsPerEm() const { return pointSize_; }
  float getYPixelsPerEm() const { return pointSize_; }
  float getScaleFactorX() const { return 1.0f; }
  float getScaleFactorY() const { return 1.0f; }
  float xUnitsToPoints(float units) const;
  float yUnitsToPoints(float units) const;
  float xPixelsToUnits(float pixels) const;
  float yPixelsToUnits(float pixels) const;
  int getAscent() const { return ascent_; }
  int getDescent() const { return descent_; }
  int getLeading() const { return leading_; }
  int getLineHeight() const { return ascent_ + descent_ + leading_; }
  const std::string& fontName() const { return fontName_; }
  float pointSize() const { return pointSize_; }

 private:
  VICUFont& owner_;
  float pointSize_;
  int unitsPerEm_;
  int ascent_;
  int descent_;  // positive below the baseline for ordinary fonts
  int leading_;
  std::string fontName_;
};

class VICUFont {
 public:
  // Reads the basic attributes, the advances and the character map at once.
  VICUFont(std::string fontName, float pointSize, std::unique_ptr<FontTables> tables, FontLogWriter log = {});
  VICUFont(const VICUFont&) = delete;
  VICUFont& operator=(const VICUFont&) = delete;

  CICUFont& wrappedFont() { return *icuFont_; }
  const CICUFont& wrappedFont() const { return *icuFont_; }

  // The table's bytes, fetched from the source the first time and kept; null
  // when the font lacks it.
  const std::vector<std::uint8_t>* getFontTable(std::uint32_t tag);
  // The glyph of a character through the format 4 character map; 0 (.notdef)
  // for characters above 0xFFFF, outside every segment, or without a map.
  std::uint16_t mapCharToGlyph(std::uint32_t character) const;
  // Advance width in design units: 0 at or beyond numGlyphs; past
  // numberOfHMetrics the last advance (logged).
  std::uint16_t getGlyphAdvance(std::uint32_t glyph) const;

  const std::string& fontName() const { return mFontName; }
  std::uint16_t unitsPerEm() const { return mnUnitsPerEM; }
  std::int16_t ascent() const { return mnAscent; }
  std::int16_t descent() const { return mnDescent; }
  std::int16_t leading() const { return mnLeading; }
  std::uint16_t glyphsInFont() const { return mnGlyphsInFont; }
  std::uint16_t horizontalMetrics() const { return mnHorizontalMetrics; }
  bool hasCharacterMap() const { return mSegCount != 0; }

 private:
  void initializeBasicFontAttributes();
  void initializeFontMetrics();
  void initializeCmap();
  // Reads one format 4 subtable at offset; false (logged) when it is not
  // format 4 or does not fit the table.
  bool readFormat4(const std::vector<std::uint8_t>& cmap, std::size_t offset);
  void log(int level, std::string_view text) const;

  std::string mFontName;
  std::unique_ptr<FontTables> tables_;
  FontLogWriter log_;
  std::unique_ptr<CICUFont> icuFont_;
  std::map<std::uint32_t, std::vector<std::uint8_t>> tableMap;
  const std::vector<std::uint8_t>* mcmapTable = nullptr;
  std::uint16_t mnUnitsPerEM = 0;
  std::int16_t mnAscent = 0;
  std::int16_t mnDescent = 0;
  std::int16_t mnLeading = 0;
  std::uint16_t mnGlyphsInFont = 0;
  std::uint16_t mnHorizontalMetrics = 0;
  std::vector<std::uint16_t> mHorizontalMetrics;
  std::uint16_t mSegCount = 0;
  std::uint16_t mEntrySelector = 0;
  std::uint16_t mRangeShift = 0;  // in entries
  std::vector<std::uint16_t> mcmapStartCount;
  std::vector<std::uint16_t> mcmapEndCount;
  std::vector<std::int16_t> mcmapIDDelta;
  std::vector<std::uint16_t> mcmapRangeOffset;
  std::size_t mRangeOffsetPos = 0;  // where idRangeOffset[] starts in the cmap table
};

// One font instance per font name and size for the life of the manager: the
// key is "<name>-<size with one decimal>", so 12.0 and 12.04 share one.
class VICUFontManager {
 public:
  explicit VICUFontManager(FontTableSource& source, FontLogWriter log = {})
      : source_(source), log_(std::move(log)) {}

  // Valid for the life of the manager.
  CICUFont& icuFontForName(std::string_view fontName, float pointSize);
  static std::string cacheKey(std::string_view fontName, float pointSize);
  std::size_t size() const { return fontMap_.size(); }

 private:
  FontTableSource& source_;
  FontLogWriter log_;
  std::map<std::string, std::unique_ptr<VICUFont>, std::less<>> fontMap_;
};

}  // namespace platform
