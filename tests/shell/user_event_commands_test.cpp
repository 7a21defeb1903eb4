// The display's events as commands: what each click, double click, right
// click, move, rest and leaving of the pointer runs in its place, read from
// the executor's own record of the commands it runs; and the information
// window following the pointer.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/main_thread.h"
#include "platform/view/drag_event.h"
#include "platform/view/recording/recording_device.h"
#include "shell/verb_fixture.h"
#include "support/captured_log.h"

namespace vestamar::test {
namespace {

// A saved range of the word "loved" whose lemma the range's fields give.
constexpr const char* kLovedRange = "|id=SAMPLE:KJV|start=43.3.16.5";
// A saved range of a word without a lemma.
constexpr const char* kPlainRange = "|id=SAMPLE:KJV|start=43.3.16.1";

class UserEvents : public VerbFixture {
 protected:
  UserEvents() {
    platform::MainThread::setUp();
    kjv_ = static_cast<FakeResourceController*>(open("SAMPLE:KJV"));
    kjv_->window()->makeKeyAndOrderFront();
    kjv_->savedRanges_[kLovedRange] = {"loved",
                                       {{"field=lemma", {"strongs+g.25", "text+grc.ἀγαπάω"}},
                                        {"hidable-text=no", {"wn.7", "strongs+g.25", "bible.43.3.16"}}}};
    kjv_->savedRanges_[kPlainRange] = {"world", {{"field=lemma", {"strongs+g.2889"}}}};
    types_.parses["loved"] = "text+en.loved";
    wordLink_.types = {
        {"strongs+g", {"strongs+g", "render", "tip|target=@tip"}},
        {"bible", {"bible", "", "info|target=@info"}},
        {"text+en", {"text+en", "", "popup|target=@popup"}},
        {"tvm", {"tvm", "", "render"}},
        // Word numbers have actions here only to show they are never asked.
        {"wn", {"wn", "render", "info|target=@info"}},
    };
    executor_->initializeWindows();
    calls_.clear();
  }
  ~UserEvents() override {
    executor_->endWordLinks();
    platform::MainThread::pump();
  }

