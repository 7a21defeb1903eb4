// The passage in all versions report over the recording toolkit and its fake
// web view, with installed Bibles A, B and C: the Bibles sheet read from and
// stored to the page preferences, what the page hears on OK and Cancel, the
// Bible Text Only switch; and the page's model, without a document.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "environment/shipped_system_data.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_table_view.h"
#include "platform/ui/fake/fake_toolbar.h"
#include "platform/ui/fake/fake_window.h"
#include "reports/in_all_versions/in_all_versions_controller.h"
#include "reports/parallel_versions/parallel_versions_fixture.h"
#include "support/captured_log.h"
#include "support/files.h"

namespace in_all_versions_test {

namespace fs = std::filesystem;
using Controller = reports::VPassageInAllVersionsController;
using Table = platform::ui::FakeTableView;

// Takes the page's place in the web view. Actions sent to UI.OnExecuteAction are kept as text in
// arrival order, and evaluating the stub again starts an empty list.
constexpr const char* kStub = R"(
this.UI = {
  actions: [],
  OnExecuteAction: function (action) { UI.actions.push(String(action)); }
};
)";

class InAllVersions : public ::testing::Test {
 protected:
  // Tests may end with a window open or after their own close(), since close() does nothing to a
  // controller that is already gone.
  void TearDown() override { close(); }

  // The preferences belong to the application in world_, not to the controller, so stored values
  // outlive close() and reach the next window of the same test.
  std::shared_ptr<bridge::UserPreferences> preferences() {
    return world_.application->userPreferences(Controller::kPreferencesPath);
  }
  // Nothing stored gives nullopt and a stored empty text gives "". The cases depend on the
  // difference: ticking all the Bibles stores "", while an unchanged first use stores nothing.
  std::optional<std::string> stored(const char* name) {
    if (!preferences()->valueExists(Controller::kPreferencesKey, name)) return std::nullopt;
    return preferences()->getValue(Controller::kPreferencesKey, name, "");
  }
  void store(const char* name, const std::string& value) {
    preferences()->setValue(Controller::kPreferencesKey, name, value);
  }

  // The controller gets its Bibles through a function holding its own copy of the list, so the
  // argument need not outlive this call.
  void open(std::vector<reports::BibleVersion> bibles = vestamar::test::kBiblesABC,
            const std::string& command = "report|name=ReportInAllVersions|passage=bible.64.3.16") {
    report_ = world_.make<Controller>([bibles] { return bibles; }, command, "Reports/InAllVersions.html", 2);
  }
  // The stub can go in only after open(), because the script engine belongs to the new
  // controller's web view.
  void openWithStub() {
    open();
    evaluate(kStub);
  }
  // The window is closed while the controller still exists, then the controller is released. The
  // loop turns last, so that work waiting in it runs before the next window opens.
  void close() {
    if (report_ && report_->window() != nullptr) report_->window()->close();
    report_.reset();
    world_.toolkit.fakeLoop().turn();
  }
  // A failing script marks the test as failed but doesn't stop it: the caller gets an empty value,
  // and the message names the source that failed.
  platform::ScriptValue evaluate(const std::string& source) {
    const platform::ScriptResult result = report_->webView()->scriptEngine()->evaluate(source, "test.js");
    EXPECT_FALSE(result.failed()) << source << ": " << (result.failed() ? result.failure().message : "");
    return result.failed() ? platform::ScriptValue() : result.value();
  }
  // Needs kStub in the page. Nothing sent gives "", and two actions are parted by a line break.
  std::string sent() { return evaluate("UI.actions.join('\\n')").asString(); }
  platform::ui::FakeWindow& sheet() { return world_.toolkit.window(Controller::kSheetId); }
  // The table is looked up again on each call, and the cases also read it after OK or Cancel has
  // taken the sheet down.
  Table& table() { return *sheet().fakeControl(Controller::kTableId).fakeTable(); }
  platform::ui::FakeToolbar& toolbar() {
    return world_.toolkit.window(reports::VHTMLWindowController::kWindowId).fakeToolbar();
  }
  void press(const char* button) { sheet().fakeControl(button).click({2, 2}); }
  // The ticks as shown, "101" for A and C ticked.
  std::string ticks() {
    std::string shown;
    // rfind with position 0 is a test for a prefix. The rows "[x] Bible A", "[ ] Bible B", "[x]
    // Bible C" give "101".
    for (const std::string& row : table().shownRows()) shown += row.rfind("[x]", 0) == 0 ? '1' : '0';
    return shown;
  }
  // ASSERT_TRUE leaves only this helper when it fails; the calling test goes on.
  void openSheet() {
    report_->openPropertiesSheet();
    ASSERT_TRUE(report_->isSheetShown());
  }

