#include "display_host/display_host.h"

#include <memory>
#include <utility>

#include "layout/article/article.h"
#include "layout/article/para_list.h"
#include "layout/title/title.h"
#include "layout/winsys/window_view.h"

namespace vestamar::devtools {

DisplayHost::DisplayHost(platform::HostView& parent, platform::HostView& view) : view_(view) {
  if (WindowOfView(&parent) == nullptr) VWndView::Install(parent);
  parent.addSubview(view);
  auto window = std::make_unique<CFEdit>();
  window_ = window.get();
  VWndView::Install(view).SetWindow(std::move(window));
  window_->SetHostView(&view);
}

bool DisplayHost::Open(CTitle& title, std::int32_t article, std::int32_t zoom) {
  CRect client;
  CWnd* parent = window_->GetParent();
  if (parent != nullptr) parent->GetClientRect(&client);
  if (!window_->Create(kStyle, client, parent, kControlId, kOptions)) return false;
  window_->SetTitle(&title);
  const bool loaded = LoadArticle(article);
  window_->SetZoom(zoom);
  window_->SetMargins(kLeftMargin, window_->GetTopMargin());
  window_->Resize(true);
  window_->Invalidate();
  return loaded;
}

bool DisplayHost::LoadArticle(std::int32_t article) {
  CTitle* title = window_->GetTitle();
  if (title == nullptr) return false;
  CArticle loaded;
  if (!title->LoadArticle(static_cast<std::uint32_t>(article), &loaded, window_, 0)) return false;
  // The window owns the lists from here on.
  std::unique_ptr<CParaList> header(loaded.GetHeaderParaList());
  std::unique_ptr<CParaList> body(loaded.GetBodyParaList());
  const auto number = static_cast<std::uint32_t>(loaded.GetArticleNumber());
  loaded.DetachParaLists();
  window_->SetLists(std::move(header), std::move(body));
  window_->SetArticleRange(number, number, number);
  window_->SetArticleShown(true);
  window_->NotifyParent(CFEdit::kMsgArticleLoaded, static_cast<WPARAM>(number), 0);
  window_->ArticleRangeLoaded(number, number);
  return true;
}

void DisplayHost::Paint() {
  const platform::ViewRect& frame = view_.frame();
  view_.drawRectangle(platform::ViewRect{0, 0, frame.width, frame.height}, platform::DeviceColor{1, 1, 1, 1});
  window_->WindowProc(WM_PAINT, 0, 0);
  view_.clearNeedsDisplay();
}

}  // namespace vestamar::devtools
