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
#include "support/data_type_manager_double.h"
#include "support/fake_file_manager.h"
#include "support/files.h"
#include "support/pericope_set_writer.h"
#include "tools/pericopes/qel_pericope_sets.h"

namespace passage_lookup_bench {

constexpr int kSets = 8;
constexpr int kPericopesPerSet = 2500;

std::u16string Number(int value) {
  const std::string text = std::to_string(value);
  return std::u16string(text.begin(), text.end());
}

// Passages of 15 verses across the 66 books, two to a chapter; titles of a
// few words, so that a typed title is similar to many.
std::vector<vestamar::test::PericopeFixture> SetPassages(int set) {
  static const char16_t* const kSubjects[] = {u"Parable", u"Healing",  u"Sermon", u"Journey", u"Prayer",
                                              u"Miracle", u"Teaching", u"Vision", u"Psalm",   u"Lament"};
  static const char16_t* const kObjects[] = {u"the Sower",  u"the Blind Man", u"the Mount", u"Jerusalem",
                                             u"the Temple", u"the Nations",   u"the Lord",  u"the Prophets"};
  std::vector<vestamar::test::PericopeFixture> passages;
  for (int i = 0; i < kPericopesPerSet; ++i) {
    const int book = 1 + i * 66 / kPericopesPerSet;
    const int chapter = 1 + (i % 38) / 2;
    const int verse = 1 + (i % 2) * 15;
    const std::u16string at = u"bible." + Number(book) + u"." + Number(chapter) + u".";
    passages.push_back(
        {std::u16string(kSubjects[(i + set) % 10]) + u" of " + kObjects[(i / 10 + set) % 8] + u" " + Number(i),
         at + Number(verse) + u"-" + at + Number(verse + 14)});
  }
  return passages;
}

class Library {
 public:
  Library() : folder_(std::filesystem::temp_directory_path() / ("vestamar_passage_bench_" + std::to_string(getpid()))) {
    files_.setStamp(u"PericopeSets", 1);
    for (int set = 0; set < kSets; ++set) {
      vestamar::test::PericopeSetFileOptions options;
      options.name = "Set " + std::to_string(set);
      options.guid = "{ 00000000-0000-0000-0000-00000000000" + std::to_string(set) + " }";
      options.fanOut = 32;
      const auto path = folder_ / (options.name + ".qelper");
      vestamar::test::writeFile(path, vestamar::test::writePericopeSetFile(SetPassages(set), options));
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
  if (found < kSets) state.SkipWithError("John 3 not found in every set");
}
BENCHMARK(BM_PagesFindReferenceInAllSets)->Unit(benchmark::kMillisecond);

}  // namespace passage_lookup_bench
