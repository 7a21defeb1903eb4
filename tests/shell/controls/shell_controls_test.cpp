/*
 * Exercises the smaller shell controls on a fake toolkit: a button with a pop-up menu, pop-up and
 * report windows, a text view with links and a context menu item. Mouse input goes in through fake
 * controls and windows, and results come back as open menus, action counts, notifications or
 * recorded addresses. Time passes when a test advances the fake loop, so the hold times of the
 * button are exact and need no real waiting.
 */
#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <string>
#include <vector>

#include "frontend/context_menu_item.h"
#include "platform/notification_center.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/fake/fake_window.h"
#include "shell/controls/clickable_text_view.h"
#include "shell/controls/popup_button.h"
#include "shell/controls/report_windows.h"

namespace {

using namespace std::chrono_literals;
using platform::ViewPoint;
using platform::ui::ControlMouse;
using platform::ui::FakeControl;
using platform::ui::FakeToolkit;
using platform::ui::FakeWindow;
using platform::ui::Layout;
using platform::ui::MenuItem;

// A toolbar window with one 60 by 20 button.
struct ButtonWindow {
  FakeToolkit toolkit;
  std::unique_ptr<platform::ui::Window> window = toolkit.makeWindow({"toolbar", "", {0, 0, 200, 40}});
  FakeControl* control = nullptr;
  int actions = 0;
  std::unique_ptr<shell::VPopUpButton> button;

