// Link sets: three KJV excerpt windows in link set A; a reference typed into
// the first window's reference box and Return, timed until the last of the
// two followers has followed (the link set's notifications are delivered
// synchronously, so that is when the Return's handling ends). The typed
// reference alternates between John 3:16 and Genesis 2:4, so every Return
// moves all three windows.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frontend/registry.h"
#include "kjvimport/kjv_resource.h"
#include "kjvimport/kjv_window_services.h"
#include "lent_slots.h"
#include "platform/notification_center.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/user_defaults.h"
#include "platform/view/cairo/cairo_device.h"
#include "platform/view/device.h"
#include "refs/system/bible_reference_data.h"
#include "resource/stock/stock_indexes.h"
#include "reswindow/kjv_navigation_window.h"
#include "reswindow/resource_controller.h"
#include "reswindow/window_lookups.h"
#include "support/data_type_manager_double.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace {

// The metadataXML callback ignores the resource ID it is given, so this text answers for whichever
// resource is asked about. Its one data type, bible, is also the active default.
constexpr const char* kMetadata =
    "<qel-resource><metadata><data-types><data-type name=\"bible\"/></data-types>"
    "<active-data-types><active-data-type name=\"bible\" default=\"yes\"/></active-data-types>"
    "</metadata></qel-resource>";

// The device is allocated once and never deleted, so it outlives each fixture that uses it and
// takes no part in static destruction. The installation and the fake toolkit share it.
platform::CairoDevice& LinkBenchDevice() {
  static platform::CairoDevice* device = new platform::CairoDevice([] {
    platform::CairoDevice::Settings settings;
    settings.fontConfigFile = VESTAMAR_BENCH_DATA_DIR "/fonts/fonts.conf";
    return settings;
  }());
  return *device;
}

// Member order matters. The controllers' services hold raw pointers and lambdas into the other
// members, so windows is declared last; home precedes defaults, whose path is built from it. The
// lambdas capture this, so the object has to stay where it was made.
struct LinkedBench {
  // First made, last gone: the windows of the tests' fixtures register
  // themselves with plain registrations.
  bench_support::SteppedAside aside;

  LinkedBench() : record(vestamar::kjvimport::ResourceVariant::kStock) {
    refs::LoadBibleReferenceData();
    file = home.root() / "kjv.qelres";
    // The resource file has to be written before the first Open, which hands its path to a
    // controller.
    vestamar::kjvimport::ImportKjvResource(
        vestamar::test::readFileText(VESTAMAR_BENCH_DATA_DIR "/kjv/excerpt.osis.xml"), file,
        vestamar::kjvimport::ResourceVariant::kStock);
    dataTypes.settings.syntaxByType = {{u"bible", "numeric-hierarchy"}};
    // Open runs before push_back grows the vector, so it sees 0, 1 and then 2 windows and gives
    // the keys window1, window2 and window3. Linking waits until all three exist.
    for (int i = 0; i < 3; ++i) windows.push_back(Open());
    const reswindow::LinkSender setA{"Set A", 0, true};
    for (const auto& window : windows) window->setLink(&setA);
  }
  // The vector lets go of its controllers while all the members their callbacks reach are still
  // alive.
  ~LinkedBench() { windows.clear(); }

  std::shared_ptr<reswindow::VResourceController> Open() {
    reswindow::ResourceControllerServices services;
    services.toolkit = &toolkit;
    services.defaults = &defaults;
    services.notifications = &center;
    services.frameRectForWindow = [](int) { return platform::ViewRect{0, 0, 600, 400}; };
    services.metadataXML = [](const std::string&) { return std::string(kMetadata); };
    services.resourceServices = [this] {
      CKardoResourceServices resource;
      resource.resources = &record;
      resource.usableDataTypes = []() -> IUnknown* { return nullptr; };
      resource.dataTypeManager = [this]() -> IQelDataTypeManager* { return &dataTypes; };
      return resource;
    };
    services.prepareResource = [this](::WindowResource& resource) {
      // Only the index at position 0 is given the data type double; a resource without one is left
      // as it is.
      if (ResUtil::CStockIndex* index = resource.stockIndexes().GetIndex(0))
        index->SetDataTypeManager(SearchUtil::CDataTypeManagerLink(&dataTypes));
    };
    // The next line moves services into the controller, so whatever is to be set in it has to be
    // set by here.
    vestamar::test::LookUpWindowsIn(windows, services);
    auto controller = std::make_shared<reswindow::VResourceController>(std::move(services));
    controller->setResourceID(vestamar::kjvimport::kKjvResourceId);
    controller->loadUI();
    controller->setResourceFilePath(file.string());
    controller->setupResource();
    controller->setWindowKey("window" + std::to_string(windows.size() + 1));
    return controller;
  }

  vestamar::test::TempHome home;
  std::filesystem::path file;
  platform::DeviceInstallation installation{LinkBenchDevice()};
  platform::ui::FakeToolkit toolkit{&LinkBenchDevice()};
  platform::UserDefaults defaults{home.root() / "defaults.plist"};
  platform::NotificationCenter center;
  vestamar::kjvimport::test::KjvRecord record;
  vestamar::test::DataTypeManagerDouble dataTypes;
  kjv_navigation_testing::BibleDataTypes bridge;
  // Declared after the object it registers, so it ends first. The member named bridge does not
  // hide the namespace here, because a name before :: is looked up only among namespaces and
  // types.
  bench_support::Lent<bridge::DataTypeManager> registered{bridge};
  std::vector<std::shared_ptr<reswindow::VResourceController>> windows;
};

void BM_TypedReferenceMovesTwoFollowers(benchmark::State& state) {
  LinkedBench bench;
  // The cast is to a reference, so a window of another type throws std::bad_cast instead of giving
  // a null pointer.
  auto& field = dynamic_cast<platform::ui::FakeWindow&>(*bench.windows.front()->window())
                    .fakeControl(reswindow::ReferenceBoxControls::kTextFieldId);
  // Each row pairs the typed text with the reference expected afterwards: turn 0 types John 3:16
  // and expects bible.64.3.16.
  const std::string targets[2][2] = {{"John 3:16", "bible.64.3.16"}, {"Gen 2:4", "bible.1.2.4"}};
  int turn = 0;
  for (auto _ : state) {
    // Typing and the check below run with the clock stopped, so only the insertNewline command is
    // measured.
    state.PauseTiming();
    field.type(targets[turn][0]);
    state.ResumeTiming();
    field.command("insertNewline");
    state.PauseTiming();
    // SkipWithError does not leave the loop by itself, hence the break.
    if (bench.windows.back()->currentReference() != targets[turn][1]) {
      state.SkipWithError("the last follower did not follow");
      break;
    }
    turn = 1 - turn;
    // The timer has to run again before the loop comes round, since the next pass begins by
    // pausing it.
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TypedReferenceMovesTwoFollowers)->Unit(benchmark::kMicrosecond);

}  // namespace
