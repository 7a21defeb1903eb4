// Reading one piece of Bible reference input in the compiled-in records:
// English, German and Chinese pieces and a piece that names no book. The
// first run of each builds the record's book-name index, which later runs
// reuse.

#include <benchmark/benchmark.h>

#include <string>

#include "datatypes/bible/bible_language.h"
#include "datatypes/bible/read_one_reference.h"

namespace {

void ReadPiece(benchmark::State& state, const char16_t* tag, std::u16string_view piece, int32_t score) {
  const refs::BookNameRecord& record = DataTypeBibleImpl::ChooseBookNameRecord(tag);
  for (auto _ : state) {
    DataTypeBibleImpl::ReferenceParseContext context;
    const auto read = DataTypeBibleImpl::ReadOneReference(u"bible", record, piece, context);
    if (read.score != score) state.SkipWithError("unexpected reading");
    benchmark::DoNotOptimize(read);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ReadEnglishReference(benchmark::State& state) { ReadPiece(state, u"en", u"1 Corinthians 13:4", 100); }
BENCHMARK(BM_ReadEnglishReference);

void BM_ReadGermanReference(benchmark::State& state) { ReadPiece(state, u"de", u"Röm 5,8", 100); }
BENCHMARK(BM_ReadGermanReference);

void BM_ReadChineseReference(benchmark::State& state) { ReadPiece(state, u"zh", u"約翰福音3:16", 100); }
BENCHMARK(BM_ReadChineseReference);

void BM_ReadPieceNamingNoBook(benchmark::State& state) {
  ReadPiece(state, u"en", u"Nonexistent Epistle 3:16", 0);
}
BENCHMARK(BM_ReadPieceNamingNoBook);

}  // namespace
