/*
 * Runs the morphological search dialog: it builds the window, loads the picker page for the chosen
 * target, fills the word list from a search agent and starts the finished search in a results
 * window. The constructor wires the controls before it restores settings. selectedTarget_ holds
 * the target as a string, and the pop-up rows are matched to it whenever the lists change. Fields
 * filled by code go through setFieldQuietly, so that change handlers stay out of it. Search inside
 * the modal session just leaves a mark; displayDialog runs the search after the session has ended.
 */
#include "searchui/dialogs/morph_search.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

#include "core/icu/collation.h"
#include "core/log/log.h"
#include "core/unicode/case_mapping.h"
#include "core/unicode/utf8.h"
#include "frontend/bridge.h"
#include "frontend/data_types.h"
#include "frontend/registry.h"
#include "frontend/reports.h"
#include "frontend/shell.h"
#include "frontend/window_controller.h"
#include "platform/event_loop.h"
#include "platform/property_list.h"
#include "platform/script_engine.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal_session.h"
#include "platform/ui/sheet.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/window.h"
#include "platform/user_defaults.h"
#include "platform/web/page_host.h"
#include "searchui/dialogs/custom_ranges.h"
#include "searchui/dialogs/previous_searches.h"
#include "searchui/query_document_builder.h"

namespace searchui {
namespace {

using platform::ui::Layout;

constexpr char kMorphSearchFacility[] = "SearchDialog";
constexpr char kSpecialRange[] = "Special";
constexpr char kTermColumn[] = "term";
constexpr char kShellFolder[] = "/Shell/";
// The slice given to the event loop between two modal steps and after a target update.
constexpr std::chrono::milliseconds kTurn{100};
constexpr platform::ViewSize kMorphSearchSize{640, 560};

void LogLine(int level, const std::string& text) {
  if (LogLevelEnabled(level)) VLogMessage(level, kMorphSearchFacility, text);
}

// Looked up on each call, so a resource manager registered later is found; without one the result
// is null and callers do without titles.
shell::ResourceManager* Catalogue() {
  return frontend::isRegistered<shell::ResourceManager>() ? &frontend::implementation<shell::ResourceManager>()
                                                          : nullptr;
}

// No catalogue and an unknown resource both give nullopt. The sort treats that as a missing key,
// and the pop-up shows an empty title in its place.
std::optional<std::string> PreferredTitle(const std::string& resourceID, bool sortTitle) {
  shell::ResourceManager* catalogue = Catalogue();
  if (catalogue == nullptr) return std::nullopt;
  const shell::ResourceRef resource = catalogue->resourceForResourceID(resourceID);
  if (!resource) return std::nullopt;
  return sortTitle ? resource->preferredSortTitle() : resource->preferredTitle();
}

bool BeforeIgnoringCase(const std::u16string& a, const std::u16string& b) {
  return WideStrNCompareNoCase(a.c_str(), b.c_str(), 0xFFFFFFFFu) < 0;
}

// By preferred sort title, ignoring case; a resource the catalogue does not
// know compares equal to every other, which is no strict order, so an
// insertion sort moves an ID only past those it really follows.
std::vector<std::string> SortedBySortTitle(std::vector<std::string> ids) {
  // keys runs parallel to ids and is swapped along with it. Each title is looked up once here
  // instead of at each comparison.
  std::vector<std::optional<std::u16string>> keys;
  keys.reserve(ids.size());
  for (const std::string& id : ids) {
    const std::optional<std::string> title = PreferredTitle(id, true);
    keys.push_back(title ? std::optional(unicode::Utf16(*title)) : std::nullopt);
  }
  for (std::size_t i = 1; i < ids.size(); ++i) {
    // A missing key on either side ends the walk. With the keys B, none, A the A stays behind the
    // unknown one, and the order remains as it was. Equal titles keep their order, since just a
    // strictly smaller key moves.
    for (std::size_t j = i; j > 0 && keys[j] && keys[j - 1] && BeforeIgnoringCase(*keys[j], *keys[j - 1]); --j) {
      std::swap(keys[j], keys[j - 1]);
      std::swap(ids[j], ids[j - 1]);
    }
  }
  return ids;
}

// Gives the sort key as a byte string, so that < and == on std::string, which compare bytes as
// unsigned, give collation order and equality. The buffer is handed over by MakeCollationKey and
// freed here after the copy; a null key becomes the empty string.
std::string CollationKey(const std::string& text, const icu::Collator* collator) {
  const std::u16string wide = unicode::Utf16(text);
  uint8_t* key = nullptr;
  int32_t length = 0;
  MakeCollationKey(wide.data(), static_cast<int32_t>(wide.size()), collator, &key, &length);
  const std::unique_ptr<uint8_t[]> owned(key);
  return std::string(reinterpret_cast<const char*>(key), key != nullptr ? static_cast<std::size_t>(length) : 0);
}

// Built at the first call and kept until the process ends, so the pointer stays valid for callers.
// Keys can be compared with each other because they all come from this one collator.
const icu::Collator* EnglishCollator() {
  static const ScopedCollator collator(u"en", kCollatorTertiary);
  return collator.get();
}

// The search goes on behind the inserted text. With " " replaced by ", " the new text holds the
// blank itself, and looking at it again would go on without end. An empty search text would match
// everywhere, so it returns at once.
std::string ReplacedAll(std::string text, const std::string& what, const std::string& with) {
  if (what.empty()) return text;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

// The search-text tests: a text that cannot make a search keeps the button
// off.
bool SearchTextCanSearch(const std::string& text) {
  // The empty test has to come first, because front() and back() below need at least one
  // character.
  if (text.empty() || text == " " || text == "\"") return false;
  if (text.front() == ' ') return false;
  if (text.rfind("\" ", 0) == 0 || text.rfind("\"\"", 0) == 0) return false;
  if (text.front() == '[' && text.back() != ']') return false;
  return true;
}

}  // namespace

// A fixed pair of book ranges joined by a blank, independent of the range shown in the dialog;
// savePrefsToDefaults stores it.
std::string MorphSavedSearchRange() { return BibleBooksRange(1, 39) + " " + BibleBooksRange(61, 87); }

// Keeps keys[i] the collation key of list[i], so both vectors must be passed together and changed
// together. An empty list takes the terms as they come, two ordered sequences are merged in one
// pass, and otherwise each term is inserted on its own.
void MergeTermList(std::vector<std::string>& list, std::vector<std::string>& keys,
                   const std::vector<std::string>& terms) {
  const icu::Collator* collator = EnglishCollator();
  if (list.empty()) {
    // The first terms are taken over in their own order, with no sorting and no search for
    // duplicates. This is why later calls have to test whether the keys are in order.
    list = terms;
    keys.clear();
    keys.reserve(terms.size());
    for (const std::string& term : terms) keys.push_back(CollationKey(term, collator));
    return;
  }
  // The scan stops at the first entry that does not collate before the
  // term; over entries in collation order that is the lower bound, which
  // makes a large merge fast without changing where a term goes.
  bool sorted = std::is_sorted(keys.begin(), keys.end());
  std::vector<std::string> termKeys;
  termKeys.reserve(terms.size());
  for (const std::string& term : terms) termKeys.push_back(CollationKey(term, collator));
  if (sorted && std::is_sorted(termKeys.begin(), termKeys.end())) {
    // Both in order: one pass puts every term where the scan would.
    std::vector<std::string> mergedList, mergedKeys;
    mergedList.reserve(list.size() + terms.size());
    mergedKeys.reserve(list.size() + terms.size());
    std::size_t at = 0;
    for (std::size_t i = 0; i < terms.size(); ++i) {
      // With the keys a, c and the terms b, c, c, the first step moves a and adds b; both c terms
      // then equal the waiting key and are dropped, and the tail loop brings the c of the list.
      // The strings moved out lie behind at and are not read again.
      for (; at < keys.size() && keys[at] < termKeys[i]; ++at) {
        mergedList.push_back(std::move(list[at]));
        mergedKeys.push_back(std::move(keys[at]));
      }
      // The first half finds a term the list already has, the second a term that repeats the one
      // just added.
      if ((at < keys.size() && keys[at] == termKeys[i]) || (!mergedKeys.empty() && mergedKeys.back() == termKeys[i]))
        continue;  // a duplicate
      mergedList.push_back(terms[i]);
      mergedKeys.push_back(termKeys[i]);
    }
    for (; at < keys.size(); ++at) {
      mergedList.push_back(std::move(list[at]));
      mergedKeys.push_back(std::move(keys[at]));
    }
    list = std::move(mergedList);
    keys = std::move(mergedKeys);
    return;
  }
  for (std::size_t i = 0; i < terms.size(); ++i) {
    const std::string& term = terms[i];
    std::string key = termKeys[i];
    std::size_t at = 0;
    // Inserting at the lower bound keeps ordered keys in order, so the flag needs no new test
    // after such an insertion.
    if (sorted) {
      at = static_cast<std::size_t>(std::lower_bound(keys.begin(), keys.end(), key) - keys.begin());
    } else {
      while (at < keys.size() && keys[at] < key) ++at;
    }
    if (at < keys.size() && keys[at] == key) continue;  // a duplicate
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), term);
    keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(at), std::move(key));
    if (!sorted) sorted = std::is_sorted(keys.begin(), keys.end());
  }
}

