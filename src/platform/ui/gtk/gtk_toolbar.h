// The GTK toolbar of a window (GtkToolbar, small icons): buttons with a
// press-and-hold menu of our own timer, control items built by the window's
// own builder, validation on idle after each event of the window.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/toolbar.h"

typedef struct _GtkWidget GtkWidget;
typedef union _GdkEvent GdkEvent;

namespace platform::ui {

class GtkToolbarView : public Toolbar {
 public:
  // Builds a control item's widget, adding its controls to `controls`.
  using Builder = std::function<GtkWidget*(const Layout&, std::vector<std::unique_ptr<Control>>& controls)>;

  GtkToolbarView(GtkWidget* window, Builder builder);
  ~GtkToolbarView() override;

  GtkWidget* widget() const;
  Control* control(std::string_view identifier);

  void setItems(std::vector<ToolbarItem> items) override;
  std::vector<std::string> itemIdentifiers() const override;
  bool hasItem(std::string_view identifier) const override;
  void setItemEnabled(std::string_view identifier, bool enabled) override;
  bool isItemEnabled(std::string_view identifier) const override;
  void setItemLabel(std::string_view identifier, std::string label) override;
  std::string itemLabel(std::string_view identifier) const override;
  void setItemTooltip(std::string_view identifier, std::string tooltip) override;
  std::string itemTooltip(std::string_view identifier) const override;
  void setItemImage(std::string_view identifier, std::filesystem::path image) override;
  std::filesystem::path itemImage(std::string_view identifier) const override;
  void popUpItemMenu(std::string_view identifier, const std::vector<MenuItem>& items) override;
  // The same, opened by `trigger` (a press kept for a held menu); null: the
  // event being handled.
  void popUpItemMenu(std::string_view identifier, const std::vector<MenuItem>& items, GdkEvent* trigger);
  void setVisible(bool visible) override;
  bool isVisible() const override;
  void setDisplayMode(ToolbarDisplayMode mode) override;
  ToolbarDisplayMode displayMode() const override { return mode_; }
  void setNeedsValidation() override;

  struct Slot;

 private:
  Slot* find(std::string_view identifier) const;

  GtkWidget* window_;
  GtkWidget* toolbar_;
  Builder builder_;
  std::vector<std::unique_ptr<Slot>> slots_;
  std::vector<std::unique_ptr<Control>> controls_;
  ToolbarDisplayMode mode_ = ToolbarDisplayMode::kIconAndLabel;
  unsigned idle_ = 0;
  GtkWidget* menu_ = nullptr;
  std::vector<MenuItem> menuItems_;
};

}  // namespace platform::ui
