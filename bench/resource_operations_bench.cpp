// The resource object's reference answers on a Bible of the KJV's shape
// (every verse of the "Default" map, one chapter an article, one verse a
// character) in both variants, and on the imported KJV when the packages
// are installed: opening by ID through the driver (cold, then from its
// cache), "bible.64.3.16" to a position (cold, then warm), and scoring a
// reference then listing its positions.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../tests/resource/driver/driver_fakes.h"
#include "core/com/wide_str.h"
#include "core/unicode/utf8.h"
#include "refs/maps/ref_map.h"
#include "refs/maps/ref_maps.h"
#include "refs/system/bible_reference_data.h"
#include "resource/driver/kardo_resource_driver.h"
#include "resource/kardo/kardo_resource.h"
#include "resource/stock/stock_indexes.h"
#include "support/data_type_manager_double.h"
#include "support/files.h"
#include "support/minimal_resource_writer.h"
#include "support/temp_home.h"
#ifdef VESTAMAR_BENCH_WITH_KJV
#include "kjv_index_fixture.h"
#include "kjvimport/kjv_import.h"
#include "kjvimport/kjv_resource.h"
#include "kjvimport/osis_ids.h"
#include "kjvimport/osis_reader.h"
#include "refs/names/bible_name_map.h"
#endif

namespace {

// Builds Bible resource files once and times how fast one is opened by ID and how fast a verse
// reference becomes positions in it. Each benchmark first goes through Prepare, which creates the
// shared static library and turns away runs whose files do not exist. Driver then points the
// library's one librarian at the chosen file, and Open asks that driver for the resource. The
// benchmarks hold the resource as a plain pointer, so they keep its driver alive for as long as
// they use it.
std::u16string OperationsKey(int book, int chapter, int verse) {
  const std::string text = std::to_string(book) + "." + std::to_string(chapter) + "." + std::to_string(verse);
  return std::u16string(text.begin(), text.end());
}

// Every verse of the map, chapter by chapter, with "bmap" per book.
vestamar::test::MinimalResourceSpec DefaultMapBible(bool stock) {
  vestamar::test::MinimalResourceSpec shape;
  const refs::CRefMap* map = refs::TheRefMaps().FindMap("Default");
  // Without the map the spec goes back untouched: no chapters, no book map, and the stock settings
  // below are not applied either.
  if (map == nullptr) return shape;
  // Runs on across books and is never reset, so its value before a verse is added is that verse's
  // zero-based place in the whole Bible.
  std::int32_t records = 0;
  for (int book = map->GetFirstBook(); book <= map->GetLastBook(); ++book) {
    const int firstChapter = map->GetFirstChapter(book);
    // A book with no positive first chapter adds neither chapters nor a book map entry.
    if (firstChapter <= 0) continue;
    const std::int32_t first = records;
    refs::RefNumber bookStart = 0;
    for (int chapter = firstChapter; chapter <= map->GetLastChapter(book); ++chapter) {
      std::vector<vestamar::test::VerseKey> verses;
      // The test for a positive verse keeps a chapter without a first verse from producing keys.
      // Its empty list is still pushed below, so later chapters keep their place in the order.
      for (int verse = map->GetFirstVerse(book, chapter); verse > 0 && verse <= map->GetLastVerse(book, chapter);
           ++verse) {
        // Starts at zero because the call's result is not checked. While the number stays zero,
        // bookStart stays unset too and the next verse can supply it.
        refs::RefNumber number = 0;
        map->GetReferenceNumber(book, chapter, verse, number);
        if (bookStart == 0) bookStart = number;
        verses.push_back({OperationsKey(book, chapter, verse), number});
        ++records;
      }
      shape.chapters.push_back(std::move(verses));
    }
    // Holds the book's first reference number, its first record and its record count. If the first
    // book had 3 verses and the second 2, the entries would carry 0 and 3, then 3 and 2.
    shape.bookMap.push_back({bookStart, first, records - first});
  }
  shape.titleOptions = 0x0002;
  // The variants differ in these two settings alone. Chapters and book map are the same, so their
  // timings compare equal content.
  if (stock) {
    shape.stockIndex = true;
    shape.searchIndexVersion = "2";
  }
  return shape;
}

// One ID serves all the files, the imported KJV included; Driver decides which file it leads to.
// The constructor repeats the same text as the guid of the shaped resources.
constexpr char16_t kBibleId[] = u"VM:BENCH-BIBLE";

// The resource files of a kind and a librarian that knows them by ID.
class Library {
 public:
  Library() {
    // Loaded before DefaultMapBible looks up the "Default" map.
    refs::LoadBibleReferenceData();
    for (const bool stock : {false, true}) {
      const std::filesystem::path file = home_.root() / (stock ? "stock.qelres" : "legacy.qelres");
      vestamar::test::MinimalResourceSpec shape = DefaultMapBible(stock);
      shape.guid = "VM:BENCH-BIBLE";
      vestamar::test::writeFile(file.string(), vestamar::test::minimalResource(shape).build());
      paths_[stock] = file.string();
    }
#ifdef VESTAMAR_BENCH_WITH_KJV
    // Without the build flag this never runs and kjv_ stays false, so the rows that ask for the
    // KJV are skipped in Prepare.
    kjv_ = !kjv_bench::KjvOsis().empty();
    if (kjv_) {
      // The verses are parsed once and both variants are made from them.
      const auto text = vestamar::kjvimport::ReadKjvVerses(kjv_bench::KjvOsis());
      for (const bool stock : {false, true}) {
        const std::filesystem::path file = home_.root() / (stock ? "kjv-stock.qelres" : "kjv-legacy.qelres");
        vestamar::test::writeFile(file.string(),
                                  vestamar::kjvimport::MakeKjvResource(
                                      text, stock ? vestamar::kjvimport::ResourceVariant::kStock
                                                  : vestamar::kjvimport::ResourceVariant::kLegacy));
        kjvPaths_[stock] = file.string();
      }
    }
#endif
  }