// The order matters. buildWindow fetches the control pointers the other steps use, and the page
// callbacks must be in place before restoreFrameAndSettings, which can load the first picker page.
// The last step makes the custom ranges and then validates the fields against them.
VMorphBibleSearchController::VMorphBibleSearchController(MorphSearchServices services) : services_(services) {
  buildWindow();
  connectControls();
  connectPickerPage();
  restoreFrameAndSettings();
  startWordListAndRanges();
}

// The names in the layout are the keys for window_->control() here and in connectControls, so a
// renamed control has to change in both places.
void VMorphBibleSearchController::buildWindow() {
  window_ = services_.toolkit.makeWindow(
      {"morphSearchPanel", "Morphological Search", {0, 0, kMorphSearchSize.width, kMorphSearchSize.height}});
  Layout picker = Layout::webView("morphWebView");
  picker.size = {380, 260};
  Layout words = Layout::table("wordlistTable", {{kTermColumn, "Words"}});
  words.size = {200, 260};
  Layout buttons = Layout::box(
      "buttonRow", false,
      {Layout::button("helpButton", "Help"), Layout::button("openPreviousSearchesButton", "Previous Searches..."),
       Layout::label("buttonSpace", ""), Layout::button("cancelButton", "Cancel"),
       Layout::button("searchButton", "Search")});
  // Child 2 is the empty label "buttonSpace". It takes the spare width and pushes Cancel and
  // Search to the far end; a button inserted before it shifts the index.
  buttons.children[2].expands = true;
  Layout content = Layout::box(
      "morphSearchContent", true,
      {Layout::box("targetRow", false,
                   {Layout::label("targetLabel", "Search in:"), Layout::popUpButton("searchTarget")}),
       Layout::box("pickerRow", false,
                   {std::move(picker), Layout::box("wordColumn", true,
                                                   {Layout::label("formLabel", "Form:"), Layout::textField("formField"),
                                                    Layout::label("lemmaLabel", "Lemma:"),
                                                    Layout::textField("lemmaField"), std::move(words)})}),
       Layout::box("addRow", false,
                   {Layout::label("addSpace", ""), Layout::button("addToSearchButton", "Add to Search")}),
       Layout::label("searchLabel", "Search for:"), Layout::textField("searchField"),
       Layout::radioGroup("searchFormat", {"Show results by section", "Show results by verse"}),
       Layout::box("rangeRow", false,
                   {Layout::label("rangeLabel", "Range:"), Layout::popUpButton("searchRange"),
                    Layout::textField("searchRangeText"), Layout::button("openCustomRangeButton", "Ranges...")}),
       std::move(buttons)});
  // Child 2 of the content is "addRow", and its first child is the empty label that pushes "Add to
  // Search" to the far end.
  content.children[2].children[0].expands = true;
  content.padding = 12;
  window_->setContent(content);

  // Controls are looked up after setContent, which gives the window the layout they are named in.
  searchField_ = window_->control("searchField");
  formField_ = window_->control("formField");
  lemmaField_ = window_->control("lemmaField");
  morphWebView_ = window_->control("morphWebView");
  searchFormat_ = window_->control("searchFormat");
  searchTarget_ = window_->control("searchTarget");
  searchRange_ = window_->control("searchRange");
  searchRangeText_ = window_->control("searchRangeText");
  addToSearchButton_ = window_->control("addToSearchButton");
  searchButton_ = window_->control("searchButton");
  wordlistTable_ = window_->control("wordlistTable")->tableView();
}

