// The host side of a display window for tests, tools and benchmarks: what a
// resource view does to show a title. It puts the window's view inside a
// parent view, creates the window (style 0x40000000, control 1, options
// 917), attaches the title, opens it at an article, sets the zoom and the
// margins (16, the window's top margin) and refreshes the window. Painting
// fills the view white and sends the paint message, as the view's drawing
// does.
//
// Both views belong to the caller and must outlive the host; the window
// belongs to its view.
#pragma once

#include <cstdint>

#include "layout/display/fedit.h"
#include "platform/view/host_view.h"

class CTitle;

namespace vestamar::devtools {

class DisplayHost {
 public:
  static constexpr std::uint32_t kStyle = 0x40000000;
  static constexpr std::uint32_t kControlId = 1;
  static constexpr std::uint32_t kOptions = 917;
  static constexpr std::int32_t kLeftMargin = 16;

  // Makes `view` a subview of `parent` and gives both their windows.
  DisplayHost(platform::HostView& parent, platform::HostView& view);
  DisplayHost(const DisplayHost&) = delete;
  DisplayHost& operator=(const DisplayHost&) = delete;

  // The whole set-up; false when the window could not be created or the
  // article not loaded (the window then shows nothing).
  bool Open(CTitle& title, std::int32_t article, std::int32_t zoom);
  // Shows the article (-1: the title's default) at its start. False when the
  // title cannot load it.
  bool LoadArticle(std::int32_t article);
  // Sends the window `count` line-down messages of its vertical bar, as
  // the view does for the scroller's arrow.
  void ScrollLines(int count);
  // The view's drawing: white over the frame, then the paint message.
  void Paint();

  CFEdit& window() const { return *window_; }
  platform::HostView& view() const { return view_; }

 private:
  platform::HostView& view_;
  CFEdit* window_;
};

}  // namespace vestamar::devtools
