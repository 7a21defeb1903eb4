// The verb jump over a catalogue of fixture resources and fake resource
// windows, checked through the windows' trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/executor_fixture.h"

namespace {

using vestamar::test::CapturedLog;
using vestamar::test::executorLines;
using vestamar::test::Trace;

using Jump = vestamar::test::ExecutorFixture;

// What opening a resource in a new window of a type traces, up to its key.
Trace opening(const std::string& id, int type, const std::string& path, const std::string& title) {
  // These entries begin with "new" instead of a window key such as "window1"; the calls that
  // follow the set-up are traced under the key. The comparison covers the order too.
  return {"new setResourceType " + std::to_string(type),
          "new setResourceID " + id,
          "new loadUI",
          "new setResourceFilePath " + path,
          "new setResourceTitle " + title,
          "new setupResource"};
}

// Takes its first trace by value, so the caller's stays unchanged and calls can be nested.
Trace plus(Trace trace, const Trace& more) {
  trace.insert(trace.end(), more.begin(), more.end());
  return trace;
}

TEST_F(Jump, ANewWindowTakesItsTypeFromTheCommand) {
  struct Case {
    const char* windowType;
    int type;
  };
  // Type 6 is the result both without a window-type and for "map", which is neither of the two
  // resource types.
  const Case cases[] = {
      {"", 6}, {"|window-type=bible-resource", 4}, {"|window-type=commentary-resource", 5}, {"|window-type=map", 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.windowType);
    calls_.clear();
    ASSERT_TRUE(run(std::string("jump|res=SAMPLE:WEB") + c.windowType));
    // The key is looked up, so the expectation does not depend on how windows are numbered from
    // case to case. The ASSERT before it stops the test if the jump failed, ahead of this
    // dereference.
    const std::string key = registry_->resourceControllerForResourceID("SAMPLE:WEB")->windowKey();
    EXPECT_EQ(calls_, plus(opening("SAMPLE:WEB", c.type, paths_["SAMPLE:WEB"], "World English Bible"),
                           {key + " makeWindowKeyAndOrderFront"}));
    // Left registered, this window would be reused by the next case, and no type would be traced.
    registry_->removeWindowController(key);
  }
}

TEST_F(Jump, AnOpenWindowIsReusedWhateverTheType) {
  open("SAMPLE:KJV");
  EXPECT_TRUE(run("jump|res=SAMPLE:KJV|window-type=bible-resource|ref=bible.43.3.16"));
  // No setResourceType appears although the command asks for a Bible window: the type matters only
  // when a window is created.
  EXPECT_EQ(calls_, (Trace{"window1 goToReference bible.43.3.16 pos= nav=", "window1 makeWindowKeyAndOrderFront"}));
}

TEST_F(Jump, NewAlwaysOpensAnotherWindow) {
  open("SAMPLE:KJV");
  EXPECT_TRUE(run("jump|target=*new*|res=SAMPLE:KJV"));
  // window1 already shows this resource, yet the complete opening sequence runs again and yields
  // window2.
  EXPECT_EQ(calls_, plus(opening("SAMPLE:KJV", 6, paths_["SAMPLE:KJV"], "King James Version"),
                         {"window2 makeWindowKeyAndOrderFront"}));
  calls_.clear();
  // Without a resource, the source window's.
  EXPECT_TRUE(run("jump|target=*new*|source=window2|pos=HVR-AO:1.0"));
  // The source supplies only the resource ID. The position goes to the new window3, and window2
  // itself receives no call.
  EXPECT_EQ(calls_, plus(opening("SAMPLE:KJV", 6, paths_["SAMPLE:KJV"], "King James Version"),
                         {"window3 goToPosition HVR-AO:1.0 nav=", "window3 makeWindowKeyAndOrderFront"}));
  calls_.clear();
  CapturedLog log(2, CapturedLog::StandardError::kSwallow);
  EXPECT_FALSE(run("jump|target=*new*|source=window9"));
  // The refusal comes before a window is created, so not even a "new" entry is traced.
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(
      executorLines(log).back(),
      "WARNING ExecuteCommand: executeCommandJump: Neither a resource id nor a valid source window is specified.");
}

TEST_F(Jump, HereNavigatesTheSourceOrTheFrontWindow) {
  auto* kjv = open("SAMPLE:KJV");
  open("SAMPLE:WEB");
  // The source window in its own resource.
  EXPECT_TRUE(run("jump|target=*here*|source=window1|ref=bible.43.3.16|nav=7"));
  EXPECT_EQ(calls_, (Trace{"window1 goToReference bible.43.3.16 pos= nav=7", "window1 makeWindowKeyAndOrderFront"}));
  calls_.clear();
  // Without a source, the front window, switched to the command's resource.
  kjv->window()->makeKeyAndOrderFront();
  EXPECT_TRUE(run("jump|target=*here*|res=SAMPLE:MHC|show=no"));
  // The window keeps its key while ID, title and path are replaced, and then its contents are
  // reloaded. With show=no there is no call to bring it to the front, and without a ref or pos no
  // navigation.
  EXPECT_EQ(calls_, (Trace{"window1 setResourceID SAMPLE:MHC", "window1 setResourceTitle Matthew Henry",
                           "window1 setResourceFilePath " + paths_["SAMPLE:MHC"], "window1 reloadContentsPane"}));
  EXPECT_EQ(executor_->lastTargetWindowController(), kjv);
  registry_->removeWindowController("window1");
  // Once its window has left the registry, the last target reads as null instead of a stale
  // pointer.
  EXPECT_EQ(executor_->lastTargetWindowController(), nullptr);
}

TEST_F(Jump, HereWithAReportInFrontAndNoSourceIsRefused) {
  open("SAMPLE:KJV");
  // A controller of kind kReport holds no resource window that *here* could navigate, so being in
  // front does not make it a source.
  auto report = std::make_shared<vestamar::test::FakeWindowController>(frontend::WindowKind::kReport);
  report->window_ = toolkit_.makeWindow({"report", "Report", {0, 0, 100, 100}});
  // Registered directly because open() is for resource windows. The front window is found through
  // the registry's controllers, so the report has to be among them.
  registry_->addWindowController(report);
  report->window_->makeKeyAndOrderFront();
  CapturedLog log(2, CapturedLog::StandardError::kSwallow);
  EXPECT_FALSE(run("jump|target=*here*|ref=bible.43.3.16"));
  EXPECT_EQ(executorLines(log).back(),
            "WARNING ExecuteCommand: executeCommandJump: No valid source window is specified.");
  // The resource window behind the report is not used as a fallback.
  EXPECT_TRUE(calls_.empty());
}

TEST_F(Jump, ANamedTargetThatIsNotOpenGetsANewWindowEachTime) {
  EXPECT_TRUE(run("jump|target=Study|res=SAMPLE:KJV"));
  // The name "Study" is not given to the window the first jump made, which is registered as
  // window1. This lookup therefore misses again and opens window2.
  EXPECT_TRUE(run("jump|target=Study|res=SAMPLE:KJV"));
  EXPECT_EQ(calls_, plus(plus(opening("SAMPLE:KJV", 6, paths_["SAMPLE:KJV"], "King James Version"),
                              {"window1 makeWindowKeyAndOrderFront"}),
                         plus(opening("SAMPLE:KJV", 6, paths_["SAMPLE:KJV"], "King James Version"),
                              {"window2 makeWindowKeyAndOrderFront"})));
  calls_.clear();
  // A window of that name is used, with the source's resource.
  EXPECT_TRUE(run("jump|target=window2|source=window1|pos=HVR-AO:2.0"));
  EXPECT_EQ(calls_, (Trace{"window2 goToPosition HVR-AO:2.0 nav=", "window2 makeWindowKeyAndOrderFront"}));
}

TEST_F(Jump, AnUnknownResourceShowsTheSubstitutePage) {
  open("SAMPLE:KJV");
  CapturedLog log(2, CapturedLog::StandardError::kSwallow);
  EXPECT_TRUE(run("jump|target=*here*|source=window1|res=LLS:GONE|ref=bible.1.1.1"));
  // The page takes the place of navigation: the command's ref causes no goToReference. The
  // window's own ID, title and path are not replaced either.
  EXPECT_EQ(calls_, (Trace{"window1 showSubstituteView SubstituteResourceUnknown |res=LLS:GONE|"
                           "title=SubstituteResourceUnknown history",
                           "window1 makeWindowKeyAndOrderFront"}));
  EXPECT_EQ(executorLines(log).back(),
            "INFO ExecuteCommand: executeCommandJump: Displaying substitute view in resource window.");
  // Where no window shows it, the resource gets a window of its own, without
  // a file, that shows the page; a second jump finds that window.
  calls_.clear();
  EXPECT_TRUE(run("jump|res=LLS:GONE"));
  // Compared with opening(), setResourceFilePath and setupResource are missing, as there is no
  // file to load, and the ID serves as the title.
  EXPECT_EQ(calls_,
            (Trace{"new setResourceType 6", "new setResourceID LLS:GONE", "new loadUI", "new setResourceTitle LLS:GONE",
                   "window2 showSubstituteView SubstituteResourceUnknown |res=LLS:GONE|"
                   "title=SubstituteResourceUnknown history",
                   "window2 makeWindowKeyAndOrderFront"}));
  ASSERT_NE(registry_->resourceControllerForResourceID("LLS:GONE"), nullptr);
  calls_.clear();
  EXPECT_TRUE(run("jump|res=LLS:GONE"));
  // Two calls, the page and the move to the front, against six when the window had to be created.
  EXPECT_EQ(calls_.size(), 2u);
}

// A resource the catalogue knows whose file fails to open: the window the
// jump switched keeps open and says so in its place, as long as the file
// fails; switched to a file that opens, it is navigated again.
TEST_F(Jump, AKnownResourceWhoseFileFailsShowsTheUnexpectedPageInTheWindow) {
  open("SAMPLE:KJV");
  // Failure is keyed by path, so SAMPLE:KJV still opens and can be used for the recovery below.
  failingFiles_.insert(paths_["SAMPLE:WEB"]);
  const std::string unexpected =
      "window1 showSubstituteView SubstituteResourceUnexpected |res=SAMPLE:WEB|title=World English Bible history";
  EXPECT_TRUE(run("jump|target=*here*|source=window1|res=SAMPLE:WEB|ref=bible.1.1.1"));
  // The switch to the new resource is completed before the page is shown, so the window belongs to
  // SAMPLE:WEB from here on, even though its file failed.
  EXPECT_EQ(calls_, (Trace{"window1 setResourceID SAMPLE:WEB", "window1 setResourceTitle World English Bible",
                           "window1 setResourceFilePath " + paths_["SAMPLE:WEB"], unexpected,
                           "window1 makeWindowKeyAndOrderFront"}));
  ASSERT_NE(registry_->resourceControllerForResourceID("SAMPLE:WEB"), nullptr);
  calls_.clear();
  EXPECT_TRUE(run("jump|res=SAMPLE:WEB|ref=bible.1.1.2"));
  // The jump finds window1 by its new resource ID. Nothing is set again, but the page is shown
  // once more instead of going to the reference.
  EXPECT_EQ(calls_, (Trace{unexpected, "window1 makeWindowKeyAndOrderFront"}));
  calls_.clear();
  EXPECT_TRUE(run("jump|target=*here*|source=window1|res=SAMPLE:KJV|ref=bible.1.1.1"));
  ASSERT_FALSE(calls_.empty());
  EXPECT_EQ(calls_.front(), "window1 setResourceID SAMPLE:KJV");
  EXPECT_EQ(std::count_if(calls_.begin(), calls_.end(),
                          [](const std::string& call) { return call.find("showSubstituteView") != std::string::npos; }),
            0);
  // Only the parts that prove recovery are checked: the switch comes first, no page is shown, and
  // the contents are reloaded.
  EXPECT_NE(std::find(calls_.begin(), calls_.end(), "window1 reloadContentsPane"), calls_.end());
}

TEST_F(Jump, AFailedJumpRemovesItsWindow) {
  withWindows_ = false;
  open("SAMPLE:KJV");
  // The window cannot show the substitute page, and the resource was the
  // command's own.
  EXPECT_FALSE(run("jump|target=*here*|source=window1|res=LLS:GONE"));
  // The window existed before the jump and is removed all the same, so a failed command can cost
  // the user an open window.
  EXPECT_EQ(registry_->resourceControllerForName("window1"), nullptr);
  EXPECT_TRUE(calls_.empty());
}

TEST_F(Jump, NavigationTakesTheFirstCaseThatApplies) {
  struct Case {
    const char* keys;
    std::vector<std::string> calls;
    std::string log;
  };
  // The rows pair competing keys to fix their order: ref takes pos along with it, pos or ref beats
  // art, and art beats rel. The relative words first, last, previous and next map to 1, 2, 3 and
  // 4. An unknown word, or a rel without a unit after the colon, navigates nowhere.
  const Case cases[] = {
      {"|pos=HVR-AO:5.9|ref=bible.2.3.4|nav=n1",
       {"goToReference bible.2.3.4 pos=HVR-AO:5.9 nav=n1"},
       "Navigating target to reference 'bible.2.3.4' (position 'HVR-AO:5.9')."},
      {"|pos=HVR-AO:5.9|art=12", {"goToPosition HVR-AO:5.9 nav="}, "Navigating target to position 'HVR-AO:5.9'."},
      {"|ref=bible.2.3.4|art=12",
       {"goToReference bible.2.3.4 pos= nav="},
       "Navigating target to reference 'bible.2.3.4'"},
      {"|art=12|hit=3|rel=next:verse",
       {"goToSearchArticle 12 hit=3 nav="},
       "Navigating target to search article '12' (hit '3')."},
      {"|art=12", {"goToSearchArticle 12 hit= nav="}, "Navigating target to search article '12'."},
      {"|rel=first:book|nav=n2", {"goToRelative 1 book nav="}, "Navigatign target by relative 'first' (unit 'book')."},
      {"|rel=last:chapter", {"goToRelative 2 chapter nav="}, "Navigatign target by relative 'last' (unit 'chapter')."},
      {"|rel=previous:verse",
       {"goToRelative 3 verse nav="},
       "Navigatign target by relative 'previous' (unit 'verse')."},
      {"|rel=next:chapter", {"goToRelative 4 chapter nav="}, "Navigatign target by relative 'next' (unit 'chapter')."},
      {"|rel=onward:chapter", {}, ""},
      {"|rel=next", {}, ""},
      {"", {}, ""},
  };
  open("SAMPLE:KJV");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    calls_.clear();
    // A new capture for each case keeps the line count below from including earlier cases.
    CapturedLog log(2, CapturedLog::StandardError::kSwallow);
    // Navigation counts as done whatever the window does.
    EXPECT_TRUE(run(std::string("jump|res=SAMPLE:KJV|show=no") + c.keys));
    Trace expected;
    for (const std::string& call : c.calls) expected.push_back("window1 " + call);
    EXPECT_EQ(calls_, expected);
    std::vector<std::string> lines = executorLines(log);
    ASSERT_FALSE(lines.empty());
    if (!c.log.empty()) {
      EXPECT_EQ(lines.back(), "INFO ExecuteCommand: executeCommandJump: " + c.log);
    } else {
      EXPECT_EQ(lines.size(), 1u) << lines.back();  // only "Executing command"
    }
  }
}

