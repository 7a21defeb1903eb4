// Writer of paragraph style tables for tests. The record layout is described
// at the top of src/layout/style/para_style.h, border.h and tab.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/byte_writer.h"

namespace vestamar::test {

struct BorderSpec {
  std::uint16_t type = 1;
  std::int16_t width = 0;
  std::int16_t spacing = 0;
  std::uint32_t color = 0;
};

// One border record.
void writeBorder(ByteWriter& w, const BorderSpec& border);

struct TabSpec {
  std::uint16_t type = 0;
  std::int16_t position = 0;
};

struct StyleSpec {
  std::uint16_t version = 4;
  BorderSpec left, right, top, bottom;
  std::uint32_t patternFore = 0;
  std::uint32_t patternBack = 0;
  std::int16_t number = 0;
  std::int16_t aux = 0;
  std::int16_t startIndent = 0;
  std::int16_t endIndent = 0;
  std::int16_t firstIndent = 0;
  std::int16_t spaceBefore = 0;
  std::int16_t spaceAfter = 0;
  std::int16_t shading = 0;
  std::int16_t formatIndex = -1;
  std::string name;
  std::int16_t lineSpacing = 0;  // written for version > 2
  std::uint16_t dropCapLines = 0;  // these two for version > 3
  std::uint16_t dropCapChars = 0;
  std::uint16_t flags = 5;
  std::vector<TabSpec> tabs;
  std::optional<std::uint16_t> tabCount;  // stored instead of the true count
  // The picture word w and the picture run record after it (no type code).
  std::optional<std::uint16_t> pictureValue;
  std::vector<std::uint8_t> pictureRecord;
};

void writeStyle(ByteWriter& w, const StyleSpec& style);
// The count, then the styles; `storedCount` replaces the true count.
std::vector<std::uint8_t> styleTable(const std::vector<StyleSpec>& styles,
                                     std::optional<std::uint16_t> storedCount = std::nullopt);

}  // namespace vestamar::test
