// The basic search dialog (`VBasicSearchController`): the user types a query
// in the advanced query language, chooses what to search (all resources, the
// open resources, a collection, one open resource, or a group handed in by
// the caller) and starts the search. The search is recorded among the
// dialog's previous searches, the state saved under the user default
// "BasicSearch" and the query document handed to the results window's agent.
//
// Target strings: "ALL:all", "ALL:open", "COL:<collection>", "RES:<ID>",
// "RES:<ID> <ID>..." (a group, in previous searches only) and "SPE" (the
// special target handed in). Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/notification_center.h"
#include "searchui/dialogs/search_targets.h"

namespace platform {
class UserDefaults;
}
namespace platform::ui {
class Control;
class ModalSession;
class Toolkit;
class Window;
}  // namespace platform::ui
namespace shell {
class Help;
}

namespace searchui {

class VPreviousSearchesController;

inline constexpr const char* kBasicSearchDefault = "BasicSearch";
inline constexpr const char* kBasicSearchAutosaveName = "BasicSearchScreenPositionAutosave";

struct BasicSearchServices {
  platform::ui::Toolkit& toolkit;
  platform::UserDefaults& defaults;
  platform::NotificationCenter& notifications;
  shell::Help* help = nullptr;  // null: Help logs that no help is installed
};

class VBasicSearchController {
 public:
  explicit VBasicSearchController(BasicSearchServices services);
  ~VBasicSearchController();
  VBasicSearchController(const VBasicSearchController&) = delete;
  VBasicSearchController& operator=(const VBasicSearchController&) = delete;

  void setTargetResource(const std::string& resourceID);
  // A group of resources under its name.
  void setSpecialResourceTarget(std::vector<std::string> resourceIDs, std::string name);
  void setTerm(const std::string& text);
  void setSearchText(const std::string& text);
  // The list is not touched.
  void setSelectedTarget(const std::string& target) { selectedTarget_ = target; }
  const std::string& selectedTarget() const { return selectedTarget_; }

  // Runs the dialog application-modally until Search or Cancel; a search
  // started with Search runs after the dialog has closed.
  void displayDialog();
  platform::ui::Window& searchPanel() { return *window_; }
  VPreviousSearchesController& previousSearches() { return *previousSearches_; }

  // The controls' actions.
  void initiateSearch();
  void cancelSearch();
  void selectTarget();
  void openPreviousSearches();
  void basicSearchHelp();
  void searchFieldTextChanged();

  void updateCollectionPopup();
  // The resource IDs the target string's entry stands for.
  std::vector<std::string> filterResourceInfo(const std::string& target) const;

 private:
  using EntryKind = TargetEntryKind;
  using Entry = TargetEntry;

  void fillEntries();
  void selectEntry(int index);
  void runSearch();
  void didEndSheet(int code);
  void savePrefsToDefaults();
  std::string savedTarget() const;

  BasicSearchServices services_;
  std::unique_ptr<platform::ui::Window> window_;
  platform::ui::Control* searchField_ = nullptr;
  platform::ui::Control* searchTarget_ = nullptr;
  platform::ui::Control* searchButton_ = nullptr;
  std::unique_ptr<VPreviousSearchesController> previousSearches_;
  std::vector<Entry> entries_;
  std::string selectedTarget_;
  std::optional<std::string> specialSearchTargetID_;
  std::optional<std::vector<std::string>> specialSearchTargets_;
  platform::ui::ModalSession* session_ = nullptr;
  bool searchPending_ = false;
  bool editingField_ = false;
  std::vector<platform::NotificationToken> observers_;
};

}  // namespace searchui