  bool HasKjv() const { return kjv_; }

  // A driver whose librarian knows the ID at the file of that kind.
  std::unique_ptr<KardoRes::CKardoResourceDriver> Driver(bool stock, bool kjv) {
    // Indexing a map inserts an empty path for a missing key, so the KJV may be asked for only
    // after HasKjv has said yes. Prepare makes that check.
    const std::string& path = kjv ? kjvPaths_[stock] : paths_[stock];
    const unicode::ustring wide = UTF8ToUString(path.data(), path.size());
    // Replaces the location set by the previous call. The librarian is shared, so the ID leads to
    // the file of the latest Driver call, even for a driver made earlier.
    librarian_.locations[kBibleId] = {{std::u16string(wide.c_str(), wide.size()), 0, 1, 1}};
    auto driver = std::make_unique<KardoRes::CKardoResourceDriver>();
    driver->SetParent(librarian_.unknown());
    return driver;
  }

  // Gives null when the driver fails or when the object is not a CKardoResource, so callers need a
  // single test.
  KardoRes::CKardoResource* Open(KardoRes::CKardoResourceDriver& driver) {
    void* out = nullptr;
    if (driver.Open(kBibleId, nullptr, IID_IUnknown, &out) != S_OK) return nullptr;
    // The cast from void is right because IID_IUnknown was the interface asked for; another ID
    // here would need another cast.
    auto* resource = dynamic_cast<KardoRes::CKardoResource*>(static_cast<IUnknown*>(out));
    // A resource without search indexes is left as it is. This step runs on every call, so the
    // cached benchmark's time includes it.
    if (resource != nullptr && resource->stockIndexes().GetIndexCount() > 0)
      resource->stockIndexes().GetIndex(0)->SetDataTypeManager(SearchUtil::CDataTypeManagerLink(&dataTypes_));
    return resource;
  }