// Search and Add to Search start disabled. The first is enabled by revalidate, the second once the
// picker page has a script engine to ask for codes.
void VMorphBibleSearchController::connectControls() {
  searchButton_->onClick = [this] { initiateSearch(); };
  searchButton_->makeDefaultButton();
  searchButton_->setEnabled(false);
  addToSearchButton_->onClick = [this] { addToSearch(); };
  addToSearchButton_->setEnabled(false);
  window_->control("cancelButton")->onClick = [this] { cancelSearch(); };
  window_->control("helpButton")->onClick = [this] { openMorphHelp(); };
  window_->control("openPreviousSearchesButton")->onClick = [this] { openPreviousSearches(); };
  window_->control("openCustomRangeButton")->onClick = [this] { openCustomRange(); };
  searchTarget_->onAction = [this] { selectTarget(); };
  searchRange_->onAction = [this] { selectNewRange(); };
  // quiet_ is set while setFieldQuietly fills a field, so text put in by code causes no validation
  // or word search.
  searchField_->onTextChanged = [this] {
    if (!quiet_) revalidate();
  };
  searchRangeText_->onTextChanged = [this] {
    if (!quiet_) revalidate();
  };
  formField_->onTextChanged = [this] {
    if (!quiet_) formFieldChanged();
  };
  lemmaField_->onTextChanged = [this] {
    if (!quiet_) lemmaFieldChanged();
  };
  window_->onCancel = [this] { cancelSearch(); };
  // While the modal session runs, cancelSearch just aborts it and session_ is still set, so the
  // close is refused; displayDialog hides the window once its loop has ended. Without a session
  // the window may close directly.
  window_->shouldClose = [this] {
    cancelSearch();
    return session_ == nullptr;
  };
}

void VMorphBibleSearchController::connectPickerPage() {
  // The picker page: no context menu, no drags (the page host offers
  // neither), its alerts logged.
  if (web::PageHost* page = morphWebView_->pageHost()) {
    page->setTextZoom(0.825);
    // The engine pointer belongs to the page now loaded. It is held from this call until the web
    // process goes or loadMorphology asks for another page.
    page->onWindowObjectCleared = [this](platform::ScriptEngine& engine) {
      javaScriptObject_ = &engine;
      addToSearchButton_->setEnabled(true);
    };
    // The engine went with its process, so the pointer is dropped before addToSearch could call
    // through it.
    page->onWebProcessGone = [this] {
      javaScriptObject_ = nullptr;
      addToSearchButton_->setEnabled(false);
    };
    page->onScriptAlert = [](const std::string& message) {
      if (LogLevelEnabled(kLogInfo)) LogMessage(kLogInfo, "SearchResults", "searchResults JS: %s", message.c_str());
    };
  }
}

// Restores the window frame, the target list, the report format and the previous searches. The
// frame is centred in the work area of the first screen: with a width of 1920 the left edge lies
// (1920 - 640) / 2 = 640 from the area's edge. With no screen reported the frame stays as built.
void VMorphBibleSearchController::restoreFrameAndSettings() {
  const std::vector<platform::ui::Screen> screens = services_.toolkit.screens();
  if (!screens.empty()) {
    const platform::ViewRect area = screens.front().workArea;
    window_->setFrame({area.x + (area.width - kMorphSearchSize.width) / 2,
                       area.y + (area.height - kMorphSearchSize.height) / 2, kMorphSearchSize.width,
                       kMorphSearchSize.height});
  }
  window_->setFrameAutosaveName(kMorphSearchAutosaveName, services_.defaults, screens);

  updateBibleVersionPopUp();

  const platform::PropertyDictionary saved = services_.defaults.dictionaryValue(kMorphBibleSearchDefault);
  // Without a saved dictionary the target chosen by updateBibleVersionPopUp stands. A saved one
  // that lacks a target string clears it.
  if (services_.defaults.value(kMorphBibleSearchDefault)) {
    const auto returnType = saved.find("ReturnType");
    if (returnType != saved.end()) {
      // Row 1 is chosen for a stored 1 and row 0 for other numbers. A value of another type is
      // passed over, and the test below then makes sure that some row is selected.
      if (const auto* row = returnType->second.get<std::int64_t>()) searchFormat_->selectRow(*row == 1 ? 1 : 0);
    }
    const auto target = saved.find("SearchCollection");
    selectedTarget_ =
        target != saved.end() && target->second.get<std::string>() ? *target->second.get<std::string>() : std::string();
  }
  if (searchFormat_->selectedRow() < 0) searchFormat_->selectRow(0);
  const auto previous = saved.find("PreviousSearches");
  previousSearches_ = std::make_unique<VPreviousSearchesController>(
      PreviousSearchesServices{services_.toolkit, services_.notifications, services_.help},
      previous != saved.end() ? PreviousSearchItemsFrom(previous->second) : std::vector<PreviousSearchItem>());
}

