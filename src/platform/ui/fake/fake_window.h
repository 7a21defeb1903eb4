// A window of the recording backend (fake_toolkit.h).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/window.h"

namespace platform::ui {

class FakeToolkit;
class FakeControl;
class FakeToolbar;

class FakeWindow : public Window {
 public:
  FakeWindow(FakeToolkit& toolkit, WindowOptions options);
  ~FakeWindow() override;

  const std::string& identifier() const override { return options_.identifier; }
  ViewRect frame() const override { return options_.frame; }
  void setFrame(const ViewRect& frame) override;
  std::string title() const override { return options_.title; }
  void setTitle(std::string title) override;
  void show() override;
  void hide() override;
  bool isVisible() const override { return visible_; }
  void makeKeyAndOrderFront() override;
  bool isKey() const override;
  bool isMain() const override { return main_; }
  void performClose() override;
  void close() override;
  bool isClosed() const override { return closed_; }
  void setKeepAbove(bool above) override;
  void setOpacity(double opacity) override;
  double opacity() const { return opacity_; }
  void setClearBackground(bool clear) override;
  bool clearBackground() const { return clearBackground_; }
  void setIgnoresMouse(bool ignores) override;
  bool ignoresMouse() const { return ignoresMouse_; }
  void setHidesOnDeactivate(bool hides) override;
  bool hidesOnDeactivate() const { return hidesOnDeactivate_; }
  void setParent(Window* parent) override;
  // Both are granted at once, as by a window manager that obeys.
  void setMiniaturized(bool miniaturized) override;
  bool isMiniaturized() const override { return miniaturized_; }
  void setZoomed(bool zoomed) override;
  bool isZoomed() const override { return zoomed_; }
  // A blocked window drops the user's acts on it and its controls.
  void setBlocked(bool blocked) override;
  bool isBlocked() const override { return blocked_; }
  // The user presses Escape: the window's onCancel, unless it is blocked.
  // Answers whether it was taken.
  bool pressEscape();
  // The control with the keyboard focus ("" for none).
  const std::string& focusedControl() const { return focus_; }
  void setFocusedControl(std::string identifier) { focus_ = std::move(identifier); }
  Window* parent() const override { return parent_; }
  // Recorded as "default button <id>" ("default button none" for null).
  void setDefaultButton(Control* button) override;
  void setContent(const Layout& layout) override;
  // Traced as "children of <box>", then the new children as the content is.
  void replaceChildren(std::string_view box, const std::vector<Layout>& children) override;
  Control* control(std::string_view identifier) override;
  void setMenuBar(MenuValidator* validator) override;
  MenuValidator* menuBar() const override { return menuBar_; }
  Toolbar* toolbar() override;
  FakeToolbar& fakeToolbar();

  // The user moves or resizes the window.
  void userSetFrame(const ViewRect& frame);
  // The user presses the left button at a point of the window (window
  // coordinates); ignored while the window lets presses through.
  void userMouseDown(ViewPoint point);
  // The pointer comes into the window or leaves it.
  void userMouseEntered();
  void userMouseExited();
  FakeControl& fakeControl(std::string_view identifier);
  const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
  WindowStyle style() const { return options_.style; }
  bool canBecomeMain() const { return options_.canBecomeMain; }

  // The user chooses a menu entry of the window's menu bar ("Edit/Copy"):
  // its menu is validated, then the entry acts when enabled. Answers whether
  // it acted; throws platform::Error without a menu bar or such an entry.
  bool chooseMenu(std::string_view path);
  // A key equivalent typed while the window is key (modifiers as in
  // menu_model.h, Ctrl standing for Command). Answers whether an entry acted.
  bool pressKeyEquivalent(std::string_view key, unsigned modifiers);

  // For the toolkit.
  FakeToolkit& fakeToolkit() { return toolkit_; }
  void setMain(bool main) { main_ = main; }
  void record(const std::string& what);
  // Gives the content the window's frame again, as GTK's boxes would: each
  // engine view gets its share of the frame (never less than its least
  // size) and hears of a new size. Controls call it when shown, hidden or
  // sized.
  void layOut();

 private:
  void build(const Layout& layout, int depth);
  void place(const Layout& layout, ViewSize available);
  bool isShown(const Layout& layout);
  bool expands(const Layout& layout);
  ViewSize leastSize(const Layout& layout);
  double leastExtent(const Layout& layout, bool vertical);

  FakeToolkit& toolkit_;
  WindowOptions options_;
  bool visible_ = false;
  bool closed_ = false;
  bool main_ = false;
  bool ignoresMouse_ = false;
  bool hidesOnDeactivate_ = false;
  bool clearBackground_ = false;
  double opacity_ = 1.0;
  Window* parent_ = nullptr;
  bool blocked_ = false;
  bool miniaturized_ = false;
  bool zoomed_ = false;
  std::string focus_;
  std::vector<std::unique_ptr<Control>> controls_;
  MenuValidator* menuBar_ = nullptr;
  std::unique_ptr<FakeToolbar> toolbar_;
  Layout content_;
  bool hasContent_ = false;
};

}  // namespace platform::ui
