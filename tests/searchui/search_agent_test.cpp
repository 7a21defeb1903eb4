// The search agent's states, counts, callbacks and colours, driven by
// notifications posted by hand under the agent's current search name, over
// searchers that hold fixed results and never search.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "core/log/log.h"
#include "core/script/script_lists.h"
#include "core/unicode/utf8.h"
#include "platform/notification_center.h"
#include "search_agent_fixture.h"
#include "support/captured_log.h"

namespace search_agent_test {
namespace {

using std::chrono::milliseconds;
using Calls = std::vector<std::string>;

// Tests make their own agents because they begin from different states. gtest builds a new fixture
// for each test, so the fake clock and the recorded calls start afresh.
class SearchAgent : public ::testing::Test, public AgentTest {};

// The status numbers used throughout: 0 before the first start, 1 while starting, 2 running, 3
// paused, 4 stopped or finished.
TEST_F(SearchAgent, StartRunsAndTheFinalReportFinishesTenthOfASecondLater) {
  auto agent = makeAgent();
  EXPECT_EQ(agent->status(), 0);
  agent->startSearch();
  EXPECT_EQ(agent->status(), 2);
  EXPECT_EQ(delegate.take(), (Calls{"status 1", "status 2"}));

  // The notification carries no fraction. The agent works it out over the two resources of its
  // query, so the first gives 0.5 and the second 1.
  PostProgress(agent->notificationName());
  PostResultChanged(agent->notificationName(), "VM:A", 4, 5);
  PostProgress(agent->notificationName());
  PostResultChanged(agent->notificationName(), "VM:B", 2, 2);
  // The last number of a results call is the running total of hits, not the resource's own: 5
  // after VM:A, then 5 + 2 = 7 after VM:B.
  EXPECT_EQ(delegate.take(), (Calls{"progress 0.5", "results VM:A 4/5 5", "progress 1", "results VM:B 2/2 7"}));
  EXPECT_EQ(agent->totalResultCount(), 6);
  EXPECT_EQ(agent->totalHitCount(), 7);

  // The final report changes neither the table nor the totals.
  PostResultChanged(agent->notificationName(), "", 6, 7);
  EXPECT_EQ(agent->getResultResources(), (std::vector<std::string>{"VM:A", "VM:B"}));
  EXPECT_EQ(agent->totalResultCount(), 6);
  // Stopping at 99 ms and then adding 1 pins the delay to 100 ms exactly. The clock is fake, so no
  // real time passes.
  loop.advance(milliseconds(99));
  EXPECT_EQ(agent->status(), 2);
  EXPECT_TRUE(delegate.take().empty());
  loop.advance(milliseconds(1));
  EXPECT_EQ(agent->status(), 4);
  EXPECT_EQ(delegate.take(), (Calls{"status 4", "complete"}));
}

TEST_F(SearchAgent, TwoAgentsAtOnceHearOnlyTheirOwnSearch) {
  // Declared before the agent that is given its address, so that it is destroyed after it.
  RecordingDelegate other;
  auto first = makeAgent();
  auto second = searchui::VSearchAgent::create(loop, &other, FixedEngine());
  // The query names VM:A alone, yet the report for VM:B below is accepted: reports are matched to
  // an agent by the search name, not checked against its query.
  second->setQuery(QueryDocument({"VM:A"}).GetDocumentElement());
  first->startSearch();
  second->startSearch();
  ASSERT_NE(first->notificationName(), second->notificationName());
  delegate.take();
  other.take();

  PostResultChanged(first->notificationName(), "VM:A", 4, 5);
  PostResultChanged(second->notificationName(), "VM:B", 2, 2);
  EXPECT_EQ(delegate.take(), (Calls{"results VM:A 4/5 5"}));
  EXPECT_EQ(other.take(), (Calls{"results VM:B 2/2 2"}));
  EXPECT_EQ(first->getResultResources(), (std::vector<std::string>{"VM:A"}));
  EXPECT_EQ(second->getResultResources(), (std::vector<std::string>{"VM:B"}));
}

TEST_F(SearchAgent, StartWithoutAQueryStaysStartingAndSaysWhy) {
  vestamar::test::CapturedLog log(0);
  // Created directly because makeAgent would already have set a query. Without one the start gets
  // as far as status 1 and no further: there is no move to 4 and no completion.
  auto agent = searchui::VSearchAgent::create(loop, &delegate, FixedEngine());
  agent->startSearch();
  EXPECT_EQ(agent->status(), 1);
  EXPECT_EQ(delegate.take(), (Calls{"status 1"}));
  EXPECT_NE(log.text().find("VSearchAgent -start could not spawn thread because no query xml was provided"),
            std::string::npos)
      << log.text();
  EXPECT_NE(log.text().find("SearchAgent"), std::string::npos);

  // Another kind of element is refused and the query kept.
  agent->setQuery(QueryDocument({"VM:A"}).GetDocumentElement());
  const XmlDom::XmlDocument other = QueryDocument({"VM:B"});
  agent->setQuery(other.GetDocumentElement().FindChildElement("range"));
  EXPECT_FALSE(agent->query().IsNull());
  EXPECT_EQ(agent->query().GetNodeName(), "qel-search-query");
  EXPECT_NE(log.text().find("VSearchAgent setQuery: was passed invalid XML."), std::string::npos);
}

TEST_F(SearchAgent, StopDoesNothingOutsideRunningAndPaused) {
  // Status 0, 1 (no query) and 4 (stopped).
  auto idle = makeAgent();
  auto starting = searchui::VSearchAgent::create(loop, &delegate, FixedEngine());
  starting->startSearch();
  auto stopped = makeAgent();
  stopped->startSearch();
  stopped->stopSearch();
  // Drops the calls made while setting up. The clock is not moved in this test, so the delayed
  // completion of the stopped agent cannot add calls to the check at the end.
  delegate.take();
  for (auto* agent : {idle.get(), starting.get(), stopped.get()}) {
    const std::int32_t before = agent->status();
    agent->stopSearch();
    EXPECT_EQ(agent->status(), before);
  }
  EXPECT_TRUE(delegate.take().empty());
}

TEST_F(SearchAgent, PauseContinueAndStopKeepTheirStates) {
  auto agent = makeAgent();
  agent->startSearch();
  agent->pauseSearch();
  EXPECT_EQ(agent->status(), 3);
  agent->continueSearch();
  EXPECT_EQ(agent->status(), 2);
  agent->pauseSearch();
  // Stopping is allowed from paused as well as from running. It sets status 4 at once, but the
  // completion is not part of it and comes later.
  agent->stopSearch();
  EXPECT_EQ(agent->status(), 4);
  EXPECT_EQ(delegate.take(), (Calls{"status 1", "status 2", "status 3", "status 2", "status 3", "status 4"}));
  // The worker's last report after the stop still completes the search.
  loop.advance(milliseconds(100));
  // Finishing sets status 4 a second time and the delegate hears it again: a status is announced
  // when it is set, even if the value is unchanged.
  EXPECT_EQ(delegate.take(), (Calls{"status 4", "complete"}));

  // Outside their states pausing and continuing fail and change nothing.
  vestamar::test::CapturedLog log(0);
  EXPECT_THROW(agent->pauseSearch(), platform::ScriptException);
  EXPECT_THROW(agent->continueSearch(), platform::ScriptException);
  EXPECT_EQ(agent->status(), 4);
  EXPECT_TRUE(delegate.take().empty());
  EXPECT_NE(log.text().find("pauseSearch"), std::string::npos);
}

// One report per row is assumed: the final check expects a single delegate call, so a row with two
// reports would need that expectation changed.
TEST_F(SearchAgent, CountsOfReportsTable) {
  // Each row: reports (resource, count, hits) after A 4/5 and B 2/2; then the
  // totals and the table.
  struct Report {
    std::string resource;
    std::int32_t count;
    std::int32_t hits;
  };
  struct Case {
    const char* name;
    std::vector<Report> reports;
    std::int64_t results;
    std::int64_t hits;
    std::vector<std::string> table;
  };
  // A resource that reports twice empties the table first, and a count of 0 leaves the totals
  // alone even then. So VM:C with 3/9 gives 6 + 3 = 9 and 7 + 9 = 16, VM:A again with 1/3 gives
  // just 1 and 3, and VM:B again with 0/0 leaves only VM:B listed while the totals stay at 6 and
  // 7.
  const Case cases[] = {
      {"a zero count leaves the totals alone but is listed", {{"VM:C", 0, 0}}, 6, 7, {"VM:A", "VM:B", "VM:C"}},
      {"a new resource adds", {{"VM:C", 3, 9}}, 9, 16, {"VM:A", "VM:B", "VM:C"}},
      {"a second report empties the table and takes its counts", {{"VM:A", 1, 3}}, 1, 3, {"VM:A"}},
      {"a second report of zero empties the table, totals stay", {{"VM:B", 0, 0}}, 6, 7, {"VM:B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new agent for each row, since a repeated report rewrites the table and would spoil the
    // next row's starting counts.
    auto agent = reportedAgent();
    for (const Report& report : c.reports) {
      PostResultChanged(agent->notificationName(), report.resource, report.count, report.hits);
    }
    EXPECT_EQ(agent->totalResultCount(), c.results);
    EXPECT_EQ(agent->totalHitCount(), c.hits);
    EXPECT_EQ(agent->getResultResources(), c.table);
    const Report& last = c.reports.back();
    EXPECT_EQ(agent->getResourceResultCount(last.resource), last.count);
    EXPECT_EQ(delegate.take(), (Calls{"results " + last.resource + " " + std::to_string(last.count) + "/" +
                                      std::to_string(last.hits) + " " + std::to_string(c.hits)}));
  }
}

TEST_F(SearchAgent, ResourcesAreListedWithoutRegardToCase) {
  auto agent = makeAgent();
  agent->startSearch();
  // Posted out of order and in mixed case. A plain byte comparison would list VM:C, VM:a, Vm:B2,
  // vm:b; ignoring case gives a, b, b2, c, with the spelling of each ID kept as reported.
  for (const char* id : {"vm:b", "VM:C", "VM:a", "Vm:B2"}) PostResultChanged(agent->notificationName(), id, 1, 1);
  EXPECT_EQ(agent->getResultResources(), (std::vector<std::string>{"VM:a", "vm:b", "Vm:B2", "VM:C"}));
  EXPECT_EQ(agent->getResourceResultCount("VM:NONE"), 0);
}

TEST_F(SearchAgent, EveryReportIsAnnouncedUnderTheAgentsName) {
  auto agent = makeAgent();
  agent->startSearch();
  int heard = 0;
  // The observer registers under the agent's own name, not the search name the reports are posted
  // under. Delivery on the posting thread means the count is complete when each post returns, so a
  // plain int will do.
  platform::NotificationToken token = platform::NotificationCenter::defaultCenter().addObserver(
      searchui::kSearchAgentResultDidChangeNotification, agent->agentName(),
      platform::NotificationDelivery::PostingThread, [&](const platform::Notification&) { ++heard; });
  PostResultChanged(agent->notificationName(), "VM:A", 4, 5);
  PostResultChanged(agent->notificationName(), "", 4, 5);
  PostProgress(agent->notificationName());
  // The resource's report and the final one are announced; progress is not.
  EXPECT_EQ(heard, 2);
}

TEST_F(SearchAgent, LateReportsOfAnEarlierSearchChangeNothing) {
  auto agent = makeAgent();
  agent->startSearch();
  const std::string earlier = agent->notificationName();
  agent->startSearch();  // a new search: a new name
  ASSERT_NE(agent->notificationName(), earlier);
  // Gives the new search a table and a total of its own, so that a late report wrongly let in
  // would show as a change.
  PostResultChanged(agent->notificationName(), "VM:B", 2, 2);
  delegate.take();

  PostProgress(earlier);
  PostResultChanged(earlier, "VM:A", 4, 5);
  PostResultChanged(earlier, "", 4, 5);
  // Twice the 100 ms finishing delay: the earlier search's final report must not have scheduled a
  // finish for the new one.
  loop.advance(milliseconds(200));
  EXPECT_TRUE(delegate.take().empty());
  EXPECT_EQ(agent->getResultResources(), (std::vector<std::string>{"VM:B"}));
  EXPECT_EQ(agent->totalHitCount(), 2);
  EXPECT_EQ(agent->status(), 2);
  // results: the earlier search's resource is not there to be asked for.
  const std::string anonymous = "<qel-search-results><results resource=\"\" count=\"\"/></qel-search-results>";
  const XmlDom::XmlDocument document =
      XmlDom::ParseXmlBytes(anonymous.data(), static_cast<int>(anonymous.size()));
  ASSERT_FALSE(document.IsNull());
  EXPECT_EQ(std::string(agent->results(document.GetDocumentElement()).GetXml().chars()),
            "<qel-search-results><results resource=\"VM:B\" count=\"2\"/></qel-search-results>");

  // After a clear, the cleared search is not heard either.
  const std::string cleared = agent->notificationName();
  agent->stopAndClearSearchResults();
  PostResultChanged(cleared, "VM:A", 4, 5);
  EXPECT_TRUE(agent->getResultResources().empty());
  EXPECT_TRUE(delegate.take().empty());
}

TEST_F(SearchAgent, AFinishDueWhenANewSearchStartsIsDropped) {
  auto agent = makeAgent();
  agent->startSearch();
  // Schedules the finish for 100 ms later. The new start comes before it is due and has to cancel
  // its effect, or the running search would jump to status 4.
  PostResultChanged(agent->notificationName(), "", 0, 0);
  agent->startSearch();
  delegate.take();
  loop.advance(milliseconds(500));
  EXPECT_EQ(agent->status(), 2);
  EXPECT_TRUE(delegate.take().empty());
}

TEST_F(SearchAgent, ASearcherThatCannotStartEndsTheSearch) {
  vestamar::test::CapturedLog log(0);
  auto agent = makeAgent(HeldSearch::kCannotStart);
  agent->startSearch();
  EXPECT_EQ(agent->status(), 4);
  // The status goes from 1 to 4 within startSearch, without passing through 2. The completion
  // waits for a turn of the loop, so a caller is not told of it while still inside the start.
  EXPECT_EQ(delegate.take(), (Calls{"status 1", "status 4"}));
  loop.turn();
  EXPECT_EQ(delegate.take(), (Calls{"complete"}));
  EXPECT_NE(log.text().find("could not start"), std::string::npos);
}

TEST_F(SearchAgent, AnAgentGoneBeforeItsFinishIsNotCalled) {
  auto agent = makeAgent();
  agent->startSearch();
  PostResultChanged(agent->notificationName(), "", 0, 0);
  delegate.take();
  // Gives up the test's reference with the finish still pending. If the scheduled finish kept the
  // agent alive, the delegate would hear status 4 and the completion below.
  agent.reset();
  loop.advance(milliseconds(200));
  EXPECT_TRUE(delegate.take().empty());
}

TEST_F(SearchAgent, TermColours) {
  const std::vector<std::string>& colours = searchui::VSearchAgent::hitHighlightColors();
  ASSERT_EQ(colours.size(), 7u);
  auto agent = makeAgent();
  // The agent takes its colour offset from std::rand at each start. Seeding, drawing two values
  // and seeding again lets the test know both offsets beforehand. This holds only while a start
  // makes exactly one draw and nothing else calls rand in between.
  std::srand(231);
  const auto first = static_cast<std::uint32_t>(std::rand());
  const auto second = static_cast<std::uint32_t>(std::rand());
  std::srand(231);
  agent->startSearch();
  EXPECT_EQ(agent->hitHighlightOffset(), first);
  // The empty term hashes to 0.
  EXPECT_EQ(agent->getTermColor(""), colours[first % 7]);
  // Equal up to the first space: one colour.
  EXPECT_EQ(agent->getTermColor("love one"), agent->getTermColor("love"));
  EXPECT_EQ(agent->getTermColor("love\0x"), agent->getTermColor("love"));
  // "ab": 'a' * 6 + 'b' = 680.
  EXPECT_EQ(agent->getTermColor("ab"), colours[(680u + first) % 7]);
  // Wrapping arithmetic: a long term still lands in the table.
  EXPECT_EQ(searchui::VSearchAgent::calculateHitColorIndex(std::u16string(40, u'\xFFFF'), 7, 0xFFFFFFFFu),
            [] {
              std::uint32_t h = 0;
              for (int i = 0; i < 40; ++i) h = h * 6 + 0xFFFF;
              return (h + 0xFFFFFFFFu) % 7;
            }());
  // The colours move on at the next start.
  const std::string before = agent->getTermColor("ab");
  agent->startSearch();
  EXPECT_EQ(agent->hitHighlightOffset(), second);
  EXPECT_EQ(agent->getTermColor("ab"), colours[(680u + second) % 7]);
  (void)before;
}

TEST_F(SearchAgent, ScriptFaceNamesExactlyItsMembers) {
  auto agent = reportedAgent();
  std::set<std::string> methods;
  for (const platform::ScriptMethod& method : agent->scriptClass().methods) methods.insert(method.name);
  // Compared as whole sets, so a script method added to or removed from the agent has to be
  // changed here as well.
  EXPECT_EQ(methods, (std::set<std::string>{"Start", "Pause", "Stop", "StopAndClear", "GetResourceHitCount",
                                            "GetResultResources", "GetResourceResultCount", "GetTermColor",
                                            "Results", "GetResultData"}));
  std::set<std::string> keys;
  for (const platform::ScriptProperty& property : agent->scriptClass().properties) keys.insert(property.name);
  EXPECT_EQ(keys, (std::set<std::string>{"Status", "Query", "ResultCount", "HitCount"}));

  // GetResourceHitCount answers the total whatever it is given.
  for (const platform::ScriptValue& argument :
       {platform::ScriptValue(), platform::ScriptValue::string("VM:B"), platform::ScriptValue::number(3)}) {
    // 5 hits of VM:A and 2 of VM:B, even when VM:B alone is asked for.
    EXPECT_EQ(CallScript(*agent, "GetResourceHitCount", {argument}).asNumber(), 7);
  }
  EXPECT_EQ(CallScript(*agent, "GetResourceResultCount", {platform::ScriptValue::string("VM:A")}).asNumber(), 4);
  vestamar::test::CapturedLog log(0);
  try {
    CallScript(*agent, "GetResourceResultCount", {platform::ScriptValue::null()});
    ADD_FAILURE() << "no check";
  } catch (const platform::ScriptException& error) {
    EXPECT_STREQ(error.what(), "Invalid parameter not satisfying: resourceID != nil");
  }
  const platform::ScriptValue listed = CallScript(*agent, "GetResultResources");
  ASSERT_NE(listed.hostObjectAs<VStrings>(), nullptr);
  EXPECT_EQ(listed.hostObjectAs<VStrings>()->items, (std::vector<std::string>{"VM:A", "VM:B"}));

  // Assigning Status runs setStatus, which the delegate hears.
  for (const platform::ScriptProperty& property : agent->scriptClass().properties) {
    if (std::string(property.name) == "Status") property.set(*agent, platform::ScriptValue::number(3));
  }
  EXPECT_EQ(agent->status(), 3);
  // Nothing was taken since the agent was made, so this single call also shows that the script
  // reads above told the delegate nothing.
  EXPECT_EQ(delegate.take(), (Calls{"status 3"}));
}

}  // namespace
}  // namespace search_agent_test
