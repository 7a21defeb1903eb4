// The Bible search dialog (`VBibleSearchController`): a search over Bibles
// only, limited to a Bible range (a named custom range or one the user
// types), whose results are whole sections or single verses. Every term is
// restricted to the Bible text (the field "bible"). The search is recorded
// among the dialog's previous searches, the state saved under the user
// default "BibleSearch" and the query document handed to the agent of the
// results window's standard page (sections) or Bible page (verses).
//
// Target strings: "ALL:all" (every Bible), "ALL:open" (the open Bibles),
// "COL:<collection>" (all of its resources), "RES:<ID>". Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/notification_center.h"
#include "searchui/dialogs/basic_search.h"
#include "searchui/dialogs/search_targets.h"

namespace bridge {
class BibleTools;
class DataTypeManager;
}  // namespace bridge

namespace searchui {

class VCustomRangeController;
class VPreviousSearchesController;

inline constexpr const char* kBibleSearchDefault = "BibleSearch";
inline constexpr const char* kBibleSearchAutosaveName = "BibleSearchScreenPositionAutosave";

struct BibleSearchServices {
  BasicSearchServices common;
  bridge::DataTypeManager& dataTypes;
  bridge::BibleTools& bibleTools;
};

class VBibleSearchController {
 public:
  // The rows of the result unit.
  static constexpr int kSectionsRow = 0;
  static constexpr int kVersesRow = 1;

  explicit VBibleSearchController(BibleSearchServices services);
  ~VBibleSearchController();
  VBibleSearchController(const VBibleSearchController&) = delete;
  VBibleSearchController& operator=(const VBibleSearchController&) = delete;

  void setTargetResource(const std::string& resourceID);
  void setTerm(const std::string& text);
  void setSearchText(const std::string& text);
  // The list is not touched.
  void setSelectedTarget(const std::string& target) { selectedTarget_ = target; }
  const std::string& selectedTarget() const { return selectedTarget_; }
  // Selects the custom range of the range string, or "Special" showing it;
  // an empty string selects the first range.
  void setSearchRange(const std::string& range);

  // Runs the dialog application-modally until Search or Cancel; a search
  // started with Search runs after the dialog has closed.
  void displayDialog();
  platform::ui::Window& searchPanel() { return *window_; }
  VPreviousSearchesController& previousSearches() { return *previousSearches_; }
  VCustomRangeController& customRanges() { return *customRange_; }

  // The controls' actions.
  void initiateSearch();
  void cancelSearch();
  void selectTarget();
  void selectNewRange();
  void openCustomRange();
  void openPreviousSearches();
  void openBibleHelp();
  void rangeTextDidChange();
  void searchFieldTextChanged();
  // The custom ranges' notifications.
  void customRangeSelection(const platform::Notification& notification);
  void reloadRanges();

  void updateCollectionPopup();
  // The resource IDs of the selected target.
  std::vector<std::string> selectedBibles() const;

 private:
  void fillRanges();
  bool specialSelected() const;
  void runSearch();
  void didEndPreviousSheet(int code);
  void savePrefsToDefaults();
  void updateSearchButton();

  BibleSearchServices services_;
  std::unique_ptr<platform::ui::Window> window_;
  platform::ui::Control* searchField_ = nullptr;
  platform::ui::Control* searchFormat_ = nullptr;
  platform::ui::Control* searchTarget_ = nullptr;
  platform::ui::Control* searchRangePop_ = nullptr;
  platform::ui::Control* searchRangeText_ = nullptr;
  platform::ui::Control* searchButton_ = nullptr;
  std::unique_ptr<VCustomRangeController> customRange_;
  std::unique_ptr<VPreviousSearchesController> previousSearches_;
  std::vector<TargetEntry> entries_;
  std::string selectedTarget_ = kAllTarget;
  platform::ui::ModalSession* session_ = nullptr;
  bool searchPending_ = false;
  bool editingField_ = false;
  std::vector<platform::NotificationToken> observers_;
};

}  // namespace searchui
