/*
 * Turns the action names sent by menu items into calls on the application's services. The
 * constructor fills the menu model and a table from action name to function; performAction looks a
 * name up there and runs it, and validateMenuEntry decides whether an entry is enabled and
 * sometimes what it is called. The front window's target comes before this object in the responder
 * chain. Searches narrow down to one SearchRequest handed to the openers, and submenus supplied by
 * windows are put into the same model that the validator reads.
 */
#include "shell/menus/app_menus.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "core/log/log.h"
#include "frontend/reports.h"
#include "frontend/reswindow.h"
#include "platform/ui/window.h"

namespace shell {
namespace {

using frontend::WindowController;
using frontend::WindowKind;
using platform::ui::Menu;
using platform::ui::MenuEntry;

// Only logs, and only while errors are logged: control returns to the caller, which has to cope
// with the missing value itself.
void assertionFailed(const char* condition) {
  if (LogLevelEnabled(kLogError)) {
    VLogMessage(kLogError, "Assertion", std::string("Invalid parameter not satisfying: ") + condition);
  }
}

// Asks for exactly the resource kind, where print() also takes kinds derived from it. Null stands
// for no window, another kind or a failed cast alike, so callers need a single test.
reswindow::ResourceController* exactResourceWindow(WindowController* controller) {
  if (controller == nullptr || !frontend::isExactly(*controller, WindowKind::kResource)) return nullptr;
  return dynamic_cast<reswindow::ResourceController*>(controller);
}

reports::SearchResultsWindow* searchResults(WindowController* controller) {
  if (controller == nullptr || !frontend::isKindOf(*controller, WindowKind::kSearchResults)) return nullptr;
  return dynamic_cast<reports::SearchResultsWindow*>(controller);
}

}  // namespace

// One table serves both sides: buildReportAndSearchActions makes an action of each key, and
// validateMenuEntry finds the language whose tagged resources the entry needs. A line added here
// gets both, but its menu item has to send the same name, colon included.
const std::map<std::string, std::string, std::less<>>& AppMenus::morphLanguages() {
  static const std::map<std::string, std::string, std::less<>> languages{
      {"openGreekMorphBibleSearchDialog:", "el"},
      {"openHebrewMorphBibleSearchDialog:", "he"},
      {"openAramaicMorphBibleSearchDialog:", "x-arc"},
      {"openSyriacMorphBibleSearchDialog:", "syr"},
  };
  return languages;
}

// The validator is given a function, not a finished chain, so the front window is looked up
// whenever the chain is asked for. The function holds `this`, which is why the object must stay
// where it was made. `validator_` refers to `model_`, so `model_` has to stay declared before it.
AppMenus::AppMenus(AppMenusServices services)
    : services_(std::move(services)), validator_(model_, [this] {
        std::vector<platform::ui::MenuTarget*> chain;
        if (platform::ui::MenuTarget* front = frontTarget()) chain.push_back(front);
        chain.push_back(this);
        return chain;
      }) {
  buildMainMenuModel(model_, services_.localize);
  buildActions();
}

// Null both when there is no front window and when its controller has no target; the chain then
// holds this object alone.
platform::ui::MenuTarget* AppMenus::frontTarget() {
  WindowController* front = services_.windows.frontWindowController();
  return front != nullptr ? front->menuTarget() : nullptr;
}

void AppMenus::runReport(const char* command) { services_.executor.executeCommandString(command); }

// A second registration under the same name replaces the first without a word, so names must be
// unique across the three build functions.
void AppMenus::on(const char* action, std::function<void(MenuEntry&)> act) { actions_[action] = std::move(act); }

// For actions that do not care which entry sent them; the wrapper drops the sender so the table
// can hold one function type.
void AppMenus::simple(const char* action, std::function<void()> act) {
  on(action, [act = std::move(act)](MenuEntry&) { act(); });
}

void AppMenus::buildActions() {
  buildWindowActions();
  buildReportAndSearchActions();
  buildBookmarkActions();
}

void AppMenus::buildWindowActions() {
  // The lambdas below capture the object that `open` refers to, not this local name, so they stay
  // valid after the function returns. The openers must outlive the menus.
  WindowOpeners& open = services_.openers;
  simple("openPreferencePane:", [&open] { open.openPreferences(); });
  simple("openInformationWindow:", [this] { openInformationWindow(); });
  simple("openInformationWindowContextual:", [this, &open] {
    openInformationWindow();
    // The front controller is asked for after the information window was opened, so the update
    // goes by whichever window is in front at that point, and is left out when there is none.
    if (WindowController* front = services_.windows.frontWindowController()) open.forceInformationWindowUpdate(*front);
  });
  simple("openVestamarAlertsWindow:", [&open] { open.openAlertsWindow(); });
  simple("openMyLibrary:", [&open] { open.openMyLibrary(); });
  simple("openDefineCollections:", [&open] { open.openDefineCollections(); });
  simple("openTopicBrowser:", [&open] { open.openTopicBrowser(); });
  simple("openReferenceBrowser:", [&open] { open.openReferenceBrowser(); });
  simple("openHomePage:", [this] { openHomePage(); });
  simple("openResourceInstaller:", [&open] { open.openResourceInstaller(); });
  simple("openCommandInjector:", [&open] { open.openCommandInjector(); });
  simple("openDataTypeTester:", [&open] { open.openDataTypeTester(); });
  simple("openAboutWindow:", [&open] { open.openAboutWindow(); });
  simple("openOrganizeFavoritesDialog:", [&open] { open.openOrganizeFavorites(); });
  simple("openWorkspaceDialog:", [&open] { open.workspaceAction("showLoadDialog", {}); });
  simple("saveWorkspaceDialog:", [&open] { open.workspaceAction("showSaveDialog", {}); });
  simple("clearAllRecentWorkspaces:", [&open] { open.workspaceAction("clearRecentWorkspaces", {}); });
  // The entry's title is what tells the openers which workspace is meant, so the recent entries'
  // titles must not be decorated.
  on("openRecentWorkspace:", [&open](MenuEntry& sender) { open.workspaceAction("openRecentWorkspace", sender.title); });
  simple("toggleMainToolbar:", [&open] { open.toggleMainToolbar(); });
  simple("terminate:", [&open] { open.quit(); });
  // Passed on to the front window's target, with the sender, when that target knows the action;
  // otherwise nothing happens.
  on("performSetScale:", [this](MenuEntry& sender) {
    if (platform::ui::MenuTarget* front = frontTarget();
        front != nullptr && front->respondsToAction("performSetScale:")) {
      front->performAction("performSetScale:", sender);
    }
  });
  simple("performClose:", [this] {
    WindowController* front = services_.windows.frontWindowController();
    if (platform::ui::Window* window = front != nullptr ? front->window() : nullptr) window->performClose();
  });
  simple("previousSearchResult:", [this] {
    if (auto* results = searchResults(services_.windows.frontmostSearchResult())) results->previousSearchResult();
  });
  simple("nextSearchResult:", [this] {
    if (auto* results = searchResults(services_.windows.frontmostSearchResult())) results->nextSearchResult();
  });
  // This name has no colon, unlike the others. Names are compared whole, so a sender using
  // "clearInterface:" would find nothing.
  simple("clearInterface", [this] { clearInterface(); });
  on("changeTextZoomForActiveWindow:", [](MenuEntry& sender) {
    if (LogLevelEnabled(kLogInfo)) VLogMessage(kLogInfo, "Startup", "Active window zoom set to " + sender.title + ".");
  });
  simple("bookmarkSet:", [] {
    if (LogLevelEnabled(kLogError))
      VLogMessage(kLogError, "Bookmark", "bookmarkSet: called and has no implementation anymore");
  });
  // Empty on purpose of being found: respondsToAction answers true for these two, while
  // validateMenuEntry enables them by whether they carry a submenu.
  simple("performActiveIndex:", [] {});
  simple("performSetLink:", [] {});
  simple("print:", [this] { print(); });
}

void AppMenus::buildReportAndSearchActions() {
  static const std::pair<const char*, const char*> kReports[] = {
      {"openBibliographyReportAction:", "report|name=Bibliography"},
      {"openEnglishmansConcordanceAction:", "report|name=ReportEnglishmans"},
      {"openStrongsConcordanceAction:", "report|name=ReportStrongsConcordance"},
      {"openBibleWordStudyAction:", "report|name=Vestamar.BibleStudy.BibleWordStudy"},
      {"openAutoLookupReportAction:", "report|name=ReportAutoLookup"},
      {"openPassageGuideAction:", "report|name=ReportPassageGuide"},
      {"openBibleSpeedSearchAction:", "report|name=ReportBibleSpeedSearch"},
      {"openExegeticalGuideAction:", "report|name=ReportExegeticalGuide"},
      {"openPassageInAllVersionsAction:", "report|name=ReportInAllVersions"},
      {"openCompareParallelBibleVersionsAction:", "report|name=ReportParallelVersesCompare"},
      {"openParallelBibleVersionsAction:", "report|name=ReportParallelVerses"},
      {"openCompanies:", "report|name=CompanyInfo"},
      {"openCompaniesKardo:", "report|name=CompanyInfo|company=kardo"},
      {"openCompaniesVestamar:", "report|name=CompanyInfo|company=vestamar"},
  };
  // The pointer is copied into the action and points to a string literal, which lasts as long as
  // the program. The `command = command` form is needed because a structured binding cannot be
  // captured by its bare name before C++20.
  for (const auto& [action, command] : kReports) simple(action, [this, command = command] { runReport(command); });

  simple("openSearch:", [this] { openSearch(); });
  simple("openBasicSearchDialog:", [this] { openBasicSearchForResource({}); });
  simple("openBibleSearchDialog:", [this] { openBibleSearchForResource({}); });
  // The language is copied into each action and sent with an empty resource ID, the one case in
  // which openMorphBibleSearchForResource passes a language on.
  for (const auto& [action, language] : morphLanguages()) {
    simple(action.c_str(), [this, language = language] { openMorphBibleSearchForResource({}, language); });
  }
}

void AppMenus::buildBookmarkActions() {
  // The entry's tag picks the bookmark. Without a bookmark service the built-in `noBookmarks_` is
  // asked instead, so the code below needs no null test; an empty command means there is nothing
  // to go to.
  on("bookmarkAction:", [this](MenuEntry& sender) {
    BookmarkStore& store = services_.bookmarks != nullptr ? *services_.bookmarks : noBookmarks_;
    const std::string command = store.bookmarkCommand(sender.tag);
    if (command.empty()) return;
    services_.executor.executeCommand(VVestamarParameters(command));
  });
  // `favourites_` is read when the entry is chosen, not when the table is built, because
  // setFavourites is called after the constructor has run.
  on("favoriteSelected:", [this](MenuEntry& sender) {
    if (favourites_ != nullptr) favourites_->favoriteSelected(sender.tag);
  });
  on("bookmarkClear:", [this](MenuEntry& sender) {
    BookmarkStore& store = services_.bookmarks != nullptr ? *services_.bookmarks : noBookmarks_;
    // Tag 0 stands for all bookmarks and any other tag for a single one; validateMenuEntry relies
    // on the same convention.
    if (sender.tag == 0) {
      store.clearAll();
    } else {
      store.clearBookmark(sender.tag);
    }
  });
}

// The table's std::less<> lets a string_view be looked up without making a std::string of it.
bool AppMenus::respondsToAction(std::string_view action) const { return actions_.find(action) != actions_.end(); }

// An unknown action is ignored. The sender is passed by reference, so an action sees the entry's
// own tag and title.
void AppMenus::performAction(std::string_view action, MenuEntry& sender) {
  auto found = actions_.find(action);
  if (found != actions_.end()) found->second(sender);
}

// True as soon as one of the language's data types has a resource. A language with no data types
// gives false, as does one whose data types all come back empty.
bool AppMenus::hasMorphologyFor(const std::string& language) {
  MorphologyService& morphology = services_.morphology != nullptr ? *services_.morphology : noMorphology_;
  for (const std::string& dataType : morphology.getDataTypes(language)) {
    if (!morphology.getResourcesOfDataType(dataType).empty()) return true;
  }
  return false;
}

// Starts from whether the action is in the table, then lets the rules for particular actions
// overrule that answer. An action without a rule of its own is thus enabled simply by being
// registered.
bool AppMenus::validateMenuEntry(MenuEntry& entry) {
  bool enabled = respondsToAction(entry.action);
  BookmarkStore& bookmarks = services_.bookmarks != nullptr ? *services_.bookmarks : noBookmarks_;
  if (auto language = morphLanguages().find(entry.action); language != morphLanguages().end()) {
    enabled = hasMorphologyFor(language->second);
  }
  // Renames the entry as well as judging it. With tag 3 and no bookmark there, it reads "Go To
  // Bookmark 3" and is disabled; with one, it takes the bookmark's title and keeps the answer from
  // the table.
  if (entry.action == "bookmarkAction:") {
    const std::string title = bookmarks.bookmarkTitle(entry.tag);
    if (title.empty()) {
      entry.title = "Go To Bookmark " + std::to_string(entry.tag);
      enabled = false;
    } else {
      entry.title = title;
    }
  }
  // Clearing everything (tag 0) is offered even when no bookmark is set; clearing a single one
  // needs a bookmark with a title.
  if (entry.action == "bookmarkClear:") enabled = entry.tag == 0 || !bookmarks.bookmarkTitle(entry.tag).empty();
  // Judged by the frontmost search results, which need not be the front window. The two actions
  // look up the same window, so what is enabled here is what they will step through.
  if (entry.action == "previousSearchResult:" || entry.action == "nextSearchResult:") {
    auto* results = searchResults(services_.windows.frontmostSearchResult());
    enabled = results != nullptr &&
              (entry.action == "previousSearchResult:" ? results->canGoPrevious() : results->canGoNext());
  }
  if (entry.action == "openInformationWindow:") enabled = true;
  if (entry.action == "performActiveIndex:" || entry.action == "performSetLink:") enabled = entry.submenu != nullptr;
  return enabled;
}

// --- Submenus ---

void AppMenus::setSubmenu(const char* path, std::shared_ptr<Menu> menu) { model_.setSubmenu(path, std::move(menu)); }

// The first call that finds the entry keeps the submenu it had in `saved`; a null menu later puts
// that one back instead of leaving the entry bare. `saved` is copied into the model, not moved, so
// it can be put back again and again. An unknown path changes nothing.
void AppMenus::setSubmenuKeepingPlaceholder(const char* path, std::shared_ptr<Menu>& saved,
                                            std::shared_ptr<Menu> menu) {
  MenuEntry* entry = model_.find(path);
  if (entry == nullptr) return;
  if (!saved) saved = entry->submenu;
  model_.setSubmenu(path, menu ? std::move(menu) : saved);
}

// These four hand a null menu straight on to the model; the active index and link submenus below
// fall back to their placeholder instead.
void AppMenus::setPreviousSubmenu(std::shared_ptr<Menu> menu) { setSubmenu(menu_paths::kPrevious, std::move(menu)); }
void AppMenus::setNextSubmenu(std::shared_ptr<Menu> menu) { setSubmenu(menu_paths::kNext, std::move(menu)); }
void AppMenus::setBackSubmenu(std::shared_ptr<Menu> menu) { setSubmenu(menu_paths::kBack, std::move(menu)); }
void AppMenus::setForwardSubmenu(std::shared_ptr<Menu> menu) { setSubmenu(menu_paths::kForward, std::move(menu)); }
void AppMenus::setActiveIndexSubmenu(std::shared_ptr<Menu> menu) {
  setSubmenuKeepingPlaceholder(menu_paths::kActiveIndex, savedDummyActiveIndex_, std::move(menu));
}
void AppMenus::setLinkSubmenu(std::shared_ptr<Menu> menu) {
  setSubmenuKeepingPlaceholder(menu_paths::kLink, savedDummyLink_, std::move(menu));
}

// --- Searches ---

void AppMenus::openBasicSearchForResource(const std::string& resourceID, const std::string& term) {
  services_.openers.openSearchDialog({SearchRequest::Dialog::kBasic, resourceID, {}, term, {}, {}});
}

void AppMenus::openBibleSearchForResource(const std::string& resourceID, const std::string& term) {
  services_.openers.openSearchDialog({SearchRequest::Dialog::kBible, resourceID, {}, term, {}, {}});
}

void AppMenus::openMorphBibleSearchForResource(const std::string& resourceID, const std::string& language,
                                               const std::string& term) {
  // The language only counts without a resource.
  services_.openers.openSearchDialog(
      {SearchRequest::Dialog::kMorph, resourceID, resourceID.empty() ? language : std::string(), term, {}, {}});
}

// A missing argument is logged and its field left as SearchRequest makes it, and so is the kind of
// dialog, which is not set here. Both tests come before the pointers are used, so two missing
// arguments give two log lines.
void AppMenus::openBasicSearchForResources(const std::vector<std::string>* resourceIDs, const std::string* groupName) {
  if (resourceIDs == nullptr) assertionFailed("resourceArray != nil");
  if (groupName == nullptr) assertionFailed("groupName != nil");
  SearchRequest request;
  if (resourceIDs != nullptr) request.resources = *resourceIDs;
  if (groupName != nullptr) request.groupName = *groupName;
  services_.openers.openSearchDialog(request);
}

// Picks the dialog by what the resource is: a Bible with morphology gets the morphology search,
// any other Bible the Bible search, and everything else the basic one. An empty ID goes to the
// basic search without the catalogue being asked.
void AppMenus::openSearchForResource(const std::string& resourceID, const std::string& term) {
  if (!resourceID.empty() && services_.catalogue.isBibleResource(resourceID)) {
    MorphologyService& morphology = services_.morphology != nullptr ? *services_.morphology : noMorphology_;
    if (morphology.isMorphBibleResource(resourceID)) {
      openMorphBibleSearchForResource(resourceID, {}, term);
    } else {
      openBibleSearchForResource(resourceID, term);
    }
    return;
  }
  openBasicSearchForResource(resourceID, term);
}

// The term is kept whatever is in front; without a plain resource window the ID is empty, which
// leads to the basic search.
void AppMenus::openSearchWithSearchTerm(const std::string& term) {
  auto* resource = exactResourceWindow(services_.windows.frontWindowController());
  openSearchForResource(resource != nullptr ? resource->resourceID() : std::string(), term);
}

// A resource window decides by its resource. A results window reopens the dialog for its search
// style, 2 for the Bible search and 3 for the morphology search, without a resource or term. Any
// other style or window ends at the basic search.
void AppMenus::openSearch() {
  WindowController* front = services_.windows.frontWindowController();
  if (auto* resource = exactResourceWindow(front)) {
    openSearchForResource(resource->resourceID(), {});
    return;
  }
  if (auto* results = searchResults(front)) {
    if (results->searchStyle() == 2) {
      openBibleSearchForResource({});
      return;
    }
    if (results->searchStyle() == 3) {
      openMorphBibleSearchForResource({}, {});
      return;
    }
  }
  openSearchForResource({}, {});
}

// --- Windows ---

frontend::WindowController* AppMenus::createHomePageController() {
  if (WindowController* existing = services_.windows.homePageController()) return existing;
  std::shared_ptr<WindowController> made = services_.openers.makeHomePage();
  if (!made) return nullptr;
  // Taken before the move, which may empty `made`. Ownership goes to the registry, so the returned
  // pointer is good only as long as the controller stays registered there.
  WindowController* page = made.get();
  services_.windows.registerReportWindowController(std::move(made));
  return page;
}

void AppMenus::openHomePage() {
  if (WindowController* page = createHomePageController()) page->makeWindowKeyAndOrderFront();
}

void AppMenus::openInformationWindow() { services_.openers.openInformationWindow(); }

void AppMenus::openPreferences(const std::string& pane, const std::string& dataTypeTitle) {
  services_.openers.openPreferences(pane, dataTypeTitle);
}

// The resource kind is tested first and settles the branch: a controller of that kind whose cast
// fails prints nothing and is not tried as a report.
void AppMenus::print() {
  WindowController* front = services_.windows.frontWindowController();
  if (front == nullptr) return;
  if (frontend::isKindOf(*front, WindowKind::kResource)) {
    if (auto* resource = dynamic_cast<reswindow::ResourceController*>(front))
      services_.openers.printResourceWindow(*resource);
  } else if (frontend::isKindOf(*front, WindowKind::kReportBase)) {
    services_.openers.printReportWindow(*front);
  }
}

// Works in two passes, first collecting the keys and then closing, and leaves the windows outside
// the registry to closeShellWindows at the end.
void AppMenus::clearInterface() {
  // By key: a window that closes may take its controller out of the
  // registry, and others with it.
  std::vector<std::string> keys;
  for (WindowController* controller : services_.windows.allWindowControllers()) keys.push_back(controller->windowKey());
  for (const std::string& key : keys) {
    // Looked up afresh for each key: a controller that went away with an earlier window gives null
    // and is passed over. Windows that are not visible are left as they are.
    WindowController* controller = services_.windows.windowControllerForName(key);
    platform::ui::Window* window = controller != nullptr ? controller->window() : nullptr;
    if (window != nullptr && window->isVisible()) window->close();
  }
  services_.openers.closeShellWindows();
}

}  // namespace shell
