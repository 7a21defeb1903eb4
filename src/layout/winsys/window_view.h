// What a view carries for the window layer: the window it stands for and its
// drawing context. VWndView owns both; VScrollView only points at the scroll
// bar that owns the scroller. The desktop view stands for the screen; its
// context is for measuring and device capabilities, never for drawing.
#pragma once

#include <memory>

#include "platform/view/host_view.h"
#include "platform/view/view.h"

class CDC;
class CWnd;

class WindowView : public platform::ViewAttachment {
 public:
  virtual CWnd* cwnd() const = 0;
  virtual CDC* cdc() const = 0;
};

// The window and the context of a view, or null when it carries none.
CWnd* WindowOfView(const platform::View* view);
CDC* ContextOfView(const platform::View* view);

class VWndView final : public WindowView {
 public:
  // Gives the view a new context and a plain window, both bound to it, and
  // answers the attachment. Whatever the view carried before is deleted.
  static VWndView& Install(platform::HostView& view);

  ~VWndView() override;
  CWnd* cwnd() const override { return wnd_.get(); }
  CDC* cdc() const override { return dc_.get(); }
  // Replaces the window (deleting the one held) and binds the new one to the
  // view; the view then deletes it when it goes.
  void SetWindow(std::unique_ptr<CWnd> wnd);

 private:
  explicit VWndView(platform::HostView& view);

  platform::HostView& view_;
  std::unique_ptr<CDC> dc_;
  std::unique_ptr<CWnd> wnd_;
};

class VScrollView final : public WindowView {
 public:
  explicit VScrollView(CWnd* bar) : bar_(bar) {}
  CWnd* cwnd() const override { return bar_; }
  CDC* cdc() const override { return nullptr; }

 private:
  CWnd* bar_;
};

// The desktop view of the installed device, carrying its window and context
// from the first request on.
platform::HostView* VDesktopWindow();
