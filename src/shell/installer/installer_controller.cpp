/*
 * Finds resource files on removable media, lists them with tick boxes and copies the ticked ones
 * into a chosen folder. Scan and copy each run on a worker thread behind a progress sheet; the
 * worker reaches the window and the member lists only through MainThread::run, which waits for the
 * main thread. When its work is done the worker ends the sheet, and a posted afterSheet joins it
 * and goes on by mode_: a scan fills the table, a copy lets the catalogue discover the new
 * resources and then scans again. One worker exists at a time.
 */
#include "shell/installer/installer_controller.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <utility>

#include "core/log/log.h"
#include "core/util/describe_thrown.h"
#include "frontend/shell.h"
#include "platform/file_facts.h"
#include "platform/main_thread.h"
#include "platform/media_monitor.h"
#include "platform/ui/alert.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal_session.h"
#include "platform/ui/sheet.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/window.h"
#include "platform/user_defaults.h"
#include "shell/installer/media_walk.h"
#include "shell/resources/resource_manager.h"

namespace shell {

using platform::MainThread;
using platform::ui::Layout;
using platform::ui::TableCell;

namespace {

constexpr const char* kFacility = "Installer";
constexpr const char* kScanningMessage = "Scanning removable media for Vestamar resources...";
constexpr const char* kInstallingMessage = "Installing selected resources...";

void logLine(int level, const std::string& text) {
  if (LogLevelEnabled(level)) VLogMessage(level, kFacility, text);
}

// Divides by 1048576, which is 1024 times 1024, and keeps one decimal: 1572864 bytes give "1.5".
std::string megabytes(std::uint64_t bytes) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / 1048576.0);
  return text;
}

// Whether `path` is `mountPoint` or lies below it (whole steps only: the
// medium at /media/usb does not hold /media/usb2).
bool liesOn(const std::string& path, const std::string& mountPoint) {
  if (mountPoint.empty() || !path.starts_with(mountPoint)) return false;
  // Equal lengths are tested first, which keeps the index at the end within the path. A mount
  // point that ends in a slash, such as "/" itself, has matched the separator already, so the next
  // character does not matter.
  return path.size() == mountPoint.size() || mountPoint.back() == '/' || path[mountPoint.size()] == '/';
}

}  // namespace

VResourceInstallerController::VResourceInstallerController(ResourceInstallerServices services)
    : services_(std::move(services)) {
  // Both fallbacks must be in place before resourcePathsChanged runs: it calls isWritable for each
  // folder and, through userSelectionHasChanged, freeSpace for the chosen one.
  if (!services_.freeSpace)
    services_.freeSpace = [](const std::string& folder) { return platform::FileFacts::freeBytes(folder); };
  if (!services_.isWritable)
    services_.isWritable = [](const std::string& folder) { return ::access(folder.c_str(), W_OK) == 0; };
  if (services_.fileOperations == nullptr) services_.fileOperations = &systemOperations_;
  // The window comes first, because resourcePathsChanged writes to its controls.
  makeWindow();
  resourcePathsChanged();
  // Set after resourcePathsChanged, which puts a summary of its own into the same label.
  window_->control("resourceStatusText")->setText("No resources selected");
  pathsChanged_ = services_.notifications.addObserver(kResourcePathsChangedNotification, std::nullopt,
                                                      platform::NotificationDelivery::PostingThread,
                                                      [this](const auto&) { resourcePathsChanged(); });
  services_.media.onUnmounted = [this](const std::string& mountPoint) { volumeUnmounted(mountPoint); };
}

VResourceInstallerController::~VResourceInstallerController() {
  *alive_ = false;
  // The worker uses this object, so it is told to stop and then waited for before anything else is
  // taken down. The flag cleared just before makes an afterSheet that is still queued do nothing.
  cancelThreadOperation_ = true;
  if (worker_) worker_->join();
  worker_.reset();
  services_.media.onUnmounted = nullptr;
  if (sheet_) sheet_->onEnded = nullptr;
  if (window_) {
    window_->shouldClose = nullptr;
    // The table holds a plain pointer to this object and must not ask it for rows any more.
    window_->control("installerTable")->tableView()->setDataSource(nullptr);
  }
}

platform::ui::Window& VResourceInstallerController::sheetWindow() const { return sheet_->window(); }

