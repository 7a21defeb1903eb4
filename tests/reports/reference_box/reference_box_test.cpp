// The study reports' passage box over the recording toolkit, its clock and
// fake web view, the Bible data type and fixture pericope sets: typing and
// the half-second wait, the suggestion list and its keys, the go action
// and what reaches the page, the go menu, the presses that hide the pop-up,
// the toolbar and the script methods.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bridge/application.h"
#include "environment/shipped_system_data.h"
#include "platform/notification_center.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_table_view.h"
#include "platform/ui/fake/fake_toolbar.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/user_defaults.h"
#include "platform/web/page_host.h"
#include "refs/system/bible_reference_data.h"
#include "reports/reference_box/reference_box_fixture.h"
#include "reports/reference_box/reference_box_report.h"
#include "shell/controls/report_windows.h"
#include "support/temp_home.h"

namespace passage_box_test {

namespace fs = std::filesystem;
using platform::ViewPoint;
using platform::ViewRect;
using reports::ReportReferenceBox;
using reports::VHTMLWindowController;
using vestamar::test::ReferenceBoxReport;

// Drives the passage box from the user's side and reads the outcome at both ends, in the field and
// pop-up and in the page's own record. The fixture opens one report window over fakes for each
// test; typing starts a wait on a fake clock, so suggestions appear only once a test advances it.
// Editing commands, row clicks and toolbar presses then go to the box, and what it sends is read
// back by evaluating script in the page. That record grows through a test, so tests that loop over
// cases either clear it or check it once at the end.
class Neighbours final : public bridge::ApplicationNeighbours {
 public:
  ScriptObject createParameters() override { return std::make_shared<shell::VVestamarParameters>(); }
};

constexpr ViewRect kFrame{100, 50, 800, 600};
// The height one row adds to the pop-up: its own height and the gap. A list of four is four of
// these high.
constexpr int kRowStep = static_cast<int>(ReportReferenceBox::kRowHeight + ReportReferenceBox::kRowGap);

// Holds the services a report borrows and the report itself. The services point back into the
// fixture, so a report must be closed and released before the fixture goes.
class PassageBox : public ::testing::Test {
 protected:
  // Parsing and rendering references need this data, so it is loaded once ahead of the suite; a
  // failed load stops here instead of failing each test for a less obvious reason.
  static void SetUpTestSuite() { ASSERT_TRUE(refs::LoadBibleReferenceData()); }

  void SetUp() override { report_ = open("report|name=ReportPassageBox"); }
  // The window is closed first, then the fixture's own reference is dropped, and the loop turns
  // last, while the toolkit and the other services are still there.
  void TearDown() override {
    if (report_ && report_->window() != nullptr) report_->window()->close();
    report_.reset();
    // The closed window's controller goes on the next turn.
    toolkit_.fakeLoop().turn();
  }

  // Builds a report from a command string and loads its page. It is separate from the set-up so
  // that a test can open a second report with other parameters.
  std::shared_ptr<ReferenceBoxReport> open(const std::string& command) {
    reports::ReportServices services;
    services.toolkit = &toolkit_;
    services.defaults = &defaults_;
    services.notifications = &notifications_;
    services.application = [this] { return application_.get(); };
    services.frameRectForWindow = [](int) { return kFrame; };
    // The window announces presses on the same center the box is given, which is how a press in
    // the window can hide the pop-up.
    services.makeReportWindow = [this](const platform::ui::WindowOptions& options) {
      return std::make_unique<shell::VReportWindow>(toolkit_, options, notifications_);
    };
    reports::ReferenceBoxServices box;
    box.dataTypes = [this] { return &types_; };
    box.pericopeSets = [this] { return &library_.sets(); };
    box.imageFolder = vestamar::test::ShippedSystemData() / "ReportToolbar";
    box.openHelpAnchor = [this](std::string_view anchor) { events_.push_back("help " + std::string(anchor)); };
    box.openPropertiesSheet = [this] { events_.push_back("properties"); };
    // Just one key has a translation. The others give an empty string, for which the toolbar test
    // expects the key itself as the label.
    box.localize = [](std::string_view key) { return key == "Passage" ? std::string("Stelle") : std::string(); };
    auto report = std::make_shared<ReferenceBoxReport>(
        services, box,
        std::make_shared<bridge::VReport>(ReferenceBoxReport::kReportName, ReferenceBoxReport::kPagePath),
        shell::VVestamarParameters(command), 2,
        vestamar::test::ReferenceBoxPageScripts(vestamar::test::ShippedSystemData() / "Shell",
                                                fs::path(VESTAMAR_TEST_DATA_DIR) / "shell"));
    report->setWindowKey("window4");
    report->loadPage();
    // The message after the check is evaluated only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(report->scriptFailures.empty()) << report->scriptFailures.front();
    return report;
  }

