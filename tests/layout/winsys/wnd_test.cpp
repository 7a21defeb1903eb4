#include "layout/winsys/wnd.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/log/log.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/scroll_bar.h"
#include "layout/winsys/window_view.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"
#include "support/captured_log.h"

namespace {

using platform::DragEvent;
using platform::RecordingHostView;
using platform::ViewRect;
using vestamar::test::CapturedLog;

// The defaulted comparison lets a test compare a whole recorded sequence at once, order included.
struct Message {
  std::uint32_t message;
  WPARAM wParam;
  LPARAM lParam;
  friend bool operator==(const Message&, const Message&) = default;
};

class RecordingHandler : public platform::ViewMessageHandler {
 public:
  void sendMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam) override {
    messages.push_back({message, wParam, lParam});
  }
  std::vector<Message> messages;
};

// A display window: kind 106, and a window procedure that records.
class DisplayWindow : public CWnd {
 public:
  // Dispatch depends on this kind: the drag test gets messages through to this window, while a
  // plain window in the refusal test gets none.
  MFCObjectType GetObjectType() const override { return MFCObjectType::FEdit; }
  LRESULT WindowProc(std::uint32_t message, WPARAM wParam, LPARAM lParam) override {
    messages.push_back({message, wParam, lParam});
    // Any value but 0 would do: a refused dispatch answers 0, so 7 shows that the window
    // procedure's own result came back.
    return 7;
  }
  void OnPaint() override { ++paints; }
  std::vector<Message> messages;
  int paints = 0;
};

class WindowTest : public ::testing::Test {
 protected:
  // Declared before the installation that takes it, so it is built first and destroyed last.
  platform::RecordingDevice device;
  platform::DeviceInstallation installation{device};
};

TEST_F(WindowTest, ClientRectTruncatesTheFrame) {
  // The fractions are cut off, 300.7 to 300 and 200.2 to 200, and the origin 10, 20 is dropped
  // because client coordinates start at 0, 0.
  RecordingHostView view(ViewRect{10, 20, 300.7, 200.2});
  CWnd* wnd = VWndView::Install(view).cwnd();
  CRect rect{1, 2, 3, 4};
  wnd->GetClientRect(&rect);
  EXPECT_EQ((CRect{0, 0, 300, 200}), rect);

  // Without a view the rectangle is emptied; it still held 300 by 200 from the call above, so
  // leaving it untouched would fail.
  CWnd unhosted;
  unhosted.GetClientRect(&rect);
  EXPECT_EQ(CRect{}, rect);
}

TEST_F(WindowTest, SendMessageGoesToTheHandlerOrMarksTheViewOnMouseMove) {
  RecordingHostView view(ViewRect{0, 0, 100, 100});
  CWnd* wnd = VWndView::Install(view).cwnd();

  // With no handler set, a button press leaves no trace, while a mouse move marks the whole view
  // for redrawing.
  EXPECT_EQ(0, wnd->SendMessage(WM_LBUTTONDOWN, 1, 2));
  EXPECT_FALSE(view.needsDisplay());
  EXPECT_EQ(0, wnd->SendMessage(WM_MOUSEMOVE, 1, 2));
  EXPECT_TRUE(view.needsDisplayAll());

  RecordingHandler handler;
  view.setMessageHandler(&handler);
  // The mouse move above left the view marked; without this reset the last check on the view could
  // not tell that a handled move marks nothing.
  view.clearNeedsDisplay();
  int hitRecord = 0;
  // A pointer travels in lParam, so the value has to arrive at full width.
  const auto pointer = reinterpret_cast<LPARAM>(&hitRecord);
  EXPECT_EQ(0, wnd->SendMessage(0x8300, 5, pointer));
  EXPECT_EQ(0, wnd->SendMessage(WM_MOUSEMOVE, 6, -1));
  EXPECT_EQ((std::vector<Message>{{0x8300, 5, pointer}, {WM_MOUSEMOVE, 6, -1}}), handler.messages);
  EXPECT_FALSE(view.needsDisplay());

  CWnd unhosted;
  EXPECT_EQ(0, unhosted.SendMessage(WM_MOUSEMOVE, 0, 0));
  EXPECT_EQ(0, SendMessageToView(nullptr, WM_MOUSEMOVE, 0, 0));
}

