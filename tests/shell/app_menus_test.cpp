// The application's menus over the fake backend: which window each action
// opens, validation through the front window and the delegate, the submenus
// the front window supplies, printing.
#include "shell/menus/app_menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bridge/application.h"
#include "frontend/reports.h"
#include "platform/ui/fake/fake_window.h"
#include "shell/executor_fixture.h"
#include "shell/windows/application_activity.h"

namespace vestamar::test {
namespace {

using platform::ui::Menu;
using platform::ui::MenuEntry;

class RecordingExecutor : public shell::CommandExecutor {
 public:
  bool executeCommand(const shell::VVestamarParameters& command) override {
    commands.push_back(command.render());
    return true;
  }
  bool executeCommandString(std::string_view command) override {
    commands.push_back(std::string(command));
    return true;
  }
  platform::ViewPoint latestContextualClickPoint() const override { return {-1, -1}; }
  Trace commands;
};

class RecordingOpeners : public shell::WindowOpeners {
 public:
  explicit RecordingOpeners(Trace& trace) : trace_(trace) {}
  void openSearchDialog(const shell::SearchRequest& r) override {
    const char* kinds[] = {"basic", "bible", "morph"};
    trace_.push_back(std::string("search ") + kinds[static_cast<int>(r.dialog)] + " res=" + r.resourceID +
                     " lang=" + r.language + " term=" + r.term);
  }
  void openInformationWindow() override { trace_.push_back("information"); }
  void forceInformationWindowUpdate(frontend::WindowController& front) override {
    trace_.push_back("information update " + front.windowKey());
  }
  std::shared_ptr<frontend::WindowController> makeHomePage() override {
    trace_.push_back("make home page");
    auto page = std::make_shared<FakeWindowController>(frontend::WindowKind::kHomePage, &trace_);
    return page;
  }
  void printReportWindow(frontend::WindowController& report) override { trace_.push_back("print report " + report.windowKey()); }
  void toggleMainToolbar() override { trace_.push_back("toggle main toolbar"); }

 private:
  Trace& trace_;
};

class FakeBookmarks : public shell::BookmarkStore {
 public:
  std::string bookmarkTitle(int tag) override { return titles.count(tag) != 0 ? titles[tag] : std::string(); }
  std::string bookmarkCommand(int tag) override { return commands.count(tag) != 0 ? commands[tag] : std::string(); }
  void clearAll() override { cleared.push_back(0); }
  void clearBookmark(int tag) override { cleared.push_back(tag); }
  std::map<int, std::string> titles, commands;
  std::vector<int> cleared;
};

class FakeMorphology : public shell::MorphologyService {
 public:
  std::vector<std::string> getDataTypes(const std::string& language) override {
    return language == "el" ? std::vector<std::string>{"morph.greek.a", "morph.greek.b"} : std::vector<std::string>{};
  }
  std::vector<std::string> getResourcesOfDataType(const std::string& dataType) override {
    return carriers.count(dataType) != 0 ? carriers[dataType] : std::vector<std::string>{};
  }
  bool isMorphBibleResource(const std::string& resourceID) override { return tagged.count(resourceID) != 0; }
  std::map<std::string, std::vector<std::string>> carriers;
  std::set<std::string> tagged;
};

// The resource window's own menu actions: Copy while something is selected,
// and printing.
class MenuResourceController : public FakeResourceController, public platform::ui::MenuTarget {
 public:
  using FakeResourceController::FakeResourceController;
  platform::ui::MenuTarget* menuTarget() override { return this; }
  bool respondsToAction(std::string_view action) const override { return action == "copy:"; }
  bool validateMenuEntry(MenuEntry&) override { return hasSelection; }
  void performAction(std::string_view action, MenuEntry&) override { acted.push_back(std::string(action)); }
  bool printResource() override {
    acted.push_back("printResource");
    return true;
  }
  bool hasSelection = false;
  Trace acted;
};

class FakeSearchResults : public FakeWindowController, public reports::SearchResultsWindow {
 public:
  explicit FakeSearchResults(int style) : FakeWindowController(frontend::WindowKind::kSearchResults), style_(style) {}
  int searchStyle() const override { return style_; }
  bool canGoPrevious() const override { return previous; }
  bool canGoNext() const override { return next; }
  void previousSearchResult() override { moves.push_back("previous"); }
  void nextSearchResult() override { moves.push_back("next"); }
  bool previous = false;
  bool next = false;
  Trace moves;

