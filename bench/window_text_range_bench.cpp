// Window text ranges: the text of a KJV chapter (John 3 of the committed
// cut) through a range of the display window showing it, plain and RTF;
// and restoring a saved string whose hints are found only approximately in
// a long edited article.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/com/wide_str.h"
#include "resource/textrange/range_title_fixture.h"
#include "reswindow/window_range_fixture.h"

namespace {

void WindowChapterText(benchmark::State& state, const char16_t* format) {
  if (!refs::LoadBibleReferenceData()) {
    state.SkipWithError("no Bible reference data");
    return;
  }
  text_range_testing::KjvChapterTitle made({text_range_testing::KjvCut("John", 3, "John")});
  if (!made.opened) {
    state.SkipWithError("the chapter title does not open");
    return;
  }
  window_range_testing::WindowOverTitle window(made.title(), 0);
  text_range_testing::FakeTextRangeResource resource{u"HVR:KJV"};
  window_range_testing::RecordingDisplay display(&resource);
  WindowTextRange range;
  range.Init(&resource, &made.title());
  range.InitFromDisplay(&display, window.window);
  range.SetStart(0);
  range.SetEnd(-1);
  std::size_t units = 0;
  for (auto _ : state) {
    WideStrArrayHolder text;
    if (range.GetText(format, text.receive()) != S_OK) {
      state.SkipWithError("GetText failed");
      return;
    }
    units = text.view().size();
    benchmark::DoNotOptimize(text.get());
  }
  state.counters["output units"] = static_cast<double>(units);
}

void BM_WindowRangeChapterTextPlain(benchmark::State& state) { WindowChapterText(state, u"plain"); }
BENCHMARK(BM_WindowRangeChapterTextPlain)->Unit(benchmark::kMicrosecond);

void BM_WindowRangeChapterTextRtf(benchmark::State& state) { WindowChapterText(state, u"rtf"); }
BENCHMARK(BM_WindowRangeChapterTextRtf)->Unit(benchmark::kMicrosecond);

// A long article of numbered sentences; `edit` changes one unit in each.
std::vector<text_range_testing::ArticleTexts> LongArticle(bool edit) {
  std::vector<std::u16string> paras;
  for (int i = 0; i < 400; ++i) {
    const std::string line = "Sentence " + std::to_string(i) + (edit ? " sayz" : " says") +
                             " something about the matter at hand, number " + std::to_string(i * 7) + ".";
    paras.emplace_back(line.begin(), line.end());
  }
  return {text_range_testing::ArticleTexts(std::nullopt, paras)};
}

void BM_WindowRangeRestoreApproximately(benchmark::State& state) {
  text_range_testing::RangeTitle before(LongArticle(false));
  text_range_testing::RangeTitle after(LongArticle(true));
  if (!before.opened || !after.opened) {
    state.SkipWithError("the titles do not open");
    return;
  }
  before.title().SetStoredResourceId(u"HVR:Long");
  after.title().SetStoredResourceId(u"HVR:Long");
  text_range_testing::FakeTextRangeResource old{u"HVR:Long"};
  old.version = 1000000000;
  text_range_testing::FakeTextRangeResource current{u"HVR:Long"};
  current.version = 1100000000;
  WindowTextRange saved;
  saved.Init(&old, &before.title());
  // Ends in the middle of the article, in sentences the edit touched.
  saved.SetStart(15000);
  saved.SetEnd(15040);
  const unicode::ustring text = saved.Engine().Save(KardoRes::CKardoResourceTextRange::kSaveFull);
  for (auto _ : state) {
    WindowTextRange range;
    range.Init(&current, &after.title());
    if (!range.SetFromString(text.c_str())) {
      state.SkipWithError("the saved string did not restore");
      return;
    }
    benchmark::DoNotOptimize(range.GetStartEndpoint().m_nLinear);
  }
}
BENCHMARK(BM_WindowRangeRestoreApproximately)->Unit(benchmark::kMillisecond);

}  // namespace
