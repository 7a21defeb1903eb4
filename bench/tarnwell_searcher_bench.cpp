// The background searcher over the whole KJV and 20 toy resources (skipped
// without Debian's sword-text-kjv): the time from Start to the first
// notification (the KJV done) and to the last one, and how long Stop takes
// in the middle of the KJV's search.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/interfaces/component_links.h"
#include "core/interfaces/librarian.h"
#include "core/interfaces/library.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "ixbuild/builder.h"
#include "ixbuild/corpus_file.h"
#include "kjv_index_fixture.h"
#include "kjvimport/kjv_import.h"
#include "kjvimport/kjv_resource.h"
#include "kjvimport/osis_ids.h"
#include "kjvimport/osis_reader.h"
#include "library/common_components.h"
#include "library/systemcache/installed_resources.h"
#include "library/systemcache/qel_system_cache.h"
#include "refs/names/bible_name_map.h"
#include "platform/notification_center.h"
#include "search/background/tarnwell_searcher.h"
#include "search/notifications/search_notifications.h"
#include "shared_system_cache.h"
#include "support/common_components_home.h"
#include "support/files.h"
#include "support/minimal_resource_writer.h"
#include "support/temp_home.h"

namespace {
namespace tarnwell_bench {

using namespace vestamar;
using Clock = std::chrono::steady_clock;

// Together with the KJV this makes 21 resources, the number the first benchmark asks for as 1 +
// kToyResources.
constexpr int kToyResources = 20;

// The minimal resource writer's description of a file.
using ToyShape = decltype(test::kjvShapedResource());

class BenchCatalogue final : public IInstalledResourceCatalogue {
 public:
  // Returns the list by value, so what a caller received does not change when more resources are
  // installed later.
  std::vector<InstalledResource> InstalledResources() override { return resources; }
  std::vector<InstalledResource> resources;
};

// The KJV and the toy resources installed for the process, also when the
// shared components were set up before by another benchmark.
struct Library {
  // The order matters: the folders must exist before files are written into them, and the
  // catalogue must be filled and registered before the refresh at the end.
  Library() {
    const std::filesystem::path folder = home.root() / "resources";
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(home.dataHome() / "vestamar");
    test::InstallShippedFeatureLists(home.dataHome() / "vestamar");
    const auto install = [&](const std::string& id, const std::vector<std::uint8_t>& bytes) {
      // The file name is the number of entries so far, 0.qelres for the KJV and 1.qelres to
      // 20.qelres for the toys. It stays unique because each install adds one entry, and it keeps
      // the colon of ids such as "VM:TOY-0" out of the path.
      const std::filesystem::path file = folder / (std::to_string(catalogue.resources.size()) + ".qelres");
      test::writeFile(file, bytes);
      catalogue.resources.push_back({unicode::Utf16(id), unicode::Utf16(file.string()), unicode::Utf16(id), "2008-04-01T12:00:00Z", {}});
      // Grows in step with the catalogue, so an id and its entry share the same position.
      ids.push_back(id);
    };
    // The KJV must be installed first: Query takes ids from the front, so asking for one resource
    // means the KJV alone.
    install(kjvimport::kKjvResourceId,
            kjvimport::MakeKjvResource(kjvimport::ReadKjvVerses(kjv_bench::KjvOsis()),
                                       kjvimport::ResourceVariant::kStock));
    // Built once and put into every toy, which therefore differ in their ids but not in their
    // index. The version here matches the searchIndexVersion given to each shape below.
    const std::vector<std::uint8_t> toyIndex = ixbuild::BuildIndex(
        ixbuild::ReadCorpusFile(std::string(VESTAMAR_BENCH_DATA_DIR) + "/ixbuild/toy_corpus.txt"), {.version = 2});
    for (int i = 0; i < kToyResources; ++i) {
      ToyShape shape;
      shape.guid = "VM:TOY-" + std::to_string(i);
      shape.searchIndexVersion = "2";
      test::ResourceFileWriter writer = test::minimalResource(shape);
      writer.searchIndexData = toyIndex;
      install(shape.guid, writer.build());
    }
    // The catalogue is passed by address and is a member of this object, which is one reason
    // TheLibrary never deletes it.
    SystemCache::SetInstalledResourceCatalogue(&catalogue);
    RefreshSystemCache();
  }

  static void RefreshSystemCache() { bench_support::RefreshSharedSystemCache(); }

  // Builds a verse-level query for one full-match word over the first resources installed. The
  // word and the ids go into the XML unescaped, so they must hold no markup characters.
  std::string Query(const std::string& word, std::size_t resources) const {
    std::string xml =
        "<qel-search-query><options><document-level name=\"verse\"/></options><query type=\"vestamar\">"
        "<term match=\"full\">" + word + "</term></query><range>";
    // Asking for more resources than are installed just names them all: with 21 ids, 1 gives the
    // KJV alone and 21 gives the KJV and every toy.
    for (std::size_t i = 0; i < resources && i < ids.size(); ++i) xml += "<resource resource-id=\"" + ids[i] + "\"/>";
    return xml + "</range></qel-search-query>";
  }

