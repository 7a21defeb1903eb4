// A search results window as the code that starts searches sees it: a
// window of the results kind whose agent is the test's; a reload is told to
// the test.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "frontend/reports.h"
#include "frontend/searchui.h"
#include "frontend/window_controller.h"

namespace vestamar::test {

class ResultsWindowDouble : public frontend::WindowController, public reports::SearchResultsWindow {
 public:
  explicit ResultsWindowDouble(searchui::SearchAgent* agent, std::string key = "results")
      : agent_(agent), key_(std::move(key)) {}

  frontend::WindowKind windowKind() const override { return frontend::WindowKind::kSearchResults; }
  void setWindowKey(const std::string& key) override { key_ = key; }
  const std::string& windowKey() const override { return key_; }
  platform::ui::Window* window() override { return nullptr; }
  void showWindow() override {}
  void makeWindowKeyAndOrderFront() override {}

  int searchStyle() const override { return 1; }
  searchui::SearchAgent* searchAgent() override { return agent_; }
  void reloadStandardHTML() override {
    if (onReload) onReload();
  }
  bool canGoPrevious() const override { return false; }
  bool canGoNext() const override { return false; }
  void previousSearchResult() override {}
  void nextSearchResult() override {}

  std::function<void()> onReload;

 private:
  searchui::SearchAgent* agent_;
  std::string key_;
};

}  // namespace vestamar::test
