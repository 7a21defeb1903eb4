// Bible scan text over a generated text of the King James Bible's shape and
// size (tests/support/scan_corpus.h, about 4.3 million units), in English and
// German, with the pattern already compiled; and, apart, the first call of a
// language, which compiles its pattern.

#include <benchmark/benchmark.h>

#include <memory>

#include "core/com/wide_str.h"
#include "datatypes/bible/bible_scan_text.h"
#include "refs/maps/ref_map.h"
#include "refs/maps/ref_maps.h"
#include "refs/records/book_name_records.h"
#include "refs/system/bible_reference_data.h"
#include "support/scan_corpus.h"

namespace {

const vestamar::test::ScanCorpus& Corpus() {
  static const vestamar::test::ScanCorpus corpus = [] {
    refs::LoadBibleReferenceData();
    const refs::CRefMap& map = refs::TheRefMaps().RequireMap("Default");
    const vestamar::test::CorpusVersification versification{
        [&map](int book) { return map.GetLastChapter(book); },
        [&map](int book, int chapter) { return map.GetLastVerse(book, chapter); }};
    return vestamar::test::makeScanCorpus(versification);
  }();
  return corpus;
}

uint32_t ScanOnce(DataTypeBibleImpl::CQelDataTypeBibleScanText& scanner, const std::u16string& text,
                  const char16_t* language) {
  uint32_t count = 0;
  DataTypeScanTextHit* hits = nullptr;
  scanner.ScanText(u"bible", text.c_str(), language, &count, &hits);
  delete[] hits;
  return count;
}

void ScanCorpus(benchmark::State& state, const char16_t* language) {
  const vestamar::test::ScanCorpus& corpus = Corpus();
  DataTypeBibleImpl::CQelDataTypeBibleScanText scanner;
  ScanOnce(scanner, u"Gen 1:1", language);  // compiles the pattern
  uint32_t hits = 0;
  for (auto _ : state) {
    hits = ScanOnce(scanner, corpus.text, language);
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpus.text.size() * sizeof(char16_t)));
}

void BM_ScanKjvCorpusEnglish(benchmark::State& state) { ScanCorpus(state, u"en"); }
BENCHMARK(BM_ScanKjvCorpusEnglish)->Unit(benchmark::kMillisecond);

void BM_ScanKjvCorpusGerman(benchmark::State& state) { ScanCorpus(state, u"de"); }
BENCHMARK(BM_ScanKjvCorpusGerman)->Unit(benchmark::kMillisecond);

// A new object's first call: the pattern compile and a one-reference scan.
void FirstCall(benchmark::State& state, const char16_t* language) {
  refs::LoadBibleReferenceData();
  for (auto _ : state) {
    DataTypeBibleImpl::CQelDataTypeBibleScanText scanner;
    benchmark::DoNotOptimize(ScanOnce(scanner, u"Gen 1:1", language));
  }
}

void BM_ScanFirstCallEnglish(benchmark::State& state) { FirstCall(state, u"en"); }
BENCHMARK(BM_ScanFirstCallEnglish)->Unit(benchmark::kMicrosecond);

void BM_ScanFirstCallGerman(benchmark::State& state) { FirstCall(state, u"de"); }
BENCHMARK(BM_ScanFirstCallGerman)->Unit(benchmark::kMicrosecond);

}  // namespace
