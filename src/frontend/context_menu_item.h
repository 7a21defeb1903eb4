// A menu item that carries data (`VContextMenuItem`): context menus of
// resource and report windows put the reference or data of the clicked place
// in it, and the item's action receives it: a function of its own, or an
// action sent through the window's responder chain, whose target reads the
// entry's data.
//
//   VContextMenuItem item("Copy Reference", [](const std::any& ref) { copy(std::any_cast<Ref>(ref)); }, "");
//   item.setRefData(clickedRef);
//   menu.push_back(item.menuItem("copyReference"));
//
//   VContextMenuItem wordLink("Execute WordLink", "performReferenceWordlink:");
//   wordLink.setRefData(record);
//   submenu->entries.push_back(wordLink.menuEntry("executeWordLink"));
#pragma once

#include <any>
#include <functional>
#include <string>
#include <utility>

#include "platform/ui/layout.h"
#include "platform/ui/menu_model.h"

namespace shell {

class VContextMenuItem {
 public:
  using Action = std::function<void(const std::any& refData)>;

  // No data until setRefData.
  VContextMenuItem(std::string title, Action action, std::string keyEquivalent)
      : title_(std::move(title)), action_(std::move(action)), keyEquivalent_(std::move(keyEquivalent)) {}
  // An item whose action ("copy:") goes through the responder chain.
  VContextMenuItem(std::string title, std::string selector, std::string keyEquivalent = {})
      : title_(std::move(title)), keyEquivalent_(std::move(keyEquivalent)), selector_(std::move(selector)) {}

  const std::string& title() const { return title_; }
  const std::string& keyEquivalent() const { return keyEquivalent_; }
  const std::string& selector() const { return selector_; }
  const std::any& refData() const { return refData_; }
  void setRefData(std::any data) { refData_ = std::move(data); }

  // The toolkit's item; choosing it calls the action with the data held now.
  platform::ui::MenuItem menuItem(std::string identifier) const {
    return {std::move(identifier), title_, [action = action_, data = refData_] {
              if (action) action(data);
            }};
  }

  // The menu model's entry: the selector and the data held now.
  platform::ui::MenuEntry menuEntry(std::string identifier, int tag = 0) const {
    platform::ui::MenuEntry entry = platform::ui::MenuEntry::item(std::move(identifier), title_, selector_, keyEquivalent_,
                                                                  platform::ui::kKeyCommand, tag);
    entry.refData = refData_;
    return entry;
  }

 private:
  std::string title_;
  Action action_;
  std::string keyEquivalent_;
  std::string selector_;
  std::any refData_;
};

}  // namespace shell
