// The reference and topic browsers in the program over the sample library:
// the program's own agents, data types and WordLink search the imported
// excerpts, checked against the importer's oracle.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "frontend/registry.h"
#include "frontend/shell.h"
#include "kjvimport/kjv_oracle.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_table_view.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/ui/menu_validator.h"
#include "program_fixture.h"
#include "searchui/agent/search_agent.h"
#include "shell/workspaces/workspace_controller.h"
#include "shell/workspaces/workspace_file.h"
#include "support/files.h"

namespace program_testing {
namespace {

using namespace std::chrono_literals;
using Rows = std::vector<std::string>;

// Turns the program's loop until the search is over (60 s at most).
template <class Browser, class Searching>
bool WaitForSearch(ProgramInProcess& program, Browser& browser, Searching searching) {
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (std::chrono::steady_clock::now() < deadline) {
    program.toolkit().fakeLoop().advance(100ms);
    if (!(browser.*searching)()) return true;
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

searchui::VSearchWindows& Windows() {
  return dynamic_cast<searchui::VSearchWindows&>(frontend::implementation<searchui::SearchWindows>());
}

TEST(ProgramBrowsers, AStrongsNumberIsFoundInTheOraclesKjvVersesAndInTheDictionary) {
  ProgramInProcess program;
  ASSERT_TRUE(Windows().openReferenceBrowser("G25"));
  searchui::VReferenceBrowserController& browser = *Windows().referenceBrowser();
  platform::ui::FakeWindow& panel = program.toolkit().window("referenceBrowserPanel");
  platform::ui::FakeControl& types = panel.fakeControl("typePopup");
  const Rows titles = types.rows();
  const auto greek = std::find(titles.begin(), titles.end(), "Strong's Greek");
  ASSERT_NE(greek, titles.end()) << ::testing::PrintToString(titles);
  types.clickRow(static_cast<int>(greek - titles.begin()));
  ASSERT_TRUE(panel.fakeControl("searchButton").isEnabled());
  panel.fakeControl("searchButton").click({1, 1});
  ASSERT_TRUE(WaitForSearch(program, browser, &searchui::VReferenceBrowserController::isSearching));

  const auto oracle = vestamar::kjvimport::Oracle::Scan(
      vestamar::test::readFileText(std::filesystem::path(VESTAMAR_TEST_DATA_DIR) / "kjv" / "excerpt.osis.xml"));
  const auto& verses = oracle.Strongs().at({'G', 25});
  ASSERT_FALSE(verses.empty());
  Rows kjv, dictionary;
  for (const std::string& row : panel.fakeControl("resultsTable").fakeTable()->shownRows()) {
    if (row.ends_with(" (King James Version)")) kjv.push_back(row);
    if (row.ends_with(" (Strong's Greek Dictionary)")) dictionary.push_back(row);
  }
  EXPECT_EQ(dictionary, Rows{"G0025 ἀγαπάω [G0025] (Strong's Greek Dictionary)"});
  ASSERT_EQ(kjv.size(), verses.size()) << ::testing::PrintToString(kjv);
  // Each verse's chapter and verse ("John.3.16": "3:16") in its row, in order.
  for (std::size_t i = 0; i < verses.size(); ++i) {
    const std::string id = oracle.VerseIds()[verses[i]];
    const std::size_t dot = id.find('.');
    std::string place = id.substr(dot + 1);
    place[place.find('.')] = ':';
    EXPECT_NE(kjv[i].find(place + "] "), std::string::npos) << kjv[i] << " for " << id;
  }
}

TEST(ProgramBrowsers, AHeadwordsBeginningListsItsTopicsAndTheChosenOnesArticle) {
  ProgramInProcess program;
  ASSERT_TRUE(Windows().openTopicBrowser("ἀγα"));
  searchui::VTopicBrowserController& browser = *Windows().topicBrowser();
  platform::ui::FakeWindow& panel = program.toolkit().window("topicBrowserPanel");
  panel.fakeControl("searchButton").click({1, 1});
  ASSERT_TRUE(WaitForSearch(program, browser, &searchui::VTopicBrowserController::isSearchingTopics));
  platform::ui::FakeTableView& topics = *panel.fakeControl("topicTable").fakeTable();
  ASSERT_EQ(topics.shownRows(), (Rows{"ἀγάπη", "ἀγαπάω"}));
  topics.clickRow(1);
  ASSERT_TRUE(WaitForSearch(program, browser, &searchui::VTopicBrowserController::isSearchingArticles));
  platform::ui::FakeTableView& articles = *panel.fakeControl("articleTable").fakeTable();
  ASSERT_EQ(articles.shownRows(), Rows{"G0025 ἀγαπάω (Strong's Greek Dictionary)"});
  // The number finds the same entry.
  panel.fakeControl("searchField").type("g0025");
  panel.fakeControl("searchButton").click({1, 1});
  ASSERT_TRUE(WaitForSearch(program, browser, &searchui::VTopicBrowserController::isSearchingTopics));
  EXPECT_EQ(topics.shownRows(), Rows{"G0025"});
}

// A saved workspace keeps both panels with their frames: loading it closes
// the windows open then and reopens each panel where it was; loading one
// saved without them closes them.
TEST(ProgramBrowsers, AWorkspaceKeepsBothPanelsWhereTheyWere) {
  ProgramInProcess program;
  shell::VWorkspaceController* workspaces = program.workspaces();
  ASSERT_NE(workspaces, nullptr);
  const std::string name = "Browsers " + std::to_string(getpid());
  const std::string none = "No Browsers " + std::to_string(getpid());
  const std::filesystem::path folder = platform::Folders::userData() / "Workspaces";
  const auto file = [&](const std::string& workspace) {
    return folder / (workspace + std::string(shell::kWorkspaceExtension));
  };
  for (const std::string& workspace : {name, none}) std::filesystem::remove(file(workspace));
  ASSERT_TRUE(workspaces->saveWorkspace(none));
  ASSERT_TRUE(Windows().openReferenceBrowser(""));
  ASSERT_TRUE(Windows().openTopicBrowser(""));
  platform::ui::FakeWindow& references = program.toolkit().window("referenceBrowserPanel");
  platform::ui::FakeWindow& topics = program.toolkit().window("topicBrowserPanel");
  const platform::ViewRect referencesFrame{40, 60, 400, 300};
  const platform::ViewRect topicsFrame{500, 80, 440, 460};
  references.setFrame(referencesFrame);
  topics.setFrame(topicsFrame);
  ASSERT_TRUE(workspaces->saveWorkspace(name));
  const std::string saved = vestamar::test::readFileText(file(name));
  EXPECT_NE(saved.find("dialog-bar|name=GoToReference"), std::string::npos) << saved;
  EXPECT_NE(saved.find("dialog-bar|name=GoToTopic"), std::string::npos) << saved;

  references.setFrame({0, 0, 420, 380});
  topics.performClose();
  ASSERT_TRUE(workspaces->loadWorkspace(name));
  EXPECT_TRUE(references.isVisible());
  EXPECT_TRUE(topics.isVisible());
  EXPECT_EQ(references.frame(), referencesFrame);
  EXPECT_EQ(topics.frame(), topicsFrame);

  ASSERT_TRUE(workspaces->loadWorkspace(none));
  EXPECT_FALSE(references.isVisible());
  EXPECT_FALSE(topics.isVisible());
  for (const std::string& workspace : {name, none}) std::filesystem::remove(file(workspace));
}

// Window > Close All closes the resource windows and hides My Library and the
// browsers with them; those are kept for the run and open again where they
// were.
TEST(ProgramBrowsers, CloseAllClosesTheResourceWindowsAndHidesMyLibraryAndTheBrowsers) {
  ProgramInProcess program;
  ASSERT_TRUE(frontend::implementation<shell::CommandExecutor>().executeCommandString(
      "jump|res=SAMPLE:KJV|ref=bible.43.3.16"));
  frontend::WindowController* kjv = program.windows().resourceControllerForResourceID("SAMPLE:KJV");
  ASSERT_NE(kjv, nullptr);
  ASSERT_NE(kjv->window(), nullptr);
  ASSERT_TRUE(kjv->window()->isVisible());
  ASSERT_TRUE(Windows().openMyLibrary());
  ASSERT_TRUE(Windows().openReferenceBrowser(""));
  ASSERT_TRUE(Windows().openTopicBrowser(""));
  platform::ui::FakeWindow& library = program.toolkit().window("myLibraryWindow");
  platform::ui::FakeWindow& references = program.toolkit().window("referenceBrowserPanel");
  platform::ui::FakeWindow& topics = program.toolkit().window("topicBrowserPanel");
  const platform::ViewRect referencesFrame{40, 60, 400, 300};
  references.setFrame(referencesFrame);
  for (platform::ui::FakeWindow* window : {&library, &references, &topics}) ASSERT_TRUE(window->isVisible());

  ASSERT_TRUE(frontend::implementation<shell::MainMenu>().menuBar().choose("Window/ClearInterface"));
  // A closed resource window lets go of its controller on the loop's next turn.
  program.toolkit().fakeLoop().turn();
  EXPECT_EQ(program.windows().resourceControllerForResourceID("SAMPLE:KJV"), nullptr);
  for (frontend::WindowController* controller : program.windows().allWindowControllers()) {
    platform::ui::Window* window = controller->window();
    EXPECT_FALSE(window != nullptr && window->isVisible()) << controller->windowKey() << " is still shown";
  }
  EXPECT_FALSE(library.isVisible());
  EXPECT_FALSE(references.isVisible());
  EXPECT_FALSE(topics.isVisible());

  ASSERT_TRUE(frontend::implementation<shell::MainMenu>().menuBar().choose("Go/GoToReference"));
  EXPECT_TRUE(references.isVisible());
  EXPECT_EQ(references.frame(), referencesFrame);
  EXPECT_FALSE(library.isVisible());
}

}  // namespace
}  // namespace program_testing
