// The tip and pop-up windows over the fake toolkit, the test acting as their
// page: what the page's `external` reads and writes, the Reload each new
// command calls, the roots every load gets, and what a hostile page cannot
// do to the window.
#include "reswindow/tooltip_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <regex>
#include <span>
#include <string>
#include <vector>

#include "core/log/log.h"
#include "platform/script_engine.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/web/fake/fake_page_host.h"
#include "support/captured_log.h"

namespace {

using platform::ScriptValue;
using platform::ViewRect;
using reswindow::VTooltipWindow;
using TipForm = reswindow::ResourceWindows::TooltipForm;

// The application object pages get: it records what the ActiveXObject shim
// asks it to create.
class RecordingApplication : public platform::ScriptHostObject {
 public:
  const platform::ScriptClass& scriptClass() const override;
  std::vector<std::string> created;
};

const platform::ScriptMethod kApplicationMethods[] = {
    {"CreateActiveXObject", 1,
     [](platform::ScriptHostObject& self, std::span<const ScriptValue> arguments) {
       static_cast<RecordingApplication&>(self).created.push_back(arguments[0].asString());
       return ScriptValue::string("made");
     }},
};
const platform::ScriptClass kApplicationClass{"RecordingApplication", kApplicationMethods, {}};
const platform::ScriptClass& RecordingApplication::scriptClass() const { return kApplicationClass; }

// A page that counts its reloads and keeps what it read of the command.
constexpr const char* kReloadingPage =
    "var reloads = 0; var seen = '';"
    "function Reload() { reloads++; seen = external.Parameters.Value('ref'); }";

class TooltipWindowTest : public ::testing::Test {
 protected:
  std::unique_ptr<VTooltipWindow> Make(TipForm form) {
    reswindow::TooltipWindowServices services;
    services.toolkit = &toolkit_;
    services.application = [this] { return application_; };
    services.pathForNamedFile = [this](const std::string& name) -> std::optional<std::string> {
      asked_.push_back(name);
      if (!named_) return std::nullopt;
      return "Tips/" + name + ".html";
    };
    return std::make_unique<VTooltipWindow>(std::move(services), form);
  }
  // A window whose first command loaded its page.
  std::unique_ptr<VTooltipWindow> MakeLoaded(TipForm form) {
    auto window = Make(form);
    window->setParams(shell::VVestamarParameters("tip|ref=bible.1.1.1"));
    return window;
  }
  static platform::ScriptEngine& Page(VTooltipWindow& window) { return *window.page()->scriptEngine(); }
  static ScriptValue Run(VTooltipWindow& window, const std::string& script) {
    platform::ScriptResult result = Page(window).evaluate(script, "page.js");
    EXPECT_FALSE(result.failed()) << script << ": " << result.failure().message;
    return result.failed() ? ScriptValue() : result.value();
  }

