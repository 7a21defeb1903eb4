// Reading the whole KJV as the sample library has it (continuous text, verse
// numbers), in a headless resource window on the image backend: a Page Down
// across a chapter's end, which loads the next chapter, and a jump to a verse
// of another book, each with the frame it paints, alone and with a linked
// WEB window. Goals: one frame (16 ms) for the Page Down, 50 ms for the jump
// and 16 ms more for the linked window, on one core (taskset -c 0). Needs
// Debian's sword-text-kjv, sword-text-web and libsword-utils; skipped
// without them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench_window.h"
#include "frontend/registry.h"
#include "lent_slots.h"
#include "refs/system/bible_reference_data.h"
#include "reswindow/kjv_navigation_window.h"
#include "reswindow/link_sets.h"
#include "support/temp_home.h"
#include "swordimport/sample_import.h"
#include "swordimport/sample_metadata.h"
#include "swordimport/sample_modules.h"

namespace {

const vestamar::swordimport::SampleModule& Module(const char* name) {
  return *vestamar::swordimport::FindSampleModule(name);
}

// A sample module imported once for the process: its file, or why not.
struct Imported {
  std::filesystem::path file;
  std::string failure;
};

const Imported& ImportedOnce(const char* name) {
  static vestamar::test::TempHome* home = new vestamar::test::TempHome();
  static std::map<std::string, Imported>* done = new std::map<std::string, Imported>();
  auto found = done->find(name);
  if (found != done->end()) return found->second;
  Imported& imported = (*done)[name];
  imported.file = home->root() / (std::string(name) + ".qelhvr");
  std::ostringstream log;
  try {
    vestamar::swordimport::ImportSample(Module(name), imported.file, {}, log);
  } catch (const std::exception& failure) {
    imported.failure = failure.what();
  }
  return imported;
}

std::function<std::string(const std::string&)> MetadataOf(const char* name) {
  return [xml = vestamar::swordimport::SampleMetadataXml(Module(name), "en")](const std::string&) { return xml; };
}

// A window over the whole KJV; with `linkedWeb`, a window over the WEB in
// the KJV window's link set, which follows its every move.
struct ReadingBench {
  explicit ReadingBench(bool linkedWeb) {
    const Registered registered(*this);
    refs::LoadBibleReferenceData();
    services.linkedWindows = &windows;
    webServices.linkedWindows = &windows;
    webServices.notifications = &services.center;
    // As the program's catalogue does: without its metadata a window indexes
    // no data type, so it has no current reference for its link set.
    services.metadataXML = MetadataOf("KJV");
    webServices.metadataXML = MetadataOf("WEB");
    controller = Open("KJV", services);
    if (controller && linkedWeb) {
      follower = Open("WEB", webServices);
      if (follower) {
        const reswindow::LinkSender setA{"Set A", 0, true};
        controller->setLink(&setA);
        follower->setLink(&setA);
      }
    }
  }

