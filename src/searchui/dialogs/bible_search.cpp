/*
 * Builds and runs the dialog that turns a typed query, a choice of Bibles and a range of passages
 * into a search. The constructor makes the controls, then the range list, restores the saved state
 * and at last listens for notifications; each step builds on the earlier ones. Control actions and
 * notifications change pop-ups and fields, and updateSearchButton decides whether Search is
 * enabled. While a modal session runs, initiateSearch only marks a search as pending;
 * displayDialog then calls runSearch, which records, saves and starts it. editingField_ silences
 * the text handlers while code sets a field.
 */
#include "searchui/dialogs/bible_search.h"

#include <chrono>
#include <utility>

#include "core/log/log.h"
#include "frontend/bridge.h"
#include "frontend/data_types.h"
#include "frontend/reports.h"
#include "frontend/shell.h"
#include "platform/ui/layout.h"
#include "platform/ui/sheet.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/window.h"
#include "platform/user_defaults.h"
#include "searchui/dialogs/custom_ranges.h"
#include "searchui/dialogs/previous_searches.h"
#include "searchui/query/advanced_query_parser.h"
#include "searchui/query_document_builder.h"

namespace searchui {
namespace {

using platform::ui::Layout;

constexpr char kFacility[] = "SearchDialog";
constexpr char kSpecialRange[] = "Special";
// Passed both to TargetEntries for the pop-up and to ResourcesOfTarget for the search, so the list
// shown and the resources searched follow the same rules.
constexpr TargetListKind kTargetList{"All Bibles", "Open Bibles", true};
constexpr platform::ViewSize kSize{520, 230};

void LogLine(int level, const std::string& text) {
  if (LogLevelEnabled(level)) VLogMessage(level, kFacility, text);
}

}  // namespace

VBibleSearchController::VBibleSearchController(BibleSearchServices services) : services_(services) {
  BasicSearchServices& common = services_.common;
  window_ = common.toolkit.makeWindow({"bibleSearchPanel", "Bible Search", {0, 0, kSize.width, kSize.height}});
  window_->setContent(Layout::box(
      "bibleSearchContent", true,
      {Layout::label("searchLabel", "Search for:"), Layout::textField("searchField"),
       Layout::box(
           "formatRow", false,
           {Layout::label("formatLabel", "Results as:"), Layout::radioGroup("searchFormat", {"Sections", "Verses"})}),
       Layout::box("targetRow", false,
                   {Layout::label("targetLabel", "Search in:"), Layout::popUpButton("searchTarget")}),
       Layout::box("rangeRow", false,
                   {Layout::label("rangeLabel", "Range:"), Layout::popUpButton("searchRangePop"),
                    Layout::textField("searchRangeText"), Layout::button("customRangeButton", "Ranges...")}),
       Layout::box(
           "buttonRow", false,
           {Layout::button("helpButton", "Help"), Layout::button("openPreviousSearchesButton", "Previous Searches..."),
            Layout::label("buttonSpace", ""), Layout::button("cancelButton", "Cancel"),
            Layout::button("searchButton", "Search")})}));
  searchField_ = window_->control("searchField");
  searchFormat_ = window_->control("searchFormat");
  searchTarget_ = window_->control("searchTarget");
  searchRangePop_ = window_->control("searchRangePop");
  searchRangeText_ = window_->control("searchRangeText");
  searchButton_ = window_->control("searchButton");
  window_->control("buttonSpace")->setSize({40, 0});
  searchFormat_->selectRow(kSectionsRow);
  searchButton_->setEnabled(false);
  searchButton_->onClick = [this] { initiateSearch(); };
  window_->control("cancelButton")->onClick = [this] { cancelSearch(); };
  window_->control("helpButton")->onClick = [this] { openBibleHelp(); };
  window_->control("openPreviousSearchesButton")->onClick = [this] { openPreviousSearches(); };
  window_->control("customRangeButton")->onClick = [this] { openCustomRange(); };
  searchTarget_->onAction = [this] { selectTarget(); };
  searchRangePop_->onAction = [this] { selectNewRange(); };
  // The flag keeps text set by selectNewRange and setSearchRange from landing here; both call
  // rangeTextDidChange themselves once the text is in place.
  searchRangeText_->onTextChanged = [this] {
    if (!editingField_) rangeTextDidChange();
  };
  searchField_->onTextChanged = [this] { searchFieldTextChanged(); };
  window_->setDefaultButton(searchButton_);
  window_->onCancel = [this] { cancelSearch(); };
  // With a session running the close is refused: cancelSearch has aborted the session, and the
  // dialog ends in displayDialog. Without one the window may close at once.
  window_->shouldClose = [this] {
    cancelSearch();
    return session_ == nullptr;
  };

  PlaceSearchDialog(common.toolkit, *window_, kSize, kBibleSearchAutosaveName, common.defaults);

  shell::Help* help = common.help;
  // Must exist before the text of a field changes: the text handlers end in updateSearchButton,
  // which asks it to read the range.
  customRange_ = std::make_unique<VCustomRangeController>(
      VCustomRangeController::Services{common.toolkit, common.defaults, common.notifications, services_.dataTypes,
                                       services_.bibleTools, [help](const std::string& anchor) {
                                         if (help != nullptr) help->openHelpAnchor(anchor);
                                       }});
  updateCollectionPopup();
  fillRanges();
  searchRangePop_->selectRow(0);
  selectNewRange();

  // Restored after the range pop-up is filled, since setSearchRange picks a row in it. The target
  // is only stored here; displayDialog shows it through updateCollectionPopup.
  std::optional<SearchDialogState> saved = ReadSearchDialogState(common.defaults, kBibleSearchDefault);
  if (saved) {
    if (saved->searchString) setSearchText(*saved->searchString);
    if (saved->returnType) searchFormat_->selectRow(*saved->returnType == kVersesRow ? kVersesRow : kSectionsRow);
    if (saved->target) setSelectedTarget(*saved->target);
    if (saved->range) setSearchRange(*saved->range);
  }
  previousSearches_ = std::make_unique<VPreviousSearchesController>(
      PreviousSearchesServices{common.toolkit, common.notifications, common.help},
      saved ? std::move(saved->previousSearches) : std::vector<PreviousSearchItem>());

  // Registered last, because the handlers use the range list and the pop-ups. They run on the
  // posting thread, which has to be the main one as they touch controls.
  const auto observe = [this](const char* name, std::function<void(const platform::Notification&)> handler) {
    observers_.push_back(services_.common.notifications.addObserver(
        name, std::nullopt, platform::NotificationDelivery::PostingThread, std::move(handler)));
  };
  observe(kCollectionsChangedNotification, [this](const platform::Notification&) { updateCollectionPopup(); });
  observe(kCustomRangeModifiedNotification, [this](const platform::Notification&) { reloadRanges(); });
  observe(kCustomRangeSelectionNotification, [this](const platform::Notification& n) { customRangeSelection(n); });
  observe(kPreviousSearchSelectedNotification, [this](const platform::Notification&) { searchFieldTextChanged(); });
}

// Defined here, where the range and history controllers are complete types; the header only
// declares them, and unique_ptr needs the full type to delete them. observers_ is declared last
// and so is destroyed first.
VBibleSearchController::~VBibleSearchController() = default;

void VBibleSearchController::setTargetResource(const std::string& resourceID) {
  selectedTarget_ = "RES:" + resourceID;
  updateCollectionPopup();
}

void VBibleSearchController::setTerm(const std::string& text) { searchField_->setText(text); }
void VBibleSearchController::setSearchText(const std::string& text) { searchField_->setText(text); }

void VBibleSearchController::displayDialog() {
  if (session_ != nullptr) return;  // already running
  searchFieldTextChanged();
  updateCollectionPopup();
  searchPending_ = false;
  RunSearchDialog(services_.common.toolkit, *window_, *searchField_, *previousSearches_, session_);
  // Clears the flag before searching, so that one click on Search gives one search.
  if (std::exchange(searchPending_, false)) runSearch();
}

// --- Targets ---

void VBibleSearchController::updateCollectionPopup() {
  // entries_ and the pop-up rows are replaced together, since selectTarget and runSearch use the
  // row as an index into entries_. A target that has gone, such as a deleted collection, is
  // replaced by the all target; this relies on that entry being row 0.
  entries_ = TargetEntries(kTargetList);
  searchTarget_->setRows(TargetTitles(entries_));
  int selected = EntryOfTarget(entries_, selectedTarget_);
  if (selected < 0) {
    selected = 0;
    selectedTarget_ = kAllTarget;
  }
  searchTarget_->selectRow(selected);
}

void VBibleSearchController::selectTarget() {
  const int index = searchTarget_->selectedRow();
  if (index < 0) {
    LogLine(kLogError, "No search target is selected in Bible Search");
    return;
  }
  const std::optional<std::string> target = static_cast<std::size_t>(index) < entries_.size()
                                                ? TargetOfEntry(entries_[static_cast<std::size_t>(index)])
                                                : std::nullopt;
  if (!target) {
    LogLine(kLogError, "Bible Search: no target at index " + std::to_string(index));
    return;
  }
  selectedTarget_ = *target;
}

std::vector<std::string> VBibleSearchController::selectedBibles() const {
  return ResourcesOfTarget(selectedTarget_, kTargetList);
}

// --- Ranges ---

void VBibleSearchController::fillRanges() {
  // Row i of the pop-up is ranges()[i], with "Special" one past the last: with three ranges it is
  // row 3. specialSelected and setSearchRange count on this order.
  std::vector<std::string> rows;
  for (const CustomRange& range : customRange_->ranges()) rows.push_back(range.name);
  rows.push_back(kSpecialRange);
  searchRangePop_->setRows(std::move(rows));
}

bool VBibleSearchController::specialSelected() const {
  // No selection counts as "Special" too, so callers that get false may index ranges() with the
  // row unchecked.
  const int row = searchRangePop_->selectedRow();
  return row < 0 || static_cast<std::size_t>(row) >= customRange_->ranges().size();
}

void VBibleSearchController::selectNewRange() {
  if (specialSelected()) {
    searchRangeText_->grabFocus();
    searchRangeText_->selectAllText();
  } else {
    const CustomRange& range = customRange_->ranges()[static_cast<std::size_t>(searchRangePop_->selectedRow())];
    editingField_ = true;
    searchRangeText_->setText(customRange_->renderRange(range.range));
    editingField_ = false;
  }
  rangeTextDidChange();
}

void VBibleSearchController::setSearchRange(const std::string& range) {
  const std::vector<CustomRange>& ranges = customRange_->ranges();
  int row = -1;
  for (std::size_t i = 0; i < ranges.size() && row < 0; ++i)
    if (ranges[i].range == range) row = static_cast<int>(i);
  if (range.empty()) row = 0;
  // A range that is no custom range (typed by hand, or its range deleted
  // since) is kept as it was: shown on "Special".
  searchRangePop_->selectRow(row >= 0 ? row : static_cast<int>(ranges.size()));
  if (row >= 0) {
    selectNewRange();
    return;
  }
  editingField_ = true;
  searchRangeText_->setText(customRange_->renderRange(range));
  editingField_ = false;
  rangeTextDidChange();
}

// Moves the pop-up off a named range once the text no longer means it: if "bible.1" is selected
// and the text now gives "bible.2", the first range holding "bible.2" is selected, or "Special" if
// none does. On "Special" the row stays put, whatever is typed.
void VBibleSearchController::rangeTextDidChange() {
  if (!specialSelected()) {
    const std::string range = RangeStringOfText(searchRangeText_->text(), services_.dataTypes);
    const std::vector<CustomRange>& ranges = customRange_->ranges();
    const int current = searchRangePop_->selectedRow();
    // Checked first so that a range selected by name is kept when an earlier one holds the same
    // string.
    if (ranges[static_cast<std::size_t>(current)].range != range) {
      int row = static_cast<int>(ranges.size());  // "Special"
      for (std::size_t i = 0; i < ranges.size(); ++i) {
        if (ranges[i].range == range) {
          row = static_cast<int>(i);
          break;
        }
      }
      searchRangePop_->selectRow(row);
    }
  }
  updateSearchButton();
}

// Only choices made for this window count; the list puts the identifier of the window it was
// opened for into the notification. The row number is useful only if the pop-up already matches
// the list, so the list announces changes before a selection.
void VBibleSearchController::customRangeSelection(const platform::Notification& notification) {
  const std::optional<int> row = SelectionForWindow(notification, *window_);
  if (!row) return;
  searchRangePop_->selectRow(*row);
  selectNewRange();
}

void VBibleSearchController::reloadRanges() {
  // Remembers the selection by title, because insertions and deletions move the rows. It has to be
  // read before fillRanges replaces them.
  const int before = searchRangePop_->selectedRow();
  const std::vector<std::string> oldRows = searchRangePop_->rows();
  const std::string title =
      before >= 0 && static_cast<std::size_t>(before) < oldRows.size() ? oldRows[static_cast<std::size_t>(before)] : "";
  fillRanges();
  const std::vector<std::string> rows = searchRangePop_->rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i] == title) {
      searchRangePop_->selectRow(static_cast<int>(i));
      return;
    }
  }
  searchRangePop_->selectRow(0);
  selectNewRange();
}

