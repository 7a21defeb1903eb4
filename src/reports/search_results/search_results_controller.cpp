/*
 * Runs a search results window around a search agent. Clicks on the toolbar and the window's small
 * buttons go to the agent or to the page; the agent's callbacks come back to update the page, the
 * status line and the buttons. Commands to the page pass through the queue in callPage, because
 * the event loop may deliver more callbacks while the page works, and validateToolbar waits for
 * that queue to empty. A reload replaces the agent before it loads the page. Windows agree on a
 * single search target through notifications, with isSearchTarget_ holding this window's side.
 */
#include "reports/search_results/search_results_controller.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/log/log.h"
#include "frontend/bridge.h"
#include "frontend/shell.h"
#include "platform/folders.h"
#include "platform/script_engine.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/window.h"

namespace reports {

namespace ui = platform::ui;
using platform::ScriptHostObject;
using platform::ScriptValue;

namespace {

// The cast is unchecked: the getters of kClass may run only on a VSearchResultsReportController.
VSearchResultsReportController& Controller(ScriptHostObject& self) {
  return static_cast<VSearchResultsReportController&>(self);
}

// The page sees only the agent, the window's key and its caption: none of
// the base's methods and properties.
const platform::ScriptProperty kProperties[] = {
    {"SearchAgent",
     [](ScriptHostObject& self) {
       // Without an agent, or when the agent has no script object, the page reads null.
       searchui::SearchAgent* agent = Controller(self).searchAgent();
       std::shared_ptr<ScriptHostObject> object = agent != nullptr ? agent->scriptObject() : nullptr;
       return object ? ScriptValue::hostObject(std::move(object)) : ScriptValue::null();
     }},
    {"Name", [](ScriptHostObject& self) { return ScriptValue::string(Controller(self).windowKey()); }},
    {"Caption", [](ScriptHostObject& self) { return ScriptValue::string(Controller(self).caption()); }},
};
const platform::ScriptClass kClass{"VSearchResultsReportController", {}, kProperties};

ui::MenuItem Choice(std::string identifier, std::string title, std::function<void()> action) {
  ui::MenuItem item;
  item.identifier = std::move(identifier);
  item.title = std::move(title);
  item.action = std::move(action);
  return item;
}

// The view's entries are shown as they are; the sort's are translated.
constexpr const char* kViewTitles[] = {"Simple List", "Hits In Context"};
// Positions matter in both title tables: choices() and the setters use 0 for the simple list and
// rank, 1 for hits in context and location.
constexpr const char* kSortTitles[] = {"By Rank", "By Location"};
// The status line's total; "%d" stands for the number.
constexpr std::string_view kOccurrences = "%d Occurrences";

}  // namespace

// The order counts: the agent exists before setupToolbar, whose closing validation reads its
// status, and the titles are set after it, because the pop-up buttons are created with an empty
// text.
VSearchResultsReportController::VSearchResultsReportController(ReportServices services, SearchResultsServices results,
                                                               std::shared_ptr<bridge::Report> report,
                                                               shell::VVestamarParameters parameters, int windowType)
    : VHTMLWindowController(std::move(services), std::move(report), std::move(parameters), windowType),
      results_(std::move(results)) {
  setTypeString(kTypeString);
  setAlertLog({6, kFacility, "searchResults JS: "});
  makeAgent();
  setCaption(text(kCaption));
  setupToolbar();
  updateSearchViewToolbarItem();
  updateSearchOrderToolbarItem();
  if (ui::Control* stop = control(kStopId)) stop->onClick = [this] { stopSearch(); };
  if (ui::Control* pause = control(kPauseId)) pause->onClick = [this] { handlePauseAction(); };
  setPauseButtonsToPause();
  if (platform::NotificationCenter* center = VHTMLWindowController::services().notifications) {
    // Observes claims from whatever window posts them, this one included; toggleSearchTarget
    // relies on its order of steps to ignore its own.
    targetObservers_.push_back(center->addObserver(
        shell::kSearchResultWindowHasClaimedSearchTarget, std::nullopt, platform::NotificationDelivery::PostingThread,
        [this](const platform::Notification&) { handleNewSearchTargetDefined(); }));
  }
}

VSearchResultsReportController::~VSearchResultsReportController() {
  // The observers go first, so that no claim calls into a controller being taken apart. This also
  // serves a controller destroyed without windowWillClose.
  targetObservers_.clear();
  dropAgent();
}

const platform::ScriptClass& VSearchResultsReportController::scriptClass() const { return kClass; }

// --- The agent ---

void VSearchResultsReportController::makeAgent() {
  // The factory may be empty or give nothing. agent_ is then null, which the methods using it
  // check, and the window still opens.
  if (results_.makeSearchAgent) agent_ = results_.makeSearchAgent(this);
  if (!agent_ && LogLevelEnabled(kLogError))
    VLogMessage(kLogError, kFacility, "No search agent for the results window");
}

void VSearchResultsReportController::dropAgent() {
  if (!agent_) return;
  // A stopped agent still sends its last status and completion a moment
  // later: they must not reach a window that has moved on.
  agent_->stopSearch();
  agent_->setDelegate(nullptr);
  agent_.reset();
}

// The old agent goes before the page changes, so its results cannot land in the new one. When the
// report has no path, the error is logged and loadPage runs with the report as it was.
void VSearchResultsReportController::reload(const char* reportName) {
  dropAgent();
  makeAgent();
  bridge::Application* application = applicationObject();
  std::optional<std::string> path = application != nullptr ? application->pathForNamedFile(reportName) : std::nullopt;
  if (application != nullptr && path) {
    setReport(application->makeReport(reportName, *path));
  } else if (LogLevelEnabled(kLogError)) {
    VLogMessage(kLogError, kFacility, std::string("No page for the report ") + reportName);
  }
  loadPage();
  // These come after setReport, because the preferences section read and the state of the Sort
  // pop-up both depend on the report's name.
  updateSearchViewToolbarItem();
  updateSearchOrderToolbarItem();
  // Removes the total of the previous search.
  setStatusText("");
}

// --- Actions ---

void VSearchResultsReportController::pauseSearch() {
  if (agent_) agent_->pauseSearch();
}

void VSearchResultsReportController::continueSearch() {
  if (agent_) agent_->continueSearch();
}

void VSearchResultsReportController::stopSearch() {
  if (agent_) agent_->stopSearch();
}

void VSearchResultsReportController::handlePauseAction() {
  // The agent refuses a pause it is not running for: nothing to do then.
  const std::int32_t status = agent_ ? agent_->status() : 0;
  // The button's face and the agent's status must agree. With Continue shown and status 2, a click
  // does nothing, rather than the opposite of what the button says.
  if (pauseContinues_ && status == 3) {
    continueSearch();
  } else if (!pauseContinues_ && status == 2) {
    pauseSearch();
  }
}

void VSearchResultsReportController::toggleSearchTarget() {
  // Post before flipping the flag: the window's own claim is delivered during post, while
  // isSearchTarget_ is still false, and handleNewSearchTargetDefined ignores it. Flipped first,
  // the window would give up the target it had just claimed.
  if (platform::NotificationCenter* center = VHTMLWindowController::services().notifications) {
    center->post({isSearchTarget_ ? shell::kSearchResultWindowHasReleasedSearchTarget
                                  : shell::kSearchResultWindowHasClaimedSearchTarget,
                  windowKey()});
  }
  isSearchTarget_ = !isSearchTarget_;
  updateSearchTargetToolbarItem();
}

// Another window has claimed the target. No release is posted, since the claim already tells the
// others who holds it.
void VSearchResultsReportController::handleNewSearchTargetDefined() {
  if (!isSearchTarget_) return;
  isSearchTarget_ = false;
  updateSearchTargetToolbarItem();
}

void VSearchResultsReportController::previousSearchResult() { callPage("SearchUI.OnGoToPreviousResult"); }

void VSearchResultsReportController::nextSearchResult() { callPage("SearchUI.OnGoToNextResult"); }

// Runs the page calls one after another, in the order they were asked for. If DisplayResources is
// asked for while OnResultsChanged is running, the inner call queues it and returns, and the outer
// loop runs it next. A caller therefore cannot count on the page having acted when this returns.
void VSearchResultsReportController::callPage(const char* function, std::vector<ScriptValue> arguments) {
  // While a call waits for the page, the loop still runs the agent's next
  // reports; calling again then would stack a second call on the first.
  pendingCalls_.push_back({function, std::move(arguments)});
  if (callingPage_) return;
  callingPage_ = true;
  while (!pendingCalls_.empty()) {
    // The call is moved out and erased before it runs, because a nested callPage may append to the
    // vector and move its elements.
    PageCall call = std::move(pendingCalls_.front());
    pendingCalls_.erase(pendingCalls_.begin());
    page().call(call.function, std::move(call.arguments));
  }
  callingPage_ = false;
  // Makes up for a validation put off during the calls. callingPage_ must be false by now, or it
  // would be put off again.
  if (validationPending_) validateToolbar();
}

// Asks the page a yes-or-no question. Unlike callPage it cannot queue, as the answer is needed at
// once; during another call, or when the page gives no number, there is no answer, which
// canGoPrevious and canGoNext take as no.
std::optional<bool> VSearchResultsReportController::askPage(const char* function) const {
  if (callingPage_) return std::nullopt;
  // Asking changes nothing the caller sees; the page calls are the base's.
  auto& self = const_cast<VSearchResultsReportController&>(*this);
  std::optional<ScriptValue> answer = self.page().call(function, {});
  if (!answer || !answer->isNumber()) return std::nullopt;
  // Read as an integer, as the page's answers always were; NaN says no.
  const double number = answer->asNumber();
  // 0.5 truncates to 0 and means no, -1 means yes. NaN needs its own test because it compares
  // unequal to 0 and would otherwise read as yes.
  return std::isnan(number) ? false : std::trunc(number) != 0;
}

bool VSearchResultsReportController::canGoPrevious() const {
  return askPage("SearchUI.CanGoToPreviousResult").value_or(false);
}

bool VSearchResultsReportController::canGoNext() const { return askPage("SearchUI.CanGoToNextResult").value_or(false); }

// The page's part may wait in callPage's queue, while the pop-up's title changes at once. The same
// holds for the three setters below.
void VSearchResultsReportController::setCurrentViewToSimpleList() {
  callPage("SearchUI.SetResultsView", {ScriptValue::string(kViewSimple)});
  if (ui::Control* popUp = control(kViewPopUpId)) popUp->setText(kViewTitles[0]);
}

void VSearchResultsReportController::setCurrentViewToHitsInContext() {
  callPage("SearchUI.SetResultsView", {ScriptValue::string(kViewInContext)});
  if (ui::Control* popUp = control(kViewPopUpId)) popUp->setText(kViewTitles[1]);
}

void VSearchResultsReportController::setSortOrderToByRank() {
  callPage("SearchUI.SetResultsSortMethod", {ScriptValue::string(kSortByRank)});
  if (ui::Control* popUp = control(kSortPopUpId)) popUp->setText(text(kSortTitles[0]));
}

void VSearchResultsReportController::setSortOrderToByLocation() {
  callPage("SearchUI.SetResultsSortMethod", {ScriptValue::string(kSortByPosition)});
  if (ui::Control* popUp = control(kSortPopUpId)) popUp->setText(text(kSortTitles[1]));
}

// --- The agent's callbacks ---

void VSearchResultsReportController::showSearchControls(bool shown) {
  for (const char* identifier : {kProgressId, kStopId, kPauseId}) {
    if (ui::Control* item = control(identifier)) item->setHidden(!shown);
  }
}

void VSearchResultsReportController::searchAgentDidChangeStatus(searchui::SearchAgent& agent, std::int32_t status) {
  // The agent's callbacks start with this test, so a late report from an agent that is no longer
  // current changes nothing.
  if (!isCurrentAgent(agent)) return;
  // Status 2 shows the progress controls and starts the total at zero; 3 turns the pause buttons
  // to Continue and leaves the controls showing; 0, 1 and 4 hide them. Other values touch no
  // control, but the toolbar is still validated.
  switch (status) {
    case 2:
      setPauseButtonsToPause();
      showSearchControls(true);
      showTotal(0);
      break;
    case 3:
      setPauseButtonsToContinue();
      break;
    case 0:
    case 1:
    case 4:
      showSearchControls(false);
      break;
    default:
      break;
  }
  validateToolbar();
}

void VSearchResultsReportController::searchAgentProgress(searchui::SearchAgent& agent, double fraction) {
  if (!isCurrentAgent(agent)) return;
  if (ui::Control* bar = control(kProgressId)) bar->setFraction(ui::shownFraction(fraction));
  validateToolbar();
}

void VSearchResultsReportController::searchAgentResultsForResource(searchui::SearchAgent& agent,
                                                                   const std::string& resourceID, std::int32_t count,
                                                                   std::int32_t hitCount, std::int32_t totalHits) {
  if (!isCurrentAgent(agent)) return;
  // The page gets the two counts of this report, the status line the running total.
  callPage("SearchUI.OnResultsChanged", {ScriptValue::number(count), ScriptValue::number(hitCount)});
  showTotal(totalHits);
  if (!results_.openResourceIDs || VHTMLWindowController::services().notifications == nullptr) return;
  const std::vector<std::string> open = results_.openResourceIDs();
  // The change is posted only for a resource that openResourceIDs lists; results in other
  // resources stay between the agent and this window.
  if (std::find(open.begin(), open.end(), resourceID) != open.end())
    VHTMLWindowController::services().notifications->post({kCollectionChanged, windowKey()});
}

void VSearchResultsReportController::searchAgentComplete(searchui::SearchAgent& agent) {
  if (!isCurrentAgent(agent)) return;
  // Goes through the same queue as the results, so the page has handled the waiting
  // OnResultsChanged calls before it is told to display.
  callPage("DisplayResources");
  validateToolbar();
}

// --- The toolbar ---

std::filesystem::path VSearchResultsReportController::image(const char* name) const {
  // With no folder given, "ToolbarNext" is "SearchResultsToolbar/ToolbarNext.png" in the system
  // data.
  const std::filesystem::path folder =
      results_.imageFolder.empty() ? platform::Folders::systemData() / "SearchResultsToolbar" : results_.imageFolder;
  return folder / (std::string(name) + ".png");
}

void VSearchResultsReportController::setupToolbar() {
  ui::Window* window = this->window();
  ui::Toolbar* bar = window != nullptr ? window->toolbar() : nullptr;
  // A window without a toolbar is allowed; later updates check for the bar and the controls again.
  if (bar == nullptr) return;
  using ui::ToolbarItem;
  // Binds a method to this controller, so the items' actions are valid only while it lives.
  auto act = [this](void (VSearchResultsReportController::*action)()) { return [this, action] { (this->*action)(); }; };
  // popUpId stays in the closure as a bare pointer, so it must be a constant that lives as long as
  // the program.
  auto popUp = [this](const char* item, const char* label, const char* tip, const char* popUpId, double width) {
    ui::Layout button = ui::Layout::button(popUpId, "");
    button.size = {width, 32};
    ToolbarItem made = ToolbarItem::custom(item, text(label), text(tip), std::move(button));
    // Overflowing, the item is its label over the pop-up's entries.
    made.overflowMenu = [this, popUpId] { return choices(popUpId); };
    return made;
  };
  std::vector<ToolbarItem> items;
  items.push_back(ToolbarItem::button(kTargetItem, text("Target"), text("Search Target"),
                                      image("ToolbarSearchTarget_Off"),
                                      act(&VSearchResultsReportController::toggleSearchTarget)));
  items.push_back(ToolbarItem::separator());
  items.push_back(ToolbarItem::button(kPreviousItem, text("Previous"), text("Previous Search Result"),
                                      image("ToolbarPrevious"),
                                      act(&VSearchResultsReportController::previousSearchResult)));
  items.push_back(ToolbarItem::button(kNextItem, text("Next"), text("Next Search Result"), image("ToolbarNext"),
                                      act(&VSearchResultsReportController::nextSearchResult)));
  items.push_back(ToolbarItem::separator());
  items.push_back(popUp(kViewItem, "Current View", "Current Search Results View", kViewPopUpId, 140));
  items.push_back(ToolbarItem::separator());
  items.push_back(popUp(kSortItem, "Sort", "Change Sort Order", kSortPopUpId, 110));
  items.push_back(ToolbarItem::separator());
  items.push_back(ToolbarItem::button(kPauseItem, text("Pause"), text("Pause Search"), image("ToolbarPause"),
                                      [this] { handlePauseAction(); }));
  items.push_back(ToolbarItem::button(kStopItem, text("Stop"), text("Stop Search"), image("ToolbarStop"),
                                      act(&VSearchResultsReportController::stopSearch)));
  items.push_back(ToolbarItem::flexibleSpace());
  bar->setDisplayMode(ui::ToolbarDisplayMode::kIconAndLabel);
  bar->setItems(std::move(items));
  bar->onValidate = [this](ui::Toolbar&) { validateToolbar(); };
  // The buttons come into being with the items, so this has to follow setItems.
  for (const char* popUpId : {kViewPopUpId, kSortPopUpId}) {
    if (ui::Control* button = control(popUpId)) {
      button->setShowsMenuArrow(true);
      button->onClick = [this, popUpId] { popUpChoices(popUpId); };
    }
  }
  bar->setVisible(true);
  validateToolbar();
}

// Serves both the pop-up's click and the toolbar's overflow menu. The entries are made anew for
// each request, with the identifier and the position joined: popUpId followed by 0 or 1.
std::vector<ui::MenuItem> VSearchResultsReportController::choices(const char* popUpId) {
  std::vector<ui::MenuItem> entries;
  // The std::string makes this a comparison of text; two bare pointers would compare addresses.
  const bool view = std::string(popUpId) == kViewPopUpId;
  for (int i = 0; i < 2; ++i) {
    // view and i are captured by value, as the action runs long after the loop has ended.
    entries.push_back(
        Choice(popUpId + std::to_string(i), view ? kViewTitles[i] : text(kSortTitles[i]), [this, view, i] {
          if (view) {
            i == 0 ? setCurrentViewToSimpleList() : setCurrentViewToHitsInContext();
          } else {
            i == 0 ? setSortOrderToByRank() : setSortOrderToByLocation();
          }
        }));
  }
  return entries;
}

void VSearchResultsReportController::popUpChoices(const char* popUpId) {
  if (ui::Control* button = control(popUpId)) button->popUpMenu(choices(popUpId), {0, button->size().height});
}

// An empty translation falls back to the English key, so a missing table entry never leaves a
// blank label.
std::string VSearchResultsReportController::text(std::string_view key) const {
  std::string translated = results_.localize ? results_.localize(key) : std::string();
  return translated.empty() ? std::string(key) : translated;
}

void VSearchResultsReportController::showTotal(std::int32_t totalHits) {
  std::string line = text(kOccurrences);
  // The number is put in by replacement, not by a format call, so other percent signs in a
  // translation do no harm. For 12, "%d Occurrences" gives "12 Occurrences" and a translation
  // "Total" gives "12 Total".
  const std::size_t at = line.find("%d");
  const std::string number = std::to_string(totalHits);
  // A translation without the number gets it in front.
  if (at == std::string::npos) {
    line = number + " " + line;
  } else {
    line.replace(at, 2, number);
  }
  setStatusText(line);
}

// Reads what was last chosen, from the section for this report. Without an application or its
// preferences the fallback is the answer.
std::string VSearchResultsReportController::storedChoice(const char* valueName, const char* fallback) const {
  bridge::Application* application = applicationObject();
  std::shared_ptr<bridge::UserPreferences> preferences =
      application != nullptr ? application->userPreferences(kPreferencesPath) : nullptr;
  if (!preferences) return fallback;
  // A window with no report counts as not standard and reads the "SearchBible" section.
  const bool standard = report() && report()->reportName() == kStandardReport;
  return preferences->getValue(standard ? "Standard" : "SearchBible", valueName, fallback);
}

void VSearchResultsReportController::updateSearchViewToolbarItem() {
  // In context is the fallback, so without preferences the button shows "Hits In Context".
  const bool inContext = storedChoice(kViewValue, kViewInContext) == kViewInContext;
  if (ui::Control* popUp = control(kViewPopUpId)) popUp->setText(kViewTitles[inContext ? 1 : 0]);
}

void VSearchResultsReportController::updateSearchOrderToolbarItem() {
  // A stored value other than kSortByPosition shows as "By Rank".
  const bool byPosition = storedChoice(kSortValue, "") == kSortByPosition;
  const bool bible = report() && report()->reportName() == kBibleReport;
  if (ui::Control* popUp = control(kSortPopUpId)) {
    popUp->setText(text(kSortTitles[byPosition ? 1 : 0]));
    // The Bible report cannot be sorted, so the button is disabled here and its toolbar item
    // below; the title is still set.
    popUp->setEnabled(!bible);
  }
  if (ui::Toolbar* bar = window() != nullptr ? window()->toolbar() : nullptr) bar->setItemEnabled(kSortItem, !bible);
}

void VSearchResultsReportController::updateSearchTargetToolbarItem() {
  if (ui::Toolbar* bar = window() != nullptr ? window()->toolbar() : nullptr) {
    bar->setItemImage(kTargetItem, image(isSearchTarget_ ? "ToolbarSearchTarget_On" : "ToolbarSearchTarget_Off"));
  }
}

void VSearchResultsReportController::setPauseButtonsToPause() { setPauseButtons(false); }

void VSearchResultsReportController::setPauseButtonsToContinue() { setPauseButtons(true); }

// pauseContinues_ decides what handlePauseAction does, so it changes together with the image,
// label and tip of both the toolbar item and the window's small button.
void VSearchResultsReportController::setPauseButtons(bool continues) {
  pauseContinues_ = continues;
  const std::string tip = text(continues ? "Continue Search" : "Pause Search");
  if (ui::Toolbar* bar = window() != nullptr ? window()->toolbar() : nullptr) {
    bar->setItemImage(kPauseItem, image(continues ? "ToolbarPlay" : "ToolbarPause"));
    bar->setItemLabel(kPauseItem, text(continues ? "Continue" : "Pause"));
    bar->setItemTooltip(kPauseItem, tip);
  }
  if (ui::Control* pause = control(kPauseId)) {
    pause->setImage(image(continues ? "SmallPlayButton" : "SmallPauseButton"));
    pause->setToolTip(tip);
  }
}

void VSearchResultsReportController::validateToolbar() {
  ui::Toolbar* bar = window() != nullptr ? window()->toolbar() : nullptr;
  if (bar == nullptr) return;
  // During a page call canGoPrevious and canGoNext get no answer and would disable both buttons,
  // so the request is noted and callPage repeats it when its queue is empty.
  if (callingPage_) {
    validationPending_ = true;
    return;
  }
  validationPending_ = false;
  const std::int32_t status = agent_ ? agent_->status() : 0;
  // Pause stays enabled in status 3 too, because the same item then continues the search.
  const bool searching = status == 2 || status == 3;
  bar->setItemEnabled(kPreviousItem, canGoPrevious());
  bar->setItemEnabled(kNextItem, canGoNext());
  bar->setItemEnabled(kPauseItem, searching);
  bar->setItemEnabled(kStopItem, searching);
  bar->setItemEnabled(kTargetItem, true);
}

// --- Closing ---

void VSearchResultsReportController::windowWillClose() {
  // A second call does nothing; otherwise the notifications would go out twice.
  if (isClosed()) return;
  if (agent_) {
    // The agent is silenced but kept; the destructor releases it.
    agent_->stopSearch();
    agent_->setDelegate(nullptr);
  }
  platform::NotificationCenter* center = VHTMLWindowController::services().notifications;
  if (isSearchTarget_ && center != nullptr) {
    // Tells the other windows that the target is free, which a closed window could no longer do.
    center->post({shell::kSearchResultWindowHasReleasedSearchTarget, windowKey()});
  }
  isSearchTarget_ = false;
  targetObservers_.clear();
  // The key is copied for the last notification, which is sent after the base has closed the
  // window.
  const std::string key = windowKey();
  // The base lets the page go and leaves the registry.
  VHTMLWindowController::windowWillClose();
  // Posted last, so that an observer reading the registry no longer finds this window there.
  if (center != nullptr) center->post({kCollectionChanged, key});
}

}  // namespace reports
