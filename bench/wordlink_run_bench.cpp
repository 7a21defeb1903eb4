// A WordLink run for "strongs+g.25" over the sample library made from
// Debian's SWORD packages (the KJV, the WEB and Strong's Greek; skipped
// without them), with the program's scorer over the shared librarian. One
// result (the lexicon answers at once) and three (the Bibles are asked too);
// the second argument 0: every run opens its resources afresh (the scorer
// lets go between runs, outside the timing), 1: runs reuse what the first
// opened, as the program's runs do. Goal for one result: under 100 ms; the
// counter "requests" is the number of scoring requests per run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bridge/data_type_bridge.h"
#include "bridge/wordlink/wordlink_data_types.h"
#include "bridge/wordlink/wordlink_engine_scorer.h"
#include "bridge/wordlink/wordlink_linker.h"
#include "library/systemcache/installed_resources.h"
#include "platform/folders.h"
#include "platform/notification_center.h"
#include "platform/property_list.h"
#include "platform/user_defaults.h"
#include "refs/maps/ref_maps.h"
#include "refs/system/bible_reference_data.h"
#include "shared_system_cache.h"
#include "shell/resources/installed_resource_catalogue.h"
#include "shell/resources/resource_manager.h"
#include "support/common_components_home.h"
#include "support/temp_home.h"
#include "swordimport/sample_datatypes.h"
#include "swordimport/sample_import.h"
#include "swordimport/sample_modules.h"

namespace {

namespace fs = std::filesystem;

// The engine's scorer, counted.
class CountingWordLinkScorer : public bridge::WordLinkScorer {
 public:
  bridge::WordLinkResourceScore scoreReference(const std::string& resourceID, const std::string& reference,
                                               std::int32_t minimum) override {
    ++requests;
    return engine_.scoreReference(resourceID, reference, minimum);
  }
  void release() override { engine_.release(); }
  std::int64_t requests = 0;

 private:
  bridge::EngineWordLinkScorer engine_;
};

// The three modules imported whole into a home of its own, catalogued for
// the engine's librarian, and the WordLink model over them.
struct WordLinkSampleLibrary {
  WordLinkSampleLibrary() : defaults(home.root() / "defaults.plist") {
    const fs::path dataRoot = platform::Folders::dataRoot();
    fs::create_directories(dataRoot);
    vestamar::test::InstallShippedFeatureLists(dataRoot);
    std::ostringstream log;
    vestamar::swordimport::WriteSampleDataTypes(dataRoot, log);
    if (refs::TheRefMaps().FindMap("Default") == nullptr) refs::LoadBibleReferenceData();
    // Kept between runs: the stamps beside the files skip an import while
    // the packages and the importer stay the same.
    const fs::path folder = fs::temp_directory_path() / "vestamar-wordlink-bench";
    try {
      for (const char* name : {"KJV", "WEB", "StrongsGreek"}) {
        vestamar::swordimport::ImportSample(*vestamar::swordimport::FindSampleModule(name),
                                            folder / (std::string(name) + ".qelhvr"), {}, log);
      }
    } catch (const std::exception& error) {
      missing = error.what();
      return;
    }
    defaults.set(shell::kResourcePathsKey, platform::PropertyArray{platform::PropertyValue(folder.string() + "/")});
    manager = std::make_unique<shell::VResourceManager>(defaults, center, shell::ResourceConfiguration{});
    installed = std::make_unique<shell::InstalledResourceCatalogue>(*manager);
    previousInstalled = SystemCache::InstalledResourceCatalogue();
    SystemCache::SetInstalledResourceCatalogue(installed.get());
    bench_support::RefreshSharedSystemCache();
    model = std::make_unique<bridge::VWordLinkDataTypes>(
        bridge::WordLinkServices{bridge::SharedDataTypeManager(), nullptr});
    std::vector<shell::ResourceRef> records;
    for (const auto& record : manager->installedResources()) records.push_back(record);
    model->addResourceInfo(records);
  }
  ~WordLinkSampleLibrary() {
    if (installed) {
      SystemCache::SetInstalledResourceCatalogue(previousInstalled);
      bench_support::RefreshSharedSystemCache();
    }
  }

  vestamar::test::TempHome home;
  platform::UserDefaults defaults;
  platform::NotificationCenter center;
  std::string missing;
  std::unique_ptr<shell::VResourceManager> manager;
  std::unique_ptr<shell::InstalledResourceCatalogue> installed;
  IInstalledResourceCatalogue* previousInstalled = nullptr;
  std::unique_ptr<bridge::VWordLinkDataTypes> model;
};

void BM_WordLinkRunStrongsGreek(benchmark::State& state) {
  WordLinkSampleLibrary library;
  if (!library.missing.empty()) {
    state.SkipWithError(("skipped: " + library.missing).c_str());
    return;
  }
  const std::string reference = "strongs+g.25";
  const bridge::WordLinkDataTypeRef dataType = library.model->dataTypeForReference(reference);
  if (!dataType) {
    state.SkipWithError("no WordLink data type for Strong's Greek");
    return;
  }
  const auto count = static_cast<std::uint32_t>(state.range(0));
  auto scorer = std::make_shared<CountingWordLinkScorer>();
  bridge::WordLinkRunServices services = bridge::WordLinkRunServices::standard();
  services.scorer = scorer;
  std::vector<shell::VVestamarParameters> commands;
  const bool kept = state.range(1) != 0;
  for (auto _ : state) {
    if (!kept) {
      state.PauseTiming();
      scorer->release();
      state.ResumeTiming();
    }
    bridge::VWordLinker linker(dataType, shell::VVestamarParameters(), count, {}, nullptr, services);
    commands = linker.performWordLink(reference).value_or(std::vector<shell::VVestamarParameters>{});
    benchmark::DoNotOptimize(commands.data());
  }
  if (commands.empty() || commands.front().getValue("res") != "SAMPLE:StrongsGreek" ||
      !commands.front().hasValue("pos")) {
    state.SkipWithError("the run did not answer the lexicon at the entry");
    return;
  }
  state.counters["results"] = static_cast<double>(commands.size());
  state.counters["requests"] =
      static_cast<double>(scorer->requests) / static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
}
BENCHMARK(BM_WordLinkRunStrongsGreek)
    ->ArgsProduct({{1, 3}, {0, 1}})
    ->ArgNames({"results", "kept"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
