// The special-font list: 8-bit fonts that encode Greek, Hebrew,
// transliteration and other scripts in layouts of their own, read once from
// "Fonts.xml" in the engine's system folder. Titles show such fonts of a
// known language in a Unicode font, users may replace them by their own
// choice per language, and fonts marked for export are named in HTML output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/unicode/ustring.h"

struct SpecialFontInfo {
  static constexpr std::uint32_t kEightBit = 0x1;
  static constexpr std::uint32_t kHasLanguage = 0x2;
  static constexpr std::uint32_t kExport = 0x4;

  unicode::ustring language;
  std::uint32_t flags = 0;
};

class SpecialFontList {
 public:
  // Adds the fonts of "special-font-info/font[@name]" in document order; a
  // name met again is updated. A missing or malformed file adds nothing and
  // answers false.
  bool Load(const std::filesystem::path& path);

  // Null for an empty name or one not in the list.
  const SpecialFontInfo* Find(std::u16string_view name) const;
  bool empty() const { return fonts_.empty(); }
  std::size_t size() const { return fonts_.size(); }
  void Clear() { fonts_.clear(); }

 private:
  struct NameHash {
    std::size_t operator()(std::u16string_view name) const noexcept;
  };

  std::unordered_map<std::u16string, SpecialFontInfo, NameHash> fonts_{100};
};

// The process-wide list.
SpecialFontList& SpecialFonts();

// Fills the process-wide list from "Fonts.xml" of the engine's system folder
// unless it holds fonts already. Start-up calls it once.
void LoadSpecialFonts();

// An 8-bit face name as the list's key: one 16-bit unit per byte.
std::u16string SpecialFontKey(std::string_view face);

const SpecialFontInfo* FindSpecialFont(std::u16string_view name);
bool IsSpecialFontOfLanguage(std::u16string_view name, std::u16string_view language);
// An eight-bit special font of Latin, Hebrew, Greek or transliteration
// becomes the Unicode font of its language; answers whether it did.
bool SubstituteSpecialFont(std::string& face);
bool IsExportFont(std::string_view face);