void VMorphBibleSearchController::startWordListAndRanges() {
  wordlistTable_->setDataSource(this);
  wordlistTable_->onSelectionChanged = [this] { wordListSelectionChanged(); };
  reInitWordList();

  // The handlers run on the thread that posts the notification. The registrations are kept in
  // observers_, which the destructor clears before anything else, as the handlers capture this.
  const auto observe = [this](const char* name, std::function<void(const platform::Notification&)> handler) {
    observers_.push_back(services_.notifications.addObserver(
        name, std::nullopt, platform::NotificationDelivery::PostingThread, std::move(handler)));
  };
  observe(shell::kListOfOpenResourcesHasChangedNotification,
          [this](const platform::Notification&) { updateBibleVersionPopUp(); });
  observe(kPreviousSearchSelectedNotification, [this](const platform::Notification&) { revalidate(); });

  // Must exist before rebuildRanges, selectNewRange and the two range observers below, which all
  // reach through it. The help pointer is captured by value and tested at each call, so the ranges
  // window works without help too.
  customRange_ = std::make_unique<VCustomRangeController>(VCustomRangeController::Services{
      services_.toolkit, services_.defaults, services_.notifications, services_.dataTypes, services_.bibleTools,
      [help = services_.help](const std::string& anchor) {
        if (help != nullptr) help->openHelpAnchor(anchor);
      }});
  // The rows have to be there before selectNewRange reads the selected one; that call also does
  // the first validation of the fields.
  rebuildRanges();
  selectNewRange();
  observe(kCustomRangeModifiedNotification, [this](const platform::Notification&) { reloadRanges(); });
  observe(kCustomRangeSelectionNotification,
          [this](const platform::Notification& notification) { customRangeSelection(notification); });
}

// Unhooks what could still call into this object. Observers go first, so no notification arrives
// during the rest; then the agent is stopped and loses its delegate, and the page and the table
// lose their way back. The alert callback captures nothing and can stay.
VMorphBibleSearchController::~VMorphBibleSearchController() {
  observers_.clear();
  if (searchAgent_) {
    searchAgent_->stopSearch();
    searchAgent_->setDelegate(nullptr);
  }
  if (morphWebView_ != nullptr) {
    if (web::PageHost* page = morphWebView_->pageHost()) {
      page->onWindowObjectCleared = nullptr;
      page->onWebProcessGone = nullptr;
    }
  }
  wordlistTable_->setDataSource(nullptr);
}

// --- Opening ---

void VMorphBibleSearchController::setTargetResource(const std::string& resourceID) {
  // The kind takes three letters and a colon, and updateSelectedBibleVersion cuts the string at
  // those fixed places.
  selectedTarget_ = "RES:" + resourceID;
  updateSelectedBibleVersion();
}

// The first data type of the language becomes the target. A language without data types leaves the
// target as it was, and the pop-up is matched to it again.
void VMorphBibleSearchController::setMorphLanguage(const std::string& language) {
  const std::vector<std::string> types = services_.morphUtil.getDataTypes(language);
  if (!types.empty()) selectedTarget_ = "ALL:" + types.front();
  updateSelectedBibleVersion();
}

void VMorphBibleSearchController::setDataType(const std::string& dataType) {
  selectedTarget_ = "ALL:" + dataType;
  updateSelectedBibleVersion();
}

void VMorphBibleSearchController::setTerm(const std::string& text) {
  setFieldQuietly(*searchField_, text);
  revalidate();
}

// Unlike setTerm, this does not validate, so the Search button keeps its state until the next
// revalidate.
void VMorphBibleSearchController::setSearchText(const std::string& text) { setFieldQuietly(*searchField_, text); }

// The flag covers the handlers that run during setText. It is a plain flag and not a counter, so a
// nested call would end the quiet for the outer one as well.
void VMorphBibleSearchController::setFieldQuietly(platform::ui::Control& field, const std::string& text) {
  quiet_ = true;
  field.setText(text);
  quiet_ = false;
}

// Blocks until the modal session ends, giving the event loop a turn between steps so that the page
// and the agent can go on working. Search and Cancel leave their wish in searchPending_ and the
// session, and it is acted on after the loop.
void VMorphBibleSearchController::displayDialog() {
  if (session_ != nullptr) return;  // already running
  setFieldQuietly(*formField_, "");
  setFieldQuietly(*lemmaField_, "");
  services_.toolkit.loop().runFor(kTurn);
  searchPending_ = false;
  std::unique_ptr<platform::ui::ModalSession> session = services_.toolkit.beginModalSession(*window_);
  // Set just while the loop runs. A second displayDialog, initiateSearch, cancelSearch and the
  // close test all read it as the sign that the dialog is modal.
  session_ = session.get();
  searchField_->grabFocus();
  while (session->runOnce() == platform::ui::ModalSession::kContinues) services_.toolkit.loop().runFor(kTurn);
  session->end();
  session_ = nullptr;
  // A sheet ended with this code takes over no previous search. Hiding the window comes after,
  // because didEndPreviousSheet brings the window to the front.
  if (previousSearches_->panel().isShown()) previousSearches_->panel().end(platform::ui::kModalAborted);
  if (customRange_->isShown()) customRange_->cancelCustomRange();
  window_->hide();
  // The search waits until the dialog is hidden, since runSearch may ask for the front window and
  // expects a results window there. The exchange clears the mark, so one press of Search gives one
  // search.
  if (std::exchange(searchPending_, false)) runSearch();
}

// --- The target ---

void VMorphBibleSearchController::updateBibleVersionPopUp() {
  // The two lists and the rows are rebuilt together, because a row number is turned back into an
  // entry by position: the data types, one separator, then the resources.
  availableMorphologies_.clear();
  availableResources_.clear();
  std::vector<std::string> types = services_.morphUtil.getDataTypesInUse();
  std::stable_sort(types.begin(), types.end(), [](const std::string& a, const std::string& b) {
    return BeforeIgnoringCase(unicode::Utf16(a), unicode::Utf16(b));
  });
  availableResources_ = SortedBySortTitle(services_.morphUtil.getMorphResources());
  // With nothing to offer, selectedTarget_ is left alone, so the choice can be found again when
  // resources are opened later.
  if (types.empty() && availableResources_.empty()) {
    searchTarget_->setRows({});
    searchTarget_->setEnabled(false);
    return;
  }
  searchTarget_->setEnabled(true);
  std::vector<std::string> rows;
  for (const std::string& type : types) {
    const std::string title =
        services_.dataTypes.hasDataType(type) ? services_.dataTypes.dataTypeTitle(type, "") : std::string();
    // A data type without entry is dropped here too, so entry i still
    // stands for data type i.
    if (title.empty()) {
      LogLine(kLogError, "VMorphBibleSearchController could not determine data type for " + type);
      continue;
    }
    availableMorphologies_.push_back(type);
    rows.push_back("All Available Bibles with " + title);
  }
  // Added even when there are no data types, so that resource i stands at row m + 1 + i in each
  // case. For the same reason a resource without a title keeps an empty row.
  rows.emplace_back();  // the separator
  for (const std::string& resourceID : availableResources_)
    rows.push_back(PreferredTitle(resourceID, false).value_or(""));
  searchTarget_->setRows(std::move(rows));
  updateSelectedBibleVersion();
}

