// A host view that measures nothing and draws nothing: the desktop of a
// process without a display backend.
#pragma once

#include "platform/view/host_view.h"

namespace platform {

class NullHostView final : public HostView {
 public:
  using HostView::HostView;
  ViewSize textExtent(std::u16string_view) override { return {}; }
  void drawText(std::optional<std::u16string_view>, const ViewRect&, int) override {}
  void drawImage(const DeviceImage&, const ViewRect&) override {}
  void drawRectangle(const ViewRect&) override {}
  using HostView::drawRectangle;
  void frameRect(const ViewRect&) override {}
  using HostView::frameRect;
  void line(ViewPoint, ViewPoint) override {}
  void line(ViewPoint, ViewPoint, const LineAttributes&) override {}
  void invertRect(const ViewRect&) override {}
};

}  // namespace platform
