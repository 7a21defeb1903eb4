// The search results window over the fake toolkit, a recording page and a
// scripted agent: the pop-ups from the stored choices, the search target
// between windows, the agent's callbacks, the toolbar's validation and
// actions, the script face, and a reload while a search runs. Then the
// shipped results page's script in the window's page: rows, navigation,
// views and sorts, and the commands a click makes.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/log/log.h"
#include "frontend/shell.h"
#include "reports/search_results_fixture.h"
#include "support/captured_log.h"

namespace reports_search_results_test {

using platform::ScriptValue;
using reports::VSearchResultsReportController;
using Window = VSearchResultsReportController;
using vestamar::test::ScriptedAgent;
using vestamar::test::ScriptedResult;
using vestamar::test::ScriptedResultsWindow;

constexpr const char* kStandardPath = "Reports/SearchResultsStandard.html";
constexpr const char* kBiblePath = "Reports/SearchResultsBible.html";

// Each window opened here shares the fixture's toolkit, preferences and notification centre, so
// two windows in one test can affect each other just as the search target needs. What the windows
// do outward ends up in events_, and the agents they create in agents_.
class SearchResultsWindow : public ::testing::Test {
 protected:
  // A new window of the report, its page loaded, registered under `key`.
  std::shared_ptr<ScriptedResultsWindow> open(const std::string& report = Window::kStandardReport,
                                              const std::string& key = "window7",
                                              std::vector<std::string> scripts = {vestamar::test::kRecordingPage},
                                              bool load = true) {
    reports::ReportServices services;
    services.toolkit = &toolkit_;
    services.defaults = &defaults_;
    services.notifications = &notifications_;
    // Looked up at each call, so a test that replaces application_ changes what later windows
    // reach.
    services.application = [this] { return application_.get(); };
    services.removeWindowController = [this](const std::string& removed) { events_.push_back("remove " + removed); };
    reports::SearchResultsServices results;
    // The window asks for an agent through this and the fixture keeps a share of each one. An
    // agent the window has dropped therefore stays alive, and a test can still send callbacks from
    // it.
    results.makeSearchAgent = [this](searchui::SearchAgentDelegate* delegate) {
      auto agent = std::make_shared<ScriptedAgent>();
      agent->setDelegate(delegate);
      agents_.push_back(agent);
      return agent;
    };
    // The one resource that counts as open in a resource window; the results test below lets
    // results for it arrive.
    results.openResourceIDs = [] { return std::vector<std::string>{"KJV"}; };
    results.imageFolder = "/images";
    results.localize = localize_;
    const bool bible = report == Window::kBibleReport;
    auto window = std::make_shared<ScriptedResultsWindow>(
        services, results, std::make_shared<bridge::VReport>(report, bible ? kBiblePath : kStandardPath),
        shell::VVestamarParameters("report|name=" + report), std::move(scripts));
    // Set before the load, because the page's scripts run during it and can read the key as
    // external.Name.
    window->setWindowKey(key);
    // Without the load there is a window but no page, a state the navigation must cope with.
    if (load) window->loadPage();
    return window;
  }

  // The cast holds because the window was made by the fake toolkit passed in open().
  platform::ui::FakeWindow& fakeWindow(Window& window) {
    return static_cast<platform::ui::FakeWindow&>(*window.window());
  }
  platform::ui::FakeToolbar& toolbar(Window& window) { return fakeWindow(window).fakeToolbar(); }
  platform::ui::FakeControl& control(Window& window, const char* identifier) {
    return fakeWindow(window).fakeControl(identifier);
  }
  // Gives the agent the window has at the moment of the call. A reload replaces that agent, so a
  // reference taken earlier goes on naming the old one.
  ScriptedAgent& agentOf(Window& window) { return static_cast<ScriptedAgent&>(*window.searchAgent()); }
  // The value is read as a string, so scripts that yield a number or a truth value wrap it in
  // String() where the answer matters.
  std::string page(Window& window, const std::string& source) {
    const platform::ScriptResult result = window.webView()->scriptEngine()->evaluate(source, "test.js");
    EXPECT_FALSE(result.failed()) << source << ": " << result.failure().message;
    return result.failed() ? std::string() : result.value().asString();
  }
  // The recorded calls in order, parted by spaces; an empty text means the page was not called.
  std::string calls(Window& window) { return page(window, "calls.join(' ')"); }
  void store(const std::string& key, const std::string& name, const std::string& value) {
    application_->userPreferences(Window::kPreferencesPath)->setValue(key, name, value);
  }
  // The default "(none)" makes a value that was never stored distinct from one stored as an empty
  // text.
  std::string stored(const std::string& key, const std::string& name) {
    return application_->userPreferences(Window::kPreferencesPath)->getValue(key, name, "(none)");
  }
  // The notifications the application delegate hears about the target.
  void listen() {
    for (const char* name : {shell::kSearchResultWindowHasClaimedSearchTarget,
                             shell::kSearchResultWindowHasReleasedSearchTarget, Window::kCollectionChanged}) {
      // Delivery on the posting thread puts each notification into events_ as it is posted, so its
      // order against the "remove" entries can be compared.
      listeners_.push_back(notifications_.addObserver(
          name, std::nullopt, platform::NotificationDelivery::PostingThread,
          [this](const platform::Notification& heard) { events_.push_back(heard.name + " " + heard.object); }));
    }
  }

