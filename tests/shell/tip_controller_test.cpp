// The tips panel on the fake toolkit and clock: the queue and its half
// second between messages, the keys the user hid, alerts, links, the height
// the text needs and the panel's place.
#include "shell/tips/tip_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/shell.h"
#include "platform/notification_center.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/user_defaults.h"
#include "shell/menus/window_openers.h"
#include "support/captured_log.h"
#include "support/log_lines.h"
#include "support/temp_home.h"

namespace vestamar::test {
namespace {

using platform::ViewRect;
using platform::ui::FakeControl;
using platform::ui::FakeWindow;
using shell::VTipController;

// Records each command with whether the panel was up when it ran.
class PanelWatchingExecutor : public shell::CommandExecutor {
 public:
  bool executeCommand(const shell::VVestamarParameters& command) override {
    return executeCommandString(command.render());
  }
  bool executeCommandString(std::string_view command) override {
    // The suffix records the order of events: a command that runs after the panel has closed is
    // noted without it.
    commands.push_back(std::string(command) + (panel != nullptr && panel->isVisible() ? " (panel up)" : ""));
    return true;
  }
  platform::ViewPoint latestContextualClickPoint() const override { return {-1, -1}; }
  // Null until the fixture has built the controller; a command noted before then gets no suffix.
  const platform::ui::Window* panel = nullptr;
  std::vector<std::string> commands;
};

class TipRecordingOpeners : public shell::WindowOpeners {
 public:
  void openAlertsWindow() override { ++alertsOpened; }
  int alertsOpened = 0;
};

// A message body of one run with text and no styling, for tests where the look does not matter.
std::vector<shell::TextRun> Body(const std::string& text) { return {shell::TextRun{.text = text}}; }

class TipControllerTest : public ::testing::Test {
 protected:
  TipControllerTest() {
    // Counts the announcements that the hidden keys changed. Delivery is on the posting thread,
    // and the tests read the count without turning the loop in between.
    changed_ = notifications_.addObserver(VTipController::kHiddenKeysChangedNotification, std::nullopt,
                                          platform::NotificationDelivery::PostingThread,
                                          [this](const platform::Notification&) { ++changes_; });
  }

  // Builds the controller on first use, so a test can store hidden keys before it. The area
  // matters just for that call; to try another one, reset tips_ first.
  VTipController& tips(ViewRect area = {0, 40, 1280, 984}) {
    if (!tips_) {
      tips_ = std::make_unique<VTipController>(
          shell::TipControllerServices{toolkit_, defaults_, notifications_, area, executor_, openers_});
      // Set again for each new controller, since the pointer would otherwise still lead to the
      // panel of the one before.
      executor_.panel = &tips_->panel();
    }
    return *tips_;
  }
  FakeWindow& panel() { return toolkit_.window("tipPanel"); }
  FakeControl& control(const char* identifier) { return panel().fakeControl(identifier); }
  // What a user sees: "-" for no panel, else the title, then "box" when the
  // check box shows (ticked or not) and "alerts" when the alerts button does.
  std::string seen() {
    // Asked first, because a hidden panel may still carry the title of its last message.
    if (!panel().isVisible()) return "-";
    std::string text = panel().title();
    if (!control("showInFutureCheckbox").isHidden())
      text += control("showInFutureCheckbox").isChecked() ? " box" : " unticked";
    if (!control("viewPreviousAlertsButton").isHidden()) text += " alerts";
    return text;
  }
  void advance(int ms) { toolkit_.fakeLoop().advance(std::chrono::milliseconds(ms)); }