  test::TempHome home;
  BenchCatalogue catalogue;
  std::vector<std::string> ids;
};

// The resource files (the KJV's is large) go at exit; the home itself stays
// with the shared components that read it.
std::filesystem::path g_resourceFolder;
// Uses the error_code overload because an exception leaving an exit handler would end the process
// through std::terminate.
void RemoveResourceFiles() {
  std::error_code ignored;
  std::filesystem::remove_all(g_resourceFolder, ignored);
}

// Built on the first call, which the benchmarks make ahead of their loops and after the check for
// the KJV, so the set-up is not timed and does not happen when they are skipped.
Library& TheLibrary() {
  static Library* library = [] {
    auto* made = new Library;  // kept for the process, like the shared components
    g_resourceFolder = made->home.root() / "resources";
    // Registered after the global path was constructed, so at exit the handler runs before that
    // path is destroyed.
    std::atexit(RemoveResourceFiles);
    return made;
  }();
  return *library;
}

// The times of the first and the last "SearchResultChanged" of one search.
class Arrivals {
 public:
  // The handler runs on the thread that posts, so the times are taken at the posting itself and
  // the fields shared with the waiting thread need the mutex.
  explicit Arrivals(const std::string& searchId)
      : token_(platform::NotificationCenter::defaultCenter().addObserver(
            KardoRes::kSearchResultChangedNotification, searchId, platform::NotificationDelivery::PostingThread,
            [this](const platform::Notification& notification) {
              // An empty resource id marks the notification that ends the search.
              const bool last = std::get<std::string>(notification.userInfo.at(KardoRes::kResourceIdKey)).empty();
              std::lock_guard<std::mutex> lock(mutex_);
              // Set by whichever notification comes first, even the ending one, so first_ has a
              // value whenever last_ has.
              if (!first_) first_ = Clock::now();
              if (last) {
                last_ = Clock::now();
                ended_.notify_all();
              }
            })) {}

  // Blocks without a time limit until the ending notification. The predicate also covers an end
  // that came before the wait began.
  std::pair<Clock::time_point, Clock::time_point> WaitForEnd() {
    std::unique_lock<std::mutex> lock(mutex_);
    ended_.wait(lock, [this] { return last_.has_value(); });
    return {*first_, *last_};
  }

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  std::optional<Clock::time_point> first_;
  std::optional<Clock::time_point> last_;
  // Declared last so that the mutex, the condition and the times exist before the observer is
  // registered; it is also the first member destroyed.
  platform::NotificationToken token_;
};

void BM_TarnwellFirstAndLastNotification(benchmark::State& state) {
  if (kjv_bench::SkippedWithoutKjv(state)) return;
  Library& library = TheLibrary();
  std::string xml = library.Query("God", 1 + kToyResources);
  const XmlDom::XmlDocument query = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0);
  const XmlDom::XmlElement root = query.GetDocumentElement();
  double firstSeconds = 0;
  for (auto _ : state) {
    // Observes before the search starts, so no early notification is missed. The id must equal the
    // searcher's, as the observer is registered for that id.
    Arrivals arrivals("bench first and last");
    KardoRes::CTarnwellSearcher searcher("bench first and last");
    searcher.SetQuery(&root);
    const Clock::time_point start = Clock::now();
    searcher.Start();
    const auto [first, last] = arrivals.WaitForEnd();
    state.SetIterationTime(std::chrono::duration<double>(last - start).count());
    // Summed over the rounds and divided by kAvgIterations below: five rounds adding up to 0.25 s
    // are reported as 50 ms.
    firstSeconds += std::chrono::duration<double>(first - start).count();
    searcher.Stop();
  }
  state.counters["first_ms"] = benchmark::Counter(firstSeconds * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TarnwellFirstAndLastNotification)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Counts the results as they come, so that the stop falls inside the KJV.
class CountingSearcher final : public KardoRes::CTarnwellSearcher {
 public:
  using CTarnwellSearcher::CTarnwellSearcher;
  // Atomic because the benchmark's thread polls it while results are being counted. Relaxed order
  // is enough, as no other data is read on the strength of the count.
  std::atomic<int> results{0};

 protected:
  // Counts, then passes the base class's answer on unchanged, so the search runs as it would
  // without the counting.
  bool OnResult(const SearchUtil::CQueryResult& result, std::int32_t score) override {
    results.fetch_add(1, std::memory_order_relaxed);
    return CTarnwellSearcher::OnResult(result, score);
  }
};

void BM_TarnwellStopInTheKjv(benchmark::State& state) {
  if (kjv_bench::SkippedWithoutKjv(state)) return;
  Library& library = TheLibrary();
  // The word must be a frequent one: the loop below waits for 5000 results and has no other way
  // out.
  std::string xml = library.Query("the", 1);
  const XmlDom::XmlDocument query = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0);
  const XmlDom::XmlElement root = query.GetDocumentElement();
  for (auto _ : state) {
    CountingSearcher searcher("bench stop");
    searcher.SetQuery(&root);
    searcher.Start();
    while (searcher.results.load(std::memory_order_relaxed) < 5000) std::this_thread::sleep_for(std::chrono::microseconds(100));
    // Read only after the wait, so the time covers Stop alone and not the search leading up to it.
    const Clock::time_point start = Clock::now();
    searcher.Stop();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}
BENCHMARK(BM_TarnwellStopInTheKjv)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace tarnwell_bench
}  // namespace
