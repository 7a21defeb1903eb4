/*
 * Answers the window calls of the display code from the platform view behind each window. Painting
 * runs from UpdateWindow through the virtual OnPaint, which in the base only marks the view for
 * display. In a drag, PeekMessage takes the next event, fills a record and repaints, and
 * DispatchMessage passes that record to the window procedure. The host view must be set first,
 * since without it the view-backed calls have no effect beyond a default answer. Calls without a
 * counterpart answer a fixed value, some with a log notice.
 */
#include "layout/winsys/wnd.h"

#include "core/log/log.h"
#include "layout/winsys/window_view.h"
#include "platform/view/device.h"
#include "platform/view/scroller.h"

namespace {

// How the port notices of this layer name their source.
constexpr const char* kSourceName = "wnd.cpp";

// Numbers that identify the stubs in the port notices.
constexpr int kPortGetKeyState = 99;
constexpr int kPortGetInstanceHandle = 136;
constexpr int kPortGetCursorPos = 180;
constexpr int kPortSetTimer = 202;

constexpr int kDisplayWindowKind = static_cast<int>(MFCObjectType::FEdit);

void LogNeedToImplement() {
  if (LogLevelEnabled(kLogDebug)) LogMessage(kLogDebug, "Port", "Need to implement!");
}

// Toward zero, then the low 16 bits as a signed number.
std::int16_t TruncateTo16(double value) {
  // The unsigned steps make the wrap well defined: 40000 becomes -25536, 70000 becomes 4464, and
  // -1 stays -1.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(TruncateToDevice(value))));
}

}  // namespace

bool CWnd::Create(const char* /*className*/, std::uint32_t /*style*/, const CRect& /*rect*/, CWnd* /*parent*/,
                  std::uint32_t /*id*/) {
  return true;
}

void CWnd::Invalidate(bool /*erase*/) {}

void CWnd::UpdateWindow() { OnPaint(); }

void CWnd::OnPaint() {
  if (hostView_ != nullptr) hostView_->setNeedsDisplay();
}

LRESULT CWnd::WindowProc(std::uint32_t /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/) { return 0; }

LRESULT CWnd::SendMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (hostView_ == nullptr) return 0;
  if (platform::ViewMessageHandler* handler = hostView_->messageHandler()) {
    handler->sendMessage(message, wParam, lParam);
  } else if (message == WM_MOUSEMOVE) {
    hostView_->setNeedsDisplay();
  }
  return 0;
}

int CWnd::ShowWindow(int /*command*/) {
  if (hostView_ != nullptr) hostView_->showWindow();
  return 1;
}

// The context is borrowed from the view's attachment, so it lives only as long as that does. It is
// null for a scroll bar's view, whose attachment has none.
CDC* CWnd::GetDC() const { return ContextOfView(hostView_); }

int CWnd::ReleaseDC(CDC* /*dc*/) { return 0; }

void CWnd::GetClientRect(CRect* rect) const {
  if (rect == nullptr) return;
  *rect = {};
  // The rectangle is already cleared here, so a caller without a view gets zeros and not its old
  // values.
  if (hostView_ == nullptr) return;
  const platform::ViewRect& frame = hostView_->frame();
  rect->right = TruncateToDevice(frame.width);
  rect->bottom = TruncateToDevice(frame.height);
}

void CWnd::ClientToScreen(CPoint* point) const {
  if (point == nullptr || hostView_ == nullptr) return;
  const platform::ViewPoint screen = hostView_->convertToScreen({double(point->x), double(point->y)});
  *point = {TruncateToDevice(screen.x), TruncateToDevice(screen.y)};
}

void CWnd::ScreenToClient(CPoint* point) const {
  if (point == nullptr || hostView_ == nullptr) return;
  const platform::ViewPoint local = hostView_->convertFromScreen({double(point->x), double(point->y)});
  *point = {TruncateToDevice(local.x), TruncateToDevice(local.y)};
}

// Looks one level up only: a superview that carries no window gives null, even if a view further
// up has one.
CWnd* CWnd::GetParent() const { return hostView_ != nullptr ? WindowOfView(hostView_->superview()) : nullptr; }

void CWnd::ScrollWindow(int dx, int dy, const CRect* /*scrollRect*/, const CRect* /*clipRect*/) {
  if (hostView_ == nullptr) return;
  const platform::ViewRect& frame = hostView_->frame();
  // Both bands are taken off whether or not a scroller is shown.
  hostView_->scrollRect(
      {frame.x, frame.y, frame.width - platform::kScrollerWidth, frame.height - platform::kScrollerWidth},
      {double(dx), double(dy)});
}

int CWnd::PeekMessage(WindowMessage* message) {
  if (message == nullptr || hostView_ == nullptr) return 0;
  const platform::DragEvent event = hostView_->nextDragEvent();
  // The event's location is in window coordinates, while the record holds the point relative to
  // this view.
  const platform::ViewPoint local = hostView_->convertFromWindow(event.locationInWindow);
  const std::int16_t x = TruncateTo16(local.x);
  const std::int16_t y = TruncateTo16(local.y);

  message->window = this;
  message->point = {x, y};
  message->extra = 0;
  message->time = 0;
  message->message = event.kind == platform::DragEvent::Kind::kRelease ? WM_LBUTTONUP : WM_MOUSEMOVE;
  // The button flag is set for a release too, so only the message number tells the end of a drag.
  LPARAM flags = MK_LBUTTON;
  if ((event.modifierFlags & platform::kControlKeyMask) != 0) flags |= MK_CONTROL;
  if ((event.modifierFlags & platform::kShiftKeyMask) != 0) flags |= MK_SHIFT;
  message->lParam = flags;
  // Going through 16 unsigned bits keeps a negative coordinate from spreading its sign into the
  // other half: -1 is packed as 0xFFFF.
  message->wParam = MakeLong(static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(x));

  // Goes through the virtual OnPaint, so a derived window's own painting runs once for each event
  // taken, before the caller sees the record.
  UpdateWindow();
  return 1;
}

