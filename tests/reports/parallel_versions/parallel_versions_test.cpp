// The parallel versions report over the recording toolkit and its fake web
// view, with a catalogue of Bibles A, B and C: the Properties sheet's
// versions table read from the page, edited, and handed back on OK; Cancel;
// the row check; the window's names and the program's string table.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "environment/shipped_system_data.h"
#include "frontend/main_strings.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_table_view.h"
#include "platform/ui/fake/fake_toolbar.h"
#include "platform/ui/fake/fake_window.h"
#include "reports/parallel_versions/parallel_versions_fixture.h"
#include "support/captured_log.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace parallel_versions_test {

namespace fs = std::filesystem;
using reports::BibleVersion;
using reports::BibleVersionsTable;
using reports::VParallelBibleVersionsController;

// The order matters to the tests: the pop-up menu puts the placeholder at item 0, so Bible A is
// item 1, Bible B item 2 and Bible C item 3. Those numbers are what choosePopUpItem takes and what
// selectedBibleVersions gives back.
const std::vector<BibleVersion>& kABC = vestamar::test::kBiblesABC;

// Runs one report window per test. The usual order is open, answer, openSheet, then edits through
// table and a press of OK or Cancel. open has to come first, because evaluate goes through
// report_, which is null until then.
class ParallelVersions : public ::testing::Test {
 protected:
  // Runs after a failed test as well, so a window left open half way is still closed. It also runs
  // for tests that open nothing, which is why close accepts a null report_.
  void TearDown() override { close(); }

  // The list is captured by value, so the function handed on stays valid after this call returns.
  // An explicit empty list is not the default argument: open({}) gives a window with no Bibles,
  // open() one with A, B and C.
  void open(std::vector<BibleVersion> bibles = kABC) {
    openWith([bibles] { return bibles; });
  }
  // Takes a function rather than a list so that a test can count how often the window asks.
  // command_ is read at this moment; a test wanting another command has to set it before.
  void openWith(std::function<std::vector<BibleVersion>()> bibles) {
    report_ = world_.open(std::move(bibles), command_);
  }
  // The window is closed while the controller is still held, then the reference is dropped, then
  // the loop is turned so that work queued by the closing runs before the next window opens. A
  // second call finds report_ null and only turns the loop.
  void close() {
    // Both checks are needed: report_ is null when nothing was opened, and a test may have closed
    // the window itself while report_ still holds the controller.
    if (report_ && report_->window() != nullptr) report_->window()->close();
    report_.reset();
    world_.toolkit.fakeLoop().turn();
  }

  // A script that fails marks the test as failed but does not end it; the caller gets a default
  // value and goes on. failure() is asked only when there is one, hence the second test of
  // failed() inside the message.
  platform::ScriptValue evaluate(const std::string& source) {
    const platform::ScriptResult result = report_->webView()->scriptEngine()->evaluate(source, "test.js");
    EXPECT_FALSE(result.failed()) << source << ": " << (result.failed() ? result.failure().message : "");
    return result.failed() ? platform::ScriptValue() : result.value();
  }
  // The page's answer as a script literal ("'B;X;A'", "42", "undefined").
  void answer(const std::string& literal) { evaluate("UI.answer = " + literal + ";"); }
  // Joins the actions with line breaks, so comparing with a single action also proves that no
  // second one was sent, and an empty text means the page was told nothing.
  std::string sent() { return evaluate("UI.actions.join('\\n')").asString(); }

  platform::ui::FakeWindow& sheet() { return world_.toolkit.window(VParallelBibleVersionsController::kSheetId); }
  platform::ui::FakeWindow& reportWindow() { return world_.toolkit.window(reports::VHTMLWindowController::kWindowId); }
  // The table exists as soon as the window is open, before the sheet is shown; the menu test reads
  // it without calling openSheet.
  platform::ui::FakeTableView& table() {
    return *sheet().fakeControl(VParallelBibleVersionsController::kTableId).fakeTable();
  }
  void press(const char* button) { sheet().fakeControl(button).click({2, 2}); }
  // An ASSERT leaves only the function it stands in, so when the sheet fails to show, the test is
  // marked as failed but its body still runs on.
  void openSheet() {
    report_->openPropertiesSheet();
    ASSERT_TRUE(report_->isSheetShown());
  }

