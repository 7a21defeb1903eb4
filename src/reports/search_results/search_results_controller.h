// VSearchResultsReportController: the report window of a library search
// ("SearchResultsStandard", "SearchResultsBible"). It owns one search agent
// and is its delegate: the agent's callbacks drive the status line, the
// progress bar and the pause and stop controls, and tell the page when a
// resource reported (SearchUI.OnResultsChanged) and when the search is done
// (DisplayResources). The page reaches the agent as `external.SearchAgent`
// and builds its rows from it.
//
// The toolbar holds the search target, previous and next result, the view
// and sort pop-ups, pause and stop. At most one results window holds the
// search target: claiming posts kSearchResultWindowHasClaimedSearchTarget
// before the flag is set, so every other holder drops it and the claimer
// keeps it.
//
//   auto window = std::make_shared<VSearchResultsReportController>(services, results, report, parameters, 2);
//   window->loadPage();
//   delegate.registerReportWindowController(window);
//   window->searchAgent()->setQuery(root);
//   window->searchAgent()->startSearch();
//
// Every call into the page passes its arguments as values. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/reports.h"
#include "frontend/searchui.h"
#include "platform/ui/layout.h"
#include "reports/html_window_controller.h"

namespace reports {

// What the results window asks beyond a report window's neighbours. Empty
// functions answer nothing.
struct SearchResultsServices {
  // A new agent reporting to the delegate (searchui::SearchWindows).
  std::function<std::shared_ptr<searchui::SearchAgent>(searchui::SearchAgentDelegate*)> makeSearchAgent;
  // The IDs of the resources open in resource windows.
  std::function<std::vector<std::string>()> openResourceIDs;
  // Where the toolbar's PNGs lie; empty: the system data's
  // "SearchResultsToolbar".
  std::filesystem::path imageFolder;
  // The main string table's translation of an English text; empty, or an
  // empty answer: the text itself.
  std::function<std::string(std::string_view key)> localize;
};

class VSearchResultsReportController : public VHTMLWindowController,
                                       public SearchResultsWindow,
                                       public searchui::SearchController,
                                       public searchui::SearchAgentDelegate {
 public:
  static constexpr const char* kStandardReport = "SearchResultsStandard";
  static constexpr const char* kBibleReport = "SearchResultsBible";
  static constexpr const char* kCaption = "Search Results";
  static constexpr const char* kTypeString = "search-results";
  static constexpr const char* kFacility = "SearchResults";

  static constexpr const char* kToolbarId = "Vestamar Search Results Toolbar";
  static constexpr const char* kTargetItem = "Vestamar Search Target Toolbar Item";
  static constexpr const char* kPreviousItem = "Vestamar Previous Search Result Toolbar Item";
  static constexpr const char* kNextItem = "Vestamar Next Search Result Toolbar Item";
  static constexpr const char* kViewItem = "Vestamar Search Results View Toolbar Item";
  static constexpr const char* kSortItem = "Vestamar Search Results Sort Order Toolbar Item";
  static constexpr const char* kPauseItem = "Vestamar Search Results Pause Toolbar Item";
  static constexpr const char* kStopItem = "Vestamar Search Results Stop Toolbar Item";
  // The pop-up buttons inside the view and sort items.
  static constexpr const char* kViewPopUpId = "searchResultsViewPopUp";
  static constexpr const char* kSortPopUpId = "searchResultsSortPopUp";

  static constexpr const char* kCollectionChanged = "com.kardo.vestamar.res.searchCollectionChanged";

  // The page-script preferences the page keeps its choices under.
  static constexpr const char* kPreferencesPath = "VZKT/UserInterface/SearchResults";
  static constexpr const char* kViewValue = "ResultsView";
  static constexpr const char* kSortValue = "SearchResultsSortMethod";
  static constexpr const char* kViewSimple = "SearchResults.ViewSimple";
  static constexpr const char* kViewInContext = "SearchResults.ViewInContext";
  static constexpr const char* kSortByRank = "SearchResults.SortByRank";
  static constexpr const char* kSortByPosition = "SearchResults.SortByPosition";

  // Built with its agent, toolbar and pop-ups set from the preferences;
  // the page is loaded by loadPage.
  VSearchResultsReportController(ReportServices services, SearchResultsServices results,
                                 std::shared_ptr<bridge::Report> report, shell::VVestamarParameters parameters,
                                 int windowType);
  ~VSearchResultsReportController() override;

  frontend::WindowKind windowKind() const override { return frontend::WindowKind::kSearchResults; }

  // --- SearchResultsWindow and SearchController ---
  int searchStyle() const override { return searchStyle_; }
  void setSearchStyle(int style) override { searchStyle_ = style; }
  searchui::SearchAgent* searchAgent() override { return agent_.get(); }
  bool isSearchTarget() const override { return isSearchTarget_; }
  void reloadStandardHTML() override { reload(kStandardReport); }
  void reloadBibleHTML() override { reload(kBibleReport); }
  bool canGoPrevious() const override;
  bool canGoNext() const override;
  void previousSearchResult() override;
  void nextSearchResult() override;

  // --- Actions ---
  void pauseSearch();
  void continueSearch();
  void stopSearch();
  void toggleSearchTarget();
  void setCurrentViewToSimpleList();
  void setCurrentViewToHitsInContext();
  void setSortOrderToByRank();
  void setSortOrderToByLocation();

  // --- The agent's callbacks ---
  void searchAgentDidChangeStatus(searchui::SearchAgent& agent, std::int32_t status) override;
  void searchAgentProgress(searchui::SearchAgent& agent, double fraction) override;
  void searchAgentResultsForResource(searchui::SearchAgent& agent, const std::string& resourceID, std::int32_t count,
                                     std::int32_t hitCount, std::int32_t totalHits) override;
  void searchAgentComplete(searchui::SearchAgent& agent) override;

  // --- The toolbar ---
  // The pop-ups' entries chosen from the stored preferences; sort is
  // disabled for the Bible report.
  void updateSearchViewToolbarItem();
  void updateSearchOrderToolbarItem();
  void updateSearchTargetToolbarItem();
  void setPauseButtonsToPause();
  void setPauseButtonsToContinue();
  // Enables the image items: previous and next as the page answers, pause
  // and stop while a search runs or is paused, the target always.
  void validateToolbar();
  void updateCommandBars() override { validateToolbar(); }
  void handlePauseAction() override;

  void windowWillClose() override;

  const platform::ScriptClass& scriptClass() const override;

 private:
  void reload(const char* reportName);
  void makeAgent();
  void dropAgent();
  void setupToolbar();
  void handleNewSearchTargetDefined();
  // The pause item and button as pause, or as continue while paused.
  void setPauseButtons(bool continues);
  void showSearchControls(bool shown);
  // Calls into the page one at a time: a call asked for while another
  // waits for the page (the agent's next report arrives meanwhile) runs
  // after it, in order.
  void callPage(const char* function, std::vector<platform::ScriptValue> arguments = {});
  // The page's answer to a yes-or-no question: a number, else none; none
  // too while another call waits for the page.
  std::optional<bool> askPage(const char* function) const;
  std::string storedChoice(const char* valueName, const char* fallback) const;
  // The translation of an English text of the window.
  std::string text(std::string_view key) const;
  void showTotal(std::int32_t totalHits);
  std::filesystem::path image(const char* name) const;
  // The entries of the view or sort pop-up.
  std::vector<platform::ui::MenuItem> choices(const char* popUpId);
  void popUpChoices(const char* popUpId);
  bool isCurrentAgent(const searchui::SearchAgent& agent) const { return &agent == agent_.get(); }

  SearchResultsServices results_;
  std::shared_ptr<searchui::SearchAgent> agent_;
  bool isSearchTarget_ = false;
  int searchStyle_ = 0;
  // The pause controls send continueSearch while the search is paused.
  bool pauseContinues_ = false;
  std::vector<platform::NotificationToken> targetObservers_;
  struct PageCall {
    const char* function;
    std::vector<platform::ScriptValue> arguments;
  };
  std::vector<PageCall> pendingCalls_;
  bool callingPage_ = false;
  // A validation asked for during a call, done after it.
  bool validationPending_ = false;
};

}  // namespace reports
