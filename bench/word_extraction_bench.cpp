// Word extraction over an article-sized text: the page scripts' word lists.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "searchindex/stemmer/stemmer_service.h"
#include "support/tagged_text.h"
#include "text/words/word_extraction.h"

namespace {

constexpr size_t kTextUnits = 25 * 1024;  // 50 KB of 16-bit text

const std::u16string& ArticleText() {
  static const std::u16string text = [] {
    // English with a Greek run, as a commentary page has.
    const std::u16string paragraph = u"In the beginning was the Word, and the Word was with God (" +
                                     vestamar::test::LanguageRun("el") +
                                     u"\u1F10\u03BD \u1F00\u03C1\u03C7\u1FC7 \u1F26\u03BD \u1F41 \u03BB\u03CC\u03B3\u03BF\u03C2" +
                                     vestamar::test::kCancelRun + u"). The same was in the beginning with God, 1:2. ";
    std::u16string result;
    while (result.size() < kTextUnits) result += paragraph;
    return result;
  }();
  return text;
}

void ExtractWith(benchmark::State& state, const WordExtractionOptions& options) {
  const std::u16string& text = ArticleText();
  for (auto _ : state) {
    std::vector<ExtractedWord> words;
    ExtractWords(text.data(), text.data() + text.size(), options, words);
    benchmark::DoNotOptimize(words);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size() * 2));
}

void BM_ExtractWordsSortedUnique50K(benchmark::State& state) {
  WordExtractionOptions options;
  options.language = u"en";
  options.unique = true;
  options.sort = static_cast<int>(state.range(0));
  ExtractWith(state, options);
}
BENCHMARK(BM_ExtractWordsSortedUnique50K)->Arg(0)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_ExtractWordsTextOrder50K(benchmark::State& state) {
  WordExtractionOptions options;
  options.language = u"en";
  ExtractWith(state, options);
}
BENCHMARK(BM_ExtractWordsTextOrder50K)->Unit(benchmark::kMillisecond);

void BM_ExtractWordsStemmedSorted50K(benchmark::State& state) {
  static const Stemmer::StemmerService stemmers;
  WordExtractionOptions options;
  options.language = u"en";
  options.unique = true;
  options.sort = 3;
  options.stem = true;
  options.stemmers = &stemmers;
  ExtractWith(state, options);
}
BENCHMARK(BM_ExtractWordsStemmedSorted50K)->Unit(benchmark::kMillisecond);

}  // namespace
