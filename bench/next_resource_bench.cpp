// The next-resource key press among twenty parallel Bibles, where only the
// last one holds the front window's verse (the worst press: every other
// Bible is opened and scored first): from the command string through the
// move queued for the main thread to the window's change of resource and
// its jump to the verse. The Bibles are small real ones, each with a title,
// a book index and a search index, installed for the engine's librarian;
// each parallel is opened and scored by the engine as the program does. The
// window is the shell tests' fake. Goal: under 100 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "bridge/program_bridge.h"
#include "frontend/registry.h"
#include "kjvimport/kjv_resource.h"
#include "lent_slots.h"
#include "library/systemcache/installed_resources.h"
#include "platform/main_thread.h"
#include "platform/notification_center.h"
#include "platform/property_list.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/user_defaults.h"
#include "refs/system/bible_reference_data.h"
#include "shared_system_cache.h"
#include "shell/commands/application_state.h"
#include "shell/fake_windows.h"
#include "shell/resources/installed_resource_catalogue.h"
#include "shell/resources/resource_manager.h"
#include "shell/verb_fakes.h"
#include "shell/windows/window_registry.h"
#include "support/common_components_home.h"
#include "support/data_type_file_writer.h"
#include "support/temp_home.h"
#include "swordimport/sample_metadata.h"
#include "swordimport/sample_modules.h"

namespace {

constexpr int kParallelBibles = 20;
const std::string kParallelVerse = "bible.64.3.16";

std::string parallelBibleID(int number) {
  char id[16];
  std::snprintf(id, sizeof id, "SAMPLE:B%02d", number);
  return id;
}

// A Bible of one verse: Genesis 1:1, or John 3:16 for the last.
void WriteBible(const std::filesystem::path& file, int number, bool holdsTheVerse) {
  vestamar::kjvimport::BibleText text;
  vestamar::kjvimport::Verse verse;
  if (holdsTheVerse) {
    verse = {"John.3.16", 64, 3, 16, u"For God so loved the world, that he gave his only begotten Son.", {}, {}};
  } else {
    verse = {"Gen.1.1", 1, 1, 1, u"In the beginning God created the heaven and the earth.", {}, {}};
  }
  text.verses.push_back(verse);
  const std::string id = parallelBibleID(number);
  const std::string title = "Bible " + std::to_string(number);
  const vestamar::swordimport::SampleModule module{
      "B", vestamar::swordimport::ModuleKind::kBible, "B", "", id.c_str(), title.c_str(), "B", "bible", {}, false};
  vestamar::kjvimport::KjvTitleOptions options;
  options.continuous = true;
  options.verseLabels = true;
  const std::vector<std::uint8_t> bytes =
      vestamar::kjvimport::MakeBibleResource(text, options, vestamar::swordimport::SampleMetadataXml(module, "en"));
  vestamar::kjvimport::SaveWhole(file, std::as_bytes(std::span(bytes)));
}

struct TwentyBibles : shell::ResourceControllerMaker {
  TwentyBibles() : defaults(home.root() / "defaults.plist") {
    toolkit.setScreens({{{0, 0, 1280, 1024}, {0, 40, 1280, 960}}});
    refs::LoadBibleReferenceData();
    vestamar::test::InstallBibleDataRoot(home.dataHome() / "vestamar");

    const auto folder = home.root() / "Resources";
    for (int number = 1; number <= kParallelBibles; ++number) {
      WriteBible(folder / ("b" + std::to_string(number) + ".qelhvr"), number, number == kParallelBibles);
      application.parallels.push_back(parallelBibleID(number));
    }
    defaults.set(shell::kResourcePathsKey, platform::PropertyArray{platform::PropertyValue(folder.string() + "/")});
    manager = std::make_unique<shell::VResourceManager>(defaults, center, shell::ResourceConfiguration{});
    face = std::make_unique<shell::ResourceManagerFrontend>(*manager);
    faceRegistered = std::make_unique<bench_support::Lent<shell::ResourceManager>>(*face);
    // The engine's librarian finds the Bibles through the catalogue, as the
    // program's does; a catalogue another benchmark installed comes back
    // afterwards.
    installed = std::make_unique<shell::InstalledResourceCatalogue>(*manager);
    previousInstalled = SystemCache::InstalledResourceCatalogue();
    SystemCache::SetInstalledResourceCatalogue(installed.get());
    bench_support::RefreshSharedSystemCache();
    catalogue = std::make_unique<shell::ResourceManagerCatalogue>(*manager);
    registry = std::make_unique<shell::WindowRegistry>(
        shell::WindowRegistryServices{toolkit, defaults, center, *catalogue, nullptr, this});
    executor = std::make_unique<shell::VApplicationState>(shell::ApplicationStateServices{
        toolkit.fakeLoop(), *registry, *face, nullptr, &toolkit, nullptr, &defaults});
    window = static_cast<vestamar::test::FakeResourceController*>(
        registry->openResource(parallelBibleID(1), true, shell::kWindowTypeBible, true));
    if (window != nullptr) {
      window->currentReference_ = kParallelVerse;
      if (window->window() != nullptr) window->window()->makeKeyAndOrderFront();
    }
    calls.clear();
  }
  ~TwentyBibles() override {
    executor.reset();
    registry.reset();
    if (!installed) return;
    SystemCache::SetInstalledResourceCatalogue(previousInstalled);
    bench_support::RefreshSharedSystemCache();
  }

