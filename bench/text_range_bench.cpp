// Text ranges over the whole KJV made into a title by the importer: GetText
// of a range at the length cap (plain, plain with language tags, HTML as
// UTF-8, rich text), FindArticle over every article, and the memory the
// title's article cache holds after one range has walked the whole title
// (the cache has no limit).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "core/com/wide_str.h"
#include "layout/article/range_functor.h"
#include "layout/title/title.h"
#include "resource/textrange/fake_text_range_resource.h"
#include "resource/textrange/kardo_resource_text_range.h"
#include "resource/textrange/kjv_range_title.h"
#include "support/heap_watch.h"

namespace {

using KardoRes::CKardoResourceTextRange;

// The KJV title, opened as continuous text, and a range over it.
struct KjvRange {
  KjvRange() {
    const auto& kjv = text_range_testing::KjvForRanges();
    if (!kjv.skip.empty()) {
      missing = kjv.skip;
      return;
    }
    files = std::make_unique<title_testing::TitleFiles>(kjv.title, kjv.index);
    if (!files->object->Open()) {
      missing = "the KJV title does not open";
      return;
    }
    files->object->SetOptions(files->object->GetOptions() | CTitle::kContinuousText);
    range.Init(&resource, files->object.get());
  }
  std::string missing;
  std::unique_ptr<title_testing::TitleFiles> files;
  text_range_testing::FakeTextRangeResource resource{u"HVR:KJV"};
  CKardoResourceTextRange range;
};

void GetTextAtCap(benchmark::State& state, const char16_t* format) {
  KjvRange kjv;
  if (!kjv.missing.empty()) {
    state.SkipWithError(kjv.missing.c_str());
    return;
  }
  kjv.range.SetStart(0);
  kjv.range.SetEnd(CKardoResourceTextRange::kTextLengthCap * 2);
  std::size_t units = 0;
  for (auto _ : state) {
    WideStrArrayHolder text;
    if (kjv.range.GetText(format, text.receive()) != S_OK) {
      state.SkipWithError("GetText failed");
      return;
    }
    units = text.view().size();
    benchmark::DoNotOptimize(text.get());
  }
  state.counters["output units"] = static_cast<double>(units);
  state.SetItemsProcessed(state.iterations() * CKardoResourceTextRange::kTextLengthCap);
}

void BM_TextRangeGetTextAtCapPlain(benchmark::State& state) { GetTextAtCap(state, u"plain"); }
BENCHMARK(BM_TextRangeGetTextAtCapPlain)->Unit(benchmark::kMillisecond);

void BM_TextRangeGetTextAtCapPlainLang(benchmark::State& state) { GetTextAtCap(state, u"plain-lang"); }
BENCHMARK(BM_TextRangeGetTextAtCapPlainLang)->Unit(benchmark::kMillisecond);

void BM_TextRangeGetTextAtCapInlineHtml(benchmark::State& state) { GetTextAtCap(state, u"inline-html"); }
BENCHMARK(BM_TextRangeGetTextAtCapInlineHtml)->Unit(benchmark::kMillisecond);

void BM_TextRangeGetTextAtCapRichText(benchmark::State& state) {
  GetTextAtCap(state, u"rich-text|fields=yes|refs=yes|xrefs=yes|footnotes=yes");
}
BENCHMARK(BM_TextRangeGetTextAtCapRichText)->Unit(benchmark::kMillisecond);

void BM_TextRangeFindArticle(benchmark::State& state) {
  KjvRange kjv;
  if (!kjv.missing.empty()) {
    state.SkipWithError(kjv.missing.c_str());
    return;
  }
  const std::int32_t total = kjv.range.GetUpperBound().m_nLinear;
  std::mt19937 random(119);
  std::vector<std::int32_t> positions(4096);
  for (auto& position : positions) position = static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(total));
  std::size_t at = 0;
  for (auto _ : state) {
    std::uint32_t article = 0;
    std::int32_t offset = 0;
    kjv.range.FindArticle(positions[at++ % positions.size()], article, offset);
    benchmark::DoNotOptimize(article);
    benchmark::DoNotOptimize(offset);
  }
}
BENCHMARK(BM_TextRangeFindArticle);

// Heap bytes in use, by the C library's count (the sanitizer's allocator
// keeps its own, read through a heap watch instead).
std::int64_t HeapInUse() { return static_cast<std::int64_t>(mallinfo2().uordblks); }

void BM_TextRangeWalkWholeKjvMemory(benchmark::State& state) {
  std::int64_t cached = 0;
  for (auto _ : state) {
    state.PauseTiming();
    KjvRange kjv;
    if (!kjv.missing.empty()) {
      state.SkipWithError(kjv.missing.c_str());
      return;
    }
    const std::int64_t before = HeapInUse();
    const vestamar::test::HeapWatch watch;
    state.ResumeTiming();
    kjv.range.SetStart(0);
    kjv.range.SetEnd(-1);
    HvrUtil::CFromStartToEndFunctor walk;
    kjv.range.WalkRange(kjv.range.GetStart(), kjv.range.GetEnd(), walk);
    state.PauseTiming();
    cached = vestamar::test::HeapWatch::available() ? watch.liveBytes() : HeapInUse() - before;
    state.counters["cached articles"] = kjv.files->object->GetArticleCache().GetCount();
    state.ResumeTiming();
  }
  state.counters["cache bytes"] = static_cast<double>(cached);
}
BENCHMARK(BM_TextRangeWalkWholeKjvMemory)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