  // Declared first: the defaults file lies inside this folder, and the members below are built on
  // it.
  vestamar::test::TempHome home_;
  platform::ui::FakeToolkit toolkit_;
  platform::UserDefaults defaults_{home_.root() / "defaults.plist"};
  platform::NotificationCenter notifications_;
  vestamar::test::ResultsNeighbours neighbours_;
  std::shared_ptr<bridge::VApplication> application_ =
      bridge::VApplication::create(toolkit_.loop(), defaults_, neighbours_);
  std::vector<std::shared_ptr<ScriptedAgent>> agents_;
  // The main string table's translations for windows opened after it is
  // set.
  std::function<std::string(std::string_view)> localize_;
  std::vector<std::string> events_;
  // Declared last, so the observers are dropped before the list they write to and the centre they
  // listen at.
  std::vector<platform::NotificationToken> listeners_;
};

// ---- Creation

TEST_F(SearchResultsWindow, IsBuiltWithItsToolbarAndAnIdleAgent) {
  auto window = open();
  EXPECT_EQ(window->windowKind(), frontend::WindowKind::kSearchResults);
  EXPECT_EQ(window->typeString(), "search-results");
  EXPECT_EQ(window->caption(), "Search Results");
  EXPECT_EQ(window->webView()->uri(), "vshell:///Reports/SearchResultsStandard.html");
  ASSERT_EQ(agents_.size(), 1u);
  // The window itself is the delegate; the reload and close tests rely on this link being cut.
  EXPECT_EQ(agents_[0]->delegate(), window.get());
  const std::vector<std::string> expected = {
      Window::kTargetItem, "", Window::kPreviousItem, Window::kNextItem, "", Window::kViewItem, "",
      Window::kSortItem,   "", Window::kPauseItem,    Window::kStopItem, ""};
  auto& bar = toolbar(*window);
  std::vector<std::string> shown = bar.itemIdentifiers();
  for (std::string& identifier : shown) {
    // Separators and spaces have identifiers of the toolkit's own. Blanking whatever lacks the
    // prefix lets the list check their places without naming them.
    if (identifier.rfind("Vestamar", 0) != 0) identifier.clear();  // separators and spaces
  }
  EXPECT_EQ(shown, expected);
  EXPECT_TRUE(bar.isVisible());
  EXPECT_EQ(bar.itemImage(Window::kTargetItem), "/images/ToolbarSearchTarget_Off.png");
  EXPECT_EQ(bar.itemLabel(Window::kNextItem), "Next");
  EXPECT_EQ(bar.itemTooltip(Window::kPreviousItem), "Previous Search Result");
  EXPECT_EQ(bar.itemLabel(Window::kViewItem), "Current View");
  // Nothing runs: the controls of a search stay hidden and disabled.
  for (const char* hidden : {Window::kProgressId, Window::kStopId, Window::kPauseId}) {
    EXPECT_TRUE(control(*window, hidden).isHidden()) << hidden;
  }
  // Previous and next are off for another reason than pause and stop: the recording page answers 0
  // to both navigation questions.
  for (const char* item : {Window::kPauseItem, Window::kStopItem, Window::kPreviousItem, Window::kNextItem}) {
    EXPECT_FALSE(bar.isItemEnabled(item)) << item;
  }
  EXPECT_TRUE(bar.isItemEnabled(Window::kTargetItem));
}

TEST_F(SearchResultsWindow, PopUpsShowTheStoredChoicesAndSortIsOffForTheBibleReport) {
  struct Case {
    const char* report;
    const char* storedKey;
    const char* view;  // nullptr: nothing stored
    const char* sort;
    const char* shownView;
    const char* shownSort;
    bool sortEnabled;
  };
  // An unknown view and a missing one differ: "garbage" shows "Simple List", while nothing stored
  // shows "Hits In Context". For the sort both end at "By Rank". The Bible report has the sort
  // switched off whatever is stored.
  const Case cases[] = {
      {Window::kStandardReport, "Standard", nullptr, nullptr, "Hits In Context", "By Rank", true},
      {Window::kStandardReport, "Standard", Window::kViewSimple, Window::kSortByPosition, "Simple List", "By Location",
       true},
      {Window::kStandardReport, "Standard", "garbage", "garbage", "Simple List", "By Rank", true},
      // The other report's choices are not this one's.
      {Window::kStandardReport, "SearchBible", Window::kViewSimple, Window::kSortByPosition, "Hits In Context",
       "By Rank", true},
      {Window::kBibleReport, "SearchBible", Window::kViewSimple, nullptr, "Simple List", "By Rank", false},
      {Window::kBibleReport, "Standard", Window::kViewSimple, nullptr, "Hits In Context", "By Rank", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.report) + " " + c.storedKey + " " + (c.view ? c.view : "-"));
    // All cases share one preferences file, so both keys are removed first; otherwise a null
    // entry, which stores nothing, would see the choice of the case before.
    application_->userPreferences(Window::kPreferencesPath)->deleteKey("Standard");
    application_->userPreferences(Window::kPreferencesPath)->deleteKey("SearchBible");
    if (c.view) store(c.storedKey, Window::kViewValue, c.view);
    if (c.sort) store(c.storedKey, Window::kSortValue, c.sort);
    auto window = open(c.report);
    EXPECT_EQ(control(*window, Window::kViewPopUpId).text(), c.shownView);
    EXPECT_EQ(control(*window, Window::kSortPopUpId).text(), c.shownSort);
    // The pop-up in the window and its toolbar item are separate states and have to agree.
    EXPECT_EQ(control(*window, Window::kSortPopUpId).isEnabled(), c.sortEnabled);
    EXPECT_EQ(toolbar(*window).isItemEnabled(Window::kSortItem), c.sortEnabled);
    window->window()->close();
  }
}

