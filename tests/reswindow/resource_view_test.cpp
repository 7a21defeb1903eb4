// The resource view over the KJV excerpt, headless: the engine view's
// events become the engine window's messages by the view's table (flags,
// right clicks by control, double clicks, wheel, keys, scroll bars,
// resizing), nothing reaches an engine window that is not there yet, zoom
// is applied only when it changes, and the hover timer sends its message
// only over something to show.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "controller_fixture.h"
#include "layout/display/fedit.h"
#include "layout/display/point_info.h"
#include "layout/hotspot/hot_spot.h"
#include "layout/winsys/scroll_bar.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/view/drag_event.h"

namespace resource_view_test {
namespace {

using platform::FunctionKey;
using platform::ViewEvent;
using reswindow_testing::ControllerFixture;
using reswindow_testing::SentMessage;
using namespace std::chrono_literals;

// Feeds hand-built events to the resource view through its host view's event sink and compares the
// messages the fixture recorded in answer. The fixture opens the excerpt and throws away what
// opening sent, and each injection takes the record with it, so a test sees the messages of its
// own events. Tests that call the sink directly have to empty the record themselves. Hover is
// timed by the fake event loop, whose clock moves when a test advances it. The last test builds
// its own controller and stops before opening, so that the view exists without an engine window.
constexpr unsigned kShift = platform::kShiftKeyMask;
constexpr unsigned kControl = platform::kControlKeyMask;

// The default point has different x and y on purpose of the packed value: (30 << 16) | 40 is
// 1966120, and swapped halves would give another number.
ViewEvent Event(ViewEvent::Kind kind, double x = 40, double y = 30, unsigned modifiers = 0, int clicks = 1) {
  ViewEvent event;
  event.kind = kind;
  event.location = {x, y};
  event.modifierFlags = modifiers;
  event.clickCount = clicks;
  return event;
}

// Comparing the whole list of numbers fails on an extra or a missing message as well as on a wrong
// one, and it has to come before a test reads sent[0].
std::vector<std::uint32_t> Numbers(const std::vector<SentMessage>& sent) {
  std::vector<std::uint32_t> numbers;
  for (const SentMessage& m : sent) numbers.push_back(m.message);
  return numbers;
}

class ResourceViewTest : public ::testing::Test {
 protected:
  // A fatal assertion here keeps the test body from running, so the tests may use view_ and its
  // edit() without checking them again.
  void SetUp() override {
    controller_ = fixture_.OpenKjv();
    ASSERT_TRUE(controller_->isOpen());
    view_ = controller_->textView();
    ASSERT_NE(view_, nullptr);
    ASSERT_NE(view_->edit(), nullptr);
    // Messages sent while the file opened are dropped here; otherwise they would stand at the
    // front of the first test's list.
    fixture_.TakeSent();
  }
  // The controller is let go while the fixture it was opened from is still whole. view_ must not
  // be used after this.
  void TearDown() override { controller_.reset(); }

  // Returns everything recorded since the last take, and empties the record even when the caller
  // ignores the result.
  std::vector<SentMessage> Inject(const ViewEvent& event) {
    view_->hostView().eventSink()->viewEvent(event);
    return fixture_.TakeSent();
  }

