// The resource installer's media scan: a medium of 5,000 files in 50
// folders, 200 of them resource files, from the window's scan to the rows
// shown, over the recording toolkit and fake media. Goal: under 2 s.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/main_thread.h"
#include "platform/notification_center.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/user_defaults.h"
#include "shell/installer/installer_controller.h"
#include "shell/resources/resource_manager.h"
#include "shell/resource_fixtures.h"
#include "support/fake_media.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;

void BM_InstallerMediaScan(benchmark::State& state) {
  vestamar::test::TempHome home;
  const fs::path library = home.root() / "library";
  const fs::path medium = home.root() / "medium";
  fs::create_directories(library);
  for (int file = 0; file < 5000; ++file) {
    // Resource files have numbers divisible by 25, so their remainder by 50 is 0 or 25: all 200
    // lie in folder.0 and folder.25, 100 in each.
    const fs::path folder = medium / ("folder." + std::to_string(file % 50));
    fs::create_directories(folder);
    if (file % 25 == 0)
      resource_fixture::writeResource(folder / ("r" + std::to_string(file) + ".qelhvr"),
                                      resource_fixture::book("BENCH:" + std::to_string(file), "Resource " + std::to_string(file)));
    else std::ofstream(folder / ("f" + std::to_string(file) + ".txt")) << "text";
  }
  // The inner block makes the toolkit, catalogue and installer live entirely between setUp and
  // shutDown.
  platform::MainThread::setUp();
  {
    platform::UserDefaults defaults(home.root() / "defaults.plist");
    // The catalogue looks in the empty library, not on the medium, so it does not already hold the
    // resources to be offered.
    defaults.set(shell::kResourcePathsKey, platform::PropertyArray{platform::PropertyValue(library.string() + "/")});
    platform::NotificationCenter center;
    platform::ui::FakeToolkit toolkit;
    vestamar::test::FakeMedia media(home.root() / "system");
    media.mount(medium);
    shell::VResourceManager catalogue(defaults, center, shell::ResourceConfiguration{});
    shell::VResourceInstallerController installer(
        {toolkit, defaults, center, catalogue, media.monitor(), {}, {}, {}, {}, {}, {}, nullptr, {}, nullptr});
    for (auto _ : state) {
      // The count is taken before the window comes forward; taken afterwards, it could include the
      // new scan, and the wait would then expect one more.
      const int scans = installer.finishedScans();
      installer.bringWindowToFront();
      platform::MainThread::waitUntil([&] { return installer.finishedScans() > scans && !installer.isBusy(); });
      // The expected 200 is 5000 / 25 and must change with either number in the loop above.
      if (installer.rows().size() != 200) {
        state.SkipWithError(("the scan offered " + std::to_string(installer.rows().size()) + " resources, not 200").c_str());
        break;
      }
    }
  }
  platform::MainThread::shutDown();
}
// With a fixed count the library need not rerun the function to choose one, which would write all
// the files again.
BENCHMARK(BM_InstallerMediaScan)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
