// The display window showing KJV chapters as a resource view shows them:
// painting Psalm 119 into a 1000 by 800 image through the image backend (at
// the top and from the middle), laying a chapter-sized and a book-sized
// article out at width 600, changing the zoom, highlighting every "the" and
// clearing the highlights again, and the drawing calls of one paint on the
// recording backend; and the whole KJV as continuous text on the
// recording backend: scrolling through it by lines and by pages, thumb jumps
// and the continuous scroll bar's update.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "display_host/display_host.h"
#include "kjv_title_fixture.h"
#include "layout/article/kjv_article.h"
#include "layout/article/para_list.h"
#include "layout/display/word_highlights.h"
#include "layout/title/title.h"
#include "layout/title/title_fixture.h"
#include "layout/winsys/window_view.h"
#include "platform/view/cairo/cairo_device.h"
#include "platform/view/cairo/cairo_host_view.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"
#include "refs/system/bible_reference_data.h"

namespace {

using vestamar::devtools::DisplayHost;

// Psalm 119 (article 0), John 3 (1), and both repeated to a book's length
// (2): 1,460 verse paragraphs.
std::unique_ptr<title_testing::TitleFiles> DisplayTitle() {
  refs::LoadBibleReferenceData();
  const auto& text = layout_testing::Psalm119John3();
  std::vector<const vestamar::kjvimport::Verse*> book;
  for (int i = 0; i < 7; ++i) {
    for (const auto* verse : layout_testing::ChapterVerses(text, "Ps", 119)) book.push_back(verse);
    for (const auto* verse : layout_testing::ChapterVerses(text, "John", 3)) book.push_back(verse);
  }
  auto files = title_testing::TitleFiles::Make(title_testing::TitleWith(
      {layout_testing::Psalm119Article(), layout_testing::John3Article(),
       layout_testing::ChapterArticle(book, "Ps", u"A book")}));
  files->object->Open();
  return files;
}

platform::CairoDevice& SharedCairo() {
  static platform::CairoDevice device([] {
    platform::CairoDevice::Settings settings;
    settings.fontConfigFile = VESTAMAR_BENCH_DATA_DIR "/fonts/fonts.conf";
    return settings;
  }());
  return device;
}

// A window over the article in views of the size; the title outlives it.
struct Shown {
  Shown(platform::HostView& parent, platform::HostView& view, std::int32_t article)
      : files(DisplayTitle()), host(std::make_unique<DisplayHost>(parent, view)) {
    ok = host->Open(*files->object, article, 100) && host->window().GetBodyList() != nullptr;
  }
  bool ok = false;
  ~Shown() { host->window().ClearTitle(); }
  std::unique_ptr<title_testing::TitleFiles> files;
  std::unique_ptr<DisplayHost> host;
};

// Shows the article in a `width` × 800 window on the shared Cairo device
// and hands it to `measure`; skips when it cannot be shown.
template <class Measure>
void WithShownArticle(benchmark::State& state, double width, std::int32_t article, Measure measure) {
  platform::CairoDevice& device = SharedCairo();
  platform::DeviceInstallation installation(device);
  platform::CairoHostView parent(device, {0, 0, width, 800});
  auto view = std::make_unique<platform::CairoHostView>(device, platform::ViewRect{0, 0, width, 800});
  {
    Shown shown(parent, *view, article);
    if (!shown.ok) {
      state.SkipWithError("the article could not be shown");
      return;
    }
    measure(shown);
  }
  view.reset();
}

void PaintPsalm(benchmark::State& state, bool middle) {
  WithShownArticle(state, 1000, 0, [&](Shown& shown) {
    CFEdit& window = shown.host->window();
    if (middle) {
      CParaList* body = window.GetBodyList();
      window.SetTopPosition(body->GetAt(body->GetCount() / 2), 0);
    }
    for (auto _ : state) shown.host->Paint();
  });
}

void BM_DisplayPaintPsalm119Top(benchmark::State& state) { PaintPsalm(state, false); }
BENCHMARK(BM_DisplayPaintPsalm119Top)->Unit(benchmark::kMillisecond);

void BM_DisplayPaintPsalm119Middle(benchmark::State& state) { PaintPsalm(state, true); }
BENCHMARK(BM_DisplayPaintPsalm119Middle)->Unit(benchmark::kMillisecond);

// Recalc at width 600 of Psalm 119 (0) or the book-sized article (2).
void BM_DisplayRecalc(benchmark::State& state) {
  WithShownArticle(state, 600, static_cast<std::int32_t>(state.range(0)), [&](Shown& shown) {
    CFEdit& window = shown.host->window();
    for (auto _ : state) window.Recalc(true);
    state.counters["paragraphs"] = static_cast<double>(window.GetBodyList()->GetCount());
  });
}
BENCHMARK(BM_DisplayRecalc)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_DisplaySetZoom(benchmark::State& state) {
  WithShownArticle(state, 1000, 0, [&](Shown& shown) {
    std::int32_t zoom = 100;
    for (auto _ : state) {
      zoom = zoom == 100 ? 150 : 100;
      shown.host->window().SetZoom(zoom);
    }
  });
}
BENCHMARK(BM_DisplaySetZoom)->Unit(benchmark::kMillisecond);

// Psalm 119 at width 1000 with every "the" highlighted, then cleared: each
// call lays the paragraphs it touches out again.
void BM_DisplayHighlightPsalm119(benchmark::State& state) {
  WithShownArticle(state, 1000, 0, [&](Shown& shown) {
    CFEdit& window = shown.host->window();
    auto hits = display_testing::WordHighlights(window, u"the", 0x00FFFF);
    state.counters["hits"] = static_cast<double>(hits.size());
    window.SetArticleHighlights(0, std::move(hits));
    for (auto _ : state) {
      window.ApplyHighlights(-1, -1, true);
      window.ClearHighlights();
    }
  });
}
BENCHMARK(BM_DisplayHighlightPsalm119)->Unit(benchmark::kMillisecond);

// One paint of Psalm 119 at the top on the recording backend; the counter is
// the number of view calls a paint makes.
void BM_DisplayPaintRecordingCalls(benchmark::State& state) {
  platform::RecordingDevice device;
  platform::DeviceInstallation installation(device);
  platform::RecordingHostView parent({0, 0, 1000, 800});
  auto view = std::make_unique<platform::RecordingHostView>(platform::ViewRect{0, 0, 1000, 800});
  {
    Shown shown(parent, *view, 0);
    if (!shown.ok) {
      state.SkipWithError("the article could not be shown");
      return;
    }
    std::size_t calls = 0;
    for (auto _ : state) {
      view->clearCalls();
      shown.host->Paint();
      calls = view->calls().size();
    }
    state.counters["calls_per_paint"] = static_cast<double>(calls);
  }
  view.reset();
}
BENCHMARK(BM_DisplayPaintRecordingCalls);

// The whole KJV as continuous text in a 1000 by 800 window on the recording
// backend; each step is followed by a paint, which loads what follows.
struct ContinuousKjv {
  ContinuousKjv() {
    static const bench_kjv::KjvAsTitle source;
    if (!source.missing.empty()) {
      missing = source.missing;
      return;
    }
    refs::LoadBibleReferenceData();
    files = std::make_unique<title_testing::TitleFiles>(source.kjv.title, source.kjv.index);
    if (!files->object->Open()) {
      missing = "the KJV title could not be opened";
      return;
    }
    files->object->SetOptions(files->object->GetOptions() | CTitle::kContinuousText);
    host = std::make_unique<DisplayHost>(parent, *view);
    if (!host->Open(*files->object, 0, 100)) missing = "the KJV could not be shown";
  }
  ~ContinuousKjv() {
    if (host) host->window().ClearTitle();
    host.reset();
    view.reset();
  }
  void Step(unsigned code, std::uint32_t position = 0) {
    CFEdit& window = host->window();
    window.WindowProc(WM_VSCROLL, MakeScrollParam(code, position), reinterpret_cast<LPARAM>(&window.GetVScrollBar()));
    host->Paint();
    view->clearCalls();
  }
  bool AtEnd() const {
    CFEdit& window = host->window();
    return static_cast<std::int32_t>(window.GetLastArticle()) == files->object->GetLastArticle() &&
           window.GetVScrollBar().GetScrollPos() == static_cast<std::uint32_t>(window.GetVRange());
  }

