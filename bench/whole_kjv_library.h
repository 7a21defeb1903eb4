// The whole KJV (kjv_index_fixture.h's export) as the sample library
// catalogues it: a resource file in the catalogue's only folder, installed
// for the shared components and found by the resource manager, which is
// registered for the windows and dialogs that name resources. For the
// benchmarks of windows that search it; they skip themselves first when
// kjv_bench::SkippedWithoutKjv says so.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bridge/application.h"
#include "bridge/data_type_bridge.h"
#include "bridge/program_bridge.h"
#include "core/unicode/utf8.h"
#include "frontend/registry.h"
#include "kjv_index_fixture.h"
#include "kjvimport/kjv_import.h"
#include "kjvimport/kjv_resource.h"
#include "lent_slots.h"
#include "library/systemcache/installed_resources.h"
#include "platform/notification_center.h"
#include "platform/property_list.h"
#include "platform/user_defaults.h"
#include "refs/system/bible_reference_data.h"
#include "shared_system_cache.h"
#include "shell/resources/resource_manager.h"
#include "support/common_components_home.h"
#include "support/files.h"
#include "support/temp_home.h"
#include "swordimport/sample_metadata.h"
#include "swordimport/sample_modules.h"

namespace bench_support {

class WholeKjvCatalogue final : public IInstalledResourceCatalogue {
 public:
  std::vector<InstalledResource> InstalledResources() override { return resources; }
  std::vector<InstalledResource> resources;
};

// A page's application: parameter sets and the catalogue's librarian.
class WholeKjvNeighbours final : public bridge::ApplicationNeighbours {
 public:
  ScriptObject createParameters() override { return std::make_shared<shell::VVestamarParameters>(); }
  ScriptObject librarian() override { return catalogue != nullptr ? catalogue->librarian() : nullptr; }
  shell::ResourceManager* catalogue = nullptr;
};

// The resource's bytes, made once for the process.
inline const std::vector<std::uint8_t>& WholeKjvResource() {
  static const std::vector<std::uint8_t> bytes = vestamar::kjvimport::MakeBibleResource(
      vestamar::kjvimport::ReadKjvVerses(kjv_bench::KjvOsis()), vestamar::kjvimport::KjvTitleOptions{},
      vestamar::swordimport::SampleMetadataXml(*vestamar::swordimport::FindSampleModule("KJV"), "en"));
  return bytes;
}

struct WholeKjvLibrary {
  WholeKjvLibrary() {
    refs::LoadBibleReferenceData();
    vestamar::test::InstallBibleDataRoot(home.dataHome() / "vestamar");
    const std::filesystem::path folder = home.root() / "Resources";
    std::filesystem::create_directories(folder);
    file = folder / "kjv.qelhvr";
    vestamar::test::writeFile(file, WholeKjvResource());
    installed.resources.push_back({std::u16string(UTF8ToUString(id.data(), id.size()).view()),
                                   std::u16string(UTF8ToUString(file.string().data(), file.string().size()).view()),
                                   u"King James Version",
                                   "2008-04-01T12:00:00Z",
                                   {}});
    SystemCache::SetInstalledResourceCatalogue(&installed);
    RefreshSharedSystemCache();

    defaults = std::make_unique<platform::UserDefaults>(home.root() / "defaults.plist");
    defaults->set(shell::kResourcePathsKey, platform::PropertyArray{platform::PropertyValue(folder.string() + "/")});
    manager = std::make_unique<shell::VResourceManager>(*defaults, notifications, shell::ResourceConfiguration{});
    manager->discoverInstalledResources();
    catalogue = std::make_unique<shell::ResourceManagerFrontend>(*manager);
    catalogueRegistered = std::make_unique<bench_support::Lent<shell::ResourceManager>>(*catalogue);
    neighbours.catalogue = catalogue.get();
    own.with<bridge::DataTypeManager>(dataTypes).with<bridge::Bridge>(programBridge).with<shell::ResourceManager>(
        *catalogue);
  }
  ~WholeKjvLibrary() { SystemCache::SetInstalledResourceCatalogue(nullptr); }
  WholeKjvLibrary(const WholeKjvLibrary&) = delete;
  WholeKjvLibrary& operator=(const WholeKjvLibrary&) = delete;

  // Kept for the run, it takes back its slots and its catalogue at the
  // start of each of its benchmarks: another may have lent its own since.
  void takeFront() {
    own.takeFront();
    if (SystemCache::InstalledResourceCatalogue() != &installed) {
      SystemCache::SetInstalledResourceCatalogue(&installed);
      RefreshSharedSystemCache();
    }
  }

  bool knowsTheKjv() const { return catalogue->resourceForResourceID(id) != nullptr; }

  vestamar::test::TempHome home;
  WholeKjvCatalogue installed;
  std::filesystem::path file;
  std::string id = vestamar::swordimport::FindSampleModule("KJV")->resourceId;
  bridge::DataTypeManagerBridge dataTypes;
  bench_support::Lent<bridge::DataTypeManager> dataTypesRegistered{dataTypes};
  bridge::ProgramBridge programBridge;
  bench_support::Lent<bridge::Bridge> bridgeRegistered{programBridge};
  std::unique_ptr<platform::UserDefaults> defaults;
  platform::NotificationCenter notifications;
  std::unique_ptr<shell::VResourceManager> manager;
  std::unique_ptr<shell::ResourceManagerFrontend> catalogue;
  std::unique_ptr<bench_support::Lent<shell::ResourceManager>> catalogueRegistered;
  WholeKjvNeighbours neighbours;
  // The implementations it holds the slots with (a fixture made over it adds
  // its own).
  Occupants own;
};

}  // namespace bench_support
