// Stems per second for each stemmer type over the distinct words of the KJV.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "searchindex/stemmer/stemmer.h"

namespace {

// Stems a word list with one stemmer per run. KjvWords reads the list once, skips empty lines and
// widens it byte by byte, which suits ASCII only; a file that cannot be opened leaves it empty,
// and the benchmark then stops with an error before timing.
const std::vector<std::u16string>& KjvWords() {
  static const std::vector<std::u16string> words = [] {
    std::vector<std::u16string> list;
    std::ifstream in(VESTAMAR_BENCH_DATA_DIR "/kjv_words.txt");
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) list.emplace_back(line.begin(), line.end());
    return list;
  }();
  return words;
}

void BM_StemKjvWords(benchmark::State& state) {
  const std::unique_ptr<Stemmer::CStemmer> stemmer = Stemmer::CreateStemmer(static_cast<int32_t>(state.range(0)));
  const std::vector<std::u16string>& words = KjvWords();
  if (words.empty()) {
    state.SkipWithError("kjv_words.txt not found");
    return;
  }
  std::u16string word;
  for (auto _ : state) {
    for (const std::u16string& form : words) {
      // StemText gets a copy, so the shared list stays as read; assigning to the same string
      // reuses its storage.
      word = form;
      Stemmer::StemText(stemmer.get(), word);
      benchmark::DoNotOptimize(word.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(words.size()));
}
BENCHMARK(BM_StemKjvWords)->DenseRange(1, 16)->Unit(benchmark::kMillisecond);

}  // namespace