  ReportReferenceBox& box() { return report_->referenceBox(); }
  // Found by an id that belongs to the report window class, not to one report. A test with two
  // reports open should reach the second through its own window() instead.
  platform::ui::FakeWindow& window() { return toolkit_.window(VHTMLWindowController::kWindowId); }
  platform::ui::FakeWindow& popUp() { return toolkit_.window(ReportReferenceBox::kPopUpWindowId); }
  platform::ui::FakeControl& field() { return window().fakeControl(ReportReferenceBox::kFieldId); }
  platform::ui::FakeControl& list() { return popUp().fakeControl(ReportReferenceBox::kListId); }
  platform::ui::FakeToolbar& toolbar() { return window().fakeToolbar(); }
  void advance(int milliseconds) { toolkit_.fakeLoop().advance(std::chrono::milliseconds(milliseconds)); }
  // Types the text and waits for the suggestions.
  void typeAndWait(const std::string& text) {
    field().type(text);
    // Exactly the length of the wait: at 499 milliseconds the search is still pending, at 500 it
    // has run.
    advance(500);
  }
  // Gives the result as text. A failed script marks the test as failed and yields an empty string,
  // so the test carries on; sources that want a number turn it into text themselves.
  std::string page(const std::string& source) {
    const platform::ScriptResult result = report_->webView()->scriptEngine()->evaluate(source, "test.js");
    EXPECT_FALSE(result.failed()) << source << ": " << (result.failed() ? result.failure().message : "");
    return result.failed() ? std::string() : result.value().asString();
  }
  std::string actions() { return page("RefBox.actionsText()"); }
  std::string calls() { return page("Contract.callsText()"); }
  int selected() { return list().selectedRow(); }
  // A hidden pop-up counts as having no rows, whatever its list still holds, so rows left from an
  // earlier search are not mistaken for new ones.
  std::vector<std::string> rows() { return box().isPopUpShown() ? list().rows() : std::vector<std::string>{}; }