  // Declared before report_, so it is destroyed after it: a controller never outlives the
  // application and toolkit it was made from.
  vestamar::test::ParallelVersionsWorld world_{vestamar::test::ShippedSystemData()};
  std::shared_ptr<Controller> report_;
};

// One opening of the sheet: the stored unticked Bibles (none: nothing
// stored), the ticks it opens with, what the user does, OK or Cancel, the
// ticks then, what is stored after and what the page hears.
struct BibleSheetCase {
  const char* name;
  // Stored before the window opens, as ids joined by semicolons.
  std::optional<std::string> before;
  const char* opensWith;
  // Runs between opening the sheet and pressing the button, either through the controller's own
  // methods or through clicks in the table.
  std::function<void(Controller&, Table&)> edit;
  bool ok;
  const char* after;
  // nullopt expects that still nothing is stored; "" expects a stored empty text.
  std::optional<std::string> storedAfter;
  const char* sent;
};

// The rows are Bibles A, B, C in that order. Stored ids may come in another order, as "C;A" opens
// as "010", but a change is written in list order: "C" with row 0 unticked becomes "A;C". Ids that
// match no Bible, and empty ones, are passed over: "X;B;;Y" unticks only B. OK without a change
// leaves that text as it is, while unticking C replaces it with "B;C".
const BibleSheetCase kBibleSheetCases[] = {
    {"FirstUseEveryBibleTicked", std::nullopt, "111", [](Controller&, Table&) {}, true, "111", std::nullopt, ""},
    {"StoredBiblesOpenUnticked", "A;B", "001", [](Controller&, Table&) {}, true, "001", "A;B", ""},
    {"UntickedAndTickedAgainIsNoChange", std::nullopt, "111",
     [](Controller&, Table& t) {
       // The ticks go from "111" to "011" and back. OK is judged by the state at the end, so two
       // clicks that cancel out store nothing and send nothing.
       t.clickCheckBox("Selected", 0);
       t.clickCheckBox("Selected", 0);
     },
     true, "111", std::nullopt, ""},
    {"ClearAllStoresEveryBibleInListOrder", "B", "101", [](Controller& c, Table&) { c.clearAll(); }, true, "000",
     "A;B;C", "SetUncheckedBibleVersions:A;B;C"},
    {"CheckAllStoresNothingAfterTheColon", "C;A", "010", [](Controller& c, Table&) { c.checkAll(); }, true, "111", "",
     "SetUncheckedBibleVersions:"},
    {"CancelAfterClearAllRestores", "B", "101", [](Controller& c, Table&) { c.clearAll(); }, false, "101", "B", ""},
    {"OneUntickedInListOrder", "C", "110", [](Controller&, Table& t) { t.clickCheckBox("Selected", 0); }, true, "010",
     "A;C", "SetUncheckedBibleVersions:A;C"},
    {"StoredIdsNotInstalledHaveNoEffect", "X;B;;Y", "101", [](Controller&, Table&) {}, true, "101", "X;B;;Y", ""},
    {"StoredIdsNotInstalledGoOnTheNextChange", "X;B;;Y", "101",
     [](Controller&, Table& t) { t.clickCheckBox("Selected", 2); }, true, "100", "B;C",
     "SetUncheckedBibleVersions:B;C"},
};

// WithParamInterface adds only the parameter and is no test class itself, so it can be joined to a
// fixture that already derives from Test.
class BibleSheetCases : public InAllVersions, public ::testing::WithParamInterface<BibleSheetCase> {};

