// The compared versions report over the recording toolkit and its fake web
// view: the sheet's three option boxes read from the page's answers and the
// toggles OK sends after the versions; and the page's word comparison and
// options, run without a document.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "environment/shipped_system_data.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_window.h"
#include "reports/compare_versions/compare_versions_controller.h"
#include "reports/parallel_versions/parallel_versions_fixture.h"
#include "support/captured_log.h"
#include "support/files.h"

namespace compare_versions_test {

namespace fs = std::filesystem;
using reports::VCompareParallelBibleVersionsController;
using Controller = VCompareParallelBibleVersionsController;

// Answers "ActiveVersions" with UI.answer, each option query with
// UI.enabled[query] (any script value), and records every action.
constexpr const char* kStub = R"(
this.UI = {
  answer: 'A',
  enabled: {},
  actions: [],
  OnQueryActionText: function (action) { return action === 'ActiveVersions' ? UI.answer : undefined; },
  OnIsActionEnabled: function (action) { return UI.enabled[action]; },
  OnExecuteAction: function (action) { UI.actions.push(String(action)); }
};
)";

class CompareVersions : public ::testing::Test {
 protected:
  void TearDown() override { close(); }

  void open(const std::string& command = "report|name=ReportParallelVersesCompare|passage=bible.64.3.16") {
    report_ = world_.make<Controller>([] { return vestamar::test::kBiblesABC; }, command,
                                      "Reports/ParallelVersesCompare.html");
    report_->loadPage();
  }
  void openWithStub() {
    open();
    evaluate(kStub);
  }
  void close() {
    if (report_ && report_->window() != nullptr) report_->window()->close();
    report_.reset();
    world_.toolkit.fakeLoop().turn();
  }
  platform::ScriptValue evaluate(const std::string& source) {
    const platform::ScriptResult result = report_->webView()->scriptEngine()->evaluate(source, "test.js");
    EXPECT_FALSE(result.failed()) << source << ": " << (result.failed() ? result.failure().message : "");
    return result.failed() ? platform::ScriptValue() : result.value();
  }
  std::string sent() { return evaluate("UI.actions.join('\\n')").asString(); }
  platform::ui::FakeWindow& sheet() { return world_.toolkit.window(Controller::kSheetId); }
  platform::ui::FakeControl& box(const char* id) { return sheet().fakeControl(id); }
  // The three boxes as shown: "101" for case and punctuation ticked.
  std::string boxes() {
    std::string shown;
    for (const Controller::Option& option : Controller::kOptions) shown += box(option.checkId).isChecked() ? '1' : '0';
    return shown;
  }
  void openSheet() {
    report_->openPropertiesSheet();
    ASSERT_TRUE(report_->isSheetShown());
  }
  void press(const char* button) { sheet().fakeControl(button).click({2, 2}); }

  vestamar::test::ParallelVersionsWorld world_{vestamar::test::ShippedSystemData()};
  std::shared_ptr<Controller> report_;
};

// One opening: the page's option answers (a script object literal), the
// boxes as they open, what the user clicks, and what OK sends.
struct OptionCase {
  const char* name;
  const char* answers;
  const char* shown;
  std::vector<const char*> clicks;
  const char* sent;
};

const OptionCase kOptionCases[] = {
    {"CaseOnThenUnticked",
     "{IgnoreCaseChecked: 1, IgnoreMarksChecked: 0, IgnorePunctuationChecked: 0}",
     "100",
     {Controller::kIgnoreCaseId},
     "ActiveVersions:A\nIgnoreCase"},
    {"TickedAndUntickedAgainIsNoChange",
     "{IgnoreCaseChecked: 0, IgnoreMarksChecked: 0, IgnorePunctuationChecked: 0}",
     "000",
     {Controller::kIgnoreMarksId, Controller::kIgnoreMarksId},
     "ActiveVersions:A"},
    {"AllThreeChangedGoInTheirOwnOrder",
     "{IgnoreCaseChecked: 1, IgnoreMarksChecked: 0, IgnorePunctuationChecked: 7}",
     "101",
     {Controller::kIgnorePunctuationId, Controller::kIgnoreCaseId, Controller::kIgnoreMarksId},
     "ActiveVersions:A\nIgnoreCase\nIgnoreMarks\nIgnorePunctuation"},
    {"NoClicksNoToggles",
     "{IgnoreCaseChecked: 1, IgnoreMarksChecked: 1, IgnorePunctuationChecked: 1}",
     "111",
     {},
     "ActiveVersions:A"},
    // The bridge hands truth values over as the numbers 1 and 0.
    {"TruthValuesAreNumbers",
     "{IgnoreCaseChecked: true, IgnoreMarksChecked: false, IgnorePunctuationChecked: true}",
     "101",
     {Controller::kIgnoreMarksId},
     "ActiveVersions:A\nIgnoreMarks"},
    {"NaNIsOff",
     "{IgnoreCaseChecked: NaN, IgnoreMarksChecked: 0, IgnorePunctuationChecked: 0}",
     "000",
     {},
     "ActiveVersions:A"},
};

