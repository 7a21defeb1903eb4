// What the search agent's tests share: a delegate that writes down what it
// hears, searchers that hold fixed result sets and never search (their
// worker waits at the pause gate until the agent lets it go), and
// notifications posted by hand under an agent's current name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/xml/xml_dom.h"
#include "frontend/searchui.h"
#include "platform/fake_event_loop.h"
#include "platform/main_thread.h"
#include "platform/script_value.h"
#include "searchui/agent/search_agent.h"

namespace search_agent_test {

// "status N", "progress F", "results ID count/hits total", "complete".
class RecordingDelegate final : public searchui::SearchAgentDelegate {
 public:
  void searchAgentDidChangeStatus(searchui::SearchAgent&, std::int32_t status) override;
  void searchAgentProgress(searchui::SearchAgent&, double fraction) override;
  void searchAgentResultsForResource(searchui::SearchAgent&, const std::string& resourceID, std::int32_t count,
                                     std::int32_t hitCount, std::int32_t totalHits) override;
  void searchAgentComplete(searchui::SearchAgent&) override;

  // The calls since the last take.
  std::vector<std::string> take();

 private:
  std::vector<std::string> calls_;
};

// A "qel-search-query" over the resources named.
XmlDom::XmlDocument QueryDocument(const std::vector<std::string>& resourceIDs);

// How the fixed searchers behave.
enum class HeldSearch {
  kWaiting,      // starts, and waits at the gate until stopped
  kCannotStart,  // refuses to start
};

// The engine of an agent whose searchers hold the fixed result sets:
//   "VM:A": four results, scored 10, 40, 20, 30 in index order; the first
//           titled "Genesis" in language tags, the third with a hit in the
//           next article;
//   "VM:B": two results, unscored, one hit each.
searchui::VSearchAgent::Engine FixedEngine(HeldSearch behaviour = HeldSearch::kWaiting);

// "SearchResultChanged" for the agent's current search, on this thread.
void PostResultChanged(const std::string& searchName, const std::string& resourceID, std::int32_t count,
                       std::int32_t hits);
void PostProgress(const std::string& searchName);

// Calls a script method of the object by name; throws what it throws.
platform::ScriptValue CallScript(platform::ScriptHostObject& object, const std::string& name,
                                 std::vector<platform::ScriptValue> arguments = {});

// The main thread, an event loop with a fake clock and a delegate.
class AgentTest {
 public:
  AgentTest();
  ~AgentTest();
  AgentTest(const AgentTest&) = delete;
  AgentTest& operator=(const AgentTest&) = delete;

  // An agent over the fixed engine with the query over "VM:A" and "VM:B".
  std::shared_ptr<searchui::VSearchAgent> makeAgent(HeldSearch behaviour = HeldSearch::kWaiting);
  // Started, with both resources reported (A 4/5, B 2/2).
  std::shared_ptr<searchui::VSearchAgent> reportedAgent();

  platform::FakeEventLoop loop;
  RecordingDelegate delegate;
};

}  // namespace search_agent_test
