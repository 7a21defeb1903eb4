/*
 * Fills one table with the conversion maps of a folder's ".RCM" files, two entries for each file
 * that loads. Each file is read into two fresh objects that join the table after both have loaded,
 * so a file that cannot be read adds nothing. The table holds raw pointers, which RemoveAllMaps
 * deletes before a reload and on destruction.
 */
#include "refs/convert/ref_convert_maps.h"

#include <exception>
#include <memory>

#include "core/log/log.h"
#include "files/io/describe_load_error.h"
#include "refs/maps/map_format_error.h"
#include "refs/system/system_data_files.h"

namespace refs {

CRefConvertMaps::~CRefConvertMaps() { RemoveAllMaps(); }

void CRefConvertMaps::RemoveAllMaps() {
  for (int32_t i = 0; i < maps_.GetSize(); ++i) delete maps_.GetAt(i);
  maps_.RemoveAll();
  for (int32_t i = 0; i < graph_.GetSize(); ++i) delete graph_.GetAt(i);
  graph_.RemoveAll();
}

int32_t CRefConvertMaps::Load(const std::filesystem::path& folder) {
  RemoveAllMaps();
  const auto files = ListSystemDataFiles(folder, ".RCM");
  if (!files) {
    if (LogLevelEnabled(kLogError))
      LogMessage(kLogError, "Application", "Missing %s files from Application Support folder", ".RCM");
    return 0;
  }
  for (const std::filesystem::path& path : *files) {
    auto first = std::make_unique<CRefConvertMap>();
    auto second = std::make_unique<CRefConvertMap>();
    try {
      if (!first->Load(path, *second)) continue;
    } catch (const std::exception& error) {
      if (LogLevelEnabled(kLogError))
        LogMessage(kLogError, "Application", "Skipped reference conversion %s: %s", path.c_str(),
                   io::DescribeLoadError(error, kMapFileForm).c_str());
      continue;
    }
    // The unique_ptr lets go only once the table holds the pointer, so a throw while the table
    // grows still frees the map.
    maps_.SetAtGrow(maps_.GetSize(), first.get());
    first.release();
    maps_.SetAtGrow(maps_.GetSize(), second.get());
    second.release();
  }
  return maps_.GetSize();
}

}  // namespace refs
