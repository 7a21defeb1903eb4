// A context menu: a menu with submenus whose entries send their actions
// through a responder chain, validated (all levels) before it shows. A
// control pops it up (Control::popUpContextMenu); tests choose entries by
// paths of identifiers ("selectedReference/executeWordLink").
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/menu_model.h"
#include "platform/ui/menu_validator.h"

namespace platform::ui {

class ContextMenu {
 public:
  ContextMenu(std::shared_ptr<Menu> menu, MenuValidator::Chain chain);
  ContextMenu(const ContextMenu&) = delete;
  ContextMenu& operator=(const ContextMenu&) = delete;

  Menu& menu() { return *menu_; }
  const std::shared_ptr<Menu>& sharedMenu() const { return menu_; }

  // Enables every entry, submenus included, as its target answers.
  void validate();
  // Sends the entry's action when it is (still) enabled.
  bool perform(MenuEntry& entry);
  // The user chooses the entry at a path below the menu: it is validated,
  // then acts when enabled. Throws platform::Error when there is none.
  bool choose(std::string_view path);

  // The menu as an indented tree, one entry a line: "-" for a separator,
  // the title, " (disabled)" when it is, submenus two spaces further in.
  static std::string describe(const Menu& menu);

 private:
  std::shared_ptr<Menu> menu_;
  MenuModel model_;
  MenuValidator validator_;
};

}  // namespace platform::ui