// Matches the pop-up to selectedTarget_. "ALL:" is looked up among the data types and "RES:" among
// the resources; a target that is gone or too short falls back to the first data type, or to an
// empty string if there is none. The picker page is brought in line on each way out.
void VMorphBibleSearchController::updateSelectedBibleVersion() {
  const std::size_t m = availableMorphologies_.size();
  const std::size_t r = availableResources_.size();
  if (selectedTarget_.size() > 4) {
    const std::string kind = selectedTarget_.substr(0, 3);
    const std::string value = selectedTarget_.substr(4);
    bool selected = false;
    if (m > 0 && kind == "ALL") {
      const auto found = std::find(availableMorphologies_.begin(), availableMorphologies_.end(), value);
      if (found != availableMorphologies_.end()) {
        searchTarget_->selectRow(static_cast<int>(found - availableMorphologies_.begin()));
        selected = true;
      }
    }
    if (r > 0 && kind == "RES") {
      const auto found = std::find(availableResources_.begin(), availableResources_.end(), value);
      if (found != availableResources_.end()) {
        // With 2 data types, the second resource is at row 2 + 1 + 1 = 4; the 1 in the middle is
        // the separator.
        searchTarget_->selectRow(
            static_cast<int>(m + 1 + static_cast<std::size_t>(found - availableResources_.begin())));
        updateMorphologyHTML();
        return;
      }
    }
    if (selected) {
      updateMorphologyHTML();
      return;
    }
  }
  if (m > 0) {
    searchTarget_->selectRow(0);
    selectedTarget_ = "ALL:" + availableMorphologies_.front();
  } else {
    selectedTarget_.clear();
  }
  updateMorphologyHTML();
}

// The reverse of updateSelectedBibleVersion: the row becomes the target string. With 2 data types,
// row 1 is the second type and row 3 the first resource. Row 2, the separator, is logged and
// leaves the target as it was.
void VMorphBibleSearchController::selectTarget() {
  const int index = searchTarget_->selectedRow();
  if (index < 0) {
    LogLine(kLogError, "No search target is selected in Morph Bible Search");
    return;
  }
  const auto i = static_cast<std::size_t>(index);
  const std::size_t m = availableMorphologies_.size();
  const std::size_t r = availableResources_.size();
  if (i < m) {
    selectedTarget_ = "ALL:" + availableMorphologies_[i];
  } else if (i > m && i <= m + r) {
    selectedTarget_ = "RES:" + availableResources_[i - m - 1];
  } else {
    LogLine(kLogError, "Morph Bible Search: no target at index " + std::to_string(index));
  }
  updateMorphologyHTML();
}

// Loads a picker page just when the one in place does not fit the target, so that a change between
// targets of the same data type keeps the codes picked so far. For a resource the current page
// fits if its data type is among those of the resource; otherwise the first of them is loaded.
void VMorphBibleSearchController::updateMorphologyHTML() {
  const int index = searchTarget_->selectedRow();
  const long long m = static_cast<long long>(availableMorphologies_.size());
  const long long r = static_cast<long long>(availableResources_.size());
  if (index < 0 || index >= static_cast<long long>(searchTarget_->rows().size())) {
    LogLine(kLogError, "Invalid Bible selection in morph search dialog");
  } else if (index < m) {
    const std::string& type = availableMorphologies_[static_cast<std::size_t>(index)];
    if (type != currentMorphDataType_) loadMorphology(type);
  } else if (const long long k = index - m - 1; k >= 0 && k < r) {
    const std::string& resourceID = availableResources_[static_cast<std::size_t>(k)];
    const std::vector<std::string> types =
        services_.morphUtil.getDataTypesForResource(resourceID).value_or(std::vector<std::string>());
    if (types.empty()) {
      LogLine(kLogError, "Could not determine morphology for resource " + resourceID);
    } else if (std::find(types.begin(), types.end(), currentMorphDataType_) == types.end()) {
      loadMorphology(types.front());
    }
  } else {
    LogLine(kLogError, "Impossible Bible selection index " + std::to_string(index - m - 1));
  }
  // Lets the page load begin before the dialog goes on.
  services_.toolkit.loop().runFor(kTurn);
}

void VMorphBibleSearchController::loadMorphology(const std::string& dataType) {
  const std::map<std::string, std::string> pages = services_.bibleTools.morphDataTypeToUIMap();
  const auto page = pages.find(dataType);
  // Our pages are served from the Shell folder; a page elsewhere is none.
  const std::size_t shell = page == pages.end() ? std::string::npos : page->second.rfind(kShellFolder);
  // The page host gets the part behind the last "/Shell/", so a path ending in "/Shell/a/b.html"
  // loads "a/b.html". A path that ends with the folder itself names no page. Returning here leaves
  // the previous page and data type in place.
  if (shell == std::string::npos || shell + std::strlen(kShellFolder) >= page->second.size()) {
    LogLine(kLogError, "Could not determine location of morphology for " + dataType);
    return;
  }
  // The engine belongs to the page being replaced, so it is dropped and the button disabled before
  // the load starts. The callback set in connectPickerPage brings both back for the new page.
  javaScriptObject_ = nullptr;
  addToSearchButton_->setEnabled(false);
  currentMorphDataType_ = dataType;
  if (web::PageHost* host = morphWebView_->pageHost())
    host->load(page->second.substr(shell + std::strlen(kShellFolder)));
}

// --- Adding a morphology item ---

