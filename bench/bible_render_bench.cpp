// Bible Render and MultiRender: 100 000 references rendered one by one, and
// one list of 1 000 references written relative to each other.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/com/wide_str.h"
#include "datatypes/bible/bible_parse_render.h"

namespace {

// References spread over the books, a fifth of them ranges.
std::vector<std::u16string> MakeReferences(std::size_t count) {
  std::vector<std::u16string> references;
  references.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string book = std::to_string(1 + i % 87);
    const std::string chapter = std::to_string(1 + i / 87 % 50);
    const std::string verse = std::to_string(1 + i % 31);
    std::string text = "bible." + book + "." + chapter + "." + verse;
    if (i % 5 == 0) text += "-" + book + "." + chapter + "." + std::to_string(2 + i % 31);
    references.emplace_back(text.begin(), text.end());
  }
  return references;
}

void BM_RenderReferences(benchmark::State& state) {
  const std::vector<std::u16string> references = MakeReferences(100000);
  DataTypeBibleImpl::CQelDataTypeBibleParseRender component;
  for (auto _ : state) {
    std::size_t units = 0;
    for (const std::u16string& reference : references) {
      WideStrArrayHolder text;
      component.Render(reference.c_str(), u"en", u"long|xrefs=yes", text.receive());
      units += text.view().size();
    }
    benchmark::DoNotOptimize(units);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * references.size()));
}
BENCHMARK(BM_RenderReferences)->Unit(benchmark::kMillisecond);

void BM_MultiRenderList(benchmark::State& state) {
  const std::vector<std::u16string> references = MakeReferences(1000);
  std::vector<const char16_t*> list;
  for (const std::u16string& reference : references) list.push_back(reference.c_str());
  DataTypeBibleImpl::CQelDataTypeBibleParseRender component;
  for (auto _ : state) {
    WideStrArrayHolder text;
    component.MultiRender(static_cast<uint32_t>(list.size()), list.data(), u"de", u"medium", text.receive());
    benchmark::DoNotOptimize(text.get());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * list.size()));
}
BENCHMARK(BM_MultiRenderList)->Unit(benchmark::kMicrosecond);

}  // namespace