  TempHome home_;
  platform::UserDefaults defaults_{home_.root() / "defaults.plist"};
  platform::NotificationCenter notifications_;
  // Keeps the observer registered; declared after the centre it belongs to, so it is released
  // before it.
  platform::NotificationToken changed_;
  int changes_ = 0;
  platform::ui::FakeToolkit toolkit_;
  PanelWatchingExecutor executor_;
  TipRecordingOpeners openers_;
  // Last member, so the controller is destroyed while the services it was given still exist.
  std::unique_ptr<VTipController> tips_;
};

// One user's session per row: each step acts, then what the user sees is
// noted; the stored keys and the notifications follow at the end.
TEST_F(TipControllerTest, MessagesFollowOneAnotherAndHiddenKeysStayHidden) {
  // One action of the user or of the program. A missing key means that the message cannot be
  // hidden for good, and ms is read by kWait alone.
  struct Step {
    enum Op { kQueue, kAlert, kClose, kUntick, kWait } op;
    std::string title{};
    std::optional<std::string> key{};
    int ms = 0;
  };
  struct Case {
    const char* name;
    std::vector<std::string> storedKeys;
    std::vector<Step> steps;
    std::vector<std::string> seen;  // after each step
    std::vector<std::string> keysAfter;
    int notifications;
  };
  using S = Step;
  // In the first row A shows at once while B and C wait. After the close nothing shows at 499 ms,
  // and 1 ms more brings B at exactly 500. C follows in the same way, and the last wait of 5 s
  // shows that the queue is empty. Each entry in the list of what is seen belongs to the step at
  // the same position.
  const std::vector<Case> cases{
      {"three queued while hidden follow half a second apart",
       {},
       {{S::kQueue, "A"}, {S::kQueue, "B"}, {S::kQueue, "C"}, {S::kClose}, {S::kWait, "", {}, 499},
        {S::kWait, "", {}, 1}, {S::kClose}, {S::kWait, "", {}, 500}, {S::kClose}, {S::kWait, "", {}, 5000}},
       {"A", "A", "A", "-", "-", "B", "-", "C", "-", "-"},
       {},
       0},
      {"a hidden key in first place",
       {"k1", "k2", "k3"},
       {{S::kQueue, "A", "k1"}, {S::kQueue, "D", "k4"}},
       {"-", "D box"},
       {"k1", "k2", "k3"},
       0},
      {"a hidden key in the middle, also while another message waits",
       {"k1", "k2", "k3"},
       {{S::kQueue, "D", "k4"}, {S::kQueue, "B", "k2"}, {S::kClose}, {S::kWait, "", {}, 600}},
       {"D box", "D box", "-", "-"},
       {"k1", "k2", "k3"},
       0},
      {"a hidden key in last place",
       {"k1", "k2", "k3"},
       {{S::kQueue, "C", "k3"}},
       {"-"},
       {"k1", "k2", "k3"},
       0},
      {"an alert shows the alerts button and no check box",
       {},
       {{S::kAlert}},
       {"Vestamar Alert alerts"},
       {},
       0},
      {"closing a message without a key keeps the list",
       {"k1"},
       {{S::kQueue, "A"}, {S::kClose}},
       {"A", "-"},
       {"k1"},
       0},
      {"closing a ticked message with a key keeps the list",
       {},
       {{S::kQueue, "A", "k1"}, {S::kClose}},
       {"A box", "-"},
       {},
       0},
      {"unticking a keyed message adds its key once and tells the others",
       {"k0"},
       {{S::kQueue, "A", "k1"}, {S::kUntick}, {S::kClose}, {S::kQueue, "A", "k1"}},
       {"A box", "A unticked", "-", "-"},
       {"k0", "k1"},
       1},
      {"the next keyed message comes ticked again after an untick",
       {},
       {{S::kQueue, "A", "k1"}, {S::kQueue, "B", "k2"}, {S::kUntick}, {S::kClose}, {S::kWait, "", {}, 500}},
       {"A box", "A box", "A unticked", "-", "B box"},
       {"k1"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the controller of the previous row, along with its queue and any wait in progress, so
    // that each row is a session of its own.
    tips_.reset();
    changes_ = 0;
    platform::PropertyArray stored;
    for (const std::string& key : c.storedKeys) stored.emplace_back(key);
    if (stored.empty()) {
      // No stored keys means no entry at all, as for a user who has not hidden anything yet.
      defaults_.remove(VTipController::kHiddenKeysKey);
    } else {
      defaults_.set(VTipController::kHiddenKeysKey, stored);
    }
    // Builds the panel before the first step, since seen() and control() look for its window.
    tips();
    std::vector<std::string> seenSteps;
    for (const Step& step : c.steps) {
      switch (step.op) {
        case Step::kQueue: tips().queueTipMessage(step.title, Body("Text of " + step.title), step.key); break;
        case Step::kAlert: tips().queueAlertMessage(Body("New resources are out.")); break;
        case Step::kClose: control("closeButton").click({1, 1}); break;
        case Step::kUntick: control("showInFutureCheckbox").toggle(); break;
        case Step::kWait: advance(step.ms); break;
      }
      seenSteps.push_back(seen());
    }
    EXPECT_EQ(seenSteps, c.seen);
    EXPECT_EQ(tips().hiddenKeys(), c.keysAfter);
    EXPECT_EQ(changes_, c.notifications);
  }
}

TEST_F(TipControllerTest, TheHiddenKeysOutlastTheProgram) {
  tips().queueTipMessage("WordLink", Body("Nothing found."), "WordLinkFailed");
  control("showInFutureCheckbox").toggle();
  // Closing from the title bar must keep the key just as the panel's own button does.
  panel().performClose();  // the title bar's close button
  // A second store on the same file plays the next start of the program. It sees what was written
  // to disk and nothing of the first one's memory, so the key must have been saved without the
  // test asking for it.
  platform::UserDefaults later(home_.root() / "defaults.plist");
  later.load();
  const platform::PropertyArray keys = later.arrayValue(VTipController::kHiddenKeysKey);
  // Ends the test on a wrong count, because the next line reads the first entry.
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(*keys[0].get<std::string>(), "WordLinkFailed");
}

TEST_F(TipControllerTest, AStoredValueThatIsNotAListReadsAsNoneAndIsReplaced) {
  defaults_.set(VTipController::kHiddenKeysKey, "WordLinkFailed");
  // Capturing has to begin before tips() builds the controller, so that a warning from its first
  // read is not missed.
  CapturedLog log(kLogWarning, CapturedLog::StandardError::kSwallow);
  // Not a list: nothing is hidden, so the message shows.
  tips().queueTipMessage("WordLink", Body("Nothing found."), "WordLinkFailed");
  EXPECT_EQ(seen(), "WordLink box");
  const std::vector<std::string> lines = logLines(log);
  ASSERT_FALSE(lines.empty());
  // Compares the first line alone, so a further read of the same bad value may warn again.
  EXPECT_EQ(lines.front(), "WARNING VTipController: TipsToNotShowInFuture is not a list; read as empty");

  control("showInFutureCheckbox").toggle();
  control("closeButton").click({1, 1});
  // The bad value gives way to a proper list with this one key, and the change is announced once,
  // as for a list that was fine from the start.
  EXPECT_EQ(tips().hiddenKeys(), std::vector<std::string>{"WordLinkFailed"});
  EXPECT_EQ(changes_, 1);
}

TEST_F(TipControllerTest, ACommandLinkClosesThePanelBeforeItRuns) {
  tips().queueTipMessage("Removable media",
                         {{.text = "Resources were found. "},
                          {.text = "Install them", .link = "dialog-bar|name=ResourceInstaller"},
                          {.text = " or "},
                          {.text = "read more", .link = "https://example.org/media"}},
                         std::nullopt);
  // The web address is tried first, because the command link closes the panel. Runs are counted
  // from 0, so 3 is "read more" and 1 is "Install them".
  control("bodyText").clickRun(3);
  EXPECT_TRUE(panel().isVisible()) << "a web address leaves the panel up";
  EXPECT_EQ(toolkit_.openedAddresses(), std::vector<std::string>{"https://example.org/media"});
  EXPECT_TRUE(executor_.commands.empty());

  control("bodyText").clickRun(1);
  EXPECT_FALSE(panel().isVisible());
  // The text has no "(panel up)" at its end, which proves that the panel was gone before the
  // command ran, not just afterwards.
  EXPECT_EQ(executor_.commands, std::vector<std::string>{"dialog-bar|name=ResourceInstaller"});
}

TEST_F(TipControllerTest, ThePreviousAlertsButtonOpensTheAlertsWindowAndCloses) {
  tips().queueAlertMessage(Body("Scheduled maintenance."));
  control("viewPreviousAlertsButton").click({1, 1});
  // Counted, not just flagged, so that a second opening from the same click would show.
  EXPECT_EQ(openers_.alertsOpened, 1);
  EXPECT_FALSE(panel().isVisible());
}

TEST_F(TipControllerTest, ThePanelTakesTheHeightItsTextNeedsAboveAFixedBottomEdge) {
  // The fake text lays 48 characters to a line of the body's 336 points,
  // 16 points a line.
  struct Case {
    const char* name;
    std::vector<shell::TextRun> body;
    double bodyHeight;
  };
  // 48 * 9 = 432 characters fill nine lines, and nine lines of 16 points make the 144 expected
  // below. The two paragraphs need 16 + 12 + 16 = 44.
  const std::string longLine(48 * 9, 'x');
  const std::vector<Case> cases{
      {"one short line", Body("Short."), 16},
      {"nine full lines", Body(longLine), 144},
      {"two paragraphs with 12 points between", {{.text = "First.\n", .spacingAfter = 12}, {.text = "Second."}}, 44},
      {"back to one line", Body("Short."), 16},
  };
  tips();
  // Taken before any message is shown, as the place from which the panel must not move.
  const ViewRect first = panel().frame();
  double lastHeight = first.height;
  double lastBody = VTipController::kBodyHeight;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tips().queueTipMessage("Tip", c.body, std::nullopt);
    const ViewRect frame = panel().frame();
    EXPECT_EQ(control("bodyText").size().height, c.bodyHeight);
    // Compares changes, not totals, so the height of the title and buttons need not be known. From
    // one line to nine the panel must grow by 144 - 16 = 128, and for the two paragraphs it must
    // shrink by 100.
    EXPECT_EQ(frame.height - lastHeight, c.bodyHeight - lastBody);
    // The y axis points up, so an unchanged y means that the panel grows and shrinks at its top
    // edge.
    EXPECT_EQ(frame.y, first.y) << "the bottom edge stays";
    EXPECT_EQ(frame.x, first.x);
    lastHeight = frame.height;
    lastBody = c.bodyHeight;
    control("closeButton").click({1, 1});
  }
}

TEST_F(TipControllerTest, ThePanelStandsAtThreeQuartersOfTheWorkAreasWidth) {
  struct Case {
    ViewRect area;
    double x;  // the work area's own x is left out
    double y;
  };
  // The panel's middle goes to three quarters of the width: for 1280 that is 960, less half the
  // panel for its left edge. Its y is 100 above the bottom of the work area, so an area starting
  // at 40 gives 140.
  const double half = VTipController::kPanelWidth / 2;
  for (const Case& c : std::vector<Case>{{{0, 0, 1280, 1024}, 960 - half, 100},
                                         {{0, 40, 1280, 984}, 960 - half, 140},
                                         {{200, 30, 1000, 700}, 750 - half, 130},
                                         {{-1920, 0, 1920, 1080}, 1440 - half, 100}}) {
    SCOPED_TRACE(c.area.x);
    // The area is read when the controller is built, so each row needs a new one.
    tips_.reset();
    tips(c.area);
    EXPECT_EQ(panel().frame(), (ViewRect{c.x, c.y, VTipController::kPanelWidth, VTipController::kPanelHeight}));
  }
}

TEST_F(TipControllerTest, ThePanelComesToTheFrontWithoutTakingTheKeyboard) {
  auto other = toolkit_.makeWindow({"reading", "KJV", {0, 0, 400, 300}});
  // Gives the keyboard to another window first, so that the last check can notice if the panel
  // takes it.
  other->makeKeyAndOrderFront();
  tips().queueTipMessage("Tip", Body("Hover a word."), std::nullopt);
  EXPECT_TRUE(panel().isVisible());
  EXPECT_TRUE(other->isKey());
}

TEST_F(TipControllerTest, AnEmptyQueueAtTheTimerIsLogged) {
  CapturedLog log(kLogWarning, CapturedLog::StandardError::kSwallow);
  // Calls directly what the timer would call, with nothing queued: the controller logs an error
  // and leaves the panel hidden.
  tips().displayNextMessage();
  EXPECT_EQ(logLines(log), std::vector<std::string>{"ERROR VTipController: Queue underflow in VTipController"});
  EXPECT_FALSE(panel().isVisible());
}

}  // namespace
}  // namespace vestamar::test
