// The verb cue over fake resource windows: which window marks the point, and
// what a command without a point does.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "shell/executor_fixture.h"

namespace {

using vestamar::test::CapturedLog;
using vestamar::test::executorLines;
using vestamar::test::Trace;

using Cue = vestamar::test::ExecutorFixture;

TEST_F(Cue, TheNamedWindowOrElseTheFrontOneShowsTheStarburst) {
  auto* kjv = open("SAMPLE:KJV");
  open("SAMPLE:WEB");
  kjv->window()->makeKeyAndOrderFront();
  struct Case {
    const char* command;
    Trace expected;
  };
  const Case cases[] = {
      // The display's own command names no window and a type of its own.
      {"cue|type=navigation|x=412|y=300", {"window1 showVisualCue Starburst 412,300"}},
      {"cue|source=window2|x=10|y=-20", {"window2 showVisualCue Starburst 10,-20"}},
      {"cue|source=window2|x=10.75|y=20.5", {"window2 showVisualCue Starburst 10,20"}},
      // A source that is no open resource window is not the front one.
      {"cue|source=window9|x=1|y=2", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    calls_.clear();
    EXPECT_TRUE(run(c.command));
    EXPECT_EQ(calls_, c.expected);
  }
}

TEST_F(Cue, NoResourceWindowInFrontShowsNothing) {
  open("SAMPLE:KJV");
  auto report = std::make_shared<vestamar::test::FakeWindowController>(frontend::WindowKind::kReport);
  report->window_ = toolkit_.makeWindow({"report", "Report", {0, 0, 100, 100}});
  registry_->addWindowController(report);
  report->window_->makeKeyAndOrderFront();
  EXPECT_TRUE(run("cue|x=5|y=5"));
  EXPECT_TRUE(calls_.empty());
}

TEST_F(Cue, WithoutBothCoordinatesOnlyAnErrorIsLogged) {
  auto* kjv = open("SAMPLE:KJV");
  kjv->window()->makeKeyAndOrderFront();
  for (const char* command : {"cue", "cue|x=5", "cue|y=5", "cue|x=|y=5", "cue|source=window1|x=5|y=",
                              "cue|x=five|y=5", "cue|x=5px|y=5"}) {
    SCOPED_TRACE(command);
    CapturedLog log(2, CapturedLog::StandardError::kSwallow);
    EXPECT_TRUE(run(command));
    EXPECT_TRUE(calls_.empty());
    ASSERT_FALSE(executorLines(log).empty());
    EXPECT_EQ(executorLines(log).back(), "ERROR ExecuteCommand: cue: Coordinates not specified.");
  }
}

}  // namespace
