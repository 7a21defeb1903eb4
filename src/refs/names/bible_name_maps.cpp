#include "refs/names/bible_name_maps.h"

#include "core/log/log.h"
#include "refs/maps/named_map_table.h"
#include "refs/system/system_data_files.h"

namespace refs {

CBibleNameMaps::~CBibleNameMaps() { RemoveAllMaps(); }

void CBibleNameMaps::RemoveAllMaps() {
  defaultMap_ = nullptr;
  for (int32_t i = 0; i < GetSize(); ++i) delete GetAt(i);
  RemoveAll();
}

const CBibleNameMap* CBibleNameMaps::FindMap(std::string_view name) const {
  return detail::FindNamedMap(*this, name, defaultMap_);
}

int32_t CBibleNameMaps::InsertSorted(std::unique_ptr<CBibleNameMap> map) {
  return detail::InsertNamedMap(*this, std::move(map));
}

int32_t CBibleNameMaps::Load(const std::filesystem::path& folder) {
  RemoveAllMaps();
  const auto files = ListSystemDataFiles(folder, ".BNM");
  if (!files || files->empty()) {
    if (LogLevelEnabled(kLogError))
      LogMessage(kLogError, "Application", "Missing %s files from Application Support folder", ".BNM");
    return 0;
  }
  defaultMap_ = detail::LoadNamedMaps<CBibleNameMap>(*this, *files, "book-name map");
  return GetSize();
}

}  // namespace refs
