// The parts of start-up that the shell's own windows fill: the progress panel
// of long jobs (for the command executor), the application object of pages
// with the bridge (PageParts), the application's menus and their openers
// (registered as shell::MainMenu), the main toolbar, the about window, the
// command injector and the web views' URL schemes. Openers of windows that
// come later log
// that they are not yet available.
//
//   app::ShellParts later(toolkit, defaults, Folders::systemData() / "MainToolbar");
//   app::runProgram(name, options, {toolkit, defaults, notifications, later});
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/later_parts.h"
#include "app/page_parts.h"
#include "app/registered_morphology.h"
#include "shell/menus/window_openers.h"
#include "shell/util/help_system.h"

namespace platform {
class GioMountWatch;
class MediaMonitor;
class NotificationCenter;
class UserDefaults;
}  // namespace platform
namespace platform::ui {
class Toolkit;
}
namespace frontend {
template <class Interface>
class Registration;
}
namespace shell {
class AboutWindow;
class AddFavouriteDialog;
class AppMenus;
class CommandInjector;
class MainMenu;
class MainToolbar;
class OrganizeFavouritesDialog;
class RemovableMediaWatch;
class SystemProgressPanel;
class VBookmarkController;
class VFavouriteController;
class VResourceInstallerController;
class VResourceManager;
class VPreferenceController;
class VTipController;
class VWorkspaceController;
class PreferenceWorkspaces;
class PreferenceCatalogue;
class PreferenceWordLink;
}  // namespace shell
namespace shell::urls {
class CatalogueUrlSources;
}
namespace bridge {
class VWordLinkHandler;
class WordLinkHandler;
}  // namespace bridge
namespace searchui {
class Collections;
class VCollections;
}  // namespace searchui

namespace app {

class NewsParts;
class ProgramWorkspaceWindows;

class ShellParts final : public LaterParts, public shell::WindowOpeners {
 public:
  // Without a centre of its own the tips post on the process's default one.
  ShellParts(platform::ui::Toolkit& toolkit, platform::UserDefaults& defaults, std::filesystem::path toolbarImages,
             platform::NotificationCenter* notifications = nullptr);
  ~ShellParts() override;
  ShellParts(const ShellParts&) = delete;
  ShellParts& operator=(const ShellParts&) = delete;

  // LaterParts.
  shell::SystemProgress* systemProgress() override;
  // The web views' URL schemes, over the shell's handlers (step 6), and
  // their printed backgrounds (step 21).
  void registerUrlProtocols() override;
  void setWebViewsPrintBackgrounds() override;
  // The application object of pages and the bridge (PageParts).
  void makeApplicationObject(const std::function<void(const char*)>& status) override;
  void releaseApplicationObject() override;
  // Step 11: the WordLink handler over the registered catalogue, registered
  // as bridge::WordLinkHandler (one registered already, as a test's, is
  // kept); it observes the catalogue's changes on this centre.
  void makeWordLinkHandler(const std::function<void(const char*)>& status) override;
  shell::VTipController* tipController() override { return tips_.get(); }
  shell::WindowOpeners* windowOpeners() override { return this; }
  void makeTipController(platform::ViewRect availableScreenFrame) override;
  // Step 9: the news feeds (NewsParts), registered as shell::NewsFeeds.
  void loadRSSFeeds() override;
  void initializeMainToolbar() override;
  void initializeAboutWindow() override;
  void showLoggingEnabledField() override;
  void positionMainToolbar() override;
  // Step 12: the store of the user's collections, read from
  // Folders::userData()/Collections and registered as searchui::Collections.
  void makeCollections() override;
  // Step 15: the favourites, read once, and their menu; the workspaces of
  // Folders::userData()/Workspaces with the recent menu.
  void makeFavourites() override;
  void makeWorkspaces() override;
  // Step 16: removable media mounted from now on offer the installer.
  void watchRemovableMedia(shell::VResourceManager* catalogue) override;
  // Step 19's "Load Workspace:".
  void openDefaultWorkspace() override;
  void openMainToolbar() override;
  void openHomePage() override;
  // The home page report, made through the report windows.
  std::shared_ptr<frontend::WindowController> makeHomePage() override;
  // My Library and the define collections window of the registered
  // search windows.
  void openMyLibrary() override;
  void openDefineCollections() override;
  // The basic, Bible and morphological searches go to the registered search
  // windows' dialogs.
  void openSearchDialog(const shell::SearchRequest& request) override;
  // The browsers of the registered search windows, with the typed text.
  void openReferenceBrowser(const std::string& reference = {}) override;
  void openTopicBrowser(const std::string& reference = {}) override;
  // The one information window of the reports, shown and made key.
  void openInformationWindow() override;
  // Through the report windows' pages: a print report for a resource
  // window, the page itself for a report window.
  void printResourceWindow(reswindow::ResourceController& window) override;
  void printReportWindow(frontend::WindowController& report) override;