  // Must stay above help_ and neighbours_, which refer to parts of it and are initialised in the
  // order of declaration. As report_ is declared last, it is destroyed before the world it runs
  // in.
  vestamar::test::ParallelVersionsWorld world_{vestamar::test::ShippedSystemData()};
  std::vector<std::string>& help_ = world_.help;
  vestamar::test::VersionsNeighbours& neighbours_ = world_.neighbours;
  // The command for the next opening. Page::openPage replaces it before it calls open.
  std::string command_ = "report|name=ReportParallelVerses|passage=bible.64.3.16";
  std::shared_ptr<VParallelBibleVersionsController> report_;
};

using Table = platform::ui::FakeTableView;

// One opening of the sheet: the page's answer, what the user does in the
// table, the rows as shown then, and what OK sends.
struct SheetCase {
  // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
  // or underscores only.
  const char* name;
  std::vector<BibleVersion> bibles;
  // Pasted into a script as it stands, so a string brings its own quotes. That is what lets a case
  // answer with a number, an array or undefined.
  const char* answer;
  // Runs while the sheet is shown, after the page's answer has been read and before OK.
  std::function<void(Table&)> edit;
  // Compared before OK is pressed. "<Remove>" is a row whose button can be clicked, "<-Remove->"
  // one whose button is disabled, as on the add row that ends each list.
  std::vector<std::string> shown;
  // The whole text sent() gives after OK, so exactly one action. Its IDs stand in row order, and
  // the add row or a row on the placeholder adds none.
  const char* sent;
};

// For the answer B;X;A the list has no X, so row 0 is Bible B, row 1 Bible A and row 2 the add
// row. An answer that is no string, or has no IDs in it, leaves the add row alone, and OK then
// still sends the action with an empty list.
const SheetCase kSheetCases[] = {
    {"UnknownIdsDropped",
     kABC,
     "'B;X;A'",
     [](Table&) {},
     {"Bible B <Remove>", "Bible A <Remove>", "Choose a version... <-Remove->"},
     "ActiveVersions:B;A"},
    {"AddRowAppends",
     kABC,
     "'B;X;A'",
     [](Table& t) { t.choosePopUpItem("Bibles", 2, 3); },
     {"Bible B <Remove>", "Bible A <Remove>", "Bible C <Remove>", "Choose a version... <-Remove->"},
     "ActiveVersions:B;A;C"},
    {"SameVersionTwiceKeptInRowOrder",
     kABC,
     "'B;X;A'",
     [](Table& t) {
       // Row 2 is the add row here, since B and A fill rows 0 and 1. Choosing item 3, Bible C,
       // turns it into a normal row and a new add row follows at row 3.
       t.choosePopUpItem("Bibles", 2, 3);
       // Item 1 is Bible A, which replaces B in row 0 although row 1 already holds A. Duplicates
       // are not merged, so OK sends A;A;C.
       t.choosePopUpItem("Bibles", 0, 1);
     },
     {"Bible A <Remove>", "Bible A <Remove>", "Bible C <Remove>", "Choose a version... <-Remove->"},
     "ActiveVersions:A;A;C"},
    {"EveryRowRemoved",
     kABC,
     "'B;A'",
     [](Table& t) {
       // The lower row goes first, so the number of the upper one does not shift: row 1 is Bible
       // A, row 0 Bible B.
       t.clickButton("Remove", 1);
       t.clickButton("Remove", 0);
       // With both versions gone, the add row has moved up to row 0, so this click lands on it and
       // must change nothing.
       t.clickButton("Remove", 0);  // the add row's is disabled
     },
     {"Choose a version... <-Remove->"},
     "ActiveVersions:"},
    {"PlaceholderRowStaysAndIsLeftOut",
     kABC,
     "'B;A'",
     [](Table& t) { t.choosePopUpItem("Bibles", 0, 0); },
     {"Choose a version... <Remove>", "Bible A <Remove>", "Choose a version... <-Remove->"},
     "ActiveVersions:A"},
    {"NoBibleInstalled", {}, "'A;B;C'", [](Table&) {}, {"Choose a version... <-Remove->"}, "ActiveVersions:"},
    {"NumberAnswer", kABC, "42", [](Table&) {}, {"Choose a version... <-Remove->"}, "ActiveVersions:"},
    {"ArrayAnswer", kABC, "['A', 'B']", [](Table&) {}, {"Choose a version... <-Remove->"}, "ActiveVersions:"},
    {"NoAnswer", kABC, "undefined", [](Table&) {}, {"Choose a version... <-Remove->"}, "ActiveVersions:"},
    {"EmptyAnswer", kABC, "''", [](Table&) {}, {"Choose a version... <-Remove->"}, "ActiveVersions:"},
    {"EmptyIdsBetweenSeparators",
     kABC,
     "';C;;A;'",
     [](Table&) {},
     {"Bible C <Remove>", "Bible A <Remove>", "Choose a version... <-Remove->"},
     "ActiveVersions:C;A"},
};