  std::string missing;
  platform::RecordingDevice device;
  platform::DeviceInstallation installation{device};
  platform::RecordingHostView parent{{0, 0, 1000, 800}};
  std::unique_ptr<platform::RecordingHostView> view =
      std::make_unique<platform::RecordingHostView>(platform::ViewRect{0, 0, 1000, 800});
  std::unique_ptr<title_testing::TitleFiles> files;
  std::unique_ptr<DisplayHost> host;
};

// From Genesis 1 to the end of Revelation by one code (1 line, 3 page).
void ScrollThroughKjv(benchmark::State& state, unsigned code) {
  ContinuousKjv kjv;
  if (!kjv.missing.empty()) {
    state.SkipWithError(kjv.missing.c_str());
    return;
  }
  std::int64_t steps = 0;
  for (auto _ : state) {
    kjv.host->window().GoToArticle(0);
    // As the view does: painted before the reader scrolls.
    kjv.host->Paint();
    CFEdit& window = kjv.host->window();
    for (;;) {
      const CPara* top = window.GetTopPara();
      const std::int32_t offset = window.GetTopOffset();
      const std::uint32_t first = window.GetFirstArticle();
      kjv.Step(code);
      ++steps;
      // At the end, or stuck: the top did not move.
      if (kjv.AtEnd() || (top == window.GetTopPara() && offset == window.GetTopOffset() &&
                          first == window.GetFirstArticle()))
        break;
    }
  }
  state.counters["steps"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
  state.counters["steps_per_second"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

void BM_DisplayKjvLinesThroughTheBible(benchmark::State& state) { ScrollThroughKjv(state, 1); }
BENCHMARK(BM_DisplayKjvLinesThroughTheBible)->Unit(benchmark::kSecond)->Iterations(1);

void BM_DisplayKjvPagesThroughTheBible(benchmark::State& state) { ScrollThroughKjv(state, 3); }
BENCHMARK(BM_DisplayKjvPagesThroughTheBible)->Unit(benchmark::kSecond)->Iterations(1);

// A thumb release far from the loaded text: the article it stands for
// replaces the loaded run.
void BM_DisplayKjvThumbJump(benchmark::State& state) {
  ContinuousKjv kjv;
  if (!kjv.missing.empty()) {
    state.SkipWithError(kjv.missing.c_str());
    return;
  }
  std::uint32_t step = 0;
  for (auto _ : state) {
    step = (step + 7919) % 20000;
    kjv.Step(4, step);
  }
}
BENCHMARK(BM_DisplayKjvThumbJump)->Unit(benchmark::kMillisecond);

void BM_DisplayKjvUpdateContinuousScrollBar(benchmark::State& state) {
  ContinuousKjv kjv;
  if (!kjv.missing.empty()) {
    state.SkipWithError(kjv.missing.c_str());
    return;
  }
  kjv.host->window().GoToArticle(600);
  kjv.host->Paint();
  for (auto _ : state) kjv.host->window().UpdateContinuousScrollBar(false);
  state.counters["loaded_paragraphs"] = static_cast<double>(kjv.host->window().GetBodyList()->GetCount());
}
BENCHMARK(BM_DisplayKjvUpdateContinuousScrollBar);

}  // namespace