TEST_F(SearchResultsWindow, TextsGoThroughTheStringTableButTheViewsEntries) {
  // The transparent comparison lets the table be searched with a string_view without building a
  // string for each lookup.
  const std::map<std::string, std::string, std::less<>> french{{"Search Results", "Résultats"},
                                                               {"Target", "Cible"},
                                                               {"Search Target", "Cible de recherche"},
                                                               {"Next", "Suivant"},
                                                               {"Previous Search Result", "Résultat précédent"},
                                                               {"Current View", "Vue"},
                                                               {"Change Sort Order", "Changer l'ordre"},
                                                               {"By Rank", "Par rang"},
                                                               {"By Location", "Par position"},
                                                               {"Pause", "Pause FR"},
                                                               {"Continue", "Reprendre"},
                                                               {"Continue Search", "Reprendre la recherche"},
                                                               {"Stop Search", "Arrêter"},
                                                               {"%d Occurrences", "%d occurrences FR"},
                                                               {"Simple List", "Liste simple"}};
  // An empty answer means there is no translation, and the window then shows the key itself, as
  // "Previous" and "Sort" do below. The table is captured by reference, so it has to outlive the
  // window.
  localize_ = [&french](std::string_view key) {
    const auto found = french.find(key);
    return found == french.end() ? std::string() : found->second;
  };
  auto window = open();
  auto& bar = toolbar(*window);
  EXPECT_EQ(window->caption(), "Résultats");
  EXPECT_EQ(bar.itemLabel(Window::kTargetItem), "Cible");
  EXPECT_EQ(bar.itemTooltip(Window::kTargetItem), "Cible de recherche");
  EXPECT_EQ(bar.itemLabel(Window::kNextItem), "Suivant");
  EXPECT_EQ(bar.itemTooltip(Window::kPreviousItem), "Résultat précédent");
  EXPECT_EQ(bar.itemLabel(Window::kViewItem), "Vue");
  EXPECT_EQ(bar.itemTooltip(Window::kSortItem), "Changer l'ordre");
  EXPECT_EQ(bar.itemTooltip(Window::kStopItem), "Arrêter");
  // Keys without a translation stay themselves.
  EXPECT_EQ(bar.itemLabel(Window::kPreviousItem), "Previous");
  EXPECT_EQ(bar.itemLabel(Window::kSortItem), "Sort");

  // The sort's entries are translated, the view's are not.
  auto& sort = control(*window, Window::kSortPopUpId);
  EXPECT_EQ(sort.text(), "Par rang");
  // The click opens the pop-up's menu; the entries can be read and chosen only after it.
  sort.click({1, 1});
  ASSERT_EQ(sort.openMenu().size(), 2u);
  EXPECT_EQ(sort.openMenu()[1].title, "Par position");
  sort.chooseMenuItem(sort.openMenu()[1].identifier);
  EXPECT_EQ(sort.text(), "Par position");
  auto& view = control(*window, Window::kViewPopUpId);
  // The table does hold "Simple List", so an untranslated entry here and in the overflow menu is
  // the rule under test and not a gap in the table.
  EXPECT_EQ(view.text(), "Hits In Context");
  view.click({1, 1});
  ASSERT_EQ(view.openMenu().size(), 2u);
  EXPECT_EQ(view.openMenu()[0].title, "Simple List");
  const auto overflow = bar.overflowMenu(Window::kViewItem);
  ASSERT_EQ(overflow.size(), 2u);
  EXPECT_EQ(overflow[0].title, "Simple List");

  // Pause and continue, and the status line's total.
  ScriptedAgent& agent = agentOf(*window);
  // The number goes in after the translation: the key "%d Occurrences" becomes "%d occurrences FR"
  // and then "0 occurrences FR".
  agent.report(2);
  EXPECT_EQ(bar.itemLabel(Window::kPauseItem), "Pause FR");
  EXPECT_EQ(window->statusText(), "0 occurrences FR");
  agent.report(3);
  EXPECT_EQ(bar.itemLabel(Window::kPauseItem), "Reprendre");
  EXPECT_EQ(bar.itemTooltip(Window::kPauseItem), "Reprendre la recherche");
  EXPECT_EQ(control(*window, Window::kPauseId).toolTip(), "Reprendre la recherche");
  // One empty row arrives with 12 hits. The status line shows the hits, not the number of rows.
  agent.arrive("KJV", {{}}, 12);
  EXPECT_EQ(window->statusText(), "12 occurrences FR");
}

// ---- The search target

TEST_F(SearchResultsWindow, ClaimingInAThenBLeavesOnlyBAndClosingBReleasesIt) {
  listen();
  auto a = open(Window::kStandardReport, "A");
  auto b = open(Window::kStandardReport, "B");
  ASSERT_TRUE(toolbar(*a).press(Window::kTargetItem));
  EXPECT_TRUE(a->isSearchTarget());
  EXPECT_EQ(toolbar(*a).itemImage(Window::kTargetItem), "/images/ToolbarSearchTarget_On.png");
  // Nothing is pressed in A here. It has to give up the target because B claimed it.
  ASSERT_TRUE(toolbar(*b).press(Window::kTargetItem));
  EXPECT_FALSE(a->isSearchTarget());
  EXPECT_TRUE(b->isSearchTarget());
  EXPECT_EQ(toolbar(*a).itemImage(Window::kTargetItem), "/images/ToolbarSearchTarget_Off.png");
  EXPECT_EQ(toolbar(*b).itemImage(Window::kTargetItem), "/images/ToolbarSearchTarget_On.png");

  // The delegate remembers the last claim and forgets it on its release.
  std::string target;
  // Replays the notifications as a listener would: a claim replaces the target, and a release
  // clears it only when it names the current one. A release by A that comes after B's claim thus
  // leaves "B" in place.
  for (const std::string& event : events_) {
    if (event.rfind(shell::kSearchResultWindowHasClaimedSearchTarget, 0) == 0)
      target = event.substr(event.rfind(' ') + 1);
    if (event.rfind(shell::kSearchResultWindowHasReleasedSearchTarget, 0) == 0 &&
        event.substr(event.rfind(' ') + 1) == target)
      target.clear();
  }
  EXPECT_EQ(target, "B");
  events_.clear();
  b->window()->performClose();
  // The whole sequence is fixed: the target is released first, then the window is removed, and
  // only then is the collection reported as changed.
  EXPECT_EQ(events_, (std::vector<std::string>{std::string(shell::kSearchResultWindowHasReleasedSearchTarget) + " B",
                                               "remove B", std::string(Window::kCollectionChanged) + " B"}));
  // The test still holds the closed window, so its agent can be examined: it was told to stop and
  // no longer calls back.
  EXPECT_EQ(agentOf(*b).delegate(), nullptr);
  EXPECT_EQ(agentOf(*b).calls.back(), "stopSearch");

  // Toggling again releases without a claim.
  events_.clear();
  ASSERT_TRUE(toolbar(*a).press(Window::kTargetItem));
  ASSERT_TRUE(toolbar(*a).press(Window::kTargetItem));
  // The list holds just the two events, so the second press must not claim again.
  EXPECT_EQ(events_, (std::vector<std::string>{std::string(shell::kSearchResultWindowHasClaimedSearchTarget) + " A",
                                               std::string(shell::kSearchResultWindowHasReleasedSearchTarget) + " A"}));
  EXPECT_FALSE(a->isSearchTarget());
}