void VResourceInstallerController::makeWindow() {
  platform::ui::Toolkit& toolkit = services_.toolkit;
  window_ = toolkit.makeWindow({"resourceInstallerWindow", "Resource Installer", {0, 0, 640, 440}});
  // The first text of each column is the key with which objectValue is asked, so a key changed
  // here has to change there too; the second is the heading.
  Layout table = Layout::table("installerTable", {{"ResourceName", "Resource"},
                                                  {"Size", "Size (MB)"},
                                                  {"Icon", "", false, true},
                                                  {"Exists", "", false, true},
                                                  {"Install", "Install", true}});
  Layout selection = Layout::box("selectionButtons", false,
                                 {Layout::button("selectAllButton", "Select All"),
                                  Layout::button("deselectAllButton", "Deselect All"),
                                  Layout::label("selectionSpacer", "")});
  // The numbers here and in the rows below follow the order of the lists above them. The chosen
  // child takes the spare width: here the empty label, further down the destination popup and the
  // status text.
  selection.children[2].expands = true;
  selection.padding = 0;
  Layout destination =
      Layout::box("destinationRow", false,
                  {Layout::label("destinationLabel", "Destination:"), Layout::popUpButton("destinationPopup"),
                   Layout::button("selectNewDestinationButton", "Choose...")});
  destination.children[1].expands = true;
  destination.padding = 0;
  Layout status = Layout::box("statusRow", false,
                              {Layout::button("installerHelpButton", "Help"), Layout::label("resourceStatusText", ""),
                               Layout::button("installResourcesButton", "Install")});
  status.children[1].expands = true;
  status.padding = 0;
  Layout content = Layout::box("resourceInstallerContent", true,
                               {std::move(table), std::move(selection), std::move(destination), std::move(status)});
  content.children[0].expands = true;
  content.padding = 12;
  window_->setContent(content);

  platform::ui::TableView& view = *window_->control("installerTable")->tableView();
  view.setDataSource(this);
  view.onDoubleAction = [this](int row) { toggleResourceSelection(row); };
  // The click flips the item in rows_, and the reload that follows asks objectValue for the new
  // state of the box.
  view.onCheckBoxClicked = [this](const std::string&, int row) { toggleResourceSelection(row); };
  window_->control("selectAllButton")->onClick = [this] { selectAllResources(); };
  window_->control("deselectAllButton")->onClick = [this] { deselectAllResources(); };
  window_->control("selectNewDestinationButton")->onClick = [this] { selectNewDestination(); };
  window_->control("installResourcesButton")->onClick = [this] { installResources(); };
  window_->control("installerHelpButton")->onClick = [this] { openResourceInstallerHelp(); };
  platform::ui::Control* popup = window_->control("destinationPopup");
  popup->onAction = [this, popup] {
    const int row = popup->selectedRow();
    if (row >= 0 && static_cast<std::size_t>(row) < destinations_.size())
      selectDestination(destinations_[static_cast<std::size_t>(row)]);
  };
  window_->shouldClose = [this] {
    // While a scan or a copy has its sheet up the window stays. Otherwise it is hidden and kept,
    // so that bringWindowToFront can show it again, and the answer is false in both cases.
    if (sheet_->isShown()) return false;
    window_->hide();
    windowWillClose();
    return false;
  };
  setSelectButtonsEnabled(false);
  window_->control("installResourcesButton")->setEnabled(false);

  sheet_ = std::make_unique<platform::ui::Sheet>(
      toolkit, platform::ui::WindowOptions{"installerSheet", "Resource Installer Progress", {0, 0, 420, 130}});
  Layout sheetButtons = Layout::box("sheetButtons", false,
                                    {Layout::label("sheetSpacer", ""), Layout::button("cancelSheetButton", "Cancel")});
  sheetButtons.children[0].expands = true;
  sheetButtons.padding = 0;
  Layout sheet = Layout::box("installerSheetContent", true,
                             {Layout::label("sheetStatusText", ""), Layout::progress("sheetProgress"),
                              std::move(sheetButtons)});
  sheet.padding = 12;
  sheet_->window().setContent(sheet);
  sheet_->window().control("cancelSheetButton")->onClick = [this] { cancelSheet(); };
  sheet_->window().shouldClose = [this] {
    cancelSheet();
    return false;
  };

  discoveryPanel_ = toolkit.makeWindow(
      {"resourceDiscoveryDialog", "Reading Resources", {0, 0, 360, 100}, platform::ui::WindowStyle::kPanel});
  Layout discovery = Layout::box("resourceDiscoveryContent", true,
                                 {Layout::label("resourceDiscoveryText", "Reading the new resources..."),
                                  Layout::progress("resourceDiscoveryProgress")});
  discovery.padding = 12;
  discoveryPanel_->setContent(discovery);
  // The user cannot close this panel; didEndInstallerSheet hides it when the discovery is over.
  discoveryPanel_->shouldClose = [] { return false; };
}