// Opens the list as a sheet on this window. The choice does not come back from this call but
// through customRangeSelection.
void VBibleSearchController::openCustomRange() { customRange_->openRangeWindow(window_.get(), false); }

// --- The search ---

void VBibleSearchController::searchFieldTextChanged() {
  if (editingField_) return;
  // Pasted text may span lines; only the first is kept. The flag stops the correction from calling
  // this method again.
  const std::string text = FirstLineOfSearchText(searchField_->text());
  if (text != searchField_->text()) {
    editingField_ = true;
    searchField_->setText(text);
    editingField_ = false;
  }
  updateSearchButton();
}

void VBibleSearchController::updateSearchButton() {
  const std::string text = searchField_->text();
  if (text.empty() || text == "?" || TranslateAdvancedQueryText(text, "en").empty()) {
    searchButton_->setEnabled(false);
    return;
  }
  // While a range is being typed, the part before the dash is enough: for "Gen 1-" it is "Gen 1".
  // Without a dash find gives npos and substr keeps the whole text.
  const std::string rangeText = searchRangeText_->text();
  const bool hasRange = !customRange_->renderShortNames(rangeText).empty() ||
                        !customRange_->renderShortNames(rangeText.substr(0, rangeText.find('-'))).empty();
  searchButton_->setEnabled(hasRange);
}