// ---- The agent's callbacks

TEST_F(SearchResultsWindow, StatusesShowAndHideTheSearchControls) {
  struct Case {
    int status;
    bool shown;
    const char* pauseLabel;
    const char* pauseImage;
    bool itemsEnabled;
  };
  // Each step follows the one before in the same window.
  const Case cases[] = {
      {1, false, "Pause", "/images/SmallPauseButton.png", false},
      {2, true, "Pause", "/images/SmallPauseButton.png", true},
      {3, true, "Continue", "/images/SmallPlayButton.png", true},
      {9, true, "Continue", "/images/SmallPlayButton.png", false},  // unknown: nothing changes but validation
      {2, true, "Pause", "/images/SmallPauseButton.png", true},
      {4, false, "Pause", "/images/SmallPauseButton.png", false},
      {0, false, "Pause", "/images/SmallPauseButton.png", false},
  };
  auto window = open();
  ScriptedAgent& agent = agentOf(*window);
  for (const Case& c : cases) {
    // The steps build on each other. The unknown status 9 keeps the Continue label and the visible
    // controls left by 3 but disables both items, and the 2 that follows has to bring everything
    // back.
    SCOPED_TRACE(c.status);
    agent.report(c.status);
    for (const char* identifier : {Window::kProgressId, Window::kStopId, Window::kPauseId}) {
      EXPECT_EQ(control(*window, identifier).isHidden(), !c.shown) << identifier;
    }
    EXPECT_EQ(toolbar(*window).itemLabel(Window::kPauseItem), c.pauseLabel);
    EXPECT_EQ(control(*window, Window::kPauseId).image(), c.pauseImage);
    EXPECT_EQ(toolbar(*window).isItemEnabled(Window::kPauseItem), c.itemsEnabled);
    EXPECT_EQ(toolbar(*window).isItemEnabled(Window::kStopItem), c.itemsEnabled);
  }
}

// Two counts travel side by side. The page is told the rows held for the resource and the hits
// just added, (1,4) and then (3,5), while the status line shows the running total of hits, 4 and
// then 9.
TEST_F(SearchResultsWindow, ResultsProgressAndCompletionReachThePageAndTheStatusLine) {
  listen();
  auto window = open();
  ScriptedAgent& agent = agentOf(*window);
  agent.report(2);
  EXPECT_EQ(window->statusText(), "0 Occurrences");
  agent.arrive("ESV", {{"HVR-AOL:1.0.0", 1, "bible.1.1.1", "", "::OLA:0.3.0", "1"}}, 4);
  EXPECT_EQ(window->statusText(), "4 Occurrences");
  agent.arrive("KJV", {{}, {}, {}}, 5);  // open in a resource window
  EXPECT_EQ(window->statusText(), "9 Occurrences");
  // The scripted agent has no method for progress, so the test speaks to the delegate directly.
  if (auto* delegate = agent.delegate()) delegate->searchAgentProgress(agent, 0.5);
  EXPECT_DOUBLE_EQ(control(*window, Window::kProgressId).fraction(), 0.5);
  agent.report(4);
  agent.complete();
  EXPECT_EQ(calls(*window), "OnResultsChanged(1,4) OnResultsChanged(3,5) DisplayResources()");
  // Two resources arrived but a single change is announced; KJV is the one that openResourceIDs
  // lists.
  EXPECT_EQ(events_, std::vector<std::string>{std::string(Window::kCollectionChanged) + " window7"});
  EXPECT_TRUE(control(*window, Window::kProgressId).isHidden());
}

TEST_F(SearchResultsWindow, ReportsArrivingWhileThePageWorksWaitForItsCall) {
  auto window = open();
  ScriptedAgent& agent = agentOf(*window);
  agent.report(2);
  // While the page reads the results, the agent finishes and completes.
  page(*window, "onChanged = function () { external.SearchAgent.GetResultResources(); };");
  // The agent takes the hook out before it runs it, so the hook fires for one read only and cannot
  // start itself again.
  agent.onRead = [&agent] {
    agent.report(4);
    agent.complete();
  };
  agent.arrive("KJV", {{}}, 2);
  // Had DisplayResources been called during the read, the recorder would have written "nested
  // DisplayResources()". Its plain form shows that the completion was held back until the first
  // call returned.
  EXPECT_EQ(calls(*window), "OnResultsChanged(1,2) DisplayResources()");
  EXPECT_TRUE(control(*window, Window::kProgressId).isHidden());
  // The validation asked for meanwhile came after the calls.
  page(*window, "answerNext = 1;");
  window->updateCommandBars();
  EXPECT_TRUE(toolbar(*window).isItemEnabled(Window::kNextItem));
}

