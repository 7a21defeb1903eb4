// The Bible speed search window over the fake toolkit, the fake event loop,
// the fake web view and a scripted agent: when a search is due (the typing
// wait, "*" and "?", the same search twice), choosing a Bible (the combo
// box's matching, Return, a text naming none), the Bible chosen at
// creation, statuses reaching the page, closing with and without a search,
// and the script face. Then the shipped page's script in the window's page:
// the query document it builds, the rows it shows and the jump of a click.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/log/log.h"
#include "reports/search_results_fixture.h"
#include "reports/speed_search/speed_search_controller.h"
#include "searchui/query/advanced_query_parser_object.h"
#include "support/captured_log.h"

namespace reports_speed_search_test {

using namespace std::chrono_literals;
using platform::ScriptValue;
using reports::SpeedSearchBible;
using reports::VBibleSpeedSearchController;
using Window = VBibleSpeedSearchController;
using vestamar::test::ScriptedAgent;
using vestamar::test::ScriptedResult;

// A page that records every call into it: "changed <text>/<bible>" and
// "status <status> <whether VSearchAgent was set>".
constexpr const char* kRecordingPage = R"(
var calls = [];
function FastBibleSearchReport() {}
FastBibleSearchReport.prototype.OnSearchChanged = function () {
  calls.push('changed ' + VBibleSpeedSearchController.SearchString() + '/' +
             VBibleSpeedSearchController.SelectedBibleID());
};
FastBibleSearchReport.prototype.OnSearchStatusChanged = function () {
  calls.push('status ' + VBibleSpeedSearchController.Status() + ' ' + (typeof VSearchAgent !== 'undefined' && VSearchAgent !== null));
};
)";

// The window, running `scripts` in each page it loads.
class ScriptedSpeedSearch final : public VBibleSpeedSearchController {
 public:
  // The scripts are stored after the base constructor has finished, and the override below can't
  // be reached while the base is being built. The page must therefore be loaded later, by a
  // separate loadPage() call, as open() does.
  ScriptedSpeedSearch(reports::ReportServices services, reports::SpeedSearchServices search,
                      std::vector<std::string> scripts)
      : VBibleSpeedSearchController(std::move(services), std::move(search),
                                    std::make_shared<bridge::VReport>(kReportName, "Reports/BibleSpeedSearch.html"),
                                    shell::VVestamarParameters("report|name=ReportBibleSpeedSearch"), 2),
        scripts_(std::move(scripts)) {}

  // Messages of the scripts that failed, in the order they ran. A failure does not stop the
  // scripts after it, so a test that depends on them checks that this is empty first.
  std::vector<std::string> scriptFailures;

 protected:
  // The base runs first because it puts the window's script names into the engine. The scripts
  // stand in for the page's own and may use those names as soon as they run.
  void windowScriptObjectAvailable(platform::ScriptEngine& engine) override {
    VBibleSpeedSearchController::windowScriptObjectAvailable(engine);
    for (const std::string& script : scripts_) {
      const platform::ScriptResult ran = engine.evaluate(script, "page.js");
      if (ran.failed()) scriptFailures.push_back(ran.failure().message);
    }
  }

 private:
  // Run in this order in one engine, so a later script can use what an earlier one defined.
  std::vector<std::string> scripts_;
};

// The order matters: tests address the Bibles by row, with 2 for the KJV and 3 for the WEB. Two
// titles contain "English", which the combo box matching test relies on.
const std::vector<SpeedSearchBible> kBibles = {
    {"SAMPLE:ASV", "American Standard Version", "ASV"},
    {"SAMPLE:ESV", "English Standard Version", "ESV"},
    {"SAMPLE:KJV", "King James Version", "KJV"},
    {"SAMPLE:WEB", "World English Bible", "WEB"},
};

