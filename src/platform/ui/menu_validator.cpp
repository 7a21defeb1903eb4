#include "platform/ui/menu_validator.h"

#include <set>

#include "platform/error.h"

namespace platform::ui {
namespace {

void walk(Menu& menu, std::set<const Menu*>& seen, const std::function<void(Menu&)>& visit) {
  if (!seen.insert(&menu).second) return;
  visit(menu);
  for (MenuEntry& entry : menu.entries) {
    if (entry.submenu) walk(*entry.submenu, seen, visit);
  }
}

MenuEntry* findKey(Menu& menu, std::string_view key, unsigned modifiers, std::set<const Menu*>& seen) {
  if (!seen.insert(&menu).second) return nullptr;
  for (MenuEntry& entry : menu.entries) {
    if (!entry.separator && !entry.action.empty() && entry.key == key && entry.modifiers == modifiers) return &entry;
    if (entry.submenu) {
      if (MenuEntry* found = findKey(*entry.submenu, key, modifiers, seen)) return found;
    }
  }
  return nullptr;
}

}  // namespace

void ActionTarget::on(std::string action, std::function<void(MenuEntry&)> perform) {
  actions_[std::move(action)] = std::move(perform);
}

bool ActionTarget::respondsToAction(std::string_view action) const { return actions_.find(action) != actions_.end(); }

void ActionTarget::performAction(std::string_view action, MenuEntry& sender) {
  auto found = actions_.find(action);
  if (found != actions_.end() && found->second) found->second(sender);
}

MenuTarget* MenuValidator::targetFor(std::string_view action) const {
  if (action.empty() || !chain_) return nullptr;
  for (MenuTarget* target : chain_()) {
    if (target != nullptr && target->respondsToAction(action)) return target;
  }
  return nullptr;
}

bool MenuValidator::validate(MenuEntry& entry) const {
  if (entry.separator) {
    entry.enabled = false;
  } else if (entry.action.empty()) {
    entry.enabled = entry.submenu != nullptr;
  } else {
    MenuTarget* target = targetFor(entry.action);
    entry.enabled = target != nullptr && target->validateMenuEntry(entry);
  }
  return entry.enabled;
}

void MenuValidator::validateMenu(Menu& menu) const {
  // By index: a validation may not add entries, but must not trip us if the
  // menu is rebuilt under us.
  for (std::size_t i = 0; i < menu.entries.size(); ++i) validate(menu.entries[i]);
}

void MenuValidator::validateAll() const {
  std::set<const Menu*> seen;
  for (const auto& menu : model_.menus) {
    if (menu) walk(*menu, seen, [this](Menu& each) { validateMenu(each); });
  }
}

bool MenuValidator::perform(MenuEntry& entry) const {
  if (!validate(entry) || entry.action.empty()) return false;
  MenuTarget* target = targetFor(entry.action);
  if (target == nullptr) return false;
  // The action may rebuild the menu the entry lives in: act on a copy.
  MenuEntry sender = entry;
  target->performAction(sender.action, sender);
  return true;
}

bool MenuValidator::choose(std::string_view path) const {
  Menu* menu = model_.menuHolding(path);
  if (menu == nullptr) throw Error("no menu entry \"" + std::string(path) + "\"");
  validateMenu(*menu);
  MenuEntry* entry = model_.find(path);
  if (entry == nullptr || !entry->enabled) return false;
  return perform(*entry);
}

bool MenuValidator::performKeyEquivalent(std::string_view key, unsigned modifiers) const {
  if (key.empty()) return false;
  std::set<const Menu*> seen;
  for (const auto& menu : model_.menus) {
    if (!menu) continue;
    if (MenuEntry* entry = findKey(*menu, key, modifiers, seen)) return perform(*entry);
  }
  return false;
}

}  // namespace platform::ui
