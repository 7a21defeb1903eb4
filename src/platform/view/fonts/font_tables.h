// The sfnt tables of one font at one size, by tag, as the font service holds
// them. A shaping or measuring step that reads a font's own tables (character
// map, advances, GSUB...) asks through this interface; the image backend
// answers from HarfBuzz's face of the Pango font (cairo/cairo_font_tables.h),
// tests from hand-built bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

// A table tag from its four letters: FontTag("cmap") is 0x636D6170.
constexpr std::uint32_t FontTag(const char (&letters)[5]) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(letters[0])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(letters[1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(letters[2])) << 8) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(letters[3]));
}

class FontTables {
 public:
  virtual ~FontTables() = default;
  // False when no font of the name was found: every table is then missing.
  virtual bool found() const = 0;
  // A copy of the table's bytes; nothing when the font has no such table.
  virtual std::optional<std::vector<std::uint8_t>> table(std::uint32_t tag) = 0;
};

class FontTableSource {
 public:
  virtual ~FontTableSource() = default;
  // The tables of the font with this PostScript name at this size in points;
  // never null (a font not found answers found() false).
  virtual std::unique_ptr<FontTables> open(std::string_view postScriptName, double pointSize) = 0;
};

}  // namespace platform
