#include "shell/menus/main_menu_model.h"

#include <memory>
#include <string>
#include <vector>

namespace shell {
namespace {

using platform::ui::kKeyCommand;
using platform::ui::kKeyOption;
using platform::ui::kKeyShift;
using platform::ui::Menu;
using platform::ui::MenuEntry;

struct Builder {
  const Localize& localize;
  const MenuEntry separator = MenuEntry::separatorEntry();

  std::string text(std::string_view key) const { return localize ? localize(key) : std::string(key); }
  MenuEntry item(std::string id, std::string_view title, std::string action, std::string key = {},
                 unsigned modifiers = kKeyCommand, int tag = 0) const {
    return MenuEntry::item(std::move(id), text(title), std::move(action), std::move(key), modifiers, tag);
  }
  MenuEntry holder(std::string id, std::string_view title, std::vector<MenuEntry> entries = {}) const {
    return MenuEntry::holder(id, text(title), Menu::make(id, text(title), std::move(entries)));
  }
  std::shared_ptr<Menu> menu(std::string id, std::string_view title, std::vector<MenuEntry> entries) const {
    return Menu::make(std::move(id), text(title), std::move(entries));
  }
};

std::shared_ptr<Menu> fileMenu(const Builder& b) {
  const MenuEntry& separator = b.separator;
  MenuEntry recent = b.holder("RecentWorkspaces", "Open Recent Workspace",
                              {separator, b.item("ClearRecent", "Clear Menu", "clearAllRecentWorkspaces:")});
  return b.menu(
      "File", "File",
      {b.item("OpenWorkspace", "Open Workspace...", "openWorkspaceDialog:", "o"), recent,
       b.item("SaveWorkspace", "Save Workspace...", "saveWorkspaceDialog:", "s"), separator,
       b.item("Close", "Close Window", "performClose:", "w"), separator, b.item("Print", "Print...", "print:", "p"),
       separator, b.item("Quit", "Quit Vestamar", "terminate:", "q")});
}

std::shared_ptr<Menu> editMenu(const Builder& b) {
  const MenuEntry& separator = b.separator;
  return b.menu("Edit", "Edit",
                {b.item("Undo", "Undo", "undo:", "z"), b.item("Redo", "Redo", "redo:", "z", kKeyCommand | kKeyShift),
                 separator, b.item("Cut", "Cut", "cut:", "x"), b.item("Copy", "Copy", "copy:", "c"),
                 b.item("Paste", "Paste", "paste:", "v"), b.item("SelectAll", "Select All", "selectAll:", "a"),
                 separator, b.item("Preferences", "Preferences", "openPreferencePane:", ",")});
}

std::shared_ptr<Menu> viewMenu(const Builder& b) {
  const MenuEntry& separator = b.separator;
  std::vector<MenuEntry> scales;
  for (int percent : {75, 100, 125, 150, 200}) {
    scales.push_back(b.item("Scale" + std::to_string(percent), std::to_string(percent) + "%", "performSetScale:", {},
                            kKeyCommand, percent));
  }
  return b.menu("View", "View",
                {b.holder("TextScale", "Text Size", std::move(scales)), separator,
                 b.item("BibleTextOnly", "Bible Text Only", "toggleBibleTextOnly:"),
                 b.item("InlineStrongs", "Inline Strong's Numbers", "toggleInlineStrongs:")});
}

std::shared_ptr<Menu> goMenu(const Builder& b) {
  const MenuEntry& separator = b.separator;
  MenuEntry activeIndex = b.holder("ActiveIndex", "Active Index", {b.item("NoActiveIndex", "None", "")});
  activeIndex.action = "performActiveIndex:";
  MenuEntry link = b.holder("Link", "Link", {b.item("NoLink", "None", "")});
  link.action = "performSetLink:";
  return b.menu(
      "Go", "Go",
      {MenuEntry::holder("Previous", b.text("Previous"), nullptr), MenuEntry::holder("Next", b.text("Next"), nullptr),
       MenuEntry::holder("Back", b.text("Back"), nullptr), MenuEntry::holder("Forward", b.text("Forward"), nullptr),
       separator, b.item("GoToReference", "Go To Reference...", "openReferenceBrowser:", "r"),
       b.item("HomePage", "Home Page", "openHomePage:", "h", kKeyCommand | kKeyShift), separator, activeIndex, link});
}

std::shared_ptr<Menu> searchMenu(const Builder& b) {
  const MenuEntry& separator = b.separator;
  return b.menu(
      "Search", "Search",
      {b.item("OpenSearch", "Search...", "openSearch:", "s", kKeyCommand | kKeyShift),
       b.item("BasicSearch", "Basic Search...", "openBasicSearchDialog:"),
       b.item("BibleSearch", "Bible Search...", "openBibleSearchDialog:"), separator,
       b.item("GreekMorphSearch", "Greek Morphological Search...", "openGreekMorphBibleSearchDialog:"),
       b.item("HebrewMorphSearch", "Hebrew Morphological Search...", "openHebrewMorphBibleSearchDialog:"),
       b.item("AramaicMorphSearch", "Aramaic Morphological Search...", "openAramaicMorphBibleSearchDialog:"),
       b.item("SyriacMorphSearch", "Syriac Morphological Search...", "openSyriacMorphBibleSearchDialog:"), separator,
       b.item("PreviousSearchResult", "Previous Search Result", "previousSearchResult:", "Left",
              kKeyCommand | kKeyOption),
       b.item("NextSearchResult", "Next Search Result", "nextSearchResult:", "Right", kKeyCommand | kKeyOption)});
}

std::shared_ptr<Menu> libraryMenu(const Builder& b) {
  const MenuEntry& separator = b.separator;
  // The favourites themselves follow, after a separator of their own.
  MenuEntry favourites =
      b.holder("Favorites", "Favorites",
               {b.item("AddToFavorites", "Add to Favorites...", "addToFavorites:"),
                b.item("OrganizeFavorites", "Organize Favorites...", "openOrganizeFavoritesDialog:")});
  return b.menu("Library", "Library",
                {b.item("MyLibrary", "My Library", "openMyLibrary:", "l"),
                 b.item("TopicBrowser", "Topic Browser", "openTopicBrowser:", "t"),
                 b.item("DefineCollections", "Define Collections...", "openDefineCollections:"), separator,
                 b.item("InformationWindow", "Information Window", "openInformationWindow:", "i"),
                 b.item("InformationContextual", "Show Information", "openInformationWindowContextual:", "i",
                        kKeyCommand | kKeyShift),
                 b.item("AboutThisResource", "About This Resource", "aboutThisResource:"),
                 b.item("Alerts", "Alerts", "openVestamarAlertsWindow:"), separator, favourites, separator,
                 b.item("ResourceInstaller", "Install Resources...", "openResourceInstaller:")});
}

std::shared_ptr<Menu> reportsMenu(const Builder& b) {
  const MenuEntry& separator = b.separator;
  return b.menu(
      "Reports", "Reports",
      {b.item("PassageGuide", "Passage Guide", "openPassageGuideAction:"),
       b.item("ExegeticalGuide", "Exegetical Guide", "openExegeticalGuideAction:"),
       b.item("BibleWordStudy", "Bible Word Study", "openBibleWordStudyAction:"),
       b.item("BibleSpeedSearch", "Bible Speed Search", "openBibleSpeedSearchAction:"),
       b.item("AutoLookup", "Auto Lookup", "openAutoLookupReportAction:"), separator,
       b.item("PassageInAllVersions", "Passage in All Versions", "openPassageInAllVersionsAction:"),
       b.item("ParallelVersions", "Parallel Bible Versions", "openParallelBibleVersionsAction:"),
       b.item("CompareParallelVersions", "Compare Parallel Bible Versions", "openCompareParallelBibleVersionsAction:"),
       separator, b.item("EnglishmansConcordance", "Englishman's Concordance", "openEnglishmansConcordanceAction:"),
       b.item("StrongsConcordance", "Strong's Concordance", "openStrongsConcordanceAction:"),
       b.item("Bibliography", "Bibliography", "openBibliographyReportAction:")});
}

std::shared_ptr<Menu> bookmarksMenu(const Builder& b) {
  const MenuEntry& separator = b.separator;
  std::vector<MenuEntry> bookmarks;
  std::vector<MenuEntry> sets;
  std::vector<MenuEntry> clears{b.item("ClearAllBookmarks", "Clear All", "bookmarkClear:", {}, kKeyCommand, 0),
                                separator};
  for (int tag = 1; tag <= menu_paths::kBookmarkCount; ++tag) {
    const std::string number = std::to_string(tag);
    bookmarks.push_back(
        b.item("Bookmark" + number, "Go To Bookmark " + number, "bookmarkAction:", number, kKeyCommand, tag));
    sets.push_back(b.item("SetBookmark" + number, "Bookmark " + number, "setAsBookmark:", {}, kKeyCommand, tag));
    clears.push_back(b.item("ClearBookmark" + number, "Bookmark " + number, "bookmarkClear:", {}, kKeyCommand, tag));
  }
  bookmarks.push_back(separator);
  bookmarks.push_back(b.holder("SetBookmark", "Set Bookmark", std::move(sets)));
  bookmarks.push_back(b.holder("ClearBookmarks", "Clear Bookmark", std::move(clears)));
  return b.menu("Bookmarks", "Bookmarks", std::move(bookmarks));
}

std::shared_ptr<Menu> windowMenu(const Builder& b) {
  return b.menu("Window", "Window",
                {// Without a key: Ctrl+Alt+T opens the desktop's terminal.
                 b.item("ToggleMainToolbar", "Show Main Toolbar", "toggleMainToolbar:"),
                 b.item("ClearInterface", "Close All Windows", "clearInterface", "w", kKeyCommand | kKeyOption)});
}

std::shared_ptr<Menu> helpMenu(const Builder& b) {
  const MenuEntry& separator = b.separator;
  return b.menu(
      "Help", "Help",
      {b.item("Companies", "Companies", "openCompanies:"), b.item("CompanyKardo", "About Kardo", "openCompaniesKardo:"),
       b.item("CompanyVestamar", "About Vestamar's Maker", "openCompaniesVestamar:"), separator,
       b.item("CommandInjector", "Command Injector", "openCommandInjector:"),
       b.item("DataTypeTester", "Data Type Tester", "openDataTypeTester:"), separator,
       b.item("About", "About Vestamar", "openAboutWindow:")});
}

}  // namespace

void buildMainMenuModel(platform::ui::MenuModel& model, const Localize& localize) {
  const Builder b{localize};
  model.menus.clear();
  for (auto* menu : {fileMenu, editMenu, viewMenu, goMenu, searchMenu, libraryMenu, reportsMenu, bookmarksMenu,
                     windowMenu, helpMenu}) {
    model.menus.push_back(menu(b));
  }
  model.changed();
}

}  // namespace shell