  std::shared_ptr<reswindow::VResourceController> Open(const char* name, bench_window::WindowServices& with) {
    const Imported& imported = ImportedOnce(name);
    if (!imported.failure.empty()) {
      skipReason = imported.failure;
      return nullptr;
    }
    auto window = with.Loaded(Module(name).resourceId);
    window->setResourceFilePath(imported.file.string());
    window->setWindowKey("window" + std::to_string(windows.size() + 1));
    platform::HostView& host = window->textView()->hostView();
    host.setFrame({0, 0, 600, 400});
    host.eventSink()->frameChanged();
    bench_window::PaintMarked(host);
    windows.push_back(window);
    return window;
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
  // answers a jump to the place it already shows with no move. A linked
  // window paints too, and must have followed.
  bool Jump(const char* reference) {
    if (!controller->goToReference(reference, "", "bible-verse")) return false;
    if (!bench_window::PaintMarked(controller->textView()->hostView())) return false;
    if (!follower) return true;
    return follower->currentReference() == reference && bench_window::PaintMarked(follower->textView()->hostView());
  }

  // Jump, or nothing when the window is there already (another benchmark
  // may have left it there: they run in any order).
  bool Place(const char* reference) { return controller->currentReference() == reference || Jump(reference); }

  // The data types' titles and reference texts, as the program's library
  // gives them: a window offers only titled data types as its active index,
  // and without one it has no current reference for its link set. Lent
  // while the windows work (`Registered`).
  kjv_navigation_testing::BibleDataTypes dataTypes;
  struct Registered {
    explicit Registered(ReadingBench& bench) : registration(bench.dataTypes) {}
    bench_support::Lent<bridge::DataTypeManager> registration;
  };

  std::string skipReason;
  bench_window::WindowServices services{ImportedOnce("KJV").file.parent_path(),
                                        vestamar::swordimport::SampleMetadataXml(Module("KJV"), "en")};
  // The WEB window's own catalogue record.
  bench_window::WindowServices webServices{ImportedOnce("KJV").file.parent_path(),
                                           vestamar::swordimport::SampleMetadataXml(Module("WEB"), "en")};
  std::vector<std::shared_ptr<reswindow::VResourceController>> windows;
  std::shared_ptr<reswindow::VResourceController> controller;
  std::shared_ptr<reswindow::VResourceController> follower;
};

ReadingBench& SharedReadingBench() {
  static ReadingBench* bench = new ReadingBench(false);
  return *bench;
}

ReadingBench& SharedLinkedReadingBench() {
  static ReadingBench* bench = new ReadingBench(true);
  return *bench;
}

// From John 3:36 at the top, a page down brings in John 4. Between runs the
// window goes to Genesis, so that John 4 is loaded anew each time.
void BM_ReadingPageDownAcrossAChapter(benchmark::State& state) {
  ReadingBench& bench = SharedReadingBench();
  const ReadingBench::Registered registered(bench);
  if (!bench.skipReason.empty()) {
    state.SkipWithError(bench.skipReason.c_str());
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    if (!bench.Place("bible.1.1.1") || !bench.Jump("bible.64.3.36")) {
      state.SkipWithError("the window did not jump");
      break;
    }
    state.ResumeTiming();
    bench.PageDown();
  }
}
BENCHMARK(BM_ReadingPageDownAcrossAChapter)->Unit(benchmark::kMillisecond);

// A jump to a verse of another book and back, each painted; with a linked
// WEB window that follows and paints as well (goal: 16 ms more).
void BM_ReadingJumpToAnotherBook(benchmark::State& state, bool linkedWeb) {
  ReadingBench& bench = linkedWeb ? SharedLinkedReadingBench() : SharedReadingBench();
  const ReadingBench::Registered registered(bench);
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
BENCHMARK_CAPTURE(BM_ReadingJumpToAnotherBook, alone, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadingJumpToAnotherBook, with_linked_web, true)->Unit(benchmark::kMillisecond);

// Jumps through the first verse of every book in turn, so that each jump
// lays out and paints a chapter other than the last ones (the two places
// above come back every other jump); alone and with the linked WEB window.
void JumpThroughTheBooks(benchmark::State& state, bool linkedWeb) {
  ReadingBench& bench = linkedWeb ? SharedLinkedReadingBench() : SharedReadingBench();
  const ReadingBench::Registered registered(bench);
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
void BM_ReadingJumpThroughTheBooks(benchmark::State& state) { JumpThroughTheBooks(state, false); }
BENCHMARK(BM_ReadingJumpThroughTheBooks)->Unit(benchmark::kMillisecond);
void BM_ReadingJumpThroughTheBooksWithLinkedWeb(benchmark::State& state) { JumpThroughTheBooks(state, true); }
BENCHMARK(BM_ReadingJumpThroughTheBooksWithLinkedWeb)->Unit(benchmark::kMillisecond);

}  // namespace
