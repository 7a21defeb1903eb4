// The toolbar of a recording window: items kept as given, changes traced
// through the window ("window1 toolbar items back forward"), validation
// posted to the fake loop after each press. Tests read and press items by
// identifier.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/toolbar.h"

namespace platform::ui {

class FakeWindow;
class FakeControl;

class FakeToolbar : public Toolbar {
 public:
  explicit FakeToolbar(FakeWindow& window);
  ~FakeToolbar() override;

  void setItems(std::vector<ToolbarItem> items) override;
  std::vector<std::string> itemIdentifiers() const override;
  bool hasItem(std::string_view identifier) const override { return find(identifier) != nullptr; }
  void setItemEnabled(std::string_view identifier, bool enabled) override;
  bool isItemEnabled(std::string_view identifier) const override;
  void setItemLabel(std::string_view identifier, std::string label) override;
  std::string itemLabel(std::string_view identifier) const override;
  void setItemTooltip(std::string_view identifier, std::string tooltip) override;
  std::string itemTooltip(std::string_view identifier) const override;
  void setItemImage(std::string_view identifier, std::filesystem::path image) override;
  std::filesystem::path itemImage(std::string_view identifier) const override;
  void popUpItemMenu(std::string_view identifier, const std::vector<MenuItem>& items) override;
  void setVisible(bool visible) override;
  bool isVisible() const override { return visible_; }
  void setDisplayMode(ToolbarDisplayMode mode) override;
  ToolbarDisplayMode displayMode() const override { return mode_; }
  void setNeedsValidation() override;

  // --- Acting as the user (unknown identifiers throw platform::Error) ---
  // A click: the action of an enabled button; answers whether it ran.
  bool press(std::string_view identifier);
  // Press and hold: the item's menu pops up (when it has one).
  void hold(std::string_view identifier);
  // The item menu popped up last and the item it hangs under.
  const std::vector<MenuItem>& openMenu() const { return menu_; }
  const std::string& openMenuItem() const { return menuItem_; }
  void chooseMenuItem(std::string_view identifier);
  // The entries under the item's entry in the overflow menu, as they stand
  // now (none without them).
  std::vector<MenuItem> overflowMenu(std::string_view identifier) const;
  // Runs a pending validation now.
  void validateNow();

  const ToolbarItem& item(std::string_view identifier) const;
  // For the window: the controls of control items.
  Control* control(std::string_view identifier);

 private:
  ToolbarItem* find(std::string_view identifier);
  const ToolbarItem* find(std::string_view identifier) const;
  ToolbarItem& get(std::string_view identifier);
  void addControls(const Layout& layout);

  FakeWindow& window_;
  std::vector<ToolbarItem> items_;
  std::vector<std::unique_ptr<Control>> controls_;
  bool visible_ = false;
  ToolbarDisplayMode mode_ = ToolbarDisplayMode::kIconAndLabel;
  bool validationPending_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::vector<MenuItem> menu_;
  std::string menuItem_;
};

}  // namespace platform::ui
