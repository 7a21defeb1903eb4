#include "app/shell_parts.h"

#include <utility>

#include "app/news_parts.h"
#include "app/workspace_windows.h"
#include "bridge/application.h"
#include "bridge/wordlink/wordlink_data_type.h"
#include "bridge/wordlink/wordlink_data_types.h"
#include "bridge/wordlink/wordlink_handler.h"
#include "frontend/registry.h"
#include "frontend/reports.h"
#include "platform/folders.h"
#include "platform/http.h"
#include "platform/media_monitor.h"
#include "platform/notification_center.h"
#include "platform/ui/application.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/window.h"
#include "searchui/agent/search_agent.h"
#include "searchui/collections/collections.h"
#include "shell/bookmarks/bookmark_controller.h"
#include "shell/favourites/add_favourite_dialog.h"
#include "shell/favourites/favourite_controller.h"
#include "shell/favourites/organize_favourites_dialog.h"
#include "shell/installer/installer_controller.h"
#include "shell/menus/app_menus.h"
#include "shell/panels/about_window.h"
#include "shell/panels/command_injector.h"
#include "shell/panels/data_type_tester.h"
#include "shell/panels/main_toolbar.h"
#include "shell/panels/system_progress_panel.h"
#include "shell/preferences/preference_controller.h"
#include "shell/resources/removable_media_watch.h"
#include "shell/resources/resource_manager.h"
#include "shell/tips/tip_controller.h"
#include "shell/urls/url_handlers.h"
#include "shell/workspaces/workspace_controller.h"

#ifndef VESTAMAR_VERSION
#define VESTAMAR_VERSION ""
#endif

namespace app {

namespace {

// WordLink's data types as the preferences window edits them.
class HandlerPreferences final : public shell::PreferenceWordLink {
 public:
  explicit HandlerPreferences(bridge::VWordLinkHandler& handler) : handler_(handler) {}
  std::vector<bridge::WordLinkDataType> sortedDataTypes() override { return handler_.sortedDataTypes(); }
  std::optional<std::string> defaultBibleResourceID() override { return handler_.defaultBibleResourceID(); }
  void setDefaultBibleResourceID(const std::string& resourceID) override {
    handler_.setDefaultBibleResourceID(resourceID);
  }
  void editVerbs(const std::string& name, shell::VerbEdit edit, std::size_t index) override {
    for (const auto& type : handler_.dataTypes().sortedDataTypes()) {
      if (type->name() != name) continue;
      const auto orders = type->orders();
      const std::size_t promoted = orders->userPromotedVerbOrder.size();
      const std::size_t verbs = orders->defaultVerbOrder.size();
      switch (edit) {
        case shell::VerbEdit::kMoveUp:
          if (index > 0 && index < promoted) type->increasePriorityOfVerbAtIndex(index);
          break;
        case shell::VerbEdit::kMoveDown:
          if (index + 1 < promoted) type->decreasePriorityOfVerbAtIndex(index);
          break;
        case shell::VerbEdit::kRemovePromoted:
          if (index < promoted) type->removeVerbAtUserPromotedIndex(index);
          break;
        case shell::VerbEdit::kPromote:
          if (index < verbs) type->promoteVerbAtDefaultIndex(index);
          break;
        case shell::VerbEdit::kEnable:
          if (index < verbs) type->enableDefaultVerbAtIndex(index);
          break;
        case shell::VerbEdit::kDisable:
          if (index < verbs) type->disableDefaultVerbAtIndex(index);
          break;
        case shell::VerbEdit::kEnableAll:
          type->enableAllDefaultVerbs();
          break;
        case shell::VerbEdit::kDisableAll:
          type->disableAllDefaultVerbs();
          break;
      }
      return;
    }
  }

