// The front end's search agent over the whole KJV (skipped without Debian's
// sword-text-kjv): from startSearch of "love AND world" at the verse level
// to the first per-resource callback and to the final notification, both
// as the main thread receives them; and results() of 1,000 results of
// "God" with title, reference and hits.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "bridge/data_type_bridge.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "frontend/registry.h"
#include "kjv_index_fixture.h"
#include "kjvimport/kjv_import.h"
#include "kjvimport/kjv_resource.h"
#include "kjvimport/osis_reader.h"
#include "lent_slots.h"
#include "library/systemcache/installed_resources.h"
#include "platform/fake_event_loop.h"
#include "platform/main_thread.h"
#include "platform/notification_center.h"
#include "refs/system/bible_reference_data.h"
#include "search/notifications/search_notifications.h"
#include "searchui/agent/search_agent.h"
#include "shared_system_cache.h"
#include "support/common_components_home.h"
#include "support/data_type_file_writer.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace {
namespace search_agent_front_bench {

using namespace vestamar;
using Clock = std::chrono::steady_clock;

// The system cache is given a pointer to this object, so it must live as long as the cache may ask
// it. Library, which holds it, is never destroyed.
class BenchCatalogue final : public IInstalledResourceCatalogue {
 public:
  std::vector<InstalledResource> InstalledResources() override { return resources; }
  std::vector<InstalledResource> resources;
};

// The whole KJV installed for the process, with the Bible data type that
// renders its references.
struct Library {
  // The order matters: the resource file is written and its entry added before the catalogue is
  // handed over, and the refresh comes last so that it meets a complete entry.
  Library() {
    refs::LoadBibleReferenceData();
    test::InstallBibleDataRoot(home.dataHome() / "vestamar");
    file = home.root() / "resources" / "kjv.qelres";
    std::filesystem::create_directories(file.parent_path());
    test::writeFile(file, kjvimport::MakeKjvResource(kjvimport::ReadKjvVerses(kjv_bench::KjvOsis()),
                                                     kjvimport::ResourceVariant::kStock));
    const std::string id = kjvimport::kKjvResourceId;
    // The entry takes UTF-16 text. What view() returns looks into a temporary, so the characters
    // are copied into a std::u16string before that temporary goes.
    catalogue.resources.push_back({std::u16string(UTF8ToUString(id.data(), id.size()).view()),
                                   std::u16string(UTF8ToUString(file.string().data(), file.string().size()).view()),
                                   u"King James Version", "2008-04-01T12:00:00Z", {}});
    SystemCache::SetInstalledResourceCatalogue(&catalogue);
    bench_support::RefreshSharedSystemCache();
  }

  // The given text must be a complete query element, since it is pasted between the options and
  // the range as it stands. The range names the KJV as the only resource to search.
  XmlDom::XmlDocument Query(const std::string& query) const {
    const std::string xml = "<qel-search-query><options><document-level name=\"verse\"/></options>" + query +
                            "<range><resource resource-id=\"" + kjvimport::kKjvResourceId +
                            "\"/></range></qel-search-query>";
    return XmlDom::ParseXmlBytes(xml.data(), static_cast<int>(xml.size()));
  }

  test::TempHome home;
  BenchCatalogue catalogue;
  std::filesystem::path file;
};

Library& TheLibrary() {
  // The library's destructor never runs, so an exit handler removes the resource file. The handler
  // calls TheLibrary() again, which works at exit because the static is set by then; the error
  // code overload keeps a failed removal from throwing.
  static Library* library = [] {
    auto* made = new Library;  // kept for the process, like the shared components
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove(TheLibrary().file, ignored);
    });
    return made;
  }();
  return *library;
}

// When the main thread heard the first per-resource report and the final
// notification.
class Timing final : public searchui::SearchAgentDelegate {
 public:
  void searchAgentResultsForResource(searchui::SearchAgent&, const std::string&, std::int32_t, std::int32_t,
                                     std::int32_t) override {
    // Later reports leave the time of the first one untouched.
    if (!first) first = Clock::now();
  }
  std::optional<Clock::time_point> first;
  // Not set by a delegate method: the benchmark's notification observer fills it in.
  std::optional<Clock::time_point> last;
};

