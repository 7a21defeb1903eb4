#include "refs/system/bible_reference_data.h"

#include <array>
#include <atomic>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "refs/convert/ref_convert_maps.h"
#include "refs/maps/ref_maps.h"
#include "refs/names/bible_name_maps.h"
#include "refs/system/system_data_files.h"

namespace refs {
namespace {

// One Bible data file as a load finds it; bytes are missing when it cannot be
// read (the loaders then skip it as well).
struct DataFile {
  std::string name;
  std::optional<std::string> bytes;

  bool operator==(const DataFile&) const = default;
};

// The data files of a folder, per extension in loading order, each in listing
// order; missing when the folder cannot be listed. The tables are read from
// these alone, so equal contents give equal tables.
using DataFolderContents = std::array<std::optional<std::vector<DataFile>>, 3>;
constexpr std::array<const char*, 3> kDataFileExtensions = {".VMP", ".BNM", ".RCM"};

std::optional<std::string> readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

DataFolderContents readDataFolder(const std::filesystem::path& folder) {
  DataFolderContents contents;
  for (std::size_t i = 0; i < kDataFileExtensions.size(); ++i) {
    const auto paths = ListSystemDataFiles(folder, kDataFileExtensions[i]);
    if (!paths) continue;
    std::vector<DataFile>& files = contents[i].emplace();
    for (const std::filesystem::path& path : *paths) files.push_back({path.filename().string(), readBytes(path)});
  }
  return contents;
}

// The tables read by one load, with the files they were read from.
struct LoadedTables {
  std::optional<DataFolderContents> source;  // none for the empty tables before any load
  CRefMaps refMaps;
  CBibleNameMaps nameMaps;
  CRefConvertMaps convertMaps;
  bool complete = false;
};

// Every set of tables loaded in this process, and the current one. Tables
// are never freed before exit: callers keep pointers to their maps.
class LoadedTablesRegistry {
 public:
  LoadedTablesRegistry() {
    loaded_.push_back(std::make_unique<LoadedTables>());
    current_.store(loaded_.back().get(), std::memory_order_release);
  }

  const LoadedTables& Current() const { return *current_.load(std::memory_order_acquire); }

  bool Load(const std::filesystem::path& folder) {
    std::lock_guard<std::mutex> lock(loading_);
    DataFolderContents contents = readDataFolder(folder);
    const LoadedTables* tables = find(contents);
    if (tables == nullptr) {
      auto fresh = std::make_unique<LoadedTables>();
      fresh->source = std::move(contents);
      const int32_t mapCount = fresh->refMaps.Load(folder);
      fresh->nameMaps.Load(folder);
      fresh->convertMaps.Load(folder);
      // Every reader of display text falls back on the default book names.
      fresh->complete = mapCount > 0 && fresh->nameMaps.GetDefaultMap() != nullptr;
      tables = fresh.get();
      loaded_.push_back(std::move(fresh));
    }
    current_.store(tables, std::memory_order_release);
    return tables->complete;
  }

 private:
  const LoadedTables* find(const DataFolderContents& contents) const {
    for (const auto& tables : loaded_)
      if (tables->source == contents) return tables.get();
    return nullptr;
  }

  std::mutex loading_;
  std::vector<std::unique_ptr<LoadedTables>> loaded_;
  std::atomic<const LoadedTables*> current_{nullptr};
};

LoadedTablesRegistry& registry() {
  static LoadedTablesRegistry tables;
  return tables;
}

}  // namespace

const CRefMaps& TheRefMaps() { return registry().Current().refMaps; }

const CRefConvertMaps& TheRefConvertMaps() { return registry().Current().convertMaps; }

const CBibleNameMaps& TheBibleNameMaps() { return registry().Current().nameMaps; }

bool LoadBibleReferenceData(const std::filesystem::path& folder) { return registry().Load(folder); }

bool LoadBibleReferenceData() { return LoadBibleReferenceData(BibleDataFolder()); }

}  // namespace refs
