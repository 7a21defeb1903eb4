#include "platform/view/fonts/icu_font.h"

#include <cstdio>
#include <optional>

namespace platform {

namespace {

constexpr std::string_view kFacility = "VICUFont";

// A big-endian 16-bit value at offset, or nothing when it does not fit.
std::optional<std::uint16_t> ReadU16(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  if (offset > bytes.size() || bytes.size() - offset < 2) return std::nullopt;
  return static_cast<std::uint16_t>((bytes[offset] << 8) | bytes[offset + 1]);
}

std::optional<std::uint32_t> ReadU32(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  const auto high = ReadU16(bytes, offset);
  const auto low = ReadU16(bytes, offset + 2);
  if (!high || !low) return std::nullopt;
  return (static_cast<std::uint32_t>(*high) << 16) | *low;
}

// The character map records taken: Unicode (platform 0, any encoding) and
// Windows' Unicode BMP (3, 1) and full repertoire (3, 10).
bool IsUnicodeRecord(std::uint16_t platformID, std::uint16_t encodingID) {
  return platformID == 0 || (platformID == 3 && (encodingID == 1 || encodingID == 10));
}

}  // namespace

// --- CICUFont ---

CICUFont::CICUFont(VICUFont& owner, std::string fontName, float pointSize)
    : owner_(owner),
      pointSize_(pointSize),
      unitsPerEm_(owner.unitsPerEm()),
      ascent_(0),
      descent_(0),
      leading_(0),
      fontName_(std::move(fontName)) {
  // Truncated toward zero, as integers of points.
  ascent_ = static_cast<int>(yUnitsToPoints(owner.ascent()));
  descent_ = static_cast<int>(yUnitsToPoints(-static_cast<float>(owner.descent())));
  leading_ = static_cast<int>(yUnitsToPoints(owner.leading()));
}

const std::vector<std::uint8_t>* CICUFont::getFontTable(std::uint32_t tag) const { return owner_.getFontTable(tag); }

std::uint16_t CICUFont::mapCharToGlyph(std::uint32_t character) const { return owner_.mapCharToGlyph(character); }

float CICUFont::getGlyphAdvance(std::uint32_t glyph) const {
  return xUnitsToPoints(static_cast<float>(owner_.getGlyphAdvance(glyph)));
}

// A font without unitsPerEm measures nothing rather than divide by zero.
float CICUFont::xUnitsToPoints(float units) const {
  return unitsPerEm_ != 0 ? units * getXPixelsPerEm() / static_cast<float>(unitsPerEm_) : 0.0f;
}
float CICUFont::yUnitsToPoints(float units) const {
  return unitsPerEm_ != 0 ? units * getYPixelsPerEm() / static_cast<float>(unitsPerEm_) : 0.0f;
}
float CICUFont::xPixelsToUnits(float pixels) const {
  return pointSize_ != 0 ? pixels * static_cast<float>(unitsPerEm_) / getXPixelsPerEm() : 0.0f;
}
float CICUFont::yPixelsToUnits(float pixels) const {
  return pointSize_ != 0 ? pixels * static_cast<float>(unitsPerEm_) / getYPixelsPerEm() : 0.0f;
}

// --- VICUFont ---

VICUFont::VICUFont(std::string fontName, float pointSize, std::unique_ptr<FontTables> tables, FontLogWriter log)
    : mFontName(std::move(fontName)), tables_(std::move(tables)), log_(std::move(log)) {
  initializeBasicFontAttributes();
  icuFont_ = std::make_unique<CICUFont>(*this, mFontName, pointSize);
  initializeFontMetrics();
  initializeCmap();
}

void VICUFont::log(int level, std::string_view text) const {
  if (log_) log_(level, kFacility, text);
}

const std::vector<std::uint8_t>* VICUFont::getFontTable(std::uint32_t tag) {
  if (const auto cached = tableMap.find(tag); cached != tableMap.end()) return &cached->second;
  if (tables_ == nullptr || !tables_->found()) log(3, "Could not find ATS font: " + mFontName);
  std::optional<std::vector<std::uint8_t>> bytes;
  if (tables_ != nullptr) bytes = tables_->table(tag);
  if (!bytes) {
    log(7, "Could not get font table buffer size (tag=" + std::to_string(tag) + "; font=" + mFontName + ")");
    return nullptr;
  }
  return &tableMap.emplace(tag, std::move(*bytes)).first->second;
}

void VICUFont::initializeBasicFontAttributes() {
  const auto refuse = [this](const char* table) {
    log(3, "Font table '" + std::string(table) + "' too short or missing: " + mFontName);
  };
  if (const auto* head = getFontTable(FontTag("head"))) {
    if (const auto upem = ReadU16(*head, 18)) mnUnitsPerEM = *upem; else refuse("head");
  }
  if (const auto* hhea = getFontTable(FontTag("hhea"))) {
    const auto ascender = ReadU16(*hhea, 4);
    const auto descender = ReadU16(*hhea, 6);
    const auto lineGap = ReadU16(*hhea, 8);
    const auto metrics = ReadU16(*hhea, 34);
    if (ascender && descender && lineGap && metrics) {
      mnAscent = static_cast<std::int16_t>(*ascender);
      mnDescent = static_cast<std::int16_t>(*descender);
      mnLeading = static_cast<std::int16_t>(*lineGap);
      mnHorizontalMetrics = *metrics;
    } else {
      refuse("hhea");
    }
  }
  if (const auto* maxp = getFontTable(FontTag("maxp"))) {
    if (const auto glyphs = ReadU16(*maxp, 4)) mnGlyphsInFont = *glyphs; else refuse("maxp");
  }
}

void VICUFont::initializeFontMetrics() {
  const auto* hmtx = getFontTable(FontTag("hmtx"));
  if (hmtx == nullptr) return;
  // Counted in records, so a large count cannot wrap the check.
  if (hmtx->size() / 4 < mnHorizontalMetrics) {
    log(3, "Font table 'hmtx' too short for " + std::to_string(mnHorizontalMetrics) +
               " horizontal metrics: " + mFontName);
    return;
  }
  mHorizontalMetrics.resize(mnHorizontalMetrics);
  for (std::size_t i = 0; i < mnHorizontalMetrics; ++i) mHorizontalMetrics[i] = *ReadU16(*hmtx, 4 * i);
}

void VICUFont::initializeCmap() {
  mcmapTable = getFontTable(FontTag("cmap"));
  if (mcmapTable == nullptr) return;
  const std::vector<std::uint8_t>& cmap = *mcmapTable;
  const auto numTables = ReadU16(cmap, 2);
  if (!numTables) {
    log(3, "Font table 'cmap' too short: " + mFontName);
    return;
  }
  // Every qualifying record is read; the last format 4 one is kept.
  for (std::size_t i = 0; i < *numTables; ++i) {
    const std::size_t record = 4 + 8 * i;
    const auto platformID = ReadU16(cmap, record);
    const auto encodingID = ReadU16(cmap, record + 2);
    const auto offset = ReadU32(cmap, record + 4);
    if (!platformID || !encodingID || !offset) {
      log(3, "Font table 'cmap' too short for its encoding records: " + mFontName);
      return;
    }
    if (IsUnicodeRecord(*platformID, *encodingID)) readFormat4(cmap, *offset);
  }
}

bool VICUFont::readFormat4(const std::vector<std::uint8_t>& cmap, std::size_t offset) {
  const auto format = ReadU16(cmap, offset);
  if (!format) {
    log(3, "Font table 'cmap' too short for a subtable at " + std::to_string(offset) + ": " + mFontName);
    return false;
  }
  if (*format != 4) {
    log(3, "Unsupported subtable format for MS Unicode cmap entry: " + std::to_string(*format));
    return false;
  }
  const auto segCountX2 = ReadU16(cmap, offset + 6);
  const std::size_t segCount = segCountX2 ? *segCountX2 / 2 : 0;
  // The four arrays and the reserved word between the first two.
  const std::size_t end = offset + 16 + 8 * segCount;
  if (!segCountX2 || segCount == 0 || end > cmap.size()) {
    log(3, "Font table 'cmap' too short for its format 4 subtable: " + mFontName);
    return false;
  }
  mSegCount = static_cast<std::uint16_t>(segCount);
  // The search steps follow from the segment count; the font's own
  // entrySelector and rangeShift are not trusted to stay inside the arrays.
  mEntrySelector = 0;
  while ((2u << mEntrySelector) <= segCount) ++mEntrySelector;
  mRangeShift = static_cast<std::uint16_t>(segCount - (1u << mEntrySelector));
  mcmapEndCount.resize(segCount);
  mcmapStartCount.resize(segCount);
  mcmapIDDelta.resize(segCount);
  mcmapRangeOffset.resize(segCount);
  const std::size_t ends = offset + 14;
  const std::size_t starts = ends + 2 + 2 * segCount;
  const std::size_t deltas = starts + 2 * segCount;
  mRangeOffsetPos = deltas + 2 * segCount;
  for (std::size_t i = 0; i < segCount; ++i) {
    mcmapEndCount[i] = *ReadU16(cmap, ends + 2 * i);
    mcmapStartCount[i] = *ReadU16(cmap, starts + 2 * i);
    mcmapIDDelta[i] = static_cast<std::int16_t>(*ReadU16(cmap, deltas + 2 * i));
    mcmapRangeOffset[i] = *ReadU16(cmap, mRangeOffsetPos + 2 * i);
  }
  return true;
}

std::uint16_t VICUFont::mapCharToGlyph(std::uint32_t character) const {
  if (character > 0xFFFF) {
    char text[80];
    std::snprintf(text, sizeof text, "VICUFont cannot deal with 32 bit unicode characters: %x", character);
    log(4, text);
    return 0;
  }
  if (mSegCount == 0 || mcmapTable == nullptr) return 0;
  std::size_t index = 0;
  if (character >= mcmapStartCount[mRangeShift]) index = mRangeShift;
  for (std::size_t probe = std::size_t{1} << mEntrySelector; probe > 1;) {
    probe >>= 1;
    if (character >= mcmapStartCount[index + probe]) index += probe;
  }
  if (character < mcmapStartCount[index] || character > mcmapEndCount[index]) return 0;
  const auto delta = static_cast<std::uint16_t>(mcmapIDDelta[index]);
  if (mcmapRangeOffset[index] == 0) return static_cast<std::uint16_t>(character + delta);
  const std::size_t at =
      mRangeOffsetPos + 2 * index + mcmapRangeOffset[index] + 2 * (character - mcmapStartCount[index]);
  const auto glyph = ReadU16(*mcmapTable, at);
  // Outside the table, or an empty entry of the glyph array: .notdef.
  if (!glyph || *glyph == 0) return 0;
  return static_cast<std::uint16_t>(*glyph + delta);
}

std::uint16_t VICUFont::getGlyphAdvance(std::uint32_t glyph) const {
  if (glyph >= mnGlyphsInFont || mHorizontalMetrics.empty()) return 0;
  if (glyph >= mHorizontalMetrics.size()) {
    log(4, "glyphID beyond range of horizontal metrics array: " + std::to_string(glyph));
    return mHorizontalMetrics.back();
  }
  return mHorizontalMetrics[glyph];
}

// --- VICUFontManager ---

std::string VICUFontManager::cacheKey(std::string_view fontName, float pointSize) {
  char size[64];
  std::snprintf(size, sizeof size, "-%.1f", static_cast<double>(pointSize));
  return std::string(fontName) + size;
}

CICUFont& VICUFontManager::icuFontForName(std::string_view fontName, float pointSize) {
  std::string key = cacheKey(fontName, pointSize);
  auto found = fontMap_.find(key);
  if (found == fontMap_.end()) {
    auto font = std::make_unique<VICUFont>(std::string(fontName), pointSize, source_.open(fontName, pointSize), log_);
    found = fontMap_.emplace(std::move(key), std::move(font)).first;
  }
  return found->second->wrappedFont();
}

}  // namespace platform