  // WindowOpeners: the shell's own panels.
  void openAboutWindow() override;
  void openCommandInjector() override;
  // The one data type tester, made at the first request.
  void openDataTypeTester() override;
  // The one resource installer, made at the first request.
  void openResourceInstaller() override;
  // The one Organize Favorites dialog, made at the first request.
  void openOrganizeFavorites() override;
  // The one Alerts window, made at the first request (after step 9).
  void openAlertsWindow() override;
  // The one preferences window, made at the first request once the
  // catalogue and WordLink are up.
  void openPreferences(const std::string& pane = {}, const std::string& dataTypeTitle = {}) override;
  void toggleMainToolbar() override;
  // Close All: hides the shell's panels, My Library and the browsers.
  void closeShellWindows() override;
  void workspaceAction(const std::string& action, const std::string& title) override;
  void quit() override;

  // A window's bookmark (1 to 9) and favourite; nothing before the stores
  // are made.
  void setBookmark(int tag, const std::string& title, const std::string& command);
  void addFavorite(const std::string& title, const std::string& command);

  shell::AppMenus* menus() const { return menus_.get(); }
  shell::VFavouriteController* favourites() const { return favourites_.get(); }
  shell::VWorkspaceController* workspaces() const { return workspaces_.get(); }
  shell::VResourceInstallerController* resourceInstaller() const { return installer_.get(); }
  platform::MediaMonitor* mediaMonitor() const { return media_.get(); }
  shell::VBookmarkController* bookmarks() const { return bookmarks_.get(); }
  shell::VPreferenceController* preferences() const { return preferences_.get(); }
  shell::MainToolbar* mainToolbar() const { return toolbar_.get(); }
  PageParts& pages() { return pages_; }
  searchui::VCollections* collections() const { return collections_.get(); }

 private:
  void makeMenus();

  platform::ui::Toolkit& toolkit_;
  platform::UserDefaults& defaults_;
  platform::NotificationCenter& notifications_;
  std::filesystem::path toolbarImages_;
  PageParts pages_;
  std::shared_ptr<bridge::VWordLinkHandler> wordLink_;
  std::unique_ptr<frontend::Registration<bridge::WordLinkHandler>> wordLinkRegistration_;
  RegisteredMorphology morphology_;
  std::unique_ptr<shell::SystemProgressPanel> progress_;
  // Before the menus, which read the slots.
  std::unique_ptr<shell::VBookmarkController> bookmarks_;
  std::unique_ptr<shell::AppMenus> menus_;
  std::unique_ptr<frontend::Registration<shell::MainMenu>> menusRegistration_;
  std::unique_ptr<shell::VFavouriteController> favourites_;
  std::unique_ptr<shell::AddFavouriteDialog> addFavourite_;
  std::unique_ptr<shell::OrganizeFavouritesDialog> organizeFavourites_;
  std::unique_ptr<ProgramWorkspaceWindows> workspaceWindows_;
  std::unique_ptr<shell::VWorkspaceController> workspaces_;
  // No help book is installed yet: requests are logged.
  shell::HelpSystem help_;
  std::unique_ptr<shell::MainToolbar> toolbar_;
  std::unique_ptr<shell::AboutWindow> about_;
  std::unique_ptr<shell::CommandInjector> injector_;
  std::shared_ptr<shell::urls::CatalogueUrlSources> urlSources_;
  std::unique_ptr<shell::VTipController> tips_;
  std::unique_ptr<searchui::VCollections> collections_;
  std::unique_ptr<frontend::Registration<searchui::Collections>> collectionsRegistration_;
  shell::VResourceManager* catalogue_ = nullptr;
  std::unique_ptr<platform::MediaMonitor> media_;
  std::unique_ptr<platform::GioMountWatch> mountWatch_;
  std::unique_ptr<shell::RemovableMediaWatch> mediaWatch_;
  std::unique_ptr<shell::VResourceInstallerController> installer_;
  std::unique_ptr<shell::PreferenceCatalogue> preferenceCatalogue_;
  std::unique_ptr<shell::PreferenceWordLink> preferenceWordLink_;
  std::unique_ptr<shell::PreferenceWorkspaces> preferenceWorkspaces_;
  std::unique_ptr<shell::VPreferenceController> preferences_;
  std::unique_ptr<NewsParts> news_;
};

}  // namespace app
