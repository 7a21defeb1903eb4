// CWnd: the Windows-style window the display code is written against. It
// draws nothing and keeps no geometry: everything it is asked is answered
// from, or forwarded to, its host view. Caret, focus, capture, timers and
// cursors have no counterpart here; they are accepted and do nothing.
//
// The host view is not owned: the view owns the window (through its
// attachment), never the reverse.
#pragma once

#include <cstdint>

#include "core/collections/object.h"
#include "layout/winsys/color.h"
#include "layout/winsys/geometry.h"
#include "layout/winsys/messages.h"
#include "platform/view/host_view.h"

class CDC;
class CWnd;

// The record PeekMessage fills and DispatchMessage reads. For mouse messages
// the first parameter packs the point (x low, y high, 16 bits each) and the
// second carries MK_LBUTTON with MK_SHIFT and MK_CONTROL.
struct WindowMessage {
  CWnd* window = nullptr;
  std::uint32_t message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  std::int32_t extra = 0;
  std::uint32_t time = 0;
  CPoint point;
};

class CWnd : public CObject {
 public:
  CWnd() = default;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;
  // Leaves the host view alone.
  ~CWnd() override = default;

  MFCObjectType GetObjectType() const override { return MFCObjectType::Wnd; }
  // The base creation step: makes nothing, answers true.
  virtual bool Create(const char* className, std::uint32_t style, const CRect& rect, CWnd* parent, std::uint32_t id);
  virtual void Invalidate(bool erase = true);
  // Paints now.
  virtual void UpdateWindow();
  // The base marks the whole host view for display.
  virtual void OnPaint();
  // The window procedure; DispatchMessage calls it for display windows only.
  virtual LRESULT WindowProc(std::uint32_t message, WPARAM wParam, LPARAM lParam);

  platform::View* GetHostView() const { return hostView_; }
  void SetHostView(platform::View* view) { hostView_ = view; }

  // Hands the message to the host view's handler; without one, a mouse move
  // marks the view for display and anything else is dropped. Answers 0.
  LRESULT SendMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam);
  int ShowWindow(int command);
  CDC* GetDC() const;
  int ReleaseDC(CDC* dc);
  // {0, 0, frame width, frame height}, truncated; empty without a view.
  void GetClientRect(CRect* rect) const;
  void ClientToScreen(CPoint* point) const;
  void ScreenToClient(CPoint* point) const;
  // The window of the host view's superview, or null.
  CWnd* GetParent() const;
  // Scrolls the view's content less the scroller bands; the rectangles are ignored.
  void ScrollWindow(int dx, int dy, const CRect* scrollRect = nullptr, const CRect* clipRect = nullptr);
  // The message pump of a drag: waits for the next drag or release of the
  // host view's window, fills the record, repaints and answers 1; 0 without
  // a record or a view.
  int PeekMessage(WindowMessage* message);

  int OnCreate(void* createRecord);
  CWnd* SetCapture();
  CWnd* SetFocus();
  void* SetCursor(void* cursor);
  void CreateSolidCaret(int width, int height);
  void ShowCaret();
  void HideCaret();
  // No timers here: logs the port notice and answers 0.
  std::uintptr_t SetTimer(std::uintptr_t id, std::uint32_t interval, void* callback);
  bool KillTimer(std::uintptr_t id);

 private:
  platform::View* hostView_ = nullptr;
};

// --- The free window functions ---
LRESULT SendMessageToView(platform::View* view, std::uint32_t message, WPARAM wParam, LPARAM lParam);
// With a rectangle marks that part for display, else the whole view.
void InvalidateViewRect(platform::View* view, const CRect* rect, bool erase);
// PeekMessage of the view's window; 0 without a record, a view or a window.
int PeekMessage(WindowMessage* message, platform::View* view, std::uint32_t first, std::uint32_t last,
                std::uint32_t remove);
// The window procedure of a display window (kind 106); 0 for anything else.
LRESULT DispatchMessage(const WindowMessage* message);
int TranslateMessage(const WindowMessage* message);
int GetSystemMetrics(int index);
COLORREF GetSysColor(int index);
// Key 16 (shift) and 17 (control): -32768 while held, else 0.
std::int16_t GetKeyState(int key);
platform::HostView* GetDesktopWindow();
int ReleaseDC(platform::View* view, CDC* dc);
void* GetInstanceHandle();
void* LoadCursor(void* module, std::uintptr_t cursorId);
void* LoadAppCursor(void* module, std::uintptr_t cursorId);
CWnd* GetCapture();
int ReleaseCapture();
void SetCaretPos(int x, int y);
int DestroyCaret();
int GetCursorPos(CPoint* point);