void VMorphBibleSearchController::addToSearch() {
  if (javaScriptObject_ == nullptr) return;
  const platform::ScriptResult answer = javaScriptObject_->call("GetRefString", {});
  if (answer.failed()) {
    LogLine(kLogError, "The morphology page gave no codes: " + answer.failure().message);
    return;
  }
  // An answer that is no string counts as no codes, and the item is still added with the form and
  // lemma.
  const std::string refs = answer.value().isString() ? answer.value().asString() : std::string();
  // The prefix of the current data type can go, because expandItem supplies it for entries without
  // a point. The blanks become the ", " at which SplitCodes divides. With the data type "T", "T.N
  // x.V" becomes "N, x.V".
  const std::string codes = ReplacedAll(ReplacedAll(refs, currentMorphDataType_ + ".", ""), " ", ", ");
  std::string form = formField_->text();
  if (!form.empty()) form += "/";
  const std::string item = "[" + form + lemmaField_->text() + "=" + codes + "]";
  const std::string old = searchField_->text();
  setFieldQuietly(*searchField_, old.empty() ? item : old + " " + item);
  revalidate();
}

// --- Word lists ---

void VMorphBibleSearchController::formFieldChanged() { populateWordList(false); }

// The reset clears previousTerm_, so the lemma is searched even if it equals the last term, and
// results of the former list cannot mix with the new ones.
void VMorphBibleSearchController::lemmaFieldChanged() {
  reInitWordList();
  populateWordList(true);
}

// Stops the old agent and takes away its delegate before letting it go, so it has no way to report
// here any more. A factory in the services goes before the registered search windows; with
// neither, there is no agent and the word list stays empty.
void VMorphBibleSearchController::reInitWordList() {
  if (searchAgent_) {
    searchAgent_->stopSearch();
    searchAgent_->setDelegate(nullptr);
  }
  searchAgent_.reset();
  if (services_.makeAgent) {
    searchAgent_ = services_.makeAgent(this);
  } else if (frontend::isRegistered<SearchWindows>()) {
    searchAgent_ = frontend::implementation<SearchWindows>().makeSearchAgent(this);
  }
  // List and keys are cleared together, since MergeTermList expects them to run parallel.
  termsList_.clear();
  termKeys_.clear();
  activeWordlistSearch_.clear();
  previousTerm_.clear();
  strFormField_ = "bible";
  wordlistTable_->reloadData();
  // Taking the selection away may call wordListSelectionChanged, which returns for a negative row.
  wordlistTable_->selectRow(-1);
}

// Notes which field the list belongs to, because a word chosen later goes back into that field.
// The running search is stopped before its query is replaced.
void VMorphBibleSearchController::populateWordList(bool lemma) {
  const std::string text = (lemma ? lemmaField_ : formField_)->text();
  if (searchAgent_) searchAgent_->stopSearch();
  activeWordlistSearch_ = lemma ? "lemma" : "form";
  searchForTermList(text, lemma ? "lemma" : strFormField_);
}

void VMorphBibleSearchController::searchForTermList(const std::string& term, const std::string& field) {
  // Two UTF-16 units are the least that starts a search. Forgetting the last term here lets "ab",
  // then "a", then "ab" again start a new search instead of being taken for a repeat.
  if (unicode::Utf16(term).size() < 2) {
    previousTerm_.clear();
    return;
  }
  if (term == previousTerm_) return;
  termsList_.clear();
  termKeys_.clear();
  // Filter and query come from the same snapshot of the dialog, so the words are looked up in the
  // resources of the current target.
  const MorphQueryBuilder builder(queryState(), {services_.morphUtil, services_.dataTypes});
  const XmlDom::XmlElement query = builder.createSearchQueryFromTerm(term, field, builder.getActiveResourceFilter());
  previousTerm_ = term;
  if (!searchAgent_ || query.IsNull()) return;
  searchAgent_->setQuery(query);
  searchAgent_->startSearch();
}

// Called by the agent for a resource with results. Its terms are merged into those already shown,
// so the list grows while the search runs; the numbers passed along are not used.
void VMorphBibleSearchController::searchAgentResultsForResource(SearchAgent& agent, const std::string& resourceID,
                                                                std::int32_t, std::int32_t, std::int32_t) {
  if (&agent != searchAgent_.get()) return;  // a replaced agent's late report
  MergeTermList(termsList_, termKeys_, agent.topicResultsForResourceID(resourceID));
  wordlistTable_->reloadData();
}

int VMorphBibleSearchController::numberOfRows() { return static_cast<int>(termsList_.size()); }

// The range test is needed because searchForTermList clears the list without reloading the table,
// so a row of the old list may still be asked for.
platform::ui::TableCell VMorphBibleSearchController::objectValue(const std::string&, int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= termsList_.size()) return {};
  return {.text = termsList_[static_cast<std::size_t>(row)]};
}

// Puts the chosen word into the field whose list is shown. The term that was typed is already in
// the field, so choosing that one changes nothing.
void VMorphBibleSearchController::wordListSelectionChanged() {
  const int row = wordlistTable_->selectedRow();
  if (row < 0 || static_cast<std::size_t>(row) >= termsList_.size()) return;
  const std::string& word = termsList_[static_cast<std::size_t>(row)];
  if (word == previousTerm_) return;
  // Filling the field this way starts no term search.
  setFieldQuietly(activeWordlistSearch_ == "lemma" ? *lemmaField_ : *formField_, word);
}

// --- The range ---

void VMorphBibleSearchController::rebuildRanges() {
  // Row i stands for custom range i, and "Special" comes last. selectNewRange uses the row as a
  // range index, and revalidate takes the last row for "Special", so the order must stay.
  std::vector<std::string> rows;
  for (const CustomRange& range : customRange_->ranges()) rows.push_back(range.name);
  rows.emplace_back(kSpecialRange);
  searchRange_->setRows(std::move(rows));
}

// A named range writes its text into the range field, while "Special" leaves the text as typed.
// The field is filled quietly, so validation runs once at the end and not for the change as well.
void VMorphBibleSearchController::selectNewRange() {
  const int index = searchRange_->selectedRow();
  const std::vector<std::string> rows = searchRange_->rows();
  if (index >= 0 && static_cast<std::size_t>(index) < rows.size() &&
      rows[static_cast<std::size_t>(index)] != kSpecialRange) {
    setFieldQuietly(*searchRangeText_, customRange_->renderRange(customRange_->rangeAtIndex(index).range));
    searchRangeText_->selectAllText();
  }
  revalidate();
}