class OptionCases : public CompareVersions, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(OptionCases, OpenClickAndOK) {
  const OptionCase& c = GetParam();
  openWithStub();
  evaluate(std::string("UI.enabled = ") + c.answers + ";");
  openSheet();
  EXPECT_EQ(boxes(), c.shown);
  EXPECT_EQ(sent(), "") << "opening tells the page nothing";
  for (const char* id : c.clicks) box(id).toggle();
  press(Controller::kOKId);
  EXPECT_FALSE(report_->isSheetShown());
  EXPECT_EQ(report_->lastReturnCode(), Controller::kOK);
  EXPECT_EQ(sent(), c.sent);
}

INSTANTIATE_TEST_SUITE_P(Options, OptionCases, ::testing::ValuesIn(kOptionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompareVersions, CancelSendsNothingAndTheNextOpeningReadsThePageAgain) {
  openWithStub();
  evaluate("UI.enabled = {IgnoreCaseChecked: 0, IgnoreMarksChecked: 1, IgnorePunctuationChecked: 0};");
  openSheet();
  box(Controller::kIgnoreCaseId).toggle();
  box(Controller::kIgnoreMarksId).toggle();
  EXPECT_EQ(boxes(), "100");
  press(Controller::kCancelId);
  EXPECT_EQ(report_->lastReturnCode(), Controller::kCancel);
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(boxes(), "100") << "the boxes keep the user's clicks until the next opening";
  openSheet();
  EXPECT_EQ(boxes(), "010");
  press(Controller::kOKId);
  EXPECT_EQ(sent(), "ActiveVersions:A");
}

// Answers that are no number leave the box and what it remembers: the box
// keeps what the last number set, and OK compares with that.
TEST_F(CompareVersions, AnAnswerThatIsNoNumberLeavesTheBoxAndWhatItRemembers) {
  openWithStub();
  evaluate("UI.enabled = {IgnoreCaseChecked: 1, IgnoreMarksChecked: 1, IgnorePunctuationChecked: 0};");
  openSheet();
  press(Controller::kCancelId);
  const char* notNumbers[] = {"'0'", "'1'", "undefined", "null", "[0]", "{}"};
  for (const char* answer : notNumbers) {
    evaluate(std::string("UI.actions = []; UI.enabled = {IgnoreCaseChecked: ") + answer +
             ", IgnoreMarksChecked: 0, IgnorePunctuationChecked: " + answer + "};");
    openSheet();
    EXPECT_EQ(boxes(), "100") << answer;
    EXPECT_EQ(report_->previousStates(), (std::array<int, 3>{1, 0, 0})) << answer;
    press(Controller::kOKId);
    EXPECT_EQ(sent(), "ActiveVersions:A") << answer;
  }
  // A page without the function at all answers nothing either.
  evaluate("UI.actions = []; delete UI.OnIsActionEnabled;");
  openSheet();
  EXPECT_EQ(boxes(), "100");
  box(Controller::kIgnoreCaseId).toggle();
  press(Controller::kOKId);
  EXPECT_EQ(sent(), "ActiveVersions:A\nIgnoreCase");
}

TEST_F(CompareVersions, NamesTextsAndLogs) {
  vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
  openWithStub();
  EXPECT_EQ(report_->window()->title(), "Compare Parallel Bible Versions");
  EXPECT_EQ(report_->referenceBox().toolbarIdentifier(), "Vestamar Compare Parallel Bible Versions Toolbar");
  EXPECT_EQ(report_->versionsTable().versionMenu().front(), "Select a version...");
  report_->helpButtonAction();
  EXPECT_EQ(world_.help, std::vector<std::string>{"ParallelCompare"});
  EXPECT_FALSE(std::as_const(report_->versionsTable()).objectValue("Other", 0));
  EXPECT_NE(log.text().find("Compare Parallel Bible Versions table view data source attepted invalid table column "
                            "identifier: Other"),
            std::string::npos)
      << log.text();
  EXPECT_FALSE(report_->versionsTable().setObjectValue("Bibles", 5, 1));
  EXPECT_NE(log.text().find("Sources/VCompareParallelBibleVersionsController"), std::string::npos) << log.text();
  EXPECT_EQ(evaluate("typeof external.FocusReferenceBox").asString(), "function");
}

// ---- The page's comparison and options, without a document

class ComparePage : public CompareVersions {
 protected:
  void openPage() {
    open();
    const fs::path shell = vestamar::test::ShippedSystemData() / "Shell";
    evaluate(vestamar::test::readFileText(shell / "Kit" / "kit.js"));
    evaluate(vestamar::test::readFileText(shell / "Reports" / "Versions.js"));
    evaluate(vestamar::test::readFileText(shell / "Reports" / "ParallelVersesCompare.js"));
    evaluate("ParallelVersesCompare.start();");
  }
  static std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
      if (c == '\'' || c == '\\') quoted += '\\';
      quoted += c;
    }
    return quoted + "'";
  }
  std::string compare(const std::string& base, const std::string& other, const std::string& options) {
    return evaluate("Versions.comparisonText(" + Quoted(base) + ", " + Quoted(other) + ", " + options + ")").asString();
  }
};