 private:
  vestamar::test::TempHome home_;
  // Keyed by the stock flag: false is the legacy file, true the stock one.
  std::map<bool, std::string> paths_;
  std::map<bool, std::string> kjvPaths_;
  bool kjv_ = false;
  vestamar::test::DriverFakeLibrarian librarian_;
  vestamar::test::DataTypeManagerDouble dataTypes_;
};

Library& TheLibrary() {
  static Library library;
  return library;
}

// Arguments: variant (0 legacy, 1 stock), resource (0 KJV-shaped, 1 imported KJV).
bool Prepare(benchmark::State& state, bool& stock, bool& kjv) {
  stock = state.range(0) != 0;
  kjv = state.range(1) != 0;
  // The files are written once, before the first measurement.
  Library& library = TheLibrary();
  // Both flags are already set here, but a caller must return at once on false, since the KJV has
  // no path to open.
  if (kjv && !library.HasKjv()) {
    state.SkipWithError("the imported KJV needs sword-text-kjv and libsword-utils");
    return false;
  }
  state.SetLabel(std::string(stock ? "stock" : "legacy") + (kjv ? ", KJV" : ", KJV-shaped"));
  return true;
}

void BM_OpenByIdCold(benchmark::State& state) {
  bool stock = false;
  bool kjv = false;
  if (!Prepare(state, stock, kjv)) return;
  for (auto _ : state) {
    // A new driver each pass means nothing is left over from the pass before. Making and
    // destroying it is part of the measured time.
    auto driver = TheLibrary().Driver(stock, kjv);
    if (TheLibrary().Open(*driver) == nullptr) state.SkipWithError("the resource did not open");
  }
}

void BM_OpenByIdCached(benchmark::State& state) {
  bool stock = false;
  bool kjv = false;
  if (!Prepare(state, stock, kjv)) return;
  auto driver = TheLibrary().Driver(stock, kjv);
  // This first open happens before the loop, so the timed ones find the resource already opened by
  // the same driver.
  if (TheLibrary().Open(*driver) == nullptr) state.SkipWithError("the resource did not open");
  for (auto _ : state) benchmark::DoNotOptimize(TheLibrary().Open(*driver));
}

void BM_ReferenceToPositionCold(benchmark::State& state) {
  bool stock = false;
  bool kjv = false;
  if (!Prepare(state, stock, kjv)) return;
  for (auto _ : state) {
    // Making the driver and opening the resource are kept out of the time, leaving the first
    // conversion on a newly opened resource.
    state.PauseTiming();
    auto driver = TheLibrary().Driver(stock, kjv);
    KardoRes::CKardoResource* resource = TheLibrary().Open(*driver);
    state.ResumeTiming();
    WideStrArrayHolder position;
    // A failed open is caught first, so the conversion is never called on null; both cases end the
    // same way.
    if (resource == nullptr || resource->ConvertReferenceToPosition(u"bible.64.3.16", 0, position.receive()) != S_OK)
      state.SkipWithError("no position");
    // Destroying the driver is not timed. The position holder lives until the end of the pass,
    // after timing resumes, so its release is.
    state.PauseTiming();
    driver.reset();
    state.ResumeTiming();
  }
}

// A resource opened once for the measurements that follow; null (the
// benchmark skipped) when it cannot be.
struct OpenedOnce {
  // On every failure the resource stays null and the skip reason is already recorded, so the
  // benchmarks only test the pointer and return.
  explicit OpenedOnce(benchmark::State& state) {
    bool stock = false;
    bool kjv = false;
    if (!Prepare(state, stock, kjv)) return;
    driver = TheLibrary().Driver(stock, kjv);
    resource = TheLibrary().Open(*driver);
    if (resource == nullptr) state.SkipWithError("the resource did not open");
  }
  std::unique_ptr<KardoRes::CKardoResourceDriver> driver;
  KardoRes::CKardoResource* resource = nullptr;
};

void BM_ReferenceToPositionWarm(benchmark::State& state) {
  OpenedOnce opened(state);
  KardoRes::CKardoResource* resource = opened.resource;
  if (resource == nullptr) return;
  // The same resource answers every pass. No conversion is made beforehand, so the first one
  // counts in the average.
  for (auto _ : state) {
    WideStrArrayHolder position;
    if (resource->ConvertReferenceToPosition(u"bible.64.3.16", 0, position.receive()) != S_OK)
      state.SkipWithError("no position");
  }
}

void BM_ScoreThenListPositions(benchmark::State& state) {
  OpenedOnce opened(state);
  KardoRes::CKardoResource* resource = opened.resource;
  if (resource == nullptr) return;
  // Both calls use the same reference on the same resource and are timed as one step.
  for (auto _ : state) {
    std::int32_t score = 0;
    resource->ScoreReference(u"bible.64.3.16", 60, 0, &score);
    WideStrListHolder positions;
    if (resource->ConvertReferenceToPositions(u"bible.64.3.16", 10, 0, positions.countSlot(), positions.textsSlot()) !=
        S_OK)
      state.SkipWithError("no positions");
  }
}

void Arguments(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"stock", "kjv"});
  // The pairs must keep the order Prepare reads, stock first and kjv second. They come out as 0/0,
  // 1/0, 0/1 and 1/1.
  for (const int kjv : {0, 1})
    for (const int stock : {0, 1}) bench->Args({stock, kjv});
}

BENCHMARK(BM_OpenByIdCold)->Apply(Arguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenByIdCached)->Apply(Arguments)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferenceToPositionCold)->Apply(Arguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceToPositionWarm)->Apply(Arguments)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScoreThenListPositions)->Apply(Arguments)->Unit(benchmark::kMicrosecond);

}  // namespace
