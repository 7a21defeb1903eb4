/*
 * Times reading 32-bit values through a memory-mapped file in three patterns: one by one from
 * start to end, one at a time at scattered offsets, and in blocks of 2048. The benchmarks share
 * one temporary file, which is written when the first of them asks for its path. Each opens its
 * own mapping before its timed loop, and the sequential ones seek back to the start in every
 * iteration.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/input/mmap_file.h"

namespace {

// 67 108 864 bytes, which is 16 777 216 values of four bytes.
constexpr std::uint32_t kFileBytes = 64u << 20;

// A 64 MB file of consecutive 32-bit values, made once per run and removed at exit.
class BigFile {
 public:
  BigFile() {
    // mkstemp needs a writable string that ends in six X characters and replaces them with the
    // name it chose, so the path is stored after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "vestamar-bench-XXXXXX").string();
    int fd = mkstemp(pattern.data());
    if (fd == -1) throw std::runtime_error("cannot create the benchmark file");
    path_ = pattern;
    // 65 536 values are 256 KB, so the file takes exactly 256 writes with nothing left over.
    std::vector<std::uint32_t> chunk(1u << 16);
    for (std::uint32_t done = 0; done < kFileBytes / 4; done += static_cast<std::uint32_t>(chunk.size())) {
      for (std::uint32_t i = 0; i < chunk.size(); ++i) chunk[i] = done + i;
      // A short write counts as a failure too, since the readers rely on the full size.
      if (write(fd, chunk.data(), chunk.size() * 4) != static_cast<ssize_t>(chunk.size() * 4))
        throw std::runtime_error("cannot write the benchmark file");
    }
    close(fd);
  }
  ~BigFile() { std::filesystem::remove(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

const BigFile& bigFile() {
  static BigFile file;
  return file;
}

void BM_MmapSequentialUInt32(benchmark::State& state) {
  input::MmapFile file(bigFile().path().c_str(), 32);
  for (auto _ : state) {
    file.seek(0);
    std::uint32_t sum = 0;
    while (!file.atEnd()) {
      std::uint32_t v;
      file.readUInt32s(&v, 1);
      sum += v;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFileBytes);
}
BENCHMARK(BM_MmapSequentialUInt32)->Unit(benchmark::kMillisecond);

void BM_MmapRandomUInt32(benchmark::State& state) {
  input::MmapFile file(bigFile().path().c_str(), 32);
  std::mt19937 random(42);
  // The highest slot is 16 777 215, whose offset of 67 108 860 leaves just the four bytes of one
  // value before the end.
  std::uniform_int_distribution<std::uint32_t> slot(0, kFileBytes / 4 - 1);
  std::vector<io::offset_t> positions(1u << 16);
  for (auto& p : positions) p = slot(random) * 4;
  size_t next = 0;
  for (auto _ : state) {
    file.seek(positions[next]);
    next = (next + 1) % positions.size();
    std::uint32_t v;
    file.readUInt32s(&v, 1);
    benchmark::DoNotOptimize(v);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_MmapRandomUInt32);

// Whole-record reads, as the index look-ups do: 8192-byte windows.
void BM_MmapSequentialWindows(benchmark::State& state) {
  input::MmapFile file(bigFile().path().c_str(), 32);
  // 2048 values are 8192 bytes, and 8192 such windows fill the file exactly, so no read runs past
  // the end.
  std::vector<std::uint32_t> window(2048);
  for (auto _ : state) {
    file.seek(0);
    while (!file.atEnd()) file.readUInt32s(window.data(), window.size());
    benchmark::DoNotOptimize(window.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFileBytes);
}
BENCHMARK(BM_MmapSequentialWindows)->Unit(benchmark::kMillisecond);

}  // namespace