TEST_F(WindowTest, ParentIsTheWindowOfTheSuperview) {
  RecordingHostView parentView(ViewRect{0, 0, 500, 400});
  RecordingHostView childView(ViewRect{10, 10, 100, 100});
  CWnd* parent = VWndView::Install(parentView).cwnd();
  VWndView& attachment = VWndView::Install(childView);
  CWnd* child = attachment.cwnd();
  // The parent is found through the superview at the time of the call: null here, and the parent's
  // window once the view is added, with no new installation.
  EXPECT_EQ(nullptr, child->GetParent());
  parentView.addSubview(childView);
  EXPECT_EQ(parent, child->GetParent());
  EXPECT_EQ(attachment.cdc(), ContextOfView(&childView));
  EXPECT_EQ(attachment.cdc(), child->GetDC());
}

TEST_F(WindowTest, ScreenConversionsRoundTrip) {
  RecordingHostView window(ViewRect{0, 0, 800, 600});
  window.setWindowOrigin({100, 50});
  RecordingHostView inner(ViewRect{20, 30, 200, 100});
  window.addSubview(inner);
  CWnd* wnd = VWndView::Install(inner).cwnd();

  // Worked through, x is 100 + 20 + 5 = 125 and y is 50 + 600 - 37 = 613; the way back has to undo
  // the flip as well as the offsets.
  CPoint point{5, 7};
  wnd->ClientToScreen(&point);
  // Screen y grows upwards from the window's bottom-left corner.
  EXPECT_EQ((CPoint{100 + 20 + 5, 50 + 600 - (30 + 7)}), point);
  wnd->ScreenToClient(&point);
  EXPECT_EQ((CPoint{5, 7}), point);
}

TEST_F(WindowTest, InvalidationAndScrollingReachTheView) {
  RecordingHostView view(ViewRect{0, 0, 400, 300});
  CWnd* wnd = VWndView::Install(view).cwnd();
  // Edges become origin and size on the way to the view: 40 - 10 = 30 wide and 60 - 20 = 40 high.
  // A null rectangle marks the whole view instead.
  const CRect rect{10, 20, 40, 60};
  InvalidateViewRect(&view, &rect, true);
  InvalidateViewRect(&view, nullptr, false);
  // The scrolled area stops 16 short of the view's right and bottom edges, 400 - 16 = 384 by 300 -
  // 16 = 284, which keeps the scroll bar strips still.
  wnd->ScrollWindow(0, -12);
  wnd->UpdateWindow();
  EXPECT_EQ((std::vector<std::string>{"setNeedsDisplayInRect {10 20 30 40}", "setNeedsDisplay",
                                      "scrollRect {0 0 384 284} by (0 -12)", "setNeedsDisplay"}),
            view.calls());
  // Nothing can be recorded here; the calls only have to return without a view to work on.
  CWnd unhosted;
  unhosted.ScrollWindow(1, 1);
  unhosted.UpdateWindow();
}