void VBibleSearchController::initiateSearch() {
  if (searchField_->text().empty() || customRange_->renderShortNames(searchRangeText_->text()).empty()) return;
  if (session_ != nullptr) {
    searchPending_ = true;
    session_->stop();
    return;
  }
  runSearch();
}

void VBibleSearchController::runSearch() {
  const std::string text = searchField_->text();
  // Read from the text rather than from the selected row, so that typed and named ranges go the
  // same way.
  const std::string range = customRange_->renderShortNames(searchRangeText_->text());
  if (text.empty() || range.empty()) return;
  const bool verses = searchFormat_->selectedRow() == kVersesRow;
  const std::string level = verses ? "verse" : "section";

  const int rangeRow = searchRangePop_->selectedRow();
  const std::string rangeTitle = specialSelected() ? customRange_->renderRange(range)
                                                   : customRange_->ranges()[static_cast<std::size_t>(rangeRow)].name;
  const int targetRow = searchTarget_->selectedRow();
  const std::string targetTitle = targetRow >= 0 && static_cast<std::size_t>(targetRow) < entries_.size()
                                      ? entries_[static_cast<std::size_t>(targetRow)].title
                                      : std::string(kTargetList.allTitle);
  // Recorded before saving, so that the saved history contains this search, and before the query
  // is built, so that a text that gives no query is in the history too.
  previousSearches_->addSearchItem(text + " in " + rangeTitle + ", " + targetTitle, text, selectedTarget_, level,
                                   range);
  savePrefsToDefaults();

  SearchQueryOptions options;
  options.documentLevel = level;
  options.bibleRange = range;
  options.applyRangeToResult = verses;
  options.termField = "bible";
  options.cleanTermText = false;
  const XmlDom::XmlElement query = BuildSearchQuery(text, selectedBibles(), options);
  if (query.IsNull()) {
    LogLine(kLogError, "Bible Search: the search text gives no query: " + text);
    return;
  }
  reports::SearchResultsWindow* results = ResultsWindowForSearch(verses, "Bible Search");
  if (results == nullptr) return;
  results->setSearchStyle(2);
  if (SearchAgent* agent = results->searchAgent()) {
    agent->setQuery(query);
    agent->startSearch();
  }
}