bool VResourceInstallerController::isVisible() const { return window_->isVisible(); }

void VResourceInstallerController::bringWindowToFront() {
  // Only a hidden window is centred; one that is already open stays where the user put it. On a
  // work area of 1920 by 1080 at 0, 0 a frame of 640 by 440 goes to 640, 320.
  if (!window_->isVisible()) {
    const std::vector<platform::ui::Screen> screens = services_.toolkit.screens();
    if (!screens.empty()) {
      const platform::ViewRect area = screens.front().workArea;
      const platform::ViewRect frame = window_->frame();
      window_->setFrame({area.x + (area.width - frame.width) / 2, area.y + (area.height - frame.height) / 2,
                         frame.width, frame.height});
    }
  }
  window_->makeKeyAndOrderFront();
  // Each call asks for a new scan, so media inserted since the last one are found. The request is
  // dropped while a scan or copy is under way.
  scanRemovableMedia();
}

void VResourceInstallerController::setSelectButtonsEnabled(bool enabled) {
  window_->control("selectAllButton")->setEnabled(enabled);
  window_->control("deselectAllButton")->setEnabled(enabled);
}

void VResourceInstallerController::beginSheet(Mode mode, const std::string& message) {
  mode_ = mode;
  progressTotal_ = progressDone_ = 0;
  // Cleared before the caller starts its worker; otherwise a Cancel from the previous run would
  // stop the new one at once.
  cancelThreadOperation_ = false;
  sheet_->window().control("sheetStatusText")->setText(message);
  sheet_->window().control("cancelSheetButton")->setEnabled(true);
  // The number of files is not known yet. The worker switches to a measured bar through
  // startDeterminateProgress once it has counted them.
  startIndeterminateProgress();
  sheet_->begin(*window_);
}

void VResourceInstallerController::startIndeterminateProgress() {
  sheet_->window().control("sheetProgress")->setIndeterminate(true);
}

void VResourceInstallerController::stopProgress() {
  sheet_->window().control("sheetProgress")->setIndeterminate(false);
}

void VResourceInstallerController::scanRemovableMedia() {
  // The sheet ends a little before afterSheet joins the worker, so both are asked: a new worker_
  // assigned in between would replace a thread not yet joined.
  if (worker_ || sheet_->isShown()) return;
  std::vector<std::string> media = services_.media.removableMediaPaths();
  beginSheet(Mode::kScanning, kScanningMessage);
  worker_ = std::make_unique<platform::WorkerThread>([this, media = std::move(media)] { scanMediaUsingThread(media); });
}

// Runs on the worker. A first pass over the media only collects paths, which gives the bar its
// total; the second reads each file and lets offerResourceFile decide about it. An error in either
// pass is logged and stops the reading, but what was offered up to then is still handed over,
// because the sheet has to be ended unless the program itself is ending.
void VResourceInstallerController::scanMediaUsingThread(const std::vector<std::string>& media) {
  std::lock_guard<std::mutex> lock(scanLock_);
  InstallerItems offered;
  try {
    std::vector<std::filesystem::path> candidates;
    for (const std::string& medium : media) {
      walkResourceFiles(medium, [&](const std::filesystem::path& file) {
        candidates.push_back(file);
        return true;
      }, &cancelThreadOperation_);
    }
    MainThread::run([this, count = candidates.size()] { startDeterminateProgress(count); });
    const InstalledLookup installed = [this](const std::string& resourceID) {
      return services_.catalogue.resourceForResourceID(resourceID);
    };
    for (const std::filesystem::path& candidate : candidates) {
      if (cancelThreadOperation_) break;
      offerResourceFile(offered, VResource::initWithPath(candidate.string(), services_.ignoredNames), installed);
      MainThread::run([this] { incrementDeterminateProgress(); });
    }
  } catch (const platform::MainThreadUnavailable&) {
    return;  // the program is ending
  } catch (...) {
    logLine(kLogError, "The media scan failed: " + util::DescribeCurrentException());
  }
  try {
    // `offered` can be captured by reference because run returns only after the main thread has
    // executed this. The member list is thus replaced on the thread that also reads it for the
    // table.
    MainThread::run([this, &offered] {
      offered_ = std::move(offered);
      // This is the full path of a file and not a mount point; volumeUnmounted tests whether it
      // lay on the medium that went away.
      if (!offered_.empty()) currentMediaPath_ = offered_.front().fullPathToFile();
      endSheet();
    });
  } catch (const platform::MainThreadUnavailable&) {
  }
}