TEST_F(SearchResultsWindow, NavigationItemsFollowThePagesNumericAnswers) {
  struct Case {
    const char* answer;  // script source
    bool enabled;
  };
  // The answers are not judged by script truth: the text '1' and 0.5 count as no, though a script
  // would take both as true. The throwing function stands last because it replaces the page's two
  // methods for good.
  const Case cases[] = {{"1", true},
                        {"0", false},
                        {"2", true},
                        {"'1'", false},
                        {"true", true},  // a truth value is a number to the page bridge
                        {"NaN", false},
                        {"0.5", false},
                        {"Infinity", true},
                        {"undefined", false},
                        {"(function () { throw new Error('no'); })", false}};
  auto window = open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    page(*window, std::string("answerNext = ") + c.answer + "; answerPrevious = " + c.answer + ";");
    // Setting the variable alone would make the page return the function as a value; it has to
    // become the method itself for the call to throw.
    if (std::string(c.answer).rfind("(function", 0) == 0) {
      page(*window, "SearchUI.CanGoToNextResult = answerNext; SearchUI.CanGoToPreviousResult = answerNext;");
    }
    window->updateCommandBars();
    EXPECT_EQ(toolbar(*window).isItemEnabled(Window::kNextItem), c.enabled);
    EXPECT_EQ(toolbar(*window).isItemEnabled(Window::kPreviousItem), c.enabled);
    // The window's own answers are checked beside the items, since both have to come to the same
    // result.
    EXPECT_EQ(window->canGoNext(), c.enabled);
    EXPECT_EQ(window->canGoPrevious(), c.enabled);
  }
  // A page without SearchUI, and no page at all.
  page(*window, "SearchUI = undefined;");
  window->updateCommandBars();
  EXPECT_FALSE(toolbar(*window).isItemEnabled(Window::kNextItem));
  // No scripts and no load: here there is no page to ask at all.
  auto unloaded = open(Window::kStandardReport, "window8", {}, false);
  EXPECT_FALSE(unloaded->canGoNext());
  EXPECT_FALSE(toolbar(*unloaded).isItemEnabled(Window::kPreviousItem));
}

TEST_F(SearchResultsWindow, ToolbarAndButtonsActOnThePageAndTheAgent) {
  auto window = open();
  ScriptedAgent& agent = agentOf(*window);
  // A running search is what enables pause and stop; without this status the presses below would
  // not succeed.
  agent.report(2);
  auto& bar = toolbar(*window);
  page(*window, "answerNext = 1; answerPrevious = 1;");
  // The page's answers changed without the toolbar being told, so the items are validated again
  // before they are pressed.
  bar.validateNow();
  ASSERT_TRUE(bar.press(Window::kNextItem));
  ASSERT_TRUE(bar.press(Window::kPreviousItem));
  ASSERT_TRUE(bar.press(Window::kPauseItem));
  // The scripted agent only notes pauseSearch and keeps its status, so the test has to report the
  // paused state itself.
  agent.report(3);
  ASSERT_TRUE(bar.press(Window::kPauseItem));
  control(*window, Window::kPauseId).click({1, 1});  // still paused: the agent has not heard yet
  agent.report(2);
  control(*window, Window::kPauseId).click({1, 1});
  control(*window, Window::kStopId).click({1, 1});
  ASSERT_TRUE(bar.press(Window::kStopItem));
  // The button follows the status last reported, not the last press. At 2 it pauses, at 3 both the
  // item and the control continue, hence two continueSearch in a row, and after 2 is reported
  // again it pauses. Both stop controls then send one stopSearch each.
  EXPECT_EQ(agent.calls, (std::vector<std::string>{"pauseSearch", "continueSearch", "continueSearch", "pauseSearch",
                                                   "stopSearch", "stopSearch"}));

  auto& view = control(*window, Window::kViewPopUpId);
  view.click({1, 1});
  ASSERT_EQ(view.openMenu().size(), 2u);
  EXPECT_EQ(view.openMenu()[0].title, "Simple List");
  view.chooseMenuItem(view.openMenu()[0].identifier);
  EXPECT_EQ(view.text(), "Simple List");
  auto& sort = control(*window, Window::kSortPopUpId);
  sort.click({1, 1});
  sort.chooseMenuItem(sort.openMenu()[1].identifier);
  EXPECT_EQ(sort.text(), "By Location");
  // Overflowing, the items offer the same entries.
  const auto overflow = bar.overflowMenu(Window::kSortItem);
  ASSERT_EQ(overflow.size(), 2u);
  // Entry 0 is the sort by rank, so this undoes the choice of location made through the pop-up and
  // adds the last call in the list below.
  overflow[0].action();
  EXPECT_EQ(calls(*window),
            "OnGoToNextResult() OnGoToPreviousResult() SetResultsView(SearchResults.ViewSimple) "
            "SetResultsSortMethod(SearchResults.SortByPosition) SetResultsSortMethod(SearchResults.SortByRank)");
  // The window itself stores nothing: the page keeps the choices.
  EXPECT_EQ(stored("Standard", Window::kViewValue), "(none)");
}

