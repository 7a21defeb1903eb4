// Pericope sets: the first build of a catalogue of ten sets, title matching
// by similarity over 6 000 titles (goal: 10 ms) and reference searches in a
// 2 000-pericope set (goal: 50 µs each), over the dotted data type double;
// the shipped sets' first build and the title search the passage box makes
// over them as the user types (goal: 10 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "files/input/mem_file.h"
#include "searchindex/index_file.h"
#include "support/data_type_manager_double.h"
#include "support/fake_file_manager.h"
#include "support/files.h"
#include "support/pericope_set_writer.h"
#include "tools/pericopes/qel_pericope_sets.h"

namespace {

using vestamar::test::PericopeFixture;

// Decimal digits and the minus sign are ASCII, so widening each char to one char16_t yields the
// same text in UTF-16.
std::u16string Digits(int value) {
  const std::string text = std::to_string(value);
  return std::u16string(text.begin(), text.end());
}

// Passages of three verses, ten to a chapter, in reference order.
std::vector<PericopeFixture> Passages(int count, int set) {
  static const char16_t* const kWords[] = {u"Parable", u"Healing", u"Sermon", u"Journey", u"Prayer", u"Miracle"};
  std::vector<PericopeFixture> passages;
  for (int i = 0; i < count; ++i) {
    // Ten passages share a chapter, so the chapter follows from i / 10: passage 1491 lies in
    // chapter 1 + 149 = 150.
    const std::u16string chapter = u"bible.40." + Digits(1 + i / 10) + u".";
    // Verses start at 1, 4, 7 and so on to 28, and each passage ends two verses later, so
    // neighbours never overlap. Passage 1491 has i % 10 = 1 and covers verses 4 to 6.
    const int verse = 1 + (i % 10) * 3;
    // Adding the set's number shifts the opening word, so the same passage has a different title
    // in neighbouring sets: passage 0 is a Parable in set 0 and a Healing in set 1.
    passages.push_back({std::u16string(kWords[(i + set) % 6]) + u" of the " + Digits(i) + u" " + Digits(set),
                        chapter + Digits(verse) + u"-" + chapter + Digits(verse + 2)});
  }
  return passages;
}

// Makes a set in memory without going through a catalogue or a file on disk. The index tree and
// the compiled data come from the same passages, so both describe one set. The tree, its source
// and the index file are locals, so the index has to hold what it needs once Load returns. Callers
// declare the comparer before the set, which keeps it alive longer than the index.
LibraryTools::PericopeSetRecord LoadedSet(const std::vector<PericopeFixture>& passages,
                                          IQelDataTypeCompare& compare) {
  const auto tree = vestamar::test::pericopeReferenceTree(passages, 32);
  input::MemFile<util::op::Noop> source(tree.data(), tree.size());
  SearchUtil::CIndexFile file(source);
  LibraryTools::PericopeSetRecord set;
  set.dataTypeName = u"bible";
  set.data = LibraryTools::PericopeCompiledData(vestamar::test::pericopeCompiledData(passages));
  set.index = std::make_unique<LibraryTools::CQelPericopeSetIndexer>(compare);
  set.index->Load(file);
  return set;
}

// Each iteration builds the table of the sets `files` catalogues afresh.
void FirstBuilds(benchmark::State& state, vestamar::test::FakeFileManager& files, std::uint32_t expected) {
  vestamar::test::DataTypeManagerDouble dataTypes;
  for (auto _ : state) {
    // A new object for each iteration keeps an earlier build from answering. Its construction and
    // destruction fall inside the timed loop too.
    LibraryTools::CQelPericopeSets sets;
    sets.UseSources(&files, &dataTypes);
    sets.UseExcludedGuids({});
    std::uint32_t count = 0;
    sets.Count(&count);
    // A build that loses a set would look faster than it is, so a wrong count turns the run into
    // an error.
    if (count != expected) state.SkipWithError("not every set loaded");
  }
}

void BM_PericopeSetsFirstBuild(benchmark::State& state) {
  // The process id in the folder name keeps two runs at the same time from writing and removing
  // each other's files.
  const auto folder = std::filesystem::temp_directory_path() / ("pericope_bench_" + std::to_string(::getpid()));
  vestamar::test::FakeFileManager files;
  files.setStamp(u"PericopeSets", 1);
  for (int i = 0; i < 10; ++i) {
    vestamar::test::PericopeSetFileOptions options;
    options.name = "Set " + std::to_string(i);
    options.fanOut = 32;
    const auto path = folder / (options.name + ".qelpst");
    // The set files are written before the timed loop starts, so the cost of making them stays out
    // of the result.
    vestamar::test::writeFile(path, vestamar::test::writePericopeSetFile(Passages(2000, i), options));
    files.addFile(u"PericopeSets", u"Set " + Digits(i), path.string());
  }
  FirstBuilds(state, files, 10);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PericopeSetsFirstBuild)->Unit(benchmark::kMillisecond);

void BM_PericopeMatchTitleSimilar(benchmark::State& state) {
  vestamar::test::DataTypeManagerDouble dataTypes;
  LibraryTools::PericopeSetTable table;
  std::vector<unicode::ustring> names;
  for (int i = 0; i < 3; ++i) {
    // The same name goes into the list and serves as the table's key, so each name passed to the
    // search has its set in the table.
    names.emplace_back((u"Set " + Digits(i)).c_str());
    table.emplace(names.back(), LoadedSet(Passages(2000, i), dataTypes.compare));
  }
  // The text sought is the start of a title in set 2: passage 1500 takes word (1500 + 2) % 6 = 2,
  // giving "Sermon of the 1500 2". The same passage is a Parable in set 0 and a Healing in set 1.
  for (auto _ : state)
    benchmark::DoNotOptimize(LibraryTools::MatchTitleRecords(table, names, u"Sermon of the 1500", 20, 60, false));
}
BENCHMARK(BM_PericopeMatchTitleSimilar)->Unit(benchmark::kMillisecond);

// The shipped Gospel and Romans sets, catalogued where they lie.
void CatalogueShippedSets(vestamar::test::FakeFileManager& files) {
  files.setStamp(u"PericopeSets", 1);
  const std::filesystem::path folder = std::filesystem::path(VESTAMAR_BENCH_LIBRARY_DATA) / "PericopeSets";
  // The file name is made by narrowing each char16_t to a char, which keeps the text intact only
  // because these names are plain ASCII.
  for (const char16_t* name : {u"GospelSections", u"RomansSections"})
    files.addFile(u"PericopeSets", name,
                  (folder / (std::string(name, name + std::char_traits<char16_t>::length(name)) + ".qelper")).string());
}

void BM_ShippedPericopeSetsFirstBuild(benchmark::State& state) {
  vestamar::test::FakeFileManager files;
  CatalogueShippedSets(files);
  // The expected count is the number of names CatalogueShippedSets lists, so the two have to
  // change together.
  FirstBuilds(state, files, 2);
}
BENCHMARK(BM_ShippedPericopeSetsFirstBuild)->Unit(benchmark::kMillisecond);

void BM_ShippedPericopeMatchTitleSimilar(benchmark::State& state) {
  vestamar::test::FakeFileManager files;
  CatalogueShippedSets(files);
  vestamar::test::DataTypeManagerDouble dataTypes;
  LibraryTools::CQelPericopeSets sets;
  sets.UseSources(&files, &dataTypes);
  sets.UseExcludedGuids({});
  std::uint32_t count = 0;
  // Asking for the count before the loop gets the first build done, so the iterations time the
  // matching alone.
  sets.Count(&count);
  const std::vector<unicode::ustring> names{u"GospelSections", u"RomansSections"};
  std::size_t found = 0;
  for (auto _ : state) {
    const auto records =
        LibraryTools::MatchTitleRecords(sets.Table(), names, u"Feeding of the Five Thousand", 20, 60, false);
    found = records.size();
    benchmark::DoNotOptimize(records.data());
  }
  // The size is checked once, after the loop, so that the check costs no measured time.
  if (found < 4) state.SkipWithError("the four parallels not found");
}
BENCHMARK(BM_ShippedPericopeMatchTitleSimilar)->Unit(benchmark::kMillisecond);

void BM_PericopeFindReference(benchmark::State& state, LibraryTools::PericopeCompareCode code,
                              const char16_t* reference) {
  vestamar::test::DataTypeManagerDouble dataTypes;
  const auto set = LoadedSet(Passages(2000, 0), dataTypes.compare);
  std::vector<std::uint32_t> found;
  for (auto _ : state) {
    // Clearing keeps one search's results out of the next and retains the vector's capacity, so
    // later iterations need not grow it again.
    found.clear();
    set.index->Find(reference, code, found);
    benchmark::DoNotOptimize(found.data());
  }
  if (found.empty()) state.SkipWithError("nothing found");
}
// This is exactly passage 1491 of set 0: chapter 1 + 1491 / 10 = 150, from verse 1 + 1 * 3 = 4 to
// verse 6.
BENCHMARK_CAPTURE(BM_PericopeFindReference, equal, LibraryTools::kCompareEqual, u"bible.40.150.4-bible.40.150.6")
    ->Unit(benchmark::kMicrosecond);
// No passage consists of verse 5 alone; it lies inside the passage from verse 4 to 6, so this
// search has to find a passage that contains the reference.
BENCHMARK_CAPTURE(BM_PericopeFindReference, superset, LibraryTools::kCompareSuperset, u"bible.40.150.5")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