 private:
  bridge::VWordLinkHandler& handler_;
};

}  // namespace

ShellParts::ShellParts(platform::ui::Toolkit& toolkit, platform::UserDefaults& defaults,
                       std::filesystem::path toolbarImages, platform::NotificationCenter* notifications)
    : toolkit_(toolkit),
      defaults_(defaults),
      notifications_(notifications != nullptr ? *notifications : platform::NotificationCenter::defaultCenter()),
      toolbarImages_(std::move(toolbarImages)),
      pages_(toolkit.loop(), defaults),
      progress_(std::make_unique<shell::SystemProgressPanel>(toolkit)) {}

ShellParts::~ShellParts() {
  // Its downloads are cancelled and joined while the tips panel stands.
  news_.reset();
  preferences_.reset();
  wordLinkRegistration_.reset();
  if (wordLink_) wordLink_->stopObserving();
  wordLink_.reset();
  // The media workers are cancelled and joined while the tips panel they
  // may report to still stands; the watch first, as it asks the installer.
  mediaWatch_.reset();
  installer_.reset();
  mountWatch_.reset();
  media_.reset();
  collectionsRegistration_.reset();
  collections_.reset();
  tips_.reset();
  injector_.reset();
  shell::VDataTypeTester::releaseSharedInstance();
  about_.reset();
  toolbar_.reset();
  workspaces_.reset();
  workspaceWindows_.reset();
  if (menus_) menus_->setFavourites(nullptr);
  organizeFavourites_.reset();
  addFavourite_.reset();
  favourites_.reset();
  menusRegistration_.reset();
  menus_.reset();
}

shell::SystemProgress* ShellParts::systemProgress() { return progress_.get(); }

void ShellParts::makeApplicationObject(const std::function<void(const char*)>& status) {
  pages_.makeApplicationObject(status);
  if (searchui::VSearchWindows* windows = pages_.searchWindows())
    windows->setDialogServices({toolkit_, defaults_, notifications_, &help_});
}

void ShellParts::releaseApplicationObject() { pages_.releaseApplicationObject(); }

void ShellParts::makeWordLinkHandler(const std::function<void(const char*)>& status) {
  if (wordLink_ || frontend::isRegistered<bridge::WordLinkHandler>()) return;
  shell::ResourceManager* catalogue =
      frontend::isRegistered<shell::ResourceManager>() ? &frontend::implementation<shell::ResourceManager>() : nullptr;
  wordLink_ = bridge::VWordLinkHandler::create(
      bridge::WordLinkHandlerServices::standard(catalogue, &notifications_, [&status](const std::string& text) {
        if (status) status(text.c_str());
      }));
  wordLink_->forgetSplash();
  wordLinkRegistration_ = std::make_unique<frontend::Registration<bridge::WordLinkHandler>>(*wordLink_);
}

void ShellParts::makeMenus() {
  if (menus_) return;
  // From step 14 the executor, the catalogue and the window registry are
  // registered.
  bookmarks_ = std::make_unique<shell::VBookmarkController>();
  menus_ = std::make_unique<shell::AppMenus>(shell::AppMenusServices{
      frontend::implementation<shell::AppController>(), frontend::implementation<shell::CommandExecutor>(),
      frontend::implementation<shell::ResourceManager>(), *this, bookmarks_.get(), &morphology_});
  menusRegistration_ = std::make_unique<frontend::Registration<shell::MainMenu>>(*menus_);
}

void ShellParts::registerUrlProtocols() {
  // Workers serve requests through their own reference: a request still in
  // flight at the end keeps the sources alive.
  urlSources_ = std::make_shared<shell::urls::CatalogueUrlSources>(defaults_);
  toolkit_.registerUrlSchemes(
      [sources = urlSources_](std::string_view uri) { return shell::urls::serveUri(uri, *sources); });
}

void ShellParts::setWebViewsPrintBackgrounds() { toolkit_.setWebViewsPrintBackgrounds(); }

// Step 8: the executor is registered (step 7).
void ShellParts::makeTipController(platform::ViewRect availableScreenFrame) {
  if (tips_) return;
  tips_ = std::make_unique<shell::VTipController>(
      shell::TipControllerServices{toolkit_, defaults_, notifications_, availableScreenFrame,
                                   frontend::implementation<shell::CommandExecutor>(), *this});
}

void ShellParts::loadRSSFeeds() {
  if (!news_)
    news_ = std::make_unique<NewsParts>(
        NewsPartsServices{toolkit_, defaults_, notifications_, &help_, [this] { return tips_.get(); }});
  news_->loadRSSFeeds();
}

void ShellParts::openAlertsWindow() {
  if (!news_) {
    WindowOpeners::openAlertsWindow();
    return;
  }
  news_->openAlertsWindow();
}

void ShellParts::initializeMainToolbar() {
  makeMenus();
  toolbar_ = std::make_unique<shell::MainToolbar>(shell::MainToolbarServices{
      toolkit_, defaults_, toolbarImages_,
      [this](std::string_view action) {
        platform::ui::MenuEntry sender;
        sender.action = std::string(action);
        if (menus_->respondsToAction(action)) menus_->performAction(action, sender);
      },
      [this](const std::string& title) {
        if (platform::ui::MenuEntry* entry = menus_->model().find(shell::menu_paths::kToggleMainToolbar)) {
          entry->title = title;
        }
      },
      [] {
        if (frontend::isRegistered<shell::AppController>())
          frontend::implementation<shell::AppController>().scheduleUpdateAvailableScreenFrame();
      }});
  toolbar_->initializeMainToolbar();
}

void ShellParts::positionMainToolbar() {
  if (toolbar_) toolbar_->positionMainToolbar();
}

void ShellParts::showLoggingEnabledField() {
  if (about_) about_->setLoggingEnabledShown(true);
}

void ShellParts::initializeAboutWindow() {
  about_ = std::make_unique<shell::AboutWindow>(
      shell::AboutWindowServices{toolkit_, frontend::implementation<shell::CommandExecutor>(), VESTAMAR_VERSION});
  about_->initializeAboutWindow();
}

void ShellParts::makeFavourites() {
  makeMenus();
  if (favourites_) return;
  favourites_ = std::make_unique<shell::VFavouriteController>(menus_->model(), [](const std::string& command) {
    frontend::implementation<shell::CommandExecutor>().executeCommandString(command);
  });
  menus_->setFavourites(favourites_.get());
}

void ShellParts::makeWorkspaces() {
  makeMenus();
  if (workspaces_) return;
  workspaceWindows_ = std::make_unique<ProgramWorkspaceWindows>(*menus_);
  workspaces_ = std::make_unique<shell::VWorkspaceController>(
      shell::WorkspaceServices{toolkit_, defaults_, notifications_, *workspaceWindows_,
                               platform::Folders::userData() / "Workspaces", &menus_->model(), &help_});
}

void ShellParts::openDefaultWorkspace() {
  if (workspaces_) workspaces_->openDefaultWorkspace();
}

void ShellParts::workspaceAction(const std::string& action, const std::string& title) {
  if (workspaces_)
    workspaces_->workspaceAction(action, title);
  else
    WindowOpeners::workspaceAction(action, title);
}

void ShellParts::makeCollections() {
  if (collections_) return;
  collections_ = std::make_unique<searchui::VCollections>(
      searchui::CollectionsServices{toolkit_, notifications_, platform::Folders::userData() / "Collections"});
  collectionsRegistration_ = std::make_unique<frontend::Registration<searchui::Collections>>(*collections_);
}

void ShellParts::setBookmark(int tag, const std::string& title, const std::string& command) {
  if (bookmarks_) bookmarks_->setBookmarkWithTag(tag, title, command);
}

void ShellParts::addFavorite(const std::string& title, const std::string& command) {
  if (!favourites_) return;
  if (!addFavourite_)
    addFavourite_ = std::make_unique<shell::AddFavouriteDialog>(toolkit_, *favourites_, &help_, &defaults_);
  addFavourite_->addFavorite(title, command);
}

void ShellParts::openOrganizeFavorites() {
  if (!favourites_) return;
  if (!organizeFavourites_)
    organizeFavourites_ = std::make_unique<shell::OrganizeFavouritesDialog>(toolkit_, *favourites_, &help_, &defaults_);
  organizeFavourites_->openOrganizeFavoritesDialog();
}

void ShellParts::openMainToolbar() {
  if (toolbar_) toolbar_->openMainToolbar();
}

void ShellParts::openHomePage() {
  if (menus_) menus_->openHomePage();
}

std::shared_ptr<frontend::WindowController> ShellParts::makeHomePage() {
  reports::Reports* reports =
      frontend::isRegistered<reports::Reports>() ? &frontend::implementation<reports::Reports>() : nullptr;
  bridge::Application* application =
      frontend::isRegistered<bridge::Application>() ? &frontend::implementation<bridge::Application>() : nullptr;
  if (reports == nullptr || application == nullptr) return WindowOpeners::makeHomePage();
  std::shared_ptr<frontend::WindowController> page =
      reports->makeReportWindowController("VHomePage", application->makeReport("HomePageWYQ", "HomePage/HomePage.html"),
                                          shell::VVestamarParameters("report|name=HomePageWYQ"), 2);
  return page ? page : WindowOpeners::makeHomePage();
}

void ShellParts::openMyLibrary() {
  if (!frontend::isRegistered<searchui::SearchWindows>() ||
      !frontend::implementation<searchui::SearchWindows>().openMyLibrary())
    WindowOpeners::openMyLibrary();
}

void ShellParts::openDefineCollections() {
  if (!frontend::isRegistered<searchui::SearchWindows>() ||
      !frontend::implementation<searchui::SearchWindows>().openDefineCollections())
    WindowOpeners::openDefineCollections();
}

void ShellParts::openSearchDialog(const shell::SearchRequest& request) {
  if (request.dialog == shell::SearchRequest::Dialog::kBasic && frontend::isRegistered<searchui::SearchWindows>()) {
    searchui::SearchWindows& windows = frontend::implementation<searchui::SearchWindows>();
    const bool group = !request.groupName.empty() || !request.resources.empty();
    if (group ? windows.openBasicSearchForGroup(request.resources, request.groupName)
              : windows.openBasicSearch(request.resourceID, request.term))
      return;
  }
  if (request.dialog == shell::SearchRequest::Dialog::kBible && frontend::isRegistered<searchui::SearchWindows>() &&
      frontend::implementation<searchui::SearchWindows>().openBibleSearch(request.resourceID, request.term))
    return;
  if (request.dialog == shell::SearchRequest::Dialog::kMorph && frontend::isRegistered<searchui::SearchWindows>() &&
      frontend::implementation<searchui::SearchWindows>().openMorphBibleSearch(request.resourceID, request.language,
                                                                               request.term))
    return;
  WindowOpeners::openSearchDialog(request);
}

void ShellParts::openReferenceBrowser(const std::string& reference) {
  if (frontend::isRegistered<searchui::SearchWindows>() &&
      frontend::implementation<searchui::SearchWindows>().openReferenceBrowser(reference))
    return;
  WindowOpeners::openReferenceBrowser(reference);
}

void ShellParts::openTopicBrowser(const std::string& reference) {
  if (frontend::isRegistered<searchui::SearchWindows>() &&
      frontend::implementation<searchui::SearchWindows>().openTopicBrowser(reference))
    return;
  WindowOpeners::openTopicBrowser(reference);
}

void ShellParts::openInformationWindow() {
  reports::InformationWindow* information = frontend::isRegistered<reports::Reports>()
                                                ? frontend::implementation<reports::Reports>().informationWindow()
                                                : nullptr;
  if (information == nullptr) {
    WindowOpeners::openInformationWindow();
    return;
  }
  information->showWindow();
}

void ShellParts::printResourceWindow(reswindow::ResourceController& window) {
  reports::Reports* reports =
      frontend::isRegistered<reports::Reports>() ? &frontend::implementation<reports::Reports>() : nullptr;
  if (reports == nullptr || !reports->printResourceWindow(window)) WindowOpeners::printResourceWindow(window);
}

void ShellParts::printReportWindow(frontend::WindowController& report) {
  reports::Reports* reports =
      frontend::isRegistered<reports::Reports>() ? &frontend::implementation<reports::Reports>() : nullptr;
  if (reports == nullptr || !reports->printReportWindow(report)) WindowOpeners::printReportWindow(report);
}

void ShellParts::openAboutWindow() {
  if (about_) about_->openAboutWindow();
}

void ShellParts::openCommandInjector() {
  if (!injector_) {
    injector_ = std::make_unique<shell::CommandInjector>(toolkit_, frontend::implementation<shell::CommandExecutor>());
  }
  injector_->bringWindowToFront();
}

void ShellParts::toggleMainToolbar() {
  if (toolbar_) toolbar_->toggleMainToolbar();
}

void ShellParts::openDataTypeTester() { shell::VDataTypeTester::sharedInstance(toolkit_).bringWindowToFront(); }

void ShellParts::closeShellWindows() {
  if (toolbar_ && toolbar_->window() != nullptr && toolbar_->window()->isVisible()) toolbar_->toggleMainToolbar();
  if (about_ && about_->window() != nullptr) about_->window()->hide();
  if (injector_ && injector_->window() != nullptr) injector_->window()->hide();
  if (auto* tester = shell::VDataTypeTester::existingInstance()) tester->window()->hide();
  if (preferences_) preferences_->window()->hide();
  if (tips_) tips_->panel().hide();
  app::hideLibraryWindows();
}

void ShellParts::watchRemovableMedia(shell::VResourceManager* catalogue) {
  catalogue_ = catalogue;
  if (catalogue_ == nullptr || media_) return;
  media_ = std::make_unique<platform::MediaMonitor>(platform::MediaMonitor::programSystemRoot());
  mountWatch_ = std::make_unique<platform::GioMountWatch>(*media_);
  mediaWatch_ = std::make_unique<shell::RemovableMediaWatch>(
      shell::RemovableMediaWatchServices{*media_, frontend::implementation<shell::CommandExecutor>(),
                                         [this] { return installer_ && installer_->isVisible(); },
                                         [this] {
                                           if (installer_) installer_->scanRemovableMedia();
                                         }});
}

void ShellParts::openResourceInstaller() {
  if (catalogue_ == nullptr || !media_) {
    WindowOpeners::openResourceInstaller();
    return;
  }
  if (!installer_) {
    shell::ResourceInstallerServices services{toolkit_,
                                              defaults_,
                                              notifications_,
                                              *catalogue_,
                                              *media_,
                                              [this](const std::string& title, const std::string& text) {
                                                if (tips_)
                                                  tips_->queueTipMessage(title, {shell::TextRun{text}}, std::nullopt);
                                              },
                                              [this] { openPreferences(); },
                                              [this] { quit(); },
                                              platform::Folders::systemData() / "Installer",
                                              {},
                                              {},
                                              nullptr,
                                              shell::ResourceConfiguration::load().ignoredNames,
                                              &help_};
    installer_ = std::make_unique<shell::VResourceInstallerController>(std::move(services));
  }
  installer_->bringWindowToFront();
}

void ShellParts::openPreferences(const std::string& pane, const std::string& dataTypeTitle) {
  if (catalogue_ == nullptr || !wordLink_) {
    WindowOpeners::openPreferences(pane, dataTypeTitle);
    return;
  }
  if (!preferences_) {
    preferenceCatalogue_ = std::make_unique<shell::ResourceManagerPreferences>(*catalogue_);
    preferenceWordLink_ = std::make_unique<HandlerPreferences>(*wordLink_);
    if (workspaces_) preferenceWorkspaces_ = std::make_unique<shell::WorkspaceControllerPreferences>(*workspaces_);
    preferences_ = std::make_unique<shell::VPreferenceController>(shell::PreferenceServices{
        toolkit_, defaults_, notifications_, *preferenceCatalogue_, *preferenceWordLink_, preferenceWorkspaces_.get(),
        [this]() -> bridge::CitationFormats* {
          return pages_.application() != nullptr ? pages_.application()->citationFormats() : nullptr;
        },
        &help_, platform::Folders::systemData() / "Preferences"});
  }
  if (pane.empty()) {
    preferences_->showWindow();
  } else {
    preferences_->showWindowAndMoveToPane(pane);
  }
  if (!dataTypeTitle.empty()) preferences_->setWordlinkPopupToDataType(dataTypeTitle);
}

void ShellParts::quit() { toolkit_.application().quit(); }

}  // namespace app