// Combines the fixture with the parameter interface alone. ParallelVersions already derives from
// ::testing::Test, and TestWithParam would bring in a second copy of that base.
class SheetCases : public ParallelVersions, public ::testing::WithParamInterface<SheetCase> {};

// The answer has to be set before the sheet opens, since the opening is when the page is asked.
// Nothing may have been sent at that point; otherwise the last comparison could not tell OK's
// action from an earlier one.
TEST_P(SheetCases, OpenEditAndOK) {
  const SheetCase& c = GetParam();
  open(c.bibles);
  answer(c.answer);
  openSheet();
  EXPECT_EQ(sent(), "") << "opening tells the page nothing";
  c.edit(table());
  EXPECT_EQ(table().shownRows(), c.shown);
  press(VParallelBibleVersionsController::kOKId);
  EXPECT_FALSE(report_->isSheetShown());
  EXPECT_EQ(report_->lastReturnCode(), VParallelBibleVersionsController::kOK);
  EXPECT_EQ(sent(), c.sent);
}

// The function turns each case's name into the end of the test's name, as in
// VersionsTable/SheetCases.OpenEditAndOK/NumberAnswer, so a failing or filtered case can be picked
// by name instead of by number.
INSTANTIATE_TEST_SUITE_P(VersionsTable, SheetCases, ::testing::ValuesIn(kSheetCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Reads the menu without opening the sheet, which shows that it is filled when the window is made.
// Two windows are needed because a window keeps the list it was made with.
TEST_F(ParallelVersions, VersionMenuIsThePlaceholderThenTheWindowsBibles) {
  open();
  EXPECT_EQ(table().menuOf("Bibles"),
            (std::vector<std::string>{"Choose a version...", "Bible A", "Bible B", "Bible C"}));
  close();
  open({});
  EXPECT_EQ(table().menuOf("Bibles"), std::vector<std::string>{"Choose a version..."});
}

// The list grows after the window is open, and the sheet is then opened twice; neither opening may
// ask for the Bibles again.
TEST_F(ParallelVersions, TheBibleListIsTakenOnceAtCreation) {
  std::vector<BibleVersion> installed = kABC;
  int asked = 0;
  // Captures by reference, so the count reaches the test and a later call would return the grown
  // list, with D in it.
  openWith([&] {
    ++asked;
    return installed;
  });
  installed.push_back({"D", "Bible D"});  // installed while the window is open
  // D is installed by now but missing from the window's own list, so it is dropped like an unknown
  // ID and Bible C becomes the first row.
  answer("'D;C'");
  openSheet();
  press(VParallelBibleVersionsController::kCancelId);
  openSheet();
  EXPECT_EQ(asked, 1);
  // Four entries are the placeholder and the three Bibles known at creation; a list read again
  // would give five.
  EXPECT_EQ(table().menuOf("Bibles").size(), 4u);
  EXPECT_EQ(table().shownRows().front(), "Bible C <Remove>");
}

// The edits leave the sheet with rows that differ from both of the page's answers, so rows
// surviving Cancel could not pass for rows read afresh.
TEST_F(ParallelVersions, CancelTellsThePageNothingAndTheNextOpeningReadsThePageAgain) {
  open();
  answer("'B;A'");
  openSheet();
  // Takes Bible B away, which leaves Bible A in row 0 and the add row in row 1.
  table().clickButton("Remove", 0);
  // Row 1 is now the add row, so this adds Bible C and the edited rows read A, C.
  table().choosePopUpItem("Bibles", 1, 3);
  // Disabled by hand so that the check after Cancel means something: the button can only be
  // enabled there because ending the sheet switched it on again.
  sheet().fakeControl(VParallelBibleVersionsController::kOKId).setEnabled(false);
  press(VParallelBibleVersionsController::kCancelId);
  EXPECT_FALSE(report_->isSheetShown());
  EXPECT_EQ(report_->lastReturnCode(), VParallelBibleVersionsController::kCancel);
  EXPECT_EQ(sent(), "");
  EXPECT_TRUE(sheet().fakeControl(VParallelBibleVersionsController::kOKId).isEnabled());

  // Another answer than before the first opening. Rows C and B can come only from asking the page
  // again, not from the first answer or from the edits.
  answer("'C;B'");
  openSheet();
  EXPECT_EQ(table().shownRows(),
            (std::vector<std::string>{"Bible C <Remove>", "Bible B <Remove>", "Choose a version... <-Remove->"}));
}

// Asks for the sheet twice but ends it once. The report window must be free after that one OK, and
// the page told once.
TEST_F(ParallelVersions, TheSheetBlocksTheReportWindowUntilItEnds) {
  open();
  answer("'A'");
  openSheet();
  EXPECT_TRUE(reportWindow().isBlocked());
  report_->openPropertiesSheet();  // a second opening while shown: nothing
  press(VParallelBibleVersionsController::kOKId);
  EXPECT_FALSE(reportWindow().isBlocked());
  // A single action: had the second request opened the sheet again or queued another opening,
  // something more could have been sent.
  EXPECT_EQ(sent(), "ActiveVersions:A");
}

// Goes through the toolbar instead of calling openPropertiesSheet. Bible B in the first row shows
// that this way in also reads the page's answer.
TEST_F(ParallelVersions, PropertiesToolbarItemOpensTheSheet) {
  open();
  answer("'B'");
  reportWindow().fakeToolbar().press("Vestamar Parallel Bible Versions Properties Toolbar Item");
  ASSERT_TRUE(report_->isSheetShown());
  EXPECT_EQ(table().shownRows().front(), "Bible B <Remove>");
}

// With one version selected the valid rows are 0 and 1, row 1 being the add row. The check is row
// < count + 1, so row 2 fails it as 2 < 2, while row 1 passes and appends.
TEST_F(ParallelVersions, ARowPastTheAddRowFailsTheCheckAndChangesNothing) {
  open();
  answer("'A'");
  openSheet();
  // Made before the refused calls so that the lines they write can be read back from it.
  vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
  BibleVersionsTable& versions = report_->versionsTable();
  EXPECT_FALSE(versions.setObjectValue("Bibles", 2, 2));
  // The check converts the row to unsigned, which turns -1 into the largest unsigned value. One
  // comparison thus refuses negative rows as well as rows past the end.
  EXPECT_FALSE(versions.setObjectValue("Remove", -1, 0));
  EXPECT_TRUE(versions.setObjectValue("Bibles", 1, 2));  // the add row itself
  // The values are menu items, not positions in the Bible list: 1 is the Bible A read from the
  // page, 2 the Bible B just put into the add row. The two refused calls left no trace.
  EXPECT_EQ(versions.selectedBibleVersions(), (std::vector<unsigned>{1, 2}));
  const std::string lines = log.text();
  EXPECT_NE(lines.find("Invalid parameter not satisfying: (unsigned)rowIndex < ([selectedBibleVersions count] + 1)"),
            std::string::npos)
      << lines;
  EXPECT_NE(lines.find("Sources/VParallelBibleVersionsController"), std::string::npos) << lines;
}

// Rows 0 and 1 are Bibles C and A, row 2 is the add row. The Bibles column gives the menu item, or
// -1 for the add row; the Remove column gives 1 where the button works and 0 on the add row.
TEST_F(ParallelVersions, ValuesByColumnAndTheLogOfAnUnknownColumn) {
  open();
  answer("'C;A'");
  openSheet();
  const BibleVersionsTable& versions = report_->versionsTable();
  EXPECT_EQ(versions.objectValue("Bibles", 0), 3);
  EXPECT_EQ(versions.objectValue("Bibles", 2), -1);
  EXPECT_EQ(versions.objectValue("Remove", 1), 1);
  EXPECT_EQ(versions.objectValue("Remove", 2), 0);
  vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
  // An unknown column has no value at all, which differs from the -1 or 0 a known column gives for
  // the add row.
  EXPECT_EQ(versions.objectValue("Notes", 0), std::nullopt);
  EXPECT_NE(log.text().find("Parallel Bible Versions table view data source attepted invalid table column "
                            "identifier: Notes"),
            std::string::npos)
      << log.text();
}

// Uses a table object by itself, attached to a column and to no view, because the window's own
// Bibles column is a pop-up and would not reach this path.
TEST_F(ParallelVersions, ABiblesColumnThatIsNoPopUpShowsItsCellAsCopiedAndSaysWhy) {
  BibleVersionsTable versions(kABC, {"Choose a version...", "%s", "here"});
  platform::ui::TableColumn plain{"Bibles", ""};
  versions.attach(nullptr, {plain});
  versions.fill("B");
  vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
  // Passing a std::string reaches the form of objectValue that returns a cell with a text, where
  // the calls in the test above get a number or nothing. Row 0 holds Bible B, yet the cell shows
  // the placeholder, because no menu item can be chosen in a plain column.
  EXPECT_EQ(versions.objectValue(std::string("Bibles"), 0).text, "Choose a version...");
  EXPECT_NE(log.text().find(BibleVersionsTable::kNotAPopUp), std::string::npos) << log.text();
}

// Help is reached in two ways, the toolbar item and the action method. Each must add one entry to
// the world's list, hence a size of 2 after the second.
TEST_F(ParallelVersions, WindowNamesAndHelp) {
  open();
  EXPECT_EQ(report_->caption(), "Parallel Bible Versions");
  EXPECT_EQ(report_->windowType(), 3);
  auto& bar = reportWindow().fakeToolbar();
  bar.press("Vestamar Parallel Bible Versions Help Toolbar Item");
  EXPECT_EQ(help_, std::vector<std::string>{"ParallelBible"});
  report_->helpButtonAction();
  EXPECT_EQ(help_.size(), 2u);
}

// The call must leave both sides alone: the selection is still item 1, Bible A, and the page has
// been told nothing.
TEST_F(ParallelVersions, SelectBibleVersionOnlyLogs) {
  open();
  answer("'A'");
  openSheet();
  vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
  report_->selectBibleVersion("NSPopUpButton");
  EXPECT_NE(log.text().find("VParallelBibleVersions not implemented: selectBibleVersion: NSPopUpButton"),
            std::string::npos);
  EXPECT_NE(log.text().find("ParallelBibleVersions"), std::string::npos);
  EXPECT_EQ(report_->versionsTable().selectedBibleVersions(), std::vector<unsigned>{1});
  EXPECT_EQ(sent(), "");
}

// Closes the window itself rather than through the fixture's close, because report_ must outlive
// the window for the sheet's state and return code to be read. Closing counts as Cancel.
TEST_F(ParallelVersions, ClosingWithTheSheetShownEndsItWithoutTellingThePage) {
  open();
  answer("'A'");
  openSheet();
  report_->window()->close();
  EXPECT_FALSE(report_->isSheetShown());
  EXPECT_EQ(report_->lastReturnCode(), VParallelBibleVersionsController::kCancel);
}

// ---- The page's model, without a document

class Page : public ParallelVersions {
 protected:
  // The shipped kit and page in place of the stub.
  void openPage(const std::string& command = "report|name=ReportParallelVerses|passage=bible.64.3.16") {
    // Set before open, which passes command_ on to the new window.
    command_ = command;
    open();
    const fs::path shell = vestamar::test::ShippedSystemData() / "Shell";
    // The three scripts are evaluated in this order, the kit first, so each can use what the
    // earlier ones define. start comes last, when they are all in place; text and tell are meant
    // for use after it.
    evaluate(vestamar::test::readFileText(shell / "Kit" / "kit.js"));
    evaluate(vestamar::test::readFileText(shell / "Reports" / "Versions.js"));
    evaluate(vestamar::test::readFileText(shell / "Reports" / "ParallelVerses.js"));
    evaluate("ParallelVerses.start();");
  }
  // String() turns a missing answer into the word "undefined" or "null", so it fails the
  // comparison instead of passing for an empty list.
  std::string text(const std::string& action) {
    return evaluate("String(UI.OnQueryActionText(" + Quoted(action) + "))").asString();
  }
  // Calls the page's own entry for actions, so a test can change the page without going through
  // the sheet.
  void tell(const std::string& action) { evaluate("UI.OnExecuteAction(" + Quoted(action) + ");"); }
  // Adds quotes but escapes nothing, so the text must not hold an apostrophe, a backslash or a
  // line break.
  static std::string Quoted(const std::string& text) { return "'" + text + "'"; }
};

// Two Bibles are both taken, of six only B1 to B4, and of none the list is empty. The cases share
// one world, so the later ones count as a new user's only as long as opening and closing a window
// stores no list.
TEST_F(Page, ANewUserGetsTheCataloguesFirstFourBibles) {
  struct Catalogue {
    std::vector<std::string> bibles;
    const char* versions;
  };
  const Catalogue cases[] = {
      {{"KJV", "WEB"}, "KJV;WEB"},
      {{"B1", "B2", "B3", "B4", "B5", "B6"}, "B1;B2;B3;B4"},
      {{}, ""},
  };
  for (const Catalogue& c : cases) {
    // Set before openPage, because the page picks its first list while it starts.
    neighbours_.catalogue->bibles = c.bibles;
    openPage();
    EXPECT_EQ(text("ActiveVersions"), c.versions);
    close();
  }
}

// Three windows run one after another over the same world, so what the second and third show must
// have been stored. The repeated WEB checks that neither storing nor reading drops duplicates.
TEST_F(Page, TheListIsKeptAndRestoredAndAnEmptyListStaysEmpty) {
  neighbours_.catalogue->bibles = {"KJV", "WEB"};
  openPage();
  tell("ActiveVersions:WEB;KJV;WEB");
  EXPECT_EQ(text("ActiveVersions"), "WEB;KJV;WEB");
  close();
  openPage();
  EXPECT_EQ(text("ActiveVersions"), "WEB;KJV;WEB");
  // Stores a list that is present but empty. The next window has to tell it from no stored list,
  // for which it would offer KJV and WEB again.
  tell("ActiveVersions:");
  close();
  openPage();
  EXPECT_EQ(text("ActiveVersions"), "") << "an emptied list is no new user";
}

// Two lists meet here: the catalogue the page sees, in the order B, A, and the window's own A, B
// and C, which gives the titles. The rows must follow the page's order, not the menu's.
TEST_F(Page, TheSheetOpensOnThePagesListAndOKRedrawsIt) {
  neighbours_.catalogue->bibles = {"B", "A"};
  openPage();
  // Taken before the sheet opens, because starting the page may already have counted generations.
  // Only the difference after OK matters: exactly one more.
  const double before = evaluate("ParallelVerses.generations()").asNumber();
  openSheet();
  EXPECT_EQ(table().shownRows(),
            (std::vector<std::string>{"Bible B <Remove>", "Bible A <Remove>", "Choose a version... <-Remove->"}));
  table().clickButton("Remove", 0);
  press(VParallelBibleVersionsController::kOKId);
  EXPECT_EQ(text("ActiveVersions"), "A");
  EXPECT_EQ(evaluate("ParallelVerses.generations()").asNumber(), before + 1);
}

// The link command starts as the command the window was opened with, then follows the passage
// shown. A text that is no reference changes nothing, so bible.64.3 stays and is also what the
// next window, opened without a passage, brings back.
TEST_F(Page, PassageLinkCommandAndProgress) {
  openPage("report|name=ReportParallelVerses|passage=bible.66.8.28");
  EXPECT_EQ(text("ActiveReference:"), "bible.66.8.28");
  EXPECT_EQ(report_->getLinkCommand(), "report|name=ReportParallelVerses|passage=bible.66.8.28");
  EXPECT_EQ(report_->statusText(), "") << "progress hidden after the generation";
  tell("ActiveReference:bible.64.3");
  EXPECT_EQ(report_->getLinkCommand(), "report|name=ReportParallelVerses|passage=bible.64.3");
  tell("ActiveReference:not a reference");
  EXPECT_EQ(text("ActiveReference:"), "bible.64.3");
  // Without a passage parameter the last one shown comes back.
  close();
  openPage("report|name=ReportParallelVerses");
  EXPECT_EQ(text("ActiveReference:"), "bible.64.3");
}

// In the accepted cases the unit equals the count of numbers in the start: 1 for bible.64, 2 for
// bible.64.3, 3 for bible.64.3.16. A short end such as the 18 in 16-18 takes its leading numbers
// from the start. A zero part or a fourth number makes the whole reference null.
TEST_F(Page, PassagesTheStepsAndTheGoMenuRead) {
  openPage();
  struct PassageCase {
    const char* reference;
    const char* parsed;  // start/end/unit, or "null"
  };
  const PassageCase cases[] = {
      {"bible.64.3.16", "64,3,16/64,3,16/3"},
      {"bible.64.3.16-18", "64,3,16/64,3,18/3"},
      {"bible.64.3.16-64.4.2", "64,3,16/64,4,2/3"},
      {"bible.64.3", "64,3/64,3/2"},
      {"bible.64", "64/64/1"},
      {"bible.64.0.1", "null"},
      {"bible.64.3.16-64.3.16.1", "null"},
      {"bible.x", "null"},
      {"John 3:16", "null"},
      {"", "null"},
  };
  for (const PassageCase& c : cases) {
    // The small function around the call turns a null result into the word "null"; reading p.start
    // from it directly would throw and fail the script.
    const std::string script =
        "(function (p) { return p ? p.start + '/' + p.end + '/' + p.unit : 'null'; })"
        "(ParallelVerses.parsePassage(" +
        Quoted(c.reference) + "))";
    EXPECT_EQ(evaluate(script).asString(), c.parsed) << c.reference;
  }
  // Twelve passages go into a history that keeps ten, newest first, so it then runs from verse 12
  // down to verse 3; verses 1 and 2 and the opening passage have dropped out.
  for (int i = 1; i <= 12; ++i) tell("ActiveReference:bible.1.1." + std::to_string(i));
  EXPECT_EQ(evaluate("ParallelVerses.history().length").asNumber(), 10);
  EXPECT_EQ(evaluate("ParallelVerses.history()[0]").asString(), "bible.1.1.12");
  // Verse 5 is already in the history, so it moves to the front instead of being added again. The
  // length stays ten and verse 3 is not pushed out.
  tell("ActiveReference:bible.1.1.5");
  EXPECT_EQ(evaluate("ParallelVerses.history().join(' ')").asString(),
            "bible.1.1.5 bible.1.1.12 bible.1.1.11 bible.1.1.10 bible.1.1.9 bible.1.1.8 bible.1.1.7 bible.1.1.6 "
            "bible.1.1.4 bible.1.1.3");
}

// The page moves on without a new command (the go menu, Next, Previous; here
// the passages it is told): after each generation the passage field shows
// the passage the page shows, not the command's. (Next and Previous over
// real Bibles: the GUI test.)
TEST_F(Page, ThePassageFieldFollowsThePassageShown) {
  neighbours_.catalogue->bibles = {"KJV"};
  openPage();
  // Looks the field up on each call, so every step reads the text as it is at that moment.
  const auto field = [this] { return report_->window()->control("toolbarTextField")->text(); };
  EXPECT_EQ(field(), "bible.64.3.16");
  // The steps share one window and build on each other: the third is no reference, so the field
  // must keep what the second left there.
  const std::pair<const char*, const char*> steps[] = {
      {"ActiveReference:bible.66.8", "bible.66.8"},
      {"ActiveReference:bible.1.1.1-3", "bible.1.1.1-3"},
      {"ActiveReference:not a reference", "bible.1.1.1-3"},
  };
  for (const auto& [action, shown] : steps) {
    tell(action);
    EXPECT_EQ(field(), shown) << action;
  }
}

// ---- The program's string table

TEST(MainStrings, ShippedTableGivesThePlaceholderAndKeysWithoutAnEntryShowAsThemselves) {
  // The table belongs to the program, not to a window, so it keeps its content from one test to
  // the next until it is set again.
  frontend::SetMainStrings(frontend::ReadMainStrings(vestamar::test::ShippedSystemData() / "Strings" / "Main.xml"));
  EXPECT_EQ(frontend::LocalizedString("bibleversion a version..."), "Choose a version...");
  EXPECT_EQ(frontend::LocalizedString("Parallel Bible Versions"), "Parallel Bible Versions");
  // An empty table makes the same key come back as its own text. It also leaves the shipped
  // entries out of the tests that run later.
  frontend::SetMainStrings({});
  EXPECT_EQ(frontend::LocalizedString("bibleversion a version..."), "bibleversion a version...");
}

// A file that cannot be read as a whole gives no entries, even when a good one stands in it:
// broken.xml lacks the closing root tag and other-root.xml has the wrong root. A missing file is
// treated the same way.
TEST(MainStrings, BadFilesGiveAnEmptyTable) {
  vestamar::test::TempHome home;
  struct FileCase {
    const char* name;
    const char* text;
  };
  const FileCase cases[] = {
      {"empty.xml", ""},
      {"broken.xml", "<qel-user-interface><string name=\"a\">A</string>"},
      {"other-root.xml", "<strings><string name=\"a\">A</string></strings>"},
  };
  for (const FileCase& c : cases) {
    vestamar::test::writeFile(home.root() / c.name, c.text);
    EXPECT_TRUE(frontend::ReadMainStrings(home.root() / c.name).empty()) << c.name;
  }
  EXPECT_TRUE(frontend::ReadMainStrings(home.root() / "missing.xml").empty());
  // Here the file is sound and only single entries are unusable. The string without a name, the
  // one without a text and the element of another kind are skipped, which leaves c with its &amp;
  // read as a plain ampersand.
  vestamar::test::writeFile(home.root() / "mixed.xml",
                            "<qel-user-interface><string name=\"\">x</string><string name=\"b\"></string>"
                            "<string name=\"c\">C &amp; c</string><other name=\"d\">D</other></qel-user-interface>");
  EXPECT_EQ(frontend::ReadMainStrings(home.root() / "mixed.xml"), (frontend::MainStringTable{{"c", "C & c"}}));
}

}  // namespace parallel_versions_test
