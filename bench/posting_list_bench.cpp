// Posting lists and norms: decoding a million hits through the 4 KB window,
// once with every field stored in the records and once with the fields
// every hit shares stored as constants; norms from running totals.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "files/input/mem_file.h"
#include "searchindex/index_file.h"
#include "searchindex/index_manager.h"
#include "searchindex/meta_index.h"
#include "searchindex/posting_list.h"
#include "support/ix_writer.h"
#include "support/meta_index_writer.h"
#include "support/posting_list_writer.h"

namespace {

using Source = input::MemFile<util::op::Noop>;
constexpr std::uint32_t kDocuments = 100000;
constexpr std::uint32_t kHitsPerDocument = 10;

std::vector<std::uint8_t> millionHitList(bool shared) {
  std::mt19937 random(21);
  std::vector<vestamar::test::PostingDocument> documents;
  for (std::uint32_t d = 0; d < kDocuments; ++d) {
    vestamar::test::PostingDocument document{d * 3, {}};
    std::uint32_t position = 0;
    for (std::uint32_t h = 0; h < kHitsPerDocument; ++h) {
      position += 1 + random() % 40;
      if (shared) {
        document.hits.push_back({position, 1, 2, 3, 4, 0, 1});
      } else {
        const auto pick = [&](std::uint32_t below) { return static_cast<std::uint32_t>(random() % below); };
        document.hits.push_back({position, 1 + pick(9), pick(3), pick(5), pick(60), pick(4), 1 + pick(4)});
      }
    }
    documents.push_back(std::move(document));
  }
  vestamar::test::PostingListShape shape;
  shape.documentDeltas = shape.positionDeltas = true;
  return vestamar::test::writePostingList(documents, shape);
}

struct IndexContext {
  IndexContext() : header(vestamar::test::IxWriter(3).level(kDocuments).build()), source(header.data(), header.size()), file(source) {
    manager.Attach(file);
    manager.ReadHeader();
  }
  std::vector<std::uint8_t> header;
  Source source;
  SearchUtil::CIndexFile file;
  SearchUtil::CIndexManager manager;
};

void BM_DecodeMillionHits(benchmark::State& state, bool shared) {
  const auto bytes = millionHitList(shared);
  IndexContext context;
  SearchUtil::CIndex index(&context.manager, nullptr);
  Source source(bytes.data(), static_cast<io::offset_t>(bytes.size()));
  SearchUtil::CIndexFile file(source);
  for (auto _ : state) {
    file.SeekTo(0);
    SearchUtil::CPostingList list(index, file);
    std::uint32_t sum = 0;
    for (std::uint32_t d = 0; d < list.DocumentCount(); ++d) {
      for (std::uint32_t h = 0; h < list.HitCount(); ++h) {
        std::uint32_t v[7];
        list.ReadHit(h, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
        sum += v[0] + v[1] + v[6];
      }
      list.NextDocument();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kDocuments * kHitsPerDocument);
  state.counters["list_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK_CAPTURE(BM_DecodeMillionHits, all_fields_stored, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeMillionHits, shared_fields_constant, true)->Unit(benchmark::kMillisecond);

void BM_GetNorm(benchmark::State& state) {
  vestamar::test::MetaIndexContent content;
  content.norms = std::vector<float>(kDocuments, 3.0f);
  const auto bytes = vestamar::test::IxWriter(3).level(kDocuments).subIndex("text", vestamar::test::metaIndexRecord(content)).build();
  Source source(bytes.data(), static_cast<io::offset_t>(bytes.size()));
  SearchUtil::CIndexFile file(source);
  SearchUtil::CIndexManager manager;
  manager.Attach(file);
  manager.ReadHeader();
  auto* meta = dynamic_cast<SearchUtil::CMetaIndex*>(manager.FindIndex("text"));
  std::uint32_t first = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(meta->GetNorm(first, first + 20));
    first = (first + 7919) % (kDocuments - 21);
  }
}
BENCHMARK(BM_GetNorm);

}  // namespace