TEST_F(Jump, ATypedReferenceIsParsedBeforeNavigating) {
  vestamar::test::FakeDataTypeManager types;
  // Declared after the manager it refers to, so it is destroyed first and the registration ends
  // while the manager still exists.
  frontend::Registration<bridge::DataTypeManager> registered(types);
  open("SAMPLE:KJV");
  EXPECT_TRUE(run("jump|res=SAMPLE:KJV|ref=[en]Bible:John 3:16"));
  // The window receives the parsed form, with John as book 43, and not the text typed in the
  // command.
  EXPECT_EQ(calls_, (Trace{"window1 goToReference bible.43.3.16 pos= nav=", "window1 makeWindowKeyAndOrderFront"}));
}

TEST_F(Jump, WithoutAResourceTheWindowsOwnIsUsed) {
  CapturedLog log(2, CapturedLog::StandardError::kSwallow);
  // No window is open yet, so there is neither a source nor a front window to take a resource
  // from.
  EXPECT_FALSE(run("jump|ref=bible.1.1.1"));
  EXPECT_EQ(executorLines(log).back(),
            "WARNING ExecuteCommand: executeCommandJump: Neither a resource id nor a valid source winow is specified.");
  auto* kjv = open("SAMPLE:KJV");
  // With this window in front, the command that was just refused succeeds, using SAMPLE:KJV as its
  // resource.
  kjv->window()->makeKeyAndOrderFront();
  EXPECT_TRUE(run("jump|ref=bible.1.1.1"));
  EXPECT_EQ(calls_, (Trace{"window1 goToReference bible.1.1.1 pos= nav=", "window1 makeWindowKeyAndOrderFront"}));
  calls_.clear();
  // not-here names the source window.
  open("SAMPLE:WEB");
  EXPECT_TRUE(run("jump|target=*not-here*|source=window2|res=SAMPLE:WEB|pos=HVR-AO:1.1"));
  // window2 already shows SAMPLE:WEB, so it is navigated in place, without a new window or a
  // change of resource.
  EXPECT_EQ(calls_, (Trace{"window2 goToPosition HVR-AO:1.1 nav=", "window2 makeWindowKeyAndOrderFront"}));
}

}  // namespace