void BM_SearchAgentLoveAndWorld(benchmark::State& state) {
  // A skipped run returns before MainThread::setUp, so it needs no shutDown.
  if (kjv_bench::SkippedWithoutKjv(state)) return;
  Library& library = TheLibrary();
  platform::MainThread::setUp();
  platform::FakeEventLoop loop;
  const XmlDom::XmlDocument query = library.Query(
      R"(<query type="vestamar"><and><term id="auto1">love</term><term id="auto2">world</term></and></query>)");
  double firstSeconds = 0;
  for (auto _ : state) {
    Timing timing;
    auto agent = searchui::VSearchAgent::create(loop, &timing);
    agent->setQuery(query.GetDocumentElement());
    // The agent announces every report it handled; after the final one its
    // finish is due.
    const platform::NotificationToken token = platform::NotificationCenter::defaultCenter().addObserver(
        searchui::kSearchAgentResultDidChangeNotification, agent->agentName(),
        platform::NotificationDelivery::PostingThread, [&](const platform::Notification&) {
          // A pending timer is taken as the sign that the finish is due, and only the first such
          // moment is kept. The loop is shared by all iterations, so an agent must leave no timer
          // behind when it is destroyed, or the next search would be timed too short.
          if (loop.pendingTimers() != 0 && !timing.last) timing.last = Clock::now();
        });
    // The clock starts once the agent, its query and the observer are in place, so their setup is
    // not timed.
    const Clock::time_point start = Clock::now();
    agent->startSearch();
    platform::MainThread::waitUntil([&] { return timing.last.has_value(); });
    // The time ends at the moment the observer noted, so waking from the wait and destroying the
    // agent stay out of it.
    state.SetIterationTime(std::chrono::duration<double>(*timing.last - start).count());
    if (timing.first) firstSeconds += std::chrono::duration<double>(*timing.first - start).count();
  }
  // kAvgIterations divides the sum by the iterations: 0.2 s over ten iterations shows as 20 ms. An
  // iteration without a per-resource report adds nothing to the sum but still counts in the
  // divisor.
  state.counters["first_ms"] = benchmark::Counter(firstSeconds * 1000, benchmark::Counter::kAvgIterations);
  platform::MainThread::shutDown();
}
BENCHMARK(BM_SearchAgentLoveAndWorld)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SearchAgentResultsOfAThousand(benchmark::State& state) {
  if (kjv_bench::SkippedWithoutKjv(state)) return;
  Library& library = TheLibrary();
  platform::MainThread::setUp();
  platform::FakeEventLoop loop;
  bridge::DataTypeManagerBridge dataTypes;
  // Declared after dataTypes, so it is destroyed before the manager it was given.
  const bench_support::Lent<bridge::DataTypeManager> registered(dataTypes);
  auto agent = searchui::VSearchAgent::create(loop, nullptr);
  const XmlDom::XmlDocument query =
      library.Query(R"(<query type="vestamar"><term match="full">God</term></query>)");
  agent->setQuery(query.GetDocumentElement());
  // The search runs before the timed loop, which then measures only the reading of its results.
  agent->runSynchronousSearch();
  // The index 0-999 includes both ends, which makes the 1,000 results checked after the loop.
  const std::string xml = std::string("<qel-search-results><results resource=\"") + kjvimport::kKjvResourceId +
                          "\" count=\"\"><result index=\"0-999\" article=\"\"><title/><reference/>"
                          "<hits hit-count=\"\"><hit pos=\"\" term-id=\"\"/></hits></result></results>"
                          "</qel-search-results>";
  const XmlDom::XmlDocument templateDocument = XmlDom::ParseXmlBytes(xml.data(), static_cast<int>(xml.size()));
  std::size_t results = 0;
  for (auto _ : state) {
    const XmlDom::XmlElement filled = agent->results(templateDocument.GetDocumentElement());
    results = filled.SelectNodes("results/result").GetLength();
    benchmark::DoNotOptimize(results);
  }
  // Checked once, on the count from the last pass; any number other than 1,000 marks the run as
  // failed.
  if (results != 1000) state.SkipWithError("fewer than 1,000 results");
  // Left to the end of the scope, the agent would be destroyed after shutDown; resetting it here
  // lets it go while the main thread is still set up.
  agent.reset();
  platform::MainThread::shutDown();
}
BENCHMARK(BM_SearchAgentResultsOfAThousand)->Unit(benchmark::kMillisecond);

}  // namespace search_agent_front_bench
}  // namespace