void VBibleSearchController::cancelSearch() {
  // Throws away the edits of this opening by going back to the last saved state, or to blank
  // settings when none was saved.
  if (const std::optional<SearchDialogState> saved =
          ReadSearchDialogState(services_.common.defaults, kBibleSearchDefault)) {
    if (saved->searchString) setSearchText(*saved->searchString);
    if (saved->returnType) searchFormat_->selectRow(*saved->returnType == kVersesRow ? kVersesRow : kSectionsRow);
    setSelectedTarget(saved->target.value_or(kAllTarget));
    if (saved->range) setSearchRange(*saved->range);
  } else {
    // The text handler is silenced; setSearchRange below ends in updateSearchButton, which turns
    // the button off for the empty text.
    editingField_ = true;
    searchField_->setText("");
    editingField_ = false;
    searchFormat_->selectRow(kSectionsRow);
    setSelectedTarget(kAllTarget);
    setSearchRange("");
  }
  updateCollectionPopup();
  // Cleared before the abort so that displayDialog does not go on to search.
  searchPending_ = false;
  if (session_ != nullptr) session_->abort();
  // Row 0 is the one value that cancelCustomRange does not select again.
  customRange_->updateOldSelectedRangeWrite(0);
}

void VBibleSearchController::openBibleHelp() { OpenSearchHelp(services_.common.help, "BibleSearchMenuItem"); }