// Holds everything the window is given from outside. The callbacks made in open() read these
// members when they are called, so a test sets bibles_, default_ or agentsWork_ before it opens
// the window. Time is that of the fake loop and moves when a test advances it.
class SpeedSearch : public ::testing::Test {
 protected:
  // Wires the services to the fixture's members, builds the window and loads its page. The
  // callbacks capture the fixture itself, so a window must not call them after the test has ended.
  // Without an argument the page is the recording one, which calls() needs.
  std::shared_ptr<ScriptedSpeedSearch> open(std::vector<std::string> scripts = {kRecordingPage}) {
    reports::ReportServices services;
    services.toolkit = &toolkit_;
    services.defaults = &defaults_;
    services.notifications = &notifications_;
    services.application = [this] { return application_.get(); };
    // Records the fake clock's time with the key, so a test can tell a removal at once ("at 0")
    // from a delayed one ("at 500").
    services.removeWindowController = [this](const std::string& key) {
      events_.push_back("remove " + key + " at " + std::to_string(toolkit_.fakeLoop().now().count()));
    };
    reports::SpeedSearchServices search;
    // Each agent is also kept in agents_, so a test can still report through one that the window
    // has replaced or that outlives the window. A null return plays the case of an agent that
    // can't be made.
    search.makeSearchAgent = [this](searchui::SearchAgentDelegate* delegate) -> std::shared_ptr<searchui::SearchAgent> {
      if (!agentsWork_) return nullptr;
      auto agent = std::make_shared<ScriptedAgent>();
      agent->setDelegate(delegate);
      agents_.push_back(agent);
      return agent;
    };
    search.makeQueryParser = [] { return std::make_shared<searchui::VAdvancedQueryParser>(); };
    search.bibles = [this] { return bibles_; };
    search.defaultBibleResourceID = [this] { return default_; };
    search.openHelpAnchor = [this](std::string_view anchor) { events_.push_back("help " + std::string(anchor)); };
    auto window = std::make_shared<ScriptedSpeedSearch>(services, search, std::move(scripts));
    // The key comes back in the removal event, so the closing tests look for "speed1".
    window->setWindowKey("speed1");
    window->loadPage();
    return window;
  }

  // The downcast holds because the window was made by the fake toolkit.
  platform::ui::FakeControl& control(Window& window, const char* id) {
    return static_cast<platform::ui::FakeWindow&>(*window.window()).fakeControl(id);
  }
  // Evaluates the source in the window's page and gives its last value as a string. A script error
  // fails the test but does not end it; the caller then gets an empty string. Variables a script
  // declares stay for later calls on the same window.
  std::string page(Window& window, const std::string& source) {
    const platform::ScriptResult result = window.webView()->scriptEngine()->evaluate(source, "test.js");
    EXPECT_FALSE(result.failed()) << source << ": " << result.failure().message;
    return result.failed() ? std::string() : result.value().asString();
  }
  // Joins the recorded calls, oldest first, so one comparison checks their number, order and
  // content. The page must have defined the calls array.
  std::string calls(Window& window) { return page(window, "calls.join('; ')"); }
  void type(Window& window, const std::string& text) { control(window, Window::kTextFieldId).type(text); }
  // Moves the fake clock, so waits of seconds take no real time and timers fall due at exact
  // milliseconds.
  void wait(std::chrono::milliseconds time) { toolkit_.fakeLoop().advance(time); }

  // Declared before defaults_, whose file lies under this directory; members are built in
  // declaration order and destroyed in reverse.
  vestamar::test::TempHome home_;
  platform::ui::FakeToolkit toolkit_;
  platform::UserDefaults defaults_{home_.root() / "defaults.plist"};
  platform::NotificationCenter notifications_;
  vestamar::test::ResultsNeighbours neighbours_;
  // Its initializer uses toolkit_, defaults_ and neighbours_, so it has to stay below all three.
  std::shared_ptr<bridge::VApplication> application_ =
      bridge::VApplication::create(toolkit_.loop(), defaults_, neighbours_);
  std::vector<SpeedSearchBible> bibles_ = kBibles;
  std::optional<std::string> default_ = "SAMPLE:KJV";
  bool agentsWork_ = true;
  std::vector<std::shared_ptr<ScriptedAgent>> agents_;
  // Help requests and registry removals share this one list, so their order relative to each other
  // is kept as well.
  std::vector<std::string> events_;
};

