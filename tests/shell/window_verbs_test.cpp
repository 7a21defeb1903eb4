// The verbs around the resource windows: report and search-results, tip and
// popup, info, status, menu, web, dialog-bar and the report side of cue,
// over the real registry with fakes of the reports, the page application
// object, WordLink and the openers.
#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "frontend/registry.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/ui/menu_model.h"
#include "platform/ui/menu_validator.h"
#include "shell/executor_fixture.h"
#include "shell/tips/tip_controller.h"
#include "shell/verb_fixture.h"
#include "support/captured_log.h"

namespace vestamar::test {
namespace {

using Verbs = VerbFixture;

// A report command is resolved in steps, and each can fail: first a report name, then a controller
// for it, and only then is a window brought to the front.
TEST_F(Verbs, ReportsOpenByThePagesNameWithTheirWindowType) {
  struct Case {
    const char* command;
    bool handled;
    // Calls of the reports fake come first, with the window number taken off, followed by those of
    // the main menu.
    std::vector<std::string> made;  // the reports' calls
    std::vector<std::string> log;
  };
  // A missing name and Nonexistent fail at the first step. AboutResource and Unlisted fail at the
  // second, the former after the reports fake was asked to make a controller, the latter without
  // that call. HomePageWYQ is sent to the main menu, so the reports fake sees nothing of it.
  const std::vector<Case> cases{
      {"report|name=ReportParallelVerses|ref=bible.43.3.16", true,
       {"make VParallelBibleVersionsController type 3 page Reports/ParallelVerses.html "
        "report|name=ReportParallelVerses|ref=bible.43.3.16",
        "window makeWindowKeyAndOrderFront"},
       {}},
      {"search-results|name=SearchResultsBible", true,
       {"make VSearchResultsReportController type 2 page Reports/SearchResults.html search-results|name=SearchResultsBible",
        "window makeWindowKeyAndOrderFront"},
       {}},
      {"report|name=Nonexistent", false, {},
       {"WARNING ExecuteCommand: executeCommandReport could not determine a report name to open"}},
      {"report", false, {},
       {"WARNING ExecuteCommand: executeCommandReport could not determine a report name to open"}},
      {"report|name=AboutResource", false,
       {"make VAboutResourceController type 2 page Reports/AboutResource.html report|name=AboutResource"},
       {"WARNING ExecuteCommand: executeCommandReport could not find a report window controller for: AboutResource"}},
      {"report|name=Unlisted", false, {},
       {"WARNING ExecuteCommand: executeCommandReport could not find a report window controller for: Unlisted"}},
      {"report|name=HomePageWYQ", true, {"openHomePage"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    reports_.calls.clear();
    menu_.calls.clear();
    // Made afresh for each case, so the problem lines belong to this command alone. It captures
    // warnings, which the failing cases expect.
    CapturedLog log(kLogWarning, CapturedLog::StandardError::kSwallow);
    EXPECT_EQ(run(c.command), c.handled);
    Trace calls;
    // The number is dropped because generated keys are never reused, so it would depend on the
    // cases that ran before.
    for (const std::string& call : reports_.calls) calls.push_back(withoutWindowNumber(call));
    calls.insert(calls.end(), menu_.calls.begin(), menu_.calls.end());
    EXPECT_EQ(calls, c.made);
    EXPECT_EQ(problemLines(log), c.log);
    // The windows made are taken out of the registry so that the next case starts without them.
    // Their keys are read from the list, so the list is cleared afterwards.
    for (const auto& made : reports_.made) registry_->removeWindowController(made->windowKey());
    reports_.made.clear();
  }
}

// A tip with a name shows its text in the tips panel; the tooltip windows of the later tests serve
// tips without one.
TEST_F(Verbs, NamedTipsGoToTheTipsPanel) {
  struct Case {
    const char* command;
    bool handled;
    // Compared with all text runs of the body joined together, line breaks included.
    std::string text;           // the panel's body; empty: no panel
    bool canHide;               // the check box shows
    std::vector<std::string> links;
  };
  // The reference bible.43.3.16 appears as John 3:16 in the text. In the web address the space and
  // the colon are percent-encoded, as %20 and %3A. The case with optional=no expects no check box,
  // the one without it expects the box to show.
  const std::vector<Case> cases{
      {"tip|name=OpenResourceInstaller|optional=no", true,
       "Vestamar ZKT has detected removable media that appears to contain resource files. Open the Resource "
       "Installer to locate and install these resources.\nResources must be installed on your hard drive before "
       "they may be accessed.",
       false, {"command|name=OpenResourceInstaller"}},
      {"tip|name=WordLinkFailed|ref=bible.43.3.16", true,
       "The system was unable to find an appropriate WordLink destination for John 3:16 (long).\nSearch my library "
       "for John 3:16\nSearch the Internet for John 3:16",
       true,
       {"command|name=SearchLibrary|ref=bible.43.3.16", "https://duckduckgo.com/search?q=John%203%3A16"}},
      {"tip|name=NoSuchTip", false, "", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // A panel left open by the case before would look like success for a tip that shows nothing.
    tips_.panel().hide();
    CapturedLog log(kLogWarning, CapturedLog::StandardError::kSwallow);
    EXPECT_EQ(run(c.command), c.handled);
    platform::ui::FakeWindow& panel = toolkit_.window("tipPanel");
    if (c.text.empty()) {
      EXPECT_FALSE(panel.isVisible());
      EXPECT_EQ(problemLines(log),
                std::vector<std::string>{"WARNING ExecuteCommand: executeCommandTip unable to determine tip text for NoSuchTip"});
      // Without a panel there is no body to compare, so the rest of the loop is for tips that were
      // found.
      continue;
    }
    ASSERT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.title(), "Tip");
    std::string text;
    std::vector<std::string> links;
    // Inside this loop run is a piece of text and hides the helper of the same name that executes
    // a command.
    for (const auto& run : panel.fakeControl("bodyText").runs()) {
      text += run.text;
      // Plain pieces carry an empty link, so the list holds the linked ones in reading order.
      if (!run.link.empty()) links.push_back(run.link);
    }
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(links, c.links);
    EXPECT_EQ(!panel.fakeControl("showInFutureCheckbox").isHidden(), c.canHide);
  }
}

// The point comes from the command itself, else for a pop-up from the last menu command, else it
// is 8, 8.
TEST_F(Verbs, TipAndPopUpWindowsStandAtTheCommandsPoint) {
  // The executor makes its tooltip windows after this delay. Looking them up sooner would make
  // at() throw.
  toolkit_.fakeLoop().advance(shell::VApplicationState::kWindowsDelay);
  FakeTooltipWindow& tip = *tooltips_.made.at("tip");
  FakeTooltipWindow& popup = *tooltips_.made.at("popup");
  struct Case {
    // Run in order; the last one is the command under test, those before it only prepare the click
    // point.
    std::vector<const char*> commands;
    const char* window;                       // "tip" or "popup"
    std::optional<platform::ViewRect> frame;  // none: not shown
    const char* params;                       // what its page gets
  };
  // One bad coordinate spoils the pair: with x=1.5 the good y=250 is ignored too and the window
  // stands at 8, 8, though the page still gets the command as written. A pop-up without
  // coordinates has the menu's point added to its parameters, while one with its own x and y keeps
  // them.
  const std::vector<Case> cases{
      // No front window: 600 wide.
      {{"tip"}, "tip", platform::ViewRect{8, 8, 600, 200}, "tip"},
      {{"tip|x=100|y=250"}, "tip", platform::ViewRect{100, 250, 600, 200}, "tip|x=100|y=250"},
      // A coordinate that is not a whole number counts as missing.
      {{"tip|x=1.5|y=250"}, "tip", platform::ViewRect{8, 8, 600, 200}, "tip|x=1.5|y=250"},
      {{"menu|x=120|y=340", "popup|type=jump"}, "popup", platform::ViewRect{120, 340, 600, 200},
       "popup|type=jump|x=120|y=340"},
      {{"menu|x=120|y=340", "popup|type=jump|x=5|y=6"}, "popup", platform::ViewRect{5, 6, 600, 200},
       "popup|type=jump|x=5|y=6"},
      {{"popup|type=html"}, "popup", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commands.back());
    // The same two windows serve all the cases, so what the case before left in them is wiped
    // first.
    tip.visible = popup.visible = false;
    tip.params.clear();
    popup.params.clear();
    CapturedLog log(kLogError, CapturedLog::StandardError::kSwallow);
    for (const char* command : c.commands) run(command);
    // The loop has already run this command once. The second run checks the result, false even
    // when a window will show, and has to end in the same state.
    EXPECT_FALSE(run(c.commands.back()));
    // Tip and pop-up appear some time after the command, so the clock is moved past both delays
    // before the windows are looked at.
    toolkit_.fakeLoop().advance(std::chrono::milliseconds(200));
    FakeTooltipWindow& window = std::string(c.window) == "tip" ? tip : popup;
    EXPECT_EQ(window.visible, c.frame.has_value());
    if (c.frame) {
      EXPECT_EQ(window.frame(), *c.frame);
    }
    EXPECT_EQ(window.params, c.params);
  }
}

// A tip given with start-up (the command line's) comes before the executor
// has made its windows: it makes them, and they are the ones kept.
TEST_F(Verbs, ATipBeforeTheWindowsAreMadeMakesThemOnce) {
  // The loop has not been advanced here, unlike in the other tooltip tests, so the executor's own
  // delay for making the windows has not passed yet.
  EXPECT_FALSE(run("tip|ref=bible.43.3.16|x=100|y=250"));
  toolkit_.fakeLoop().advance(std::chrono::milliseconds(300));
  // The time advanced above lets the delayed work run; a second making of either window would
  // raise these counts to 2.
  EXPECT_EQ(std::count(tooltips_.trace.begin(), tooltips_.trace.end(), "make tip"), 1);
  EXPECT_EQ(std::count(tooltips_.trace.begin(), tooltips_.trace.end(), "make popup"), 1);
  FakeTooltipWindow& tip = *tooltips_.made.at("tip");
  EXPECT_TRUE(tip.visible);
  EXPECT_EQ(tip.params, "tip|ref=bible.43.3.16|x=100|y=250");
}

// Every pop-up command first hides the tip and pop-up windows that show;
// only the jump pop-up is built, any other type is a log line.
TEST_F(Verbs, PopUpsHideTheTipWindowsAndOnlyTheJumpTypeShows) {
  toolkit_.fakeLoop().advance(shell::VApplicationState::kWindowsDelay);
  FakeTooltipWindow& tip = *tooltips_.made.at("tip");
  FakeTooltipWindow& popup = *tooltips_.made.at("popup");
  // This leaves 120, 340 as the latest click point. The commands below carry no coordinates, which
  // is why their log lines end in x=120|y=340.
  run("menu|x=120|y=340");
  struct Case {
    const char* command;
    bool popupShows;
    std::vector<std::string> log;
  };
  const std::vector<Case> cases{
      {"popup|type=html", false,
       {"ERROR ExecuteCommand: VApplicationState executeCommandPopup: Else situation not yet ported: "
        "popup|type=html|x=120|y=340"}},
      {"popup", false,
       {"ERROR ExecuteCommand: VApplicationState executeCommandPopup: Else situation not yet ported: popup|x=120|y=340"}},
      {"popup|type=jump", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Shown by hand, so that hiding them is a change the test can see.
    tip.visible = popup.visible = true;
    CapturedLog log(kLogWarning, CapturedLog::StandardError::kSwallow);
    EXPECT_FALSE(run(c.command));
    // Both are hidden before the command returns. The jump pop-up comes back only after its delay,
    // so it is still hidden at this point.
    EXPECT_FALSE(tip.visible);
    EXPECT_FALSE(popup.visible);
    toolkit_.fakeLoop().advance(shell::VApplicationState::kPopupDelay);
    // The tip window stays hidden whatever the type of the pop-up.
    EXPECT_FALSE(tip.visible);
    EXPECT_EQ(popup.visible, c.popupShows);
    EXPECT_EQ(problemLines(log), c.log);
  }
}

// With a front window the tip's width follows that window instead of the fixed 600.
TEST_F(Verbs, TheTipWindowIsNineTenthsOfTheFrontWindowAndLeavesItKey) {
  toolkit_.fakeLoop().advance(shell::VApplicationState::kWindowsDelay);
  reswindow::ResourceController* kjv = open("SAMPLE:KJV");
  kjv->window()->makeKeyAndOrderFront();
  // Read before the tip command, so the expected width rests on the front window as it stood then.
  const double width = kjv->window()->frame().width;
  EXPECT_FALSE(run("tip"));
  FakeTooltipWindow& tip = *tooltips_.made.at("tip");
  EXPECT_FALSE(tip.visible) << "shown a tenth of a second later";
  toolkit_.fakeLoop().advance(shell::VApplicationState::kTipDelay);
  EXPECT_TRUE(tip.visible);
  // No coordinates were given, so the tip stands at 8, 8; nine tenths applies to the width only,
  // and the height stays at 200.
  EXPECT_EQ(tip.frame(), (platform::ViewRect{8, 8, width * 0.9, 200}));
  // Showing the tip must not take the keyboard away from the window the user works in.
  EXPECT_TRUE(kjv->window()->isKey());
}

TEST_F(Verbs, StatusWritesTheFrontWindowsStatusLine) {
  reswindow::ResourceController* kjv = open("SAMPLE:KJV");
  kjv->window()->makeKeyAndOrderFront();
  // Only the first list contains render, so bible references can be written out as text and
  // strongs references cannot.
  wordLink_.types = {{"bible", {"bible", "render", "info"}}, {"strongs", {"strongs", "info", "info"}}};
  struct Case {
    const char* command;
    bool handled;
    std::vector<std::string> calls;
    std::vector<std::string> log;
  };
  // Clear and a render without any result both write an empty text, so an old status does not stay
  // behind. Several references are joined with a semicolon, and the command counts as handled only
  // if at least one was rendered. An unknown or missing type is logged and leaves the line alone.
  const std::vector<Case> cases{
      {"status|type=text|data=Hello", false, {"window1 setStatusTextValue Hello"}, {}},
      {"status|type=clear", false, {"window1 setStatusTextValue "}, {}},
      {"status|type=render|ref=bible.43.3.16|ref2=bible.1.1.1", true,
       {"window1 setStatusTextValue John 3:16; Genesis 1:1"}, {}},
      // Stops at the first empty; passes over one without a point and one
      // whose data type does not render on over.
      {"status|type=render|ref=nodot|ref2=strongs.g25|ref3=bible.1.1.1|ref5=bible.43.3.16", true,
       {"window1 setStatusTextValue Genesis 1:1"}, {}},
      {"status|type=render|ref=strongs.g25", false, {"window1 setStatusTextValue "}, {}},
      {"status|type=blink", false, {}, {"ERROR ExecuteCommand: status: Type 'blink' not supported."}},
      {"status", false, {}, {"ERROR ExecuteCommand: status: No type specified."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Opening the window has already written to this shared trace, and so does each case.
    calls_.clear();
    CapturedLog log(kLogWarning, CapturedLog::StandardError::kSwallow);
    EXPECT_EQ(run(c.command), c.handled);
    EXPECT_EQ(calls_, c.calls);
    EXPECT_EQ(problemLines(log), c.log);
  }
}

// Information asked for from inside the information window is accepted but not sent back to it.
TEST_F(Verbs, InfoGoesToTheInformationWindowUnlessItCameFromThere) {
  reswindow::ResourceController* kjv = open("SAMPLE:KJV");
  struct Case {
    // A string and not a literal, because some commands contain a window key known only at run
    // time.
    std::string command;
    bool handled;
    std::vector<std::string> shown;  // what the information window got
    // Whether the executor's time of the last information command has to move on.
    bool ticks;
  };
  // A command that names a source window but no resource gets that window's resource added, here
  // res=SAMPLE:KJV. Both info-window and @info stand for the information window: nothing is shown,
  // yet the time moves. With auto-context=yes it is the other way round. The jump type does
  // neither.
  const std::vector<Case> cases{
      {"info|source=" + kjv->windowKey() + "|ref=bible.43.3.16", true,
       {"info|source=window1|ref=bible.43.3.16|res=SAMPLE:KJV"}, true},
      {"info|res=SAMPLE:WEB|ref=bible.1.1.1", true, {"info|res=SAMPLE:WEB|ref=bible.1.1.1"}, true},
      {"info|ref=bible.1.1.1", true, {"info|ref=bible.1.1.1"}, true},
      {"info|source=info-window|res=SAMPLE:WEB", true, {}, true},
      {"info|source=@info|res=SAMPLE:WEB", true, {}, true},
      {"info|res=SAMPLE:WEB|auto-context=yes", true, {"info|res=SAMPLE:WEB|auto-context=yes"}, false},
      {"info|type=jump|res=SAMPLE:WEB", false, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    reports_.info.shown.clear();
    const double before = executor_->lastInfoWindowTickCount();
    // The tick count follows the real clock, not the fake loop, so a short real wait is needed for
    // a later reading to be strictly greater.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(run(c.command), c.handled);
    EXPECT_EQ(reports_.info.shown, c.shown);
    EXPECT_EQ(executor_->lastInfoWindowTickCount() > before, c.ticks);
  }
  CapturedLog log(kLogWarning, CapturedLog::StandardError::kSwallow);
  // With neither a resource nor a source window, the jump type has nothing to refer to and is
  // refused with a warning.
  EXPECT_FALSE(run("info|type=jump"));
  EXPECT_EQ(problemLines(log),
            std::vector<std::string>{"WARNING ExecuteCommand: info/popup/tip|type=jump: Neither a resource id nor a "
                                     "valid source window is specified."});
}

// A menu command goes to the report window named as its source, or else to the window that shows
// the resource, and leaves behind the click point that later pop-ups use.
TEST_F(Verbs, MenuAsksTheReportWindowOrTheWindowShowingTheResource) {
  reswindow::ResourceController* kjv = open("SAMPLE:KJV");
  auto report = std::make_shared<FakeReportController>(&calls_);
  const std::string reportKey = registry_->registerReportWindowController(report);
  // Drops whatever registering the report wrote to the shared trace.
  calls_.clear();
  struct Case {
    std::string command;
    bool handled;
    std::vector<std::string> calls;
    platform::ViewPoint click;
  };
  // A report window gets the whole command and the stored point is set to -1, -1, although x and y
  // were given. For a resource window the point is kept. If the source is a resource window and
  // the resource is another one, the point is stored but no menu is asked for. The last case shows
  // that missing coordinates reset the point rather than keep 1, 2 from the case before.
  const std::vector<Case> cases{
      {"menu|source=" + reportKey + "|x=5|y=6", true, {reportKey + " showContextMenu menu|source=" + reportKey + "|x=5|y=6"},
       {-1, -1}},
      {"menu|res=SAMPLE:KJV|x=120|y=340", true, {kjv->windowKey() + " showContextMenu menu|res=SAMPLE:KJV|x=120|y=340"},
       {120, 340}},
      {"menu|source=" + kjv->windowKey() + "|res=SAMPLE:WEB|x=1|y=2", true, {}, {1, 2}},
      // A pop-up window has no menu: refused without an alert.
      {"menu|source=@popup|x=1|y=2", false, {}, {1, 2}},
      {"menu|res=SAMPLE:KJV", true, {kjv->windowKey() + " showContextMenu menu|res=SAMPLE:KJV"}, {-1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    calls_.clear();
    CapturedLog log(kLogError, CapturedLog::StandardError::kSwallow);
    EXPECT_EQ(run(c.command), c.handled);
    EXPECT_EQ(calls_, c.calls);
    EXPECT_EQ(executor_->latestContextualClickPoint(), c.click);
  }
  // The trace is not cleared between the cases, so this covers all of them at once.
  EXPECT_TRUE(toolkit_.trace().end() ==
              std::find_if(toolkit_.trace().begin(), toolkit_.trace().end(),
                           [](const std::string& line) { return line.rfind("alert", 0) == 0; }));
}

TEST_F(Verbs, CueShowsInTheReportWindowItNames) {
  auto report = std::make_shared<FakeReportController>(&calls_);
  const std::string reportKey = registry_->registerReportWindowController(report);
  calls_.clear();
  // The report gets the two coordinates as one point and the default shape, as the command names
  // none.
  EXPECT_TRUE(run("cue|source=" + reportKey + "|x=40|y=50"));
  EXPECT_EQ(calls_, std::vector<std::string>{reportKey + " showVisualCue Starburst 40,50"});
  calls_.clear();
  CapturedLog log(kLogError, CapturedLog::StandardError::kSwallow);
  // Without y there is no point to show the cue at: the command still counts as handled, but the
  // report is not called.
  EXPECT_TRUE(run("cue|source=" + reportKey + "|x=40"));
  EXPECT_TRUE(calls_.empty());
}

// Web and mail addresses are passed on to the system; other schemes are refused with a warning.
TEST_F(Verbs, OnlyBrowserAddressesLeaveTheProgram) {
  struct Case {
    const char* command;
    const char* opened;  // null: nothing
    bool logged;
  };
  // Text that is no address and a missing url open nothing and leave no warning either, unlike the
  // refused schemes.
  const std::vector<Case> cases{
      {"web|url=https://example.org/page", "https://example.org/page", false},
      {"web|url=http://example.org/", "http://example.org/", false},
      {"web|url=mailto:someone@example.org", "mailto:someone@example.org", false},
      {"web|url=file:///etc/passwd", nullptr, true},
      {"web|url=javascript:alert(1)", nullptr, true},
      {"web|url=vestamarzkt:jump|res=X", nullptr, true},
      {"web|url=not an address", nullptr, false},
      {"web", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // The toolkit keeps the addresses of earlier cases, so the count is compared with the one from
    // just before.
    const std::size_t before = toolkit_.openedAddresses().size();
    CapturedLog log(kLogWarning, CapturedLog::StandardError::kSwallow);
    // The command returns false even when the address was opened, so the result says nothing about
    // success.
    EXPECT_FALSE(run(c.command));
    if (c.opened != nullptr) {
      ASSERT_EQ(toolkit_.openedAddresses().size(), before + 1);
      EXPECT_EQ(toolkit_.openedAddresses().back(), c.opened);
    } else {
      EXPECT_EQ(toolkit_.openedAddresses().size(), before);
    }
    EXPECT_EQ(!problemLines(log).empty(), c.logged);
  }
}

// The name picks the window to open, and ref is handed on to the topic and reference browsers as
// typed.
TEST_F(Verbs, DialogBarsOpenTheirWindows) {
  struct Case {
    const char* command;
    bool handled;
    std::vector<std::string> opened;
    std::vector<std::string> log;
  };
  // Without a ref the reference browser still opens, with an empty text. GoToResource and HomePage
  // open their windows and yet return false. An empty name and a missing name give different
  // warnings, the missing one being printed as (null).
  const std::vector<Case> cases{
      {"dialog-bar|name=GoToTopic|ref=grace", true, {"topic browser grace"}, {}},
      {"dialog-bar|name=GoToReference|ref=John 3:16", true, {"reference browser John 3:16"}, {}},
      {"dialog-bar|name=GoToReference", true, {"reference browser "}, {}},
      {"dialog-bar|name=GoToResource", false, {"my library"}, {}},
      {"dialog-bar|name=HomePage", false, {"openHomePage"}, {}},
      {"dialog-bar|name=", false, {}, {"WARNING ExecuteCommand: executeCommandDialogBar Dialog bar name not specified."}},
      {"dialog-bar|name=Atlas", false, {},
       {"WARNING ExecuteCommand: executeCommandDialogBar Dialog bar named Atlas does not exist."}},
      {"dialog-bar", false, {},
       {"WARNING ExecuteCommand: executeCommandDialogBar Dialog bar named (null) does not exist."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    openers_.opened.clear();
    menu_.calls.clear();
    CapturedLog log(kLogWarning, CapturedLog::StandardError::kSwallow);
    EXPECT_EQ(run(c.command), c.handled);
    // The home page is opened by the main menu and the others by the openers, so both records are
    // joined; no case expects more than one entry.
    Trace opened = openers_.opened;
    opened.insert(opened.end(), menu_.calls.begin(), menu_.calls.end());
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(problemLines(log), c.log);
  }
}

}  // namespace
}  // namespace vestamar::test