void VResourceInstallerController::startDeterminateProgress(std::size_t count) {
  progressTotal_ = count;
  progressDone_ = 0;
  // The count is known now: the bar shows the part done.
  sheet_->window().control("sheetProgress")->setFraction(0);
}

void VResourceInstallerController::incrementDeterminateProgress() {
  ++progressDone_;
  // With no files the total is 0 and the bar is left alone, which avoids a division by zero. With
  // a total of 4 the third call sets 0.75.
  if (progressTotal_ > 0)
    sheet_->window().control("sheetProgress")->setFraction(static_cast<double>(progressDone_) /
                                                           static_cast<double>(progressTotal_));
}

void VResourceInstallerController::endSheet() {
  stopProgress();
  sheet_->end(platform::ui::kModalStopped);
  // The worker waits for this call: what follows (joining it, a modal
  // discovery, a new scan) runs on a turn of its own.
  MainThread::post([this, alive = std::weak_ptr<bool>(alive_)] {
    // The lock fails once the controller is gone, and the flag is false once its destructor has
    // begun. In both cases `this` is not touched.
    if (auto flag = alive.lock(); flag && *flag) afterSheet();
  });
}

void VResourceInstallerController::afterSheet() {
  if (worker_) worker_->join();
  // Must be empty before the steps below: scanRemovableMedia, which a finished copy calls, does
  // nothing while a worker is set.
  worker_.reset();
  const Mode mode = mode_;
  // Reset before the follow-up and not after it, because didEndInstallerSheet starts a scan that
  // sets mode_ anew; a later reset would wipe that out and the scan's result would never reach the
  // table.
  mode_ = Mode::kIdle;
  if (mode == Mode::kScanning) didEndScannerSheet();
  else if (mode == Mode::kCopying) didEndInstallerSheet();
}

void VResourceInstallerController::didEndScannerSheet() {
  // rows_ has to be rebuilt first, since both the buttons and the summary go by it.
  updateFilteredItems();
  setSelectButtonsEnabled(!rows_.empty());
  userSelectionHasChanged();
  ++finishedScans_;
}

void VResourceInstallerController::didEndInstallerSheet() {
  ++finishedCopies_;
  discoveryPanel_->show();
  platform::ui::Control& animation = *discoveryPanel_->control("resourceDiscoveryProgress");
  animation.setIndeterminate(true);
  {
    std::unique_ptr<platform::ui::ModalSession> session = services_.toolkit.beginModalSession(*discoveryPanel_);
    // One turn gives the panel its chance to appear. The discovery then runs right here on the
    // main thread and keeps it busy until it is done.
    session->runOnce();
    try {
      services_.catalogue.discoverInstalledResources();
    } catch (...) {
      logLine(kLogError, "Reading the new resources failed: " + util::DescribeCurrentException());
    }
    animation.setIndeterminate(false);
    session->end();
  }
  discoveryPanel_->hide();
  // Scans again, because the lookup of installed resources can answer differently after the
  // discovery.
  scanRemovableMedia();
}

void VResourceInstallerController::updateFilteredItems() {
  // The table, the ticks and the copy work on rows_, the sorted form of what the scan offered.
  rows_ = sortedForDisplay(offered_);
  window_->control("installerTable")->tableView()->reloadData();
}

// Every change of ticks, rows or destination ends here. One summary decides both the status text
// and whether Install is enabled, so the two cannot disagree.
void VResourceInstallerController::userSelectionHasChanged() {
  std::optional<std::uint64_t> freeBytes;
  // No value means that no destination is chosen. A failed query counts as 0 bytes free instead,
  // so summarizeSelection can tell the two cases apart.
  if (!selected_.empty()) freeBytes = services_.freeSpace(selected_).value_or(0);
  const SelectionSummary summary = summarizeSelection(rows_, freeBytes);
  window_->control("resourceStatusText")->setText(summary.text);
  window_->control("installerTable")->tableView()->reloadData();
  window_->control("installResourcesButton")->setEnabled(summary.installEnabled);
  numberOfSelectedItems_ = summary.count;
}

