#include "refs/system/bible_reference_data.h"

#include "refs/convert/ref_convert_maps.h"
#include "refs/maps/ref_maps.h"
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

bool LoadBibleReferenceData(const std::filesystem::path& folder) {
  const int32_t mapCount = TheRefMaps().Load(folder);
  TheRefConvertMaps().Load(folder);
  return mapCount > 0;
}

bool LoadBibleReferenceData() { return LoadBibleReferenceData(BibleDataFolder()); }

}  // namespace refs
