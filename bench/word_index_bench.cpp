// The word index of a 13 000-word resource: finding words through the word
// table and through each variant table (a key found, its paths resolved),
// with the index just opened (cold: every node on the way read) and with one
// that has read everything before (warm); and normalizing a word.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "files/input/mem_file.h"
#include "searchindex/index_file.h"
#include "searchindex/index_manager.h"
#include "searchindex/word_index.h"
#include "support/english_default_locale.h"
#include "support/ix_writer.h"
#include "support/word_index_writer.h"

namespace {

using namespace SearchUtil;
using Source = input::MemFile<util::op::Noop>;
constexpr std::size_t kWords = 13000;

// Capitalized and accented now and then, so that the variant tables gather
// several words under one key.
struct Resource {
  Resource() {
    vestamar::test::EnglishDefaultLocale locale;
    std::mt19937 random(17);
    std::set<std::u16string> unique;
    const std::u16string vowels = u"aeiouéè";
    while (unique.size() < kWords) {
      std::u16string word;
      for (std::size_t i = 0, n = 3 + random() % 7; i < n; ++i)
        word += i % 2 ? vowels[random() % vowels.size()] : static_cast<char16_t>(u'b' + random() % 20);
      if (random() % 4 == 0) word[0] = static_cast<char16_t>(word[0] - 32);
      if (random() % 5 == 0) word += u"ing";
      unique.insert(word);
    }
    words.assign(unique.begin(), unique.end());
    vestamar::test::WordIndexContent content;
    content.fanOut = 80;
    for (const auto& word : words) content.words.push_back({word, {0x00, 0x00}});
    // Keys made by the product's own operations over a bare index.
    CWordIndex bare(nullptr, nullptr);
    auto stemmer = Stemmer::CreateStemmer(1);
    std::map<std::u16string, std::vector<std::size_t>> tables[4];
    const auto apply = [&](auto operation, const std::u16string& text) {
      char16_t buffer[64];
      std::unique_ptr<char16_t[]> allocated;
      std::int32_t length = 0;
      operation(text, buffer, allocated, length);
      return std::u16string(allocated ? allocated.get() : buffer, static_cast<std::size_t>(length));
    };
    for (std::size_t i = 0; i < words.size(); ++i) {
      const std::u16string folded = apply([&](const std::u16string& t, char16_t* b, auto& a, std::int32_t& n) {
        CWordIndex::FoldCase(t.data(), static_cast<std::int32_t>(t.size()), b, 64, a, n, nullptr);
      }, words[i]);
      const auto reduce = [&](const std::u16string& t, char16_t* b, auto& a, std::int32_t& n) {
        bare.ReduceMark(t.data(), static_cast<std::int32_t>(t.size()), b, 64, a, n, nullptr);
      };
      tables[0][folded].push_back(i);
      tables[1][apply(reduce, folded)].push_back(i);
      tables[2][apply(reduce, words[i])].push_back(i);
      tables[3][apply([&](const std::u16string& t, char16_t* b, auto& a, std::int32_t& n) {
        bare.NormalizeTerm(stemmer.get(), t.data(), static_cast<std::int32_t>(t.size()), b, 64, a, n, nullptr);
      }, words[i])].push_back(i);
    }
    for (int t = 0; t < 4; ++t) {
      content.variants[t] = vestamar::test::VariantKeys(tables[t].begin(), tables[t].end());
      for (const auto& entry : tables[t]) keys[t].push_back(entry.first);
    }
    bytes = vestamar::test::IxWriter(3).level(1).subIndex("words", vestamar::test::wordIndexRecord(content)).build();
  }
  std::vector<std::u16string> words;
  std::vector<std::u16string> keys[4];
  std::vector<std::uint8_t> bytes;
};

const Resource& resource() {
  static const Resource r;
  return r;
}

struct Opened {
  Opened() : source(resource().bytes.data(), resource().bytes.size()), file(source) {
    manager.Attach(file);
    manager.ReadHeader();
    index = dynamic_cast<CWordIndex*>(manager.FindIndex("words"));
  }
  Source source;
  CIndexFile file;
  CIndexManager manager;
  CWordIndex* index = nullptr;
};

std::size_t lookUp(CWordIndex& index, int table, const std::u16string& key) {
  if (table < 0) return index.GetDictionary().Find(CTerm(key)).IsEnd() ? 0 : 1;
  CWordTermTree& tree = index.GetVariantTable(static_cast<CWordIndex::VariantTable>(table));
  CTermLookupPathList* list = tree.Find(CTerm(key));
  std::size_t found = 0;
  if (list != nullptr)
    for (std::size_t i = 0; i < list->paths.size(); ++i) found += tree.Resolve(*list, i).IsEnd() ? 0 : 1;
  return found;
}

// Table -1 is the word table, 0 to 3 the variant tables.
void BM_WordIndexLookUp(benchmark::State& state, int table, bool warm) {
  const auto& keys = table < 0 ? resource().words : resource().keys[table];
  std::unique_ptr<Opened> opened = std::make_unique<Opened>();
  if (warm)
    for (const auto& key : keys) lookUp(*opened->index, table, key);
  std::size_t i = 0;
  for (auto _ : state) {
    if (!warm) {
      state.PauseTiming();
      opened = std::make_unique<Opened>();
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(lookUp(*opened->index, table, keys[(i++ * 7919) % keys.size()]));
  }
}
BENCHMARK_CAPTURE(BM_WordIndexLookUp, word_table_cold, -1, false);
BENCHMARK_CAPTURE(BM_WordIndexLookUp, word_table_warm, -1, true);
BENCHMARK_CAPTURE(BM_WordIndexLookUp, case_folded_cold, 0, false);
BENCHMARK_CAPTURE(BM_WordIndexLookUp, case_folded_warm, 0, true);
BENCHMARK_CAPTURE(BM_WordIndexLookUp, folded_mark_reduced_cold, 1, false);
BENCHMARK_CAPTURE(BM_WordIndexLookUp, folded_mark_reduced_warm, 1, true);
BENCHMARK_CAPTURE(BM_WordIndexLookUp, mark_reduced_cold, 2, false);
BENCHMARK_CAPTURE(BM_WordIndexLookUp, mark_reduced_warm, 2, true);
BENCHMARK_CAPTURE(BM_WordIndexLookUp, stems_cold, 3, false);
BENCHMARK_CAPTURE(BM_WordIndexLookUp, stems_warm, 3, true);

void BM_NormalizeTerm(benchmark::State& state) {
  vestamar::test::EnglishDefaultLocale locale;
  const auto& words = resource().words;
  CWordIndex index(nullptr, nullptr);
  auto stemmer = Stemmer::CreateStemmer(1);
  char16_t buffer[64];
  std::size_t i = 0;
  for (auto _ : state) {
    const std::u16string& word = words[i++ % words.size()];
    std::unique_ptr<char16_t[]> allocated;
    std::int32_t length = 0;
    index.NormalizeTerm(stemmer.get(), word.data(), static_cast<std::int32_t>(word.size()), buffer, 64, allocated,
                        length, u"en");
    benchmark::DoNotOptimize(length);
  }
}
BENCHMARK(BM_NormalizeTerm);

}  // namespace