  // The order of these members matters: the defaults need the folder, and the application needs
  // the loop, the defaults and the neighbours. The report comes last, so it is the first to be
  // destroyed.
  vestamar::test::TempHome home_;
  platform::ui::FakeToolkit toolkit_;
  platform::UserDefaults defaults_{home_.root() / "defaults.plist"};
  platform::NotificationCenter notifications_;
  Neighbours neighbours_;
  std::shared_ptr<bridge::VApplication> application_ =
      bridge::VApplication::create(toolkit_.loop(), defaults_, neighbours_);
  vestamar::test::BibleDataTypes types_;
  vestamar::test::PericopeLibrary library_{vestamar::test::PassageBoxSets()};
  std::vector<std::string> events_;
  std::shared_ptr<ReferenceBoxReport> report_;
};

const char* const kGodSoLoved = "God So Loved the World";

// ---- Typing and suggestions

TEST_F(PassageBox, SuggestionsComeHalfASecondAfterTheLastKeystroke) {
  field().type("John 3:1");
  advance(400);
  field().type("John 3:16");  // restarts the wait
  // This is 899 milliseconds after the first text and 499 after the second. Had the second not
  // restarted the wait, the list would have appeared at 500.
  advance(499);
  EXPECT_TRUE(box().isSuggestionPending());
  EXPECT_FALSE(box().isPopUpShown());
  advance(1);
  ASSERT_TRUE(box().isPopUpShown());
  EXPECT_FALSE(box().isSuggestionPending());
  ASSERT_FALSE(rows().empty());
  EXPECT_EQ(rows().front(), "John 3:16");
  EXPECT_EQ(selected(), 0);

  // Backspace is the entry's own, and it too restarts the wait.
  EXPECT_FALSE(field().command("deleteBackward"));
  // The command returned false, so the entry did the deletion itself. The old list goes at once,
  // without waiting for the next search.
  EXPECT_EQ(field().text(), "John 3:1");
  EXPECT_FALSE(box().isPopUpShown());
  EXPECT_TRUE(box().isSuggestionPending());
  // Emptied, the field asks for nothing.
  field().type("");
  EXPECT_FALSE(box().isSuggestionPending());
}

// Checks how a list is made up: a row for the typed text when it parses as a reference, followed
// by at most ten different sections. For "John 3:16" the twelve single-verse sections and "Jesus
// and Nicodemus" make thirteen, cut to ten, and the reference row brings the count to 11.
TEST_F(PassageBox, SuggestionListsTheParsedReferenceThenTheSectionsOnce) {
  struct Case {
    const char* typed;
    std::vector<std::string> first;  // the rows the list begins with
    std::size_t count;
    // True when the first entry is the typed reference itself and not a section.
    bool referenceRow;
  };
  const Case cases[] = {
      // Two sets hold the section, one of them twice: it shows once.
      {"John 3:1", {"John 3:1", "Jesus and Nicodemus (John 3:1-21)"}, 2, true},
      // Thirteen sections contain the verse: ten are kept.
      {"John 3:16", {"John 3:16"}, 11, true},
      // A title: the sections in each Gospel, no reference row.
      {"Feeding of the Five Thousand",
       {"Feeding of the Five Thousand (Matthew 14:13-21)", "Feeding of the Five Thousand (Mark 6:30-44)"},
       4,
       false},
      // Neither a reference nor a title: no pop-up.
      {"qqqq zzzz", {}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    typeAndWait(c.typed);
    const std::vector<std::string> shown = rows();
    ASSERT_EQ(shown.size(), c.count) << testing::PrintToString(shown);
    // The box's entries run parallel to the rows, the reference row included, so a row number can
    // be used as an index into them.
    EXPECT_EQ(box().currentPericopes().size(), c.count);
    for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(shown[i], c.first[i]);
    if (c.count > 0) {
      EXPECT_EQ(box().currentPericopes().front().pericope, !c.referenceRow);
      EXPECT_EQ(selected(), 0);
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
      for (std::size_t j = i + 1; j < shown.size(); ++j) EXPECT_NE(shown[i], shown[j]);
    }
  }
  // Every section listed for the verse contains it.
  typeAndWait("John 3:16");
  // Starts at 1 because row 0 is the typed reference. A result of 0 from rfind with position 0
  // means that the row begins with the title, whose number and passage follow.
  for (std::size_t i = 1; i < rows().size(); ++i) {
    EXPECT_TRUE(rows()[i].rfind(kGodSoLoved, 0) == 0 || rows()[i] == "Jesus and Nicodemus (John 3:1-21)") << rows()[i];
  }
}

TEST_F(PassageBox, PopUpLiesUnderTheFieldAsAChildOfTheWindow) {
  const ViewRect frame = window().frame();
  typeAndWait("Feeding of the Five Thousand");
  ASSERT_TRUE(box().isPopUpShown());
  // Here y counts upwards. With the frame {100, 50, 800, 600} the left edge is 109 and the top
  // edge 50 + 550 = 600, so the origin lies four rows below 600. The width is the field's.
  const ViewRect expected{frame.x + 9, frame.y + (frame.height - 50) - 4 * kRowStep, field().size().width,
                          4.0 * kRowStep};
  EXPECT_EQ(popUp().frame(), expected);
  EXPECT_EQ(box().popupWindowRect(), expected);
  EXPECT_EQ(popUp().parent(), report_->window());
  EXPECT_EQ(field().size().width, 200);
  // Shown, it is not resized by the next list.
  field().command("moveDown");
  field().command("moveDown");
  EXPECT_EQ(popUp().frame(), expected);
}

// ---- Keys and the go action

TEST_F(PassageBox, ReturnSendsTheTypedReference) {
  // Loose typing is enough: the page gets the parsed reference and the field is rewritten in its
  // standard form.
  typeAndWait("john 3 16");
  EXPECT_TRUE(field().command("insertNewline"));
  EXPECT_FALSE(box().isPopUpShown());
  EXPECT_EQ(actions(), "reference bible.64.3.16");
  EXPECT_EQ(field().text(), "John 3:16");
  EXPECT_EQ(window().focusedControl(), VHTMLWindowController::kWebViewId);
}

// The selection moves round a ring made of the rows and one extra place, -1, for none. With four
// rows Down goes 0, 1, 2, 3, -1, 0, and Up from 0 gives -1, then 3. Moving to a row puts its
// passage in the field; the extra place brings back the typed text.
TEST_F(PassageBox, ArrowsWalkTheListAndBringBackTheTypedText) {
  const std::string typed = "Feeding of the Five Thousand";
  struct Case {
    std::vector<const char*> keys;
    int row;  // selected afterwards
    std::string shown;
    bool popUp;
  };
  // Escape restores the typed text and hides the pop-up but leaves the selected row as it was,
  // hence row 1 in the case that ends with it.
  const Case cases[] = {
      {{"moveDown"}, 1, "Mark 6:30-44", true},
      {{"moveDown", "moveDown", "moveDown"}, 3, "John 6:1-14", true},
      // Past the last row: none selected, the typed text back.
      {{"moveDown", "moveDown", "moveDown", "moveDown"}, -1, typed, true},
      // Then Down takes the first row again, as the key would.
      {{"moveDown", "moveDown", "moveDown", "moveDown", "moveDown"}, 0, "Matthew 14:13-21", true},
      {{"moveUp"}, -1, typed, true},
      {{"moveUp", "moveUp"}, 3, "John 6:1-14", true},
      {{"moveDown", "moveDown", "moveUp"}, 1, "Mark 6:30-44", true},
      {{"moveDown", "cancelOperation"}, 1, typed, false},
      // Escape hides the pop-up; Down shows it again with its list.
      {{"cancelOperation", "moveDown"}, 0, typed, true},
      // Left and right are the entry's own.
      {{"moveDown", "moveLeft", "moveRight"}, 1, "Mark 6:30-44", true},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const char* key : c.keys) trace += std::string(key) + " ";
    SCOPED_TRACE(trace);
    // Typing again puts the selection back on row 0, so the cases don't depend on one another.
    typeAndWait(typed);
    ASSERT_EQ(rows().size(), 4u);
    for (const char* key : c.keys) {
      // The result of a command tells whether the box used it; false leaves the key to the entry.
      const bool ownKey = std::string(key) == "moveLeft" || std::string(key) == "moveRight";
      EXPECT_EQ(field().command(key), !ownKey) << key;
    }
    EXPECT_EQ(selected(), c.row);
    EXPECT_EQ(field().text(), c.shown);
    EXPECT_EQ(box().isPopUpShown(), c.popUp);
  }
  // Checked once after the whole loop: walking the list, however far, sends the page nothing.
  EXPECT_EQ(actions(), "");
  // A command the box does not know is left to the entry.
  EXPECT_FALSE(field().command("complete"));
}

TEST_F(PassageBox, ReturnOnAChosenSectionSendsItWhole) {
  struct Case {
    const char* typed;
    int downs;  // then Return; -1: a click on the first row
    const char* expected;
  };
  // A section is sent as passage, title, set name and its place in the set, counted from 0. In
  // "Headings" the Mark passage is the third entry, so it ends in 2, and "Light | Darkness = 100%"
  // is the sixth, so it ends in 5.
  const Case cases[] = {
      {"Feeding of the Five Thousand", 1, "pericope bible.62.6.30-62.6.44|Feeding of the Five Thousand|Headings|2"},
      // "|", "=" and "%" in a title stay inside its field.
      {"Light | Darkness = 100%", -1, "pericope bible.64.1.1-64.1.5|Light | Darkness = 100%|Headings|5"},
      // The typed title itself is no reference: Return puts back the page's.
      {"Feeding of the Five Thousand", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The cases share one page, so its record is emptied first; otherwise the last case, which
    // expects nothing, would see the earlier sections.
    page("RefBox.actions.length = 0");
    typeAndWait(c.typed);
    ASSERT_FALSE(rows().empty());
    if (c.downs < 0) {
      list().clickRow(0);
    } else {
      // With no downs the first row is selected but was not chosen by the user, so Return goes by
      // the typed text and not by that row.
      for (int i = 0; i < c.downs; ++i) field().command("moveDown");
      field().command("insertNewline");
    }
    EXPECT_EQ(actions(), c.expected);
  }
}

TEST_F(PassageBox, QuotesInATitleReachThePageAsTextAndRunNothing) {
  // The same characters as the fixture's quoting title. Placed unescaped between quotes in a
  // script call, they would end that call and begin another.
  const std::string title = "He said \"go\"); Application.ExecuteCommand(\"x";
  typeAndWait(title);
  ASSERT_FALSE(rows().empty());
  ASSERT_EQ(box().currentPericopes().front().title, title);
  list().clickRow(0);
  EXPECT_FALSE(box().isPopUpShown());
  EXPECT_EQ(field().text(), "John 4:1-6");
  // One action holding the whole title shows that it arrived as data. The last check counts the
  // calls themselves, so a second call would show even if it recorded no action.
  EXPECT_EQ(page("String(RefBox.actions.length)"), "1");
  EXPECT_EQ(actions(), "pericope bible.64.4.1-64.4.6|" + title + "|Headings|6");
  EXPECT_EQ(page("Contract.calls.filter(function (c) { return c.indexOf('OnExecuteAction') >= 0; }).length + ''"), "1");
}

TEST_F(PassageBox, ClickingARowChoosesItOnce) {
  typeAndWait("Feeding of the Five Thousand");
  // Rows count from 0, so this is the Luke passage. Its place in the set is 3, since "Jesus and
  // Nicodemus" comes before the Gospel sections there.
  list().clickRow(2);
  EXPECT_EQ(field().text(), "Luke 9:10-17");
  EXPECT_FALSE(box().isPopUpShown());
  // The double click's second report finds the pop-up gone.
  list().clickRow(2);
  EXPECT_EQ(actions(), "pericope bible.63.9.10-63.9.17|Feeding of the Five Thousand|Headings|3");
}

TEST_F(PassageBox, GoAfterAnEmptySearchSendsTheReferenceNotTheOldRow) {
  typeAndWait("Feeding of the Five Thousand");
  // A section row is selected before the search that finds nothing. If that selection outlived its
  // list, Go would send the old section instead of the text typed later.
  ASSERT_EQ(selected(), 0);  // a section
  typeAndWait("qqqq zzzz");
  EXPECT_TRUE(box().currentPericopes().empty());
  EXPECT_FALSE(box().isPopUpShown());
  field().type("Matthew 5:3");
  toolbar().press(box().goItem());
  EXPECT_EQ(actions(), "reference bible.61.5.3");
  // Go cancelled the pending search.
  EXPECT_FALSE(box().isSuggestionPending());
  // Well past the half second, so a search that Go had failed to cancel would have brought up the
  // pop-up by now.
  advance(2000);
  EXPECT_FALSE(box().isPopUpShown());
}

TEST_F(PassageBox, GoOnTextThatDoesNotParseBringsBackThePagesReference) {
  struct Case {
    const char* active;  // what the page answers; null: nothing
    const char* shown;
  };
  const Case cases[] = {{"bible.64.3.16", "John 3:16"}, {nullptr, "qqqq zzzz"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.active != nullptr ? c.active : "none");
    // Sets what the page answers when asked for its active reference. With an answer the box
    // renders it into the field; with none the unparsed text stays.
    page(c.active != nullptr ? std::string("RefBox.setActive('") + c.active + "')" : "RefBox.setActive(null)");
    typeAndWait("qqqq zzzz");
    EXPECT_FALSE(box().isPopUpShown());
    field().command("insertNewline");
    EXPECT_EQ(field().text(), c.shown);
  }
  EXPECT_EQ(actions(), "");
}

TEST_F(PassageBox, PressesOutsideTheFieldHideThePopUp) {
  typeAndWait("John 3:16");
  ASSERT_TRUE(box().isPopUpShown());
  const ViewRect inField = field().frameInWindow();
  // Five points inside the field's corner, in window coordinates. A press there has to leave the
  // list open, because the user is still editing.
  window().userMouseDown({inField.x + 5, inField.y + 5});
  EXPECT_TRUE(box().isPopUpShown());
  window().userMouseDown({400, 200});  // the web view
  EXPECT_FALSE(box().isPopUpShown());
  // A press announced without a point changes nothing.
  field().command("moveDown");
  ASSERT_TRUE(box().isPopUpShown());
  // Posted by hand with a location that is not of the form "{12, 30}", and with the window's id as
  // the object, as for a real press.
  notifications_.post({.name = reports::kReportWindowGotAMouseDown,
                       .object = VHTMLWindowController::kWindowId,
                       .userInfo = {{"eventLocation", std::string("nowhere")}}});
  EXPECT_TRUE(box().isPopUpShown());
}

// ---- The go menu, Previous and Next

TEST_F(PassageBox, GoMenuShowsThePagesList) {
  struct Case {
    const char* list;  // the page's answer, as script
    std::vector<std::string> titles;
    bool enabled;
  };
  // Captions are taken in order, ten at most. A missing Disabled counts as enabled; a disabled
  // entry is shown but nothing after it; a caption that isn't a string ends the list, so "Romans
  // 8:28" is dropped after the 7.
  const Case cases[] = {
      {"[{Caption: 'John 3:16', Disabled: false}, {Caption: 'Romans 8:28'}]", {"John 3:16", "Romans 8:28"}, true},
      {"[{Caption: 'No passages yet', Disabled: true}, {Caption: 'John 3:16'}]", {"No passages yet"}, false},
      {"[{Caption: 'John 3:16'}, {Caption: 7}, {Caption: 'Romans 8:28'}]", {"John 3:16"}, true},
      // Malformed: empty, validated on.
      {"'John 3:16'", {}, true},
      {"[1, 2]", {}, true},
      {"null", {}, true},
      {"(function () { var l = []; for (var i = 0; i < 12; ++i) l.push({Caption: 'P' + i}); return l; })()",
       {"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    page(std::string("RefBox.setMenu(") + c.list + ")");
    // Holding the button asks the page again, so the new answer shows without reloading anything.
    toolbar().hold(box().goItem());
    std::vector<std::string> titles;
    for (const platform::ui::MenuItem& item : toolbar().openMenu()) {
      titles.push_back(item.title);
      EXPECT_EQ(item.enabled, c.enabled) << item.title;
    }
    EXPECT_EQ(titles, c.titles);
    // Despite its name this follows the disabled entry and not the number of titles: the malformed
    // lists give an empty menu and the answer is still false.
    EXPECT_EQ(box().activeReferenceArrayIsEmpty(), !c.enabled);
  }
}

TEST_F(PassageBox, GoMenuEntrySendsItsPassage) {
  page("RefBox.setMenu([{Caption: 'John 3:16'}, {Caption: 'Romans 8:28'}])");
  toolbar().hold(box().goItem());
  // Menu entries are numbered from 0, so this is the second. The page's list carries only
  // captions, so the passage sent comes from parsing the caption.
  toolbar().chooseMenuItem("goMenu1");
  EXPECT_EQ(field().text(), "Romans 8:28");
  EXPECT_EQ(actions(), "reference bible.66.8.28");
}

TEST_F(PassageBox, PreviousAndNextStepThePage) {
  EXPECT_TRUE(toolbar().press(box().previousItem()));
  EXPECT_TRUE(toolbar().press(box().nextItem()));
  EXPECT_TRUE(toolbar().press(box().nextItem()));
  EXPECT_EQ(actions(), "previous\nnext\nnext");
}

// ---- The toolbar and the script methods

TEST_F(PassageBox, ToolbarCarriesTheReportsItemsAndKeepsTheFrame) {
  EXPECT_EQ(window().frame(), kFrame);
  EXPECT_EQ(box().toolbarIdentifier(), "Vestamar Passage Guide Toolbar");
  // An empty string holds the place of an item whose identifier is not compared. It still counts,
  // so the number of items and the positions of the named ones are checked.
  const std::vector<std::string> expected = {"Vestamar Passage Guide Input Toolbar Item",
                                             "Vestamar Passage Guide Go Button Toolbar Item",
                                             "",
                                             "Vestamar Passage Guide Previous Button Toolbar Item",
                                             "Vestamar Passage Guide Next Button Toolbar Item",
                                             "",
                                             "Vestamar Passage Guide Properties Toolbar Item",
                                             "",
                                             "Vestamar Passage Guide Help Toolbar Item"};
  std::vector<std::string> shown;
  for (const std::string& identifier : toolbar().itemIdentifiers()) shown.push_back(identifier);
  ASSERT_EQ(shown.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (!expected[i].empty()) EXPECT_EQ(shown[i], expected[i]);
  }
  // Labels through the string table; a key without a translation is itself.
  EXPECT_EQ(toolbar().itemLabel(box().inputItem()), "Stelle");
  EXPECT_EQ(toolbar().itemLabel(box().goItem()), "Go");
  EXPECT_EQ(toolbar().itemTooltip(box().previousItem()), "Previous");
  for (const std::string& item :
       {box().goItem(), box().previousItem(), box().nextItem(), box().propertiesItem(), box().helpItem()}) {
    // The images are looked up in the shipped data, so a missing or renamed file fails here with
    // the item's name.
    EXPECT_TRUE(fs::is_regular_file(toolbar().itemImage(item))) << item;
  }
  toolbar().press(box().propertiesItem());
  toolbar().press(box().helpItem());
  const std::vector<platform::ui::MenuItem> overflow = toolbar().overflowMenu(box().helpItem());
  ASSERT_EQ(overflow.size(), 1u);
  EXPECT_EQ(overflow[0].title, "Help");
  // Runs the entry as choosing it would. Help is therefore recorded twice below, once from the
  // button and once from the overflow menu.
  overflow[0].action();
  EXPECT_EQ(events_, (std::vector<std::string>{"properties", "help PassageGuide", "help PassageGuide"}));
}

TEST_F(PassageBox, ScriptMethodsAnswerFromTheField) {
  field().type("John 3:16");
  // Empties the page's record of calls, so that the check further down covers only the queries
  // made here. The field was typed into without waiting, which shows that the answers need no
  // finished search.
  page("Contract.clear()");
  EXPECT_EQ(page("external.QueryActionText('ActiveReference')"), "bible.64.3.16");
  EXPECT_EQ(page("external.QueryActionText('ActiveDataType')"), "bible");
  EXPECT_EQ(page("external.QueryActionText('Other')"), "");
  // The box answers itself; the page is not asked.
  EXPECT_EQ(calls(), "");
  field().type("qqqq zzzz");
  EXPECT_EQ(page("external.QueryActionText('ActiveReference')"), "");

  page("external.FocusReferenceBox()");
  EXPECT_EQ(window().focusedControl(), ReportReferenceBox::kFieldId);
  // This call refills the field from the report's "passage" parameter, so here it also wipes the
  // text typed before.
  page("external.UpdateCommandBars()");
  EXPECT_EQ(field().text(), "");  // no "passage" in the parameters

  auto withPassage = open("report|name=ReportPassageBox|passage=bible.64.3.16");
  withPassage->webView()->scriptEngine()->evaluate("external.UpdateCommandBars()", "test.js");
  // Read through the second report's own window, because the fixture's helpers look up by id while
  // two reports are open.
  EXPECT_EQ(withPassage->window()->control(ReportReferenceBox::kFieldId)->text(), "John 3:16");
  // The tear-down handles only the fixture's report, so this one is closed, released and given its
  // loop turn here.
  withPassage->window()->close();
  withPassage.reset();
  toolkit_.fakeLoop().turn();
}

}  // namespace passage_box_test