int CWnd::OnCreate(void* /*createRecord*/) { return 0; }

CWnd* CWnd::SetCapture() { return nullptr; }

CWnd* CWnd::SetFocus() { return nullptr; }

void* CWnd::SetCursor(void* /*cursor*/) { return nullptr; }

void CWnd::CreateSolidCaret(int /*width*/, int /*height*/) {}

void CWnd::ShowCaret() {}

void CWnd::HideCaret() {}

std::uintptr_t CWnd::SetTimer(std::uintptr_t /*id*/, std::uint32_t /*interval*/, void* /*callback*/) {
  LogPortNotice(kSourceName, kPortSetTimer);
  return 0;
}

bool CWnd::KillTimer(std::uintptr_t /*id*/) { return false; }

LRESULT SendMessageToView(platform::View* view, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (view == nullptr) return 0;
  // Unlike CWnd::SendMessage, a mouse move without a handler is dropped here and marks nothing for
  // display.
  if (platform::ViewMessageHandler* handler = view->messageHandler()) handler->sendMessage(message, wParam, lParam);
  return 0;
}

void InvalidateViewRect(platform::View* view, const CRect* rect, bool /*erase*/) {
  if (view == nullptr) return;
  if (rect == nullptr) {
    view->setNeedsDisplay();
    return;
  }
  // Edges become origin and size: left 10 and right 30 give x 10 and width 20.
  view->setNeedsDisplayInRect({double(rect->left), double(rect->top), double(rect->Width()), double(rect->Height())});
}

int PeekMessage(WindowMessage* message, platform::View* view, std::uint32_t /*first*/, std::uint32_t /*last*/,
                std::uint32_t /*remove*/) {
  if (message == nullptr || view == nullptr) return 0;
  CWnd* window = WindowOfView(view);
  // The message range and the remove flag are ignored, so the caller may receive a message outside
  // the range it asked for.
  return window != nullptr ? window->PeekMessage(message) : 0;
}

LRESULT DispatchMessage(const WindowMessage* message) {
  if (message == nullptr || message->window == nullptr) return 0;
  // PeekMessage stores whichever window it ran on, so a plain window's record reaches this test
  // and is dropped with 0.
  if (static_cast<int>(message->window->GetObjectType()) != kDisplayWindowKind) return 0;
  return message->window->WindowProc(message->message, message->wParam, message->lParam);
}

int TranslateMessage(const WindowMessage* /*message*/) { return 1; }

int GetSystemMetrics(int index) {
  switch (index) {
    case 2:
    case 4:
      return static_cast<int>(platform::kScrollerWidth);
    case 5:
      // Answers the same 0 as an unknown index, but without the debug line.
      return 0;
    default:
      if (LogLevelEnabled(kLogDebug)) LogMessage(kLogDebug, "Port", "Need to port! index = %d", index);
      return 0;
  }
}

COLORREF GetSysColor(int index) {
  switch (index) {
    case 5:
      return 0xFFFFFF;
    case 8:
      return 0;
    default:
      if (LogLevelEnabled(kLogError)) LogMessage(kLogError, "WinSys", "Unported color requested: %d", index);
      // An unknown index gets the same value as index 8, so only the log tells the two apart.
      return 0;
  }
}

std::int16_t GetKeyState(int key) {
  const unsigned flags = platform::currentDevice().currentModifierFlags();
  switch (key) {
    case 16:
      // INT16_MIN has just the top bit set, so a test for a negative value and a test of bit
      // 0x8000 both see the key as held.
      return (flags & platform::kShiftKeyMask) != 0 ? INT16_MIN : 0;
    case 17:
      return (flags & platform::kControlKeyMask) != 0 ? INT16_MIN : 0;
    default:
      LogPortNotice(kSourceName, kPortGetKeyState);
      return 0;
  }
}

platform::HostView* GetDesktopWindow() { return VDesktopWindow(); }

// Nothing needs releasing, because GetDC hands out a context that the view's attachment keeps.
int ReleaseDC(platform::View* /*view*/, CDC* /*dc*/) { return -1; }

void* GetInstanceHandle() {
  LogPortNotice(kSourceName, kPortGetInstanceHandle);
  return nullptr;
}

void* LoadCursor(void* /*module*/, std::uintptr_t /*cursorId*/) { return nullptr; }

void* LoadAppCursor(void* /*module*/, std::uintptr_t /*cursorId*/) {
  LogNeedToImplement();
  return nullptr;
}

CWnd* GetCapture() { return nullptr; }

int ReleaseCapture() { return 0; }

void SetCaretPos(int /*x*/, int /*y*/) {}

int DestroyCaret() { return 0; }

// The point is left unwritten, so a caller must not read it after the 0 answer unless it set it
// beforehand.
int GetCursorPos(CPoint* /*point*/) {
  LogPortNotice(kSourceName, kPortGetCursorPos);
  return 0;
}