// --- Previous searches ---

void VBibleSearchController::openPreviousSearches() {
  previousSearches_->update();
  previousSearches_->panel().onEnded = [this](int code) { didEndPreviousSheet(code); };
  previousSearches_->panel().begin(*window_);
}

void VBibleSearchController::didEndPreviousSheet(int code) {
  // Only a confirmed sheet with a selected search is taken over. A missing format or range is
  // logged and leaves its control as it is, while a missing target becomes the all target.
  const std::optional<PreviousSearchItem> item = previousSearches_->selectedItem();
  if (code == platform::ui::kModalStopped && item) {
    setSearchText(item->search.value_or(""));
    if (!item->returnType) {
      LogLine(kLogWarning, "Could not determine previous search return type.");
    } else if (*item->returnType == "section" || *item->returnType == "verse") {
      searchFormat_->selectRow(*item->returnType == "verse" ? kVersesRow : kSectionsRow);
    } else {
      LogLine(kLogError, "Invalid previous search return type: " + *item->returnType + ".");
    }
    if (item->filter) {
      selectedTarget_ = *item->filter;
    } else {
      LogLine(kLogWarning, "Could not determine previous search target.");
      selectedTarget_ = kAllTarget;
    }
    if (item->range)
      setSearchRange(*item->range);
    else
      LogLine(kLogWarning, "Could not determine previous search range.");
    updateCollectionPopup();
    searchFieldTextChanged();
  }
  // Runs after a cancelled sheet too, so the history is stored as the sheet left it.
  savePrefsToDefaults();
  window_->makeKeyAndOrderFront();
}

void VBibleSearchController::savePrefsToDefaults() {
  SearchDialogState state;
  state.searchString = searchField_->text();
  state.returnType = searchFormat_->selectedRow();
  state.target = selectedTarget_;
  // Saved as a range string, not as typed, so that setSearchRange can find the matching custom
  // range again. Text that cannot be read is saved as an empty string.
  state.range = customRange_->renderShortNames(searchRangeText_->text());
  state.previousSearches = previousSearches_->allItems();
  WriteSearchDialogState(services_.common.defaults, kBibleSearchDefault, state);
}

}  // namespace searchui
