/*
 * Lets a search agent be tested without a real search running. The engine built here hands the
 * agent a searcher that already holds fixed results and is paused or stopped, so no worker adds to
 * them. Tests then play the worker's part by posting its notifications under the agent's
 * notification name, and the recording delegate turns each callback into a line of text to
 * compare. A test's usual path is makeAgent, startSearch, a posted notification and take.
 */
#include "search_agent_fixture.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

#include "platform/notification_center.h"
#include "search/background/tarnwell_searcher.h"
#include "search/notifications/search_notifications.h"
#include "search/results/resource_results.h"
#include "text/tags/plane14.h"

namespace search_agent_test {

void RecordingDelegate::searchAgentDidChangeStatus(searchui::SearchAgent&, std::int32_t status) {
  calls_.push_back("status " + std::to_string(status));
}

void RecordingDelegate::searchAgentProgress(searchui::SearchAgent&, double fraction) {
  char text[32];
  // "%g" drops trailing zeros, so a half is recorded as "progress 0.5" and the end as "progress
  // 1".
  std::snprintf(text, sizeof text, "%g", fraction);
  calls_.push_back(std::string("progress ") + text);
}

void RecordingDelegate::searchAgentResultsForResource(searchui::SearchAgent&, const std::string& resourceID,
                                                      std::int32_t count, std::int32_t hitCount,
                                                      std::int32_t totalHits) {
  // For VM:A with 4 results, 5 hits and 5 hits in total the line reads "results VM:A 4/5 5".
  calls_.push_back("results " + resourceID + " " + std::to_string(count) + "/" + std::to_string(hitCount) + " " +
                   std::to_string(totalHits));
}

void RecordingDelegate::searchAgentComplete(searchui::SearchAgent&) { calls_.push_back("complete"); }

// Empties the list as it returns it, so the next call gives only what was recorded since.
std::vector<std::string> RecordingDelegate::take() { return std::exchange(calls_, {}); }

XmlDom::XmlDocument QueryDocument(const std::vector<std::string>& resourceIDs) {
  std::string xml =
      "<qel-search-query><query type=\"vestamar\"><term match=\"full\">light</term></query><range>";
  // The ID goes into the attribute as it is, so it must not contain quotes, ampersands or angle
  // brackets.
  for (const std::string& id : resourceIDs) xml += "<resource resource-id=\"" + id + "\"/>";
  xml += "</range></qel-search-query>";
  XmlDom::XmlDocument document = XmlDom::ParseXmlMemoryKeepBlanks(xml.data(), static_cast<int>(xml.size()), 0);
  if (document.IsNull()) throw std::runtime_error("query does not parse");
  return document;
}

namespace {

struct FixedResult {
  std::uint32_t article;
  std::uint32_t offset;
  std::uint16_t score;
  std::vector<KardoRes::SearchResultHit> hits;
};

// Builds one resource's results. Finish comes last, once the results, their hits and the sort are
// set.
std::unique_ptr<KardoRes::ResourceResults> Record(const char16_t* id, bool scored,
                                                  const std::vector<FixedResult>& results) {
  auto record = std::make_unique<KardoRes::ResourceResults>(unicode::ustring(id));
  for (const FixedResult& fixed : results) {
    KardoRes::SearchResult& result = record->GetResult(fixed.article, fixed.offset);
    result.score = fixed.score;
    result.title = unicode::ustring(u"Result");
    result.language = unicode::ustring(u"en");
    for (const KardoRes::SearchResultHit& hit : fixed.hits) {
      // A hit with two terms, such as the one at offset 10 with "t1" and "t2", is added once per
      // term at the same place.
      for (const std::string& term : hit.termIds) result.AddHit(hit.article, hit.offset, hit.length, term);
    }
  }
  record->SetSort(scored);
  record->Finish();
  return record;
}

// VM:A has four results with 1 + 2 + 1 + 1 = 5 hits, VM:B two unscored results with one hit each.
// reportedAgent posts these same counts, so the two must be changed together.
void FillResults(KardoRes::CTarnwellSearcher& searcher) {
  std::unique_ptr<KardoRes::ResourceResults> a =
      Record(u"VM:A", true,
             {{1, 0, 10, {{0, 4, 5, {"t1"}}}},
              {1, 100, 40, {{0, 2, 3, {"t1"}}, {0, 10, 4, {"t1", "t2"}}}},
              {2, 0, 20, {{1, 7, 2, {"t2"}}}},
              {3, 50, 30, {{0, 0, 4, {"t1"}}}}});
  // The first title carries language tags around its text.
  unicode::ustring tagged;
  // The order matters: the tag opener, its letters "en", the visible text, then the cancel tag.
  // The tag characters are invisible, and what a reader should see is "Genesis".
  plane14::AppendLanguageTag(tagged);
  plane14::AppendTagCharacter(tagged, 'e');
  plane14::AppendTagCharacter(tagged, 'n');
  tagged.append(u"Genesis");
  plane14::AppendCancelTag(tagged);
  // The first result in the record's own order after Finish, which need not be the first in the
  // list above.
  a->OrderedResults()[0]->title = tagged;
  std::unique_ptr<KardoRes::ResourceResults> b =
      Record(u"VM:B", false, {{5, 0, 0, {{0, 1, 2, {"x"}}}}, {6, 0, 0, {{0, 3, 4, {"y"}}}}});
  // Held until both records are in, so that nobody who takes the same lock sees just one of them.
  const std::unique_lock<std::mutex> lock = searcher.LockResults();
  searcher.GetSearchResults().Add(std::move(a));
  searcher.GetSearchResults().Add(std::move(b));
}

}  // namespace

searchui::VSearchAgent::Engine FixedEngine(HeldSearch behaviour) {
  searchui::VSearchAgent::Engine engine;
  // The behaviour is captured by value, because the engine calls this after FixedEngine has
  // returned.
  engine.searchers = [behaviour](const std::string& name) {
    auto searcher = std::make_unique<KardoRes::CTarnwellSearcher>(name.c_str());
    FillResults(*searcher);
    if (behaviour == HeldSearch::kCannotStart) {
      searcher->Stop();
    } else {
      // Paused before it starts: the worker waits before the first resource.
      searcher->Pause();
    }
    return searcher;
  };
  // No resource opens.
  engine.references = [](const std::string&) { return nullptr; };
  return engine;
}

void PostResultChanged(const std::string& searchName, const std::string& resourceID, std::int32_t count,
                       std::int32_t hits) {
  // Asks for immediate delivery: reportedAgent empties the delegate right after posting and relies
  // on the calls having been made.
  platform::NotificationCenter::defaultCenter().post({.name = KardoRes::kSearchResultChangedNotification,
                                                      .object = searchName,
                                                      .userInfo = {{KardoRes::kResourceIdKey, resourceID},
                                                                   {KardoRes::kResultCountKey, count},
                                                                   {KardoRes::kHitCountKey, hits}},
                                                      .deliverImmediately = true});
}

void PostProgress(const std::string& searchName) {
  // Carries no fraction, just the name of the search that moved on.
  platform::NotificationCenter::defaultCenter().post(
      {.name = KardoRes::kSearchResultProgressNotification, .object = searchName, .deliverImmediately = true});
}

platform::ScriptValue CallScript(platform::ScriptHostObject& object, const std::string& name,
                                 std::vector<platform::ScriptValue> arguments) {
  for (const platform::ScriptMethod& method : object.scriptClass().methods) {
    if (name != method.name) continue;
    // Fits the arguments to the method's arity: missing ones become default values and surplus
    // ones are cut off.
    arguments.resize(method.arity);
    return method.call(object, arguments);
  }
  throw std::runtime_error("no script method " + name);
}

// The main thread is set up before a test body runs and shut down after it, so agents can be made
// in the test itself.
AgentTest::AgentTest() { platform::MainThread::setUp(); }

AgentTest::~AgentTest() { platform::MainThread::shutDown(); }

std::shared_ptr<searchui::VSearchAgent> AgentTest::makeAgent(HeldSearch behaviour) {
  // The agent is given the address of the fixture's delegate, so it must not call back once the
  // fixture is gone.
  auto agent = searchui::VSearchAgent::create(loop, &delegate, FixedEngine(behaviour));
  agent->setQuery(QueryDocument({"VM:A", "VM:B"}).GetDocumentElement());
  return agent;
}

std::shared_ptr<searchui::VSearchAgent> AgentTest::reportedAgent() {
  auto agent = makeAgent();
  agent->startSearch();
  PostResultChanged(agent->notificationName(), "VM:A", 4, 5);
  PostResultChanged(agent->notificationName(), "VM:B", 2, 2);
  // Drops the calls made by starting and by the two reports, so a test sees only what it causes
  // itself.
  delegate.take();
  return agent;
}

}  // namespace search_agent_test