void VResourceInstallerController::toggleResourceSelection(int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return;
  VResourceInstallerItem& item = rows_[static_cast<std::size_t>(row)];
  item.setToInstall(!item.toInstall());
  userSelectionHasChanged();
}

void VResourceInstallerController::selectAllResources() {
  for (VResourceInstallerItem& item : rows_) item.setToInstall(true);
  userSelectionHasChanged();
}

void VResourceInstallerController::deselectAllResources() {
  for (VResourceInstallerItem& item : rows_) item.setToInstall(false);
  userSelectionHasChanged();
}

void VResourceInstallerController::showDestination() {
  // The popup's rows are set from destinations_ in the same order, so the distance from its start
  // is the row; -1 shows none as chosen.
  const auto at = std::find(destinations_.begin(), destinations_.end(), selected_);
  window_->control("destinationPopup")
      ->selectRow(selected_.empty() || at == destinations_.end() ? -1 : static_cast<int>(at - destinations_.begin()));
}

void VResourceInstallerController::selectDestination(const std::string& folder) {
  // Only folders in the list are taken, and resourcePathsChanged has put only writable ones there.
  if (std::find(destinations_.begin(), destinations_.end(), folder) == destinations_.end()) return;
  selected_ = folder;
  showDestination();
  services_.defaults.set(kInstallerDestinationKey, folder);
  // A failed save is logged and nothing more: selected_ is already set, so the choice holds for
  // this run.
  try {
    services_.defaults.save();
  } catch (...) {
    logLine(kLogError, "Could not save the installer's destination: " + util::DescribeCurrentException());
  }
  userSelectionHasChanged();
}

void VResourceInstallerController::selectNewDestination() {
  if (services_.openResourcePathsPreferences) services_.openResourcePathsPreferences();
}

void VResourceInstallerController::openResourceInstallerHelp() {
  if (services_.help != nullptr) services_.help->openHelpAnchor("ResourceInstall");
  else logLine(kLogWarning, "No help for \"ResourceInstall\"");
}

void VResourceInstallerController::resourcePathsChanged() {
  destinations_.clear();
  for (const std::string& folder : services_.catalogue.resourcePaths())
    if (services_.isWritable(folder)) destinations_.push_back(folder);
  window_->control("destinationPopup")->setRows(destinations_);
  selected_.clear();
  if (!destinations_.empty()) {
    // Three outcomes: a remembered folder that is still in the list is chosen; a remembered one
    // that is missing leaves nothing chosen, so the user has to pick; with nothing remembered the
    // first folder is taken.
    if (const auto remembered = services_.defaults.value(kInstallerDestinationKey)) {
      const std::string title = services_.defaults.textValue(kInstallerDestinationKey);
      if (std::find(destinations_.begin(), destinations_.end(), title) != destinations_.end()) selected_ = title;
    } else {
      selected_ = destinations_.front();
    }
  }
  showDestination();
  userSelectionHasChanged();
}

void VResourceInstallerController::installResources() {
  // The button's state is asked too, because it carries the summary's verdict on the selection and
  // the destination.
  if (worker_ || sheet_->isShown() || !window_->control("installResourcesButton")->isEnabled()) return;
  beginSheet(Mode::kCopying, kInstallingMessage);
  // The worker gets its own copies of the rows and the destination, so it is not disturbed when
  // volumeUnmounted empties rows_ or another destination is chosen meanwhile.
  worker_ = std::make_unique<platform::WorkerThread>(
      [this, items = rows_, destination = selected_]() mutable { installResourcesUsingThread(std::move(items), destination); });
}