// A verse pair, the options, and the other verse as the page marks it.
struct PairCase {
  const char* base;
  const char* other;
  const char* options;
  const char* marked;
};

TEST_F(ComparePage, WordComparisonMarksWhatTheOtherAddsAndLeavesOut) {
  openPage();
  const PairCase cases[] = {
      {"For God so loved the world", "For God so loved the world", "{}", "For God so loved the world"},
      {"he gave his Son", "he gave his only Son", "{}", "he gave his [+only] Son"},
      {"he gave his only Son", "he gave his Son", "{}", "he gave his [-only] Son"},
      {"his only begotten Son", "his only born Son", "{}", "his only [-begotten] [+born] Son"},
      {"", "In the beginning", "{}", "[+In] [+the] [+beginning]"},
      {"In the beginning", "", "{}", "[-In] [-the] [-beginning]"},
      {"  spaced\tout  words ", "spaced out words", "{}", "spaced out words"},
      // Each option makes its own difference equal, and only its own.
      {"God", "god", "{}", "[-God] [+god]"},
      {"God", "god", "{caseless: true}", "god"},
      {"God", "god", "{marks: true, punctuation: true}", "[-God] [+god]"},
      {"Ésaïe", "Esaie", "{}", "[-Ésaïe] [+Esaie]"},
      {"Ésaïe", "Esaie", "{marks: true}", "Esaie"},
      {"Ésaïe", "esaie", "{marks: true}", "[-Ésaïe] [+esaie]"},
      {"Ésaïe", "esaie", "{marks: true, caseless: true}", "esaie"},
      // Composed and decomposed forms are the same word.
      {"Esa\xC3\xAF"
       "e",
       "Esai\xCC\x88"
       "e",
       "{}",
       "Esai\xCC\x88"
       "e"},
      {"world,", "world", "{}", "[-world,] [+world]"},
      {"world,", "world", "{punctuation: true}", "world"},
      {"world,", "world", "{caseless: true, marks: true}", "[-world,] [+world]"},
      {"\xC2\xB6 For God", "For God", "{punctuation: true}", "For God"},
      {"life \xE2\x80\x94 eternal", "life eternal", "{punctuation: true}", "life eternal"},
  };
  for (const PairCase& c : cases)
    EXPECT_EQ(compare(c.base, c.other, c.options), c.marked) << c.base << " / " << c.other << " " << c.options;
}

TEST_F(ComparePage, OptionsAnswerAsNumbersToggleAndAreKeptForTheNextWindow) {
  openPage();
  const auto enabled = [this](const char* query) {
    return evaluate(std::string("UI.OnIsActionEnabled('") + query + "')");
  };
  for (const char* query : {"IgnoreCaseChecked", "IgnoreMarksChecked", "IgnorePunctuationChecked"}) {
    ASSERT_TRUE(enabled(query).isNumber()) << query;
    EXPECT_EQ(enabled(query).asNumber(), 0) << query;
  }
  const double before = evaluate("ParallelVersesCompare.generations()").asNumber();
  evaluate("UI.OnExecuteAction('IgnoreMarks');");
  EXPECT_EQ(enabled("IgnoreMarksChecked").asNumber(), 1);
  EXPECT_EQ(evaluate("ParallelVersesCompare.generations()").asNumber(), before + 1) << "drawn again";
  evaluate("UI.OnExecuteAction('IgnorePunctuation'); UI.OnExecuteAction('IgnorePunctuation');");
  EXPECT_EQ(enabled("IgnorePunctuationChecked").asNumber(), 0);
  close();
  openPage();
  EXPECT_EQ(enabled("IgnoreMarksChecked").asNumber(), 1) << "kept in the page preferences";
  EXPECT_EQ(enabled("IgnoreCaseChecked").asNumber(), 0);
  // The sheet reads the page's options and OK's toggles reach it.
  openSheet();
  EXPECT_EQ(boxes(), "010");
  box(Controller::kIgnoreCaseId).toggle();
  box(Controller::kIgnoreMarksId).toggle();
  press(Controller::kOKId);
  EXPECT_EQ(enabled("IgnoreCaseChecked").asNumber(), 1);
  EXPECT_EQ(enabled("IgnoreMarksChecked").asNumber(), 0);
  EXPECT_EQ(report_->getLinkCommand(), "report|name=ReportParallelVersesCompare|passage=bible.64.3.16");
}

}  // namespace compare_versions_test