TEST_F(WindowTest, DragPumpReachesTheDisplayWindowAndEndsWithARelease) {
  RecordingHostView view(ViewRect{0, 0, 300, 200});
  auto display = std::make_unique<DisplayWindow>();
  // The raw pointer is taken first because SetWindow receives ownership; it stays usable as long
  // as the attachment keeps the window.
  DisplayWindow* window = display.get();
  VWndView::Install(view).SetWindow(std::move(display));

  platform::ScriptedDragEvents events;
  view.setDragEventSource(&events);
  // Events carry window coordinates, hence the conversion. The fractions are cut towards zero, so
  // 12.9 gives 12 (0x000C) and -3.4 gives -3 (0xFFFD), packed with y in the high half as
  // 0xFFFD000C.
  events.add({DragEvent::Kind::kDrag, view.convertToWindow({12.9, -3.4}), 0});
  events.add({DragEvent::Kind::kDrag, view.convertToWindow({40, 50}), platform::kShiftKeyMask});
  events.add({DragEvent::Kind::kDrag, view.convertToWindow({41, 50}), platform::kControlKeyMask});

  std::vector<Message> pumped;
  WindowMessage message;
  // Three drags and the release take four passes; the limit keeps a pump that never releases from
  // hanging the test.
  for (int guard = 0; guard < 10; ++guard) {
    ASSERT_EQ(1, PeekMessage(&message, &view, 0, 0, 1));
    EXPECT_EQ(window, message.window);
    EXPECT_EQ(1, TranslateMessage(&message));
    EXPECT_EQ(7, DispatchMessage(&message));
    pumped.push_back({message.message, message.wParam, message.lParam});
    if (message.message == WM_LBUTTONUP) break;
  }
  // The script ran out: the pump ends with a release where the drag stopped.
  EXPECT_EQ((std::vector<Message>{{WM_MOUSEMOVE, 0xFFFD000C, MK_LBUTTON},
                                  {WM_MOUSEMOVE, MakeLong(50, 40), MK_LBUTTON | MK_SHIFT},
                                  {WM_MOUSEMOVE, MakeLong(50, 41), MK_LBUTTON | MK_CONTROL},
                                  {WM_LBUTTONUP, MakeLong(50, 41), MK_LBUTTON}}),
            pumped);
  // The window saw the same messages in the same order as the pump handed out, and each of the
  // four dispatches brought one paint. The release repeats the last position, 41, 50, but not the
  // control key held there.
  EXPECT_EQ(pumped, window->messages);
  EXPECT_EQ(4, window->paints);
  EXPECT_EQ((CPoint{41, 50}), message.point);
}

TEST_F(WindowTest, PumpAndDispatchRefuseWhatTheyCannotServe) {
  RecordingHostView view(ViewRect{0, 0, 300, 200});
  CWnd* plain = VWndView::Install(view).cwnd();
  WindowMessage message;
  EXPECT_EQ(0, PeekMessage(nullptr, &view, 0, 0, 0));
  EXPECT_EQ(0, PeekMessage(&message, nullptr, 0, 0, 0));
  // This view has no window installed, which is refused just like a null view or a null message.
  RecordingHostView bare(ViewRect{0, 0, 10, 10});
  EXPECT_EQ(0, PeekMessage(&message, &bare, 0, 0, 0));
  CWnd unhosted;
  EXPECT_EQ(0, unhosted.PeekMessage(&message));

  // A view without an event queue answers a release at once.
  ASSERT_EQ(1, plain->PeekMessage(&message));
  EXPECT_EQ(WM_LBUTTONUP, message.message);
  // Only display windows get dispatched messages.
  EXPECT_EQ(0, DispatchMessage(&message));
  EXPECT_EQ(0, DispatchMessage(nullptr));
  // The message is otherwise the valid one from above, so only the missing window can cause the
  // refusal.
  message.window = nullptr;
  EXPECT_EQ(0, DispatchMessage(&message));
}

TEST_F(WindowTest, KeyStateFollowsTheModifiers) {
  CapturedLog log(1, CapturedLog::StandardError::kSwallow);
  device.modifierFlags = platform::kShiftKeyMask;
  // A pressed key is reported as -32768, the 16-bit value with only its top bit set, so callers
  // may test the sign.
  EXPECT_EQ(-32768, GetKeyState(16));
  EXPECT_EQ(0, GetKeyState(17));
  device.modifierFlags = platform::kControlKeyMask;
  EXPECT_EQ(0, GetKeyState(16));
  EXPECT_EQ(-32768, GetKeyState(17));
  // Checked before the next query, so that the log line found afterwards can only come from key
  // 18.
  EXPECT_EQ(std::string::npos, log.text().find("PORT"));
  EXPECT_EQ(0, GetKeyState(18));
  // The expected text contains a line number of wnd.cpp, so shifting lines there can require a
  // change here.
  EXPECT_NE(std::string::npos, log.text().find("***  PORT: wnd.cpp:99")) << log.text();
}

