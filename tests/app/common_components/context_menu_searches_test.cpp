// Searches started from context menus and the search dialogs, run by the
// program's own agents over the sample library: the report menu's search of
// every resource for John 3:16 finds the verse in both Bibles, the search
// gadget's "love" over the KJV finds the verses that hold the word, and the
// basic search's "lemma:G0025" the verses of Strong's G25.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/xml/xml_dom.h"
#include "frontend/registry.h"
#include "frontend/reports.h"
#include "frontend/results_window_double.h"
#include "frontend/searchui.h"
#include "frontend/window_controller.h"
#include "program_fixture.h"
#include "reports/report_context_menu.h"
#include "searchui/love_and_world_oracle.h"
#include "searchui/query_document_builder.h"
#include "searchui/search_gadget.h"
#include "support/files.h"

namespace program_testing {
namespace {

// A search that runs at once on a program agent.
class SynchronousAgent final : public searchui::SearchAgent {
 public:
  SynchronousAgent() : real(frontend::implementation<searchui::SearchWindows>().makeSearchAgent(nullptr)) {}
  void setQuery(const XmlDom::XmlElement& query) override { real->setQuery(query); }
  void startSearch() override { real->runSynchronousSearch(); }
  std::int64_t totalResultCount() const override { return real->totalResultCount(); }
  XmlDom::XmlElement results(const XmlDom::XmlElement& root) override { return real->results(root); }
  std::string getTermColor(const std::string& id) override { return real->getTermColor(id); }

  // Each resource that reported, with the references of its results,
  // sorted.
  std::vector<std::string> found() {
    std::vector<std::string> lines;
    for (const std::string& id : real->getResultResources()) {
      std::string line = id + ":";
      const std::int32_t count = real->getResourceResultCount(id);
      const std::vector<std::string> data = real->getResultData(id, {"reference"}, 0, count);
      for (const std::string& reference : std::set<std::string>(data.begin(), data.end())) line += " " + reference;
      lines.push_back(line);
    }
    return lines;
  }

  std::shared_ptr<searchui::SearchAgent> real;
};

TEST(ContextMenuSearches, SearchAllFindsJohn316InBothBibles) {
  ProgramInProcess program;
  ASSERT_TRUE(frontend::isRegistered<bridge::DataTypeManager>());
  SynchronousAgent agent;
  vestamar::test::ResultsWindowDouble results(&agent);
  reports::ReportContextMenuServices services;
  services.dataTypes = [] { return &frontend::implementation<bridge::DataTypeManager>(); };
  services.resultsWindowForSearch = [&results]() -> reports::SearchResultsWindow* { return &results; };
  services.installedResourceIDs = [] {
    return std::vector<std::string>{"SAMPLE:KJV", "SAMPLE:WEB", "SAMPLE:StrongsGreek"};
  };
  reports::ReportContextMenu menu(services);
  menu.performContextSelectedRefSearchAll("bible.64.3.16");
  EXPECT_EQ(agent.found(), (std::vector<std::string>{"SAMPLE:KJV: bible.64.3.16", "SAMPLE:WEB: bible.64.3.16"}));
}

TEST(ContextMenuSearches, TheGadgetsWordSearchFindsTheVersesThatHoldIt) {
  ProgramInProcess program;
  SynchronousAgent agent;
  vestamar::test::ResultsWindowDouble results(&agent);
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
  EXPECT_EQ(agent.found(), std::vector<std::string>{expected});
}

// The translation writes "lemma:" as an alias of the field; the KJV's
// metadata lists no fields, and the alias must still name the field.
TEST(ContextMenuSearches, TheBasicSearchsLemmaFindsTheVersesOfItsStrongsNumber) {
  ProgramInProcess program;
  SynchronousAgent agent;
  const std::string osis =
      vestamar::test::readFileText(std::filesystem::path(VESTAMAR_TEST_DATA_DIR) / "kjv" / "excerpt.osis.xml");
  const std::set<std::string> g25 = vestamar::test::StrongsVersesFromOracle(osis, 'G', 25);
  ASSERT_FALSE(g25.empty());
  std::string expected = "SAMPLE:KJV:";
  for (const std::string& verse : g25) expected += " " + verse;
  for (const char* text : {"lemma:G0025", "lemma:g0025"}) {
    SCOPED_TRACE(text);
    agent.setQuery(searchui::BuildBasicSearchQuery(text, {"SAMPLE:KJV"}));
    agent.startSearch();
    EXPECT_EQ(agent.found(), std::vector<std::string>{expected});
  }
}

}  // namespace
}  // namespace program_testing
