// Searches started from context menus, run by the program's own agents over
// the sample library: the report menu's search of every resource for John
// 3:16 finds the verse in both Bibles, and the search gadget's "love" over
// the KJV finds the verses that hold the word.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/xml/xml_dom.h"
#include "frontend/registry.h"
#include "frontend/reports.h"
#include "frontend/searchui.h"
#include "frontend/window_controller.h"
#include "program_fixture.h"
#include "reports/report_context_menu.h"
#include "searchui/love_and_world_oracle.h"
#include "searchui/search_gadget.h"
#include "support/files.h"

namespace program_testing {
namespace {

// A results window whose search runs at once on a program agent.
class SynchronousResults final : public frontend::WindowController, public reports::SearchResultsWindow {
 public:
  class Agent final : public searchui::SearchAgent {
   public:
    explicit Agent(std::shared_ptr<searchui::SearchAgent> real) : real(std::move(real)) {}
    void setQuery(const XmlDom::XmlElement& query) override { real->setQuery(query); }
    void startSearch() override { real->runSynchronousSearch(); }
    std::int64_t totalResultCount() const override { return real->totalResultCount(); }
    XmlDom::XmlElement results(const XmlDom::XmlElement& root) override { return real->results(root); }
    std::string getTermColor(const std::string& id) override { return real->getTermColor(id); }
    std::shared_ptr<searchui::SearchAgent> real;
  };

  SynchronousResults() : agent(frontend::implementation<searchui::SearchWindows>().makeSearchAgent(nullptr)) {}
  frontend::WindowKind windowKind() const override { return frontend::WindowKind::kSearchResults; }
  void setWindowKey(const std::string& key) override { key_ = key; }
  const std::string& windowKey() const override { return key_; }
  platform::ui::Window* window() override { return nullptr; }
  void showWindow() override {}
  void makeWindowKeyAndOrderFront() override {}
  int searchStyle() const override { return 1; }
  searchui::SearchAgent* searchAgent() override { return &agent; }
  bool canGoPrevious() const override { return false; }
  bool canGoNext() const override { return false; }
  void previousSearchResult() override {}
  void nextSearchResult() override {}

  // Each resource that reported, with the references of its results.
  std::vector<std::string> found() {
    std::vector<std::string> lines;
    for (const std::string& id : agent.real->getResultResources()) {
      std::string line = id + ":";
      const std::int32_t count = agent.real->getResourceResultCount(id);
      for (const std::string& reference : agent.real->getResultData(id, {"reference"}, 0, count))
        line += " " + reference;
      lines.push_back(line);
    }
    return lines;
  }

  Agent agent;

 private:
  std::string key_ = "results";
};

TEST(ContextMenuSearches, SearchAllFindsJohn316InBothBibles) {
  ProgramInProcess program;
  ASSERT_TRUE(frontend::isRegistered<bridge::DataTypeManager>());
  SynchronousResults results;
  reports::ReportContextMenuServices services;
  services.dataTypes = [] { return &frontend::implementation<bridge::DataTypeManager>(); };
  services.resultsWindowForSearch = [&results]() -> reports::SearchResultsWindow* { return &results; };
  services.installedResourceIDs = [] {
    return std::vector<std::string>{"SAMPLE:KJV", "SAMPLE:WEB", "SAMPLE:StrongsGreek"};
  };
  reports::ReportContextMenu menu(services);
  menu.performContextSelectedRefSearchAll("bible.64.3.16");
  EXPECT_EQ(results.found(), (std::vector<std::string>{"SAMPLE:KJV: bible.64.3.16", "SAMPLE:WEB: bible.64.3.16"}));
}

TEST(ContextMenuSearches, TheGadgetsWordSearchFindsTheVersesThatHoldIt) {
  ProgramInProcess program;
  SynchronousResults results;
  reports::ResultsWindowFinder finder;
  finder.searchTarget = [&results]() -> frontend::WindowController* { return &results; };
  searchui::VSearchGadget gadget(finder);
  gadget.addSearchTarget("SAMPLE:KJV");
  gadget.setSearchString("love");
  gadget.start();
  // The excerpt's verses whose words stem as "love" does ("loved" too).
  const vestamar::test::LoveFound oracle = vestamar::test::LoveFromOracle(
      vestamar::test::readFileText(std::filesystem::path(VESTAMAR_TEST_DATA_DIR) / "kjv" / "excerpt.osis.xml"));
  ASSERT_FALSE(oracle.verses.empty());
  std::string expected = "SAMPLE:KJV:";
  for (const std::string& verse : oracle.verses) expected += " " + verse;
  EXPECT_EQ(results.found(), std::vector<std::string>{expected});
}

}  // namespace
}  // namespace program_testing
