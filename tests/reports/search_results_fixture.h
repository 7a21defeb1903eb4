// The search results window over the fake toolkit and its fake web view,
// with a scripted agent: the agent's status, results and late callbacks are
// the test's, and its script face answers the results page as the real
// agent does (GetResultResources, GetResourceResultCount, GetResultData,
// GetTermColor).
//
// The fake web view runs no page: the window runs the page's scripts itself
// each time a window object is ready (the kit and SearchResults.js, or a
// page that records every call it gets).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "bridge/application.h"
#include "core/script/script_arguments.h"
#include "core/script/script_lists.h"
#include "environment/shipped_system_data.h"
#include "frontend/searchui.h"
#include "platform/notification_center.h"
#include "platform/script_engine.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_toolbar.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/user_defaults.h"
#include "reports/search_results/search_results_controller.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace vestamar::test {

// One result as the page reads it.
struct ScriptedResult {
  std::string article;
  double score = 0;
  std::string reference;
  std::string title;
  std::string hit;
  std::string terms;
};

class ScriptedAgent final : public searchui::SearchAgent,
                            public platform::ScriptHostObject,
                            public std::enable_shared_from_this<ScriptedAgent> {
 public:
  void setQuery(const XmlDom::XmlElement&) override { calls.push_back("setQuery"); }
  void startSearch() override { calls.push_back("startSearch"); }
  void pauseSearch() override { calls.push_back("pauseSearch"); }
  void continueSearch() override { calls.push_back("continueSearch"); }
  void stopSearch() override { calls.push_back("stopSearch"); }
  std::int32_t status() const override { return status_; }
  void setDelegate(searchui::SearchAgentDelegate* delegate) override { delegate_ = delegate; }
  searchui::SearchAgentDelegate* delegate() const { return delegate_; }
  std::int64_t totalResultCount() const override { return 0; }
  XmlDom::XmlElement results(const XmlDom::XmlElement&) override { return {}; }
  std::string getTermColor(const std::string& termID) override { return termID == "1" ? "#cc0000" : "#0000cc"; }
  std::shared_ptr<platform::ScriptHostObject> scriptObject() override { return shared_from_this(); }
  const platform::ScriptClass& scriptClass() const override;

  // The status the agent reports, told to its delegate as the real agent
  // does (none when it has none).
  void report(std::int32_t status) {
    status_ = status;
    if (delegate_ != nullptr) delegate_->searchAgentDidChangeStatus(*this, status);
  }
  // A resource's results arrive.
  void arrive(const std::string& resourceID, std::vector<ScriptedResult> rows, std::int32_t hits) {
    auto& kept = resources[resourceID];
    kept.insert(kept.end(), rows.begin(), rows.end());
    totalHits_ += hits;
    if (delegate_ != nullptr) {
      delegate_->searchAgentResultsForResource(*this, resourceID, static_cast<std::int32_t>(kept.size()), hits,
                                               totalHits_);
    }
  }
  void complete() {
    if (delegate_ != nullptr) delegate_->searchAgentComplete(*this);
  }

  std::map<std::string, std::vector<ScriptedResult>> resources;
  std::vector<std::string> calls;
  // Runs once at the page's next GetResultResources (the agent's loop
  // turning while the page reads).
  std::function<void()> onRead;
  // Each GetResultData: "<resource> <start>+<count>".
  std::vector<std::string> dataReads;

 private:
  searchui::SearchAgentDelegate* delegate_ = nullptr;
  std::int32_t status_ = 0;
  std::int32_t totalHits_ = 0;
};

