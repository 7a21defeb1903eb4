// The resource search object: its answers before and after a query, the
// callback between worker and object, and runs on the worker's thread over
// scripted resources that hold the thread where the test wants it (stop,
// pause, reset and destruction in the middle of a run).
#include "search/resource_search/kardo_resource_search.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "resource/driver/kardo_resource_driver.h"
#include "resource_search_fixture.h"
#include "scripted_search_steps.h"
#include "search/resource_search/kardo_resource_search_thread.h"

namespace KardoRes::testing {
namespace {

// Starts from -1, which no test expects as a state, so a GetState that writes nothing is noticed.
std::int32_t StateOf(CKardoResourceSearch& search) {
  std::int32_t state = -1;
  EXPECT_EQ(search.GetState(&state), S_OK);
  return state;
}

// A search object over a driver of its own whose workers take scripted steps.
class ScriptedSearch {
 public:
  ScriptedSearch() { search->SetDriver(&driver); }

  // Sets the query and gives the new worker the scripted steps.
  HRESULT SetQuery(const std::string& xml) {
    // The document and its root end with this call, so a later GetQuery on the search cannot be
    // answered from these locals.
    const XmlDom::XmlDocument document = ParseQuery(xml);
    const XmlDom::XmlElement root = document.GetDocumentElement();
    const HRESULT hr = search->SetQuery(&root);
    // The factory belongs to one worker, so it is handed over again after every SetQuery and
    // before Start. The null check covers a query that left no worker behind.
    if (search->GetWorker() != nullptr) search->GetWorker()->SetStepsFactory(ScriptedSteps(record));
    return hr;
  }