// ---- Creation

TEST_F(SpeedSearch, IsBuiltWithItsToolbarAndTheChosenBible) {
  auto window = open();
  EXPECT_EQ(window->caption(), "Bible Speed Search");
  EXPECT_EQ(window->webView()->uri(), "vshell:///Reports/BibleSpeedSearch.html");
  auto& bar = static_cast<platform::ui::FakeWindow&>(*window->window()).fakeToolbar();
  std::vector<std::string> shown = bar.itemIdentifiers();
  // Blanks each identifier that does not begin with "Vestamar". The comparison then fixes where
  // the other items stand without depending on what they are called.
  for (std::string& identifier : shown)
    if (identifier.rfind("Vestamar", 0) != 0) identifier.clear();
  EXPECT_EQ(shown, (std::vector<std::string>{Window::kInputItem, "", Window::kTargetItem, "", "", Window::kHelpItem}));
  EXPECT_EQ(bar.itemLabel(Window::kInputItem), "Search");
  EXPECT_EQ(bar.itemLabel(Window::kHelpItem), "Help");
  auto& combo = control(*window, Window::kComboBoxId);
  EXPECT_EQ(combo.rows(), (std::vector<std::string>{"American Standard Version", "English Standard Version",
                                                    "King James Version", "World English Bible"}));
  EXPECT_EQ(combo.selectedRow(), 2);
  EXPECT_EQ(combo.text(), "King James Version");
  EXPECT_EQ(window->selectedBibleID(), "SAMPLE:KJV");
  EXPECT_EQ(window->preferredBibleID(), "SAMPLE:KJV");
  control(*window, Window::kHelpButtonId).click({1, 1});
  EXPECT_EQ(events_, (std::vector<std::string>{"help BibleSpeedSearch"}));
  // The page's names are there before its scripts run.
  EXPECT_TRUE(window->scriptFailures.empty());
  EXPECT_EQ(page(*window, "typeof VBibleSpeedSearchController + ' ' + typeof VApplication"), "object object");
}