  platform::ui::FakeToolkit toolkit_;
  std::shared_ptr<RecordingApplication> application_ = std::make_shared<RecordingApplication>();
  bool named_ = true;
  std::vector<std::string> asked_;
};

TEST_F(TooltipWindowTest, EachFormLoadsItsPageAndKeepsItsWindowRules) {
  struct Case {
    TipForm form;
    const char* window;
    const char* page;
    platform::ui::WindowStyle style;
    bool ignoresMouse;
    bool becomesKey;
  };
  const Case cases[] = {
      {TipForm::kTip, "tipWindow", "vshell:///Tips/TipWindow.html", platform::ui::WindowStyle::kPopUp, true, false},
      {TipForm::kPopup, "popupWindow", "vshell:///Tips/PopupWindow.html", platform::ui::WindowStyle::kBorderless, false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    // A reading window is the main window before the tip comes.
    auto reading = toolkit_.makeWindow({"readingWindow", "KJV", {0, 0, 800, 600}});
    reading->makeKeyAndOrderFront();
    auto tip = Make(c.form);
    // No web view, and so no web process, before the window is first used.
    EXPECT_EQ(nullptr, tip->page());
    tip->orderFront();
    EXPECT_EQ(c.page, tip->page()->uri());
    auto& window = toolkit_.window(c.window);
    EXPECT_EQ(c.style, window.style());
    EXPECT_EQ(c.ignoresMouse, window.ignoresMouse());
    EXPECT_TRUE(window.hidesOnDeactivate());
    EXPECT_EQ(c.becomesKey, tip->canBecomeKeyWindow());
    EXPECT_FALSE(tip->canBecomeMainWindow());

    // Shown, it leaves the keyboard where it was; clicked into, the pop-up
    // takes it, and the reading window stays the main one either way.
    EXPECT_TRUE(tip->isVisible());
    EXPECT_TRUE(reading->isKey());
    window.makeKeyAndOrderFront();
    EXPECT_EQ(c.becomesKey, window.isKey());
    EXPECT_FALSE(window.isMain());
    EXPECT_TRUE(reading->isMain());

    // The user turns to another application: both go.
    toolkit_.deactivateApplication();
    EXPECT_FALSE(tip->isVisible());
    EXPECT_TRUE(reading->isVisible());
  }
}

TEST_F(TooltipWindowTest, APageWithoutItsNamedFileShowsNothingAndSaysWhy) {
  named_ = false;
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  auto tip = Make(TipForm::kTip);
  // Without a page the window still takes its commands, and asks once.
  tip->setParams(shell::VVestamarParameters("tip|ref=bible.64.3.16"));
  tip->setParams(shell::VVestamarParameters("tip|ref=bible.43.3.16"));
  EXPECT_EQ("bible.43.3.16", tip->params()->getValueJS("ref"));
  EXPECT_EQ(nullptr, tip->page());
  EXPECT_EQ(std::vector<std::string>{"TipWindow"}, asked_);
  EXPECT_NE(std::string::npos, log.text().find("No page is named TipWindow")) << log.text();
}

// Writes of a page to the frame, from a window at {100, 100, 400, 200} on
// the fake's 1280 x 1024 screen: what the Part asks, and what a hostile page
// tries.
TEST_F(TooltipWindowTest, FrameWritesOfThePageAreHeldToWhatTheToolkitCanShow) {
  struct Case {
    const char* script;
    ViewRect frame;
  };
  const Case cases[] = {
      {"external.Width = 500", {100, 100, 400, 200}},   // wider: the frame stays
      {"external.Width = 250", {100, 100, 250, 200}},   // narrower: narrowed
      {"external.Height = 80", {100, 100, 400, 80}},    // origin and width stay
      {"external.OriginX = 20", {20, 100, 400, 200}},   // size stays
      {"external.OriginY = 30", {100, 30, 400, 200}},
      {"external.UsableWidth = 10; external.UsableHeight = 10; external.AvailbleScreenWidth = 10",
       {100, 100, 400, 200}},  // stored only
      // Hostile writes.
      {"external.Width = NaN; external.Height = NaN; external.OriginX = NaN", {100, 100, 400, 200}},
      {"external.Height = Infinity; external.OriginY = -Infinity", {100, 100, 400, 200}},
      {"external.Width = -Infinity", {100, 100, 400, 200}},
      {"external.Width = 'narrow'; external.Height = {}; external.OriginX = null", {100, 100, 400, 200}},
      {"external.Width = -50", {100, 100, 1, 200}},
      {"external.Height = -50", {100, 100, 400, 1}},
      {"external.Height = 1e9", {100, 0, 400, 1024}},
      {"external.OriginX = 1e9", {880, 100, 400, 200}},
      {"external.OriginY = -1e9", {100, 0, 400, 200}},
      {"external.OriginX = 1e308 * 10", {100, 100, 400, 200}},
  };
  auto tip = MakeLoaded(TipForm::kTip);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    tip->setFrame({100, 100, 400, 200});
    Run(*tip, c.script);
    EXPECT_EQ(c.frame, tip->frame());
    EXPECT_EQ(c.frame.width, Run(*tip, "external.Width").asNumber());
    EXPECT_EQ(c.frame.height, Run(*tip, "external.Height").asNumber());
    EXPECT_EQ(c.frame.x, Run(*tip, "external.OriginX").asNumber());
    EXPECT_EQ(c.frame.y, Run(*tip, "external.OriginY").asNumber());
    EXPECT_EQ(c.frame.width, Run(*tip, "external.UsableWidth").asNumber());
    EXPECT_EQ(1280, Run(*tip, "external.AvailbleScreenWidth").asNumber());
  }
  // No frame the toolkit was handed was anything but whole and on screen.
  const std::regex frameLine(R"(tipWindow frame \{(-?[0-9.e+]+) (-?[0-9.e+]+) ([0-9.e+]+) ([0-9.e+]+)\})");
  int frames = 0;
  for (const std::string& line : toolkit_.trace()) {
    if (line.rfind("tipWindow frame", 0) != 0) continue;
    ++frames;
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(line, parts, frameLine)) << line;
    const double x = std::stod(parts[1]), y = std::stod(parts[2]), w = std::stod(parts[3]), h = std::stod(parts[4]);
    EXPECT_TRUE(w >= 1 && h >= 1 && x >= 0 && y >= 0 && x + w <= 1280 && y + h <= 1024) << line;
  }
  EXPECT_GT(frames, 10);
  // The page sees the same nine names and nothing else.
  EXPECT_EQ("undefined", Run(*tip, "typeof external.Close").asString());
}