  // Declared before controller_ and so destroyed after it.
  ControllerFixture fixture_;
  std::shared_ptr<reswindow::VResourceController> controller_;
  // Borrowed from the controller, not owned.
  reswindow::VResourceView* view_ = nullptr;
};

TEST_F(ResourceViewTest, PointerEventsBecomeTheirMessagesWithPointAndFlags) {
  struct Case {
    const char* name;
    ViewEvent event;
    std::vector<std::uint32_t> messages;
    std::uint64_t flags;
  };
  // The flags add up from the rows themselves: shift adds 4 (left down 1, with shift 5) and
  // control adds 8, so a move with both is 2 + 4 + 8 = 14. A control-click carries the right
  // button's 2 instead of the left one's 1, giving 10. Control changes the message of a click but
  // not of a move, which stays 512.
  const Case cases[] = {
      {"move: flags 2", Event(ViewEvent::Kind::kMouseMoved), {512}, 2},
      {"move with shift and control: 14", Event(ViewEvent::Kind::kMouseMoved, 40, 30, kShift | kControl), {512}, 14},
      {"left down", Event(ViewEvent::Kind::kMouseDown), {513}, 1},
      {"left down with shift", Event(ViewEvent::Kind::kMouseDown, 40, 30, kShift), {513}, 5},
      {"left up", Event(ViewEvent::Kind::kMouseUp), {514}, 1},
      {"double click: 515, not 513", Event(ViewEvent::Kind::kMouseDown, 40, 30, 0, 2), {515}, 1},
      {"control-click down is a right down", Event(ViewEvent::Kind::kMouseDown, 40, 30, kControl), {516}, 10},
      {"control-click up is a right up", Event(ViewEvent::Kind::kMouseUp, 40, 30, kControl), {517}, 10},
      {"right down", Event(ViewEvent::Kind::kRightMouseDown), {516}, 2},
      {"right up", Event(ViewEvent::Kind::kRightMouseUp), {517}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<SentMessage> sent = Inject(c.event);
    ASSERT_EQ(c.messages, Numbers(sent));
    // The point first, x in the low 16 bits and y in the high; the button
    // and key flags second, as the engine window reads them.
    EXPECT_EQ((30u << 16) | 40u, sent[0].wParam);
    EXPECT_EQ(static_cast<std::int64_t>(c.flags), sent[0].lParam);
    // A move starts the hover wait, which must not run on into the next case.
    view_->resetHoverTimer();
  }
}

TEST_F(ResourceViewTest, ControlClickKeepsItsEventForTheContextMenuAndDoubleClickRedraws) {
  // Cleared first, so that the mark checked below comes from the control-click pair.
  view_->hostView().clearNeedsDisplay();
  Inject(Event(ViewEvent::Kind::kMouseDown, 12, 34, kControl));
  EXPECT_EQ(nullptr, view_->clickEvent()) << "the down event is not kept";
  // The up event is the one that is kept, and its location is checked to be the injected point,
  // not a default one.
  Inject(Event(ViewEvent::Kind::kMouseUp, 12, 34, kControl));
  ASSERT_NE(nullptr, view_->clickEvent());
  EXPECT_EQ(12, view_->clickEvent()->location.x);
  EXPECT_EQ(34, view_->clickEvent()->location.y);
  EXPECT_TRUE(view_->hostView().needsDisplay());

  // Without clearing again, the mark left by the control-click would satisfy the double click's
  // check.
  view_->hostView().clearNeedsDisplay();
  Inject(Event(ViewEvent::Kind::kMouseDown, 40, 30, 0, 2));
  EXPECT_TRUE(view_->hostView().needsDisplay()) << "a double click marks the view";
}

TEST_F(ResourceViewTest, WheelSendsDirectionAndTheScrollBarsWindow) {
  // Small enough that the text needs its vertical bar.
  view_->hostView().setFrame({0, 0, 300, 120});
  // The sink is told of the new frame by hand, so that the engine window lays itself out at 300 by
  // 120. The messages this causes are dropped before the wheel is tried.
  view_->hostView().eventSink()->frameChanged();
  fixture_.TakeSent();
  ASSERT_TRUE(view_->edit()->GetVScrollBar().IsShown());
  // Taken as a CWnd pointer before the address is turned into a number, because the message's
  // second parameter is compared with that address.
  CWnd* bar = &view_->edit()->GetVScrollBar();
  struct Case {
    const char* name;
    int delta;
    std::vector<std::uint32_t> messages;
    std::uint64_t direction;
  };
  const Case cases[] = {
      {"no vertical delta: nothing", 0, {}, 0},
      {"up (positive): 0", 1, {522}, 0},
      {"down (negative): 1", -1, {522}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewEvent wheel = Event(ViewEvent::Kind::kScrollWheel);
    wheel.deltaY = c.delta;
    const std::vector<SentMessage> sent = Inject(wheel);
    ASSERT_EQ(c.messages, Numbers(sent));
    // The case with no delta ends here, as there is no first message to read.
    if (sent.empty()) continue;
    EXPECT_EQ(c.direction, sent[0].wParam);
    EXPECT_EQ(reinterpret_cast<std::int64_t>(bar), sent[0].lParam);
  }
}

// A key without a virtual key of its own still sends message 256, with 0 as its first parameter;
// it is not swallowed.
TEST_F(ResourceViewTest, KeysBecomeVirtualKeysAndAnUnknownOneIsZero) {
  struct Case {
    FunctionKey key;
    std::uint64_t virtualKey;
  };
  const Case cases[] = {
      {FunctionKey::kSpace, 32}, {FunctionKey::kUp, 38},     {FunctionKey::kDown, 40},
      {FunctionKey::kLeft, 37},  {FunctionKey::kRight, 39},  {FunctionKey::kHome, 36},
      {FunctionKey::kEnd, 35},   {FunctionKey::kPageUp, 33}, {FunctionKey::kPageDown, 34},
      {FunctionKey::kTab, 9},    {FunctionKey::kOther, 0},
  };
  for (const Case& c : cases) {
    ViewEvent key = Event(ViewEvent::Kind::kKeyDown);
    key.key = c.key;
    const std::vector<SentMessage> sent = Inject(key);
    ASSERT_EQ(std::vector<std::uint32_t>{256}, Numbers(sent)) << c.virtualKey;
    EXPECT_EQ(c.virtualKey, sent[0].wParam);
  }
}

TEST_F(ResourceViewTest, EachScrollerPartSendsItsCode) {
  using Part = platform::Scroller::Part;
  CScrollBar& bar = view_->edit()->GetVScrollBar();
  platform::Scroller* scroller = bar.GetScroller();
  ASSERT_NE(scroller, nullptr);
  struct Case {
    Part part;
    int code;  // -1: nothing sent
  };
  // The knob and the slot it runs in share code 4, while the page and line parts each have their
  // own. kNone must send nothing, although the event names a real scroller.
  const Case cases[] = {
      {Part::kDecrementPage, 2}, {Part::kKnob, 4},          {Part::kIncrementPage, 3}, {Part::kDecrementLine, 0},
      {Part::kIncrementLine, 1}, {Part::kKnobSlot, 4},       {Part::kNone, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.part));
    ViewEvent action = Event(ViewEvent::Kind::kScrollerAction);
    action.scroller = scroller;
    action.part = c.part;
    const std::vector<SentMessage> sent = Inject(action);
    if (c.code < 0) {
      EXPECT_TRUE(sent.empty());
      continue;
    }
    ASSERT_EQ(std::vector<std::uint32_t>{277}, Numbers(sent)) << "the vertical bar stands taller than wide";
    // The code is in the low 16 bits; the test leaves the rest of the parameter open.
    EXPECT_EQ(static_cast<std::uint64_t>(c.code), sent[0].wParam & 0xFFFF);
    EXPECT_EQ(reinterpret_cast<std::int64_t>(&bar), sent[0].lParam);
  }
  // No scroller: nothing.
  ViewEvent orphan = Event(ViewEvent::Kind::kScrollerAction);
  // The knob sent code 4 above, so the silence here is owed to the scroller not being set.
  orphan.part = Part::kKnob;
  EXPECT_TRUE(Inject(orphan).empty());
}

TEST_F(ResourceViewTest, AResizeSendsSizeAndRedraws) {
  platform::HostView& host = view_->hostView();
  host.setFrame({0, 0, 420, 310});
  host.clearNeedsDisplay();
  host.eventSink()->frameChanged();
  const std::vector<SentMessage> sent = fixture_.TakeSent();
  ASSERT_FALSE(sent.empty());
  // The size message has to come first; others may follow it, so the length of the list is not
  // fixed.
  EXPECT_EQ(5u, sent[0].message);
  // Width in the low half and height in the high: 310 * 65536 + 420 = 20316580.
  EXPECT_EQ((310u << 16) | 420u, sent[0].wParam);
}

TEST_F(ResourceViewTest, ScaleIsAppliedOnlyWhenItChangesAndRefreshAlwaysReapplies) {
  platform::HostView& host = view_->hostView();
  host.clearNeedsDisplay();
  // Setting the scale to its present value must leave the cleared flag alone.
  view_->setScale(view_->scale());
  EXPECT_FALSE(host.needsDisplay()) << "the same scale changes nothing";
  view_->setScale(150);
  EXPECT_EQ(150u, view_->scale());
  EXPECT_TRUE(host.needsDisplay());
  // Cleared again so that refresh() has to set the mark by itself, with the scale still at 150.
  host.clearNeedsDisplay();
  view_->refresh();
  EXPECT_TRUE(host.needsDisplay());
  EXPECT_EQ(150u, view_->scale());
}

TEST_F(ResourceViewTest, SelectedTextIsEmptyWithoutASelection) {
  EXPECT_FALSE(view_->hasSelection());
  EXPECT_EQ("", view_->selectedText());
}

TEST_F(ResourceViewTest, HoverSendsOnlyOverSomethingToShowAndLeavingResetsIt) {
  platform::FakeEventLoop& loop = fixture_.toolkit.fakeLoop();
  Inject(Event(ViewEvent::Kind::kMouseMoved, 50, 60));
  EXPECT_TRUE(view_->hoverPending());
  // This is the full wait, so the timer has run: it found nothing to send and is no longer
  // pending.
  loop.advance(250ms);
  EXPECT_TRUE(fixture_.TakeSent().empty()) << "nothing under the pointer";
  EXPECT_FALSE(view_->hoverPending());

  // A hotspot under the pointer: 673 after 0.25 s, with the pointer.
  CHotSpot hotSpot;
  Inject(Event(ViewEvent::Kind::kMouseMoved, 50, 60));
  // Planted after the move, so that nothing the move does to the hit info can replace it. That the
  // message still comes shows the hit info being consulted after the move.
  view_->edit()->GetHitInfo()->hotSpot = &hotSpot;
  // 249 ms and then 1 ms close in on the limit from both sides: silence just before 250 ms, the
  // message exactly at it.
  loop.advance(249ms);
  EXPECT_TRUE(fixture_.TakeSent().empty());
  loop.advance(1ms);
  std::vector<SentMessage> sent = fixture_.TakeSent();
  // Taken out before the assertion, which may leave the test early; the engine window must not
  // keep a pointer to a local object.
  view_->edit()->GetHitInfo()->hotSpot = nullptr;
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(673u, sent[0].message);
  EXPECT_EQ(static_cast<std::uint64_t>((60 << 16) | 50), sent[0].wParam);

  // Leaving: no hover, and the arrow cursor.
  auto& pane = dynamic_cast<platform::ui::FakeControl&>(
      fixture_.toolkit.control("resourceWindow", reswindow::VResourceController::kTextViewId));
  // Set to something other than the arrow, so that the arrow found at the end must have been put
  // there by the exit.
  pane.setCursor(platform::ui::CursorShape::kPointingHand);
  Inject(Event(ViewEvent::Kind::kMouseMoved, 50, 60));
  view_->edit()->GetHitInfo()->hotSpot = &hotSpot;
  Inject(Event(ViewEvent::Kind::kMouseExited));
  // Four times the hover wait, with a hotspot planted before the exit, so a wait that survived
  // leaving would have had time to end.
  loop.advance(1s);
  view_->edit()->GetHitInfo()->hotSpot = nullptr;
  EXPECT_TRUE(fixture_.TakeSent().empty());
  EXPECT_EQ(platform::ui::CursorShape::kArrow, pane.cursor());
}

TEST(ResourceViewWithoutWindowTest, EveryEventIsANoOpBeforeTheFileIsOpen) {
  ControllerFixture fixture;
  // The controller gets its resource and its interface but is not opened: that is the state with a
  // text view and no edit().
  auto controller = std::make_shared<reswindow::VResourceController>(fixture.Services());
  controller->setResourceID(ControllerFixture::kResourceId);
  controller->loadUI();
  reswindow::VResourceView* view = controller->textView();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->edit(), nullptr);
  platform::ViewEventSink* sink = view->hostView().eventSink();
  for (const ViewEvent::Kind kind :
       {ViewEvent::Kind::kMouseDown, ViewEvent::Kind::kMouseUp, ViewEvent::Kind::kRightMouseDown,
        ViewEvent::Kind::kRightMouseUp, ViewEvent::Kind::kMouseMoved, ViewEvent::Kind::kMouseExited,
        ViewEvent::Kind::kScrollWheel, ViewEvent::Kind::kKeyDown, ViewEvent::Kind::kScrollerAction}) {
    ViewEvent event = Event(kind);
    // A wheel event without a vertical delta sends nothing even with a window, so it needs one
    // here to test anything.
    event.deltaY = -1;
    sink->viewEvent(event);
  }
  sink->draw({0, 0, 100, 100});
  sink->frameChanged();
  view->copy();
  // Read from the record directly, without an earlier take, so it also covers whatever creating
  // the controller and loading its interface might have sent.
  EXPECT_TRUE(fixture.sent.empty());
  EXPECT_FALSE(view->hoverPending());
  EXPECT_EQ("", view->selectedText());
}

}  // namespace
}  // namespace resource_view_test
