/*
 * Runs the basic search dialog: one line of text and a target popup become a query for a results
 * window's search agent. The target is kept as a string in selectedTarget_, with a special form
 * whose details lie in two further members, and the popup's rows match entries_ by index. Whatever
 * changes the target or the available entries calls updateCollectionPopup, which rebuilds the rows
 * and settles the selection. While the dialog is modal, the Search button only marks a search as
 * pending; displayDialog starts it once the session is over. Text, target and previous searches
 * are saved to the user defaults, from which the constructor and a cancel restore them.
 */
#include "searchui/dialogs/basic_search.h"

#include <chrono>
#include <utility>

#include "core/log/log.h"
#include "frontend/registry.h"
#include "frontend/reports.h"
#include "frontend/shell.h"
#include "frontend/window_controller.h"
#include "platform/property_list.h"
#include "platform/ui/layout.h"
#include "platform/ui/sheet.h"
#include "platform/ui/toolkit.h"
#include "platform/user_defaults.h"
#include "searchui/dialogs/previous_searches.h"
#include "searchui/dialogs/search_targets.h"
#include "searchui/query/advanced_query_parser.h"
#include "searchui/query_document_builder.h"

namespace searchui {
namespace {

using platform::ui::Layout;

constexpr char kBasicSearchFacility[] = "SearchDialog";
constexpr char kAllResourcesTitle[] = "All Resources";
// Stands for the extra last entry of the popup. It carries no IDs, so runSearch replaces it by a
// "RES:" list before recording or searching.
constexpr char kSpecialTarget[] = "SPE";
constexpr TargetListKind kTargetList{kAllResourcesTitle, "Open Resources", false};
constexpr platform::ViewSize kBasicSearchSize{480, 170};

void LogLine(int level, const std::string& text) {
  if (LogLevelEnabled(level)) VLogMessage(level, kBasicSearchFacility, text);
}

// Gives nothing when no catalogue is registered or it does not know the ID, so it also serves as
// the test whether a resource can be shown at all.
std::optional<std::string> CatalogueTitle(const std::string& resourceID) {
  shell::ResourceManager* catalogue =
      frontend::isRegistered<shell::ResourceManager>() ? &frontend::implementation<shell::ResourceManager>() : nullptr;
  if (catalogue == nullptr) return std::nullopt;
  const shell::ResourceRef resource = catalogue->resourceForResourceID(resourceID);
  if (!resource) return std::nullopt;
  return resource->preferredTitle();
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Runs of blanks give no empty pieces: for "a  b" the second blank is found at from = 2, where end
// equals from, so only "a" and "b" are kept. Empty text gives an empty list.
std::vector<std::string> SplitAtBlanks(const std::string& text) {
  std::vector<std::string> pieces;
  std::size_t from = 0;
  while (from <= text.size()) {
    const std::size_t blank = text.find(' ', from);
    const std::size_t end = blank == std::string::npos ? text.size() : blank;
    if (end > from) pieces.push_back(text.substr(from, end - from));
    if (blank == std::string::npos) break;
    from = blank + 1;
  }
  return pieces;
}

// The reverse of SplitAtBlanks, as long as no piece is empty or contains a blank.
std::string Joined(const std::vector<std::string>& pieces) {
  std::string text;
  for (const std::string& piece : pieces) text += (text.empty() ? "" : " ") + piece;
  return text;
}

}  // namespace

VBasicSearchController::VBasicSearchController(BasicSearchServices services) : services_(services) {
  window_ = services_.toolkit.makeWindow(
      {"basicSearchPanel", "Basic Search", {0, 0, kBasicSearchSize.width, kBasicSearchSize.height}});
  window_->setContent(Layout::box(
      "basicSearchContent", true,
      {Layout::label("searchLabel", "Search for:"), Layout::textField("searchField"),
       Layout::box("targetRow", false,
                   {Layout::label("targetLabel", "Search in:"), Layout::popUpButton("searchTarget")}),
       Layout::box(
           "buttonRow", false,
           {Layout::button("helpButton", "Help"), Layout::button("openPreviousSearchesButton", "Previous Searches..."),
            Layout::label("buttonSpace", ""), Layout::button("cancelButton", "Cancel"),
            Layout::button("searchButton", "Search")})}));
  searchField_ = window_->control("searchField");
  searchTarget_ = window_->control("searchTarget");
  searchButton_ = window_->control("searchButton");
  // The empty label is only a gap that sets the Cancel and Search buttons apart from the others.
  window_->control("buttonSpace")->setSize({40, 0});
  searchButton_->setEnabled(false);
  searchButton_->onClick = [this] { initiateSearch(); };
  window_->control("cancelButton")->onClick = [this] { cancelSearch(); };
  window_->control("helpButton")->onClick = [this] { basicSearchHelp(); };
  window_->control("openPreviousSearchesButton")->onClick = [this] { openPreviousSearches(); };
  searchTarget_->onAction = [this] { selectTarget(); };
  searchField_->onTextChanged = [this] { searchFieldTextChanged(); };
  window_->setDefaultButton(searchButton_);
  window_->onCancel = [this] { cancelSearch(); };
  // The close box acts as Cancel. The window may close directly only when no modal session is
  // left; otherwise aborting the session is what ends the dialog.
  window_->shouldClose = [this] {
    cancelSearch();
    return session_ == nullptr;
  };

  std::optional<SearchDialogState> saved = ReadSearchDialogState(services_.defaults, kBasicSearchDefault);
  if (saved) {
    setSearchText(saved->searchString.value_or(""));
    if (saved->target) setSelectedTarget(*saved->target);
  }
  // The saved list is moved out here, so text and target have to be taken from the saved state
  // before.
  previousSearches_ = std::make_unique<VPreviousSearchesController>(
      PreviousSearchesServices{services_.toolkit, services_.notifications, services_.help},
      saved ? std::move(saved->previousSearches) : std::vector<PreviousSearchItem>());

  PlaceSearchDialog(services_.toolkit, *window_, kBasicSearchSize, kBasicSearchAutosaveName, services_.defaults);
  // The restored target may name something that is no longer available; this call checks it
  // against the current entries and falls back to the first one if need be.
  updateCollectionPopup();

  // The handlers run on the thread that posts and touch the window's controls, so these
  // notifications have to be posted on the main thread.
  const auto observe = [this](const char* name, std::function<void()> handler) {
    observers_.push_back(services_.notifications.addObserver(
        name, std::nullopt, platform::NotificationDelivery::PostingThread,
        [handler = std::move(handler)](const platform::Notification&) { handler(); }));
  };
  observe(kCollectionsChangedNotification, [this] { updateCollectionPopup(); });
  observe(shell::kListOfOpenResourcesHasChangedNotification, [this] { updateCollectionPopup(); });
  observe(kPreviousSearchSelectedNotification, [this] { searchFieldTextChanged(); });
}

VBasicSearchController::~VBasicSearchController() = default;

// The ID follows the four characters "RES:", as in "RES:LLS:1.0.30". A resource the popup does not
// list gets an entry of its own in updateCollectionPopup.
void VBasicSearchController::setTargetResource(const std::string& resourceID) {
  selectedTarget_ = "RES:" + resourceID;
  updateCollectionPopup();
}

// specialSearchTargetID_ has two meanings: with specialSearchTargets_ set it is the title shown
// for that group, without it the ID of a single resource. The two must be changed together.
void VBasicSearchController::setSpecialResourceTarget(std::vector<std::string> resourceIDs, std::string name) {
  selectedTarget_ = kSpecialTarget;
  specialSearchTargetID_ = std::move(name);
  specialSearchTargets_ = std::move(resourceIDs);
  updateCollectionPopup();
}

void VBasicSearchController::setTerm(const std::string& text) { searchField_->setText(text); }
void VBasicSearchController::setSearchText(const std::string& text) { searchField_->setText(text); }

void VBasicSearchController::displayDialog() {
  if (session_ != nullptr) return;  // already running
  searchFieldTextChanged();
  searchPending_ = false;
  RunSearchDialog(services_.toolkit, *window_, *searchField_, *previousSearches_, session_);
  // The flag is cleared before the search runs, and the search waits until here so that the
  // results window is not opened inside the modal session.
  const bool search = std::exchange(searchPending_, false);
  if (search) runSearch();
  // A cancel has emptied the field; the last saved text is put back for the next time the dialog
  // opens.
  if (const std::optional<SearchDialogState> saved = ReadSearchDialogState(services_.defaults, kBasicSearchDefault))
    setSearchText(saved->searchString.value_or(""));
}

void VBasicSearchController::fillEntries() {
  entries_ = TargetEntries(kTargetList);
  // An opened special resource is chosen through its own entry from now on.
  for (const Entry& entry : entries_) {
    if (entry.kind == EntryKind::kResource && specialSearchTargetID_ && !specialSearchTargets_ &&
        *specialSearchTargetID_ == entry.value) {
      selectedTarget_ = "RES:" + entry.value;
      specialSearchTargetID_.reset();
    }
  }
  // The special entry has to be the last one, because updateCollectionPopup looks for it only at
  // the back. A group shows its given name; a single resource shows its catalogue title and gets
  // no entry if the catalogue does not know it.
  if (specialSearchTargetID_) {
    if (specialSearchTargets_) {
      entries_.push_back({EntryKind::kSeparator, {}, {}});
      entries_.push_back({EntryKind::kSpecial, *specialSearchTargetID_, {}});
    } else if (std::optional<std::string> title = CatalogueTitle(*specialSearchTargetID_)) {
      entries_.push_back({EntryKind::kSeparator, {}, {}});
      entries_.push_back({EntryKind::kSpecial, *title, *specialSearchTargetID_});
    }
  }
  // Separators are rows too, so a row number is directly an index into entries_.
  searchTarget_->setRows(TargetTitles(entries_));
}

void VBasicSearchController::updateCollectionPopup() {
  for (;;) {
    fillEntries();
    const std::string& target = selectedTarget_;
    int selected = EntryOfTarget(entries_, target);
    // A resource outside the list becomes the special entry. "RES:LLS:1.0.30" gives the ID
    // "LLS:1.0.30"; if the catalogue has a title for it, the target turns into "SPE", and the next
    // round appends the entry and selects it below.
    if (selected < 0 && target.size() > 4 && StartsWith(target, "RES")) {
      const std::string resourceID = target.substr(4);
      if (CatalogueTitle(resourceID)) {
        selectedTarget_ = kSpecialTarget;
        specialSearchTargetID_ = resourceID;
        specialSearchTargets_.reset();
        continue;  // fill again with the resource as the special entry
      }
    }
    // The kind of the last entry is tested because fillEntries may have added no special entry;
    // the target then falls through to the first row.
    if (target == kSpecialTarget && specialSearchTargetID_ && !entries_.empty() &&
        entries_.back().kind == EntryKind::kSpecial) {
      selectEntry(static_cast<int>(entries_.size()) - 1);
      return;
    }
    // A target that found no entry, such as a resource the catalogue no longer knows, must not
    // stay behind an unrelated row, so row and target are reset together.
    if (selected < 0) {
      selected = 0;
      selectedTarget_ = kAllTarget;
    }
    selectEntry(selected);
    return;
  }
}

void VBasicSearchController::selectEntry(int index) { searchTarget_->selectRow(index); }

void VBasicSearchController::selectTarget() {
  const int index = searchTarget_->selectedRow();
  if (index < 0) {
    LogLine(kLogError, "No search target is selected in Basic Search");
    return;
  }
  if (static_cast<std::size_t>(index) >= entries_.size() ||
      entries_[static_cast<std::size_t>(index)].kind == EntryKind::kSeparator) {
    LogLine(kLogError, "Basic Search: no target at index " + std::to_string(index));
    return;
  }
  const Entry& entry = entries_[static_cast<std::size_t>(index)];
  // An entry without a target string of its own is the special one, whose details are already in
  // the special members.
  selectedTarget_ = TargetOfEntry(entry).value_or(kSpecialTarget);
}

// The target passed in must be the recorded form, not "SPE". It is used for the special entry,
// where "RES:LLS:1.0.30 LLS:1.0.31" gives two IDs; other entries supply their own resources.
std::vector<std::string> VBasicSearchController::filterResourceInfo(const std::string& target) const {
  const int index = searchTarget_->selectedRow();
  // The selected entry itself says what it stands for: two entries of one
  // title are still two targets.
  if (index >= 0 && static_cast<std::size_t>(index) < entries_.size()) {
    const Entry& entry = entries_[static_cast<std::size_t>(index)];
    if (entry.kind != EntryKind::kSpecial && entry.kind != EntryKind::kSeparator)
      return ResourcesOfEntry(entry, kTargetList);
  }
  return target.size() > 4 ? SplitAtBlanks(target.substr(4)) : std::vector<std::string>();
}

void VBasicSearchController::searchFieldTextChanged() {
  // Setting the text below can report a change again; the flag stops that from re-entering.
  if (editingField_) return;
  const std::string text = FirstLineOfSearchText(searchField_->text());
  if (text != searchField_->text()) {
    editingField_ = true;
    searchField_->setText(text);
    editingField_ = false;
  }
  // Search is offered only for text that the query parser can turn into something; a lone "?" is
  // ruled out separately.
  searchButton_->setEnabled(!text.empty() && text != "?" && !TranslateAdvancedQueryText(text, "en").empty());
}

void VBasicSearchController::initiateSearch() {
  if (searchField_->text().empty()) return;
  // With a session running, stopping it returns control to displayDialog, which sees the flag and
  // runs the search. Without one, nothing would pick the flag up, so the search runs at once.
  if (session_ != nullptr) {
    searchPending_ = true;
    session_->stop();
    return;
  }
  runSearch();
}

void VBasicSearchController::runSearch() {
  const std::string text = searchField_->text();
  if (text.empty()) return;
  std::string recorded = selectedTarget_;
  if (recorded == kSpecialTarget) {
    // The special members can change later, so the history needs the IDs themselves: a group of
    // LLS:1.0.30 and LLS:1.0.31 is recorded as "RES:LLS:1.0.30 LLS:1.0.31".
    recorded = "RES:" + (specialSearchTargets_ ? Joined(*specialSearchTargets_) : specialSearchTargetID_.value_or(""));
  }
  const int index = searchTarget_->selectedRow();
  const std::string title = index >= 0 && static_cast<std::size_t>(index) < entries_.size()
                                ? entries_[static_cast<std::size_t>(index)].title
                                : std::string(kAllResourcesTitle);
  // didEndSheet looks for the same " in " when it needs the title of a group, so the wording must
  // change in both places.
  previousSearches_->addSearchItem(text + " in " + title, text, recorded);
  // Saved before the results window is asked for, so the search is remembered even if no window or
  // no query comes of it.
  savePrefsToDefaults();

  reports::SearchResultsWindow* results = ResultsWindowForSearch(false, "Basic Search");
  if (results == nullptr) return;
  results->setSearchStyle(1);
  const XmlDom::XmlElement query = BuildBasicSearchQuery(text, filterResourceInfo(recorded));
  if (query.IsNull()) {
    LogLine(kLogError, "Basic Search: the search text gives no query: " + text);
    return;
  }
  if (SearchAgent* agent = results->searchAgent()) {
    agent->setQuery(query);
    agent->startSearch();
  }
}

void VBasicSearchController::cancelSearch() {
  selectedTarget_ = savedTarget();
  updateCollectionPopup();
  // The flag keeps the emptied field from updating the Search button; displayDialog does that at
  // the next opening.
  editingField_ = true;
  searchField_->setText("");
  editingField_ = false;
  // Cleared before the abort, so that displayDialog does not start a search when the session ends.
  searchPending_ = false;
  if (session_ != nullptr) session_->abort();
}

std::string VBasicSearchController::savedTarget() const {
  const std::optional<SearchDialogState> saved = ReadSearchDialogState(services_.defaults, kBasicSearchDefault);
  return saved && saved->target ? *saved->target : std::string(kAllTarget);
}

void VBasicSearchController::basicSearchHelp() { OpenSearchHelp(services_.help, "SearchMenuItem"); }

void VBasicSearchController::openPreviousSearches() {
  // The list is refreshed before the sheet appears; the choice arrives later in didEndSheet, not
  // when begin returns.
  previousSearches_->update();
  previousSearches_->panel().onEnded = [this](int code) { didEndSheet(code); };
  previousSearches_->panel().begin(*window_);
}

void VBasicSearchController::didEndSheet(int code) {
  const std::optional<PreviousSearchItem> item = previousSearches_->selectedItem();
  // Without a confirmed choice, text and target stay as they are; the state is still saved and the
  // window brought forward below.
  if (code == platform::ui::kModalStopped && item) {
    setSearchText(item->search.value_or(""));
    if (item->filter) {
      selectedTarget_ = *item->filter;
    } else {
      LogLine(kLogWarning, "Could not determine previous search target.");
      selectedTarget_ = kAllTarget;
    }
    const std::vector<std::string> ids = selectedTarget_.size() > 5 && StartsWith(selectedTarget_, "RES")
                                             ? SplitAtBlanks(selectedTarget_.substr(4))
                                             : std::vector<std::string>();
    // A single ID remains a plain "RES:" target, which updateCollectionPopup can place by itself.
    // Several IDs match no single resource, so they become a special group, set up before the
    // popup is rebuilt.
    if (ids.size() > 1) {
      std::string name = "Search Group";
      const std::size_t in = item->description ? item->description->find(" in ") : std::string::npos;
      if (in != std::string::npos) {
        name = item->description->substr(in + 4);
      } else {
        LogLine(kLogError, "Could not determine previous search text.");
      }
      selectedTarget_ = kSpecialTarget;
      specialSearchTargetID_ = std::move(name);
      specialSearchTargets_ = ids;
    }
    updateCollectionPopup();
    searchFieldTextChanged();
  }
  savePrefsToDefaults();
  window_->makeKeyAndOrderFront();
}

// Writes the whole state under one key, so previousSearches_ must exist by then. The saved text is
// what displayDialog restores, the saved target what a cancel returns to.
void VBasicSearchController::savePrefsToDefaults() {
  SearchDialogState state;
  state.searchString = searchField_->text();
  state.target = selectedTarget_;
  state.previousSearches = previousSearches_->allItems();
  WriteSearchDialogState(services_.defaults, kBasicSearchDefault, state);
}

}  // namespace searchui
