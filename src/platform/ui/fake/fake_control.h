// A control of the recording backend: keeps its text, visibility and cursor,
// and traces changes through its window. An engine view owns its host view.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/layout.h"
#include "platform/view/host_view.h"

namespace platform::ui {

class FakeWindow;

class FakeControl : public Control {
 public:
  FakeControl(FakeWindow& window, const Layout& layout, std::unique_ptr<HostView> hostView);

  const std::string& identifier() const override { return identifier_; }
  Layout::Kind kind() const override { return kind_; }
  void setText(std::string text) override;
  std::string text() const override { return text_; }
  void setHidden(bool hidden) override;
  bool isHidden() const override { return hidden_; }
  HostView* hostView() override { return hostView_.get(); }
  void setCursor(CursorShape shape) override;
  CursorShape cursor() const { return cursor_; }

 private:
  FakeWindow& window_;
  std::string identifier_;
  Layout::Kind kind_;
  std::string text_;
  bool hidden_ = false;
  CursorShape cursor_ = CursorShape::kArrow;
  std::unique_ptr<HostView> hostView_;
};

const char* cursorShapeName(CursorShape shape);

}  // namespace platform::ui
