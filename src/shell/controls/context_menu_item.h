// A menu item that carries data (`VContextMenuItem`): context menus of
// resource and report windows put the reference or data of the clicked place
// in it, and the item's action receives it.
//
//   VContextMenuItem item("Copy Reference", [](const std::any& ref) { copy(std::any_cast<Ref>(ref)); }, "");
//   item.setRefData(clickedRef);
//   menu.push_back(item.menuItem("copyReference"));
#pragma once

#include <any>
#include <functional>
#include <string>
#include <utility>

#include "platform/ui/layout.h"

namespace shell {

class VContextMenuItem {
 public:
  using Action = std::function<void(const std::any& refData)>;

  // No data until setRefData.
  VContextMenuItem(std::string title, Action action, std::string keyEquivalent)
      : title_(std::move(title)), action_(std::move(action)), keyEquivalent_(std::move(keyEquivalent)) {}

  const std::string& title() const { return title_; }
  const std::string& keyEquivalent() const { return keyEquivalent_; }
  const std::any& refData() const { return refData_; }
  void setRefData(std::any data) { refData_ = std::move(data); }

  // The toolkit's item; choosing it calls the action with the data held now.
  platform::ui::MenuItem menuItem(std::string identifier) const {
    return {std::move(identifier), title_, [action = action_, data = refData_] {
              if (action) action(data);
            }};
  }

 private:
  std::string title_;
  Action action_;
  std::string keyEquivalent_;
  std::any refData_;
};

}  // namespace shell
