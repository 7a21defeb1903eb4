// Fakes of what the executor's window verbs reach: the reports (report
// windows by class, the information window), the page application object's
// named files, WordLink and the menus' home page (verb_fixture.h registers
// them beside the executor). No test framework: the fuzz programs use them
// too.
#pragma once

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "frontend/bridge.h"
#include "frontend/registry.h"
#include "frontend/reports.h"
#include "platform/main_thread.h"
#include "platform/ui/menu_model.h"
#include "platform/ui/menu_validator.h"
#include "shell/executor_fakes.h"
#include "shell/menus/window_openers.h"
#include "shell/tips/tip_controller.h"
#include "support/captured_log.h"

namespace vestamar::test {

// A report window that records its calls under its window key.
class FakeReportController : public frontend::WindowController, public reports::ReportWindow {
 public:
  // The trace is borrowed and may be null, in which case calls are dropped. FakeReports passes its
  // own `calls`, so a controller must not be called after the FakeReports that made it is gone.
  explicit FakeReportController(Trace* trace) : trace_(trace) {}
  frontend::WindowKind windowKind() const override { return frontend::WindowKind::kReport; }
  void setWindowKey(const std::string& key) override { key_ = key; }
  const std::string& windowKey() const override { return key_; }
  // With no window to hand out, showing is seen through the traced calls instead.
  platform::ui::Window* window() override { return nullptr; }
  void showWindow() override { note("showWindow"); }
  void makeWindowKeyAndOrderFront() override { note("makeWindowKeyAndOrderFront"); }
  void showContextMenu(const shell::VVestamarParameters& parameters) override {
    note("showContextMenu " + parameters.render());
  }
  void showVisualCue(const std::string& type, platform::ViewPoint point) override {
    // The casts cut the coordinates to whole numbers, so 3.9,4.0 is traced as "3,4" and not with
    // the six decimals std::to_string gives a double.
    note("showVisualCue " + type + " " + std::to_string(static_cast<int>(point.x)) + "," +
         std::to_string(static_cast<int>(point.y)));
  }

 private:
  // A line is the key, a space and the call, as "window3 showWindow". Calls made before
  // setWindowKey therefore start with the bare space.
  void note(const std::string& call) {
    if (trace_ != nullptr) trace_->push_back(key_ + " " + call);
  }
  Trace* trace_;
  std::string key_;
};

// Visibility is whatever the test sets: showWindow does not change it. `shown` grows with each
// setParameters until the test clears it.
class FakeInformationWindow : public reports::InformationWindow {
 public:
  void setParameters(const shell::VVestamarParameters& parameters) override { shown.push_back(parameters.render()); }
  bool isVisible() const override { return visible; }
  void showWindow() override {}
  std::vector<std::string> shown;
  bool visible = false;
};

// Makes report windows of the classes in `built`; every request is traced.
class FakeReports : public reports::Reports {
 public:
  std::shared_ptr<frontend::WindowController> makeReportWindowController(const std::string& className,
                                                                         std::shared_ptr<bridge::Report> report,
                                                                         const shell::VVestamarParameters& parameters,
                                                                         int windowType) override {
    // Traced before the class is looked up, so a refused request leaves a line too. The report is
    // read here and must not be null.
    calls.push_back("make " + className + " type " + std::to_string(windowType) + " page " + report->reportPath() +
                    " " + parameters.render());
    if (built.count(className) == 0) return nullptr;
    // The controller writes into this object's `calls`, so window calls and make requests stand in
    // one trace in the order they happened. `made` shares ownership, keeping the controller
    // readable after the caller has let go of it.
    auto controller = std::make_shared<FakeReportController>(&calls);
    made.push_back(controller);
    return controller;
  }
  reports::InformationWindow* informationWindow() override { return &info; }

  // A class name outside this set gets a null controller; a test changes the set to try either
  // outcome.
  std::set<std::string> built{"VParallelBibleVersionsController", "VSearchResultsReportController"};
  Trace calls;
  std::vector<std::shared_ptr<FakeReportController>> made;
  FakeInformationWindow info;
};

class FakeReport : public bridge::Report {
 public:
  FakeReport(std::string name, std::string path) : name_(std::move(name)), path_(std::move(path)) {}
  const std::string& reportName() const override { return name_; }
  const std::string& reportPath() const override { return path_; }
  void setReportName(std::string name) override { name_ = std::move(name); }
  void setReportPath(std::string path) override { path_ = std::move(path); }
  const platform::ScriptClass& scriptClass() const override {
    // Static because a reference is returned: it has to outlive the call, and all instances can
    // share it.
    static const platform::ScriptClass kClass{"FakeReport", {}, {}};
    return kClass;
  }