// A default that is set decides alone, even when no Bible has that ID. Without one, the title
// "English Standard Version" is looked for, and failing that the first Bible is taken: with just
// the KJV and the WEB, the KJV.
TEST_F(SpeedSearch, TheBibleChosenAtCreation) {
  struct Case {
    std::vector<SpeedSearchBible> bibles;
    std::optional<std::string> wordLinkDefault;
    std::string chosen;
  };
  // Has the same title as the ESV but another ID, so the result shows which of the two was picked.
  const SpeedSearchBible secondEsv{"SAMPLE:ESV2", "English Standard Version", "ESV2"};
  const std::vector<Case> cases = {
      {kBibles, "SAMPLE:WEB", "SAMPLE:WEB"},
      {kBibles, std::nullopt, "SAMPLE:ESV"},
      // The last Bible of that title.
      {{kBibles[0], kBibles[1], secondEsv}, std::nullopt, "SAMPLE:ESV2"},
      {{kBibles[2], kBibles[3]}, std::nullopt, "SAMPLE:KJV"},
      // A WordLink default the library lacks chooses none.
      {{kBibles[2], kBibles[3]}, "SAMPLE:NONE", ""},
      {{}, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    // Both must be set before open(), since the window makes its choice as it is created.
    bibles_ = c.bibles;
    default_ = c.wordLinkDefault;
    auto window = open();
    EXPECT_EQ(window->selectedBibleID(), c.chosen) << c.wordLinkDefault.value_or("(none)");
    EXPECT_EQ(window->preferredBibleID(), c.chosen);
    window->window()->close();
  }
}

TEST_F(SpeedSearch, ALibraryWithoutBiblesSearchesNothing) {
  bibles_.clear();
  default_.reset();
  auto window = open();
  EXPECT_TRUE(control(*window, Window::kComboBoxId).rows().empty());
  type(*window, "love");
  wait(2s);
  // Return in the combo box is tried as well as typing, since either could start a search.
  control(*window, Window::kComboBoxId).command("insertNewline");
  EXPECT_EQ(calls(*window), "");
  // No timer may be left, so the window does not keep asking again for a Bible that can't appear.
  EXPECT_EQ(toolkit_.fakeLoop().pendingTimers(), 0u);
}

// ---- When a search is due

TEST_F(SpeedSearch, TypingSearchesOnce0Point9SecondsAfterTheFirstKeyWithTheTextAsItThenStands) {
  auto window = open();
  type(*window, "l");
  wait(300ms);
  type(*window, "lo");
  wait(300ms);
  type(*window, "love");
  // The keys came at 0, 300 and 600 ms, so this reaches 899 ms, one short of the end of the first
  // key's wait. A wait restarted by each key would end at 1500 ms instead.
  wait(299ms);
  EXPECT_EQ(calls(*window), "");
  wait(1ms);
  EXPECT_EQ(calls(*window), "changed love/SAMPLE:KJV");
  // The later waits find the text searched already.
  vestamar::test::CapturedLog log(kLogDebug);
  // Goes from 900 to 1900 ms, past 1200 and 1500 ms, where the waits of the second and third keys
  // end.
  wait(1s);
  EXPECT_EQ(calls(*window), "changed love/SAMPLE:KJV");
  EXPECT_NE(log.text().find(Window::kNotCalling), std::string::npos);
  // A changed text is searched when its own wait ends; an emptied field
  // too, so the page clears its list.
  type(*window, "love world");
  wait(900ms);
  EXPECT_EQ(calls(*window), "changed love/SAMPLE:KJV; changed love world/SAMPLE:KJV");
  // An empty text counts as a change from "love world", so it is passed on like any other text.
  type(*window, "");
  wait(900ms);
  EXPECT_EQ(calls(*window), "changed love/SAMPLE:KJV; changed love world/SAMPLE:KJV; changed /SAMPLE:KJV");
}

// A page that has not run its script yet takes no search: the text is not
// taken as searched, and is asked again a typing wait later until the page
// takes it, once.
TEST_F(SpeedSearch, ASearchThePageCouldNotTakeYetIsAskedAgainOnceItCan) {
  // This page has the calls array, so calls() works, but no FastBibleSearchReport to receive the
  // search.
  auto window = open({"var calls = [];"});
  type(*window, "love");
  wait(900ms);
  wait(900ms);
  EXPECT_EQ(calls(*window), "");
  // Supplies the missing report object while the window is already waiting. The script also makes
  // a new, empty calls array, and the trailing empty string gives the evaluation a string as its
  // value.
  page(*window, std::string(kRecordingPage) + "; ''");
  wait(900ms);
  EXPECT_EQ(calls(*window), "changed love/SAMPLE:KJV");
  // Long enough for several more typing waits, which shows that the asking stops once the page has
  // taken the search.
  wait(5s);
  EXPECT_EQ(calls(*window), "changed love/SAMPLE:KJV");
}

// Only a field holding exactly "*" or "?" is held back. The same characters with anything beside
// them, even a space as in "* ", are searched.
TEST_F(SpeedSearch, WhatStartsNoSearch) {
  struct Case {
    const char* text;
    const char* calls;
  };
  const std::vector<Case> cases = {
      {"*", ""},
      {"?", ""},
      {"", "changed /SAMPLE:KJV"},
      {"* ", "changed * /SAMPLE:KJV"},
      {"l?ve", "changed l?ve/SAMPLE:KJV"},
  };
  for (const Case& c : cases) {
    auto window = open();
    // Typing "x" first makes the empty text a real change. "x" itself is never searched, because
    // the case's text has replaced it by the time the wait ends.
    type(*window, "x");
    type(*window, c.text);
    wait(1s);
    EXPECT_EQ(calls(*window), c.calls) << c.text;
    window->window()->close();
  }
}

TEST_F(SpeedSearch, TheSameBibleAndTextAgainWritesTheNotCallingLine) {
  auto window = open();
  type(*window, "love");
  wait(1s);
  auto& combo = control(*window, Window::kComboBoxId);
  vestamar::test::CapturedLog log(kLogDebug);
  combo.clickRow(2);  // the KJV again
  EXPECT_EQ(calls(*window), "changed love/SAMPLE:KJV");
  EXPECT_NE(log.text().find("not calling FastBibleSearchReport.prototype.OnSearchChanged()"), std::string::npos);
  // Another Bible searches at once, with no wait.
  combo.clickRow(3);
  // Checked without advancing the clock, which is what shows that choosing a Bible does not go
  // through the typing wait.
  EXPECT_EQ(calls(*window), "changed love/SAMPLE:KJV; changed love/SAMPLE:WEB");
  EXPECT_EQ(window->selectedBibleID(), "SAMPLE:WEB");
  EXPECT_EQ(combo.text(), "World English Bible");
}

// ---- Choosing a Bible by typing in the combo box

TEST_F(SpeedSearch, TypingInTheComboBoxPointsToABibleAndReturnChoosesIt) {
  // A fragment may match several titles, and the earliest row then wins: "glish" is in both
  // "English Standard Version" and "World English Bible", and gives the ESV.
  struct Case {
    const char* typed;
    const char* chosen;  // after Return
  };
  const std::vector<Case> cases = {
      {"web", "SAMPLE:WEB"},                               // an abbreviation in any case
      {"Asv", "SAMPLE:ASV"},     {"glish", "SAMPLE:ESV"},  // five letters of a title
      {"james", "SAMPLE:KJV"},   {"king james version", "SAMPLE:KJV"},
      {"Engl", "SAMPLE:KJV"},  // four letters name nothing: the Bible stays
      {"Klingon", "SAMPLE:KJV"},
  };
  for (const Case& c : cases) {
    auto window = open();
    // One search with the KJV is made first. A Return that leaves the KJV chosen then repeats the
    // same Bible and text and must add no call, while another Bible adds exactly one.
    type(*window, "love");
    wait(1s);
    auto& combo = control(*window, Window::kComboBoxId);
    // Typing leaves no item of the list chosen, as the toolkit's box does.
    combo.selectRow(-1);
    combo.type(c.typed);
    combo.command("insertNewline");
    EXPECT_EQ(window->selectedBibleID(), c.chosen) << c.typed;
    const std::string expected = std::string(c.chosen) == "SAMPLE:KJV"
                                     ? "changed love/SAMPLE:KJV"
                                     : "changed love/SAMPLE:KJV; changed love/" + std::string(c.chosen);
    EXPECT_EQ(calls(*window), expected) << c.typed;
    // The box shows the chosen Bible's title again.
    const std::vector<std::string> rows = combo.rows();
    // Return must have selected a row again after the -1 above, also when the typed text named no
    // Bible; that row is the index used here.
    EXPECT_EQ(combo.text(), rows[static_cast<std::size_t>(combo.selectedRow())]) << c.typed;
    window->window()->close();
  }
}

TEST_F(SpeedSearch, AnEmptiedComboBoxPointsBackToTheBibleChosenAtCreation) {
  auto window = open();
  auto& combo = control(*window, Window::kComboBoxId);
  combo.clickRow(3);
  combo.type("");
  // Row 3 was clicked, yet both indexes go back to 2, the KJV that was the default at creation,
  // and not to the Bible last clicked.
  EXPECT_EQ(window->candidateIndex(), 2u);
  EXPECT_EQ(window->clickedIndex(), 2u);
}

// ---- Statuses

TEST_F(SpeedSearch, OnlyPausedAndDoneReachThePageAfterTheAgentIsSet) {
  auto window = open();
  EXPECT_EQ(page(*window, "VBibleSpeedSearchController.CreateSearchAgent()"), "true");
  ASSERT_EQ(agents_.size(), 1u);
  // Six reports, of which just the 3 and the 4 may reach the page. The 2 between them shows that a
  // search can go on after a pause without the page being told.
  for (int status : {0, 1, 2, 3, 2, 4}) agents_[0]->report(status);
  // The "true" in each entry means VSearchAgent was already set when the page was called, so the
  // page can read results from it right there.
  EXPECT_EQ(calls(*window), "status 3 true; status 4 true");
  EXPECT_EQ(window->status(), 4);
  // A new agent: the old one's late reports go nowhere.
  page(*window, "VBibleSpeedSearchController.CreateSearchAgent()");
  // agents_ still holds the first agent, so it can report after being replaced. The unchanged list
  // below shows that the window no longer listens to it.
  agents_[0]->report(4);
  EXPECT_EQ(calls(*window), "status 3 true; status 4 true");
}

TEST_F(SpeedSearch, WithoutAnAgentTheWarningIsLoggedAndThePageGetsNull) {
  agentsWork_ = false;
  auto window = open();
  vestamar::test::CapturedLog log(kLogDebug);
  // Wrapped in String() so that a null result can be compared as the text "null".
  EXPECT_EQ(page(*window, "String(VBibleSpeedSearchController.CreateSearchAgent())"), "null");
  EXPECT_NE(log.text().find(" *** WARNING : search agent not created"), std::string::npos);
  // The methods that need the agent do nothing.
  page(*window, "VBibleSpeedSearchController.StartSearch(); VBibleSpeedSearchController.StopAndClearSearchResults();");
}

// ---- Closing

TEST_F(SpeedSearch, ClosingDuringASearchStopsItAndLeavesTheRegistryHalfASecondLater) {
  auto window = open();
  page(*window, "VBibleSpeedSearchController.CreateSearchAgent(); VBibleSpeedSearchController.StartSearch()");
  // Watches the window's lifetime without prolonging it. After the reset below the test holds no
  // strong reference, so whatever keeps the window alive is its own delayed closing.
  std::weak_ptr<ScriptedSpeedSearch> weak = window;
  window->window()->close();
  window.reset();
  ASSERT_EQ(agents_.size(), 1u);
  EXPECT_EQ(agents_[0]->calls, (std::vector<std::string>{"startSearch", "stopSearch"}));
  // Its late report reaches no page.
  agents_[0]->report(4);
  // Stops one millisecond short of the half second: the window must still be alive and registered,
  // so that the stopped search can finish.
  wait(499ms);
  EXPECT_TRUE(events_.empty());
  EXPECT_FALSE(weak.expired());
  wait(1ms);
  EXPECT_EQ(events_, (std::vector<std::string>{"remove speed1 at 500"}));
  // The agent outlives the window here, so its delegate must be cleared before the window goes;
  // otherwise a later report would call a destroyed object.
  EXPECT_EQ(agents_[0]->delegate(), nullptr);
  // One more turn of the loop lets the closing work release its last reference; the window is not
  // required to be gone before that.
  toolkit_.fakeLoop().turn();
  EXPECT_TRUE(weak.expired());
}

TEST_F(SpeedSearch, ClosingBeforeAnySearchLeavesTheRegistryAtOnce) {
  auto window = open();
  window->window()->close();
  // No agent was ever created, so there is nothing to wait for and the removal comes at time 0.
  EXPECT_EQ(events_, (std::vector<std::string>{"remove speed1 at 0"}));
}

// ---- The script face

TEST_F(SpeedSearch, ThePageSeesOnlyWinAmongTheKeysAndTheMethodsSetTheirNames) {
  auto window = open();
  EXPECT_EQ(page(*window,
                 "var c = VBibleSpeedSearchController;"
                 "[typeof c.win, typeof c.Caption, typeof c.Parameters, typeof c.SetProgress].join(' ')"),
            "object undefined undefined function");
  // win is the page's global object itself, not a copy or a wrapper.
  EXPECT_EQ(page(*window, "VBibleSpeedSearchController.win === this ? 'same' : 'other'"), "same");
  // These methods hand back their results through global names: Parse sets ParsedVXmlElement and
  // TranslateAdvancedQuery sets TranslatedAdvancedQuery. The variables c and d declared here are
  // used again by the scripts further down.
  EXPECT_EQ(page(*window,
                 "var c = VBibleSpeedSearchController;"
                 "c.Parse('love AND world', 'en');"
                 "var d = VApplication.MSXML.CreateDocument();"
                 "c.TranslateAdvancedQuery(ParsedVXmlElement, 'en', d);"
                 "TranslatedAdvancedQuery.xml"),
            R"(<query type="vestamar"><and><term id="auto1">love</term><term id="auto2">world</term></and></query>)");
  // A text that does not parse: null, and the last translation stays.
  EXPECT_EQ(
      page(*window,
           "c.Parse('love AND', 'en');"
           "c.TranslateAdvancedQuery(ParsedVXmlElement, 'en', d);"
           "String(ParsedVXmlElement) + ' ' + TranslatedAdvancedQuery.xml"),
      R"(null <query type="vestamar"><and><term id="auto1">love</term><term id="auto2">world</term></and></query>)");
  // The text node goes into the clone, in front of its last child <b/>, and is escaped when
  // written out. The original d still reads <a><b/></a>, so the clone shares no nodes with it.
  EXPECT_EQ(page(*window,
                 "d.loadXML('<a><b/></a>');"
                 "c.CloneVXmlDocument(d); var e = ClonedVXmlDocument.documentElement;"
                 "c.CreateTextNode(ClonedVXmlDocument, 'x<y');"
                 "c.LastChild(e); c.InsertBefore(e, CreatedTextNode, LastChild);"
                 "[c.HasChildNodes(e), e.xml, d.documentElement.xml].join(' ')"),
            "1 <a>x&lt;y<b/></a> <a><b/></a>");
  EXPECT_EQ(
      page(*window,
           "c.CreateStringStream(16);"
           "VStreamUtil.WriteStringToStream(VStringStream, 'ab'); VStreamUtil.ReadStringFromStream(VStringStream)"),
      "ab");
  // SetQuery keeps the text as the last one searched.
  type(*window, "love");
  // Runs while the typing wait for "love" is still pending. When that wait ends, the text equals
  // the one SetQuery noted, so the page is not called.
  page(*window, "c.CreateSearchAgent(); c.SetQuery(TranslatedAdvancedQuery)");
  wait(1s);
  EXPECT_EQ(calls(*window), "");
}

// ---- The shipped page

std::vector<std::string> ShippedPage() {
  const std::filesystem::path shell = vestamar::test::ShippedSystemData() / "Shell";
  return {vestamar::test::readFileText(shell / "Kit" / "kit.js"),
          vestamar::test::readFileText(shell / "Reports" / "BibleSpeedSearch.js")};
}

TEST_F(SpeedSearch, ThePageBuildsTheQueryOfTheTextOverTheOneBibleAndStartsIt) {
  auto window = open(ShippedPage());
  ASSERT_TRUE(window->scriptFailures.empty()) << window->scriptFailures[0];
  // The document holds three parts: results at verse level, the translated query, and a range
  // naming the single Bible. The text goes through the same parser as in the script face test,
  // hence the same term IDs.
  EXPECT_EQ(page(*window, "FastBibleSearchReport.buildQuery('love AND world', 'SAMPLE:KJV').xml"),
            R"(<qel-search-query><options><document-level name="verse"/></options>)"
            R"(<query type="vestamar"><and><term id="auto1">love</term><term id="auto2">world</term></and></query>)"
            R"(<range><resource resource-id="SAMPLE:KJV"/></range></qel-search-query>)");
  // A Bible ID is an attribute's value, never markup.
  EXPECT_EQ(page(*window,
                 "String(FastBibleSearchReport.buildQuery('love', 'a\"<b').xml.indexOf("
                 "'<resource resource-id=\"a&quot;&lt;b\"/>') > 0)"),
            "true");
  type(*window, "love AND world");
  // The end of the typing wait drives the whole chain: the window calls the page, and the page
  // builds the query, creates the agent, sets the query and then starts it.
  wait(900ms);
  ASSERT_EQ(agents_.size(), 1u);
  EXPECT_EQ(agents_[0]->calls, (std::vector<std::string>{"setQuery", "startSearch"}));
  EXPECT_EQ(page(*window, "FastBibleSearchReport.message()"), "Searching\u2026");
  // A text that is no query starts nothing and says so.
  type(*window, "love AND");
  wait(900ms);
  // Still one agent: the text is found not to parse before a new agent is made for it.
  EXPECT_EQ(agents_.size(), 1u);
  EXPECT_EQ(page(*window, "FastBibleSearchReport.message()"), "Not a search: love AND");
}

TEST_F(SpeedSearch, ThePageListsTheVersesWhenTheSearchIsDoneAndAClickJumps) {
  auto window = open(ShippedPage());
  type(*window, "love");
  wait(900ms);
  ASSERT_EQ(agents_.size(), 1u);
  ScriptedAgent& agent = *agents_[0];
  std::vector<ScriptedResult> rows;
  // One verse more than a single read may fetch, so the last row can only come from a second read.
  for (int verse = 1; verse <= 1001; ++verse) {
    rows.push_back({"KJV.1." + std::to_string(verse), 0, "bible.62.4." + std::to_string(verse), "",
                    "::OLA:0.4.0\t::OLA:9.4.0", "1\t1"});
  }
  // Filled before the agent reports status 4, since that report is what makes the page read the
  // rows.
  agent.resources["SAMPLE:KJV"] = rows;
  // A result in another Bible, there to be ignored: the count below must be 1001, not 1002.
  agent.resources["SAMPLE:WEB"] = {{"x", 0, "bible.1.1.1", "", "", ""}};
  // A pause changes the message but reads nothing, as the list of reads further down holds just
  // the two made for status 4.
  agent.report(3);
  EXPECT_EQ(page(*window, "FastBibleSearchReport.message()"), "The search is paused.");
  agent.report(4);
  EXPECT_EQ(page(*window, "FastBibleSearchReport.message()"), "1001 verses");
  EXPECT_EQ(page(*window, "String(FastBibleSearchReport.count())"), "1001");
  // Read in windows of at most 1,000, of the one Bible only.
  EXPECT_EQ(agent.dataReads, (std::vector<std::string>{"SAMPLE:KJV 0+1000", "SAMPLE:KJV 1000+1"}));
  // Rows count from 0, so 1000 is the last one, verse 1001, and had to come from the second read.
  EXPECT_EQ(page(*window, "String(FastBibleSearchReport.jump(1000))"), "true");
  ASSERT_EQ(neighbours_.commands.size(), 1u);
  const shell::VVestamarParameters& jump = neighbours_.commands[0];
  EXPECT_EQ(jump.getValue(""), "jump");
  EXPECT_EQ(jump.getValue("res"), "SAMPLE:KJV");
  EXPECT_EQ(jump.getValue("art"), "KJV.1.1001");
  // The row carries two hits separated by a tab; the jump passes on the first.
  EXPECT_EQ(jump.getValue("hit"), "::OLA:0.4.0");
  // One past the last row, which gives false rather than a script error.
  EXPECT_EQ(page(*window, "String(FastBibleSearchReport.jump(1001))"), "false");
  // Nothing found.
  agent.resources.clear();
  // The same agent reports again with no results, so the page has to replace the earlier list and
  // count with the message for an empty one.
  agent.report(4);
  EXPECT_EQ(page(*window, "FastBibleSearchReport.message()"), "No verses found.");
}

}  // namespace reports_speed_search_test