TEST_F(SearchResultsWindow, PageSeesOnlyTheAgentTheNameAndTheCaption) {
  auto window = open();
  EXPECT_EQ(page(*window,
                 "external.Name + '|' + external.Caption + '|' + typeof external.SearchAgent + '|' + "
                 "typeof external.SearchAgent.GetResultResources"),
            "window7|Search Results|object|function");
  // Each of these names has to be undefined to the page, so adding a member to the window's script
  // face under one of them fails here.
  for (const char* hidden : {"Parameters", "Report", "Application", "Type", "LinkCommandChanged", "SetProgress",
                             "UpdateCommandBars", "Active"}) {
    EXPECT_EQ(page(*window, std::string("typeof external.") + hidden), "undefined") << hidden;
  }
}

// ---- Reloading for the next search

TEST_F(SearchResultsWindow, ReloadDuringASearchSilencesTheOldAgent) {
  auto window = open();
  // The reference stays valid after the reload because agents_ keeps the first agent alive.
  ScriptedAgent& old = agentOf(*window);
  old.report(2);
  window->reloadBibleHTML();
  ASSERT_EQ(agents_.size(), 2u);
  // The first agent gets a single stop and nothing else, and loses its delegate, before the new
  // one is put to work.
  EXPECT_EQ(old.calls, std::vector<std::string>{"stopSearch"});
  EXPECT_EQ(old.delegate(), nullptr);
  EXPECT_EQ(window->searchAgent(), agents_[1].get());
  EXPECT_EQ(window->report()->reportName(), Window::kBibleReport);
  EXPECT_EQ(window->webView()->uri(), "vshell:///" + std::string(kBiblePath));
  EXPECT_FALSE(control(*window, Window::kSortPopUpId).isEnabled());
  EXPECT_EQ(window->statusText(), "");

  // The new search runs; the stopped one's late status and completion
  // (sent 0.1 s after its stop) reach nobody.
  agents_[1]->report(2);
  // If the old agent still had the window as delegate, this status 4 would hide the progress and
  // stop controls of the running search, and the completion would reach the new page as
  // DisplayResources.
  old.report(4);
  old.complete();
  EXPECT_FALSE(control(*window, Window::kProgressId).isHidden());
  EXPECT_FALSE(control(*window, Window::kStopId).isHidden());
  // The reload ran the recorder again with an empty list, so any entry here would have come from
  // the stopped search.
  EXPECT_EQ(calls(*window), "");
  EXPECT_EQ(window->statusText(), "0 Occurrences");

  // Back to the standard report.
  window->reloadStandardHTML();
  EXPECT_EQ(window->webView()->uri(), "vshell:///" + std::string(kStandardPath));
  // Going back to the standard report must undo what the Bible report switched off.
  EXPECT_TRUE(control(*window, Window::kSortPopUpId).isEnabled());
}

// ---- The results page's script

class SearchResultsPage : public SearchResultsWindow {
 protected:
  std::shared_ptr<ScriptedResultsWindow> openPage(const std::string& report = Window::kStandardReport) {
    auto window = open(report, "window7", vestamar::test::ResultsPageScripts(report == Window::kBibleReport));
    // The message is built only when the check fails, that is, when there is a first failure to
    // read.
    EXPECT_TRUE(window->scriptFailures.empty()) << window->scriptFailures.front();
    return window;
  }
  // Three resources: two results in "A:ONE", one in "B|x=y", two in "c".
  void arriveAll(ScriptedAgent& agent) {
    // The resources arrive out of order on purpose. The agent lists them by key, so the page
    // numbers its rows A:ONE as 0 and 1, "B|x=y" as 2 and c as 3 and 4. Within A:ONE and c the
    // later result has the higher score, so rank and position give opposite orders.
    agent.report(2);
    agent.arrive("B|x=y", {{"HVR-AOL:7.0.0", 1, "", "Preface", "::OLA:5.4.0", "2"}}, 1);
    agent.arrive("A:ONE",
                 {{"HVR-AOL:3.10.0", 2, "bible.1.1.1", "", "::OLA:12.5.0", "1"},
                  {"HVR-AOL:4.0.0", 9, "bible.1.1.2", "", "::OLA:3.5.0", "1 2"}},
                 3);
    agent.arrive("c",
                 {{"HVR-AOL:1.0.0", 5, "bible.2.1.1", "", "", ""}, {"HVR-AOL:2.0.0", 6, "bible.2.1.2", "", "", ""}}, 2);
  }
  // One line for each row, the resource and then the reference, or the title where there is no
  // reference, as for "Preface". A star marks the current row.
  std::string rows(Window& window) { return page(window, "SearchResults.rowsText()"); }
};

TEST_F(SearchResultsPage, ListsEachResourcesResultsAsTheyArriveAndWhenComplete) {
  auto window = openPage();
  ScriptedAgent& agent = agentOf(*window);
  EXPECT_EQ(rows(*window), "");
  agent.report(2);
  agent.arrive("c", {{"HVR-AOL:1.0.0", 5, "bible.2.1.1", "", "", ""}}, 1);
  EXPECT_EQ(rows(*window), "c|bible.2.1.1");
  agent.arrive("A:ONE", {{"HVR-AOL:3.10.0", 2, "bible.1.1.1", "", "::OLA:12.5.0", "1"}}, 1);
  // In the agent's order of resources, each by rank.
  EXPECT_EQ(rows(*window), "A:ONE|bible.1.1.1\nc|bible.2.1.1");
  // Results the page has not been told of yet come with the completion.
  agent.resources["c"].push_back({"HVR-AOL:2.0.0", 6, "bible.2.1.2", "", "", ""});
  agent.report(4);
  agent.complete();
  // The completion made the page read everything again. The late result has score 6 and so goes
  // above the one with 5.
  EXPECT_EQ(rows(*window), "A:ONE|bible.1.1.1\nc|bible.2.1.2\nc|bible.2.1.1");
}

