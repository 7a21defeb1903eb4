// The application delegate's menu part (`VAppController`'s actions): the
// menu bar every window shows, the actions its items send (which window each
// opens and how, the reports, the searches, the bookmarks, printing), their
// validation, and the submenus the front window supplies.
//
//   AppMenus menus({toolkit, windows, executor, catalogue, openers});
//   window.setMenuBar(&menus.menuBar());
//   toolkit.choose("Search/OpenSearch");   // over the fake backend
//
// The responder chain of every menu bar: the front window controller's
// target (when it has one), then these actions. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "frontend/shell.h"
#include "platform/ui/menu_model.h"
#include "platform/ui/menu_validator.h"
#include "shell/menus/main_menu_model.h"
#include "shell/menus/window_openers.h"

namespace shell {

struct AppMenusServices {
  AppController& windows;
  CommandExecutor& executor;
  ResourceManager& catalogue;
  WindowOpeners& openers;
  BookmarkStore* bookmarks = nullptr;       // none: no bookmarks
  MorphologyService* morphology = nullptr;  // none: no tagged resources
  Localize localize{};
};

class AppMenus final : public platform::ui::MenuTarget, public MainMenu {
 public:
  explicit AppMenus(AppMenusServices services);
  AppMenus(const AppMenus&) = delete;
  AppMenus& operator=(const AppMenus&) = delete;

  platform::ui::MenuModel& model() { return model_; }
  platform::ui::MenuValidator& menuBar() override { return validator_; }

  // MenuTarget: the actions of the menu items.
  bool respondsToAction(std::string_view action) const override;
  bool validateMenuEntry(platform::ui::MenuEntry& entry) override;
  void performAction(std::string_view action, platform::ui::MenuEntry& sender) override;

  // MainMenu.
  void setPreviousSubmenu(std::shared_ptr<platform::ui::Menu> menu) override;
  void setNextSubmenu(std::shared_ptr<platform::ui::Menu> menu) override;
  void setBackSubmenu(std::shared_ptr<platform::ui::Menu> menu) override;
  void setForwardSubmenu(std::shared_ptr<platform::ui::Menu> menu) override;
  void setActiveIndexSubmenu(std::shared_ptr<platform::ui::Menu> menu) override;
  void setLinkSubmenu(std::shared_ptr<platform::ui::Menu> menu) override;
  void openSearchForResource(const std::string& resourceID, const std::string& term) override;
  void openSearchWithSearchTerm(const std::string& term) override;
  void openHomePage() override;
  void openInformationWindow() override;
  void openPreferences(const std::string& pane, const std::string& dataTypeTitle) override;

  // The search openers; an empty ID, language or term is none.
  void openBasicSearchForResource(const std::string& resourceID, const std::string& term = {});
  void openBibleSearchForResource(const std::string& resourceID, const std::string& term = {});
  void openMorphBibleSearchForResource(const std::string& resourceID, const std::string& language,
                                       const std::string& term = {});
  // Both must be given (null is none): a missing one is reported as
  // "Invalid parameter not satisfying: ..." and the dialog still opens.
  void openBasicSearchForResources(const std::vector<std::string>* resourceIDs, const std::string* groupName);
  void openBasicSearchForResources(const std::vector<std::string>& resourceIDs, const std::string& groupName) override {
    openBasicSearchForResources(&resourceIDs, &groupName);
  }
  // The dialog that fits the front window.
  void openSearch();
  // Makes and registers the home page without showing it; null while there
  // is none.
  frontend::WindowController* createHomePageController();
  // Prints the front window: a resource window through its text view's print
  // operation, a report window through its page; any other prints nothing.
  void print();
  // Closes every window of the application.
  void clearInterface();

  // Who runs the Favourites menu's entries (made after the menus); null for
  // none.
  void setFavourites(FavouritesMenu* favourites) { favourites_ = favourites; }

  // The morphology languages of the search menu, by action.
  static const std::map<std::string, std::string, std::less<>>& morphLanguages();

 private:
  using Action = void (AppMenus::*)(platform::ui::MenuEntry&);
  // The actions by menu: the windows', the reports' and searches', the
  // bookmarks' and favourites'.
  void buildActions();
  void buildWindowActions();
  void buildReportAndSearchActions();
  void buildBookmarkActions();
  void on(const char* action, std::function<void(platform::ui::MenuEntry&)> act);
  void simple(const char* action, std::function<void()> act);
  void setSubmenu(const char* path, std::shared_ptr<platform::ui::Menu> menu);
  void setSubmenuKeepingPlaceholder(const char* path, std::shared_ptr<platform::ui::Menu>& saved,
                                    std::shared_ptr<platform::ui::Menu> menu);
  bool hasMorphologyFor(const std::string& language);
  void runReport(const char* command);
  platform::ui::MenuTarget* frontTarget();

  AppMenusServices services_;
  BookmarkStore noBookmarks_;
  MorphologyService noMorphology_;
  FavouritesMenu* favourites_ = nullptr;
  platform::ui::MenuModel model_;
  platform::ui::MenuValidator validator_;
  std::map<std::string, std::function<void(platform::ui::MenuEntry&)>, std::less<>> actions_;
  std::shared_ptr<platform::ui::Menu> savedDummyActiveIndex_;
  std::shared_ptr<platform::ui::Menu> savedDummyLink_;
};

}  // namespace shell
