#include "refs/system/bible_reference_data.h"

#include "refs/convert/ref_convert_maps.h"
#include "refs/maps/ref_maps.h"
#include "refs/names/bible_name_maps.h"
#include "refs/system/system_data_files.h"

namespace refs {

CRefMaps& TheRefMaps() {
  static CRefMaps maps;
  return maps;
}

CRefConvertMaps& TheRefConvertMaps() {
  static CRefConvertMaps maps;
  return maps;
}

CBibleNameMaps& TheBibleNameMaps() {
  static CBibleNameMaps maps;
  return maps;
}

bool LoadBibleReferenceData(const std::filesystem::path& folder) {
  const int32_t mapCount = TheRefMaps().Load(folder);
  TheBibleNameMaps().Load(folder);
  TheRefConvertMaps().Load(folder);
  // Every reader of display text falls back on the default book names.
  return mapCount > 0 && TheBibleNameMaps().GetDefaultMap() != nullptr;
}

bool LoadBibleReferenceData() { return LoadBibleReferenceData(BibleDataFolder()); }

}  // namespace refs
