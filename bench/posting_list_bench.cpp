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
// The product of these two constants, 100 000 * 10, is the million hits; the decoding loops and
// the items processed both rely on it.
constexpr std::uint32_t kDocuments = 100000;
constexpr std::uint32_t kHitsPerDocument = 10;

// Builds the hits both encodings are made from. With `shared` the position alone varies between
// hits; otherwise the other six fields are drawn at random as well. Those extra draws also move
// the generator on, so the two kinds of list differ in their positions too.
std::vector<vestamar::test::PostingDocument> millionHits(bool shared) {
  // The fixed seed makes every call with the same argument return the same hits, which the
  // comparison of the two encodings' sums depends on.
  std::mt19937 random(21);
  std::vector<vestamar::test::PostingDocument> documents;
  for (std::uint32_t d = 0; d < kDocuments; ++d) {
    // Document numbers run 0, 3, 6 up to 299 997, so the deltas between documents are 3 after the
    // first.
    vestamar::test::PostingDocument document{d * 3, {}};
    std::uint32_t position = 0;
    for (std::uint32_t h = 0; h < kHitsPerDocument; ++h) {
      // The gap is 1 to 40, so positions rise strictly within a document and reach 400 at most.
      position += 1 + random() % 40;
      if (shared) {
        document.hits.push_back({position, 1, 2, 3, 4, 0, 1});
      } else {
        const auto pick = [&](std::uint32_t below) { return static_cast<std::uint32_t>(random() % below); };
        // A braced list is evaluated from left to right, so the draws happen in a fixed order and
        // the hits stay reproducible.
        document.hits.push_back({position, 1 + pick(9), pick(3), pick(5), pick(60), pick(4), 1 + pick(4)});
      }
    }
    documents.push_back(std::move(document));
  }
  return documents;
}

std::vector<std::uint8_t> millionHitList(bool shared) {
  const auto documents = millionHits(shared);
  vestamar::test::PostingListShape shape;
  // Document numbers and positions are stored as differences, like in the varint list below, which
  // keeps the two sizes comparable.
  shape.documentDeltas = shape.positionDeltas = true;
  return vestamar::test::writePostingList(documents, shape);
}

// Holds the small index whose manager a CIndex needs. Members are initialised in the order of
// their declaration, and header, source and file are each built from the one before, so that order
// must stay. The manager is attached to the file before it reads the header from it.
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
    // The list is built from the file, which the iteration before has read through, so each one
    // goes back to the start first.
    file.SeekTo(0);
    SearchUtil::CPostingList list(index, file);
    // A hit adds at most 400 + 9 + 4 = 413, so a million hits stay below 2^32 and the sum does not
    // wrap.
    std::uint32_t sum = 0;
    for (std::uint32_t d = 0; d < list.DocumentCount(); ++d) {
      for (std::uint32_t h = 0; h < list.HitCount(); ++h) {
        std::uint32_t v[7];
        // All seven fields are decoded although three enter the sum, so the time covers whole
        // hits.
        list.ReadHit(h, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
        sum += v[0] + v[1] + v[6];
      }
      // Hits are read for the current document, so the list moves on only after the inner loop has
      // read them all.
      list.NextDocument();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kDocuments * kHitsPerDocument);
  state.counters["list_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK_CAPTURE(BM_DecodeMillionHits, all_fields_stored, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeMillionHits, shared_fields_constant, true)->Unit(benchmark::kMillisecond);

// The yardstick: the same hits as a plain LEB128 list (document delta, hit
// count, then per hit the position delta and the six fields), summed the
// same way; checked to give the posting list's sum.
void PutVarint(std::vector<std::uint8_t>& out, std::uint32_t value) {
  // Seven bits go out at a time, lowest first, with 0x80 set while more follow; the cast drops the
  // higher bits. 300 gives 0xAC, then 300 >> 7 = 2 gives 0x02.
  while (value >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(value | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(value));
}

// Reads one number and leaves the caller's pointer after it. The bytes 0xAC 0x02 give 44 + (2 <<
// 7) = 300. A byte below 0x80 is the sole end mark, so the pointer must stand at the start of a
// number written by PutVarint.
std::uint32_t GetVarint(const std::uint8_t*& at) {
  std::uint32_t value = 0;
  for (unsigned shift = 0;; shift += 7) {
    const std::uint8_t byte = *at++;
    value |= std::uint32_t{byte & 0x7Fu} << shift;
    if (byte < 0x80) return value;
  }
}

// Decodes the posting list once, untimed, to give the sum the varint list has to match. It adds
// the same three fields as the timed loops.
std::uint32_t SumPostingList(bool shared) {
  const auto bytes = millionHitList(shared);
  IndexContext context;
  SearchUtil::CIndex index(&context.manager, nullptr);
  Source source(bytes.data(), static_cast<io::offset_t>(bytes.size()));
  SearchUtil::CIndexFile file(source);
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
  return sum;
}

void BM_DecodeMillionHitsVarint(benchmark::State& state, bool shared) {
  std::vector<std::uint8_t> bytes;
  std::uint32_t previous = 0;
  for (const auto& document : millionHits(shared)) {
    PutVarint(bytes, document.number - previous);
    previous = document.number;
    PutVarint(bytes, static_cast<std::uint32_t>(document.hits.size()));
    // Positions start again from 0 in each document, in the writer here and in the reader below;
    // both must reset at the same place.
    std::uint32_t position = 0;
    for (const auto& hit : document.hits) {
      // Every number written here is below 128 and takes one byte: 2 for a document's delta and
      // hit count, 7 for a hit. That makes 72 bytes a document and 7 200 000 in all, whether the
      // fields are shared or not.
      PutVarint(bytes, hit.position - position);
      position = hit.position;
      for (const std::uint32_t field : {hit.length, hit.language, hit.field, hit.nameId, hit.subPosition, hit.subLength})
        PutVarint(bytes, field);
    }
  }
  std::uint32_t sum = 0;
  for (auto _ : state) {
    // The sum starts over in each iteration but is declared outside the loop, so the last one is
    // still there for the check.
    sum = 0;
    const std::uint8_t* at = bytes.data();
    std::uint32_t document = 0;
    for (std::uint32_t d = 0; d < kDocuments; ++d) {
      document += GetVarint(at);
      const std::uint32_t hits = GetVarint(at);
      std::uint32_t position = 0;
      for (std::uint32_t h = 0; h < hits; ++h) {
        std::uint32_t v[7];
        position += GetVarint(at);
        v[0] = position;
        for (int f = 1; f < 7; ++f) v[f] = GetVarint(at);
        sum += v[0] + v[1] + v[6];
      }
    }
    // The document number is otherwise unused; passing it on keeps the compiler from dropping its
    // additions.
    benchmark::DoNotOptimize(document);
    benchmark::DoNotOptimize(sum);
  }
  if (sum != SumPostingList(shared)) state.SkipWithError("the varint list answers another sum");
  state.SetItemsProcessed(state.iterations() * kDocuments * kHitsPerDocument);
  state.counters["list_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK_CAPTURE(BM_DecodeMillionHitsVarint, all_fields_stored, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeMillionHitsVarint, shared_fields_constant, true)->Unit(benchmark::kMillisecond);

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
    // Steps through scattered starts. The largest is 99 978, so the range ends at 99 998 at most,
    // inside the 100 000 norms. 7919 is prime and does not divide 99 979, so every start comes up
    // before one repeats.
    first = (first + 7919) % (kDocuments - 21);
  }
}
BENCHMARK(BM_GetNorm);

}  // namespace
