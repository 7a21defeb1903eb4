// A window's toolbar: a row of items above its content, each a button with a
// small image and a label, or a control of the window's own kind (a text
// field, a combo box, a pop-up) built like the content's controls and found
// through Window::control by its identifier. Nothing is saved by the toolbar
// itself; the controller keeps the item list where it wants.
//
// Items are validated on idle after each event of the window: the toolbar
// calls onValidate, where the controller enables items, retitles them and
// changes their images. Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/layout.h"

namespace platform::ui {

enum class ToolbarDisplayMode { kIconAndLabel, kIconOnly, kLabelOnly };

struct ToolbarItem {
  enum class Kind { kButton, kControl, kSeparator, kSpace, kFlexibleSpace };

  Kind kind = Kind::kButton;
  std::string identifier;  // the item's accessible id
  std::string label;
  std::string tooltip;
  std::filesystem::path image;  // a PNG
  std::optional<Layout> control;  // kControl: the control, named by its own identifier
  bool enabled = true;
  // A click on a button.
  std::function<void()> action;
  // A button with a menu: pressing and holding it for kHoldDelay (or a click
  // on its arrow) pops up the menu this answers, under the item.
  std::function<std::vector<MenuItem>()> holdMenu;
  // The entry that stands for the item when it overflows the toolbar: the
  // item's label over a submenu of the entries this answers. Empty keeps
  // the toolkit's own (a button's click; nothing for a control).
  std::function<std::vector<MenuItem>()> overflowMenu;

  static ToolbarItem button(std::string identifier, std::string label, std::string tooltip,
                            std::filesystem::path image, std::function<void()> action);
  static ToolbarItem custom(std::string identifier, std::string label, std::string tooltip, Layout control);
  static ToolbarItem separator();
  static ToolbarItem space();
  static ToolbarItem flexibleSpace();
};

class Toolbar {
 public:
  static constexpr int kHoldDelayMs = 600;

  virtual ~Toolbar() = default;

  // Replaces the items; a control item's controls join the window's.
  virtual void setItems(std::vector<ToolbarItem> items) = 0;
  virtual std::vector<std::string> itemIdentifiers() const = 0;
  virtual bool hasItem(std::string_view identifier) const = 0;

  // Each of these ignores an unknown identifier (reading one answers the
  // empty value).
  virtual void setItemEnabled(std::string_view identifier, bool enabled) = 0;
  virtual bool isItemEnabled(std::string_view identifier) const = 0;
  virtual void setItemLabel(std::string_view identifier, std::string label) = 0;
  virtual std::string itemLabel(std::string_view identifier) const = 0;
  virtual void setItemTooltip(std::string_view identifier, std::string tooltip) = 0;
  virtual std::string itemTooltip(std::string_view identifier) const = 0;
  virtual void setItemImage(std::string_view identifier, std::filesystem::path image) = 0;
  virtual std::filesystem::path itemImage(std::string_view identifier) const = 0;
  // Pops up a menu under an item.
  virtual void popUpItemMenu(std::string_view identifier, const std::vector<MenuItem>& items) = 0;

  virtual void setVisible(bool visible) = 0;
  virtual bool isVisible() const = 0;
  virtual void setDisplayMode(ToolbarDisplayMode mode) = 0;
  virtual ToolbarDisplayMode displayMode() const = 0;

  // Asks for a validation on idle (the backends also ask after each event
  // of the window).
  virtual void setNeedsValidation() = 0;

  std::function<void(Toolbar&)> onValidate;
};

}  // namespace platform::ui
