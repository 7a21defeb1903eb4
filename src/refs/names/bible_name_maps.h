// The table of book-name maps, sorted by name, with the map named "Default"
// that serves whenever no map, or a map no file carries, is asked for.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "core/collections/ob_array.h"
#include "refs/names/bible_name_map.h"

namespace refs {

class CBibleNameMaps : public CObArray2 {
 public:
  CBibleNameMaps() = default;
  ~CBibleNameMaps() override;

  // The map of that name (compared in full, ignoring case). An empty name,
  // "Default" and a name no map carries give the default map: null when no
  // map named "Default" is loaded.
  const CBibleNameMap* FindMap(std::string_view name = {}) const;
  const CBibleNameMap* GetDefaultMap() const { return defaultMap_; }

  const CBibleNameMap& MapAt(int32_t index) const { return *static_cast<const CBibleNameMap*>(GetAt(index)); }

  // Inserts before the first map whose name compares greater (after those of
  // an equal name); returns the new count.
  int32_t InsertSorted(std::unique_ptr<CBibleNameMap> map);

  // Empties the table, then reads every ".BNM" file of the folder. A file that
  // cannot be read is logged and skipped; a file without map data is skipped
  // silently. The last map named "Default" becomes the default map. Returns
  // the number of maps.
  int32_t Load(const std::filesystem::path& folder);

  void RemoveAllMaps();

 private:
  const CBibleNameMap* defaultMap_ = nullptr;
};

}  // namespace refs