  // The commands the executor ran for `event`, the event itself left out.
  struct Ran {
    bool handled = false;
    std::vector<std::string> commands;
    std::vector<std::string> problems;  // warnings and errors
  };
  Ran runEvent(const std::string& event) {
    // Earlier events' WordLink workers log as they start, then wait on a call
    // to this thread, which the test never serves: a worker still starting
    // would log into the capture below as it begins, racing its setup.
    for (int i = 0; i < 2500 && platform::MainThread::queuedCalls() < executor_->runningWordLinkJobs().size(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    CapturedLog log(7, CapturedLog::StandardError::kSwallow);
    Ran ran;
    ran.handled = run(event);
    constexpr std::string_view kMarker = "Executing command: ";
    bool first = true;
    for (const std::string& line : logLines(log)) {
      if (const std::size_t at = line.find(kMarker); at != std::string::npos) {
        if (!first) ran.commands.push_back(line.substr(at + kMarker.size()));
        first = false;
      } else if (line.rfind("WARNING", 0) == 0 || line.rfind("ERROR", 0) == 0) {
        ran.problems.push_back(line);
      }
    }
    return ran;
  }

  FakeResourceController* kjv_ = nullptr;
};

TEST_F(UserEvents, EachEventRunsTheCommandItMeansInItsPlace) {
  const std::string w = kjv_->windowKey();
  // The ranges as an event carries them.
  const std::string loved = shell::VVestamarParameters::escapeRestrictedCharacters(kLovedRange);
  const std::string plain = shell::VVestamarParameters::escapeRestrictedCharacters(kPlainRange);
  struct Case {
    std::string event;
    bool handled;
    std::vector<std::string> ran;     // the commands run after the event
    std::vector<std::string> hidden;  // the tip windows' calls
    std::vector<std::string> problems = {};
    bool wordLinkOnDoubleClick = true;
    const char* lemmaDefault = nullptr;  // "DoubleClickLemmaWordLink"; null: unset
  };
  const std::vector<std::string> both{"popup orderOut", "tip orderOut"};
  const std::vector<std::string> tipOnly{"tip orderOut"};
  // The lemma WordLink finds no resource object for the range here.
  const std::vector<std::string> lemmaRangeMissing{"ERROR Port: ***  PORT: ",
                                                   "ERROR ExecuteLemmaWordLink: Parameter 'text-range' not found: "};
  const std::vector<Case> cases{
      // --- user
      {"user", false, {}, {}, {"WARNING ExecuteCommand: executeCommandUser: No event specified."}},
      {"user|event=", false, {}, {}, {"WARNING ExecuteCommand: executeCommandUser: No event specified."}},
      {"user|event=wheel", false, {}, {}, {"WARNING ExecuteCommand: executeCommandUser: Unrecognized event 'wheel'."}},
      // Naming itself would call the verb again without end.
      {"user|event=user", false, {}, {}, {"WARNING ExecuteCommand: executeCommandUser: Unrecognized event 'user'."}},
      // --- click: WordLink on a link, the modifier keys choosing the window
      {"user|event=click|hot=yes|ref=strongs+g.25|x=10|y=20|source=" + w,
       true,
       {"wordlink|ref=strongs+g.25|job=SystemProgress|source=" + w + "|x=10|y=20"},
       both},
      {"user|event=click|hot=yes|ref=strongs+g.25|shift-key=YES",
       true,
       {"wordlink|ref=strongs+g.25|job=SystemProgress|target=*new*"},
       both},
      {"user|event=click|hot=yes|ref=strongs+g.25|control-key=YES",
       true,
       {"wordlink|ref=strongs+g.25|job=SystemProgress|target=*new*"},
       both},
      // Held whatever the value says.
      {"user|event=click|hot=yes|ref=strongs+g.25|shift-key=NO|control-key=",
       true,
       {"wordlink|ref=strongs+g.25|job=SystemProgress|target=*here*"},
       both},
      {"user|event=click|hot=yes", false, {}, both},
      {"user|event=click|ref=strongs+g.25|text-range=" + loved, false, {}, both},
      // --- click with Option: the information window
      {"user|event=click|text-range=" + plain + "|option-key=YES|x=1|y=2",
       true,
       {"info|type=render|text-range=" + plain + "|job=SystemProgress|x=1|y=2"},
       both},
      {"user|event=click|hot=yes|option-key=YES|ref=a.1|ref2=b.2|ref3=|ref4=d.4",
       true,
       {"info|type=render|ref=a.1|job=SystemProgress|ref2=b.2"},
       both},
      {"user|event=click|option-key=YES", false, {}, both},
      // --- double click
      {"user|event=dblclick|ref=strongs+g.25|text-range=" + loved, false, {}, both, {}, false},
      {"user|event=dblclick|ref=text+en.loved|text-range=" + loved + "|source=" + w,
       true,
       {"macro|text-range=" + loved + "|name=ExecuteLemmaWordLink|ref=text+grc.ἀγαπάω|job=SystemProgress|source=" + w},
       both,
       lemmaRangeMissing},
      {"user|event=dblclick|ref=text+en.loved|shift-key=YES|text-range=" + loved,
       true,
       {"wordlink|ref=text+en.loved|job=SystemProgress|target=*new*"},
       both,
       {},
       true,
       "false"},
      // Any other text leaves the lemma WordLink on.
      {"user|event=dblclick|ref=text+en.loved|text-range=" + loved,
       true,
       {"macro|text-range=" + loved + "|name=ExecuteLemmaWordLink|ref=text+grc.ἀγαπάω|job=SystemProgress"},
       both,
       lemmaRangeMissing,
       true,
       "NO"},
      {"user|event=dblclick|ref=text+en.world|text-range=" + plain,
       true,
       {"wordlink|ref=text+en.world|job=SystemProgress"},
       both},
      // A range the window cannot make: the event's reference.
      {"user|event=dblclick|ref=text+en.so|text-range=id%3DSAMPLE:KJV%7Cstart%3D0",
       true,
       {"wordlink|ref=text+en.so|job=SystemProgress"},
       both},
      // Without a range the event's references and fields tell a lemma.
      {"user|event=dblclick|ref=strongs+g.25|ref2=text+grc.ἀγαπάω|fields2=morph lemma",
       true,
       {"macro|event=dblclick|ref=strongs+g.25|ref2=text+grc.ἀγαπάω|fields2=morph lemma|name=ExecuteLemmaWordLink|"
        "job=SystemProgress"},
       both,
       lemmaRangeMissing},
      {"user|event=dblclick|ref=strongs+g.25|ref2=text+grc.ἀγαπάω|fields2=morph|ref3=|fields3=lemma",
       true,
       {"wordlink|ref=strongs+g.25|job=SystemProgress"},
       both},
      {"user|event=dblclick", false, {}, both},
      // --- right click
      {"user|event=rclick|x=3|y=4|res=SAMPLE:KJV", true, {"menu|event=rclick|x=3|y=4|res=SAMPLE:KJV"}, both},
      {"user|event=rclick|control-key=YES|ref=bible.43.3.16",
       true,
       {"info|event=rclick|control-key=YES|ref=bible.43.3.16|type=render"},
       both},
      // --- out: the status line is cleared, the pop-up stays
      {"user|event=out|x=5|y=6|source=" + w, false, {"status|type=clear|source=" + w + "|x=5|y=6"}, tipOnly},
      // --- over and hover: the references' actions, the highest target winning
      {"user|event=hover|ref=strongs+g.25|ref2=bible.43.3.16|x=7|y=8",
       true,
       {"info|type=render|event=hover|ref=strongs+g.25|ref2=bible.43.3.16|x=7|y=8"},
       tipOnly},
      // The tip verb puts its window away before it places it again.
      {"user|event=hover|ref=wn.7|ref2=strongs+g.25",
       false,
       {"tip|type=render|event=hover|ref=strongs+g.25"},
       {"tip orderOut", "tip orderOut"}},
      {"user|event=hover|ref=tvm.5625",
       false,
       {"tip|type=render|event=hover|ref=tvm.5625"},
       {"tip orderOut", "tip orderOut"}},
      {"user|event=over|ref=strongs+g.25|ref2=bible.43.3.16",
       true,
       {"status|type=render|event=over|ref=strongs+g.25"},
       tipOnly},
      // From a range: its text read as a text reference, then its references.
      {"user|event=hover|text-range=" + loved + "|source=" + w,
       true,
       {"info|type=render|event=hover|ref=text+en.loved|ref2=strongs+g.25|ref3=bible.43.3.16|source=" + w},
       tipOnly},
      {"user|event=over|ref=bible.43.3.16", false, {}, tipOnly},
      {"user|event=over|ref=nodot|ref2=unknown.1", false, {}, tipOnly},
      {"user|event=over|ref=wn.7", false, {}, tipOnly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    defaults_.set("DoubleClickExecutesWordlink", c.wordLinkOnDoubleClick ? "YES" : "NO");
    if (c.lemmaDefault != nullptr) {
      defaults_.set("DoubleClickLemmaWordLink", c.lemmaDefault);
    } else {
      defaults_.remove("DoubleClickLemmaWordLink");
    }
    tooltips_.made["popup"]->visible = true;
    tooltips_.made["tip"]->visible = true;
    tooltips_.trace.clear();
    const Ran ran = runEvent(shell::VVestamarParameters(c.event).render());
    EXPECT_EQ(ran.handled, c.handled);
    EXPECT_EQ(ran.commands, c.ran);
    EXPECT_EQ(tooltips_.trace, c.hidden);
    ASSERT_EQ(ran.problems.size(), c.problems.size()) << ::testing::PrintToString(ran.problems);
    for (std::size_t i = 0; i < c.problems.size(); ++i)
      EXPECT_EQ(ran.problems[i].rfind(c.problems[i], 0), 0u) << ran.problems[i];
  }
}

// The verb table runs the events by their own names too, as "user" does.
TEST_F(UserEvents, TheEventsAreVerbsOfTheTableAsWell) {
  const Ran direct = runEvent("click|hot=yes|ref=strongs+g.25");
  EXPECT_TRUE(direct.handled);
  EXPECT_EQ(direct.commands, std::vector<std::string>{"wordlink|ref=strongs+g.25|job=SystemProgress"});
  // A right click on a link goes to the window showing the resource.
  const Ran menu = runEvent("user|event=rclick|res=SAMPLE:KJV|x=3|y=4");
  EXPECT_TRUE(menu.handled);
  EXPECT_EQ(calls_.back(), kjv_->windowKey() + " showContextMenu menu|event=rclick|res=SAMPLE:KJV|x=3|y=4");
  EXPECT_EQ(executor_->latestContextualClickPoint().x, 3);
  // Over a rendered reference the front window's status line shows it;
  // leaving the text clears it.
  calls_.clear();
  EXPECT_TRUE(runEvent("user|event=over|ref=bible.43.3.16|ref2=strongs+g.25").handled);
  runEvent("user|event=out");
  EXPECT_EQ(calls_, (std::vector<std::string>{kjv_->windowKey() + " setStatusTextValue strongs+g.25",
                                              kjv_->windowKey() + " setStatusTextValue "}));
}

TEST_F(UserEvents, TheInformationWindowFollowsThePointerButNotJustAfterARequestOrUnderControl) {
  platform::RecordingDevice device;
  platform::DeviceInstallation installed(device);
  const std::string move = "user|event=over|ref=strongs+g.25|x=1|y=2";
  const std::string followed = "info|ref=strongs+g.25|x=1|y=2|type=render|activate=no|auto-context=yes";
  struct Step {
    double at;  // seconds on the window's clock
    bool visible;
    bool control;
    std::string command;
    std::vector<std::string> shown;  // what the information window got
  };
  const std::vector<Step> steps{
      {1000.0, true, false, "info|ref=bible.43.3.16", {"info|ref=bible.43.3.16"}},
      {1001.0, true, false, move, {}},   // just after the request
      {1002.0, true, false, move, {}},   // 2 s are not more than 2 s
      {1002.5, false, false, move, {}},  // hidden
      {1002.5, true, true, move, {}},    // Control holds it
      {1002.5, true, false, move, {followed}},
      {1002.6, true, false, move, {followed}},  // following is no request
      {1003.0, true, false, "user|event=hover|ref=strongs+g.25|x=1|y=2", {followed}},
      {1004.0, true, false, "info|ref=bible.1.1.1", {"info|ref=bible.1.1.1"}},
      {1005.0, true, false, move, {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::to_string(step.at) + " " + step.command);
    infoClock_ = step.at;
    reports_.info.visible = step.visible;
    device.modifierFlags = step.control ? platform::kControlKeyMask : 0;
    reports_.info.shown.clear();
    run(step.command);
    EXPECT_EQ(reports_.info.shown, step.shown);
  }
}

}  // namespace
}  // namespace vestamar::test
