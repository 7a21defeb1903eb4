/*
 * Owns the loaded reference maps and finds them by name, with defaultMap_ as the fallback. Load
 * replaces the whole table, so pointers and references handed out earlier do not outlive it.
 */
#include "refs/maps/ref_maps.h"

#include "core/log/log.h"
#include "refs/maps/map_format_error.h"
#include "refs/maps/named_map_table.h"
#include "refs/system/system_data_files.h"

namespace refs {

CRefMaps::~CRefMaps() { RemoveAllMaps(); }

void CRefMaps::RemoveAllMaps() {
  // It points at one of the maps deleted below, so it must not outlast them.
  defaultMap_ = nullptr;
  for (int32_t i = 0; i < GetSize(); ++i) delete GetAt(i);
  RemoveAll();
}

const CRefMap* CRefMaps::FindMap(std::string_view name) const { return detail::FindNamedMap(*this, name, defaultMap_); }

const CRefMap& CRefMaps::RequireMap(std::string_view name) const {
  const CRefMap* map = FindMap(name);
  if (map == nullptr) throw NoDefaultMapError();
  return *map;
}

int32_t CRefMaps::InsertSorted(std::unique_ptr<CRefMap> map) { return detail::InsertNamedMap(*this, std::move(map)); }

int32_t CRefMaps::Load(const std::filesystem::path& folder) {
  // Emptied before the folder is listed, so a failed listing leaves no maps and no default.
  RemoveAllMaps();
  const std::optional<std::vector<std::filesystem::path>> files = ListSystemDataFiles(folder, ".VMP");
  if (!files) {
    if (LogLevelEnabled(kLogError)) LogMessage(kLogError, "Application", "Missing .VMP files from Application Support folder");
    return 0;
  }
  defaultMap_ = detail::LoadNamedMaps<CRefMap>(*this, *files, "reference map", kMapFileForm);
  return GetSize();
}

}  // namespace refs