// The selection is kept by name, because rows may have moved when ranges were added or removed. If
// the name is gone, the first row is chosen and its text replaces the one in the field.
void VMorphBibleSearchController::reloadRanges() {
  const int index = searchRange_->selectedRow();
  const std::vector<std::string> old = searchRange_->rows();
  const std::string title =
      index >= 0 && static_cast<std::size_t>(index) < old.size() ? old[static_cast<std::size_t>(index)] : std::string();
  rebuildRanges();
  const std::vector<std::string> rows = searchRange_->rows();
  const auto found = std::find(rows.begin(), rows.end(), title);
  if (!title.empty() && found != rows.end()) {
    searchRange_->selectRow(static_cast<int>(found - rows.begin()));
  } else {
    searchRange_->selectRow(0);
    selectNewRange();
  }
}

// Without a row for this dialog's window nothing changes, so a choice made for another window is
// left alone.
void VMorphBibleSearchController::customRangeSelection(const platform::Notification& notification) {
  const std::optional<int> row = SelectionForWindow(notification, *window_);
  if (!row) return;
  searchRange_->selectRow(*row);
  selectNewRange();
  revalidate();
}

void VMorphBibleSearchController::openCustomRange() { customRange_->openRangeWindow(window_.get(), false); }

// Uses the text before the first "-", so "Matt-John" is tested as "Matt"; without a dash the whole
// text is taken. revalidate keeps the Search button off when the result is empty.
std::string VMorphBibleSearchController::rangeStringOfRangeText() {
  const std::string text = searchRangeText_->text();
  return customRange_->renderShortNames(std::string_view(text).substr(0, text.find('-')));
}

// Does two things: it brings the range pop-up in line with the range text, and it decides whether
// Search is enabled. The flag valid steers just the pop-up; the button depends on the search text
// and on the range giving short names.
void VMorphBibleSearchController::revalidate() {
  const std::string rangeText = searchRangeText_->text();
  bool valid = !rangeText.empty();
  std::string normalised;
  // The custom ranges' splitter keeps numbered book names ("1 John") whole;
  // it skips the empty pieces of doubled or outer blanks.
  for (std::string token : SplitRangeText(rangeText)) {
    // One closing semicolon is taken off, so "Matt;" is read as "Matt" and a lone ";" is skipped
    // without making the range invalid.
    if (!token.empty() && token.back() == ';') token.pop_back();
    if (token.empty()) continue;
    const bridge::ReferenceParse parsed = services_.dataTypes.parse("bible", token, "en");
    if (parsed.score < 1) {
      valid = false;
      continue;
    }
    const std::size_t dash = parsed.reference.find('-');
    if (dash != std::string::npos) {
      // What follows the first dash must begin with a digit from 1 to 9. A dash at the very end
      // yields the null character, which fails the same test and avoids reading past the text.
      const char after = dash + 1 < parsed.reference.size() ? parsed.reference[dash + 1] : '\0';
      if (after < '1' || after > '9') {
        valid = false;
        continue;
      }
    }
    if (!normalised.empty()) normalised += " ";
    normalised += parsed.reference;
  }
  const std::vector<std::string> rows = searchRange_->rows();
  const int index = searchRange_->selectedRow();
  const bool special = index >= 0 && static_cast<std::size_t>(index) < rows.size() &&
                       rows[static_cast<std::size_t>(index)] == kSpecialRange;
  const int specialRow = rows.empty() ? -1 : static_cast<int>(rows.size()) - 1;
  if (!valid) {
    // A text that cannot be read is shown as "Special", the last row; with no rows at all the
    // selection is -1. When "Special" is already chosen and the text is valid, the row is left
    // alone even if the text matches a named range.
    searchRange_->selectRow(specialRow);
  } else if (!special) {
    const int match = customRange_->getRangeMatch(normalised);
    searchRange_->selectRow(match >= 0 ? match : specialRow);
  }
  // A search text that cannot translate is not offered either.
  searchButton_->setEnabled(SearchTextCanSearch(searchField_->text()) && !rangeStringOfRangeText().empty());
}

// --- The search ---

MorphSearchState VMorphBibleSearchController::queryState() const {
  // A snapshot by value, so a builder made from it is not affected when the fields are cleared or
  // the lists rebuilt. An unset format row counts as 0.
  MorphSearchState state;
  state.searchText = searchField_->text();
  state.currentMorphDataType = currentMorphDataType_;
  state.selectedTargetIndex = searchTarget_->selectedRow();
  state.availableMorphologies = availableMorphologies_;
  state.availableResources = availableResources_;
  state.selectedTarget = selectedTarget_;
  state.searchFormatRow = searchFormat_->selectedRow() == 1 ? 1 : 0;
  state.searchRangeText = searchRangeText_->text();
  return state;
}

// Within the modal session the search is just marked and the session stopped, and displayDialog
// calls runSearch afterwards. Without a session it runs at once.
void VMorphBibleSearchController::initiateSearch() {
  if (searchField_->text().empty()) return;
  if (session_ != nullptr) {
    searchPending_ = true;
    session_->stop();
    return;
  }
  runSearch();
}

