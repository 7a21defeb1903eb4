/*
 * Checks the command executor from outside: each test hands it command text, a job or a reference,
 * then compares the return value, the executor's log lines and the calls recorded by fakes. The
 * fixture supplies the executor, its windows, a progress panel and an event loop whose clock moves
 * only when a test advances it, so the timer tests can pin exact milliseconds without waiting.
 * Fakes registered inside a test stand in for other areas of the program, and their traces show
 * the order of calls as well as their content.
 */
#include "shell/commands/application_state.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "shell/executor_fixture.h"

namespace {

using namespace std::chrono_literals;
using vestamar::test::CapturedLog;
using vestamar::test::ExecutorFixture;
using vestamar::test::executorLines;
using vestamar::test::Trace;

using Executor = ExecutorFixture;

// The table test compares the executor's table size with this list and then runs each entry, so a
// verb added to or dropped from the executor has to be changed here too.
constexpr const char* kAllVerbs[] = {"wordlink", "jump",           "report", "tip",        "user",   "command",
                                     "web",      "info",           "click",  "dblclick",   "rclick", "over",
                                     "out",      "hover",          "menu",   "dialog-bar", "macro",  "native",
                                     "popup",    "search-results", "status", "cue"};

TEST_F(Executor, DispatchAnswersEveryKindOfCommand) {
  struct Case {
    const char* command;
    bool handled;
    std::vector<std::string> log;
  };
  // Empty text counts as an unhandled command, while text with only key=value fields has no verb
  // to find and gets the other warning. Verbs match by exact case, so JUMP is unknown although
  // jump runs.
  const Case cases[] = {
      {"", false, {"WARNING ExecuteCommand: Unhandled command: "}},
      {"res=X|ref=Y", false, {"WARNING ExecuteCommand: Could not determine command: res=X|ref=Y"}},
      {"JUMP|res=SAMPLE:KJV", false, {"WARNING ExecuteCommand: Unhandled command: JUMP|res=SAMPLE:KJV"}},
      {"jump|res=SAMPLE:KJV", true, {"INFO ExecuteCommand: Executing command: jump|res=SAMPLE:KJV"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    CapturedLog log(2, CapturedLog::StandardError::kSwallow);
    EXPECT_EQ(run(c.command), c.handled);
    EXPECT_EQ(executorLines(log), c.log);
  }
}

TEST_F(Executor, TheVerbTableHoldsAllVerbsEachWithItsHandler) {
  EXPECT_EQ(executor_->commandMap().size(), std::size(kAllVerbs));
  for (const char* verb : kAllVerbs) {
    SCOPED_TRACE(verb);
    CapturedLog log(7, CapturedLog::StandardError::kSwallow);
    // The result is ignored: a lone res field need not be enough for every verb, and only the lack
    // of an "Unhandled command" line matters here.
    run(std::string(verb) + "|res=SAMPLE:KJV");
    EXPECT_EQ(log.text().find("Unhandled command"), std::string::npos) << log.text();
  }
  // One handler serves both events; it reads the event itself.
  EXPECT_EQ(executor_->commandMap().at("hover"), executor_->commandMap().at("over"));
  EXPECT_EQ(executor_->commandMap().at("jump"), "executeCommandJump:");
  EXPECT_EQ(executor_->commandMap().at("cue"), "executeCommandCue:");
}

TEST_F(Executor, AForwardedCommandTakesTheEventsNonEmptyPlaces) {
  // The event has empty target and y fields, which must not be carried over, and a ref, which is
  // left behind even though it has a value.
  shell::VVestamarParameters event("click|source=window7|target=|x=10|y=|show=no|ref=bible.1.1.1");
  shell::VVestamarParameters command("probe|target=Study|res=A|y=5");
  CapturedLog log(2, CapturedLog::StandardError::kSwallow);
  // No handler is called probe, so the call fails, and the warning prints the whole merged command
  // for the check below.
  EXPECT_FALSE(executor_->forwardExecuteCommand(event, command));
  // The command keeps its own target and y; source, x and show come from the
  // event, after the command's own keys.
  EXPECT_EQ(executorLines(log),
            (std::vector<std::string>{
                "WARNING ExecuteCommand: Unhandled command: probe|target=Study|res=A|y=5|source=window7|x=10|"
                "show=no"}));
  // The merge works on a copy; the caller's command keeps its original fields.
  EXPECT_EQ(command.render(), "probe|target=Study|res=A|y=5");
}

TEST_F(Executor, TypedReferencesGoThroughTheDataTypeManager) {
  vestamar::test::FakeDataTypeManager types;
  // Declared after the fake, so it is destroyed first and does not outlive the object it was
  // given.
  frontend::Registration<bridge::DataTypeManager> registered(types);
  struct Case {
    std::optional<std::string> text;
    std::optional<std::string> reference;
    Trace calls;
    std::size_t warnings;
  };
  // A typed reference is a bracketed language, a type name, a colon and a value. In the "see [ de
  // ] Bibel : Joh 3:16 " case the leading word is dropped and the parts are trimmed to de, Bibel
  // and Joh 3:16; the alias lookup turns Bibel into bible, and only then is the value parsed. Text
  // lacking the closing bracket or the colon comes back unchanged without any call. A type with no
  // alias, such as Atlas, gives no reference and one warning.
  const Case cases[] = {
      {std::nullopt, std::nullopt, {}, 0},
      {"bible.43.3.16", "bible.43.3.16", {}, 0},
      // The second colon belongs to the value.
      {"[en]Bible:John 3:16", "bible.43.3.16", {"alias Bible en", "parse bible John 3:16 en"}, 0},
      {"see [ de ] Bibel : Joh 3:16 ", "bible.43.3.16", {"alias Bibel de", "parse bible Joh 3:16 de"}, 0},
      {"[en Bible:John 3:16", "[en Bible:John 3:16", {}, 0},
      {"]x[en]Bible John", "]x[en]Bible John", {}, 0},
      {"[en]Atlas:Jerusalem", std::nullopt, {"alias Atlas en"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.value_or("(nothing)"));
    // The fake is shared by all cases, so calls left from the previous one would spoil the
    // comparison.
    types.calls.clear();
    CapturedLog log(2, CapturedLog::StandardError::kSwallow);
    EXPECT_EQ(executor_->parseReference(c.text), c.reference);
    EXPECT_EQ(types.calls, c.calls);
    EXPECT_EQ(executorLines(log).size(), c.warnings);
  }
}

TEST_F(Executor, ATypedReferenceWithoutADataTypeManagerIsNoReference) {
  CapturedLog log(2, CapturedLog::StandardError::kSwallow);
  EXPECT_EQ(executor_->parseReference("[en]Bible:John 3:16"), std::nullopt);
  // A plain reference needs no lookup and passes through even with no manager registered.
  EXPECT_EQ(executor_->parseReference("bible.43.3.16"), "bible.43.3.16");
}

TEST_F(Executor, NestedCommandsStopAtTheBound) {
  // A window whose every move runs the same jump again.
  int moves = 0;
  // Each move starts another jump inside the one still running, so the depth grows by one per move
  // until the executor refuses.
  onNavigate_ = [this, &moves] {
    ++moves;
    run("jump|target=*here*|source=window1|ref=bible.43.3.16");
  };
  open("SAMPLE:KJV");
  CapturedLog log(2, CapturedLog::StandardError::kSwallow);
  EXPECT_TRUE(run("jump|target=*here*|source=window1|ref=bible.43.3.16"));
  // With a bound of N, runs 1 to N each make one move. The callback of move N issues run N+1,
  // which is refused before it moves anything and logs the single warning counted below, while the
  // outermost run still reports success.
  EXPECT_EQ(moves, shell::VApplicationState::kMaxNesting);
  std::size_t tooDeep = 0;
  for (const std::string& line : executorLines(log))
    if (line.starts_with("WARNING ExecuteCommand: Command nesting too deep: jump|target=*here*")) ++tooDeep;
  EXPECT_EQ(tooDeep, 1u);
  // The bound is of depth, not of count: the executor runs again afterwards.
  onNavigate_ = nullptr;
  EXPECT_TRUE(run("jump|res=SAMPLE:WEB"));
}

TEST_F(Executor, TheProgressPanelShowsAfterThreeSecondsWhileTheJobRuns) {
  auto& loop = toolkit_.fakeLoop();
  auto job = std::make_shared<vestamar::test::FakeJob>();
  executor_->startSystemProgressTimer(job);
  // 2999 ms plus 1 ms pins the delay at exactly 3000 ms.
  loop.advance(2999ms);
  EXPECT_TRUE(progress_.shown.empty());
  loop.advance(1ms);
  ASSERT_EQ(progress_.shown.size(), 1u);
  EXPECT_EQ(progress_.shown[0], job);
}

TEST_F(Executor, AJobThatEndedShowsNoPanel) {
  auto& loop = toolkit_.fakeLoop();
  for (std::int32_t status : {shell::JobCallback::kSucceeded, shell::JobCallback::kFailed,
                              shell::JobCallback::kCancelled, shell::JobCallback::kMade}) {
    SCOPED_TRACE(status);
    auto job = std::make_shared<vestamar::test::FakeJob>();
    executor_->startSystemProgressTimer(job);
    loop.advance(1000ms);
    // The status changes at 1000 ms, before the check at 3000 ms, so that check has to read the
    // job's state when it fires and not when the timer was started.
    job->status = status;
    loop.advance(5000ms);
    EXPECT_TRUE(progress_.shown.empty());
  }
  executor_->startSystemProgressTimer(nullptr);
  loop.advance(5000ms);
  EXPECT_TRUE(progress_.shown.empty());
  // Neither an ended job nor a null one leaves a timer running.
  EXPECT_EQ(loop.pendingTimers(), 0u);
}

TEST_F(Executor, WithAPanelUpTheCheckComesAgainEverySecond) {
  auto& loop = toolkit_.fakeLoop();
  progress_.displaying = true;
  auto job = std::make_shared<vestamar::test::FakeJob>();
  CapturedLog log(2, CapturedLog::StandardError::kSwallow);
  executor_->startSystemProgressTimer(job);
  loop.advance(3000ms);
  loop.advance(1000ms);
  // The check at 3000 ms finds a panel up, logs and sets itself again for one second later; the
  // check at 4000 ms does the same, which makes two lines. The panel is then gone, so the check at
  // 5000 ms shows this job.
  EXPECT_EQ(executorLines(log), (std::vector<std::string>(2, "WARNING ExecuteCommand: Resetting job callback timer")));
  EXPECT_TRUE(progress_.shown.empty());
  progress_.displaying = false;
  loop.advance(999ms);
  EXPECT_TRUE(progress_.shown.empty());
  loop.advance(1ms);
  EXPECT_EQ(progress_.shown.size(), 1u);
}

TEST_F(Executor, TheTipWindowsComeAfterATenthOfASecond) {
  vestamar::test::FakeTooltipMaker maker;
  frontend::Registration<reswindow::ResourceWindows> registered(maker);
  auto& loop = toolkit_.fakeLoop();
  // Before they exist, hiding them acts on nothing.
  executor_->hideTipWindow();
  loop.advance(99ms);
  EXPECT_TRUE(maker.trace.empty());
  loop.advance(1ms);
  EXPECT_EQ(maker.trace, (Trace{"make popup", "make tip"}));
  // Nothing in this test has shown the tip window, so it is marked visible by hand. The hide then
  // reaches the tip window and leaves the popup alone.
  maker.made["tip"]->visible = true;
  executor_->hideTipWindow();
  EXPECT_EQ(maker.trace, (Trace{"make popup", "make tip", "tip orderOut"}));
}

TEST_F(Executor, StatusTextGoesToAResourceWindowInFront) {
  auto* kjv = open("SAMPLE:KJV");
  executor_->setStatusBarText("Genesis 1:1");
  // Opening a window does not bring it to the front, so the text has no receiver yet and is
  // dropped.
  EXPECT_TRUE(calls_.empty());
  kjv->window()->makeKeyAndOrderFront();
  executor_->setStatusBarText("Genesis 1:1");
  // No text is passed on as an empty string, which clears the field.
  executor_->setStatusBarText(std::nullopt);
  EXPECT_EQ(calls_, (Trace{"window1 setStatusTextValue Genesis 1:1", "window1 setStatusTextValue "}));
  // Without any contextual click the point stays at (-1, -1).
  EXPECT_EQ(executor_->latestContextualClickPoint(), (platform::ViewPoint{-1, -1}));
}

}  // namespace
