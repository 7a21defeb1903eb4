// Throughput of the compressed input files: inflating zlib blocks, exploding
// imploded data, and random 4 KB reads through a zlib block file.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <vector>

#include "files/implode/expand_imploded.h"
#include "files/input/mem_file.h"
#include "files/zlib/bzlib_file.h"
#include "files/zlib/inflate_block.h"
#include "support/implode_writer.h"
#include "support/vzcs_writer.h"

namespace {

using Source = input::MemFile<util::op::Noop>;

// Text-like bytes that compress about as well as a library's data.
std::vector<std::uint8_t> textLike(std::size_t n) {
  static const char* words[] = {"the ", "LORD ", "said ", "unto ", "Moses, ", "and ", "in ", "that ", "day ",
                                "of ",  "Israel ", "<verse n=\"", "\"/>", "\n"};
  // The fixed seed gives the same words in the same order on each run, so timings of two builds
  // compare the same input.
  std::mt19937 random(7);
  std::vector<std::uint8_t> v;
  v.reserve(n);
  while (v.size() < n) {
    const char* w = words[random() % (sizeof words / sizeof *words)];
    while (*w && v.size() < n) v.push_back(static_cast<std::uint8_t>(*w++));
  }
  // The inner loop also stops at n, so the last word may be cut short and the result is exactly n
  // bytes.
  return v;
}

// One block's stream, as the block reader inflates it, and the same stream
// through zlib's uncompress (the reader's path before libdeflate), side by
// side in one run: the ratio is what counts.
struct OneBlock {
  // The block is made at least as large as the content, so the whole text lands in one block: 4096
  // bytes go in with shift 12, and 1 << 12 is 4096.
  explicit OneBlock(std::size_t blockSize) : file(vestamar::test::writeVzcs(textLike(blockSize), {0, shiftOf(blockSize)})) {}
  static std::uint32_t shiftOf(std::size_t size) {
    // Finds the smallest shift whose power of two holds size: 65536 gives 16, 65537 would give 17,
    // and 0 or 1 gives 0.
    std::uint32_t shift = 0;
    while ((std::size_t{1} << shift) < size) ++shift;
    return shift;
  }
  // The one block's stream follows the header and its table entry.
  const std::uint8_t* stream() const { return file.data() + 36 + 12; }
  // Takes all the rest of the file as the stream, which holds only while the file has a single
  // block and a single table entry.
  std::size_t streamSize() const { return file.size() - 36 - 12; }
  std::vector<std::uint8_t> file;
};

void BM_InflateBlock(benchmark::State& state) {
  const auto blockSize = static_cast<std::size_t>(state.range(0));
  const OneBlock block(blockSize);
  std::vector<std::uint8_t> out(blockSize);
  // Made once, outside the loop, so its set-up is not part of the time per block.
  input::BlockInflater inflater;
  for (auto _ : state) {
    inflater.inflate(block.stream(), block.streamSize(), out.data(), out.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * blockSize));
}
BENCHMARK(BM_InflateBlock)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20);

void BM_InflateBlockZlib(benchmark::State& state) {
  const auto blockSize = static_cast<std::size_t>(state.range(0));
  const OneBlock block(blockSize);
  std::vector<std::uint8_t> out(blockSize);
  for (auto _ : state) {
    // uncompress reads this as the room in out and overwrites it with the length produced, so it
    // is set again on each pass.
    uLongf outLength = out.size();
    if (::uncompress(out.data(), &outLength, block.stream(), block.streamSize()) != Z_OK) state.SkipWithError("zlib");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * blockSize));
}
BENCHMARK(BM_InflateBlockZlib)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20);

void BM_Explode(benchmark::State& state) {
  const std::size_t size = 64 * 1024;
  const auto content = textLike(size);
  const auto imploded = vestamar::test::implode(content, {static_cast<std::uint8_t>(state.range(0)), 6, true});
  std::vector<std::uint8_t> scratch(16384), out(size);
  for (auto _ : state) {
    Source source(imploded.data(), static_cast<io::offset_t>(imploded.size()));
    benchmark::DoNotOptimize(input::ExpandImploded(source, scratch.data(), scratch.size(), out.data(), out.size()));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_Explode)->Arg(0)->Arg(1)->ArgName("codedLiterals");

void BM_ZlibFileRandomReads(benchmark::State& state) {
  const std::size_t size = 16u << 20;
  // Shift 15 means blocks of 32 KB, 512 of them for 16 MB. A 4 KB read lies in one block or
  // straddles two, the latter about one time in eight.
  const auto bytes = vestamar::test::writeVzcs(textLike(size), {4096, 15});
  Source source(bytes.data(), static_cast<io::offset_t>(bytes.size()));
  input::BZlibFile file(source);
  std::mt19937 random(11);
  // Both bounds are inclusive: the highest place, size - 4096, gives a read that ends exactly at
  // the end of the content.
  std::uniform_int_distribution<io::offset_t> place(0, static_cast<io::offset_t>(size - 4096));
  std::vector<std::uint8_t> buffer(4096);
  for (auto _ : state) {
    file.seek(place(random));
    file.readBytes(buffer.data(), buffer.size());
    benchmark::DoNotOptimize(buffer.data());
  }
  // Counts the bytes handed to the caller, not the larger blocks inflated to get them.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 4096));
}
BENCHMARK(BM_ZlibFileRandomReads);

}  // namespace