TEST_F(SearchResultsPage, ReadsResultsInBatchesOfAThousand) {
  auto window = openPage();
  ScriptedAgent& agent = agentOf(*window);
  // Drops whatever the page read while it started, so only the reads for the arrival below are
  // compared.
  agent.dataReads.clear();
  agent.arrive("big", std::vector<ScriptedResult>(2500, {"HVR-AOL:1.0.0", 1, "bible.1.1.1", "", "", ""}), 2500);
  // The 2500 rows take three reads, starting at 0, 1000 and 2000, and the last asks for just the
  // 500 that are left.
  EXPECT_EQ(agent.dataReads, (std::vector<std::string>{"big 0+1000", "big 1000+1000", "big 2000+500"}));
  EXPECT_EQ(page(*window, "String(SearchResults.count())"), "2500");
}

// The page reads each list of results joined in one question; a text that
// holds the joining character is read item by item and arrives whole.
TEST_F(SearchResultsPage, ResultTextsHoldingTheListsSeparatorArriveWhole) {
  auto window = openPage();
  ScriptedAgent& agent = agentOf(*window);
  // The space after the escape matters: a hex escape takes in every hex digit that follows, so a
  // letter such as "d" in its place would become part of the character. Scores 5 and 4 fix the
  // order of the two rows.
  agent.arrive(
      "c", {{"HVR-AOL:1.0.0", 5, "", "Psalms\x1f of David", "", ""}, {"HVR-AOL:2.0.0", 4, "", "Proverbs", "", ""}}, 2);
  EXPECT_EQ(rows(*window), "c|Psalms\x1f of David\nc|Proverbs");
}

TEST_F(SearchResultsPage, NextAndPreviousStopAtBothEnds) {
  auto window = openPage();
  arriveAll(agentOf(*window));
  struct Step {
    const char* call;
    int current;
    const char* canPrevious;
    const char* canNext;
  };
  // The five rows are numbered 0 to 4, and -1 means none is current; then both directions are
  // open. From there next leads to row 0, four more steps to row 4, and a step beyond either end
  // leaves the row where it is.
  const Step steps[] = {
      {"", -1, "1", "1"},
      {"SearchUI.OnGoToNextResult()", 0, "0", "1"},
      {"SearchUI.OnGoToPreviousResult()", 0, "0", "1"},  // at the first already
      {"SearchUI.OnGoToNextResult(); SearchUI.OnGoToNextResult(); SearchUI.OnGoToNextResult(); "
       "SearchUI.OnGoToNextResult()",
       4, "1", "0"},
      {"SearchUI.OnGoToNextResult()", 4, "1", "0"},  // at the last already
      {"SearchUI.OnGoToPreviousResult()", 3, "1", "1"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.call);
    page(*window, step.call);
    EXPECT_EQ(page(*window, "String(SearchResults.current())"), std::to_string(step.current));
    EXPECT_EQ(page(*window, "String(SearchUI.CanGoToPreviousResult())"), step.canPrevious);
    EXPECT_EQ(page(*window, "String(SearchUI.CanGoToNextResult())"), step.canNext);
  }
  // The window's items ask the same page.
  window->updateCommandBars();
  EXPECT_TRUE(toolbar(*window).isItemEnabled(Window::kNextItem));
  // Row 3 is current, which in rank order is the result of c with score 6, ahead of the one with
  // score 5.
  EXPECT_EQ(rows(*window), "A:ONE|bible.1.1.2\nA:ONE|bible.1.1.1\nB|x=y|Preface\n*c|bible.2.1.2\nc|bible.2.1.1");
}

TEST_F(SearchResultsPage, ViewsAndSortsAreKeptUnderTheReportsKey) {
  auto window = openPage();
  arriveAll(agentOf(*window));
  // Makes row 0 current, in rank order bible.1.1.2 with score 9. Sorted by location it becomes row
  // 1, and the star must move along with it instead of staying on row 0.
  page(*window, "SearchUI.OnGoToNextResult()");  // the current result follows its row
  EXPECT_EQ(page(*window, "SearchResults.view()"), Window::kViewInContext);
  window->setSortOrderToByLocation();
  EXPECT_EQ(rows(*window), "A:ONE|bible.1.1.1\n*A:ONE|bible.1.1.2\nB|x=y|Preface\nc|bible.2.1.1\nc|bible.2.1.2");
  window->setCurrentViewToSimpleList();
  EXPECT_EQ(stored("Standard", Window::kSortValue), Window::kSortByPosition);
  EXPECT_EQ(stored("Standard", Window::kViewValue), Window::kViewSimple);
  window->setSortOrderToByRank();
  EXPECT_EQ(rows(*window), "*A:ONE|bible.1.1.2\nA:ONE|bible.1.1.1\nB|x=y|Preface\nc|bible.2.1.2\nc|bible.2.1.1");
  EXPECT_EQ(stored("Standard", Window::kSortValue), Window::kSortByRank);
  // Both choices went under "Standard"; the other report's key must stay untouched.
  EXPECT_EQ(stored("SearchBible", Window::kViewValue), "(none)");

  // A new page starts from the stored choices.
  auto again = openPage();
  EXPECT_EQ(page(*again, "SearchResults.view() + ' ' + SearchResults.sort()"),
            std::string(Window::kViewSimple) + " " + Window::kSortByRank);

  // The Bible page keeps its view under its own key, lists in index order
  // and has no sort.
  auto bible = openPage(Window::kBibleReport);
  arriveAll(agentOf(*bible));
  bible->setCurrentViewToHitsInContext();
  // The request is made all the same: the Bible page must store no sort for it and keep its order,
  // with bible.1.1.1 ahead of the higher scored bible.1.1.2.
  bible->setSortOrderToByRank();
  EXPECT_EQ(stored("SearchBible", Window::kViewValue), Window::kViewInContext);
  EXPECT_EQ(stored("SearchBible", Window::kSortValue), "(none)");
  EXPECT_EQ(stored("Standard", Window::kViewValue), Window::kViewSimple);
  EXPECT_EQ(rows(*bible), "A:ONE|bible.1.1.1\nA:ONE|bible.1.1.2\nB|x=y|Preface\nc|bible.2.1.1\nc|bible.2.1.2");
}

