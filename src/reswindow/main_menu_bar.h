// The application menu bar's six window slots over the registered main menu:
// each window menu handed in becomes a toolkit menu whose items send their
// actions through the menu bar's responder chain (the main window's menu
// target takes them); null gives the slot back its placeholder.
#pragma once

#include <memory>

#include "reswindow/resource_controller.h"

namespace platform::ui {
struct Menu;
}

namespace reswindow {

// The toolkit form of a window menu; items are "item0", "item1", ...
std::shared_ptr<platform::ui::Menu> MakeToolkitMenu(const ResourceMenu& menu);

// Hands the menus to the main menu registered at the time of each call;
// nothing while none is.
class MainMenuBar final : public ResourceMenuBar {
 public:
  void setPreviousSubmenu(const ResourceMenu* menu) override;
  void setNextSubmenu(const ResourceMenu* menu) override;
  void setActiveIndexSubmenu(const ResourceMenu* menu) override;
  void setLinkSubmenu(const ResourceMenu* menu) override;
  void setBackSubmenu(const ResourceMenu* menu) override;
  void setForwardSubmenu(const ResourceMenu* menu) override;
};

}  // namespace reswindow
