// Shared pieces of the file manager tests: a data tree in a temporary home
// and a catalogue over it with a clock the test moves.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "library/filemanager/file_catalogue.h"
#include "support/data_file_tree.h"
#include "support/temp_home.h"

namespace vestamar::test {

// 2001-01-01T00:00:00Z, a modification time for fixture files.
inline constexpr std::int64_t kFixtureTime = 978307200;

inline DataFileDocument DocumentIn(const std::string& category, const std::string& guid = "",
                                   const std::string& version = "", const std::string& name = "") {
  DataFileDocument document;
  document.category = category;
  if (!guid.empty()) document.guid = guid;
  if (!version.empty()) document.version = version;
  if (!name.empty()) document.name = name;
  return document;
}

class CatalogueTest : public testing::Test {
 protected:
  CatalogueTest() : tree(home.dataHome() / "vestamar") {
    catalogue.SetRootFolder(tree.root().string());
    catalogue.SetClock([this] { return now; });
  }

  // The paths of the catalogued files in catalogue order.
  std::vector<std::string> CataloguedPaths() const {
    std::vector<std::string> paths;
    for (const FileManager::FileRecord& file : catalogue.Files()) paths.push_back(*file.path);
    return paths;
  }
  std::string PathOf(const std::string& folder, const std::string& name) const {
    return tree.pathOf(folder, name).string();
  }

  TempHome home;
  DataFileTree tree;
  FileManager::FileManagerData catalogue;
  std::int64_t now = 1000000;
};

}  // namespace vestamar::test
