// The table of reference maps, sorted by name, with the map named "Default"
// that serves whenever no map, or a map no file carries, is asked for.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "core/collections/ob_array.h"
#include "refs/maps/ref_map.h"

namespace refs {

class CRefMaps : public CObArray2 {
 public:
  CRefMaps() = default;
  ~CRefMaps() override;

  MFCObjectType GetObjectType() const override { return MFCObjectType::RefMaps; }

  // The map of that name (compared in full, ignoring case). An empty name,
  // "Default" and a name no map carries give the default map: null when no
  // map named "Default" is loaded.
  const CRefMap* FindMap(std::string_view name = {}) const;
  // FindMap, but a missing default throws NoDefaultMapError.
  const CRefMap& RequireMap(std::string_view name = {}) const;
  const CRefMap* GetDefaultMap() const { return defaultMap_; }

  const CRefMap& MapAt(int32_t index) const { return *static_cast<const CRefMap*>(GetAt(index)); }

  // Inserts before the first map whose name compares greater (after those of
  // an equal name); returns the new count.
  int32_t InsertSorted(std::unique_ptr<CRefMap> map);

  // Empties the table, then reads every ".VMP" file of the folder. A file that
  // cannot be read is logged and skipped; a file without map data is skipped
  // silently. The last map named "Default" becomes the default map. Returns
  // the number of maps.
  int32_t Load(const std::filesystem::path& folder);

  void RemoveAllMaps();

 private:
  const CRefMap* defaultMap_ = nullptr;
};

}  // namespace refs
