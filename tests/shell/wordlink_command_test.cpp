// The verb wordlink: its checks on the main thread, and its worker threads
// with a WordLink that is held until released.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/main_thread.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_window.h"
#include "shell/verb_fixture.h"
#include "support/captured_log.h"

namespace vestamar::test {
namespace {

// Fixture for the verb wordlink. A test prepares wordLink_, then calls the inherited run, which
// answers on the main thread whether the command was handled; the search itself goes on as a job
// that executor_ lists until it ends. A job's outcome appears on the main thread, so finish has to
// come before a test reads tipText, calls_ or wordLink_.callsSoFar.
class WordLink : public VerbFixture {
 protected:
  WordLink() {
    platform::MainThread::setUp();
    wordLink_.types = {{"bible", {"bible", "render", "info"}}};
  }
  // Runs after a failed ASSERT too, when wordLink_.hold may still keep a job waiting. The release
  // comes first so that such a job can go on before endWordLinks ends the rest.
  ~WordLink() override {
    wordLink_.release();
    executor_->endWordLinks();
  }
  // Serves the main thread until every WordLink has ended.
  void finish() {
    platform::MainThread::waitUntil([&] { return executor_->runningWordLinkJobs().empty(); });
    // The wait stops as soon as the job list is empty; one more pump serves what is still queued
    // for the main thread.
    platform::MainThread::pump();
  }
  // A hidden panel gives an empty string, so comparing with "" states that no tip is up.
  std::string tipText() {
    platform::ui::FakeWindow& panel = toolkit_.window("tipPanel");
    if (!panel.isVisible()) return "";
    std::string text;
    for (const auto& run : panel.fakeControl("bodyText").runs()) text += run.text;
    return text;
  }
};

TEST_F(WordLink, TheMainThreadChecksComeFirst) {
  wordLink_.verbs = {{"lookup", "jump|res=SAMPLE:MHC"}};
  struct Case {
    const char* command;
    bool handled;
    std::vector<std::string> log;
  };
  // A missing ref and an empty one are the same error. The third case gets past the ref check and
  // fails on the verb. Only the fourth names a known verb, so it is the one that causes the
  // setResourceID call looked for after the loop.
  const std::vector<Case> cases{
      {"wordlink", false, {"WARNING ExecuteCommand: executeCommandWordlink: The data type reference is not specified."}},
      {"wordlink|ref=", false, {"WARNING ExecuteCommand: executeCommandWordlink: The data type reference is not specified."}},
      {"wordlink|ref=bible.43.3.16|verb=nothing", false,
       {"WARNING ExecuteCommand: executeCommandWordlink: Could not find execute command for verb: nothing"}},
      {"wordlink|ref=bible.43.3.16|verb=lookup|override=x", false,
       {"ERROR ExecuteCommand: NOT YET PORTED: VApplicationState -executeCommandWordLink: reference override: x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    CapturedLog log(kLogWarning, CapturedLog::StandardError::kSwallow);
    EXPECT_EQ(run(c.command), c.handled);
    EXPECT_EQ(problemLines(log), c.log);
    EXPECT_TRUE(executor_->runningWordLinkJobs().empty()) << "no thread";
  }
  // The verb's command ran in its place.
  EXPECT_NE(std::find(calls_.begin(), calls_.end(), "new setResourceID SAMPLE:MHC"), calls_.end());
}

TEST_F(WordLink, NothingFoundShowsTheFailedTip) {
  // True means only that the command was taken up. wordLink_.results is left empty, and that
  // failure shows in the tip once finish has run. Without num the count asked for is 1.
  EXPECT_TRUE(run("wordlink|ref=bible.43.3.16"));
  finish();
  EXPECT_EQ(tipText(),
            "The system was unable to find an appropriate WordLink destination for John 3:16 (long).\nSearch my "
            "library for John 3:16\nSearch the Internet for John 3:16");
  EXPECT_EQ(wordLink_.callsSoFar(), std::vector<std::string>{"wordLink bible.43.3.16 count 1"});
}

TEST_F(WordLink, TargetsAndCountsDecideWhatWordLinkIsAskedFor) {
  reswindow::ResourceController* kjv = open("SAMPLE:KJV");
  reswindow::ResourceController* web = open("SAMPLE:WEB");
  // Marks both open windows as targets for references; the flag belongs to the fake, hence the
  // cast from what open returns.
  static_cast<FakeResourceController*>(kjv)->referenceTarget_ = true;
  static_cast<FakeResourceController*>(web)->referenceTarget_ = true;
  score_ = [](const std::string&, const std::string&, int) { return 60; };
  wordLink_.results = {"jump|res=SAMPLE:MHC"};
  struct Case {
    const char* command;
    std::vector<std::string> wordLinkCalls;
    std::vector<std::string> moved;
  };
  // Target windows use up num first and WordLink is asked for the remainder: num=3 with two
  // targets leaves 3 - 2 = 1, num=2 leaves none and makes no call. An empty target= passes over
  // the windows, so the default count of 1 goes to WordLink whole. A res is then handed on as the
  // preferred resource.
  const std::vector<Case> cases{
      {"wordlink|ref=bible.43.3.16|num=3", {"wordLink bible.43.3.16 count 1"},
       {"window1 wordLinkGoToReference bible.43.3.16", "window2 wordLinkGoToReference bible.43.3.16"}},
      {"wordlink|ref=bible.43.3.16|num=2", {}, {"window1 wordLinkGoToReference bible.43.3.16",
                                                  "window2 wordLinkGoToReference bible.43.3.16"}},
      {"wordlink|ref=bible.43.3.16|target=", {"wordLink bible.43.3.16 count 1"}, {}},
      {"wordlink|ref=bible.43.3.16|num=0", {}, {}},
      {"wordlink|ref=bible.43.3.16|res=SAMPLE:WEB|target=", {"wordLink bible.43.3.16 count 1 prefer SAMPLE:WEB"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Both records grow over the whole test, so they are emptied before each command.
    wordLink_.calls.clear();
    calls_.clear();
    CapturedLog log(kLogWarning, CapturedLog::StandardError::kSwallow);
    EXPECT_TRUE(run(c.command));
    finish();
    EXPECT_EQ(wordLink_.callsSoFar(), c.wordLinkCalls);
    std::vector<std::string> moved;
    for (const std::string& call : calls_)
      if (call.find("wordLinkGoToReference") != std::string::npos) moved.push_back(call);
    EXPECT_EQ(moved, c.moved);
    EXPECT_EQ(tipText(), "") << "nothing failed";
  }
}

TEST_F(WordLink, TwoRunAtOnceAndACancelReachesTheJob) {
  // Held jobs cannot end, so waitForStarted(2) can succeed only if the second starts while the
  // first is still running.
  wordLink_.hold = true;
  EXPECT_TRUE(run("wordlink|ref=bible.43.3.16"));
  EXPECT_TRUE(run("wordlink|ref=bible.1.1.1"));
  ASSERT_TRUE(wordLink_.waitForStarted(2));
  const auto jobs = executor_->runningWordLinkJobs();
  ASSERT_EQ(jobs.size(), 2u);
  // The progress panel shows after three seconds; its Cancel aborts the job.
  platform::MainThread::pump();
  toolkit_.fakeLoop().advance(shell::VApplicationState::kProgressDelay);
  // Two jobs run, but only one panel is shown.
  ASSERT_EQ(progress_.shown.size(), 1u);
  EXPECT_TRUE(progress_.shown.front()->abortJob());
  wordLink_.release();
  finish();
  const std::vector<std::string> calls = wordLink_.callsSoFar();
  // Exactly one, so the Cancel reached its own job and left the other to complete. The rfind from
  // position 0 is a test for the prefix.
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("cancelled", 0) == 0; }),
            1);
}

TEST_F(WordLink, QuittingWhileOneRunsEndsCleanly) {
  wordLink_.hold = true;
  EXPECT_TRUE(run("wordlink|ref=bible.43.3.16"));
  ASSERT_TRUE(wordLink_.waitForStarted(1));
  CapturedLog log(kLogWarning, CapturedLog::StandardError::kSwallow);
  // The job is still held here: ending has to work without a release. As results is empty, a
  // delivered outcome would bring up the failed tip, which is why a hidden panel shows that it was
  // dropped.
  executor_->endWordLinks();
  EXPECT_TRUE(executor_->runningWordLinkJobs().empty());
  EXPECT_FALSE(toolkit_.window("tipPanel").isVisible()) << "the dropped result shows nothing";
}

}  // namespace
}  // namespace vestamar::test