  std::shared_ptr<reswindow::ResourceController> makeResourceController() override {
    return std::make_shared<vestamar::test::FakeResourceController>(
        &calls, &toolkit, [this](int type) { return registry->frameRectForWindow(type); });
  }

  // Whether the last press moved the first Bible's window to the last Bible
  // and then to the verse (the window's title, file and contents follow the
  // resource untested here).
  bool movedToTheLast() const {
    const vestamar::test::Trace expected{"setResourceID " + last, "goToReference " + kParallelVerse + " pos= nav="};
    vestamar::test::Trace moves;
    for (const std::string& call : calls)
      if (call.rfind("setResourceID", 0) == 0 || call.rfind("goTo", 0) == 0) moves.push_back(call);
    return moves == expected;
  }
  // Whether a Bible without the verse opens in the engine and scores its own
  // verse: a press that skipped the others because none opened would
  // measure nothing.
  bool scoresItsOwnVerse() const {
    const auto second = face->forcedOpenResource(parallelBibleID(2));
    return second != nullptr && second->scoreReference("bible.1.1.1", 100) >= 100 &&
           second->scoreReference(kParallelVerse, 100) < 100;
  }
  // The window back on the first Bible, nothing traced.
  void reset() {
    window->setResourceID(parallelBibleID(1));
    calls.clear();
  }

  const std::string last = parallelBibleID(kParallelBibles);
  vestamar::test::TempHome home;
  platform::UserDefaults defaults;
  platform::NotificationCenter center;
  platform::ui::FakeToolkit toolkit;
  vestamar::test::FakePageApplication application;
  bench_support::Lent<bridge::Application> applicationRegistered{application};
  bridge::ProgramBridge bridge;
  bench_support::Lent<bridge::Bridge> bridgeRegistered{bridge};
  vestamar::test::Trace calls;
  std::unique_ptr<shell::VResourceManager> manager;
  std::unique_ptr<shell::ResourceManagerFrontend> face;
  std::unique_ptr<bench_support::Lent<shell::ResourceManager>> faceRegistered;
  std::unique_ptr<shell::InstalledResourceCatalogue> installed;
  IInstalledResourceCatalogue* previousInstalled = nullptr;
  std::unique_ptr<shell::ResourceManagerCatalogue> catalogue;
  std::unique_ptr<shell::WindowRegistry> registry;
  std::unique_ptr<shell::VApplicationState> executor;
  vestamar::test::FakeResourceController* window = nullptr;
};

void BM_GoToNextResourceAmongTwentyBibles(benchmark::State& state) {
  platform::MainThread::setUp();
  {
    TwentyBibles bibles;
    if (bibles.window == nullptr || bibles.registry->frontWindowController() != bibles.window) {
      state.SkipWithError("the first Bible's window is not open in front");
    } else if (!bibles.scoresItsOwnVerse()) {
      state.SkipWithError("the engine does not open and score the Bibles");
    } else {
      for (auto _ : state) {
        bibles.executor->executeCommandString("command|name=GoToNextResource");
        platform::MainThread::pump();
        state.PauseTiming();
        const bool moved = bibles.movedToTheLast();
        bibles.reset();
        state.ResumeTiming();
        if (!moved) {
          state.SkipWithError("the window did not move to the last Bible at the verse");
          break;
        }
      }
    }
  }
  platform::MainThread::shutDown();
}
BENCHMARK(BM_GoToNextResourceAmongTwentyBibles)->Unit(benchmark::kMillisecond);

}  // namespace