 private:
  int style_;
};

class AppMenusTest : public ExecutorFixture {
 protected:
  AppMenusTest() {
    // A registry that knows which search results window is frontmost.
    executor_.reset();
    registry_ = std::make_unique<shell::WindowRegistry>(
        shell::WindowRegistryServices{toolkit_, defaults_, center_, *registryCatalogue_, &activity_, this});
    menus_ = std::make_unique<shell::AppMenus>(shell::AppMenusServices{
        *registry_, recorder_, *frontendCatalogue_, openers_, &bookmarks_, &morphology_});
  }

  std::shared_ptr<reswindow::ResourceController> makeResourceController() override {
    auto controller = std::make_shared<MenuResourceController>(
        &calls_, &toolkit_, [this](int type) { return registry_->frameRectForWindow(type); });
    lastResource_ = controller.get();
    return controller;
  }

  // Opens a resource window and puts it in front.
  MenuResourceController* front(const std::string& id) {
    registry_->openResource(id, true, shell::kWindowTypeOther, true);
    lastResource_->window()->makeKeyAndOrderFront();
    return lastResource_;
  }

  FakeSearchResults* frontResults(int style) {
    auto results = std::make_shared<FakeSearchResults>(style);
    results->window_ = toolkit_.makeWindow({"results" + std::to_string(style), "Results", {0, 0, 300, 300}});
    FakeSearchResults* raw = results.get();
    registry_->addWindowController(results);
    raw->window()->makeKeyAndOrderFront();
    activity_.windowControllerActivated(*raw);
    return raw;
  }

  bool choose(const std::string& path) { return menus_->menuBar().choose(path); }
  MenuEntry& entry(const std::string& path) { return *menus_->model().find(path); }

