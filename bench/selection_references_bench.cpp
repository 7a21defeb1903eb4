// The records of a selection, which the context menu builds on each right
// click: the whole of John 3 selected in a KJV window (every word tagged
// with its Strong's number), headless on the image backend, with a "text"
// data type that reads every word, so that the word-study records are made
// too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench_window.h"
#include "core/unicode/utf8.h"
#include "frontend/registry.h"
#include "kjvimport/kjv_resource.h"
#include "lent_slots.h"
#include "refs/system/bible_reference_data.h"
#include "reswindow/kjv_navigation_window.h"
#include "reswindow/resource_display.h"
#include "reswindow/text_data_types.h"
#include "reswindow/textrange/window_text_range.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace {

struct ChapterSelected {
  // First made, last gone: the windows of the tests' fixtures register
  // themselves with plain registrations.
  bench_support::SteppedAside aside;

  ChapterSelected() {
    refs::LoadBibleReferenceData();
    file = home.root() / "kjv.qelres";
    vestamar::kjvimport::ImportKjvResource(
        vestamar::test::readFileText(VESTAMAR_BENCH_DATA_DIR "/kjv/psalm119_john3.osis.xml"), file,
        vestamar::kjvimport::ResourceVariant::kStock);
    dataTypes.others = &bible;
    services.isBibleResource = [](const std::string&) { return true; };
    controller = services.Loaded(vestamar::kjvimport::kKjvResourceId);
    controller->setResourceFilePath(file.string());
    if (!controller->isOpen() || !controller->goToReference("bible.64.3.1", "", "")) return;
    // From the first verse to the end of the chapter's article.
    ResourceDisplay* display = controller->textView()->kardoResourceDisplay();
    std::unique_ptr<WindowTextRange> range = display->CreateWindowTextRange();
    const std::optional<std::string> position = controller->getPosition();
    if (range == nullptr || !position) return;
    const unicode::ustring wide = UTF8ToUString(position->data(), position->size());
    if (range->SetFromPositionString(wide.c_str()) != 0) return;
    range->SetEnd(-1);
    range->SelectInWindow();
  }

  // The chapter's 36 verses are selected.
  bool ready() {
    if (!controller || !controller->isOpen()) return false;
    const std::optional<std::vector<std::string>> verses =
        controller->convertSelectionToReferencesWithDataType("bible");
    return verses && verses->size() == 36 && verses->front() == "bible.64.3.1" && verses->back() == "bible.64.3.36";
  }

  vestamar::test::TempHome home;
  std::filesystem::path file;
  kjv_navigation_testing::BibleDataTypes bible;
  selection_testing::TextDataTypes dataTypes;
  bench_support::Lent<bridge::DataTypeManager> registered{dataTypes};
  bench_window::WindowServices services{home.root(), "<qel-resource><manifest/></qel-resource>"};
  std::shared_ptr<reswindow::VResourceController> controller;
};

void BM_SelectionRecordsOfJohn3(benchmark::State& state) {
  ChapterSelected bench;
  if (!bench.ready()) {
    state.SkipWithError("John 3 is not selected whole");
    return;
  }
  std::size_t records = 0;
  std::size_t words = 0;
  for (auto _ : state) {
    const std::vector<reswindow::SelectionReference> made =
        bench.controller->getReferencesFromParametersDoHidable(true);
    state.PauseTiming();
    records = made.size();
    words = static_cast<std::size_t>(
        std::count_if(made.begin(), made.end(), [](const auto& r) { return r.wordStudyOnly; }));
    bench.dataTypes.textParses.clear();
    state.ResumeTiming();
  }
  // The Strong's numbers are no lemmas: every word is studied too.
  if (words == 0) state.SkipWithError("no word-study records: the measure misses their path");
  state.counters["records"] = static_cast<double>(records);
  state.counters["words"] = static_cast<double>(words);
}
BENCHMARK(BM_SelectionRecordsOfJohn3)->Unit(benchmark::kMillisecond);

}  // namespace
