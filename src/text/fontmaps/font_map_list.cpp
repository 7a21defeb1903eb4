/*
 * Holds the font maps in one list that lives as long as the process, and finds a map by font name.
 * Maps are searched in the order they were added, and a hit is remembered as a plain pointer to a
 * map the list owns. Adding and clearing both raise the generation number. Nothing here locks, and
 * even a look-up may write to the cache, so calls from several threads need outside
 * synchronisation.
 */
#include "text/fontmaps/font_map_list.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text/fontmaps/unicode_font_map.h"

namespace fontmap {
namespace {

struct FontMapList {
  // Owning the maps through pointers keeps their addresses fixed while the vector grows; the cache
  // and callers of FontMapAt rely on that.
  std::vector<std::unique_ptr<CUnicodeFontMap>> maps;
  // Normalised font name to map; only maps found by name are cached.
  std::unordered_map<std::string, CUnicodeFontMap*> byName;
  std::uint64_t generation = 0;
};

FontMapList& List() {
  static FontMapList list;
  return list;
}

// ASCII punctuation, as the C library's ispunct sees it in the "C" locale.
bool IsPunctuation(char c) {
  // Bytes from 0x80 up are never punctuation, whether char is signed or not.
  return (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') || (c >= '{' && c <= '~');
}

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Fonts that share the layout of another font's map.
std::string_view Alias(std::string_view name) {
  struct Entry {
    std::string_view name;
    std::string_view map;
  };
  static constexpr Entry kAliases[] = {
      {"Symbol", "GreekMathSymbols"},     {"SILManuscriptIPA", "SILDoulosIPA"},
      {"SILSophiaIPA", "SILDoulosIPA"},   {"Yarkon", "Rashi"},
      {"Yam Suf", "Rashi"},
  };
  // Aliases match by exact case: "symbol" stays as it is.
  for (const Entry& e : kAliases) {
    if (e.name == name) return e.map;
  }
  return name;
}

std::string_view WithoutLeadingPunctuation(std::string_view name) {
  std::size_t i = 0;
  while (i < name.size() && IsPunctuation(name[i])) ++i;
  return name.substr(i);
}

CUnicodeFontMap* FirstMapOrUtf8() {
  FontMapList& list = List();
  return list.maps.empty() ? &CUnicodeFontMap::Utf8Map() : list.maps.front().get();
}

}  // namespace

void AddFontMap(std::unique_ptr<CUnicodeFontMap> map) {
  if (map == nullptr) return;
  FontMapList& list = List();
  // The cache can stay: an earlier map with the same name still wins over the new one, and misses
  // were never cached, so a name not found before can now find this map.
  list.maps.push_back(std::move(map));
  ++list.generation;
}

void ClearFontMaps() {
  FontMapList& list = List();
  // The cached pointers would dangle if they outlived the maps.
  list.byName.clear();
  list.maps.clear();
  ++list.generation;
}

std::size_t FontMapCount() { return List().maps.size(); }

std::uint64_t FontMapGeneration() { return List().generation; }

CUnicodeFontMap* FontMapAt(std::size_t i) {
  FontMapList& list = List();
  return i < list.maps.size() ? list.maps[i].get() : nullptr;
}

}  // namespace fontmap

CUnicodeFontMap* FindUnicodeFontMap(const char* fontName) {
  using namespace fontmap;
  if (fontName == nullptr) return FirstMapOrUtf8();
  std::string_view name(fontName);
  // Tested before anything is stripped, so "*UTF8" does not match here and is looked up in the
  // list as "UTF8".
  if (EqualsIgnoringAsciiCase(name, "UTF8")) return &CUnicodeFontMap::Utf8Map();
  std::size_t skip = 0;
  while (skip < name.size() && (IsBlank(name[skip]) || IsPunctuation(name[skip]))) ++skip;
  // For example " *Symbol" is stripped to "Symbol" and then becomes "GreekMathSymbols".
  const std::string key(Alias(name.substr(skip)));

  FontMapList& list = List();
  if (auto cached = list.byName.find(key); cached != list.byName.end()) return cached->second;
  for (const auto& map : list.maps) {
    if (WithoutLeadingPunctuation(map->FontName()) == key) {
      list.byName.emplace(key, map.get());
      return map.get();
    }
  }
  // The fallback is not cached, so an unknown name scans the whole list on each call.
  return FirstMapOrUtf8();
}