  // The content goes in first because the control is looked up in it by the name "back". The
  // action holds this, so the struct must not move. Without withMenu the button gets no setMenu
  // call at all.
  explicit ButtonWindow(bool withMenu) {
    Layout layout = Layout::button("back", "Back");
    layout.size = {60, 20};
    window->setContent(Layout::box("bar", false, {layout}));
    control = &dynamic_cast<FakeWindow&>(*window).fakeControl("back");
    button = std::make_unique<shell::VPopUpButton>(*control, toolkit.loop());
    button->setAction([this] { ++actions; });
    if (withMenu) button->setMenu({MenuItem{"genesis", "Genesis 1", {}}, MenuItem{"exodus", "Exodus 1", {}}});
  }
  bool menuOpen() const { return !control->openMenu().empty(); }
};

// x of a point on the triangle: at or right of 0.99 of 60 less 0.4 of 13.
constexpr double kOnTriangle = 0.99 * 60 - 0.4 * 13 + 0.5;
// Well left of the triangle, which begins at 59.4 - 5.2 = 54.2; kOnTriangle is 54.7, half a point
// inside it.
constexpr double kOnLabel = 10;

TEST(PopUpButton, PressOnTheTriangleOpensTheMenuAtOnce) {
  ButtonWindow w(true);
  EXPECT_TRUE(w.control->showsMenuArrow());
  // The loop is not advanced between this press and the check, so the menu cannot have come from
  // the hold timer.
  w.control->mouse(ControlMouse::Type::kDown, {kOnTriangle, 10});
  EXPECT_TRUE(w.menuOpen());
  // The button is 20 high, so 0 20 is its lower left corner: the menu hangs below it.
  EXPECT_EQ(w.toolkit.trace().back(), "toolbar back menu at 0 20: \"Genesis 1\" \"Exodus 1\"");
  w.control->mouse(ControlMouse::Type::kUp, {kOnTriangle, 10});
  EXPECT_EQ(w.actions, 0);
}

// The hold lasts 600 ms from the last press or movement. Pressing for 400 ms, moving and waiting
// another 400 ms makes 800 ms in all but only 400 since the movement, so the menu stays shut;
// waiting 600 ms after the movement opens it.
TEST(PopUpButton, PressAndHoldOnTheLabel) {
  struct Case {
    const char* name;
    bool withMenu;
    std::vector<std::pair<ControlMouse::Type, std::chrono::milliseconds>> events;  // each then waits
    bool menuOpen;
    int actions;
  };
  using T = ControlMouse::Type;
  const std::vector<Case> cases = {
      {"held still 0.6 s opens the menu", true, {{T::kDown, 600ms}}, true, 0},
      {"held 0.59 s does not", true, {{T::kDown, 590ms}}, false, 0},
      {"released after the menu opened sends nothing", true, {{T::kDown, 600ms}, {T::kUp, 0ms}}, true, 0},
      {"movement starts the wait again", true, {{T::kDown, 400ms}, {T::kDragged, 400ms}}, false, 0},
      {"still after the movement", true, {{T::kDown, 400ms}, {T::kDragged, 600ms}}, true, 0},
      {"a click sends the action", true, {{T::kDown, 100ms}, {T::kUp, 1000ms}}, false, 1},
      {"no menu: a hold never opens one", false, {{T::kDown, 2000ms}}, false, 0},
      {"no menu: a click sends the action", false, {{T::kDown, 0ms}, {T::kUp, 0ms}}, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new window for each case keeps a pending timer, an open menu or an action count from
    // leaking into the next.
    ButtonWindow w(c.withMenu);
    for (const auto& [type, wait] : c.events) {
      w.control->mouse(type, {kOnLabel, 10});
      // The wait comes after the event. In the click case this runs the loop 1000 ms past the
      // release, which shows that the release ended the hold and no menu opens late.
      w.toolkit.fakeLoop().advance(wait);
    }
    EXPECT_EQ(w.menuOpen(), c.menuOpen);
    EXPECT_EQ(w.actions, c.actions);
  }
}

TEST(PopUpButton, ReleaseOutsideSendsNothing) {
  ButtonWindow w(true);
  w.control->mouse(ControlMouse::Type::kDown, {kOnLabel, 10});
  // The button is 20 high, so y 45 lies below it although x is still over the label.
  w.control->mouse(ControlMouse::Type::kDragged, {kOnLabel, 45});
  w.control->mouse(ControlMouse::Type::kUp, {kOnLabel, 45});
  EXPECT_EQ(w.actions, 0);
  // The release must also stop the hold timer; one left pending could open the menu after the
  // press is over.
  EXPECT_EQ(w.toolkit.fakeLoop().pendingTimers(), 0u);
}

TEST(PopUpButton, WithoutAMenuNoTriangleAndANarrowerSize) {
  ButtonWindow plain(false);
  EXPECT_FALSE(plain.control->showsMenuArrow());
  // The triangle's place is the label's: a click there is a click.
  plain.control->click({kOnTriangle, 10});
  EXPECT_FALSE(plain.menuOpen());
  EXPECT_EQ(plain.actions, 1);
  // Without a menu the width loses the triangle's share, 60 - 5.2 = 54.8, and the height stays 20.
  // With a menu the same share is added instead, giving 65.2.
  plain.button->sizeToFit();
  EXPECT_DOUBLE_EQ(plain.control->size().width, 60 - 0.4 * 13);
  EXPECT_DOUBLE_EQ(plain.control->size().height, 20);

  ButtonWindow withMenu(true);
  withMenu.button->sizeToFit();
  EXPECT_DOUBLE_EQ(withMenu.control->size().width, 60 + 0.4 * 13);
  // An empty menu counts as no menu, so the arrow goes away again.
  withMenu.button->setMenu({});
  EXPECT_FALSE(withMenu.control->showsMenuArrow());
}

// The cell is measured alone, without a control. At 11 points the triangle is 0.4 * 11 = 4.4 wide
// and 3.3 high; in a frame 50 wide its right edge is at 49.5 and its left at 45.1.
TEST(PopUpButtonCell, TrianglePointsDownEitherWay) {
  shell::VPopUpButtonCell cell;
  cell.setMenu({MenuItem{"a", "A", {}}});
  cell.setControlSize(shell::ControlSize::kSmall);  // 11 points
  const auto flipped = cell.triangleForFrame({50, 24}, true);
  EXPECT_DOUBLE_EQ(flipped.left.x, 0.99 * 50 - 4.4);
  EXPECT_DOUBLE_EQ(flipped.right.x - flipped.left.x, 4.4);
  EXPECT_DOUBLE_EQ(flipped.left.y, 20);
  EXPECT_GT(flipped.apex.y, flipped.left.y);  // y downwards: the apex below
  const auto upright = cell.triangleForFrame({50, 24}, false);
  EXPECT_LT(upright.apex.y, upright.left.y);  // y upwards: the apex below
  // Compared with a tolerance because the difference of two rounded doubles need not be exactly
  // 3.3.
  EXPECT_NEAR(upright.left.y - upright.apex.y, 3.3, 1e-9);
}

// Two answers are kept apart here. The pop-up's isKeyWindow turns true once it has a parent, while
// the platform window beneath reports that it is not key. Even makeKeyAndOrderFront just shows the
// pop-up, and the report window keeps the keyboard.
TEST(PopUpWindow, ReportsKeyWithAParentYetNeverTakesTheKeyboard) {
  FakeToolkit toolkit;
  platform::NotificationCenter center;
  shell::VReportWindow report(toolkit, {"report", "Report", {0, 0, 400, 300}}, center);
  report.window().makeKeyAndOrderFront();
  shell::VPopUpWindow popUp(toolkit, {"tip", "", {10, 10, 100, 50}, platform::ui::WindowStyle::kTitled});
  EXPECT_FALSE(popUp.canBecomeKeyWindow());
  EXPECT_FALSE(popUp.isKeyWindow());
  popUp.setParentWindow(&report);
  EXPECT_TRUE(popUp.isKeyWindow());
  popUp.window().makeKeyAndOrderFront();
  EXPECT_TRUE(popUp.window().isVisible());
  EXPECT_FALSE(popUp.window().isKey());
  EXPECT_TRUE(report.window().isKey());
}

TEST(ReportWindow, AnnouncesEachPressWithItsPlace) {
  FakeToolkit toolkit;
  platform::NotificationCenter center;
  std::vector<platform::Notification> seen;
  // The nullopt object takes the notification from any sender, so the test can check for itself
  // that the sender is "report".
  auto token =
      center.addObserver(shell::kReportWindowGotAMouseDown, std::nullopt, platform::NotificationDelivery::PostingThread,
                         [&](const platform::Notification& n) { seen.push_back(n); });
  shell::VReportWindow report(toolkit, {"report", "Report", {0, 0, 400, 300}}, center);
  auto& window = dynamic_cast<FakeWindow&>(report.window());
  window.userMouseDown({12.5, 40});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].object, "report");
  // The place travels as text, with a whole number written without decimals: 40 and not 40.0.
  EXPECT_EQ(std::get<std::string>(seen[0].userInfo.at("eventLocation")), "{12.5, 40}");
}

