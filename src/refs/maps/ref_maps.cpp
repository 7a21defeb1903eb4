#include "refs/maps/ref_maps.h"

#include <exception>

#include "core/log/log.h"
#include "files/io/describe_load_error.h"
#include "refs/maps/map_format_error.h"
#include "refs/maps/map_name.h"
#include "refs/system/system_data_files.h"

namespace refs {

CRefMaps::~CRefMaps() { RemoveAllMaps(); }

void CRefMaps::RemoveAllMaps() {
  defaultMap_ = nullptr;
  for (int32_t i = 0; i < GetSize(); ++i) delete GetAt(i);
  RemoveAll();
}

const CRefMap* CRefMaps::FindMap(std::string_view name) const {
  if (IsDefaultMapName(name)) return defaultMap_;
  int32_t low = 0;
  int32_t high = GetSize() - 1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    const int order = CompareMapNames(MapAt(middle).GetName(), name);
    if (order < 0) {
      low = middle + 1;
    } else if (order > 0) {
      high = middle - 1;
    } else {
      return &MapAt(middle);
    }
  }
  return defaultMap_;
}

const CRefMap& CRefMaps::RequireMap(std::string_view name) const {
  const CRefMap* map = FindMap(name);
  if (map == nullptr) throw NoDefaultMapError();
  return *map;
}

int32_t CRefMaps::InsertSorted(std::unique_ptr<CRefMap> map) {
  int32_t at = 0;
  while (at < GetSize() && CompareMapNames(MapAt(at).GetName(), map->GetName()) <= 0) ++at;
  InsertAt(at, map.get());
  map.release();
  return GetSize();
}

int32_t CRefMaps::Load(const std::filesystem::path& folder) {
  RemoveAllMaps();
  const std::optional<std::vector<std::filesystem::path>> files = ListSystemDataFiles(folder, ".VMP");
  if (!files) {
    if (LogLevelEnabled(kLogError)) LogMessage(kLogError, "Application", "Missing .VMP files from Application Support folder");
    return 0;
  }
  for (const std::filesystem::path& path : *files) {
    auto map = std::make_unique<CRefMap>();
    try {
      if (!map->Load(path)) continue;  // no map data in the file
    } catch (const std::exception& error) {
      // One damaged file must not cost the others.
      if (LogLevelEnabled(kLogError))
        LogMessage(kLogError, "Application", "Skipped reference map %s: %s", path.c_str(),
                   io::DescribeLoadError(error, kMapFileForm).c_str());
      continue;
    }
    const CRefMap* loaded = map.get();
    InsertSorted(std::move(map));
    if (CompareMapNames(loaded->GetName(), kDefaultMapName) == 0) defaultMap_ = loaded;
  }
  return GetSize();
}

}  // namespace refs
