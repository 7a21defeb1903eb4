// Look-ups in on-disk index lists of 100 000 records read from memory: exact
// values, word prefixes (with the walk back to the first match) and closest
// values (with the walk back to the record below the key).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "files/input/mem_file.h"
#include "indexes/bsearch/hdr_search.h"
#include "indexes/bsearch/value_search.h"
#include "support/index_file_writer.h"

namespace {

constexpr int kRecords = 100'000;

// The order of the members matters: bytes is initialised first, because file is constructed from
// its data pointer and size. The static indexes below are built in place from the returned
// temporary, so the pair is never copied, which would leave the new file on the old buffer.
struct IndexInMemory {
  std::vector<std::uint8_t> bytes;
  input::MemFile<util::op::Noop> file;
  explicit IndexInMemory(std::vector<std::uint8_t> data)
      : bytes(std::move(data)), file(bytes.data(), static_cast<io::offset_t>(bytes.size())) {}
};

IndexInMemory& ValueIndex() {
  static IndexInMemory index = [] {
    std::vector<std::int64_t> keys;
    // Keys are 0, 10, 20 up to 999 990. The gaps of ten leave room for the closest-value benchmark
    // to ask for keys that are not in the list.
    for (int i = 0; i < kRecords; ++i) keys.push_back(std::int64_t{i} * 10);
    vestamar::test::IndexFileWriter writer;
    writer.list("ATSX", vestamar::test::listInfoData(1, kRecords), vestamar::test::valueRecords(keys, 4, 12));
    return IndexInMemory(writer.build());
  }();
  return index;
}

// Starting at one million gives every number seven digits, so text order equals number order: 42
// becomes w1000042 and the last word is w1099999. Without it, w10 would sort before w9 and the
// list would not be in the order a binary search needs.
std::string Word(int i) { return "w" + std::to_string(1'000'000 + i); }

IndexInMemory& WordIndex() {
  static IndexInMemory index = [] {
    std::vector<std::string> words;
    for (int i = 0; i < kRecords; ++i) words.push_back(Word(i));
    vestamar::test::KeyedRecords list = vestamar::test::textKeyedRecords(words, 12);
    vestamar::test::IndexFileWriter writer;
    writer.list("PIDX", vestamar::test::listInfoData(1, kRecords), std::move(list.records), std::move(list.keys));
    return IndexInMemory(writer.build());
  }();
  return index;
}

std::vector<int> RandomIndexes() {
  std::mt19937 random(7);
  // Both bounds are included, so the upper one is the last record, not the count.
  std::uniform_int_distribution<int> pick(0, kRecords - 1);
  // The picks are drawn before timing with a fixed seed, and the loops go round them by the
  // remainder, so no random number is drawn inside a measurement.
  std::vector<int> picks(1024);
  for (int& p : picks) p = pick(random);
  return picks;
}

void BM_ExactValue(benchmark::State& state) {
  IndexInMemory& index = ValueIndex();
  const std::vector<int> picks = RandomIndexes();
  std::uint8_t record[12];
  std::size_t i = 0;
  for (auto _ : state) {
    // The search object is made and initialised anew in every iteration, so its set-up counts as
    // part of a look-up.
    indexes::CArticleToScrsHdrSearch search;
    search.Init(1, kRecords, "\\ATSX", &index.file);
    // The key is always in the list: pick 7 asks for 70, which is record 7 counting from zero.
    benchmark::DoNotOptimize(search.SearchAll(std::int64_t{picks[i++ % picks.size()]} * 10, record));
  }
}
BENCHMARK(BM_ExactValue);

void BM_ClosestValue(benchmark::State& state) {
  IndexInMemory& index = ValueIndex();
  const std::vector<int> picks = RandomIndexes();
  std::uint8_t record[12];
  std::size_t i = 0;
  for (auto _ : state) {
    indexes::CClosestArticleToScrsHdrSearch search;
    search.Init(1, kRecords, "\\ATSX", &index.file);
    // The key always falls between records or after the last one: pick 7 asks for 75, between 70
    // and 80, and pick 99 999 asks for 999 995, above the highest key.
    benchmark::DoNotOptimize(search.SearchClosest(picks[i++ % picks.size()] * 10 + 5, record));
  }
}
BENCHMARK(BM_ClosestValue);

void BM_ExactWord(benchmark::State& state) {
  IndexInMemory& index = WordIndex();
  const std::vector<int> picks = RandomIndexes();
  std::uint8_t record[12];
  std::size_t i = 0;
  for (auto _ : state) {
    indexes::CWordHdrSearch search;
    search.Init(1033, -1, 1, kRecords, "\\PIDX", &index.file);
    // Building the word and its CLString is timed along with the search.
    benchmark::DoNotOptimize(search.SearchAll(CLString(Word(picks[i++ % picks.size()]).c_str()), record));
  }
}
BENCHMARK(BM_ExactWord);

void BM_PartialWord(benchmark::State& state) {
  IndexInMemory& index = WordIndex();
  const std::vector<int> picks = RandomIndexes();
  std::uint8_t record[12];
  std::size_t i = 0;
  for (auto _ : state) {
    indexes::CPartialWordHdrSearch search;
    search.Init(1033, -1, 1, kRecords, "\\PIDX", &index.file);
    // A prefix shared by 100 words: the walk back passes them.
    const std::string prefix = Word(picks[i++ % picks.size()]).substr(0, 6);
    // Six characters cut off the last two digits: w1000042 gives w10000, which w1000000 to
    // w1000099 share. The record count is a multiple of 100, so every prefix has its full hundred.
    benchmark::DoNotOptimize(search.SearchAll(CLString(prefix.c_str()), record));
  }
}
BENCHMARK(BM_PartialWord);

}  // namespace