 private:
  std::string name_;
  std::string path_;
};

// The page application object's named-file table, and nothing else.
class FakePageApplication : public bridge::Application {
 public:
  std::optional<std::string> pathForNamedFile(const std::string& name) const override {
    auto at = files.find(name);
    if (at == files.end()) return std::nullopt;
    return at->second;
  }
  std::shared_ptr<bridge::UserPreferences> userPreferences(const std::string&) override { return nullptr; }
  // Makes a new report on each call, so two requests for the same name give separate objects. The
  // path is taken as given and not looked up in `files`.
  std::shared_ptr<bridge::Report> makeReport(std::string name, std::string path) const override {
    return std::make_shared<FakeReport>(std::move(name), std::move(path));
  }
  void windowControllerActivated(frontend::WindowController&) override {}
  void windowControllerClosed(frontend::WindowController&) override {}
  std::vector<frontend::WindowController*> recentWindowControllers() const override { return {}; }
  void processAllCallSoons() override {}
  std::vector<std::string> getAssociatedResources(const std::string&, const std::string& resourceID,
                                                  int* index) override {
    // A null `index` means the caller does not want the position. Otherwise it gets the first
    // match, or -1 if the resource is not listed: with parallels A and B, asking for B gives 1.
    // The whole list is returned either way.
    if (index != nullptr) {
      auto at = std::find(parallels.begin(), parallels.end(), resourceID);
      *index = at == parallels.end() ? -1 : static_cast<int>(at - parallels.begin());
    }
    return parallels;
  }
  const platform::ScriptClass& scriptClass() const override {
    static const platform::ScriptClass kClass{"FakeApplication", {}, {}};
    return kClass;
  }

  std::map<std::string, std::string> files{{"ReportParallelVerses", "Reports/ParallelVerses.html"},
                                           {"SearchResultsBible", "Reports/SearchResults.html"},
                                           {"AboutResource", "Reports/AboutResource.html"},
                                           {"Unlisted", "Reports/Unlisted.html"}};
  std::vector<std::string> parallels;
};

// WordLink over tables; wordLink() can be held until released. Safe from
// any thread.
class FakeWordLinkHandler : public bridge::WordLinkHandler {
 public:
  std::optional<bridge::WordLinkDataType> dataTypeForReference(const std::string& reference) override {
    std::lock_guard lock(mutex_);
    // The key is the text before the first dot: "bible.43.3.16" looks up "bible". Without a dot,
    // find gives npos and the whole reference is the key.
    auto at = types.find(reference.substr(0, reference.find('.')));
    if (at == types.end()) return std::nullopt;
    return at->second;
  }
  std::optional<std::string> getExecuteCommandForReference(const std::string& reference,
                                                           const std::string& verb) override {
    std::lock_guard lock(mutex_);
    auto at = verbs.find(verb);
    if (at == verbs.end()) return std::nullopt;
    // The table holds the start of the command and the reference is appended unescaped: "info"
    // with strongs+g.25 becomes "info|ref=strongs+g.25". The reference's own type is not
    // consulted.
    return at->second + "|ref=" + reference;
  }
  std::vector<shell::VVestamarParameters> wordLink(const std::string& reference, const shell::VVestamarParameters&,
                                                   int count, const std::vector<std::string>& preferred,
                                                   const std::shared_ptr<shell::JobCallback>& job) override {
    // A unique_lock, because the wait below must let go of the mutex; otherwise release() and the
    // other methods would block while a job is held.
    std::unique_lock lock(mutex_);
    std::string call = "wordLink " + reference + " count " + std::to_string(count);
    for (const std::string& id : preferred) call += " prefer " + id;
    calls.push_back(call);
    // Counted before the hold, so waitForStarted can see a job that is still being held.
    ++started;
    changed_.notify_all();
    // Held: waits for the release or the user's cancel, as the real one
    // polls its job.
    while (hold && job->jobStatus() == shell::JobCallback::kRunning)
      changed_.wait_for(lock, std::chrono::milliseconds(5));
    // Checked whether or not the job was held, so one cancelled beforehand also ends empty. The
    // job is used without a null test and must be given.
    if (job->jobStatus() == shell::JobCallback::kCancelled) {
      calls.push_back("cancelled " + reference);
      return {};
    }
    // `count` and the preferred resources are only recorded; they neither limit nor reorder the
    // results.
    std::vector<shell::VVestamarParameters> found;
    for (const std::string& result : results) found.emplace_back(result);
    return found;
  }
  std::vector<bridge::WordLinkDataType> sortedDataTypes() override {
    std::lock_guard lock(mutex_);
    std::vector<bridge::WordLinkDataType> all;
    // The map's order makes the list sorted by key.
    for (const auto& [name, type] : types) all.push_back(type);
    return all;
  }
  std::optional<std::string> defaultBibleResourceID() override {
    std::lock_guard lock(mutex_);
    return defaultBible;
  }
  void setDefaultBibleResourceID(const std::string& resourceID) override {
    std::lock_guard lock(mutex_);
    defaultBible = resourceID;
  }
  void release() {
    std::lock_guard lock(mutex_);
    // Lets all held jobs go on, and later ones run straight through until a test sets `hold`
    // again.
    hold = false;
    changed_.notify_all();
  }
  // Waits until `n` WordLinks have begun, serving the main thread meanwhile
  // (the workers read the windows through it first).
  bool waitForStarted(int n) {
    // The deadline turns a worker that does not start into a false result instead of a test that
    // hangs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    platform::MainThread::waitUntil([&] {
      // The lock is taken inside the condition and not around the wait, since the workers need the
      // same mutex to count themselves.
      std::lock_guard lock(mutex_);
      return started >= n || std::chrono::steady_clock::now() > deadline;
    });
    // Read again because the wait also ends at the deadline. `n` is a total since the object was
    // made, not since the last wait.
    std::lock_guard lock(mutex_);
    return started >= n;
  }
  std::vector<std::string> callsSoFar() {
    // Returns a copy, as workers may still be appending to `calls`.
    std::lock_guard lock(mutex_);
    return calls;
  }

  // Keyed by the part of a reference before its first dot. These public fields are guarded only
  // inside the methods, so a test should fill them before workers run.
  std::map<std::string, bridge::WordLinkDataType> types;
  std::optional<std::string> defaultBible;
  std::map<std::string, std::string> verbs;
  std::vector<std::string> results;
  // Cancelling a job does not signal `changed_`, so a held wordLink wakes every 5 ms to look at
  // the job's status.
  bool hold = false;
  int started = 0;
  std::vector<std::string> calls;

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
};

