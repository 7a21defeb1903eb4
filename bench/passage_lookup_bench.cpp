// The guide and home pages' look-up of a typed passage as the user types,
// through the pages' pericope sets: the title search (15 results, minimum
// score 60, "similar") when the text is no reference, else the reference
// search over every set (15 results), with each pericope's title and
// reference read as the page shows them. Over eight sets of 2 500 pericopes
// each across the whole Bible, the size of a library's heading sets and
// lectionaries. Goal: each under 10 ms.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bridge/pericope_sets.h"
#include "library_passages.h"
#include "support/data_type_manager_double.h"
#include "support/fake_file_manager.h"
#include "support/files.h"
#include "support/pericope_set_writer.h"
#include "tools/pericopes/qel_pericope_sets.h"

namespace passage_lookup_bench {

using vestamar::bench::kLibrarySets;
using vestamar::bench::LibrarySetPassages;
using vestamar::bench::Number;

class Library {
 public:
  Library() : folder_(std::filesystem::temp_directory_path() / ("vestamar_passage_bench_" + std::to_string(getpid()))) {
    files_.setStamp(u"PericopeSets", 1);
    for (int set = 0; set < kLibrarySets; ++set) {
      vestamar::test::PericopeSetFileOptions options;
      options.name = "Set " + std::to_string(set);
      options.guid = "{ 00000000-0000-0000-0000-00000000000" + std::to_string(set) + " }";
      options.fanOut = 32;
      const auto path = folder_ / (options.name + ".qelper");
      vestamar::test::writeFile(path, vestamar::test::writePericopeSetFile(LibrarySetPassages(set), options));
      files_.addFile(u"PericopeSets", u"Set " + Number(set), path.string());
    }
    auto engine = std::make_shared<LibraryTools::CQelPericopeSets>();
    engine->UseSources(&files_, &dataTypes_);
    engine->UseExcludedGuids({});
    sets_ = std::make_shared<bridge::VPericopeSets>(std::move(engine));
  }
  ~Library() {
    sets_.reset();
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }

  bridge::PericopeSets& pages() { return *sets_; }

 private:
  std::filesystem::path folder_;
  vestamar::test::FakeFileManager files_;
  vestamar::test::DataTypeManagerDouble dataTypes_;
  std::shared_ptr<bridge::VPericopeSets> sets_;
};

// What the page reads of each result; the number of results.
int ReadAsThePageDoes(const std::shared_ptr<platform::ScriptHostObject>& found) {
  const auto* list = dynamic_cast<const bridge::VPericopes*>(found.get());
  if (list == nullptr) return -1;
  const int count = list->count();
  for (int i = 0; i < count; ++i) {
    const auto pericope = list->itemAtIndex(i);
    benchmark::DoNotOptimize(pericope->title());
    benchmark::DoNotOptimize(pericope->reference());
  }
  return count;
}

void BM_PagesMatchTitleInAllSets(benchmark::State& state) {
  Library library;
  int found = 0;
  for (auto _ : state)
    found = ReadAsThePageDoes(library.pages().matchTitleInAllSets("Sermon on the Mount", 15, 60, "similar"));
  if (found != 15) state.SkipWithError("not 15 similar titles");
}
BENCHMARK(BM_PagesMatchTitleInAllSets)->Unit(benchmark::kMillisecond);

void BM_PagesFindReferenceInAllSets(benchmark::State& state) {
  Library library;
  int found = 0;
  for (auto _ : state) found = ReadAsThePageDoes(library.pages().findReferenceInAllSets("bible.43.3", 15, ""));
  if (found < kLibrarySets) state.SkipWithError("John 3 not found in every set");
}
BENCHMARK(BM_PagesFindReferenceInAllSets)->Unit(benchmark::kMillisecond);

}  // namespace passage_lookup_bench