  // Declared before the search, which holds a pointer to it, so the driver is destroyed after the
  // search.
  CKardoResourceDriver driver;
  std::unique_ptr<CKardoResourceSearch> search = std::make_unique<CKardoResourceSearch>();
  std::shared_ptr<StepsRecord> record = std::make_shared<StepsRecord>();
};

TEST(ResourceSearchObject, AnswersBeforeAnyQuery) {
  CKardoResourceSearch search;
  EXPECT_EQ(StateOf(search), kResourceSearchIdle);
  // The 7s are there to be overwritten: without a query the counts must be written as zero, not
  // left alone.
  std::uint32_t results = 7;
  std::uint32_t hits = 7;
  EXPECT_EQ(search.GetCounts(&results, &hits), S_OK);
  EXPECT_EQ(results, 0u);
  EXPECT_EQ(hits, 0u);
  EXPECT_EQ(search.GetCounts(nullptr, &hits), E_FAIL);

  XmlDom::XmlDocument document = ParseQuery("<qel-search-results><results/></qel-search-results>");
  XmlDom::XmlElement root = document.GetDocumentElement();
  // S_FALSE is a success code, so asking for results before a query counts as "nothing to give"
  // and not as an error.
  EXPECT_EQ(search.GetResults(&root), S_FALSE);
  std::uint32_t count = 3;
  char16_t** ids = nullptr;
  EXPECT_EQ(search.GetResultResources(&count, &ids), S_FALSE);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(search.GetResourceCounts(u"res.a", &results, &hits), S_FALSE);
  EXPECT_EQ(search.GetResultData(u"res.a", 0, nullptr, 0, 0, nullptr, 0), S_FALSE);
  // A non-null filler that is never dereferenced; the null check below then proves that GetQuery
  // wrote to the pointer.
  XmlDom::XmlElement* query = reinterpret_cast<XmlDom::XmlElement*>(&count);
  EXPECT_EQ(search.GetQuery(0, &query), S_OK);
  EXPECT_EQ(query, nullptr);

  // Control without a worker changes nothing.
  for (auto operation : {&CKardoResourceSearch::Start, &CKardoResourceSearch::Pause,
                         &CKardoResourceSearch::Continue, &CKardoResourceSearch::Stop, &CKardoResourceSearch::Reset}) {
    EXPECT_EQ((search.*operation)(), S_OK);
    EXPECT_EQ(StateOf(search), kResourceSearchIdle);
  }
}

TEST(ResourceSearchObject, EmptyResourceIdentifierIsRefused) {
  CKardoResourceSearch search;
  std::uint32_t results = 5;
  std::uint32_t hits = 5;
  // The identifier is checked even though there is no worker: an empty or null one gives E_FAIL,
  // where u"res.a" on an equally fresh object gives S_FALSE. The counts are zeroed on refusal too.
  EXPECT_EQ(search.GetResourceCounts(u"", &results, &hits), E_FAIL);
  EXPECT_EQ(results, 0u);
  EXPECT_EQ(hits, 0u);
  EXPECT_EQ(search.GetResourceCounts(nullptr, &results, &hits), E_FAIL);
}

TEST(ResourceSearchObject, AnswersItsInterfaces) {
  const std::unique_ptr<IUnknown> made(CreateObjectByName(GetClassRegistry(), CLSID_KardoRes_KardoResourceSearch));
  // A dynamic_cast of null gives null, so this one check covers both a failed creation and an
  // object of another class.
  ASSERT_NE(dynamic_cast<CKardoResourceSearch*>(made.get()), nullptr);
  struct Case {
    InterfaceId iid;
    HRESULT answer;
  };
  // The object takes event calls through its own methods but does not offer the events interface
  // to QueryInterface, hence the one refusal.
  const Case cases[] = {
      {IID_IUnknown, S_OK},
      {IID_IQelResourceSearch, S_OK},
      {IID_IQelResourceSearchQuery, S_OK},
      {IID_IQelResourceSearchResults, S_OK},
      {IID_IQelResourceSearchResultsEx, S_OK},
      {IID_IQelResourceSearchEvents, E_NOINTERFACE},
  };
  for (const Case& c : cases) {
    // Starts out non-null, at its own address, so that a refused interface passes only if
    // QueryInterface sets the pointer to null itself.
    void* out = &out;
    EXPECT_EQ(made->QueryInterface(c.iid, &out), c.answer) << c.iid;
    EXPECT_EQ(out == nullptr, c.answer != S_OK) << c.iid;
  }
  void* search = nullptr;
  made->QueryInterface(IID_IQelResourceSearch, &search);
  std::int32_t state = -1;
  // The void pointer stands for exactly the interface that was asked for, so it may be cast back
  // to that type only.
  EXPECT_EQ(static_cast<IQelResourceSearch*>(search)->GetState(&state), S_OK);
  EXPECT_EQ(state, 0);
}

TEST(ResourceSearchObject, MetadataComponentAnswersIUnknownOnly) {
  const std::unique_ptr<IUnknown> made(CreateObjectByName(GetClassRegistry(), CLSID_KardoRes_KardoResourceMetadata));
  ASSERT_NE(made, nullptr);
  void* out = nullptr;
  EXPECT_EQ(made->QueryInterface(IID_IUnknown, &out), S_OK);
  EXPECT_EQ(out, made.get());
  EXPECT_EQ(made->QueryInterface(IID_IQelResourceSearch, &out), E_NOINTERFACE);
  // The pointer still held the object from the successful call above, so null here shows that a
  // refusal clears it.
  EXPECT_EQ(out, nullptr);
}

TEST(ResourceSearchObject, CountsAreKeptWheneverEitherChanges) {
  CKardoResourceSearch search;
  struct Report {
    std::uint32_t results;
    std::uint32_t hits;
  };
  // From {5, 9} to {5, 12} only the hits change, from {5, 12} to {6, 12} only the results, and {0,
  // 0} shows that lower numbers replace higher ones.
  const Report reports[] = {{5, 9}, {5, 12}, {6, 12}, {0, 0}};
  for (const Report& report : reports) {
    EXPECT_EQ(search.OnCountsChange(report.results, report.hits), S_OK);
    std::uint32_t results = 0;
    std::uint32_t hits = 0;
    search.GetCounts(&results, &hits);
    EXPECT_EQ(results, report.results);
    EXPECT_EQ(hits, report.hits);
  }
  EXPECT_EQ(search.OnStateChange(4), S_OK);
  EXPECT_EQ(StateOf(search), 4);
}

TEST(ResourceSearchCallback, RelaysWhileAttached) {
  RecordingSink target;
  CKardoResourceSearchThreadCallback callback(&target);
  EXPECT_EQ(callback.OnStateChange(2), S_OK);
  EXPECT_EQ(callback.OnCountsChange(3, 4), S_OK);
  target.FailCounts(E_INVALIDARG);
  EXPECT_EQ(callback.OnCountsChange(3, 5), E_GENERALFAILURE) << "a failing target answers the relay's own code";
  callback.Detach();
  EXPECT_EQ(callback.GetTarget(), nullptr);
  EXPECT_EQ(callback.OnStateChange(4), S_OK);
  EXPECT_EQ(callback.OnCountsChange(1, 1), S_OK);
  // The sink saw state 2 but not the 4 sent after Detach. Of the counts it holds (3, 4) and the
  // failed (3, 5), while (1, 1) was dropped; a detached relay still answers S_OK.
  EXPECT_EQ(target.States(), std::vector<std::int32_t>{2});
  EXPECT_EQ(target.CountReports().size(), 2u);
  void* out = nullptr;
  EXPECT_EQ(callback.QueryInterface(IID_IUnknown, &out), S_OK);
  EXPECT_EQ(callback.QueryInterface(IID_IQelResourceSearchEvents, &out), E_NOINTERFACE);
}

TEST(ResourceSearchObject, SetQueryReportsStateOneBeforeStart) {
  ScriptedSearch made;
  ASSERT_EQ(made.SetQuery(QueryXml({"res.a"})), S_OK);
  EXPECT_EQ(StateOf(*made.search), kResourceSearchQuerySet);
  ASSERT_NE(made.search->GetWorker(), nullptr);
  // The worker gets its driver from the search object, which was given it in the ScriptedSearch
  // constructor.
  EXPECT_EQ(made.search->GetWorker()->GetDriverLink(), &made.driver);

  XmlDom::XmlElement* query = nullptr;
  ASSERT_EQ(made.search->GetQuery(0, &query), S_OK);
  // The element from GetQuery belongs to the caller, so it is put under a unique_ptr at once.
  const std::unique_ptr<XmlDom::XmlElement> held(query);
  ASSERT_NE(held, nullptr);
  EXPECT_STREQ(held->GetText().chars(), "grace");

  EXPECT_EQ(made.search->Reset(), S_OK);
  EXPECT_EQ(StateOf(*made.search), kResourceSearchIdle);
  EXPECT_EQ(made.search->GetWorker(), nullptr);
  EXPECT_EQ(made.search->GetDriver(), &made.driver) << "the driver survives a reset";
}

TEST(ResourceSearchObject, RunsToTheEndAndKeepsTheCounts) {
  // Made before Start, so the end of even a very short run cannot be missed.
  ResultChangedListener listener;
  ScriptedSearch made;
  made.record->script["res.a"] = {.results = 2, .hitsPerResult = 2};
  made.record->script["res.b"] = {.results = 3, .hitsPerResult = 1};
  ASSERT_EQ(made.SetQuery(QueryXml({"res.a", "res.b"})), S_OK);
  ASSERT_EQ(made.search->Start(), S_OK);
  ASSERT_TRUE(listener.WaitForEnd());
  // This can be checked straight after the wait only because the run reports the finished state
  // before it posts its end.
  EXPECT_EQ(StateOf(*made.search), kResourceSearchFinished);
  std::uint32_t results = 0;
  std::uint32_t hits = 0;
  made.search->GetCounts(&results, &hits);
  // The results add up over both resources, 2 + 3 = 5, and the hits are results times hits per
  // result: 2 * 2 + 3 * 1 = 7.
  EXPECT_EQ(results, 5u);
  EXPECT_EQ(hits, 7u);
  std::uint32_t resourceResults = 0;
  std::uint32_t resourceHits = 0;
  EXPECT_EQ(made.search->GetResourceCounts(u"res.a", &resourceResults, &resourceHits), S_OK);
  EXPECT_EQ(resourceResults, 2u);
  // Counts for one resource leave out the others: res.a alone has 2 * 2 = 4 hits.
  EXPECT_EQ(resourceHits, 4u);
  // A second Start of the same query starts nothing new.
  EXPECT_EQ(made.search->Start(), S_OK);
}

// Letting go of a search whose run has ended waits for the run's last steps
// (its end posted, its resources let go), so an owner that goes, or a
// program that ends, right after seeing the search finished tears nothing
// down under the run.
TEST(ResourceSearchObject, LettingGoOfAnEndedSearchWaitsForItsRunsLastSteps) {
  ScriptedSearch made;
  made.record->script["res.a"] = {.results = 1, .hitsPerResult = 1};
  ASSERT_EQ(made.SetQuery(QueryXml({"res.a"})), S_OK);
  // The run's end post is held on the run's thread until the test lets it go.
  std::promise<void> release;
  const std::shared_future<void> released = release.get_future().share();
  std::promise<void> endPosted;
  const platform::NotificationToken token = platform::NotificationCenter::defaultCenter().addObserver(
      "SearchResultChanged", std::nullopt, platform::NotificationDelivery::PostingThread,
      [&](const platform::Notification& n) {
        // Notifications that name a resource pass straight through; only the end, with its empty
        // ResourceID, is held. The promise can be set just once, as a second set_value would
        // throw.
        if (!std::get<std::string>(n.userInfo.at("ResourceID")).empty()) return;
        endPosted.set_value();
        released.wait();
      });
  ASSERT_EQ(made.search->Start(), S_OK);
  std::future<void> posted = endPosted.get_future();
  ASSERT_EQ(posted.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  EXPECT_EQ(StateOf(*made.search), kResourceSearchFinished) << "the owner sees the search finished";

  // Letting go has to block until the release below, so it runs on another thread; on this one the
  // test would wait for itself.
  std::future<void> letGo = std::async(std::launch::async, [&] { made.search.reset(); });
  // A timeout is the wanted answer here. A slow machine can only make the 300 ms pass more easily,
  // so the check does not fail by chance.
  EXPECT_EQ(letGo.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout)
      << "the search went while its run was still posting its end";
  release.set_value();
  EXPECT_EQ(letGo.wait_for(std::chrono::seconds(20)), std::future_status::ready);
}

// Stands in for a thread starter that fails: it lets go of the worker without running it.
bool FailToStart(std::shared_ptr<CKardoResourceSearchThread>) { return false; }

TEST(ResourceSearchObject, AThreadThatCannotBeMadeIsReported) {
  ScriptedSearch made;
  made.search->SetThreadStarter(&FailToStart);
  ASSERT_EQ(made.SetQuery(QueryXml({"res.a"})), S_OK);
  EXPECT_EQ(made.search->Start(), E_FAIL);
  // With no thread to report an end, Start itself must leave the search finished and the worker
  // ended, or an owner watching the state would wait forever.
  EXPECT_EQ(StateOf(*made.search), kResourceSearchFinished);
  EXPECT_EQ(made.search->GetWorker()->GetState(), kWorkerEnded);
}

// Holds the worker's thread while it opens the second resource.
struct HeldRun {
  // Once this returns, res.a is done, the worker's thread stands inside res.b, and res.c is
  // untouched. A Stop, Pause or Reset that follows therefore always lands at the same point of the
  // run.
  HeldRun() {
    made.record->script["res.a"] = {.results = 1, .hitsPerResult = 2};
    made.record->script["res.b"] = {.results = 2, .block = hold};
    made.record->script["res.c"] = {.results = 4};
    EXPECT_EQ(made.SetQuery(QueryXml({"res.a", "res.b", "res.c"})), S_OK);
    EXPECT_EQ(made.search->Start(), S_OK);
    // An EXPECT and not an ASSERT, because a fatal assertion returns from the function, which a
    // constructor does not allow.
    EXPECT_TRUE(hold->WaitArrived());
  }

  // The first member, so it listens before the run starts and is still there while the search is
  // destroyed.
  ResultChangedListener listener;
  ScriptedSearch made;
  std::shared_ptr<BlockingPoint> hold = std::make_shared<BlockingPoint>();
};

TEST(ResourceSearchRun, StopBetweenResourcesOpensNoFurtherResource) {
  HeldRun run;
  // Stop must return while the worker is still held, since the release comes later on this same
  // thread.
  EXPECT_EQ(run.made.search->Stop(), S_OK);
  run.hold->Release();
  ASSERT_TRUE(run.listener.WaitForEnd());
  // res.b was already being opened when the stop came, so it is listed and its 2 results join the
  // 1 from res.a, giving 3. The stop takes effect before res.c.
  EXPECT_EQ(run.made.record->Opened(), (std::vector<std::string>{"res.a", "res.b"}));
  const auto posted = run.listener.Received();
  ASSERT_FALSE(posted.empty());
  EXPECT_EQ(posted.back().resource, "");
  // The resource being opened when the stop came still counts.
  EXPECT_EQ(posted.back().results, 3);
  EXPECT_EQ(StateOf(*run.made.search), kResourceSearchFinished);
}

TEST(ResourceSearchRun, APausedRunWaitsUntilContinue) {
  HeldRun run;
  EXPECT_EQ(run.made.search->Pause(), S_OK);
  // The worker counts as paused at once, although its thread is still inside res.b and reaches the
  // waiting point only after the release.
  EXPECT_EQ(run.made.search->GetWorker()->GetState(), kWorkerPaused);
  run.hold->Release();
  // The run finished res.b and now waits before res.c.
  for (int i = 0; i < 2000 && run.made.record->Opened().size() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Gives a run that wrongly ignores the pause time to open res.c. Slowness cannot make the check
  // fail, only hide a late opening.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(run.made.record->Opened().size(), 2u) << "a paused run opens nothing more";
  // Pausing shows on the worker only; the search object keeps the state it had when the query was
  // set.
  EXPECT_EQ(StateOf(*run.made.search), kResourceSearchQuerySet);
  EXPECT_EQ(run.made.search->Continue(), S_OK);
  ASSERT_TRUE(run.listener.WaitForEnd());
  EXPECT_EQ(run.made.record->Opened(), (std::vector<std::string>{"res.a", "res.b", "res.c"}));
  std::uint32_t results = 0;
  std::uint32_t hits = 0;
  run.made.search->GetCounts(&results, &hits);
  // All three resources count after the pause: 1 + 2 + 4 = 7.
  EXPECT_EQ(results, 7u);
}

TEST(ResourceSearchRun, StopReleasesAPausedRun) {
  HeldRun run;
  run.made.search->Pause();
  run.hold->Release();
  // The stop may come before the run reaches its pause or while it is waiting there. Both must end
  // the run without a Continue, otherwise WaitForEnd runs out of time.
  run.made.search->Stop();
  ASSERT_TRUE(run.listener.WaitForEnd());
  EXPECT_EQ(run.made.record->Opened().size(), 2u);
}

TEST(ResourceSearchRun, ResetDuringARunCutsTheObjectOff) {
  HeldRun run;
  std::weak_ptr<StepsRecord> record = run.made.record;
  // Reset returns although the worker is still held, so it does not wait for a run that is under
  // way; it cuts the link and leaves the worker to end by itself.
  EXPECT_EQ(run.made.search->Reset(), S_OK);
  EXPECT_EQ(StateOf(*run.made.search), kResourceSearchIdle);
  run.hold->Release();
  // The end still arrives because it is posted through the notification centre and does not pass
  // through the search object.
  ASSERT_TRUE(run.listener.WaitForEnd());
  EXPECT_EQ(run.made.record->Opened().size(), 2u) << "the let-go worker was stopped";
  EXPECT_EQ(StateOf(*run.made.search), kResourceSearchIdle) << "its last report reached nobody";
  std::uint32_t results = 9;
  std::uint32_t hits = 9;
  run.made.search->GetCounts(&results, &hits);
  // The result of res.a, found before the reset, is gone as well, and the let-go worker's later
  // counts do not bring it back.
  EXPECT_EQ(results, 0u);

  // A new query after the reset runs on a new worker.
  ResultChangedListener second;
  // Replaces the 4 results of the first script, so the total of 1 below can come only from the new
  // run. The second listener is needed because the first already holds an end.
  run.made.record->script["res.c"] = {.results = 1};
  ASSERT_EQ(run.made.SetQuery(QueryXml({"res.c"})), S_OK);
  ASSERT_EQ(run.made.search->Start(), S_OK);
  ASSERT_TRUE(second.WaitForEnd());
  run.made.search->GetCounts(&results, &hits);
  EXPECT_EQ(results, 1u);
}

TEST(ResourceSearchRun, DestroyingTheObjectDuringARunIsSafe) {
  HeldRun run;
  // Unlike letting go of an ended search, this must not wait: the thread is held and is released
  // only on the next line. The driver in made outlives the search.
  run.made.search.reset();
  run.hold->Release();
  ASSERT_TRUE(run.listener.WaitForEnd());
  // Destruction also stops the worker, so res.c is never opened even though the run posts its end.
  EXPECT_EQ(run.made.record->Opened().size(), 2u);
}

}  // namespace
}  // namespace KardoRes::testing