// Of the menu's actions only openHomePage leaves a trace; the others do nothing.
class FakeMainMenu : public shell::MainMenu {
 public:
  platform::ui::MenuValidator& menuBar() override { return validator_; }
  void setPreviousSubmenu(std::shared_ptr<platform::ui::Menu>) override {}
  void setNextSubmenu(std::shared_ptr<platform::ui::Menu>) override {}
  void setBackSubmenu(std::shared_ptr<platform::ui::Menu>) override {}
  void setForwardSubmenu(std::shared_ptr<platform::ui::Menu>) override {}
  void setActiveIndexSubmenu(std::shared_ptr<platform::ui::Menu>) override {}
  void setLinkSubmenu(std::shared_ptr<platform::ui::Menu>) override {}
  void openSearchForResource(const std::string&, const std::string&) override {}
  void openSearchWithSearchTerm(const std::string&) override {}
  void openHomePage() override { calls.push_back("openHomePage"); }
  void openInformationWindow() override {}
  Trace calls;

 private:
  // Must stay declared before `validator_`, which is constructed from it; members are initialized
  // in the order of declaration.
  platform::ui::MenuModel model_;
  platform::ui::MenuValidator validator_{model_, [] { return std::vector<platform::ui::MenuTarget*>(); }};
};

// Renders the fixture's references as a reader sees them.
class RenderingDataTypeManager : public FakeDataTypeManager {
 public:
  std::string render(const std::string& reference, const std::string& language, const std::string& style) override {
    calls.push_back("render " + reference + " " + language + " " + style);
    // Two references have a readable form and others come back unchanged. Only the style "long"
    // adds the suffix: bible.1.1.1 gives "Genesis 1:1 (long)".
    std::string text = reference == "bible.43.3.16" ? "John 3:16"
                       : reference == "bible.1.1.1" ? "Genesis 1:1"
                                                    : reference;
    return style == "long" ? text + " (long)" : text;
  }
};

// The executor's lines of a captured log but its "Executing command" notes.
inline std::vector<std::string> problemLines(const CapturedLog& log) {
  // The filter goes by the level at the start of the line, so every line beginning with "INFO " is
  // dropped, whatever it says.
  std::vector<std::string> lines;
  for (std::string& line : executorLines(log))
    if (line.rfind("INFO ", 0) != 0) lines.push_back(std::move(line));
  return lines;
}

// A trace line with its window key ("window3 …") as "window …".
inline std::string withoutWindowNumber(const std::string& line) {
  // Starts just past the six letters of "window": "window12 showWindow" becomes "window
  // showWindow", letting a test compare traces without knowing the number. Lines that begin
  // otherwise are returned unchanged.
  std::size_t digits = 6;
  if (line.rfind("window", 0) != 0) return line;
  while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits])) != 0) ++digits;
  return "window" + line.substr(digits);
}

}  // namespace vestamar::test
