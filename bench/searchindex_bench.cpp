// Reading the search index: varint decoding from plain and zlib block files,
// bit streams read through the 4 KB window of the posting lists, opening a
// KJV-sized index file and looking units up in its level maps.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "files/input/mem_file.h"
#include "searchindex/index_file.h"
#include "searchindex/index_manager.h"
#include "searchindex/packed_bit_buffer.h"
#include "support/bit_writer.h"
#include "support/byte_writer.h"
#include "support/ix_writer.h"
#include "support/vzcs_writer.h"

namespace {

using Source = input::MemFile<util::op::Noop>;
constexpr int kValues = 1 << 16;

// Posting-like varints: mostly small gaps, now and then a large one.
std::vector<std::uint8_t> varintFile() {
  std::mt19937 random(11);
  vestamar::test::ByteWriter w;
  w.text("IX").u16(3);
  for (int i = 0; i < kValues; ++i) w.varint(random() % 8 == 0 ? random() : random() % 300);
  return w.take();
}

void BM_ReadVarUInt(benchmark::State& state, bool packed) {
  const auto plain = varintFile();
  const auto bytes = packed ? vestamar::test::writeVzcs(plain, {0, 12}) : plain;
  Source source(bytes.data(), static_cast<io::offset_t>(bytes.size()));
  SearchUtil::CIndexFile file(source);
  for (auto _ : state) {
    file.Seek(4, 0);
    std::uint32_t sum = 0;
    for (int i = 0; i < kValues; ++i) {
      std::uint32_t v;
      file.ReadVarUInt(v);
      sum += v;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK_CAPTURE(BM_ReadVarUInt, plain, false);
BENCHMARK_CAPTURE(BM_ReadVarUInt, zlib_blocks, true);

std::uint32_t fillFromMemory(std::uint8_t* window, std::uint32_t offset, std::uint32_t count, void* user) {
  const auto* stream = static_cast<const std::vector<std::uint8_t>*>(user);
  std::memcpy(window, stream->data() + offset, count);
  return count;
}

// kValues w-bit values (range(0) = w), read through a 4 KB window.
void BM_StreamingBits(benchmark::State& state) {
  const auto width = static_cast<unsigned>(state.range(0));
  std::mt19937 random(12);
  vestamar::test::BitWriter w;
  for (int i = 0; i < kValues; ++i) w.bits(static_cast<std::uint32_t>(random()), width);
  auto stream = w.data();
  for (auto _ : state) {
    SearchUtil::CStreamingPackedBitBuffer bits(&fillFromMemory, &stream,
                                               static_cast<std::uint32_t>(stream.size()), 4096);
    std::uint32_t sum = 0;
    for (int i = 0; i < kValues; ++i) {
      std::uint32_t v;
      bits.Read(v, width);
      sum += v;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_StreamingBits)->Arg(1)->Arg(7)->Arg(13)->Arg(32);

// kValues gamma codes of posting-like gaps, read through a 4 KB window.
void BM_StreamingGamma(benchmark::State& state) {
  std::mt19937 random(13);
  vestamar::test::BitWriter w;
  for (int i = 0; i < kValues; ++i) w.gamma(1 + random() % 200);
  auto stream = w.data();
  for (auto _ : state) {
    SearchUtil::CStreamingPackedBitBuffer bits(&fillFromMemory, &stream,
                                               static_cast<std::uint32_t>(stream.size()), 4096);
    std::uint32_t sum = 0;
    for (int i = 0; i < kValues; ++i) sum += SearchUtil::ReadGammaCode(bits);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_StreamingGamma);

}  // namespace

namespace {

// A KJV-sized index: 31 102 verses in 1 189 chapters in 66 books; a format 2
// map from verses to chapters (offsets in characters) and a format 1 map from
// chapters to books.
std::vector<std::uint8_t> kjvSizedIndex() {
  constexpr std::uint32_t kVerses = 31102, kChapters = 1189, kBooks = 66;
  std::mt19937 random(14);
  vestamar::test::LevelMapEntries verses, chapters;
  std::uint32_t offset = 0;
  for (std::uint32_t v = 0; v < kVerses; ++v) {
    const std::uint32_t chapter = static_cast<std::uint32_t>(std::uint64_t{v} * kChapters / kVerses);
    if (!verses.empty() && verses.back().first != chapter) offset = 0;
    verses.emplace_back(chapter, offset);
    offset += 60 + random() % 200;
  }
  for (std::uint32_t c = 0; c < kChapters; ++c) {
    chapters.emplace_back(c * kBooks / kChapters, c % 50);
  }
  vestamar::test::IxWriter w(3);
  w.level(kVerses).level(kChapters).level(kBooks);
  w.levelMap(vestamar::test::levelMapRecord2("verse", 12, verses));
  w.levelMap(vestamar::test::levelMapRecord1(1, 2, chapters));
  w.fieldNames({"title", "text", "heading"});
  return w.build();
}

void BM_OpenIndexFile(benchmark::State& state, bool packed) {
  const auto plain = kjvSizedIndex();
  const auto bytes = packed ? vestamar::test::writeVzcs(plain, {0, 12}) : plain;
  for (auto _ : state) {
    Source source(bytes.data(), static_cast<io::offset_t>(bytes.size()));
    SearchUtil::CIndexFile file(source);
    SearchUtil::CIndexManager manager;
    manager.Attach(file);
    benchmark::DoNotOptimize(manager.ReadHeader());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(plain.size()));
}
BENCHMARK_CAPTURE(BM_OpenIndexFile, plain, false);
BENCHMARK_CAPTURE(BM_OpenIndexFile, zlib_blocks, true);

// Verse to chapter through one map, and a chapter back to its verses.
void BM_LevelMapLookups(benchmark::State& state) {
  const auto bytes = kjvSizedIndex();
  Source source(bytes.data(), static_cast<io::offset_t>(bytes.size()));
  SearchUtil::CIndexFile file(source);
  SearchUtil::CIndexManager manager;
  manager.Attach(file);
  manager.ReadHeader();
  const SearchUtil::ILevelMap* verses = manager.FindLevelMap(u"verse");
  std::mt19937 random(15);
  for (auto _ : state) {
    const auto mapped = verses->MapUnit(random() % 31102);
    std::uint32_t first = 0, last = 0;
    verses->UnitRange(mapped.unit, first, last);
    benchmark::DoNotOptimize(first + last);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LevelMapLookups);

}  // namespace