TEST_F(SearchResultsPage, ClickAndContextClickRunCommandsWithEachValueWhole) {
  auto window = openPage();
  arriveAll(agentOf(*window));
  // Row 2 is the one of "B|x=y".
  ASSERT_EQ(page(*window, "String(SearchResults.jump(2))"), "true");
  // Without an argument the jump goes to the selected row. Row 1 is the lower ranked result of
  // A:ONE, article HVR-AOL:3.10.0.
  page(*window, "SearchResults.select(1); SearchResults.jump();");
  page(*window, "SearchResults.openMenu(0, 12, 30); SearchResults.openMenu(2, 1, 1);");  // the second has no reference
  // Two jumps and one menu. The menu asked for on row 2 must not produce a command, and the
  // indexes below depend on the count.
  ASSERT_EQ(neighbours_.commands.size(), 3u);
  const shell::VVestamarParameters& jump = neighbours_.commands[0];
  EXPECT_EQ(jump.getValue(""), "jump");
  EXPECT_EQ(jump.getValue("res"), "B|x=y");
  EXPECT_EQ(jump.getValue("art"), "HVR-AOL:7.0.0");
  EXPECT_EQ(jump.getValue("hit"), "::OLA:5.4.0");
  // Parsed back from its text, the command still holds the whole ID.
  const shell::VVestamarParameters reparsed(jump.render());
  EXPECT_EQ(reparsed.getValue("res"), "B|x=y");
  EXPECT_EQ(neighbours_.commands[1].getValue("art"), "HVR-AOL:3.10.0");
  const shell::VVestamarParameters& menu = neighbours_.commands[2];
  EXPECT_EQ(menu.getValue(""), "menu");
  // The menu command names the window it came from by the key set in open().
  EXPECT_EQ(menu.getValue("source"), "window7");
  EXPECT_EQ(menu.getValue("ref"), "bible.1.1.2");
  EXPECT_EQ(menu.getValue("x"), "12");
}

TEST_F(SearchResultsPage, SummaryWordsComeFromTheStringTable) {
  struct Case {
    const char* table;  // "": the shipped Shell folder's
    const char* none;
    const char* one;
    const char* six;
  };
  // The shipped table has to come first: the second case points the system folder at its own
  // table, and that setting stays in force.
  const Case cases[] = {
      {"", "0 Occurrences", "1 result", "6 results"},
      // A name the table lacks keeps its English text.
      {"<qel-user-interface><string name=\"SearchResults.NoOccurrences\">Aucune occurrence</string>"
       "<string name=\"SearchResults.Results\">%d résultats</string></qel-user-interface>",
       "Aucune occurrence", "1 result", "6 résultats"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    if (*c.table != '\0') {
      const std::filesystem::path system = home_.root() / "system";
      vestamar::test::writeFile(system / "Shell" / "StringTable.xml", c.table);
      home_.setVariable("VESTAMAR_SYSTEM", system.string());
      // The variable is set before the application is made anew, so the new one works with the new
      // table. The window opened next reaches it through the lookup in open().
      application_ = bridge::VApplication::create(toolkit_.loop(), defaults_, neighbours_);
    }
    vestamar::test::CapturedLog log(kLogWarning);
    auto window = openPage();
    ScriptedAgent& agent = agentOf(*window);
    EXPECT_EQ(page(*window, "SearchResults.summary()"), c.none);
    agent.arrive("KJV", {{"HVR-AOL:1.0.0", 1, "bible.1.1.1", "", "", ""}}, 1);
    EXPECT_EQ(page(*window, "SearchResults.summary()"), c.one);
    // Adds five results to the one of KJV, which makes the six of the plural text.
    arriveAll(agent);
    EXPECT_EQ(page(*window, "SearchResults.summary()"), c.six + std::string()) << rows(*window);
    // The shipped table holds every name the page asks for.
    if (*c.table == '\0') {
      EXPECT_EQ(log.text().find("string table"), std::string::npos) << log.text();
    }
    window->window()->close();
  }
}

TEST_F(SearchResultsPage, ContextMarksEachHitsWordWholeInItsColour) {
  auto window = openPage();
  struct Case {
    const char* text;
    const char* words;  // script array of {word, color}
    const char* marked;
  };
  // A marked word is written in brackets with its colour behind it, and an empty colour adds
  // nothing. In "Beloved, love: Love lovely" two words of four are marked, and each keeps its own
  // letter case.
  const Case cases[] = {
      {"For God so loved the world", "[{word: 'loved', color: '#cc0000'}, {word: 'world', color: '#0000cc'}]",
       "For God so [loved#cc0000] the [world#0000cc]"},
      // Whole words only, letter case ignored.
      {"Beloved, love: Love lovely", "[{word: 'love', color: '#cc0000'}]",
       "Beloved, [love#cc0000]: [Love#cc0000] lovely"},
      {"no hit here", "[{word: 'love', color: '#cc0000'}]", "no hit here"},
      {"love", "[]", "love"},
      // Markup in the text stays text (the drawing puts each piece in a
      // text node).
      {"<b>love</b>", "[{word: 'love', color: ''}]", "<b>[love]</b>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The text is placed between single quotes in the script, so a case must not contain one.
    EXPECT_EQ(page(*window, std::string("SearchResults.markedText(") + "'" + c.text + "', " + c.words + ")"), c.marked);
  }
}

}  // namespace reports_search_results_test
