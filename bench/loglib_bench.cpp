// The stream logger's event lines, a hundred thousand a run, written by one
// thread and shared out among eight, into a stream that discards them: what
// a whole line under the logger's lock costs against the writing itself.
#include <benchmark/benchmark.h>

#include <iostream>
#include <streambuf>
#include <thread>
#include <vector>

#include "core/log/loglib.h"

namespace {

constexpr int kLines = 100000;

// Takes every character and keeps none.
class DiscardingBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

// Standard output (the process logger's stream) discards while it lives.
class DiscardStandardOutput {
 public:
  DiscardStandardOutput() : saved_(std::cout.rdbuf(&discard_)) {}
  ~DiscardStandardOutput() { std::cout.rdbuf(saved_); }
  DiscardStandardOutput(const DiscardStandardOutput&) = delete;
  DiscardStandardOutput& operator=(const DiscardStandardOutput&) = delete;

 private:
  DiscardingBuffer discard_;
  std::streambuf* saved_;
};

void WriteLines(int first, int count) {
  for (int i = first; i < first + count; ++i) LOGLIB_EVENT("bench", "loaded " << i << " keys of the index");
}

void BM_LoglibEventLines(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  loglib::Logger::instance();  // made before standard output is swapped
  DiscardStandardOutput discard;
  for (auto _ : state) {
    if (threads == 1) {
      WriteLines(0, kLines);
      continue;
    }
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t) writers.emplace_back(WriteLines, t * (kLines / threads), kLines / threads);
    for (std::thread& writer : writers) writer.join();
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_LoglibEventLines)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
