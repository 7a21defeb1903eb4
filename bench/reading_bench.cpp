// Reading the whole KJV as the sample library has it (continuous text, verse
// numbers), in a headless resource window on the image backend: a Page Down
// across a chapter's end, which loads the next chapter, and a jump to a verse
// of another book, each with the frame it paints. Goals: one frame (16 ms)
// for the Page Down, 50 ms for the jump, on one core (taskset -c 0). Needs
// Debian's sword-text-kjv and libsword-utils; skipped without them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "kjvimport/sword_export.h"
#include "platform/notification_center.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/user_defaults.h"
#include "platform/view/cairo/cairo_device.h"
#include "platform/view/device.h"
#include "refs/system/bible_reference_data.h"
#include "resource/stock/stock_indexes.h"
#include "resource/window/window_resource.h"
#include "reswindow/resource_controller.h"
#include "reswindow/resource_view.h"
#include "support/data_type_manager_double.h"
#include "support/temp_home.h"
#include "swordimport/sample_import.h"
#include "swordimport/sample_metadata.h"
#include "swordimport/sample_modules.h"

namespace {

platform::CairoDevice& ReadingBenchDevice() {
  static platform::CairoDevice* device = new platform::CairoDevice([] {
    platform::CairoDevice::Settings settings;
    settings.fontConfigFile = VESTAMAR_BENCH_DATA_DIR "/fonts/fonts.conf";
    return settings;
  }());
  return *device;
}

class ReadingRecord final : public resource_window::InstalledResource, public resource_window::ResourceManager {
 public:
  explicit ReadingRecord(const std::string& xml)
      : document_(XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 1)) {}
  std::string version() const override { return "2024-01-01T00:00:00Z"; }
  const XmlDom::XmlDocument* metadataDocument() const override { return &document_; }
  const resource_window::InstalledResource* resourceForResourceID(const std::string&) override { return this; }

 private:
  XmlDom::XmlDocument document_;
};

// Paints what the view has marked, as the toolkit's draw handler does.
void PaintReadingFrame(platform::HostView& host) {
  if (!host.needsDisplay()) return;
  const platform::ViewRect rect = host.needsDisplayAll()
                                      ? platform::ViewRect{0, 0, host.frame().width, host.frame().height}
                                      : host.dirtyRect();
  host.clearNeedsDisplay();
  host.eventSink()->draw(rect);
}

// The whole KJV imported once for the process, and a window over it.
struct ReadingBench {
  ReadingBench() : record(vestamar::swordimport::SampleMetadataXml(Kjv(), "en")) {
    refs::LoadBibleReferenceData();
    file = home.root() / "KJV.qelhvr";
    std::ostringstream log;
    try {
      vestamar::swordimport::ImportSample(Kjv(), file, {}, log);
    } catch (const std::exception& failure) {
      skipReason = failure.what();
      return;
    }
    reswindow::ResourceControllerServices services;
    services.toolkit = &toolkit;
    services.defaults = &defaults;
    services.notifications = &center;
    services.frameRectForWindow = [](int) { return platform::ViewRect{0, 0, 600, 400}; };
    services.resourceServices = [this] {
      CKardoResourceServices resource;
      resource.resources = &record;
      resource.usableDataTypes = []() -> IUnknown* { return nullptr; };
      return resource;
    };
    services.prepareResource = [this](::CKardoResource& resource) {
      if (ResUtil::CStockIndex* index = resource.stockIndexes().GetIndex(0))
        index->SetDataTypeManager(SearchUtil::CDataTypeManagerLink(&dataTypes));
    };
    controller = std::make_shared<reswindow::VResourceController>(std::move(services));
    controller->setResourceID(Kjv().resourceId);
    controller->loadUI();
    controller->setResourceFilePath(file.string());
    platform::HostView& host = controller->textView()->hostView();
    host.setFrame({0, 0, 600, 400});
    host.eventSink()->frameChanged();
    PaintReadingFrame(host);
  }

  static const vestamar::swordimport::SampleModule& Kjv() { return *vestamar::swordimport::FindSampleModule("KJV"); }

  void PageDown() {
    platform::ViewEvent key;
    key.kind = platform::ViewEvent::Kind::kKeyDown;
    key.key = platform::FunctionKey::kPageDown;
    platform::HostView& host = controller->textView()->hostView();
    host.eventSink()->viewEvent(key);
    PaintReadingFrame(host);
  }

  void Jump(const char* reference) {
    controller->goToReference(reference, "", "bible-verse");
    PaintReadingFrame(controller->textView()->hostView());
  }

  vestamar::test::TempHome home;
  std::filesystem::path file;
  std::string skipReason;
  platform::DeviceInstallation installation{ReadingBenchDevice()};
  platform::ui::FakeToolkit toolkit{&ReadingBenchDevice()};
  platform::UserDefaults defaults{home.root() / "defaults.plist"};
  platform::NotificationCenter center;
  ReadingRecord record;
  vestamar::test::DataTypeManagerDouble dataTypes;
  std::shared_ptr<reswindow::VResourceController> controller;
};

ReadingBench& SharedReadingBench() {
  static ReadingBench* bench = new ReadingBench();
  return *bench;
}

// From John 3:36 at the top, a page down brings in John 4. Between runs the
// window goes to Genesis, so that John 4 is loaded anew each time.
void BM_ReadingPageDownAcrossAChapter(benchmark::State& state) {
  ReadingBench& bench = SharedReadingBench();
  if (!bench.skipReason.empty()) {
    state.SkipWithError(bench.skipReason.c_str());
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    bench.Jump("bible.1.1.1");
    bench.Jump("bible.64.3.36");
    state.ResumeTiming();
    bench.PageDown();
  }
}
BENCHMARK(BM_ReadingPageDownAcrossAChapter)->Unit(benchmark::kMillisecond);

// A jump to a verse of another book and back, each painted.
void BM_ReadingJumpToAnotherBook(benchmark::State& state) {
  ReadingBench& bench = SharedReadingBench();
  if (!bench.skipReason.empty()) {
    state.SkipWithError(bench.skipReason.c_str());
    return;
  }
  for (auto _ : state) bench.Jump((state.iterations() % 2) == 0 ? "bible.66.8.28" : "bible.1.1.1");
}
BENCHMARK(BM_ReadingJumpToAnotherBook)->Unit(benchmark::kMillisecond);

}  // namespace