TEST_P(BibleSheetCases, OpenEditAndEnd) {
  const BibleSheetCase& c = GetParam();
  // The value must be in place before the controller is made, as it would be for a user coming
  // back.
  if (c.before) store(Controller::kUncheckedValue, *c.before);
  openWithStub();
  openSheet();
  EXPECT_EQ(ticks(), c.opensWith);
  c.edit(*report_, table());
  press(c.ok ? Controller::kOKId : Controller::kCancelId);
  EXPECT_FALSE(report_->isSheetShown());
  EXPECT_EQ(report_->lastReturnCode(), c.ok ? Controller::kOK : Controller::kCancel);
  // Read after the sheet has ended, which shows that Cancel puts the table back too: "B" opens as
  // "101", clearAll makes it "000", and Cancel leaves "101".
  EXPECT_EQ(ticks(), c.after);
  EXPECT_EQ(stored(Controller::kUncheckedValue), c.storedAfter);
  EXPECT_EQ(sent(), c.sent);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Bibles, BibleSheetCases, ::testing::ValuesIn(kBibleSheetCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InAllVersions, ANewWindowOpensWithTheBiblesTheLastOKLeftUnticked) {
  openWithStub();
  openSheet();
  table().clickCheckBox("Selected", 1);
  press(Controller::kOKId);
  close();
  openWithStub();
  // Checked before the sheet is opened: the second controller has the stored "B" in its state
  // without the sheet's help.
  EXPECT_EQ(report_->availableBibleState(), (std::vector<int>{1, 0, 1}));
  openSheet();
  EXPECT_EQ(table().shownRows(), (std::vector<std::string>{"[x] Bible A", "[ ] Bible B", "[x] Bible C"}));
}

// The switch starts from the stored text ("yes", the default, is on); each
// toggle flips the item's image and tells the page, and the window never
// writes the preference.
TEST_F(InAllVersions, TheBibleTextOnlySwitch) {
  struct SwitchCase {
    std::optional<std::string> stored;
    bool on;
  };
  // Only the exact text "yes" turns the switch on. "YES" and a stored empty text are both off,
  // although nothing stored is on.
  const SwitchCase cases[] = {{std::nullopt, true}, {"yes", true}, {"no", false}, {"YES", false}, {"", false}};
  const fs::path images = world_.systemData / "ReportToolbar";
  const auto image = [&](bool on) {
    // The image names run opposite to the state: the item shows the _Off image while the switch is
    // on, and the _On image while it is off.
    return images / (on ? "ToolbarBibleTextOnly_Off.png" : "ToolbarBibleTextOnly_On.png");
  };
  for (const SwitchCase& c : cases) {
    if (c.stored) store(Controller::kBibleTextOnlyValue, *c.stored);
    openWithStub();
    const std::string label = c.stored.value_or("(none)");
    EXPECT_EQ(report_->showBibleTextOnly(), c.on) << label;
    EXPECT_EQ(toolbar().itemImage(Controller::kBibleTextOnlyItem), image(c.on)) << label;
    EXPECT_TRUE(fs::exists(image(c.on)));
    // Asks the toolbar anew at each call, so the same lambda gives the title before and after a
    // toggle. The check mark leads the title while the switch is on.
    const auto menuTitle = [this] { return toolbar().overflowMenu(Controller::kBibleTextOnlyItem).at(0).title; };
    EXPECT_EQ(menuTitle(), c.on ? "\u2713 Bible Text Only" : "Bible Text Only") << label;
    ASSERT_TRUE(toolbar().press(Controller::kBibleTextOnlyItem));
    EXPECT_EQ(report_->showBibleTextOnly(), !c.on);
    EXPECT_EQ(toolbar().itemImage(Controller::kBibleTextOnlyItem), image(!c.on)) << label;
    EXPECT_EQ(menuTitle(), c.on ? "Bible Text Only" : "\u2713 Bible Text Only") << label;
    // The menu form toggles as the item does.
    toolbar().overflowMenu(Controller::kBibleTextOnlyItem).at(0).action();
    EXPECT_EQ(report_->showBibleTextOnly(), c.on);
    EXPECT_EQ(toolbar().itemImage(Controller::kBibleTextOnlyItem), image(c.on)) << label;
    // One press and one menu action make two messages. The message has no state in it, so
    // switching on and switching off send the same text.
    EXPECT_EQ(sent(), "BibleTextOnly\nBibleTextOnly") << label;
    // The stub stores nothing, so any change here would have to come from the window.
    EXPECT_EQ(stored(Controller::kBibleTextOnlyValue), c.stored) << label;
    close();
    // Removes the value so that a case with nothing stored would start clean wherever it stands in
    // the list.
    preferences()->deleteValue(Controller::kPreferencesKey, Controller::kBibleTextOnlyValue);
  }
}

TEST_F(InAllVersions, TheToolbarPutsTheSwitchBetweenNextAndProperties) {
  openWithStub();
  const std::string prefix = "Vestamar Passage In All Versions ";
  std::vector<std::string> named;
  // The common prefix is cut off to keep the expected list short, an empty identifier is shown as
  // "-", and any other identifier stays whole.
  for (const std::string& id : toolbar().itemIdentifiers())
    named.push_back(id.rfind(prefix, 0) == 0 ? id.substr(prefix.size()) : id.empty() ? "-" : id);
  // Places 2, 5, 7 and 9 are filled from the toolbar's own list, so the comparison fixes that an
  // item stands there but not which one. at() throws if the list is too short to have them.
  const std::vector<std::string> expected = {"Input Toolbar Item",
                                             "Go Button Toolbar Item",
                                             named.at(2),
                                             "Previous Button Toolbar Item",
                                             "Next Button Toolbar Item",
                                             named.at(5),
                                             "Bible Text Only Toolbar Item",
                                             named.at(7),
                                             "Properties Toolbar Item",
                                             named.at(9),
                                             "Help Toolbar Item"};
  EXPECT_EQ(named, expected);
  EXPECT_EQ(toolbar().item(Controller::kBibleTextOnlyItem).label, "Bible Text Only");
  EXPECT_EQ(toolbar().item(Controller::kBibleTextOnlyItem).tooltip, "Bible text only");
  // The toolbar knows its items by full identifier, so the prefix cut off above is put back.
  ASSERT_TRUE(toolbar().press(prefix + "Properties Toolbar Item"));
  EXPECT_TRUE(report_->isSheetShown());
}

TEST_F(InAllVersions, TableValuesTheRowCheckAndUnknownColumns) {
  // The capture begins before the window opens, so the check for an empty log further down covers
  // the opening as well as the two known columns.
  vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
  store(Controller::kUncheckedValue, "B");
  openWithStub();
  // std::as_const makes the call go through the const objectValue. A tick reads as the text "1" or
  // "0".
  EXPECT_EQ(std::as_const(*report_).objectValue("Selected", 0), "1");
  EXPECT_EQ(std::as_const(*report_).objectValue("Selected", 1), "0");
  EXPECT_EQ(std::as_const(*report_).objectValue("Bible", 2), "Bible C");
  EXPECT_EQ(log.text(), "") << "the two known columns log nothing";
  EXPECT_FALSE(std::as_const(*report_).objectValue("Other", 0));
  EXPECT_NE(log.text().find("invalid table column identifier: Other"), std::string::npos) << log.text();
  // Row 3 is one past the last of three Bibles. The logged condition compares as unsigned, where
  // -1 becomes a very large number, so one comparison refuses negative rows as well.
  for (int row : {3, -1, 1000}) {
    EXPECT_FALSE(report_->setObjectValue("Selected", row, false)) << row;
  }
  EXPECT_NE(log.text().find("(unsigned)rowIndex < [availableBibles count]"), std::string::npos) << log.text();
  EXPECT_NE(log.text().find("Sources/VPassageInAllVersionsController"), std::string::npos) << log.text();
  EXPECT_FALSE(report_->setObjectValue("Bible", 0, false)) << "only the check boxes take edits";
  // The refused edits changed nothing: B is unticked only because it was stored so.
  EXPECT_EQ(report_->availableBibleState(), (std::vector<int>{1, 0, 1}));
}

TEST_F(InAllVersions, NamesHelpAndClosingWithTheSheetShown) {
  openWithStub();
  EXPECT_EQ(report_->window()->title(), "Passage In All Versions");
  report_->helpButtonAction();
  EXPECT_EQ(world_.help, std::vector<std::string>{"AllVersionPassage"});
  EXPECT_EQ(evaluate("typeof external.FocusReferenceBox").asString(), "function");
  openSheet();
  report_->clearAll();
  // Closing the window under an open sheet counts as Cancel: the sheet goes, the return code is
  // kCancel, and the cleared ticks are not stored.
  report_->window()->close();
  EXPECT_FALSE(report_->isSheetShown());
  EXPECT_EQ(report_->lastReturnCode(), Controller::kCancel);
  EXPECT_EQ(stored(Controller::kUncheckedValue), std::nullopt);
}

// ---- The page's model, without a document

class InAllVersionsPage : public InAllVersions {
 protected:
  // Loads the page's real scripts in place of kStub, so sent() is of no use here. The scripts are
  // evaluated in turn in one engine, and start() comes last because it is defined by them.
  void openPage(const std::string& command = "report|name=ReportInAllVersions|passage=bible.64.3.16") {
    open(vestamar::test::kBiblesABC, command);
    const fs::path shell = vestamar::test::ShippedSystemData() / "Shell";
    evaluate(vestamar::test::readFileText(shell / "Kit" / "kit.js"));
    evaluate(vestamar::test::readFileText(shell / "Reports" / "Versions.js"));
    evaluate(vestamar::test::readFileText(shell / "Reports" / "InAllVersions.js"));
    evaluate("InAllVersions.start();");
  }
  // The ids the page shows, in its order; "" when it shows none.
  std::string versions() { return evaluate("InAllVersions.versions().join(';')").asString(); }
};

TEST_F(InAllVersionsPage, ShowsTheInstalledBiblesNotUntickedAndHearsChanges) {
  // The page takes its installed Bibles from this catalogue, while the controller has the list
  // given to open(). Both must name the same Bibles for the sheet and the page to agree.
  world_.neighbours.catalogue->bibles = {"A", "B", "C"};
  store(Controller::kUncheckedValue, "B;X");
  openPage();
  EXPECT_EQ(versions(), "A;C");
  // OK in the sheet reaches the page.
  openSheet();
  // The sheet opens as "101" from "B;X". Ticking row 1 and unticking row 0 gives "011", so only A
  // is unticked and the page shows B and C.
  table().clickCheckBox("Selected", 1);
  table().clickCheckBox("Selected", 0);
  press(Controller::kOKId);
  EXPECT_EQ(versions(), "B;C");
  // The ids after the colon replace the page's whole unticked list and are not added to it: none
  // brings back all three Bibles, and all three leave nothing to show.
  evaluate("UI.OnExecuteAction('SetUncheckedBibleVersions:');");
  EXPECT_EQ(versions(), "A;B;C");
  evaluate("UI.OnExecuteAction('SetUncheckedBibleVersions:A;B;C');");
  EXPECT_EQ(versions(), "");
  // The unticked Bibles are no part of the link, which stays the command the window was opened
  // with.
  EXPECT_EQ(report_->getLinkCommand(), "report|name=ReportInAllVersions|passage=bible.64.3.16");
  EXPECT_EQ(report_->statusText(), "") << "progress hidden after the generation";
}

// The page keeps the switch: the next window starts as this one ends.
TEST_F(InAllVersionsPage, TheSwitchIsStoredByThePageForTheNextWindow) {
  world_.neighbours.catalogue->bibles = {"A"};
  openPage();
  EXPECT_TRUE(evaluate("InAllVersions.bibleTextOnly()").asBoolean());
  // Taken as a starting point, so the test asks for exactly one more generation per toggle and not
  // for a fixed total.
  const double before = evaluate("InAllVersions.generations()").asNumber();
  ASSERT_TRUE(toolbar().press(Controller::kBibleTextOnlyItem));
  EXPECT_FALSE(evaluate("InAllVersions.bibleTextOnly()").asBoolean());
  EXPECT_EQ(evaluate("InAllVersions.generations()").asNumber(), before + 1);
  // With the real page loaded the press also changes the preference, which it does not do with the
  // stub.
  EXPECT_EQ(stored(Controller::kBibleTextOnlyValue), "no");
  close();
  openPage();
  // Both sides start from the stored "no": the controller for its toolbar item, and the page for
  // its own model.
  EXPECT_FALSE(report_->showBibleTextOnly());
  EXPECT_FALSE(evaluate("InAllVersions.bibleTextOnly()").asBoolean());
  ASSERT_TRUE(toolbar().press(Controller::kBibleTextOnlyItem));
  // Switching on again writes "yes" and doesn't remove the value, although nothing stored would
  // also mean on.
  EXPECT_EQ(stored(Controller::kBibleTextOnlyValue), "yes");
}

}  // namespace in_all_versions_test
