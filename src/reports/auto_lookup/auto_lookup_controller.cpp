/*
 * Keeps a pop-up of open resource windows in step with the application and passes the chosen
 * window's key to the report page. The rows on screen, openWindowIDs_ and selected_ share one
 * order, so a row number is enough to find a key. A change of the open resources, or a finished
 * page load, rebuilds the list, restores or picks a selection, informs the page and then
 * revalidates the buttons. Toolbar clicks become page actions, and those that can move the page
 * within its look-ups are followed by another validation, since the page decides whether Previous
 * and Next are available.
 */
#include "reports/auto_lookup/auto_lookup_controller.h"

#include <algorithm>
#include <utility>

#include "core/log/log.h"
#include "frontend/bridge.h"
#include "frontend/shell.h"
#include "frontend/window_controller.h"
#include "platform/folders.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/window.h"
#include "platform/web/page_host.h"
#include "reports/report_toolbar.h"

namespace reports {

namespace ui = platform::ui;
using frontend::WindowController;
using frontend::WindowKind;

namespace {

// Logged by toggleShowContext when the toolbar is missing or lacks the item whose image should
// change.
constexpr const char* kMissingShowContext = "Could not find Auto-Lookup Report 'Show Context' toolbar item.";

}  // namespace

VAutoLookupReportController::VAutoLookupReportController(ReportServices services, AutoLookupServices lookup,
                                                         std::shared_ptr<bridge::Report> report,
                                                         shell::VVestamarParameters parameters, int windowType)
    : VHTMLWindowController(std::move(services), std::move(report), std::move(parameters), windowType),
      lookup_(std::move(lookup)) {
  setAlertLog({.level = kLogNotice, .facility = kFacility, .prefix = "AutoLookup JS: "});
  setCaption(text(kCaption));
  // The pop-up is a toolbar control: the bar comes first so that the list
  // has a control to fill.
  showContext_ = readShowContext();
  // The preference has to be read before this call, because the Show Context item takes its first
  // image from showContext_.
  initializeToolbar();
  updateOpenResourceMenu();
  if (platform::NotificationCenter* center = VHTMLWindowController::services().notifications) {
    // The callback holds a plain this pointer. The token kept in observers_ ties the registration
    // to this object, and the destructor drops it.
    observers_.push_back(center->addObserver(shell::kListOfOpenResourcesHasChangedNotification, std::nullopt,
                                             platform::NotificationDelivery::PostingThread,
                                             [this](const platform::Notification&) { updateOpenResourceMenu(); }));
  }
  // The list made above reached no page: a loaded page hears it at once,
  // so Go reads the window the pop-up shows.
  if (web::PageHost* page = webView()) page->onLoadFinished = [this] { updateOpenResourceMenu(); };
}

VAutoLookupReportController::~VAutoLookupReportController() {
  // Both routes back into updateOpenResourceMenu are cut here, the page's load hook and the
  // notification, before the members that method uses are destroyed.
  if (web::PageHost* page = webView()) page->onLoadFinished = nullptr;
  observers_.clear();
}

std::string VAutoLookupReportController::text(std::string_view key) const {
  // A missing translator and an empty translation end the same way, with the key itself shown. The
  // keys are therefore readable English labels.
  std::string translated = lookup_.localize ? lookup_.localize(key) : std::string();
  return translated.empty() ? std::string(key) : translated;
}

std::filesystem::path VAutoLookupReportController::image(const char* name) const {
  // The system folder is a fallback for an empty imageFolder; a given folder replaces it entirely,
  // so it must hold the toolbar's images under the same names.
  const std::filesystem::path folder =
      lookup_.imageFolder.empty() ? platform::Folders::systemData() / "ReportToolbar" : lookup_.imageFolder;
  return folder / (std::string(name) + ".png");
}

bool VAutoLookupReportController::readShowContext() const {
  bridge::Application* application = applicationObject();
  std::shared_ptr<bridge::UserPreferences> preferences =
      application != nullptr ? application->userPreferences(kPreferencesPath) : nullptr;
  // Only the exact text "true" turns the option on. A missing application, missing preferences or
  // a value not stored leaves it off.
  return preferences && preferences->getValue(kPreferencesKey, kShowContextValue, "false") == "true";
}

// --- The toolbar ---

void VAutoLookupReportController::initializeToolbar() {
  ui::Window* window = this->window();
  ui::Toolbar* bar = window != nullptr ? window->toolbar() : nullptr;
  if (bar == nullptr) return;
  using ui::ToolbarItem;
  std::vector<ToolbarItem> items;
  ui::Layout list = ui::Layout::popUpButton(kPopUpId);
  list.size = {250, 24};
  items.push_back(
      ToolbarItem::custom(kResourceItem, text("Resource Window"), text("Choose an open resource..."), std::move(list)));
  items.push_back(ToolbarItem::button(kGoItem, text("Go"), "", image("ToolbarGo"), [this] { goButtonAction(); }));
  items.push_back(ToolbarItem::separator());
  items.push_back(ToolbarItem::button(kShowContextItem, text("Show Context"), text("Show Context"),
                                      image(showContext_ ? kImageOn : kImageOff), [this] { toggleShowContext(); }));
  items.push_back(ToolbarItem::separator());
  items.push_back(ToolbarItem::button(kPreviousItem, text("Previous"), text("Previous"), image("ToolbarPrevious"),
                                      [this] { previousButtonAction(); }));
  items.push_back(
      ToolbarItem::button(kNextItem, text("Next"), text("Next"), image("ToolbarNext"), [this] { nextButtonAction(); }));
  items.push_back(ToolbarItem::separator());
  items.push_back(ToolbarItem::flexibleSpace());
  items.push_back(ReportHelpItem(kHelpItem, text("Help"), text("Auto-Lookup Report Help"), image("ToolbarHelp"),
                                 [this] { helpButtonAction(); }));
  bar->setDisplayMode(ui::ToolbarDisplayMode::kIconAndLabel);
  bar->setItems(std::move(items));
  bar->onValidate = [this](ui::Toolbar&) { validateToolbar(); };
  if (ui::Control* shown = control(kPopUpId)) {
    shown->setToolTip(text("Choose an open resource..."));
    // The row is read from the control when the action fires, not captured here, because the list
    // may have been rebuilt since the toolbar was made.
    shown->onAction = [this] {
      if (ui::Control* chosen = popUp()) resourceSelectedAction(chosen->selectedRow());
    };
  }
  bar->setVisible(true);
}

ui::Control* VAutoLookupReportController::popUp() const { return control(kPopUpId); }

void VAutoLookupReportController::validateToolbar() {
  ui::Window* window = this->window();
  ui::Toolbar* bar = window != nullptr ? window->toolbar() : nullptr;
  if (bar == nullptr) return;
  // Go needs just a selected window, whereas Previous and Next also need the page's consent.
  // toolbarValid_ is tested first in those two, so the page is not asked while nothing is
  // selected.
  bar->setItemEnabled(kGoItem, toolbarValid_);
  // The page knows its own list of look-ups; no page answers no.
  bar->setItemEnabled(kPreviousItem,
                      toolbarValid_ && page().isActionEnabled("Commands.CanGoToPrevious").value_or(false));
  bar->setItemEnabled(kNextItem, toolbarValid_ && page().isActionEnabled("Commands.CanGoToNext").value_or(false));
}

// --- The pop-up ---

std::vector<std::string> VAutoLookupReportController::entryTitles() const {
  ui::Control* list = popUp();
  return list != nullptr ? list->rows() : std::vector<std::string>();
}

// The bounds test covers -1, the value for no selection, and yields an empty key. Listed keys are
// not empty, so an empty answer is unambiguous.
std::string VAutoLookupReportController::selectedWindowKey() const {
  return selected_ >= 0 && selected_ < static_cast<int>(openWindowIDs_.size())
             ? openWindowIDs_[static_cast<std::size_t>(selected_)]
             : std::string();
}

int VAutoLookupReportController::recentListedIndex() const {
  bridge::Application* application = applicationObject();
  if (application == nullptr) return -1;
  // The outer loop follows the recent windows, so recency decides and not the place in the pop-up.
  // With recent windows C, A and the list A, B, C, the answer is 2, the row of C.
  for (WindowController* recent : application->recentWindowControllers()) {
    if (recent == nullptr) continue;
    auto found = std::find(openWindowIDs_.begin(), openWindowIDs_.end(), recent->windowKey());
    if (found != openWindowIDs_.end()) return static_cast<int>(found - openWindowIDs_.begin());
  }
  return -1;
}

void VAutoLookupReportController::updateOpenResourceMenu() {
  // Must be taken before the list is cleared, because the key is looked up in openWindowIDs_.
  // Remembering the key and not the row keeps the choice when windows open or close and the rows
  // shift.
  const std::string remembered = selectedWindowKey();
  openWindowIDs_.clear();
  openWindowIDs_.reserve(25);
  std::vector<std::string> titles;
  bridge::Application* application = applicationObject();
  const std::vector<WindowController*> windows =
      application != nullptr ? application->windowControllers() : std::vector<WindowController*>();
  // Walks backwards, so windows A, B, C are listed as C, B, A. If two share a key, the later one
  // in the application's order supplies the entry.
  for (auto at = windows.rbegin(); at != windows.rend(); ++at) {
    WindowController* window = *at;
    // A window showing a substitute page has no text to look up; one the
    // registry never keyed cannot be named to the page.
    if (window == nullptr || !frontend::isExactly(*window, WindowKind::kResource) || window->windowKey().empty())
      continue;
    // Duplicates are skipped before either vector grows. A key and its title are added together or
    // not at all, which keeps row n of the pop-up and openWindowIDs_[n] on the same window.
    if (std::find(openWindowIDs_.begin(), openWindowIDs_.end(), window->windowKey()) != openWindowIDs_.end()) continue;
    openWindowIDs_.push_back(window->windowKey());
    // An empty row is a separator nobody can choose: a window without a
    // title shows its key.
    ui::Window* frame = window->window();
    std::string title = frame != nullptr ? frame->title() : std::string();
    titles.push_back(title.empty() ? window->windowKey() : std::move(title));
  }
  selected_ = -1;
  if (auto kept = std::find(openWindowIDs_.begin(), openWindowIDs_.end(), remembered);
      !remembered.empty() && kept != openWindowIDs_.end()) {
    // For example, with B chosen in the list B, A, opening C gives C, B, A and selected_ moves
    // from 0 to 1.
    selected_ = static_cast<int>(kept - openWindowIDs_.begin());
  } else if (!openWindowIDs_.empty()) {
    // The window the user worked in last, else the newest listed.
    selected_ = std::max(recentListedIndex(), 0);
  }
  if (ui::Control* list = popUp()) {
    list->setRows(titles);
    list->selectRow(selected_);
  }
  // Set before the page action and validateToolbar, which both depend on it. An empty list leaves
  // selected_ at -1, sends kNoSelection and disables Go, Previous and Next.
  toolbarValid_ = selected_ >= 0;
  page().executeAction(std::string("SetToResource:") + (toolbarValid_ ? selectedWindowKey() : kNoSelection));
  validateToolbar();
}

// --- Actions ---

void VAutoLookupReportController::resourceSelectedAction(int index) {
  // A row outside the current list is ignored, so the former selection stays and the page hears
  // nothing.
  if (index < 0 || index >= static_cast<int>(openWindowIDs_.size())) return;
  selected_ = index;
  // A user's choice is sent as "SelectedWindow:", while a rebuild of the list sends
  // "SetToResource:". The page can tell the two apart.
  page().executeAction("SelectedWindow:" + selectedWindowKey());
  validateToolbar();
}

void VAutoLookupReportController::goButtonAction() {
  page().executeAction("ReadFromResource");
  validateToolbar();
}

void VAutoLookupReportController::toggleShowContext() {
  // The flag is flipped first because the image below is chosen from it. The change lasts as long
  // as this window and is not written to the preferences.
  showContext_ = !showContext_;
  ui::Window* window = this->window();
  ui::Toolbar* bar = window != nullptr ? window->toolbar() : nullptr;
  if (bar != nullptr && bar->hasItem(kShowContextItem)) {
    bar->setItemImage(kShowContextItem, image(showContext_ ? kImageOn : kImageOff));
  } else if (LogLevelEnabled(kLogError)) {
    VLogMessage(kLogError, kFacility, kMissingShowContext);
  }
  // The action carries no on or off value, and it is sent even when the toolbar item was not
  // found.
  page().executeAction("ShowContext");
}

void VAutoLookupReportController::previousButtonAction() {
  // The page moves through its own list of look-ups; no position is kept here. The validation
  // afterwards asks it again, since the step may have reached an end of the list.
  page().executeAction("Commands.GoToPrevious");
  validateToolbar();
}

void VAutoLookupReportController::nextButtonAction() {
  page().executeAction("Commands.GoToNext");
  validateToolbar();
}

void VAutoLookupReportController::helpButtonAction() {
  if (lookup_.openHelpAnchor) lookup_.openHelpAnchor(kHelpAnchor);
}

}  // namespace reports
