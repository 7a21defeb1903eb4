#include "platform/ui/menu_model.h"

#include <utility>

namespace platform::ui {
namespace {

// Splits "A/B/C" into its first segment and the rest.
std::pair<std::string_view, std::string_view> head(std::string_view path) {
  const std::size_t slash = path.find('/');
  if (slash == std::string_view::npos) return {path, {}};
  return {path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

MenuEntry MenuEntry::item(std::string identifier, std::string title, std::string action, std::string key,
                          unsigned modifiers, int tag) {
  MenuEntry entry;
  entry.identifier = std::move(identifier);
  entry.title = std::move(title);
  entry.action = std::move(action);
  entry.key = std::move(key);
  entry.modifiers = modifiers;
  entry.tag = tag;
  return entry;
}

MenuEntry MenuEntry::holder(std::string identifier, std::string title, std::shared_ptr<Menu> submenu) {
  MenuEntry entry;
  entry.identifier = std::move(identifier);
  entry.title = std::move(title);
  entry.submenu = std::move(submenu);
  return entry;
}

MenuEntry MenuEntry::separatorEntry() {
  MenuEntry entry;
  entry.separator = true;
  return entry;
}

std::shared_ptr<Menu> Menu::make(std::string identifier, std::string title, std::vector<MenuEntry> entries) {
  auto menu = std::make_shared<Menu>();
  menu->identifier = std::move(identifier);
  menu->title = std::move(title);
  menu->entries = std::move(entries);
  return menu;
}

MenuEntry* Menu::entry(std::string_view identifier) {
  for (MenuEntry& entry : entries) {
    if (!entry.separator && entry.identifier == identifier) return &entry;
  }
  return nullptr;
}

Menu* MenuModel::menuAt(std::string_view path) {
  auto [first, rest] = head(path);
  Menu* menu = nullptr;
  for (const auto& candidate : menus) {
    if (candidate && candidate->identifier == first) menu = candidate.get();
  }
  while (menu != nullptr && !rest.empty()) {
    auto [name, remainder] = head(rest);
    MenuEntry* entry = menu->entry(name);
    menu = entry != nullptr ? entry->submenu.get() : nullptr;
    rest = remainder;
  }
  return menu;
}

Menu* MenuModel::menuHolding(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return nullptr;
  Menu* menu = menuAt(path.substr(0, slash));
  return menu != nullptr && menu->entry(path.substr(slash + 1)) != nullptr ? menu : nullptr;
}

MenuEntry* MenuModel::find(std::string_view path) {
  Menu* menu = menuHolding(path);
  return menu != nullptr ? menu->entry(path.substr(path.rfind('/') + 1)) : nullptr;
}

bool MenuModel::setSubmenu(std::string_view path, std::shared_ptr<Menu> submenu) {
  MenuEntry* entry = find(path);
  if (entry == nullptr) return false;
  if (entry->submenu == submenu) return true;
  entry->submenu = std::move(submenu);
  changed();
  return true;
}

void MenuModel::changed() {
  // An observer may unobserve itself (a window closing while it rebuilds).
  const auto observers = observers_;
  for (const auto& [token, observer] : observers) {
    if (observers_.count(token) != 0) observer();
  }
}

int MenuModel::observe(std::function<void()> observer) {
  const int token = nextToken_++;
  observers_.emplace(token, std::move(observer));
  return token;
}

void MenuModel::unobserve(int token) { observers_.erase(token); }

}  // namespace platform::ui
