#include "refs/names/bible_name_maps.h"

#include <exception>

#include "core/log/log.h"
#include "refs/maps/map_name.h"
#include "refs/system/system_data_files.h"

namespace refs {

CBibleNameMaps::~CBibleNameMaps() { RemoveAllMaps(); }

void CBibleNameMaps::RemoveAllMaps() {
  defaultMap_ = nullptr;
  for (int32_t i = 0; i < GetSize(); ++i) delete GetAt(i);
  RemoveAll();
}

const CBibleNameMap* CBibleNameMaps::FindMap(std::string_view name) const {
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

int32_t CBibleNameMaps::InsertSorted(std::unique_ptr<CBibleNameMap> map) {
  int32_t at = 0;
  while (at < GetSize() && CompareMapNames(MapAt(at).GetName(), map->GetName()) <= 0) ++at;
  InsertAt(at, map.get());
  map.release();
  return GetSize();
}

int32_t CBibleNameMaps::Load(const std::filesystem::path& folder) {
  RemoveAllMaps();
  const auto files = ListSystemDataFiles(folder, ".BNM");
  if (!files || files->empty()) {
    if (LogLevelEnabled(kLogError))
      LogMessage(kLogError, "Application", "Missing %s files from Application Support folder", ".BNM");
    return 0;
  }
  for (const std::filesystem::path& path : *files) {
    auto map = std::make_unique<CBibleNameMap>();
    try {
      if (!map->Load(path)) continue;  // no map data in the file
    } catch (const std::exception& error) {
      // One damaged file must not cost the others.
      if (LogLevelEnabled(kLogError))
        LogMessage(kLogError, "Application", "Skipped book-name map %s: %s", path.c_str(),
                   DescribeLoadError(error).c_str());
      continue;
    }
    const CBibleNameMap* loaded = map.get();
    InsertSorted(std::move(map));
    if (CompareMapNames(loaded->GetName(), kDefaultMapName) == 0) defaultMap_ = loaded;
  }
  return GetSize();
}

}  // namespace refs
