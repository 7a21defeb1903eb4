// The windows the application's menus open that are made elsewhere: the
// search dialogs, the library windows, the preferences, the home page and
// the shell's small panels. Each kind of window has one controller, made on
// first use and kept; that is the opener's business. What is not built yet
// logs "<window>: not yet available" and does nothing, so its menu item
// still validates and acts as it should.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace frontend {
class WindowController;
}
namespace reswindow {
class ResourceController;
}

namespace shell {

// What a search dialog is opened for; empty values are none.
struct SearchRequest {
  enum class Dialog { kBasic, kBible, kMorph };
  Dialog dialog = Dialog::kBasic;
  std::string resourceID;  // setTargetResource
  std::string language;    // setMorphLanguage (morphological only)
  std::string term;        // setTerm
  // setSpecialResourceTarget:withName: (basic only)
  std::vector<std::string> resources;
  std::string groupName;
  friend bool operator==(const SearchRequest&, const SearchRequest&) = default;
};

class WindowOpeners {
 public:
  virtual ~WindowOpeners() = default;

  virtual void openSearchDialog(const SearchRequest& request);
  // At the pane of that toolbar item ("Vestamar Preference General Toolbar
  // Item" …; empty: the pane last shown) and, on the WordLink pane, with the
  // data type of that title chosen (empty: as it was).
  virtual void openPreferences(const std::string& pane = {}, const std::string& dataTypeTitle = {});
  virtual void openInformationWindow();
  // The information window shows what the front window points at now.
  virtual void forceInformationWindowUpdate(frontend::WindowController& front);
  virtual void openAlertsWindow();
  virtual void openMyLibrary();
  virtual void openDefineCollections();
  // The browsers take the reference the user typed elsewhere; empty: none.
  virtual void openTopicBrowser(const std::string& reference = {});
  virtual void openReferenceBrowser(const std::string& reference = {});
  virtual void openResourceInstaller();
  virtual void openDataTypeTester();
  virtual void openOrganizeFavorites();
  // "showLoadDialog", "showSaveDialog", "clearRecentWorkspaces", or
  // "openRecentWorkspace" with the recent workspace's title.
  virtual void workspaceAction(const std::string& action, const std::string& title);
  // A new, unregistered home page controller; null while there is none.
  virtual std::shared_ptr<frontend::WindowController> makeHomePage();
  // Prints a report window's page.
  virtual void printReportWindow(frontend::WindowController& report);
  // Prints a resource window; here through its own view (a program without
  // pages).
  virtual void printResourceWindow(reswindow::ResourceController& window);
  // The shell's own panels.
  virtual void openAboutWindow();
  virtual void openCommandInjector();
  virtual void toggleMainToolbar();
  virtual void closeShellWindows() {}
  virtual void quit();

 protected:
  static void notYetAvailable(const std::string& what);
};

// Bookmarks by number (1 and up); none yet where nobody keeps them.
class BookmarkStore {
 public:
  virtual ~BookmarkStore() = default;
  virtual std::string bookmarkTitle(int tag) { (void)tag; return {}; }
  virtual std::string bookmarkCommand(int tag) { (void)tag; return {}; }
  virtual void clearAll() {}
  virtual void clearBookmark(int tag) { (void)tag; }
};

// The favourites as the menus reach them; nothing where nobody keeps them.
class FavouritesMenu {
 public:
  virtual ~FavouritesMenu() = default;
  // The favourite of the menu item with this tag was chosen.
  virtual void favoriteSelected(int tag) { (void)tag; }
};

// The morphology service's answers the menus need (`VMorphUtil`).
class MorphologyService {
 public:
  virtual ~MorphologyService() = default;
  // The morphology data types of a language (all for an empty one).
  virtual std::vector<std::string> getDataTypes(const std::string& language) { (void)language; return {}; }
  virtual std::vector<std::string> getResourcesOfDataType(const std::string& dataType) {
    (void)dataType;
    return {};
  }
  virtual bool isMorphBibleResource(const std::string& resourceID) {
    (void)resourceID;
    return false;
  }
};

}  // namespace shell