  FakeActivity activity_;
  RecordingExecutor recorder_;
  Trace opened_;
  RecordingOpeners openers_{opened_};
  FakeBookmarks bookmarks_;
  FakeMorphology morphology_;
  MenuResourceController* lastResource_ = nullptr;
  std::unique_ptr<shell::AppMenus> menus_;
};

TEST_F(AppMenusTest, ValidationAndActionsFollowTheFrontWindow) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    std::string path;
    bool enabled;
    Trace opened;          // what the openers were asked
    std::string title{};   // the entry's title after validation, when given
  };
  const std::vector<Case> cases{
      {"results of style 3 in front", [&] { frontResults(3); }, "Search/OpenSearch", true,
       {"search morph res= lang= term="}},
      {"results of style 2 in front", [&] { frontResults(2); }, "Search/OpenSearch", true,
       {"search bible res= lang= term="}},
      {"a Bible window in front", [&] { front("SAMPLE:KJV"); }, "Search/OpenSearch", true,
       {"search bible res=SAMPLE:KJV lang= term="}},
      {"a tagged Bible in front",
       [&] {
         morphology_.tagged.insert("SAMPLE:KJV");
         front("SAMPLE:KJV");
       },
       "Search/OpenSearch", true, {"search morph res=SAMPLE:KJV lang= term="}},
      {"a commentary in front", [&] { front("SAMPLE:MHC"); }, "Search/OpenSearch", true,
       {"search basic res=SAMPLE:MHC lang= term="}},
      {"nothing in front", [] {}, "Search/OpenSearch", true, {"search basic res= lang= term="}},
      {"Greek without a Greek morphology resource", [] {}, "Search/GreekMorphSearch", false, {}},
      {"Greek with a resource of its second data type",
       [&] { morphology_.carriers["morph.greek.b"] = {"SAMPLE:GNT"}; }, "Search/GreekMorphSearch", true,
       {"search morph res= lang=el term="}},
      {"Hebrew while only Greek has one", [&] { morphology_.carriers["morph.greek.a"] = {"SAMPLE:GNT"}; },
       "Search/HebrewMorphSearch", false, {}},
      {"a bookmark never set", [] {}, "Bookmarks/Bookmark1", false, {}, "Go To Bookmark 1"},
      {"a bookmark with an empty title", [&] { bookmarks_.commands[2] = "jump|ref=x"; }, "Bookmarks/Bookmark2", false,
       {}, "Go To Bookmark 2"},
      {"a set bookmark",
       [&] {
         bookmarks_.titles[3] = "John 3:16";
         bookmarks_.commands[3] = "jump|res=SAMPLE:KJV|ref=bible.43.3.16";
       },
       "Bookmarks/Bookmark3", true, {}, "John 3:16"},
      {"clear all", [] {}, "Bookmarks/ClearBookmarks/ClearAllBookmarks", true, {}},
      {"clear a bookmark never set", [] {}, "Bookmarks/ClearBookmarks/ClearBookmark4", false, {}},
      {"Copy without a window", [] {}, "Edit/Copy", false, {}},
      {"Copy without a selection", [&] { front("SAMPLE:KJV"); }, "Edit/Copy", false, {}},
      {"Copy with a selection", [&] { front("SAMPLE:KJV")->hasSelection = true; }, "Edit/Copy", true, {}},
      {"next result without a results window", [] {}, "Search/NextSearchResult", false, {}},
      {"next result where there is none", [&] { frontResults(1); }, "Search/NextSearchResult", false, {}},
      {"next result where there is one", [&] { frontResults(1)->next = true; }, "Search/NextSearchResult", true, {}},
      {"the information window", [] {}, "Library/InformationWindow", true, {"information"}},
      {"the link set's placeholder", [] {}, "Go/Link", true, {}},
      {"the Back item without a front window's history", [] {}, "Go/Back", false, {}},
      {"a report", [] {}, "Reports/PassageGuide", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case on a fresh set of windows and neighbours.
    for (auto* controller : registry_->allWindowControllers()) {
      if (controller->window() != nullptr) controller->window()->close();
    }
    while (!registry_->allWindowControllers().empty()) {
      registry_->removeWindowController(registry_->allWindowControllers().front()->windowKey());
    }
    activity_.recent.clear();
    bookmarks_ = {};
    morphology_.carriers.clear();
    morphology_.tagged.clear();
    opened_.clear();
    recorder_.commands.clear();
    c.setUp();
    EXPECT_EQ(choose(c.path), c.enabled);
    EXPECT_EQ(entry(c.path).enabled, c.enabled);
    EXPECT_EQ(opened_, c.opened);
    if (!c.title.empty()) {
      EXPECT_EQ(entry(c.path).title, c.title);
    }
  }
}

class RecordingFavourites : public shell::FavouritesMenu {
 public:
  void favoriteSelected(int tag) override { chosen.push_back(tag); }
  std::vector<int> chosen;
};

// Setting a bookmark and adding a favourite are the front window's: without
// one that takes them the items are disabled; a chosen favourite goes to
// whoever keeps the favourites, by its tag.
TEST_F(AppMenusTest, PlacesGoToTheFrontWindowAndFavouritesToTheirKeeper) {
  EXPECT_FALSE(menus_->menuBar().validate(entry("Bookmarks/SetBookmark/SetBookmark1")));
  EXPECT_FALSE(menus_->menuBar().validate(entry("Library/Favorites/AddToFavorites")));
  front("SAMPLE:KJV");
  EXPECT_FALSE(choose("Bookmarks/SetBookmark/SetBookmark9"));  // this window does not take them
  for (int tag = 1; tag <= 9; ++tag) {
    const MenuEntry& item = entry("Bookmarks/SetBookmark/SetBookmark" + std::to_string(tag));
    EXPECT_EQ(item.action, "setAsBookmark:");
    EXPECT_EQ(item.tag, tag);
  }

  platform::ui::Menu& favourites = *menus_->model().menuAt(shell::menu_paths::kFavourites);
  favourites.entries.push_back(MenuEntry::item("Favorite7", "John 3:16", "favoriteSelected:", {}, 0, 7));
  EXPECT_TRUE(choose("Library/Favorites/Favorite7"));  // nobody keeps them yet: nothing happens
  RecordingFavourites keeper;
  menus_->setFavourites(&keeper);
  EXPECT_TRUE(choose("Library/Favorites/Favorite7"));
  EXPECT_EQ(keeper.chosen, std::vector<int>{7});
  menus_->setFavourites(nullptr);
}

TEST_F(AppMenusTest, ChosenEntriesReachTheirReceivers) {
  MenuResourceController* kjv = front("SAMPLE:KJV");
  kjv->hasSelection = true;
  EXPECT_TRUE(choose("Edit/Copy"));
  EXPECT_EQ(kjv->acted, Trace{"copy:"});

  EXPECT_TRUE(choose("Reports/PassageGuide"));
  EXPECT_TRUE(choose("Help/CompanyVestamar"));
  bookmarks_.titles[3] = "John 3:16";
  bookmarks_.commands[3] = "jump|res=SAMPLE:KJV|ref=bible.43.3.16";
  EXPECT_TRUE(choose("Bookmarks/Bookmark3"));
  EXPECT_EQ(recorder_.commands, (Trace{"report|name=ReportPassageGuide", "report|name=CompanyInfo|company=vestamar",
                                       "jump|res=SAMPLE:KJV|ref=bible.43.3.16"}));

  EXPECT_TRUE(choose("Bookmarks/ClearBookmarks/ClearAllBookmarks"));
  EXPECT_TRUE(choose("Bookmarks/ClearBookmarks/ClearBookmark3"));
  EXPECT_EQ(bookmarks_.cleared, (std::vector<int>{0, 3}));

  EXPECT_TRUE(choose("Library/InformationContextual"));
  EXPECT_EQ(opened_, (Trace{"information", "information update " + kjv->windowKey()}));

  FakeSearchResults* results = frontResults(1);
  results->previous = true;
  EXPECT_TRUE(choose("Search/PreviousSearchResult"));
  EXPECT_EQ(results->moves, Trace{"previous"});
}

TEST_F(AppMenusTest, TheHomePageIsMadeAndRegisteredOnce) {
  menus_->openHomePage();
  menus_->openHomePage();
  EXPECT_EQ(std::count(opened_.begin(), opened_.end(), "make home page"), 1);
  EXPECT_EQ(std::count(opened_.begin(), opened_.end(), "makeWindowKeyAndOrderFront"), 2);
  ASSERT_NE(registry_->homePageController(), nullptr);
  EXPECT_EQ(registry_->allWindowControllers().size(), 1u);
  EXPECT_EQ(menus_->createHomePageController(), registry_->homePageController());
}

TEST_F(AppMenusTest, TheHomePageOpenerWithoutHomePagesRegistersNothing) {
  shell::WindowOpeners plain;  // home pages not built: logged, nothing made
  shell::AppMenus menus({*registry_, recorder_, *frontendCatalogue_, plain});
  CapturedLog log(kLogInfo, CapturedLog::StandardError::kSwallow);
  menus.openHomePage();
  EXPECT_EQ(registry_->homePageController(), nullptr);
  EXPECT_NE(log.text().find("Home page: not yet available"), std::string::npos);
}

TEST_F(AppMenusTest, FrontWindowSubmenusAndTheirPlaceholders) {
  const auto placeholder = entry(shell::menu_paths::kLink).submenu;
  ASSERT_NE(placeholder, nullptr);
  auto linkSets = Menu::make("LinkSets", "", {MenuEntry::item("A", "Link Set A", "setLinkSetA:")});
  menus_->setLinkSubmenu(linkSets);
  EXPECT_EQ(entry(shell::menu_paths::kLink).submenu, linkSets);
  menus_->setLinkSubmenu(nullptr);
  EXPECT_EQ(entry(shell::menu_paths::kLink).submenu, placeholder);
  EXPECT_TRUE(menus_->menuBar().validate(entry(shell::menu_paths::kLink)));

  // The placeholder is the first submenu the item had, not the latest.
  const auto indexPlaceholder = entry(shell::menu_paths::kActiveIndex).submenu;
  menus_->setActiveIndexSubmenu(Menu::make("i1", "", {}));
  menus_->setActiveIndexSubmenu(Menu::make("i2", "", {}));
  menus_->setActiveIndexSubmenu(nullptr);
  EXPECT_EQ(entry(shell::menu_paths::kActiveIndex).submenu, indexPlaceholder);

  // History submenus simply come and go.
  auto history = Menu::make("back", "", {MenuEntry::item("g1", "Genesis 1", "goBack:")});
  menus_->setBackSubmenu(history);
  EXPECT_TRUE(menus_->menuBar().validate(entry(shell::menu_paths::kBack)));
  menus_->setBackSubmenu(nullptr);
  EXPECT_EQ(entry(shell::menu_paths::kBack).submenu, nullptr);
  EXPECT_FALSE(menus_->menuBar().validate(entry(shell::menu_paths::kBack)));
}

TEST_F(AppMenusTest, PrintingFollowsTheFrontWindow) {
  EXPECT_TRUE(choose("File/Print"));  // nothing in front: nothing printed
  EXPECT_TRUE(opened_.empty());
  MenuResourceController* kjv = front("SAMPLE:KJV");
  EXPECT_TRUE(choose("File/Print"));
  EXPECT_EQ(kjv->acted, Trace{"printResource"});
  auto report = std::make_shared<FakeWindowController>(frontend::WindowKind::kReport);
  report->window_ = toolkit_.makeWindow({"report", "Report", {0, 0, 200, 200}});
  registry_->addWindowController(report);
  report->window()->makeKeyAndOrderFront();
  EXPECT_TRUE(choose("File/Print"));
  EXPECT_EQ(opened_, Trace{"print report " + report->windowKey()});
}

TEST_F(AppMenusTest, SearchOpenersWithMissingArgumentsAreReported) {
  CapturedLog log(kLogError, CapturedLog::StandardError::kSwallow);
  const std::vector<std::string> ids{"SAMPLE:KJV"};
  menus_->openBasicSearchForResources(nullptr, nullptr);
  const std::string text = log.text();
  EXPECT_NE(text.find("Invalid parameter not satisfying: resourceArray != nil"), std::string::npos);
  EXPECT_NE(text.find("Invalid parameter not satisfying: groupName != nil"), std::string::npos);
  EXPECT_EQ(opened_, Trace{"search basic res= lang= term="});
  menus_->openSearchWithSearchTerm("love");
  front("SAMPLE:WEB");
  menus_->openSearchWithSearchTerm("faith");
  EXPECT_EQ(opened_, (Trace{"search basic res= lang= term=", "search basic res= lang= term=love",
                            "search bible res=SAMPLE:WEB lang= term=faith"}));
}

TEST_F(AppMenusTest, RegisteredWindowsShowTheMenuBarAndItsKeys) {
  frontend::Registration<shell::MainMenu> registered(*menus_);
  MenuResourceController* kjv = front("SAMPLE:KJV");
  ASSERT_EQ(kjv->window()->menuBar(), &menus_->menuBar());
  kjv->hasSelection = true;
  EXPECT_TRUE(toolkit_.choose("Edit/Copy"));
  auto& window = dynamic_cast<platform::ui::FakeWindow&>(*kjv->window());
  EXPECT_TRUE(window.pressKeyEquivalent("c", platform::ui::kKeyCommand));
  EXPECT_TRUE(window.pressKeyEquivalent("s", platform::ui::kKeyCommand | platform::ui::kKeyShift));
  EXPECT_EQ(kjv->acted, (Trace{"copy:", "copy:"}));
  EXPECT_EQ(opened_, Trace{"search bible res=SAMPLE:KJV lang= term="});
}


// GNOME's placement: no application menu; Quit closes the File menu,
// Preferences the Edit menu, About the Help menu. Keys the desktop takes for
// itself (Ctrl+Alt+T opens a terminal) are left to it, and no two entries
// share a key.
TEST_F(AppMenusTest, TheMenuBarKeepsToTheDesktopsPlacesAndKeys) {
  std::vector<std::string> bar;
  for (const auto& menu : menus_->model().menus) bar.push_back(menu->identifier);
  EXPECT_EQ(bar.front(), "File");
  EXPECT_EQ(std::count(bar.begin(), bar.end(), "Vestamar"), 0);
  const struct {
    const char* path;
    const char* action;
    const char* key;
  } kPlaces[] = {
      {"File/Quit", "terminate:", "q"},
      {"Edit/Preferences", "openPreferencePane:", ","},
      {"Help/About", "openAboutWindow:", ""},
  };
  for (const auto& place : kPlaces) {
    SCOPED_TRACE(place.path);
    ASSERT_NE(menus_->model().find(place.path), nullptr);
    EXPECT_EQ(entry(place.path).action, place.action);
    EXPECT_EQ(entry(place.path).key, place.key);
  }
  EXPECT_EQ(menus_->model().menuHolding("File/Quit")->entries.back().identifier, "Quit");

  std::map<std::pair<std::string, unsigned>, std::string> keys;
  // Identifiers are the accessible ids assistive tools find entries by: an
  // entry named as its menu ("Search/Search") would be found as the menu.
  std::map<std::string, std::string> identifiers;
  for (const auto& menu : menus_->model().menus) identifiers.emplace(menu->identifier, menu->identifier);
  std::function<void(const Menu&, const std::string&)> walk = [&](const Menu& menu, const std::string& path) {
    for (const MenuEntry& item : menu.entries) {
      const std::string at = path + "/" + item.identifier;
      if (!item.identifier.empty()) {
        const auto [named, fresh] = identifiers.try_emplace(item.identifier, at);
        EXPECT_TRUE(fresh) << at << " shares its identifier with " << named->second;
      }
      if (item.submenu) walk(*item.submenu, at);
      if (item.key.empty()) continue;
      EXPECT_FALSE(item.key == "t" && item.modifiers == (platform::ui::kKeyCommand | platform::ui::kKeyOption)) << at;
      const auto [found, added] = keys.try_emplace({item.key, item.modifiers}, at);
      EXPECT_TRUE(added) << at << " shares its key with " << found->second;
    }
  };
  for (const auto& menu : menus_->model().menus) walk(*menu, menu->identifier);
}

// The window lists as the program keeps them: the registry tells the
// registered application object of pages, whose recent windows decide the
// frontmost search results.
class WindowListsTest : public AppMenusTest {
 protected:
  WindowListsTest() {
    menus_.reset();
    registry_ = std::make_unique<shell::WindowRegistry>(
        shell::WindowRegistryServices{toolkit_, defaults_, center_, *registryCatalogue_, &lists_, this});
    menus_ = std::make_unique<shell::AppMenus>(shell::AppMenusServices{
        *registry_, recorder_, *frontendCatalogue_, openers_, &bookmarks_, &morphology_});
  }
  ~WindowListsTest() override {
    menus_.reset();
    registry_.reset();
  }