TEST_F(WindowTest, SystemColoursAndMetricsWithTheirLogLines) {
  struct Case {
    int index;
    int answer;
    const char* line;  // null: nothing logged
  };
  const Case colors[] = {{5, 0xFFFFFF, nullptr}, {8, 0, nullptr}, {15, 0, "Unported color requested: 15"}};
  for (const Case& c : colors) {
    SCOPED_TRACE(c.index);
    // A fresh capture for each case keeps one case's line from satisfying or spoiling the next.
    CapturedLog log(3, CapturedLog::StandardError::kSwallow);
    EXPECT_EQ(static_cast<COLORREF>(c.answer), GetSysColor(c.index));
    if (c.line != nullptr) {
      EXPECT_NE(std::string::npos, log.text().find(c.line)) << log.text();
    } else {
      EXPECT_EQ("", log.text());
    }
  }
  const Case metrics[] = {{2, 16, nullptr}, {4, 16, nullptr}, {5, 0, nullptr}, {0, 0, "Need to port! index = 0"}};
  for (const Case& c : metrics) {
    SCOPED_TRACE(c.index);
    CapturedLog log(3, CapturedLog::StandardError::kSwallow);
    EXPECT_EQ(c.answer, GetSystemMetrics(c.index));
    if (c.line != nullptr) {
      EXPECT_NE(std::string::npos, log.text().find(c.line)) << log.text();
    } else {
      EXPECT_EQ("", log.text());
    }
  }
}

TEST_F(WindowTest, StubsAnswerNeutrallyAndLogTheirNumbers) {
  CapturedLog log(1, CapturedLog::StandardError::kSwallow);
  RecordingHostView view(ViewRect{0, 0, 10, 10});
  CWnd* wnd = VWndView::Install(view).cwnd();
  EXPECT_EQ(0u, wnd->SetTimer(1, 100, nullptr));
  EXPECT_EQ(nullptr, GetInstanceHandle());
  CPoint point{3, 4};
  EXPECT_EQ(0, GetCursorPos(&point));
  // The stub leaves the caller's point as it was.
  EXPECT_EQ((CPoint{3, 4}), point);
  // These are line numbers in wnd.cpp too and have to agree with the places that log them.
  for (const char* number : {":202", ":136", ":180"}) {
    EXPECT_NE(std::string::npos, log.text().find(std::string("***  PORT: wnd.cpp") + number)) << number;
  }
  EXPECT_EQ(nullptr, wnd->SetCapture());
  EXPECT_EQ(nullptr, GetCapture());
  // The free function and the member differ on purpose of this check: -1 for the one, 0 for the
  // other.
  EXPECT_EQ(-1, ReleaseDC(&view, wnd->GetDC()));
  EXPECT_EQ(0, wnd->ReleaseDC(wnd->GetDC()));
  EXPECT_TRUE(wnd->Create("", 0, {}, nullptr, 1));
  EXPECT_EQ(1, wnd->ShowWindow(1));
  EXPECT_EQ("showWindow", view.calls().back());
}

TEST_F(WindowTest, PackingHelpers) {
  EXPECT_EQ(0xFFFD000Cu, MakeLong(0xFFFD, 0x000C));
  // The sign of the low 16 bits decides: 0x7FFF0001 has 1 there and counts as down, 0xFFFF is -1
  // there and does not.
  EXPECT_TRUE(IsWheelDown(1));
  EXPECT_TRUE(IsWheelDown(0x7FFF0001));
  EXPECT_FALSE(IsWheelDown(0));
  EXPECT_FALSE(IsWheelDown(0xFFFF));
  // A scroll position travels whole above the code.
  const WPARAM scroll = MakeScrollParam(5, 100000);
  // 100000 needs 17 bits; squeezed into 16 it would come back as 34464.
  EXPECT_EQ(5u, ScrollCodeOf(scroll));
  EXPECT_EQ(100000u, ScrollPositionOf(scroll));
}

