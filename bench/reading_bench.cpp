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
#include <vector>

#include "bench_window.h"
#include "refs/system/bible_reference_data.h"
#include "support/temp_home.h"
#include "swordimport/sample_import.h"
#include "swordimport/sample_metadata.h"
#include "swordimport/sample_modules.h"

namespace {

const vestamar::swordimport::SampleModule& ReadingKjv() { return *vestamar::swordimport::FindSampleModule("KJV"); }

// The whole KJV imported once for the process, and a window over it.
struct ReadingBench {
  ReadingBench() {
    refs::LoadBibleReferenceData();
    file = home.root() / "KJV.qelhvr";
    std::ostringstream log;
    try {
      vestamar::swordimport::ImportSample(ReadingKjv(), file, {}, log);
    } catch (const std::exception& failure) {
      skipReason = failure.what();
      return;
    }
    controller = services.Loaded(ReadingKjv().resourceId);
    controller->setResourceFilePath(file.string());
    platform::HostView& host = controller->textView()->hostView();
    host.setFrame({0, 0, 600, 400});
    host.eventSink()->frameChanged();
    bench_window::PaintMarked(host);
  }

  void PageDown() {
    platform::ViewEvent key;
    key.kind = platform::ViewEvent::Kind::kKeyDown;
    key.key = platform::FunctionKey::kPageDown;
    platform::HostView& host = controller->textView()->hostView();
    host.eventSink()->viewEvent(key);
    bench_window::PaintMarked(host);
  }

  // False when the window did not go there or painted nothing: the window
  // answers a jump to the place it already shows with no move.
  bool Jump(const char* reference) {
    if (!controller->goToReference(reference, "", "bible-verse")) return false;
    return bench_window::PaintMarked(controller->textView()->hostView());
  }

  vestamar::test::TempHome home;
  std::filesystem::path file;
  std::string skipReason;
  bench_window::WindowServices services{home.root(), vestamar::swordimport::SampleMetadataXml(ReadingKjv(), "en")};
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
    if (!bench.Jump("bible.1.1.1") || !bench.Jump("bible.64.3.36")) {
      state.SkipWithError("the window did not jump");
      break;
    }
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
  // Start away from both places, so that every jump moves.
  bench.Jump("bible.64.3.16");
  bool toRomans = true;
  for (auto _ : state) {
    if (!bench.Jump(toRomans ? "bible.66.8.28" : "bible.1.1.1")) {
      state.SkipWithError("the window did not jump");
      break;
    }
    toRomans = !toRomans;
  }
}
BENCHMARK(BM_ReadingJumpToAnotherBook)->Unit(benchmark::kMillisecond);

// Jumps through the first verse of every book in turn, so that each jump
// lays out and paints a chapter other than the last ones (the two places
// above come back every other jump).
void BM_ReadingJumpThroughTheBooks(benchmark::State& state) {
  ReadingBench& bench = SharedReadingBench();
  if (!bench.skipReason.empty()) {
    state.SkipWithError(bench.skipReason.c_str());
    return;
  }
  std::vector<std::string> references;
  for (int book = 1; book <= 87; ++book) {
    if (book <= 39 || book >= 61) references.push_back("bible." + std::to_string(book) + ".1.1");
  }
  // Start away from the first of them, so that every jump moves.
  bench.Jump("bible.64.3.16");
  std::size_t next = 0;
  for (auto _ : state) {
    if (!bench.Jump(references[next].c_str())) {
      state.SkipWithError(("the window did not jump to " + references[next]).c_str());
      break;
    }
    next = (next + 1) % references.size();
  }
}
BENCHMARK(BM_ReadingJumpThroughTheBooks)->Unit(benchmark::kMillisecond);

}  // namespace