TEST(ClickableTextView, PlainTextTextLinksAndAddresses) {
  FakeToolkit toolkit;
  auto window = toolkit.makeWindow({"tip", "", {0, 0, 300, 100}});
  window->setContent(Layout::richText("tipText", {}));
  auto& control = dynamic_cast<FakeWindow&>(*window).fakeControl("tipText");
  shell::VClickableTextView view(control, toolkit);
  std::vector<std::pair<std::string, std::size_t>> delegated;
  view.setDelegate([&](const std::string& link, std::size_t index) { delegated.emplace_back(link, index); });
  view.setRuns({{"See ", ""},
                {"John 3:16", "jump|ref=bible.43.3.16"},
                {" or ", ""},
                {"the site", "https://example.org/help"},
                {" not ", ""},
                {"this", "file:///etc/passwd"}});
  // The two counts are running totals over the whole loop. After run 3, delegated is still 1 from
  // run 1 and opened has become 1; run 5 must leave both as they are.
  struct Case {
    std::size_t run;
    std::size_t delegated;
    std::size_t opened;
  };
  // Plain text reaches no one; the text link the delegate; the https address
  // the desktop; a file address nobody.
  const Case cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 1}, {5, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run);
    control.clickRun(c.run);
    EXPECT_EQ(delegated.size(), c.delegated);
    EXPECT_EQ(toolkit.openedAddresses().size(), c.opened);
  }
  // The index is where the link begins in the joined text: "See " is 4 characters long.
  EXPECT_EQ(delegated[0], (std::pair<std::string, std::size_t>{"jump|ref=bible.43.3.16", 4}));
  EXPECT_EQ(toolkit.openedAddresses()[0], "https://example.org/help");
}

// A colon alone does not make an address: "jump|ref=John 3:16" has one inside its reference and
// ":nothing" has no scheme before it. The scheme's case does not matter, and being an address is
// not enough to be allowed, as javascript: and file: show.
TEST(ClickableTextView, TellsAddressesFromTextLinks) {
  struct Case {
    const char* link;
    bool address;
    bool allowed;
  };
  const Case cases[] = {{"https://a.org", true, true},  {"HTTP://a.org", true, true},
                        {"mailto:a@b.org", true, true}, {"javascript:alert(1)", true, false},
                        {"file:///tmp/x", true, false}, {"jump|ref=John 3:16", false, false},
                        {":nothing", false, false},     {"", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    EXPECT_EQ(shell::IsAddressLink(c.link), c.address);
    EXPECT_EQ(shell::IsAllowedAddress(c.link), c.allowed);
  }
}

TEST(ContextMenuItem, HandsItsDataToTheAction) {
  ButtonWindow w(false);
  std::any received;
  shell::VContextMenuItem item(
      "Copy Reference", [&](const std::any& data) { received = data; }, "");
  EXPECT_FALSE(item.refData().has_value());
  // The std::string is spelled out because std::any keeps the exact type: a bare literal would be
  // stored as const char*, and the any_cast below would throw.
  item.setRefData(std::string("bible.43.3.16"));
  // The menu item is made after the data is set, and it is then chosen by the id given here, not
  // by its title.
  w.control->popUpMenu({item.menuItem("copyReference")}, {0, 0});
  w.control->chooseMenuItem("copyReference");
  EXPECT_EQ(std::any_cast<std::string>(received), "bible.43.3.16");
}

}  // namespace
