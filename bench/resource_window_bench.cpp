// A resource window over the KJV excerpt, headless on the image backend: from
// opening the file (setResourceFilePath) to the first paint of its first
// chapter, and one scrolled frame (a line down or up painted through the
// backing store, which moves the pixels and paints the uncovered band).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "kjvimport/kjv_resource.h"
#include "platform/notification_center.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/user_defaults.h"
#include "platform/view/cairo/cairo_device.h"
#include "platform/view/cairo/cairo_host_view.h"
#include "platform/view/device.h"
#include "refs/system/bible_reference_data.h"
#include "resource/stock/stock_indexes.h"
#include "resource/window/window_resource.h"
#include "reswindow/resource_controller.h"
#include "reswindow/resource_view.h"
#include "support/data_type_manager_double.h"
#include "support/temp_home.h"

namespace {

platform::CairoDevice& WindowBenchDevice() {
  static platform::CairoDevice* device = new platform::CairoDevice([] {
    platform::CairoDevice::Settings settings;
    settings.fontConfigFile = VESTAMAR_BENCH_DATA_DIR "/fonts/fonts.conf";
    return settings;
  }());
  return *device;
}

class ExcerptRecord final : public resource_window::InstalledResource, public resource_window::ResourceManager {
 public:
  ExcerptRecord() {
    std::string xml = "<qel-resource><manifest><search-index version=\"" +
                      std::to_string(vestamar::kjvimport::kStockSearchIndexVersion) +
                      "\"/></manifest></qel-resource>";
    document_ = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 1);
  }
  std::string version() const override { return "2024-01-01T00:00:00Z"; }
  const XmlDom::XmlDocument* metadataDocument() const override { return &document_; }
  const resource_window::InstalledResource* resourceForResourceID(const std::string&) override { return this; }

 private:
  XmlDom::XmlDocument document_;
};

struct WindowBench {
  WindowBench() {
    refs::LoadBibleReferenceData();
    std::ifstream in(VESTAMAR_BENCH_DATA_DIR "/kjv/excerpt.osis.xml", std::ios::binary);
    const std::string osis((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    file = home.root() / "kjv.qelres";
    vestamar::kjvimport::ImportKjvResource(osis, file, vestamar::kjvimport::ResourceVariant::kStock);
  }

  std::shared_ptr<reswindow::VResourceController> Loaded() {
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
    auto controller = std::make_shared<reswindow::VResourceController>(std::move(services));
    controller->setResourceID(vestamar::kjvimport::kKjvResourceId);
    controller->loadUI();
    return controller;
  }

  vestamar::test::TempHome home;
  std::filesystem::path file;
  platform::DeviceInstallation installation{WindowBenchDevice()};
  platform::ui::FakeToolkit toolkit{&WindowBenchDevice()};
  platform::UserDefaults defaults{home.root() / "defaults.plist"};
  platform::NotificationCenter center;
  ExcerptRecord record;
  vestamar::test::DataTypeManagerDouble dataTypes;
};

// Paints what the view has marked, as the toolkit's draw handler does.
// Paints what the view marked; false when it marked nothing.
bool PaintMarked(platform::HostView& host) {
  if (!host.needsDisplay()) return false;
  const platform::ViewRect rect = host.needsDisplayAll() ? platform::ViewRect{0, 0, host.frame().width,
                                                                              host.frame().height}
                                                         : host.dirtyRect();
  host.clearNeedsDisplay();
  host.eventSink()->draw(rect);
  return true;
}

void BM_ResourceWindowOpenToFirstPaint(benchmark::State& state) {
  WindowBench bench;
  for (auto _ : state) {
    state.PauseTiming();
    auto controller = bench.Loaded();
    state.ResumeTiming();
    controller->setResourceFilePath(bench.file.string());
    PaintMarked(controller->textView()->hostView());
    state.PauseTiming();
    controller.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ResourceWindowOpenToFirstPaint)->Unit(benchmark::kMillisecond);

void BM_ResourceWindowScrolledFrame(benchmark::State& state) {
  WindowBench bench;
  auto controller = bench.Loaded();
  controller->setResourceFilePath(bench.file.string());
  platform::HostView& host = controller->textView()->hostView();
  // The headless window keeps the pane at its least size: give it a
  // window's, low enough that the excerpt's chapters scroll.
  host.setFrame({0, 0, 600, 60});
  host.eventSink()->frameChanged();
  PaintMarked(host);
  // A line down, then back up: every frame moves. The count is kept here:
  // state.iterations() stays 0 inside the loop.
  std::int64_t frames = 0;
  std::int64_t still = 0;
  for (auto _ : state) {
    platform::ViewEvent key;
    key.kind = platform::ViewEvent::Kind::kKeyDown;
    key.key = frames++ % 2 == 0 ? platform::FunctionKey::kDown : platform::FunctionKey::kUp;
    host.eventSink()->viewEvent(key);
    if (!PaintMarked(host)) ++still;
  }
  if (still != 0) state.SkipWithError("a key moved nothing: the frame measured no scroll");
}
BENCHMARK(BM_ResourceWindowScrolledFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