TEST_F(TooltipWindowTest, TheFirstCommandLoadsThePageAndEachLaterOneCallsReloadOnce) {
  auto tip = Make(TipForm::kTip);
  tip->setParams(shell::VVestamarParameters("tip|ref=bible.43.3.16"));
  EXPECT_EQ("vshell:///Tips/TipWindow.html", tip->page()->uri());
  // What the page reads as it loads.
  EXPECT_EQ("bible.43.3.16", Run(*tip, "external.Parameters.Value('ref')").asString());
  Run(*tip, kReloadingPage);
  shell::VVestamarParameters command("tip|ref=bible.64.3.16|x=10|y=20");
  tip->setParams(command);
  EXPECT_EQ(1, Run(*tip, "reloads").asNumber());
  EXPECT_EQ("bible.64.3.16", Run(*tip, "seen").asString());
  // The caller's set changes afterwards: the page still has what it was given.
  command.setValue("bible.1.1.1", "ref");
  EXPECT_EQ("bible.64.3.16", Run(*tip, "external.Parameters.Value('ref')").asString());
  tip->setParams(shell::VVestamarParameters("tip|ref=bible.43.1.1"));
  EXPECT_EQ(2, Run(*tip, "reloads").asNumber());
  EXPECT_EQ("bible.43.1.1", Run(*tip, "seen").asString());
}

TEST_F(TooltipWindowTest, APageWithoutReloadIsLoggedAtDebugLevelAndNothingElseChanges) {
  auto tip = MakeLoaded(TipForm::kPopup);
  tip->setFrame({10, 10, 300, 100});
  toolkit_.clearTrace();
  vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
  tip->setParams(shell::VVestamarParameters("popup|type=jump|ref=bible.64.3.16"));
  EXPECT_EQ("bible.64.3.16", Run(*tip, "external.Parameters.Value('ref')").asString());
  EXPECT_TRUE(toolkit_.trace().empty()) << toolkit_.trace().front();
  EXPECT_EQ((ViewRect{10, 10, 300, 100}), tip->frame());
  EXPECT_FALSE(tip->isVisible());
  EXPECT_TRUE(std::regex_search(log.text(), std::regex("DEBUG +TooltipWindow +Reload: "))) << log.text();
  EXPECT_EQ(std::string::npos, log.text().find("ERROR")) << log.text();
}

TEST_F(TooltipWindowTest, EveryLoadSetsTheRootsAgain) {
  for (const TipForm form : {TipForm::kTip, TipForm::kPopup}) {
    auto tip = MakeLoaded(form);
    for (int load = 0; load < 2; ++load) {
      SCOPED_TRACE(load);
      if (load > 0) tip->page()->reload();
      EXPECT_EQ("object", Run(*tip, "typeof external").asString());
      EXPECT_TRUE(Run(*tip, "Application === external.Application").asBoolean());
      EXPECT_EQ("made", Run(*tip, "ActiveXObject('Utility.QelStrings')").asString());
    }
    EXPECT_EQ((std::vector<std::string>{"Utility.QelStrings", "Utility.QelStrings"}), application_->created);
    application_->created.clear();
  }
}

TEST_F(TooltipWindowTest, AlertsAreLoggedAsNotices) {
  auto tip = MakeLoaded(TipForm::kTip);
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  auto& control = static_cast<platform::ui::FakeControl&>(*toolkit_.window("tipWindow").control("tipView"));
  control.fakePage()->alert("no ref given");
  EXPECT_TRUE(std::regex_search(log.text(), std::regex("NOTICE +TooltipWindow +TooltipWindow JS: no ref given")))
      << log.text();
}

}  // namespace