TEST_F(WindowTest, DesktopWindowMeasuresWithTheDevice) {
  platform::HostView* desktop = GetDesktopWindow();
  ASSERT_EQ(&device.desktop, desktop);
  EXPECT_EQ(desktop, GetDesktopWindow());
  // No attachment was installed by this test, yet the desktop view has a context to measure text
  // with.
  CDC* dc = ContextOfView(desktop);
  ASSERT_NE(nullptr, dc);
  EXPECT_EQ((CSize{21, 12}), dc->GetTextExtent("abc", 3));
  EXPECT_EQ(24, dc->GetDeviceCaps(2));
}

// --- Scroll bars ---

class ScrollBarTest : public WindowTest {
 protected:
  // Has to precede the window below, whose initialiser installs on this view.
  RecordingHostView parentView{ViewRect{0, 0, 400, 300}};
  CWnd* parent = VWndView::Install(parentView).cwnd();
};

TEST_F(ScrollBarTest, CreateMakesAHiddenScrollerAlongTheEdge) {
  CScrollBar vertical;
  // Kind 5 stands upright along the right edge and kind 4 lies along the bottom. Each is 16 thick
  // and stops 16 short of the corner: 400 - 16 = 384 and 300 - 16 = 284.
  ASSERT_TRUE(vertical.Create(5, CRect{0, 0, 400, 300}, parent));
  platform::Scroller* scroller = vertical.GetScroller();
  ASSERT_NE(nullptr, scroller);
  EXPECT_EQ((ViewRect{384, 0, 16, 284}), scroller->frame());
  EXPECT_EQ(&parentView, scroller->target());
  EXPECT_EQ(0.05, scroller->knobProportion());
  EXPECT_EQ(21u, scroller->autoresizingMask());
  EXPECT_TRUE(scroller->isEnabled());
  // Creation only makes the scroller; it joins the parent view when the bar is shown.
  EXPECT_EQ(nullptr, scroller->superview());
  EXPECT_EQ(&vertical, WindowOfView(scroller));
  EXPECT_EQ(MFCObjectType::Wnd, vertical.GetObjectType());

  CScrollBar horizontal;
  ASSERT_TRUE(horizontal.Create(4, CRect{0, 0, 400, 300}, parent));
  EXPECT_EQ((ViewRect{0, 284, 384, 16}), horizontal.GetScroller()->frame());

  CScrollBar orphan;
  EXPECT_FALSE(orphan.Create(5, CRect{0, 0, 400, 300}, nullptr));
  CWnd unhosted;
  EXPECT_FALSE(orphan.Create(5, CRect{0, 0, 400, 300}, &unhosted));
  EXPECT_EQ(nullptr, orphan.GetScroller());
  // Without a scroller the position stays and nothing shows.
  orphan.SetScrollRange(0, 100);
  EXPECT_EQ(0u, orphan.SetScrollPos(30));
  EXPECT_EQ(0u, orphan.GetScrollPos());
  orphan.ShowScrollBar(true, false);
  EXPECT_FALSE(orphan.IsShown());
}

