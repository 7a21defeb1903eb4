// The resource window's menu actions as the menu bar's responder chain
// reaches them while the window is in front.
#include <memory>
#include <string_view>

#include "platform/ui/menu_validator.h"
#include "reswindow/resource_controller.h"
#include "reswindow/resource_view.h"
#include "reswindow/resource_window_preferences.h"

namespace reswindow {

namespace {
constexpr std::string_view kActions[] = {"copy:", "performBack:", "performForward:", "performSetScale:",
                                         "toggleContentPane:"};
}  // namespace

class VResourceController::MenuFace final : public platform::ui::MenuTarget {
 public:
  explicit MenuFace(VResourceController& owner) : owner_(owner) {}

  bool respondsToAction(std::string_view action) const override {
    for (std::string_view known : kActions)
      if (action == known) return true;
    return false;
  }

  bool validateMenuEntry(platform::ui::MenuEntry& entry) override {
    if (owner_.hasSubstituteView()) return false;
    if (entry.action == "copy:") return owner_.textView_ && owner_.textView_->hasSelection();
    if (entry.action == "performBack:") return owner_.canPerformBack();
    if (entry.action == "performForward:") return owner_.canPerformForward();
    return true;
  }

  void performAction(std::string_view action, platform::ui::MenuEntry& sender) override {
    if (action == "copy:") {
      owner_.copy();
    } else if (action == "performBack:") {
      owner_.performBack();
    } else if (action == "performForward:") {
      owner_.performForward();
    } else if (action == "performSetScale:" && owner_.preferences_) {
      owner_.preferences_->performSetScale(sender.tag);
    } else if (action == "toggleContentPane:" && owner_.preferences_) {
      owner_.preferences_->toggleContentPane();
    }
  }

 private:
  VResourceController& owner_;
};

platform::ui::MenuTarget* VResourceController::menuTarget() {
  if (!menuFace_) menuFace_ = std::make_shared<MenuFace>(*this);
  return menuFace_.get();
}

}  // namespace reswindow
