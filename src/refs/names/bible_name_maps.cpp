/*
 * Owns its maps as raw pointers in the array base and keeps one of them as the fallback for
 * lookups by name; loading replaces the whole table.
 */
#include "refs/names/bible_name_maps.h"

#include "refs/maps/named_map_table.h"

namespace refs {

CBibleNameMaps::~CBibleNameMaps() { RemoveAllMaps(); }

void CBibleNameMaps::RemoveAllMaps() {
  // Cleared before the maps are deleted, so that it never points at a freed map.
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
  const auto files = detail::ListDataFilesOrLog(folder, ".BNM");
  if (!files) return 0;
  defaultMap_ = detail::LoadNamedMaps<CBibleNameMap>(*this, *files, "book-name map", riff::makeTag("BNAM"));
  return GetSize();
}

}  // namespace refs
