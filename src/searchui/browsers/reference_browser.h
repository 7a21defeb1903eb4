// The reference browser (`VReferenceBrowserController`): a floating panel
// that finds every place in a chosen set of resources that refers to one
// reference of a WordLink data type, lists one row per result grouped by the
// resources' sort titles, and jumps to a row when it is chosen. With "Link to
// active window" on it searches each new passage of the active resource
// window. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/bridge.h"
#include "platform/notification_center.h"
#include "searchui/browsers/browser_parts.h"

namespace searchui {

inline constexpr char kReferenceBrowserKeepOpen[] = "ReferenceBrowserKeepOpen";
inline constexpr char kReferenceBrowserLinkToActive[] = "ReferenceBrowserLinkToActive";
inline constexpr char kReferenceBrowserDataType[] = "ReferenceBrowserDataType";
inline constexpr char kReferenceBrowserCollection[] = "ReferenceBrowserCollection";
inline constexpr char kReferenceBrowserAutosaveName[] = "ReferenceBrowserScreenAutosave";

class VReferenceBrowserController final : public BrowserWindow, private SearchAgentDelegate {
 public:
  explicit VReferenceBrowserController(BrowserServices services);
  ~VReferenceBrowserController() override;
  VReferenceBrowserController(const VReferenceBrowserController&) = delete;
  VReferenceBrowserController& operator=(const VReferenceBrowserController&) = delete;

  // Registers "ReferenceBrowserKeepOpen" = YES.
  static void registerDefaults(platform::UserDefaults& defaults);

  void openReferenceBrowserWindow();
  void setReferenceString(const std::string& text);
  // A name no data type has changes nothing.
  void setDataType(const std::string& name);
  void setCurrentSelectedCollection(const std::string& collection) { currentSelectedCollection_ = collection; }
  const std::string& currentSelectedCollection() const { return currentSelectedCollection_; }
  const std::optional<std::string>& currentParsedReference() const { return currentParsedReference_; }
  const std::vector<BrowserRow>& searchHits() const { return searchHits_; }
  bool isSearching() const { return searchAgent_ != nullptr; }

  // The controls' actions.
  void collectionSelected();
  void typeSelected();
  void searchFieldAction();
  void startSearch() { initiateSearch(); }
  void stopSearch();
  void keepOpenToggled();
  void linkToActiveWindowToggled();
  void openReferenceBrowserHelp();
  void cellClicked();
  bool validateQuery();
  std::vector<std::string> resourceIDsInCollection();
  void initiateSearch();
  void populateCollectionPopup();
  // On a passage change of the resource window under that key.
  void referenceChanged(const std::string& windowKey);

  // WindowController.
  platform::ui::Window* window() override { return panel_.get(); }
  void makeWindowKeyAndOrderFront() override { openReferenceBrowserWindow(); }

 private:
  const platform::ui::Window& panelWindow() const override { return *panel_; }
  platform::ui::Window& panelWindow() override { return *panel_; }
  void searchAgentProgress(SearchAgent& agent, double fraction) override;
  void searchAgentResultsForResource(SearchAgent& agent, const std::string& resourceID, std::int32_t count,
                                     std::int32_t hitCount, std::int32_t totalHits) override;
  void searchAgentComplete(SearchAgent& agent) override;
  void dropAgent();
  void showSearching(bool searching);
  std::string selectedTypeName() const;
  void reloadResults();

  BrowserServices services_;
  std::unique_ptr<platform::ui::Window> panel_;
  platform::ui::Control* collectionPopup_ = nullptr;
  platform::ui::Control* typePopup_ = nullptr;
  platform::ui::Control* searchField_ = nullptr;
  platform::ui::Control* resultsTable_ = nullptr;
  platform::ui::Control* keepOpenCheck_ = nullptr;
  platform::ui::Control* linkToActiveWindowCheck_ = nullptr;
  platform::ui::Control* progressIndicator_ = nullptr;
  platform::ui::Control* stopButton_ = nullptr;
  platform::ui::Control* searchButton_ = nullptr;
  std::unique_ptr<CollectionChoices> collections_;
  std::vector<bridge::WordLinkDataType> wordLinkDataTypes_;
  std::optional<std::string> currentParsedReference_;
  std::string currentSelectedCollection_ = kAllCollection;
  bool singleResourceSelected_ = false;
  std::vector<BrowserRow> searchHits_;
  std::shared_ptr<SearchAgent> searchAgent_;
  RowTable table_;
  bool settingText_ = false;
  std::vector<platform::NotificationToken> observers_;
};

}  // namespace searchui