inline const platform::ScriptClass& ScriptedAgent::scriptClass() const {
  using platform::ScriptHostObject;
  using platform::ScriptValue;
  static const platform::ScriptMethod kMethods[] = {
      {"GetResultResources", 0,
       [](ScriptHostObject& self, std::span<const ScriptValue>) {
         if (auto hook = std::move(static_cast<ScriptedAgent&>(self).onRead)) hook();
         std::vector<std::string> ids;
         for (const auto& [id, rows] : static_cast<ScriptedAgent&>(self).resources) ids.push_back(id);
         return ScriptValue::hostObject(std::make_shared<VStrings>(std::move(ids)));
       }},
      {"GetResourceResultCount", 1,
       [](ScriptHostObject& self, std::span<const ScriptValue> arguments) {
         auto& resources = static_cast<ScriptedAgent&>(self).resources;
         const auto found = resources.find(arguments[0].asString());
         return ScriptValue::number(found == resources.end() ? 0.0 : static_cast<double>(found->second.size()));
       }},
      {"GetResultData", 4,
       [](ScriptHostObject& self, std::span<const ScriptValue> arguments) {
         auto& agent = static_cast<ScriptedAgent&>(self);
         const auto* names = arguments[1].hostObjectAs<VStrings>();
         const auto& rows = agent.resources[arguments[0].asString()];
         const auto start = static_cast<std::size_t>(arguments[2].asNumber());
         const auto count = static_cast<std::size_t>(arguments[3].asNumber());
         agent.dataReads.push_back(arguments[0].asString() + " " + std::to_string(start) + "+" + std::to_string(count));
         std::vector<std::string> values;
         for (std::size_t i = start; i < rows.size() && i < start + count; ++i) {
           for (const std::string& name : names->items) {
             const ScriptedResult& row = rows[i];
             if (name == "article")
               values.push_back(row.article);
             else if (name == "score")
               values.push_back(std::to_string(row.score));
             else if (name == "reference")
               values.push_back(row.reference);
             else if (name == "title")
               values.push_back(row.title);
             else if (name == "hits")
               values.push_back(row.hit);
             else if (name == "term-ids")
               values.push_back(row.terms);
             else
               values.push_back("");
           }
         }
         return ScriptValue::hostObject(std::make_shared<VStrings>(std::move(values)));
       }},
      {"GetTermColor", 1,
       [](ScriptHostObject& self, std::span<const ScriptValue> arguments) {
         return ScriptValue::string(static_cast<ScriptedAgent&>(self).getTermColor(arguments[0].asString()));
       }},
  };
  static const platform::ScriptClass kClass{"ScriptedAgent", kMethods, {}};
  return kClass;
}

// A page that records every call it gets ("OnResultsChanged(3,5)") in
// `calls`, answering the navigation questions with `answerPrevious` and
// `answerNext` (script values as text).
inline const char* kRecordingPage = R"(
var calls = [];
var answerPrevious = 0, answerNext = 0;
// A call made while another is still running is marked "nested".
var depth = 0;
var onChanged = null;
function record(name, args) {
  calls.push((depth > 0 ? 'nested ' : '') + name + '(' + Array.prototype.slice.call(args).join(',') + ')');
}
var SearchUI = {
  OnResultsChanged: function () {
    record('OnResultsChanged', arguments);
    ++depth;
    try { if (onChanged) onChanged(); } finally { --depth; }
  },
  OnGoToNextResult: function () { record('OnGoToNextResult', arguments); },
  OnGoToPreviousResult: function () { record('OnGoToPreviousResult', arguments); },
  CanGoToNextResult: function () { return answerNext; },
  CanGoToPreviousResult: function () { return answerPrevious; },
  SetResultsView: function () { record('SetResultsView', arguments); },
  SetResultsSortMethod: function () { record('SetResultsSortMethod', arguments); }
};
function DisplayResources() { record('DisplayResources', arguments); }
)";

// The window, running `scripts` in each page it loads.
class ScriptedResultsWindow final : public reports::VSearchResultsReportController {
 public:
  ScriptedResultsWindow(reports::ReportServices services, reports::SearchResultsServices results,
                        std::shared_ptr<bridge::Report> report, shell::VVestamarParameters parameters,
                        std::vector<std::string> scripts)
      : VSearchResultsReportController(std::move(services), std::move(results), std::move(report),
                                       std::move(parameters), 2),
        scripts_(std::move(scripts)) {}

  std::vector<std::string> scriptFailures;

 protected:
  void windowScriptObjectAvailable(platform::ScriptEngine& engine) override {
    VSearchResultsReportController::windowScriptObjectAvailable(engine);
    for (const std::string& script : scripts_) {
      const platform::ScriptResult ran = engine.evaluate(script, "page.js");
      if (ran.failed()) scriptFailures.push_back(ran.failure().message);
    }
  }

 private:
  std::vector<std::string> scripts_;
};

// What the page's Application reaches: parameter sets, the commands run and
// resource titles.
class ResultsNeighbours final : public bridge::ApplicationNeighbours {
 public:
  ScriptObject createParameters() override { return std::make_shared<shell::VVestamarParameters>(); }
  bool executeCommand(const platform::ScriptValue& parameters) override {
    const auto* set = parameters.hostObjectAs<shell::VVestamarParameters>();
    if (set == nullptr) return false;
    commands.push_back(*set);
    return true;
  }
  std::vector<shell::VVestamarParameters> commands;
};

// The shipped results page's scripts (the kit and SearchResults.js), then
// its start for the report ("SearchResults.start(false)").
inline std::vector<std::string> ResultsPageScripts(bool bible) {
  const std::filesystem::path shell = ShippedSystemData() / "Shell";
  return {readFileText(shell / "Kit" / "kit.js"), readFileText(shell / "Reports" / "SearchResults.js"),
          std::string("SearchResults.start(") + (bible ? "true" : "false") + ");"};
}

}  // namespace vestamar::test