  // A results window that can go back, kept past its closing.
  FakeSearchResults* openResults(const std::string& name) {
    auto results = std::make_shared<FakeSearchResults>(1);
    results->window_ = toolkit_.makeWindow({name, "Results", {0, 0, 300, 300}});
    results->previous = true;
    kept_.push_back(results);
    registry_->addWindowController(results);
    return results.get();
  }

  static std::string keys(const std::vector<frontend::WindowController*>& controllers) {
    std::string text;
    for (const frontend::WindowController* controller : controllers) text += controller->windowKey() + " ";
    return text;
  }

  bridge::ApplicationNeighbours neighbours_;
  std::shared_ptr<bridge::VApplication> application_ =
      bridge::VApplication::create(toolkit_.fakeLoop(), defaults_, neighbours_);
  std::unique_ptr<frontend::Registration<bridge::Application>> registered_ =
      std::make_unique<frontend::Registration<bridge::Application>>(*application_);
  shell::ApplicationWindowActivity lists_;
  std::vector<std::shared_ptr<FakeSearchResults>> kept_;
};

TEST_F(WindowListsTest, RegisteringBecomingMainAndClosingKeepBothLists) {
  FakeSearchResults* first = nullptr;
  FakeSearchResults* second = nullptr;
  struct Step {
    const char* what;
    std::function<void()> act;
    std::string windows;  // first-activation order
    std::string recent;   // most recent first
    std::string frontResults;
  };
  const std::vector<Step> steps{
      {"the KJV opens", [&] { registry_->openResource("SAMPLE:KJV", true, shell::kWindowTypeBible, true); },
       "window1 ", "window1 ", ""},
      {"the WEB opens", [&] { registry_->openResource("SAMPLE:WEB", true, shell::kWindowTypeBible, true); },
       "window1 window2 ", "window2 window1 ", ""},
      {"a results window opens", [&] { first = openResults("first"); }, "window1 window2 window3 ",
       "window3 window2 window1 ", "window3"},
      {"the KJV becomes main",
       [&] { registry_->resourceControllerForName("window1")->window()->makeKeyAndOrderFront(); },
       "window1 window2 window3 ", "window1 window3 window2 ", "window3"},
      {"a second results window opens", [&] { second = openResults("second"); },
       "window1 window2 window3 window4 ", "window4 window1 window3 window2 ", "window4"},
      {"the first results window becomes main", [&] { first->window()->makeKeyAndOrderFront(); },
       "window1 window2 window3 window4 ", "window3 window4 window1 window2 ", "window3"},
      {"the first results window closes", [&] { registry_->removeWindowController("window3"); },
       "window1 window2 window4 ", "window4 window1 window2 ", "window4"},
      {"the WEB closes", [&] { registry_->removeWindowController("window2"); }, "window1 window4 ",
       "window4 window1 ", "window4"},
      {"the second results window closes", [&] { registry_->removeWindowController("window4"); }, "window1 ",
       "window1 ", ""},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(keys(application_->windows()->allControllers()), step.windows);
    EXPECT_EQ(keys(application_->recentWindowControllers()), step.recent);
    frontend::WindowController* results = registry_->frontmostSearchResult();
    EXPECT_EQ(results != nullptr ? results->windowKey() : std::string(), step.frontResults);
    // Only a results window can go back, and the front one is asked.
    EXPECT_EQ(choose("Search/PreviousSearchResult"), !step.frontResults.empty());
    EXPECT_EQ(entry("Search/PreviousSearchResult").enabled, !step.frontResults.empty());
    EXPECT_FALSE(choose("Search/NextSearchResult"));
  }
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->moves, (Trace{"previous", "previous", "previous"}));
  EXPECT_EQ(second->moves, (Trace{"previous", "previous", "previous"}));
}

TEST_F(WindowListsTest, WithoutTheApplicationObjectNobodyKeepsThem) {
  registry_->openResource("SAMPLE:KJV", true, shell::kWindowTypeBible, true);
  FakeSearchResults* results = openResults("results");
  ASSERT_EQ(registry_->frontmostSearchResult(), results);
  // Termination releases the object before the windows close.
  registered_.reset();
  EXPECT_EQ(registry_->frontmostSearchResult(), nullptr);
  registry_->resourceControllerForName("window1")->window()->makeKeyAndOrderFront();
  registry_->removeWindowController("window2");
  openResults("later");
  EXPECT_EQ(keys(application_->recentWindowControllers()), "window2 window1 ") << "the object heard nothing more";
  EXPECT_FALSE(choose("Search/PreviousSearchResult"));
}

}  // namespace
}  // namespace vestamar::test
