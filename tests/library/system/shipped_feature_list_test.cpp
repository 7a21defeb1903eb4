// The feature list shipped with the program: made from its readable XML by
// devtools/make_data_file, and read by the file manager and the feature
// table once installed in the data root.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/com/class_registry.h"
#include "files/dtp/data_type_file.h"
#include "files/input/file.h"
#include "library/filemanager/qel_file_manager.h"
#include "library/system/feature_table.h"
#include "platform/folders.h"
#include "support/common_components_home.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace vestamar::test {
namespace {

// The folder serves both as a path below the data root and, in its UTF-16 form further down, as
// the category that ReadFeatureLists is asked for.
constexpr char kListFolder[] = "LibraryFeatures/System";

std::string MainEntryText(const std::filesystem::path& path) {
  DataTypeFile file(path.c_str());
  // A reference into file, so the text is copied out before file is destroyed. The string gets its
  // full length first, because readBytes fills existing memory.
  input::File& entry = file.mainEntry();
  std::string text(static_cast<std::size_t>(entry.length()), '\0');
  entry.readBytes(text.data(), text.size());
  return text;
}

TEST(ShippedFeatureList, IsMadeFromItsReadableSource) {
  TempHome home;  // the source tree's data folder
  const std::filesystem::path folder = platform::Folders::systemData() / kListFolder;
  // Compared as whole texts, so even a changed space in the XML fails until the data file is made
  // again.
  EXPECT_EQ(MainEntryText(folder / "SystemFeatures.qeladd"), readFileText(folder / "SystemFeatures.xml"))
      << "run devtools/make_data_file data/LibraryFeatures/System/SystemFeatures.xml "
         "data/LibraryFeatures/System/SystemFeatures.qeladd";
}

TEST(ShippedFeatureList, InstalledItNamesTheSystemFeaturesByRegisteredProgIds) {
  TempHome home;
  const std::filesystem::path dataRoot = home.dataHome() / "vestamar";
  // Installed before the file manager is made, so the list is there when the folder is read.
  InstallShippedFeatureLists(dataRoot);
  FileManager::CQelFileManager fileManager;
  // EnterBuiltIns is not called, so whatever Find returns below was read from the shipped list.
  LibrarySystem::FeatureTable table;
  ASSERT_EQ(table.ReadFeatureLists(fileManager, u"LibraryFeatures/System"), S_OK);

  const std::vector<std::string> registered = RegisteredProgIds(GetClassRegistry());
  for (const auto& [name, progId] : {std::pair{u"SystemCache", "SystemCache.QelSystemCache"},
                                     std::pair{u"VolumeManager", "VolumeManager.QelVolumeManager"}}) {
    // Find gives null for an unknown name, hence the ASSERT before info is used.
    const LibrarySystem::FeatureInfo* info = table.Find(name);
    ASSERT_NE(info, nullptr) << progId;
    EXPECT_EQ(info->progId, progId);
    EXPECT_FALSE(info->element.IsNull());
    // An entry whose ProgID is not registered can be read without complaint and fails only when
    // the feature is opened. This check finds a misspelt ProgID earlier.
    EXPECT_NE(std::find(registered.begin(), registered.end(), progId), registered.end()) << progId;
  }
}

}  // namespace
}  // namespace vestamar::test