void VResourceInstallerController::installResourcesUsingThread(InstallerItems items, std::string destination) {
  bool anyFailed = false;
  try {
    std::size_t ticked = 0;
    // Only ticked items count towards the total, matching the loop below, which moves the bar for
    // these alone.
    for (const VResourceInstallerItem& item : items) ticked += item.toInstall() ? 1 : 0;
    MainThread::run([this, ticked] { startDeterminateProgress(ticked); });
    for (const VResourceInstallerItem& item : items) {
      if (cancelThreadOperation_) break;
      if (!item.toInstall()) continue;
      // Counted before the copy, whereas the scan counts after reading. The bar therefore stands
      // at full while the last file is still being copied.
      MainThread::run([this] { incrementDeterminateProgress(); });
      // A result with a value is the text of the failure. It is logged and the loop goes on with
      // the next file, so one bad file does not hold up the others; a single tip at the end speaks
      // for all failures.
      if (auto failure = installResourceFile(item.fullPathToFile(), destination, *services_.fileOperations)) {
        logLine(kLogError, *failure);
        anyFailed = true;
      }
    }
  } catch (const platform::MainThreadUnavailable&) {
    return;  // the program is ending
  } catch (...) {
    logLine(kLogError, "The copy failed: " + util::DescribeCurrentException());
    anyFailed = true;
  }
  try {
    MainThread::run([this] { endSheet(); });
    if (anyFailed) MainThread::run([this] { showFailureTip(); });
  } catch (const platform::MainThreadUnavailable&) {
  }
}

void VResourceInstallerController::showFailureTip() {
  if (services_.queueTip) services_.queueTip(kInstallerFailureTipTitle, kInstallerFailureTip);
}

// Only raises the flag; the sheet stays up until the worker notices and ends it. The copy looks at
// the flag between two files, so a file already begun is finished and those copied before it stay.
// A cancelled scan still lists what it had offered by then.
void VResourceInstallerController::cancelSheet() { cancelThreadOperation_ = true; }

void VResourceInstallerController::volumeUnmounted(const std::string& mountPoint) {
  // An empty path lies on no medium, so before the first offer this returns at once.
  if (!liesOn(currentMediaPath_, mountPoint)) return;
  offered_.clear();
  // Emptied before the reload, because the table asks numberOfRows and objectValue, which read
  // rows_.
  rows_.clear();
  currentMediaPath_.clear();
  window_->control("installerTable")->tableView()->reloadData();
  setSelectButtonsEnabled(false);
  userSelectionHasChanged();
}

void VResourceInstallerController::windowWillClose() {
  services_.toolkit.beep();
  platform::ui::Alert alert;
  alert.identifier = "installerRestartAlert";
  alert.message = "Alert : please quit and manually restart Vestamar after all resources have been installed.";
  alert.information =
      "Click Quit Vestamar ZKT button on this alert or go to the main menu and click on Vestamar ZKT > Quit Vestamar "
      "ZKT.  After shutdown, relaunch Vestamar.";
  alert.buttons = {{"Close Alert", "closeAlertButton"}, {"Quit Vestamar ZKT", "quitButton"}};
  const int answer = services_.toolkit.runAlert(alert, nullptr);
  // Answers are numbered from kAlertFirstButton in the order of the buttons, so one more than that
  // is the second, which quits. Closing the alert changes nothing else.
  if (answer == platform::ui::kAlertFirstButton + 1 && services_.terminate) services_.terminate();
}

int VResourceInstallerController::numberOfRows() { return static_cast<int>(rows_.size()); }

TableCell VResourceInstallerController::objectValue(const std::string& column, int row) {
  TableCell cell;
  // A row outside the list is logged and gets an empty cell, so the table always has something to
  // draw. The sign is tested before the cast to an unsigned type.
  if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) {
    logLine(kLogError, "Invalid parameter not satisfying: rowIndex >= 0 && rowIndex < [filteredInstallableResourceList count]");
    return cell;
  }
  const VResourceInstallerItem& item = rows_[static_cast<std::size_t>(row)];
  if (column == "ResourceName") {
    cell.text = item.resourcePreferredTitleWithAuthors();
    cell.toolTip = item.toolTipForName();
  } else if (column == "Size") {
    cell.text = megabytes(item.fileSize());
  } else if (column == "Icon") {
    cell.image = services_.images / "MyLibraryBook.png";
  } else if (column == "Exists" && item.resourceAlreadyExists()) {
    // Only an item that is already installed gets the picture and its tip. For the others the
    // condition fails, the remaining column does not match either, and the cell stays empty.
    cell.image = services_.images / "Caution.png";
    cell.toolTip = kInstallerOverwriteToolTip;
  } else if (column == "Install") {
    cell.state = item.toInstall() ? 1 : 0;
  }
  return cell;
}

}  // namespace shell
