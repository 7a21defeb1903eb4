// The search dialogs' surroundings in tests: a results window whose agent
// records the queries it is given, the application's open windows and search
// target, a command executor whose results reports open such a window, and
// help that records its anchors.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/reports.h"
#include "frontend/searchui.h"
#include "frontend/shell.h"
#include "frontend/window_controller.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "reswindow/search_windows_fake.h"

namespace search_dialog_testing {

// Runs a dialog (`display`) with the user's steps done inside its modal
// run; the steps end it, else a failed test would never return.
inline void RunWithSteps(platform::ui::FakeToolkit& toolkit, const std::function<void()>& display,
                         std::function<void()> steps) {
  using namespace std::chrono_literals;
  toolkit.fakeLoop().after(120ms, std::move(steps));
  toolkit.fakeLoop().after(10s, [&toolkit] {
    if (toolkit.abortModal()) ADD_FAILURE() << "the steps left the dialog open";
  });
  display();
  EXPECT_EQ(toolkit.modalWindow(), nullptr);
}

// Keeps every query it is given, as XML text.
class RecordingAgent final : public searchui::SearchAgent {
 public:
  void setQuery(const XmlDom::XmlElement& query) override {
    queries.emplace_back(query.IsNull() ? "" : query.GetXml().chars());
  }
  void startSearch() override { ++starts; }
  std::int64_t totalResultCount() const override { return 0; }
  XmlDom::XmlElement results(const XmlDom::XmlElement&) override { return {}; }
  std::string getTermColor(const std::string&) override { return "#000000"; }

  std::vector<std::string> queries;
  int starts = 0;
};

class RecordingResultsWindow final : public frontend::WindowController, public reports::SearchResultsWindow {
 public:
  frontend::WindowKind windowKind() const override { return frontend::WindowKind::kOther; }
  void setWindowKey(const std::string& key) override { key_ = key; }
  const std::string& windowKey() const override { return key_; }
  platform::ui::Window* window() override { return nullptr; }
  void showWindow() override {}
  void makeWindowKeyAndOrderFront() override {}

  int searchStyle() const override { return style; }
  void setSearchStyle(int value) override { style = value; }
  searchui::SearchAgent* searchAgent() override { return &agent; }
  void reloadStandardHTML() override { ++reloads; }
  void reloadBibleHTML() override { ++bibleReloads; }
  bool canGoPrevious() const override { return false; }
  bool canGoNext() const override { return false; }
  void previousSearchResult() override {}
  void nextSearchResult() override {}

  RecordingAgent agent;
  int style = 0;
  int reloads = 0;       // of the standard page
  int bibleReloads = 0;  // of the Bible page

 private:
  std::string key_;
};

class OpenWindows final : public reswindow_testing::FakeAppController {
 public:
  std::vector<std::string> listOfOpenResourceIDs() override { return open; }
  frontend::WindowController* searchTarget() override { return target; }
  frontend::WindowController* frontWindowController() override { return front; }

  std::vector<std::string> open;
  frontend::WindowController* target = nullptr;
  frontend::WindowController* front = nullptr;
};

// A results report command brings a new results window to the front, unless
// told to leave the front as it is.
class Executor final : public shell::CommandExecutor {
 public:
  explicit Executor(OpenWindows& windows) : windows_(windows) {}
  bool executeCommand(const shell::VVestamarParameters&) override { return false; }
  bool executeCommandString(std::string_view command) override {
    commands.emplace_back(command);
    if (opensResults && command.starts_with("report|name=SearchResults")) {
      opened = std::make_unique<RecordingResultsWindow>();
      windows_.front = opened.get();
    }
    return true;
  }
  platform::ViewPoint latestContextualClickPoint() const override { return {-1, -1}; }

  std::vector<std::string> commands;
  bool opensResults = true;
  std::unique_ptr<RecordingResultsWindow> opened;

 private:
  OpenWindows& windows_;
};

class RecordingHelp final : public shell::Help {
 public:
  void openHelpAnchor(std::string_view anchor) override { anchors.emplace_back(anchor); }
  std::vector<std::string> anchors;
};

}  // namespace search_dialog_testing
