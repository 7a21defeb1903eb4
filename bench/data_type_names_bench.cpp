// Converting reference texts of an older resource to current data-type
// names, as the mark parser does for every mark of an article: one chapter's
// worth of Strong's numbers, ranges, Greek/Hebrew numbers and dates in older
// names, and as many texts already in current names, which pass unchanged.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/unicode/ustring.h"
#include "layout/references/data_type_name_maps.h"

namespace {

unicode::ustring Ascii(const std::string& text) {
  unicode::ustring wide;
  for (char c : text) wide.push_back(static_cast<char16_t>(c));
  return wide;
}

std::vector<unicode::ustring> OlderTexts() {
  std::vector<unicode::ustring> texts;
  for (int i = 1; i <= 176; ++i) {
    texts.push_back(Ascii("strg.1." + std::to_string(7000 + i)));
    texts.push_back(Ascii("strg.2." + std::to_string(i) + "-2." + std::to_string(i + 3)));
    texts.push_back(Ascii("gk.1." + std::to_string(i * 7)));
    texts.push_back(Ascii("date." + std::to_string(i)));
  }
  return texts;
}

std::vector<unicode::ustring> CurrentTexts() {
  std::vector<unicode::ustring> texts;
  for (int i = 1; i <= 176; ++i) {
    texts.push_back(Ascii("bible.19.119." + std::to_string(i)));
    texts.push_back(Ascii("strongs+h." + std::to_string(7000 + i)));
    texts.push_back(Ascii("topic.Verse-" + std::to_string(i)));
    texts.push_back(Ascii("page." + std::to_string(i)));
  }
  return texts;
}

void RunConversions(benchmark::State& state, const std::vector<unicode::ustring>& texts) {
  HvrUtil::InitDataTypeNameMaps();
  for (auto _ : state) {
    for (const unicode::ustring& text : texts) benchmark::DoNotOptimize(HvrUtil::ToNewDataTypeName(text));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * texts.size()));
}

void BM_ToNewDataTypeNameOlderNames(benchmark::State& state) { RunConversions(state, OlderTexts()); }
BENCHMARK(BM_ToNewDataTypeNameOlderNames);

void BM_ToNewDataTypeNameCurrentNames(benchmark::State& state) { RunConversions(state, CurrentTexts()); }
BENCHMARK(BM_ToNewDataTypeNameCurrentNames);

}  // namespace
