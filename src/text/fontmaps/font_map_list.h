// The process-wide list of font maps, filled while the language table loads
// and emptied when it unloads, and the look-up of a font's map by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class CUnicodeFontMap;

namespace fontmap {

// Appends a map; the list owns it until Clear.
void AddFontMap(std::unique_ptr<CUnicodeFontMap> map);
// Deletes every map and forgets every cached look-up.
void ClearFontMaps();
std::size_t FontMapCount();
// Changes whenever maps are added or cleared, so that a holder of a map
// found earlier (the default format) knows to look again.
std::uint64_t FontMapGeneration();
// The map at index i in file order, or null.
CUnicodeFontMap* FontMapAt(std::size_t i);

}  // namespace fontmap

// The map of a font. Null gives the first map of the list; "UTF8" (any case)
// the UTF-8 map. Otherwise leading blanks and punctuation are skipped, a few
// font names are taken as aliases ("Symbol" is "GreekMathSymbols"), and the
// first map whose name, less its leading punctuation, equals the rest is
// answered (and cached); with no such map, the first map of the list. While
// the list is empty the answer is the UTF-8 map.
CUnicodeFontMap* FindUnicodeFontMap(const char* fontName);
