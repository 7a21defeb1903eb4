/*
 * Turns the window's own menu descriptions into toolkit menus and puts them in the slots of the
 * application's main menu. Each setter passes the member function for its slot to one shared
 * helper, which looks up the registered main menu on every call, so no state is kept here between
 * calls.
 */
#include "reswindow/main_menu_bar.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "frontend/registry.h"
#include "frontend/shell.h"
#include "platform/ui/menu_model.h"

namespace reswindow {

namespace {

namespace ui = platform::ui;
using platform::ui::Menu;

using Slot = void (shell::MainMenu::*)(std::shared_ptr<Menu>);

void Hand(Slot slot, const ResourceMenu* menu) {
  // With no main menu registered the call is dropped, not queued; a menu handed in then has to be
  // handed in again later.
  if (!frontend::isRegistered<shell::MainMenu>()) return;
  shell::MainMenu& main = frontend::implementation<shell::MainMenu>();
  (main.*slot)(menu != nullptr ? MakeToolkitMenu(*menu) : nullptr);
}

}  // namespace

std::shared_ptr<Menu> MakeToolkitMenu(const ResourceMenu& menu) {
  std::vector<ui::MenuEntry> entries;
  entries.reserve(menu.items.size());
  for (std::size_t i = 0; i < menu.items.size(); ++i) {
    const ResourceMenu::Item& item = menu.items[i];
    // An empty title stands for a separator. It still uses up its index, so for "Set A", "Set B",
    // "Set C", "No Link", separator, "Clear All Links" the last item is "item5" and no "item4"
    // exists.
    if (item.title.empty()) {
      entries.push_back(ui::MenuEntry::separatorEntry());
      continue;
    }
    ui::MenuEntry entry = ui::MenuEntry::item("item" + std::to_string(i), item.title, item.action, {},
                                      ui::kKeyCommand, item.tag);
    entry.state = item.checked ? ui::MenuState::kOn : ui::MenuState::kOff;
    entries.push_back(std::move(entry));
  }
  return Menu::make(menu.title, menu.title, std::move(entries));
}

void MainMenuBar::setPreviousSubmenu(const ResourceMenu* menu) { Hand(&shell::MainMenu::setPreviousSubmenu, menu); }
void MainMenuBar::setNextSubmenu(const ResourceMenu* menu) { Hand(&shell::MainMenu::setNextSubmenu, menu); }
void MainMenuBar::setActiveIndexSubmenu(const ResourceMenu* menu) {
  Hand(&shell::MainMenu::setActiveIndexSubmenu, menu);
}
void MainMenuBar::setLinkSubmenu(const ResourceMenu* menu) { Hand(&shell::MainMenu::setLinkSubmenu, menu); }
void MainMenuBar::setBackSubmenu(const ResourceMenu* menu) { Hand(&shell::MainMenu::setBackSubmenu, menu); }
void MainMenuBar::setForwardSubmenu(const ResourceMenu* menu) { Hand(&shell::MainMenu::setForwardSubmenu, menu); }

}  // namespace reswindow