// Records the search, saves the settings, builds the query, finds or opens a results window and
// starts the search there. The dialog's fields are read before the reset at the end, which happens
// whether or not a search was started.
void VMorphBibleSearchController::runSearch() {
  const std::string text = searchField_->text();
  if (text.empty()) return;
  const MorphQueryBuilder builder(queryState(), {services_.morphUtil, services_.dataTypes});
  const bool singleNonBible = builder.isSingleNonBibleResource();
  const bool byVerse = searchFormat_->selectedRow() == 1;
  const auto titleOf = [](const platform::ui::Control& popUp) {
    const std::vector<std::string> rows = popUp.rows();
    const int row = popUp.selectedRow();
    return row >= 0 && static_cast<std::size_t>(row) < rows.size() ? rows[static_cast<std::size_t>(row)]
                                                                   : std::string();
  };
  const std::string range = customRange_->renderShortNames(searchRangeText_->text());
  const std::string target = selectedTarget_;
  // A search is remembered just with both a target and a range. It is added before the settings
  // are saved, so that the saved list already holds it.
  if (!target.empty() && !range.empty()) {
    previousSearches_->addSearchItem(text + " in " + titleOf(*searchRange_) + ", " + titleOf(*searchTarget_), text,
                                     target, byVerse ? "verse" : "section", range);
  }
  savePrefsToDefaults();

  // A text that does not translate starts nothing (the builder has logged it).
  const std::string fullQuery = builder.createFullQuery();
  // Parsing works on a copy, and fullQuery stays at hand for the debug message below.
  std::string bytes = fullQuery;
  const XmlDom::XmlDocument document = fullQuery.empty()
                                           ? XmlDom::XmlDocument()
                                           : XmlDom::ParseXmlMemory(bytes.data(), static_cast<int>(bytes.size()), 0);
  const XmlDom::XmlElement query = document.IsNull() ? XmlDom::XmlElement() : document.GetDocumentElement();

  if (!query.IsNull()) {
    shell::AppController* app =
        frontend::isRegistered<shell::AppController>() ? &frontend::implementation<shell::AppController>() : nullptr;
    reports::SearchResultsWindow* results = nullptr;
    // The same condition by which createFullQuery chooses "section" over "verse", so the report
    // and the document level agree. A change to one has to be made in the other.
    const bool standard = !byVerse || singleNonBible;
    if (app != nullptr) {
      // A window claimed as search target is reused if it is a results window, and reloaded for
      // the kind of report. Any other kind gives null from the cast, and a new report is opened
      // below.
      if (frontend::WindowController* claimed = app->searchTarget()) {
        results = dynamic_cast<reports::SearchResultsWindow*>(claimed);
        if (results != nullptr) {
          if (standard) {
            results->reloadStandardHTML();
          } else {
            results->reloadBibleHTML();
          }
        }
      }
      if (results == nullptr) {
        if (frontend::isRegistered<shell::CommandExecutor>())
          frontend::implementation<shell::CommandExecutor>().executeCommandString(
              standard ? "report|name=SearchResultsStandard" : "report|name=SearchResultsBible");
        // The command returns no window here, so the front window is taken for the report just
        // opened; the cast rejects it if it is something else.
        results = dynamic_cast<reports::SearchResultsWindow*>(app->frontWindowController());
      }
    }
    if (results == nullptr) {
      LogLine(kLogError, "Morph Bible Search: no search results window to search in");
    } else {
      results->setSearchStyle(3);
      if (LogLevelEnabled(kLogDebug))
        LogMessage(kLogDebug, kMorphSearchFacility, "Bible Search issuing query: %s", fullQuery.c_str());
      // This agent belongs to the results window, not to the word list. It needs its query before
      // it is started.
      if (SearchAgent* agent = results->searchAgent()) {
        agent->setQuery(query);
        agent->startSearch();
      }
    }
  }
  // The quiet fill skips validation, so the button has to be switched off by hand to match the
  // empty field.
  setFieldQuietly(*searchField_, "");
  searchButton_->setEnabled(false);
  reInitWordList();
}

// Clears the search and, in a modal session, aborts it. session_ itself is reset by displayDialog
// when its loop has ended. Dropping searchPending_ withdraws a search that was marked but not yet
// run.
void VMorphBibleSearchController::cancelSearch() {
  setFieldQuietly(*searchField_, "");
  currentMorphDataType_.clear();  // the page loads again next time
  reInitWordList();
  searchPending_ = false;
  if (session_ != nullptr) session_->abort();
}

void VMorphBibleSearchController::openMorphHelp() {
  if (services_.help != nullptr) {
    services_.help->openHelpAnchor("MorphilogicalSearchMenuItem");
  } else {
    LogLine(kLogWarning, "No help is installed for MorphilogicalSearchMenuItem");
  }
}

// The list is refreshed and the end handler set before the sheet begins, so the handler is there
// however soon the sheet ends.
void VMorphBibleSearchController::openPreviousSearches() {
  previousSearches_->update();
  previousSearches_->panel().onEnded = [this](int code) { didEndPreviousSheet(code); };
  previousSearches_->panel().begin(*window_);
}

// Takes over the chosen search when the sheet was confirmed and an item is selected. Settings are
// saved on the other ways out too, which stores the list of previous searches as it stands after
// the sheet.
void VMorphBibleSearchController::didEndPreviousSheet(int code) {
  const std::optional<PreviousSearchItem> item = previousSearches_->selectedItem();
  if (code == platform::ui::kModalStopped && item) {
    setFieldQuietly(*searchField_, item->search.value_or(""));
    setFieldQuietly(*formField_, "");
    setFieldQuietly(*lemmaField_, "");
    if (!item->returnType) {
      LogLine(kLogError, "Could not determine previous search return type.");
    } else if (*item->returnType == "section") {
      searchFormat_->selectRow(0);
    } else if (*item->returnType == "verse") {
      searchFormat_->selectRow(1);
    } else {
      LogLine(kLogError, "Invalid previous search return type: " + *item->returnType + ".");
    }
    // A missing target is cleared, so that updateSelectedBibleVersion below falls back to the
    // first data type. It has to run after this assignment, since it reads the string.
    if (item->filter) {
      selectedTarget_ = *item->filter;
    } else {
      LogLine(kLogWarning, "Could not determine previous search target.");
      selectedTarget_.clear();
    }
    if (!item->range) LogLine(kLogError, "Could not determine previous search range.");
    updateSelectedBibleVersion();
    revalidate();
  }
  savePrefsToDefaults();
  window_->makeKeyAndOrderFront();
}

// The whole dictionary is replaced under one key, so a setting left out here would be lost at the
// next save. previousSearches_ must exist by then. An unset format row is stored as 0.
void VMorphBibleSearchController::savePrefsToDefaults() {
  services_.defaults.set(
      kMorphBibleSearchDefault,
      platform::PropertyDictionary{{"ReturnType", static_cast<std::int64_t>(searchFormat_->selectedRow() == 1 ? 1 : 0)},
                                   {"SearchCollection", selectedTarget_},
                                   {"SearchRange", MorphSavedSearchRange()},
                                   {"PreviousSearches", PreviousSearchItemsProperty(previousSearches_->allItems())}});
  services_.defaults.save();
}

}  // namespace searchui
