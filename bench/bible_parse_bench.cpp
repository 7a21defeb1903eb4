// Bible Parse and MultiParse: single references in several languages (the
// input is each record's own medium rendering of references over all books),
// a miss, a bracketed conversion and a 50-item list.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/com/wide_str.h"
#include "datatypes/bible/bible_parse_render.h"
#include "refs/system/bible_reference_data.h"

namespace {

// "John 3:16" and the like in `language`, over a mix of books.
std::vector<std::u16string> RenderedReferences(const char16_t* language, std::size_t count) {
  DataTypeBibleImpl::CQelDataTypeBibleParseRender component;
  std::vector<std::u16string> inputs;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string text = "bible." + std::to_string(1 + i % 66 + (i % 66 >= 39 ? 21 : 0)) + "." +
                             std::to_string(1 + i % 3) + "." + std::to_string(1 + i % 20);
    WideStrArrayHolder rendered;
    component.Render(std::u16string(text.begin(), text.end()).c_str(), language, u"medium", rendered.receive());
    inputs.emplace_back(rendered.view());
  }
  return inputs;
}

void ParseAll(benchmark::State& state, const std::vector<std::u16string>& inputs, const char16_t* language,
              const char16_t* dataType = u"bible") {
  DataTypeBibleImpl::CQelDataTypeBibleParseRender component;
  for (auto _ : state) {
    for (const std::u16string& input : inputs) {
      WideStrArrayHolder reference;
      int32_t score = 0;
      component.Parse(dataType, input.c_str(), language, reference.receive(), &score);
      benchmark::DoNotOptimize(score);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * inputs.size()));
}

void BM_ParseEnglish(benchmark::State& state) { ParseAll(state, RenderedReferences(u"en", 1000), u"en"); }
BENCHMARK(BM_ParseEnglish);

void BM_ParseGerman(benchmark::State& state) { ParseAll(state, RenderedReferences(u"de", 1000), u"de"); }
BENCHMARK(BM_ParseGerman);

void BM_ParseSpanish(benchmark::State& state) { ParseAll(state, RenderedReferences(u"es", 1000), u"es"); }
BENCHMARK(BM_ParseSpanish);

void BM_ParseChinese(benchmark::State& state) { ParseAll(state, RenderedReferences(u"zh", 1000), u"zh"); }
BENCHMARK(BM_ParseChinese);

void BM_ParseMiss(benchmark::State& state) { ParseAll(state, {u"Foo 3:16"}, u"en"); }
BENCHMARK(BM_ParseMiss);

void BM_ParseBracketedConversion(benchmark::State& state) {
  refs::LoadBibleReferenceData();
  ParseAll(state, {u"[Synodal] Psalm 9:39"}, u"en");
}
BENCHMARK(BM_ParseBracketedConversion);

void BM_MultiParseFiftyItems(benchmark::State& state) {
  std::u16string list;
  for (const std::u16string& item : RenderedReferences(u"en", 50)) list += (list.empty() ? u"" : u"; ") + item;
  DataTypeBibleImpl::CQelDataTypeBibleParseRender component;
  for (auto _ : state) {
    WideStrListHolder references;
    int32_t score = 0;
    component.MultiParse(u"bible", list.c_str(), u"en", references.countSlot(), references.textsSlot(), &score);
    benchmark::DoNotOptimize(score);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 50));
}
BENCHMARK(BM_MultiParseFiftyItems);

}  // namespace
