// The shared workings of the tables of maps kept sorted by name with one
// default map (reference maps, book-name maps). `Table` is a CObArray2 of
// `Map` objects that answers MapAt; `Map` answers GetName and Load(path).
#pragma once

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/log/log.h"
#include "files/io/describe_load_error.h"
#include "files/riff/tag.h"
#include "refs/maps/map_name.h"
#include "refs/system/system_data_files.h"

namespace refs::detail {

// The map of that name (compared in full, ignoring case); an empty name,
// "Default" and a name no map carries give defaultMap.
template <class Map, class Table>
const Map* FindNamedMap(const Table& table, std::string_view name, const Map* defaultMap) {
  if (IsDefaultMapName(name)) return defaultMap;
  int32_t low = 0;
  int32_t high = table.GetSize() - 1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    const int order = CompareMapNames(table.MapAt(middle).GetName(), name);
    if (order < 0) {
      low = middle + 1;
    } else if (order > 0) {
      high = middle - 1;
    } else {
      return &table.MapAt(middle);
    }
  }
  return defaultMap;
}

// Inserts before the first map whose name compares greater; returns the count.
template <class Map, class Table>
int32_t InsertNamedMap(Table& table, std::unique_ptr<Map> map) {
  int32_t at = 0;
  while (at < table.GetSize() && CompareMapNames(table.MapAt(at).GetName(), map->GetName()) <= 0) ++at;
  table.InsertAt(at, map.get());
  map.release();
  return table.GetSize();
}

// The data files of that extension in the folder; when it cannot be listed
// or holds none, logs "Missing <extension> files from Application Support
// folder" and answers nothing.
inline std::optional<std::vector<std::filesystem::path>> ListDataFilesOrLog(const std::filesystem::path& folder,
                                                                           const char* extension) {
  auto files = ListSystemDataFiles(folder, extension);
  if (files && !files->empty()) return files;
  if (LogLevelEnabled(kLogError))
    LogMessage(kLogError, "Application", "Missing %s files from Application Support folder", extension);
  return std::nullopt;
}

// Reads every file into an object of its own (`Map::Load(path)`) and hands
// it to add. A file that cannot be read is logged ("Skipped <kind> <path>:
// <reason>") and skipped; a file without data is skipped silently.
template <class Map, class Add>
void LoadEachFile(const std::vector<std::filesystem::path>& files, const char* kind, riff::Tag form, Add add) {
  for (const std::filesystem::path& path : files) {
    auto map = std::make_unique<Map>();
    try {
      if (!map->Load(path)) continue;  // no data in the file
    } catch (const std::exception& error) {
      // One damaged file must not cost the others.
      if (LogLevelEnabled(kLogError))
        LogMessage(kLogError, "Application", "Skipped %s %s: %s", kind, path.c_str(), io::DescribeLoadError(error, form).c_str());
      continue;
    }
    add(std::move(map));
  }
}

// LoadEachFile, inserting each map sorted. Answers the last map named
// "Default", or null.
template <class Map, class Table>
const Map* LoadNamedMaps(Table& table, const std::vector<std::filesystem::path>& files, const char* kind,
                         riff::Tag form) {
  const Map* defaultMap = nullptr;
  LoadEachFile<Map>(files, kind, form, [&](std::unique_ptr<Map> map) {
    const Map* loaded = map.get();
    InsertNamedMap(table, std::move(map));
    if (CompareMapNames(loaded->GetName(), kDefaultMapName) == 0) defaultMap = loaded;
  });
  return defaultMap;
}

}  // namespace refs::detail
