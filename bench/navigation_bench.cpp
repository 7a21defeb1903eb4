// Navigation of a resource window over the imported KJV excerpt: following
// one move to a verse (reference box, link set, history entry with its
// descriptive title), and a thousand relative steps by chapter (back and
// forth across the excerpt), each with what follows the move.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/unicode/utf8.h"
#include "kjvimport/kjv_resource.h"
#include "kjvimport/kjv_window_services.h"
#include "layout/title/title.h"
#include "lent_slots.h"
#include "resource/stock/stock_indexes.h"
#include "support/data_type_manager_double.h"
#include "refs/system/bible_reference_data.h"
#include "reswindow/kjv_navigation_window.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace {

using kjv_navigation_testing::KjvWindow;

// The excerpt imported and opened as the window opens it.
struct BenchWindow {
  // First made, last gone: the windows of the tests' fixtures register
  // themselves with plain registrations.
  bench_support::SteppedAside aside;

  BenchWindow() : record(vestamar::kjvimport::ResourceVariant::kStock) {
    refs::LoadBibleReferenceData();
    const std::filesystem::path file = home.root() / "kjv.qelres";
    vestamar::kjvimport::ImportKjvResource(
        vestamar::test::readFileText(VESTAMAR_BENCH_DATA_DIR "/kjv/excerpt.osis.xml"), file,
        vestamar::kjvimport::ResourceVariant::kStock);
    // The library's Bible data type declares its references a numeric
    // hierarchy, which chapter steps read.
    dataTypes.settings.syntaxByType = {{u"bible", "numeric-hierarchy"}};
    CKardoResourceServices services;
    services.resources = &record;
    services.usableDataTypes = []() -> IUnknown* { return nullptr; };
    services.dataTypeManager = [this]() -> IQelDataTypeManager* { return &dataTypes; };
    resource = std::make_unique<::WindowResource>(&controller, services);
    const std::string name = file.string();
    const unicode::ustring path = UTF8ToUString(name.data(), name.size());
    if (resource->OpenByPath(path.c_str()) != 0) return;
    auto title = std::make_unique<CTitle>(resource->contentEntry(), resource->indexEntry());
    if (!title->Open()) return;
    resource->SetTitleObject(title.release());
    resource->Initialize();
    // The stock index compares references through the library's data type
    // manager; the tests' double stands in for it.
    if (ResUtil::CStockIndex* index = resource->stockIndexes().GetIndex(0))
      index->SetDataTypeManager(SearchUtil::CDataTypeManagerLink(&dataTypes));
    window = std::make_unique<KjvWindow>(*resource);
    window->host.linkSet = "com.kardo.vestamar.res.linkSetAChange";
  }
  ~BenchWindow() { window.reset(); }
  vestamar::test::TempHome home;
  vestamar::kjvimport::test::KjvRecord record;
  vestamar::kjvimport::test::KjvWindowController controller;
  vestamar::test::DataTypeManagerDouble dataTypes;
  std::unique_ptr<::WindowResource> resource;
  std::unique_ptr<KjvWindow> window;
};

void BM_PositionChangedOnAKjvVerse(benchmark::State& state) {
  BenchWindow bench;
  if (!bench.window || !bench.window->navigator.goToReference("bible.64.3.16", "", "")) {
    state.SkipWithError("John 3:16 could not be shown");
    return;
  }
  for (auto _ : state) bench.window->navigator.positionChangedWithNotification(true);
}
BENCHMARK(BM_PositionChangedOnAKjvVerse)->Unit(benchmark::kMicrosecond);

void BM_ThousandChapterSteps(benchmark::State& state) {
  BenchWindow bench;
  if (!bench.window) {
    state.SkipWithError("the excerpt could not be opened");
    return;
  }
  reswindow::ResourceNavigator& navigator = bench.window->navigator;
  for (auto _ : state) {
    int step = reswindow::ResourceNavigator::kNext;
    for (int i = 0; i < 1000; ++i) {
      if (!navigator.goToRelative(step, "bible-chapter", ""))
        step = step == reswindow::ResourceNavigator::kNext ? reswindow::ResourceNavigator::kPrevious
                                                           : reswindow::ResourceNavigator::kNext;
    }
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandChapterSteps)->Unit(benchmark::kMillisecond);

}  // namespace