TEST_F(ScrollBarTest, SetScrollPosMovesTheKnob) {
  CScrollBar bar;
  ASSERT_TRUE(bar.Create(5, CRect{0, 0, 400, 300}, parent));
  bar.SetScrollRange(0, 200);
  // The answer is the position before the call, so 20 appears only on the second one.
  EXPECT_EQ(0u, bar.SetScrollPos(20));
  EXPECT_EQ(20u, bar.SetScrollPos(50));
  EXPECT_EQ(50u, bar.GetScrollPos());
  // The knob stands at 50 / 200 = 0.25 of the track.
  EXPECT_EQ(0.25, bar.GetScroller()->floatValue());
  EXPECT_EQ(0.1, bar.GetScroller()->knobProportion());
  // The narrower range does not pull the stored 50 back, and an empty range puts the knob at 0
  // where a plain division would have no divisor.
  bar.SetScrollRange(0, 0);
  EXPECT_EQ(50u, bar.SetScrollPos(10));
  EXPECT_EQ(0.0, bar.GetScroller()->floatValue());
}

TEST_F(ScrollBarTest, ShowAndHideInTheParentView) {
  CScrollBar vertical;
  ASSERT_TRUE(vertical.Create(5, CRect{0, 0, 400, 300}, parent));
  platform::Scroller* scroller = vertical.GetScroller();
  // An odd frame shows which parts the first showing sets: x becomes 384 and the length 284, while
  // y stays 7.
  scroller->setFrame({0, 7, 16, 50});

  vertical.ShowScrollBar(true, true);
  EXPECT_TRUE(vertical.IsShown());
  EXPECT_EQ((ViewRect{384, 7, 16, 284}), scroller->frame());
  EXPECT_EQ(&parentView, scroller->superview());
  EXPECT_EQ(parent, vertical.GetParent());

  // Shown again: only the length follows the parent.
  parentView.setFrame({0, 0, 500, 350});
  // The second argument decides whether the corner is left free: true gave 300 - 16 = 284, false
  // gives the full 350. The x stays 384 although the parent is now 500 wide, and the view is not
  // added twice.
  vertical.ShowScrollBar(true, false);
  EXPECT_EQ((ViewRect{384, 7, 16, 350}), scroller->frame());
  EXPECT_EQ(1u, parentView.subviews().size());

  vertical.ShowScrollBar(false, false);
  EXPECT_FALSE(vertical.IsShown());
  EXPECT_EQ(nullptr, scroller->superview());
  EXPECT_TRUE(parentView.subviews().empty());

  CScrollBar horizontal;
  ASSERT_TRUE(horizontal.Create(4, CRect{0, 0, 500, 350}, parent));
  horizontal.ShowScrollBar(true, true);
  EXPECT_EQ((ViewRect{0, 334, 484, 16}), horizontal.GetScroller()->frame());
}

TEST_F(ScrollBarTest, ADestroyedBarLeavesTheParentView) {
  {
    // The inner scope ends the bar's life before the parent view is looked at again.
    CScrollBar bar;
    ASSERT_TRUE(bar.Create(5, CRect{0, 0, 400, 300}, parent));
    bar.ShowScrollBar(true, false);
    EXPECT_EQ(1u, parentView.subviews().size());
  }
  EXPECT_TRUE(parentView.subviews().empty());
}

TEST_F(ScrollBarTest, PositionFromFractionAnswersTheWholePosition) {
  const std::tuple<std::uint32_t, std::uint32_t, double, std::uint32_t> cases[] = {
      {0, 100000, 0.5, 50000},   //
      {0, 200000, 0.5, 100000},  // above 65535: never wraps
      {100, 300, 0.25, 50},      //
      {0, 100, 0.0, 0},          //
      {0, 100, -0.5, 0},         // outside the track: its ends
      {0, 100, 2.0, 100},        //
      {300, 100, 0.5, 0},        // an upside-down range is empty
  };
  for (const auto& [minimum, maximum, fraction, expected] : cases) {
    SCOPED_TRACE(testing::Message() << minimum << ".." << maximum << " at " << fraction);
    // Never created, so the calculation needs only the range. For 100..300 at 0.25 it gives 200 *
    // 0.25 = 50, counted from the minimum and not including it.
    CScrollBar bar;
    bar.SetScrollRange(minimum, maximum);
    EXPECT_EQ(expected, bar.PositionFromFraction(fraction));
  }
}

}  // namespace
