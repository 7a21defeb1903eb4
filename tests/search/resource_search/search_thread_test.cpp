// The resource search worker on its own: its states, the query it reads,
// the resources of the range, and runs over scripted resources on the
// test's thread (the order of reports, totals, failures, term lists).
#include "search/resource_search/kardo_resource_search_thread.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "resource/driver/kardo_resource_driver.h"
#include "resource_search_fixture.h"
#include "scripted_search_steps.h"

namespace KardoRes::testing {
namespace {

// Builds a worker from query XML, drives it with direct calls and compares what it left behind:
// the identifiers the scripted steps recorded, the counts and states the sink received, and the
// notifications a listener collected. ScriptedWorker ties these together by sharing one record and
// one sink with the worker. A script has to be filled in before Run, because the steps look up
// each resource while it is opened and searched. Run is called on the test's own thread, so it has
// returned before any outcome is read and no test has to wait.
std::vector<std::string> Narrowed(const std::vector<unicode::ustring>& texts) {
  std::vector<std::string> out;
  for (const unicode::ustring& text : texts) out.push_back(Narrow(text));
  return out;
}

// A worker with its query set and scripted steps.
struct ScriptedWorker {
  // The members' default initializers run before this body, so record and sink already exist when
  // they are handed over. A resource missing from the script opens and gives nothing.
  explicit ScriptedWorker(const std::string& xml) {
    // The parsed document lives only until the constructor returns, so the worker must not depend
    // on it afterwards.
    const XmlDom::XmlDocument query = ParseQuery(xml);
    worker.SetQuery(query.GetDocumentElement());
    worker.SetStepsFactory(ScriptedSteps(record));
    worker.SetEventSink(sink);
  }

