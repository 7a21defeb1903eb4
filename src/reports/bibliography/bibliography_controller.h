// VBibliographyReportController: the report "Bibliography", which lists the
// resources of a collection as citations. Its toolbar holds three pop-ups,
// the collection (a pull-down whose title shows the last choice), the
// citation style and the sort order, and a help button. Each choice the user
// makes goes to the page as an action ("ActiveCollection:ALL:open",
// "ActiveStyle:styleLocations", "Bibliography.SortBy:title"); the page keeps
// its choices itself and sets the pop-ups back through SetCollection,
// SetStyle and SetSortBy, which tell the page nothing. The page reads a
// collection's resources with GetResourceCollection and answers its count to
// "BibliographyHitCount", which the status line shows as "%d Resources".
//
//   auto window = std::make_shared<VBibliographyReportController>(services, bibliography, report, parameters, 2);
//   window->loadPage();
//   delegate.registerReportWindowController(window);
//
// The pop-ups are buttons showing their title, whose click pops up their
// entries. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/shell.h"
#include "platform/ui/layout.h"
#include "reports/html_window_controller.h"

namespace reports {

// What the bibliography asks beyond a report window's neighbours. Empty
// functions answer nothing.
struct BibliographyServices {
  // The user's collection titles in the store's order.
  std::function<std::vector<std::string>()> userCollections;
  // A user collection's resources; the catalogue's every resource; those of
  // the open resource windows.
  std::function<std::vector<shell::ResourceRef>(const std::string& title)> resourcesInCollection;
  std::function<std::vector<shell::ResourceRef>()> installedResources;
  std::function<std::vector<shell::ResourceRef>()> openResources;
  // The list object pages read (`VLibrarianResources`) over resource IDs.
  std::function<std::shared_ptr<platform::ScriptHostObject>(const std::vector<std::string>& resourceIDs)>
      makeResourceList;
  // The installed citation formats, name to title.
  std::function<std::map<std::string, std::string>()> citationFormats;
  std::function<void(std::string_view anchor)> openHelpAnchor;
  // The main string table's translation of an English text; empty, or an
  // empty answer: the text itself.
  std::function<std::string(std::string_view key)> localize;
};

class VBibliographyReportController : public VHTMLWindowController {
 public:
  static constexpr const char* kReportName = "Bibliography";
  static constexpr const char* kCaption = "Bibliography";
  static constexpr const char* kHelpAnchor = "Bibliography";
  static constexpr const char* kToolbarId = "Vestamar Bibliography Report Toolbar";
  static constexpr const char* kCollectionItem = "Vestamar Bibliography Collection Toolbar Item";
  static constexpr const char* kStyleItem = "Vestamar Bibliography Style Toolbar Item";
  static constexpr const char* kSortItem = "Vestamar Bibliography Sort Toolbar Item";
  static constexpr const char* kHelpItem = "Vestamar Bibliography Help Toolbar Item";
  // The controls inside the items.
  static constexpr const char* kCollectionPopUpId = "collectionPopup";
  static constexpr const char* kStylePopUpId = "citationStylePopup";
  static constexpr const char* kSortPopUpId = "sortByPopup";
  static constexpr const char* kHelpButtonId = "bibliographyHelpButton";

  static constexpr const char* kChooseCollection = "Choose a collection...";
  static constexpr const char* kNotChosenYet = "*NotChosenYet*";
  static constexpr const char* kAllKnown = "ALL:all";
  static constexpr const char* kAllOpen = "ALL:open";
  static constexpr const char* kHitCountAction = "BibliographyHitCount";
  static constexpr const char* kHitCountFormat = "%d Resources";

  // Built with its toolbar and observing the collections store; the page is
  // loaded by loadPage.
  VBibliographyReportController(ReportServices services, BibliographyServices bibliography,
                                std::shared_ptr<bridge::Report> report, shell::VVestamarParameters parameters,
                                int windowType);
  ~VBibliographyReportController() override;

  // --- The pop-ups as they stand ---
  // Every entry's title in order: the collection pull-down's first is its
  // title entry; a separator is "-".
  std::vector<std::string> collectionEntries() const;
  std::vector<std::string> styleEntries() const;
  const std::vector<std::string>& citationList() const { return citationList_; }
  const std::vector<std::string>& userCollectionList() const { return userCollectionList_; }
  // The selected entry (-1: none) and what the pull-down shows as its title.
  int selectedCollection() const { return selectedCollection_; }
  std::string collectionTitle() const { return collectionTitle_; }
  int selectedStyle() const { return selectedStyle_; }
  int selectedSort() const { return selectedSort_; }

  // --- The user's choices (the entries' actions) ---
  // An entry of the pull-down by index; the title entry and the separator
  // send nothing.
  void chooseCollection(int index);
  void chooseStyle(int index);
  void chooseSort(int index);
  void helpButtonAction();

  // --- Script methods ---
  bool setSortBy(const std::string& key);
  bool setStyle(const std::string& name);
  bool setCollection(const std::string& identifierOrTitle);
  std::string getSelectedCollectionTitle() const;
  std::shared_ptr<platform::ScriptHostObject> getResourceCollection(const std::string& identifierOrTitle) const;
  // Asks the page its hit count; a number shows in the status line.
  void updateCommandBars() override;

  // Rebuilds the user collection entries (the store changed).
  void userDefinedCollectionsUpdated();

  const platform::ScriptClass& scriptClass() const override;

 private:
  struct Entry {
    std::string title;
    bool separator = false;
  };
  void buildCollectionEntries();
  void addUserCollectionsToCollectionPopup();
  void buildStyleEntries();
  void initializeToolbar();
  // -1 selects none; the index must lie within the pull-down.
  void selectCollectionAtIndex(int index);
  void showCollectionTitle();
  void showStyle();
  void showSort();
  std::vector<platform::ui::MenuItem> menuOf(const char* popUpId);
  void popUp(const char* popUpId);
  std::string text(std::string_view key) const;

  BibliographyServices bibliography_;
  // Title entry, the two fixed entries, then the separator and the user's.
  std::vector<Entry> collectionEntries_;
  std::vector<std::string> userCollectionList_;
  std::vector<std::string> styleTitles_;
  std::vector<std::string> citationList_;
  int selectedCollection_ = -1;
  std::string collectionTitle_;
  int selectedStyle_ = 0;
  int selectedSort_ = 0;
  std::vector<platform::NotificationToken> collectionObservers_;
};

}  // namespace reports
