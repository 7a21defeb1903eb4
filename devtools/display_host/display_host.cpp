/*
 * Puts a display window into a host view and drives it by direct calls and window messages. The
 * constructor wires the views and hands the window over; Open then creates it and attaches a
 * title, which has to come before loading, scrolling or painting.
 */
#include "display_host/display_host.h"

#include <memory>
#include <utility>

#include "layout/article/para_list.h"
#include "layout/title/title.h"
#include "layout/winsys/window_view.h"

namespace vestamar::devtools {

DisplayHost::DisplayHost(platform::HostView& parent, platform::HostView& view) : view_(view) {
  if (WindowOfView(&parent) == nullptr) VWndView::Install(parent);
  parent.addSubview(view);
  auto window = std::make_unique<CFEdit>();
  // Ownership moves to the view's wrapper in the next statement, so only this plain pointer is
  // kept.
  window_ = window.get();
  VWndView::Install(view).SetWindow(std::move(window));
  window_->SetHostView(&view);
}

bool DisplayHost::Open(CTitle& title, std::int32_t article, std::int32_t zoom) {
  CRect client;
  CWnd* parent = window_->GetParent();
  if (parent != nullptr) parent->GetClientRect(&client);
  // Creation comes first; on failure the title is never attached.
  if (!window_->Create(kStyle, client, parent, kControlId, kOptions)) return false;
  window_->SetTitle(&title);
  window_->OpenAt(article);
  window_->SetZoom(zoom);
  window_->SetMargins(kLeftMargin, window_->GetTopMargin());
  window_->Refresh();
  return window_->GetBodyList() != nullptr;
}

bool DisplayHost::LoadArticle(std::int32_t article) { return window_->ShowArticle(article, -1, nullptr); }

void DisplayHost::ScrollLines(int count) {
  // A scroll message carries its bar as a pointer packed into LPARAM.
  const auto bar = reinterpret_cast<LPARAM>(&window_->GetVScrollBar());
  for (int i = 0; i < count; ++i) window_->WindowProc(WM_VSCROLL, MakeScrollParam(1, 0), bar);
}

void DisplayHost::Paint() {
  const platform::ViewRect& frame = view_.frame();
  view_.drawRectangle(platform::ViewRect{0, 0, frame.width, frame.height}, platform::DeviceColor{1, 1, 1, 1});
  window_->WindowProc(WM_PAINT, 0, 0);
  view_.clearNeedsDisplay();
}

}  // namespace vestamar::devtools
