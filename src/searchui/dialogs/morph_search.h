// The morphological Bible search dialog (`VMorphBibleSearchController`): the
// user searches tagged Greek, Hebrew, Aramaic or Syriac Bibles for forms,
// lemmas and morphology codes. The target pop-up offers each morphology data
// type in use ("All Available Bibles with ...") and each tagged resource; the
// web view shows the data type's picker page, whose GetRefString() answers
// the ticked codes; the form and lemma fields fill the word list through
// term-list searches; Add to Search appends a "[form/lemma=codes]" item.
// Search records the search, saves "MorphBibleSearch" and hands the full
// query (MorphQueryBuilder) to a results window's agent.
//
// Target strings: "ALL:<data type>" and "RES:<resource ID>". Main thread
// only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/searchui.h"
#include "platform/notification_center.h"
#include "platform/ui/table_view.h"
#include "searchui/dialogs/morph_query.h"

namespace bridge {
class BibleTools;
class DataTypeManager;
class MorphUtil;
}  // namespace bridge
namespace platform {
class ScriptEngine;
class UserDefaults;
}  // namespace platform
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

class VCustomRangeController;
class VPreviousSearchesController;

inline constexpr const char* kMorphBibleSearchDefault = "MorphBibleSearch";
inline constexpr const char* kMorphSearchAutosaveName = "MorphSearchScreenPositionAutosave";
// The range the settings always hold, whatever range was searched: the
// books 1-39 and 61-87.
std::string MorphSavedSearchRange();

struct MorphSearchServices {
  platform::ui::Toolkit& toolkit;
  platform::UserDefaults& defaults;
  platform::NotificationCenter& notifications;
  bridge::MorphUtil& morphUtil;
  bridge::DataTypeManager& dataTypes;
  bridge::BibleTools& bibleTools;
  shell::Help* help = nullptr;  // null: Help logs that no help is installed
  // The term-list agents; empty: the registered search windows'.
  std::function<std::shared_ptr<SearchAgent>(SearchAgentDelegate*)> makeAgent{};
};

// Merges `terms` into `list` (`keys` holds each entry's collation key, kept
// in step): into an empty list all terms come in their order; else each term
// goes before the first entry that collates after it ("en", tertiary), is
// dropped when one collates equal, and is appended past the last.
void MergeTermList(std::vector<std::string>& list, std::vector<std::string>& keys,
                   const std::vector<std::string>& terms);

class VMorphBibleSearchController final : private SearchAgentDelegate, private platform::ui::TableDataSource {
 public:
  explicit VMorphBibleSearchController(MorphSearchServices services);
  ~VMorphBibleSearchController() override;
  VMorphBibleSearchController(const VMorphBibleSearchController&) = delete;
  VMorphBibleSearchController& operator=(const VMorphBibleSearchController&) = delete;

  // The openers' setters.
  void setTargetResource(const std::string& resourceID);
  void setMorphLanguage(const std::string& language);
  void setDataType(const std::string& dataType);
  void setTerm(const std::string& text);
  void setSearchText(const std::string& text);

  // Runs the dialog application-modally until Search or Cancel; a search
  // started with Search runs after the dialog has closed.
  void displayDialog();
  platform::ui::Window& searchPanel() { return *window_; }
  VPreviousSearchesController& previousSearches() { return *previousSearches_; }
  VCustomRangeController& customRange() { return *customRange_; }

  // The controls' actions.
  void initiateSearch();
  void cancelSearch();
  void selectTarget();
  void addToSearch();
  void openMorphHelp();
  void openPreviousSearches();
  void selectNewRange();
  void openCustomRange();
  // The search text, range text or a chosen previous search changed.
  void revalidate();
  void formFieldChanged();
  void lemmaFieldChanged();
  void wordListSelectionChanged();

  void updateBibleVersionPopUp();
  void updateSelectedBibleVersion();

  const std::string& selectedTarget() const { return selectedTarget_; }
  const std::string& currentMorphDataType() const { return currentMorphDataType_; }
  const std::vector<std::string>& availableMorphologies() const { return availableMorphologies_; }
  const std::vector<std::string>& availableResources() const { return availableResources_; }
  const std::vector<std::string>& termsList() const { return termsList_; }
  const std::string& activeWordlistSearch() const { return activeWordlistSearch_; }
  const std::string& previousTerm() const { return previousTerm_; }
  // The agent of the term-list searches.
  SearchAgent* termAgent() const { return searchAgent_.get(); }
  // The state the query operations read.
  MorphSearchState queryState() const;

 private:
  // The construction's steps: the window, its controls' actions, the picker
  // page, the saved frame and settings, then the word list, the
  // notifications and the ranges.
  void buildWindow();
  void connectControls();
  void connectPickerPage();
  void restoreFrameAndSettings();
  void startWordListAndRanges();
  // SearchAgentDelegate: the terms of one resource.
  void searchAgentResultsForResource(SearchAgent& agent, const std::string& resourceID, std::int32_t count,
                                     std::int32_t hitCount, std::int32_t totalHits) override;
  // TableDataSource: the word list.
  int numberOfRows() override;
  platform::ui::TableCell objectValue(const std::string& column, int row) override;

  void updateMorphologyHTML();
  void loadMorphology(const std::string& dataType);
  void reInitWordList();
  void populateWordList(bool lemma);
  void searchForTermList(const std::string& term, const std::string& field);
  void rebuildRanges();
  void reloadRanges();
  void customRangeSelection(const platform::Notification& notification);
  void runSearch();
  void didEndPreviousSheet(int code);
  void savePrefsToDefaults();
  void setFieldQuietly(platform::ui::Control& field, const std::string& text);
  std::string rangeStringOfRangeText();

  MorphSearchServices services_;
  std::unique_ptr<platform::ui::Window> window_;
  platform::ui::Control* searchField_ = nullptr;
  platform::ui::Control* formField_ = nullptr;
  platform::ui::Control* lemmaField_ = nullptr;
  platform::ui::Control* morphWebView_ = nullptr;
  platform::ui::Control* searchFormat_ = nullptr;
  platform::ui::Control* searchTarget_ = nullptr;
  platform::ui::Control* searchRange_ = nullptr;
  platform::ui::Control* searchRangeText_ = nullptr;
  platform::ui::Control* addToSearchButton_ = nullptr;
  platform::ui::Control* searchButton_ = nullptr;
  platform::ui::TableView* wordlistTable_ = nullptr;

  // The loaded picker page's window object; null while a page loads.
  platform::ScriptEngine* javaScriptObject_ = nullptr;
  std::vector<std::string> availableMorphologies_;
  std::vector<std::string> availableResources_;
  std::string currentMorphDataType_;
  std::vector<std::string> termsList_;
  std::vector<std::string> termKeys_;  // the collation key of each entry of termsList_
  std::shared_ptr<SearchAgent> searchAgent_;
  std::string activeWordlistSearch_;
  std::string previousTerm_;
  std::string strFormField_ = "bible";
  std::unique_ptr<VCustomRangeController> customRange_;
  std::unique_ptr<VPreviousSearchesController> previousSearches_;
  std::string selectedTarget_;
  platform::ui::ModalSession* session_ = nullptr;
  bool searchPending_ = false;
  bool quiet_ = false;  // fields set by the dialog itself start nothing
  std::vector<platform::NotificationToken> observers_;
};

}  // namespace searchui
