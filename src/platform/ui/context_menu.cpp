/*
 * Wraps a single menu tree in a model of its own, so that the validator can check, find and run
 * its entries. Validation and description both walk the tree depth first, each with a set of the
 * menus already visited.
 */
#include "platform/ui/context_menu.h"

#include <set>
#include <utility>

#include "platform/error.h"

namespace platform::ui {
namespace {

void validateTree(const MenuValidator& validator, Menu& menu, std::set<const Menu*>& seen) {
  // A menu reached twice is handled once, which also ends the recursion if a submenu leads back to
  // its parent.
  if (!seen.insert(&menu).second) return;
  validator.validateMenu(menu);
  for (MenuEntry& entry : menu.entries) {
    if (entry.submenu) validateTree(validator, *entry.submenu, seen);
  }
}

void describeTree(const Menu& menu, int depth, std::set<const Menu*>& seen, std::string& out) {
  if (!seen.insert(&menu).second) return;
  for (const MenuEntry& entry : menu.entries) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    if (entry.separator) {
      out += "-\n";
      continue;
    }
    out += entry.title;
    if (!entry.enabled) out += " (disabled)";
    out += '\n';
    if (entry.submenu) describeTree(*entry.submenu, depth + 1, seen, out);
  }
}

}  // namespace

// A null menu is replaced by an empty one, so menu_ can always be dereferenced.
ContextMenu::ContextMenu(std::shared_ptr<Menu> menu, MenuValidator::Chain chain)
    : menu_(menu ? std::move(menu) : Menu::make("contextMenu", "", {})), validator_(model_, std::move(chain)) {
  model_.menus.push_back(menu_);
}

void ContextMenu::validate() {
  std::set<const Menu*> seen;
  validateTree(validator_, *menu_, seen);
}

bool ContextMenu::perform(MenuEntry& entry) { return validator_.perform(entry); }

bool ContextMenu::choose(std::string_view path) {
  // Model paths start at the root menu: under "contextMenu", "a/b" is looked up as
  // "contextMenu/a/b".
  const std::string full = menu_->identifier + "/" + std::string(path);
  if (model_.find(full) == nullptr) throw Error("no context menu entry \"" + std::string(path) + "\"");
  return validator_.choose(full);
}

std::string ContextMenu::describe(const Menu& menu) {
  std::string out;
  std::set<const Menu*> seen;
  describeTree(menu, 0, seen, out);
  return out;
}

}  // namespace platform::ui