  CKardoResourceSearchThread worker;
  // Shared with the steps, so a test can still read what was opened once the run is over.
  std::shared_ptr<StepsRecord> record = std::make_shared<StepsRecord>();
  std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
};

// The rows form one sequence, not separate cases: each starts from the state the row before it
// left. Inserting or moving a row changes what the later ones mean.
TEST(ResourceSearchThreadStates, ControlOperationsFollowTheStateTable) {
  struct Step {
    const char* name;
    bool (CKardoResourceSearchThread::*operation)();
    // The answer tells whether the call was accepted, not whether the state changed: Continue on a
    // started worker answers true and leaves it started, and a second Start answers false.
    bool answer;
    std::int32_t state;
  };
  using T = CKardoResourceSearchThread;
  // Before Start nothing applies; then 1 -> 3 -> 2 -> 3 -> 4, and nothing
  // leaves 4.
  const Step steps[] = {
      {"Pause unstarted", &T::Pause, false, kWorkerIdle},
      {"Continue unstarted", &T::Continue, false, kWorkerIdle},
      {"Stop unstarted", &T::Stop, false, kWorkerIdle},
      {"Start", &T::Start, true, kWorkerStarted},
      {"Start again", &T::Start, false, kWorkerStarted},
      {"Continue while started", &T::Continue, true, kWorkerStarted},
      {"Pause", &T::Pause, true, kWorkerPaused},
      {"Pause again", &T::Pause, true, kWorkerPaused},
      {"Continue", &T::Continue, true, kWorkerRunning},
      {"Pause while running", &T::Pause, true, kWorkerPaused},
      {"Stop while paused", &T::Stop, true, kWorkerEnded},
      {"Pause when ended", &T::Pause, true, kWorkerEnded},
      {"Continue when ended", &T::Continue, true, kWorkerEnded},
      {"Stop when ended", &T::Stop, true, kWorkerEnded},
  };
  // One worker serves the whole table; a fresh one in each pass would be idle for every row.
  CKardoResourceSearchThread worker;
  for (const Step& step : steps) {
    EXPECT_EQ((worker.*step.operation)(), step.answer) << step.name;
    EXPECT_EQ(worker.GetState(), step.state) << step.name;
  }
}

// Stop falls between Start and Run, so Run begins on a worker that has already ended and must not
// set it running again.
TEST(ResourceSearchThreadStates, AStopBeforeTheRunIsKept) {
  ScriptedWorker made(QueryXml({"res.a", "res.b"}));
  ASSERT_TRUE(made.worker.Start());
  ASSERT_TRUE(made.worker.Stop());
  made.worker.Run();
  EXPECT_TRUE(made.record->Opened().empty()) << "a stopped worker opens nothing";
  EXPECT_EQ(made.worker.GetState(), kWorkerEnded);
  // Stop and Run together give the sink exactly one state report, so the end is not announced
  // twice.
  EXPECT_EQ(made.sink->States(), std::vector<std::int32_t>{kWorkerEnded});
}

// Run has not been called when Detach comes, so there is no run that could clear the data later.
// Detach itself has to end the worker and empty both the resource list and the query.
TEST(ResourceSearchThreadStates, DetachOfAnIdleWorkerDropsItsDataAtOnce) {
  ScriptedWorker made(QueryXml({"res.a"}));
  made.worker.Start();
  made.worker.Detach();
  EXPECT_TRUE(made.worker.IsAbandoned());
  EXPECT_EQ(made.worker.GetState(), kWorkerEnded);
  EXPECT_TRUE(made.worker.ResourceIdentifiers().empty());
  EXPECT_FALSE(made.worker.HasQuery());
  // A run that still comes finds nothing to do and keeps the stop.
  made.worker.Run();
  EXPECT_TRUE(made.record->Opened().empty());
  EXPECT_EQ(made.worker.GetState(), kWorkerEnded);
}

// A query of type vestamar is preferred over hvr-string even when it comes second. The text of an
// hvr-string query reaches textQuery only when that query is the one chosen, so the third case
// expects an empty text although "faith" stands in the document. A type such as sql counts as no
// query.
TEST(ResourceSearchThreadQuery, FindsTheQueryElementByItsType) {
  struct Case {
    const char* name;
    std::string query;
    bool found;
    const char* foundType;
    const char16_t* textQuery;
  };
  const Case cases[] = {
      {"vestamar", "<query type='vestamar'><term>x</term></query>", true, "vestamar", u""},
      {"qel-xml", "<query type='qel-xml'><term>x</term></query>", true, "qel-xml", u""},
      {"index query first", "<query type='hvr-string'>faith</query><query type='vestamar'/>", true, "vestamar", u""},
      {"typed query", "<query type='hvr-string'>grace AND faith</query>", true, "hvr-string",
       u"grace AND faith"},
      {"other type", "<query type='sql'>x</query>", false, "", u""},
      {"none", "", false, "", u""},
  };
  for (const Case& c : cases) {
    // A new worker for each case keeps a query found earlier from satisfying the cases that expect
    // none.
    CKardoResourceSearchThread worker;
    const XmlDom::XmlDocument document = ParseQuery(QueryXml({"res.a"}, c.query));
    worker.SetQuery(document.GetDocumentElement());
    EXPECT_EQ(worker.HasQuery(), c.found) << c.name;
    EXPECT_EQ(worker.GetOptions().textQuery, unicode::ustring(c.textQuery)) << c.name;
    const std::unique_ptr<XmlDom::XmlElement> element = worker.GetQueryElement();
    // Without a query the element is null, so the case ends here before the type is read through
    // the pointer.
    if (!c.found) {
      EXPECT_EQ(element, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(element, nullptr) << c.name;
    EXPECT_STREQ(element->GetAttribute(reinterpret_cast<const XmlDom::XChar*>("type")).chars(), c.foundType)
        << c.name;
  }
}

// The search query sits one level below the element passed to SetQuery, so the worker has to look
// inside it and not only at the element itself.
TEST(ResourceSearchThreadQuery, ReadsAQueryHeldByAnotherElementAndKeepsNoHoldOnIt) {
  CKardoResourceSearchThread worker;
  {
    // The inner scope destroys the document before the checks below; an element still pointing
    // into it would be dangling by then.
    const XmlDom::XmlDocument document = ParseQuery(
        "<request>" +
        QueryXml({"res.a"}, "<query type='vestamar'><term>grace</term></query>", "<options><term-list/></options>") +
        "</request>");
    worker.SetQuery(document.GetDocumentElement());
  }
  // The caller's document is gone; the worker answers from its own copy.
  EXPECT_TRUE(worker.HasQuery());
  EXPECT_TRUE(worker.IsTermListMode());
  EXPECT_EQ(Narrowed(worker.ResourceIdentifiers()), std::vector<std::string>{"res.a"});
  const std::unique_ptr<XmlDom::XmlElement> element = worker.GetQueryElement();
  ASSERT_NE(element, nullptr);
  EXPECT_STREQ(element->GetText().chars(), "grace");
}

// A second mention never adds a second entry, but it does change the ranges. Mentioned again with
// bible.2.1.1, res.a ends with both lists in order; mentioned with a null pointer or an empty
// vector, it loses bible.1.1.1 and has no ranges left.
TEST(ResourceSearchThreadRange, AResourceNamedTwiceIsSearchedOnce) {
  struct Case {
    const char* name;
    // The second mention's lists; null: outside any reference.
    std::vector<ReferenceList> second;
    // Separates a null pointer from a pointer to an empty vector, which the second list alone
    // could not express.
    bool secondGiven;
    std::vector<ReferenceList> ranges;
  };
  const Case cases[] = {
      {"inside, then outside a reference", {}, false, {}},
      {"inside, then with no lists", {}, true, {}},
      {"inside twice", {{u"bible.2.1.1"}}, true, {{u"bible.1.1.1"}, {u"bible.2.1.1"}}},
  };
  for (const Case& c : cases) {
    CKardoResourceSearchThread worker;
    // The temporary document lasts until the end of this full expression, which is long enough for
    // SetQuery to read it.
    worker.SetQuery(ParseQuery("<qel-search-query><query type='vestamar'/><range><reference ref='bible.1.1.1'>"
                               "<resource resource-id='res.a'/></reference></range></qel-search-query>")
                        .GetDocumentElement());
    ASSERT_EQ(worker.ResourceRanges(u"res.a"), (std::vector<ReferenceList>{{u"bible.1.1.1"}})) << c.name;
    // False means the identifier was already listed, although its ranges may have changed; the new
    // res.b below answers true.
    EXPECT_FALSE(worker.AddResource(u"res.a", c.secondGiven ? &c.second : nullptr)) << c.name;
    EXPECT_TRUE(worker.AddResource(u"res.b", nullptr)) << c.name;
    EXPECT_EQ(Narrowed(worker.ResourceIdentifiers()), (std::vector<std::string>{"res.a", "res.b"})) << c.name;
    EXPECT_EQ(worker.ResourceRanges(u"res.a"), c.ranges) << c.name;
  }
}

// Of the four entries, the second res.b and the empty identifier are dropped. First mention
// decides the order, so res.b comes before res.a.
TEST(ResourceSearchThreadRange, TheRunSearchesEachResourceOnceInRangeOrder) {
  ScriptedWorker made("<qel-search-query><query type='vestamar'/><range><resource resource-id='res.b'/>"
                      "<resource resource-id='res.a'/><resource resource-id='res.b'/><resource resource-id=''/>"
                      "</range></qel-search-query>");
  made.worker.Start();
  made.worker.Run();
  EXPECT_EQ(made.record->Opened(), (std::vector<std::string>{"res.b", "res.a"}));
  EXPECT_TRUE(made.worker.ResourceIdentifiers().empty()) << "the run took the list over";
}

// Each report carries the sum so far, not the share of one resource: res.a gives 2 results with 3
// hits each, so 2 and 6; res.b adds 1 result with 4 hits, so 3 and 10. The 5 results scripted for
// res.closed never count, because it does not open.
TEST(ResourceSearchThreadRun, ReportsRunningTotalsAfterEachResourceThatGaveSomething) {
  ResultChangedListener listener;
  ScriptedWorker made(QueryXml({"res.a", "res.empty", "res.closed", "res.b"}));
  made.record->script["res.a"] = {.results = 2, .hitsPerResult = 3};
  made.record->script["res.closed"] = {.results = 5, .opens = false};
  made.record->script["res.b"] = {.results = 1, .hitsPerResult = 4};
  made.worker.Start();
  made.worker.Run();

  // The steps record an identifier before answering whether it opened, so res.closed is listed
  // here too.
  EXPECT_EQ(made.record->Opened(), (std::vector<std::string>{"res.a", "res.empty", "res.closed", "res.b"}));
  const auto counts = made.sink->CountReports();
  ASSERT_EQ(counts.size(), 2u) << "an empty or unopened resource reports nothing";
  EXPECT_EQ(counts[0].results, 2u);
  EXPECT_EQ(counts[0].hits, 6u);
  EXPECT_EQ(counts[1].results, 3u);
  EXPECT_EQ(counts[1].hits, 10u);
  EXPECT_EQ(made.sink->States(), std::vector<std::int32_t>{kWorkerEnded});
  EXPECT_EQ(made.worker.GetResultCount(), 3u);
  EXPECT_EQ(made.worker.GetHitCount(), 10u);
  EXPECT_FALSE(made.worker.IsRunning());

  const auto posted = listener.Received();
  // Two notifications for the resources that gave results and one closing notification, which
  // repeats the final totals under an empty resource name.
  ASSERT_EQ(posted.size(), 3u);
  EXPECT_EQ(posted[0].resource, "res.a");
  EXPECT_EQ(posted[0].results, 2);
  EXPECT_EQ(posted[1].resource, "res.b");
  EXPECT_EQ(posted[1].hits, 10);
  EXPECT_EQ(posted[2].resource, "") << "the last one ends the search";
  EXPECT_EQ(posted[2].results, 3);
  EXPECT_EQ(posted[2].hits, 10);
}

// The closing notification is sent even when nothing was searched, with zero totals, so a listener
// still learns that the search is over.
TEST(ResourceSearchThreadRun, ARangeWithoutResourcesEndsAtOnce) {
  ResultChangedListener listener;
  ScriptedWorker made(QueryXml({}));
  made.worker.Start();
  made.worker.Run();
  EXPECT_EQ(made.worker.GetState(), kWorkerEnded);
  EXPECT_TRUE(made.sink->CountReports().empty());
  const auto posted = listener.Received();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].results, 0);
  EXPECT_EQ(posted[0].hits, 0);
  EXPECT_EQ(posted[0].resource, "");
}

// The same empty range as in the test above, but without SetEventSink: the worker still reaches
// its end state, while even the closing notification is left out.
TEST(ResourceSearchThreadRun, WithoutASinkNothingIsReportedAtTheEnd) {
  ResultChangedListener listener;
  CKardoResourceSearchThread worker;
  worker.SetQuery(ParseQuery(QueryXml({})).GetDocumentElement());
  worker.Start();
  worker.Run();
  EXPECT_EQ(worker.GetState(), kWorkerEnded);
  EXPECT_TRUE(listener.Received().empty());
}

// Both failures stop the run before res.c and still end it in the normal way. When res.b throws,
// it has already been opened, and the total stays at the 1 result from res.a. When the sink
// answers the first count report with E_FAIL, res.b is not opened, yet the result of res.a is
// already in the total.
TEST(ResourceSearchThreadRun, AFailureEndsTheRunWithTheLastNotification) {
  struct Case {
    const char* name;
    bool stepThrows;
    HRESULT countsAnswer;
    std::vector<std::string> opened;
    std::int32_t lastResults;
  };
  const Case cases[] = {
      {"a resource whose search throws", true, S_OK, {"res.a", "res.b"}, 1},
      {"a failed count report", false, E_FAIL, {"res.a"}, 1},
  };
  for (const Case& c : cases) {
    ResultChangedListener listener;
    ScriptedWorker made(QueryXml({"res.a", "res.b", "res.c"}));
    made.record->script["res.a"] = {.results = 1};
    made.record->script["res.b"] = {.results = 1, .throws = c.stepThrows};
    made.sink->FailCounts(c.countsAnswer);
    made.worker.Start();
    // The scripted exception must not leave Run; if it did, the test would fail here.
    made.worker.Run();
    EXPECT_EQ(made.record->Opened(), c.opened) << c.name;
    EXPECT_EQ(made.worker.GetState(), kWorkerEnded) << c.name;
    EXPECT_EQ(made.sink->States(), std::vector<std::int32_t>{kWorkerEnded}) << c.name;
    const auto posted = listener.Received();
    // Has to be an assertion that stops the test, since back() on an empty vector is undefined.
    ASSERT_FALSE(posted.empty()) << c.name;
    EXPECT_EQ(posted.back().resource, "") << c.name;
    EXPECT_EQ(posted.back().results, c.lastResults) << c.name;
    EXPECT_FALSE(made.worker.IsRunning()) << c.name;
  }
}

// Each term counts once as a result and once as a hit: 3 terms from res.a and 2 from res.b make 5
// and 5. The scripts give no ordinary results, so the totals can only come from the terms.
TEST(ResourceSearchThreadRun, TermListsCountTermsAsResultsAndHits) {
  ResultChangedListener listener;
  ScriptedWorker made(QueryXml({"res.a", "res.b"}));
  made.record->script["res.a"] = {.terms = 3};
  made.record->script["res.b"] = {.terms = 2};
  made.record->termListMode = true;
  made.worker.Start();
  made.worker.Run();
  EXPECT_TRUE(made.worker.IsTermListMode());
  const auto counts = made.sink->CountReports();
  ASSERT_EQ(counts.size(), 2u);
  EXPECT_EQ(counts[1].results, 5u);
  EXPECT_EQ(counts[1].hits, 5u);
  const auto posted = listener.Received();
  ASSERT_EQ(posted.size(), 3u);
  EXPECT_EQ(posted[2].results, 5);
  EXPECT_EQ(posted[2].hits, 5);
}

TEST(ResourceSearchThreadDriver, TheDriverMakesANewLinkedWorkerEachTime) {
  // Declared before the workers and so destroyed after them, which keeps their link to the driver
  // valid for their whole life.
  CKardoResourceDriver driver;
  const std::unique_ptr<IUnknown> first = driver.CreateSearchThread();
  const std::unique_ptr<IUnknown> second = driver.CreateSearchThread();
  auto* a = dynamic_cast<CKardoResourceSearchThread*>(first.get());
  auto* b = dynamic_cast<CKardoResourceSearchThread*>(second.get());
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // Both workers are alive here, so different addresses prove that they are separate objects.
  EXPECT_NE(a, b);
  EXPECT_EQ(a->GetDriverLink(), &driver);
  EXPECT_EQ(a->GetLibrarian(), nullptr) << "a driver without a librarian parent";
  void* out = nullptr;
  EXPECT_EQ(first->QueryInterface(IID_IUnknown, &out), S_OK);
  EXPECT_EQ(first->QueryInterface(IID_IQelResourceSearchEvents, &out), E_NOINTERFACE);
}

}  // namespace
}  // namespace KardoRes::testing
