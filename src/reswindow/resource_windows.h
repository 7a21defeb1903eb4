// The resource window's entry point in the program: makes resource window
// controllers whose neighbours are the program's own (the application
// delegate's registry, the resource catalogue and the command executor,
// found through the front end's registry when a window needs them).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "frontend/reswindow.h"
#include "platform/ui/menu_validator.h"

namespace platform {
class NotificationCenter;
class UserDefaults;
}  // namespace platform
namespace platform::ui {
class Toolkit;
}

namespace reswindow {

class ResourceMenuBar;
class DisplaySettingsTable;
class SharedDisplayColours;

class ProgramResourceWindows final : public ResourceWindows {
 public:
  ProgramResourceWindows(platform::ui::Toolkit& toolkit, const platform::UserDefaults& defaults,
                         platform::NotificationCenter& notifications);
  ~ProgramResourceWindows() override;
  ProgramResourceWindows(const ProgramResourceWindows&) = delete;
  ProgramResourceWindows& operator=(const ProgramResourceWindows&) = delete;

  std::shared_ptr<ResourceController> makeResourceController() override;
  // A tip or pop-up window over the registered application object's pages.
  std::unique_ptr<TooltipWindow> makeTooltipWindow(TooltipForm form) override;

  // Where the windows' Set Bookmark and Add to Favorites go: the program's
  // bookmarks and favourites. Unset: nowhere.
  struct UserPlaces {
    std::function<void(int tag, const std::string& title, const std::string& command)> setBookmark;
    std::function<void(const std::string& title, const std::string& command)> addFavorite;
  };
  void setUserPlaces(UserPlaces places) { places_ = std::move(places); }

  struct Records;

 private:
  platform::ui::Toolkit& toolkit_;
  const platform::UserDefaults& defaults_;
  platform::NotificationCenter& notifications_;
  std::unique_ptr<Records> records_;
  // The application menu bar the main window hands its menus to.
  std::unique_ptr<ResourceMenuBar> menuBar_;
  // The user's "DisplaySettings" and the drawing layer's shared colours
  // that every window's display applies them to; each display sets its own
  // title's script fonts.
  std::unique_ptr<DisplaySettingsTable> displaySettings_;
  std::unique_ptr<SharedDisplayColours> displayColours_;
  UserPlaces places_;
  // The application's menu actions in a context menu's chain, as the menu
  // bar's chain finds them ("openInformationWindowContextual:").
  class ApplicationTarget final : public platform::ui::MenuTarget {
   public:
    bool respondsToAction(std::string_view action) const override { return target(action) != nullptr; }
    bool validateMenuEntry(platform::ui::MenuEntry& entry) override {
      platform::ui::MenuTarget* found = target(entry.action);
      return found != nullptr && found->validateMenuEntry(entry);
    }
    void performAction(std::string_view action, platform::ui::MenuEntry& sender) override {
      if (platform::ui::MenuTarget* found = target(action)) found->performAction(action, sender);
    }

   private:
    platform::ui::MenuTarget* target(std::string_view action) const;
  };
  ApplicationTarget applicationTarget_;
};

}  // namespace reswindow
