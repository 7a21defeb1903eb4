/*
 * Runs a report window whose page shows one passage in several Bibles, with a toolbar switch for
 * Bible text only and a sheet that chooses the Bibles. The Bible list is taken once at
 * construction, and a parallel list of 1 and 0 marks holds the ticks; both must stay the same
 * length, since rows index them alike. The sheet's table reads and writes the marks directly, so
 * opening the sheet saves a copy that Cancel restores and OK compares against. Accepted changes go
 * to the preferences as the unticked IDs and to the page as an action.
 */
#include "reports/in_all_versions/in_all_versions_controller.h"

#include <utility>

#include "core/log/log.h"
#include "core/script/script_arguments.h"
#include "frontend/bridge.h"
#include "platform/script_value.h"
#include "platform/ui/sheet.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/window.h"

namespace reports {

namespace ui = platform::ui;

namespace {

constexpr const char* kInvalidColumn =
    "Passage In All Versions table view data source attepted invalid table column identifier: %s";

// Splits at semicolons and skips empty pieces: "A;;B" gives A and B, and an empty text gives an
// empty list. The loop ends because the start always moves past the separator, or past the end of
// the text.
std::vector<std::string> SplitIDs(const std::string& text) {
  std::vector<std::string> ids;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) ids.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return ids;
}

}  // namespace

// The order matters: the sheet's labels need the localizer in versions_, and the toolbar item
// needs the stored switch before it picks its image. The table gets its data source while the
// Bible list is still empty, so it is reloaded once the marks are filled.
VPassageInAllVersionsController::VPassageInAllVersionsController(ReportServices services,
                                                                 ParallelVersionsServices versions,
                                                                 std::shared_ptr<bridge::Report> report,
                                                                 shell::VVestamarParameters parameters, int windowType)
    : VHTMLWindowController(std::move(services), std::move(report), std::move(parameters), windowType),
      versions_(std::move(versions)) {
  const StudyReportBox kind = StudyReport(StudyReportKind::kPassageInAllVersions);
  setAlertLog({.level = kind.alertLevel, .prefix = kind.alertFormat});
  buildSheet();
  setCaption(text(kCaption));
  // The page reads its own preferences; it starts loading before the
  // window reads them.
  loadPage();
  std::shared_ptr<bridge::UserPreferences> stored = preferences();
  // Without a preference store the switch starts on; with one, only the exact text "yes" turns it
  // on.
  showBibleTextOnly_ = !stored || stored->getValue(kPreferencesKey, kBibleTextOnlyValue, "yes") == "yes";
  // Taken once: Bibles installed later show in windows opened later.
  bibles_ = versions_.bibles ? versions_.bibles() : std::vector<BibleVersion>();
  const std::vector<std::string> unchecked =
      SplitIDs(stored ? stored->getValue(kPreferencesKey, kUncheckedValue, "") : std::string());
  // The preferences name the unticked Bibles, so a Bible they don't mention starts ticked. With
  // Bibles A, B and C and a stored "B", the marks become 1, 0, 1.
  for (const BibleVersion& bible : bibles_) {
    bool off = false;
    for (const std::string& id : unchecked) off = off || id == bible.resourceID;
    state_.push_back(off ? 0 : 1);
  }
  reloadTable();

  ReferenceBoxServices box = versions_.box;
  // The qualified call is needed here: the constructor's own parameter hides the method's name and
  // has already been moved from.
  box.toolkit = VHTMLWindowController::services().toolkit;
  box.notifications = VHTMLWindowController::services().notifications;
  if (!box.localize) box.localize = versions_.localize;
  box.openPropertiesSheet = [this] { openPropertiesSheet(); };
  box.ownItems.push_back(bibleTextOnlyItem());
  box_ = std::make_unique<ReportReferenceBox>(*this, kind, std::move(box));
}

VPassageInAllVersionsController::~VPassageInAllVersionsController() {
  // The box holds a reference to this controller, and the table holds a plain pointer and a
  // callback to it, so all are released before the members go.
  box_.reset();
  if (table_ != nullptr) {
    table_->onCheckBoxClicked = nullptr;
    table_->setDataSource(nullptr);
  }
}

std::string VPassageInAllVersionsController::text(std::string_view key) const {
  std::string translated = versions_.localize ? versions_.localize(key) : std::string();
  return translated.empty() ? std::string(key) : translated;
}

// Asks the application object anew at each call. The result is null while there is no application
// object, so callers must test it.
std::shared_ptr<bridge::UserPreferences> VPassageInAllVersionsController::preferences() {
  bridge::Application* application = applicationObject();
  return application != nullptr ? application->userPreferences(kPreferencesPath) : nullptr;
}

const platform::ScriptClass& VPassageInAllVersionsController::scriptClass() const {
  static const platform::ScriptMethod kMethods[] = {ReportReferenceBox::kFocusReferenceBoxMethod};
  static const ReportScriptClass kClass("VPassageInAllVersionsController", kMethods);
  return kClass.scriptClass();
}

// An open sheet is cancelled first, which puts the marks back and stores nothing; the box and then
// the base window close after it.
void VPassageInAllVersionsController::windowWillClose() {
  if (sheet_ && sheet_->isShown()) cancelSheet();
  box_->windowWillClose();
  VHTMLWindowController::windowWillClose();
}

void VPassageInAllVersionsController::helpButtonAction() {
  if (versions_.box.openHelpAnchor)
    versions_.box.openHelpAnchor(StudyReport(StudyReportKind::kPassageInAllVersions).helpAnchor);
}

// --- The switch ---

ui::ToolbarItem VPassageInAllVersionsController::bibleTextOnlyItem() {
  ui::ToolbarItem item =
      ui::ToolbarItem::button(kBibleTextOnlyItem, text("Bible Text Only"), text("Bible text only"),
                              ReportToolbarImage(versions_.box.imageFolder, showBibleTextOnly_ ? kImageOff : kImageOn),
                              [this] { toggleBibleTextOnly(); });
  // Built each time the overflow menu is asked for, so its check mark follows the current switch.
  // The toolbar image has no such callback and is replaced at each toggle.
  item.overflowMenu = [this] { return std::vector<ui::MenuItem>{bibleTextOnlyMenuItem()}; };
  return item;
}

ui::MenuItem VPassageInAllVersionsController::bibleTextOnlyMenuItem() {
  const std::string title = text("Bible Text Only");
  return {.identifier = kBibleTextOnlyItem, .title = showBibleTextOnly_ ? "\u2713 " + title : title, .action = [this] {
            toggleBibleTextOnly();
          }};
}

// Does nothing when the toolbar lacks the item. The action sent to the page carries no value, so
// the flag must flip exactly once for each action sent, or window and page would disagree.
void VPassageInAllVersionsController::toggleBibleTextOnly() {
  ui::Window* window = this->window();
  ui::Toolbar* bar = window != nullptr ? window->toolbar() : nullptr;
  if (bar == nullptr || !bar->hasItem(kBibleTextOnlyItem)) return;
  showBibleTextOnly_ = !showBibleTextOnly_;
  bar->setItemImage(kBibleTextOnlyItem,
                    ReportToolbarImage(versions_.box.imageFolder, showBibleTextOnly_ ? kImageOff : kImageOn));
  // The page keeps the switch for the next window; the window never writes it.
  page().executeAction(kBibleTextOnlyValue);
}

// --- The sheet ---

void VPassageInAllVersionsController::buildSheet() {
  ui::Toolkit* toolkit = VHTMLWindowController::services().toolkit;
  if (toolkit == nullptr) return;
  sheet_ = std::make_unique<ui::Sheet>(*toolkit, ui::WindowOptions{kSheetId, text("Properties"), {0, 0, 420, 340}});
  ui::TableColumn selected{kSelectedColumn, ""};
  selected.checkBox = true;
  ui::Layout table = ui::Layout::table(kTableId, {std::move(selected), ui::TableColumn{kBibleColumn, text("Bible")}});
  table.size = {380, 220};
  ui::Layout buttons =
      ui::Layout::box("sheetButtons", false,
                      {ui::Layout::button(kCheckAllId, text("Check All")),
                       ui::Layout::button(kClearAllId, text("Clear All")), ui::Layout::label("sheetButtonsSpacer", ""),
                       ui::Layout::button(kCancelId, text("Cancel")), ui::Layout::button(kOKId, text("OK"))});
  // Index 2 is the empty spacer label, which takes the spare width between the Clear All and
  // Cancel buttons. The index must follow any change to the button order.
  buttons.children[2].expands = true;
  ui::Layout content =
      ui::Layout::box("propertiesContent", true,
                      {ui::Layout::label("bibleVersionsLabel", text("Show the passage in these Bibles:")),
                       std::move(table), std::move(buttons)});
  content.padding = 12;
  ui::Window& window = sheet_->window();
  window.setContent(content);
  // The table belongs to the sheet's window; this pointer is only borrowed and stays null without
  // a toolkit.
  if (ui::Control* list = window.control(kTableId)) table_ = list->tableView();
  if (table_ != nullptr) {
    table_->onCheckBoxClicked = [this](const std::string& column, int row) {
      const auto at = static_cast<std::size_t>(row);
      // The new tick is the opposite of the stored mark: 1 asks for false, 0 for true. A row out
      // of range asks for true, which setObjectValue then refuses.
      setObjectValue(column, row, !(row >= 0 && at < state_.size() && state_[at] == 1));
    };
    table_->setDataSource(this);
  }
  if (ui::Control* button = window.control(kCheckAllId)) button->onClick = [this] { checkAll(); };
  if (ui::Control* button = window.control(kClearAllId)) button->onClick = [this] { clearAll(); };
  if (ui::Control* ok = window.control(kOKId)) ok->onClick = [this] { acceptSheet(); };
  if (ui::Control* cancel = window.control(kCancelId)) cancel->onClick = [this] { cancelSheet(); };
  sheet_->onEnded = [this](int code) {
    // Only the code acceptSheet passes counts as OK; any other ending is recorded as Cancel.
    lastReturnCode_ = code == ui::kModalStopped ? kOK : kCancel;
    backup_.reset();
  };
}

ui::Window* VPassageInAllVersionsController::propertiesSheet() { return sheet_ ? &sheet_->window() : nullptr; }

bool VPassageInAllVersionsController::isSheetShown() const { return sheet_ && sheet_->isShown(); }

void VPassageInAllVersionsController::reloadTable() {
  if (table_ != nullptr) table_->reloadData();
}

void VPassageInAllVersionsController::openPropertiesSheet() {
  if (!sheet_ || sheet_->isShown() || window() == nullptr || isClosed()) return;
  // Ticks change the marks at once while the sheet is open, so this copy is the only way back for
  // Cancel.
  backup_ = state_;
  reloadTable();
  sheet_->begin(*window());
}

void VPassageInAllVersionsController::checkAll() {
  // Sized by the Bible list to keep one mark per row. Nothing is stored until OK.
  state_.assign(bibles_.size(), 1);
  reloadTable();
}

void VPassageInAllVersionsController::clearAll() {
  state_.assign(bibles_.size(), 0);
  reloadTable();
}

void VPassageInAllVersionsController::acceptSheet() {
  if (!isSheetShown()) return;
  // Compares values, not clicks: a Bible unticked and ticked again counts as unchanged, and
  // nothing is stored or sent. A missing copy counts as a change.
  const bool changed = !backup_ || *backup_ != state_;
  backup_.reset();
  if (changed) storeSettingsInUserDefaults();
  sheet_->end(ui::kModalStopped);
}

void VPassageInAllVersionsController::cancelSheet() {
  if (!isSheetShown()) return;
  // The marks are restored before the reload, so the table shows the old ticks again.
  if (backup_) state_ = *backup_;
  backup_.reset();
  reloadTable();
  if (ui::Control* ok = sheet_->window().control(kOKId)) ok->setEnabled(true);
  sheet_->end(ui::kModalAborted);
}

// With A ticked and B and C not, writes "B;C" and sends the page "SetUncheckedBibleVersions:B;C".
// With every Bible ticked the list is empty and is still written, replacing the earlier one. The
// page is told even when there is no preference store.
void VPassageInAllVersionsController::storeSettingsInUserDefaults() {
  // Rebuilt from the installed Bibles: stored IDs of Bibles gone drop out.
  std::string unchecked;
  for (std::size_t i = 0; i < bibles_.size(); ++i) {
    if (state_[i] != 0) continue;
    if (!unchecked.empty()) unchecked += ';';
    unchecked += bibles_[i].resourceID;
  }
  if (std::shared_ptr<bridge::UserPreferences> stored = preferences())
    stored->setValue(kPreferencesKey, kUncheckedValue, unchecked);
  page().executeAction("SetUncheckedBibleVersions:" + unchecked);
}

// --- The Bibles table ---

std::optional<std::string> VPassageInAllVersionsController::objectValue(const std::string& column, int row) const {
  // The column is tested before the row, so an unknown column is logged whatever the row; a bad
  // row just yields no value.
  if (column != kSelectedColumn && column != kBibleColumn) {
    if (LogLevelEnabled(kLogError)) LogMessage(kLogError, kFacility, kInvalidColumn, column.c_str());
    return std::nullopt;
  }
  if (row < 0 || static_cast<std::size_t>(row) >= bibles_.size()) return std::nullopt;
  const auto at = static_cast<std::size_t>(row);
  return column == kSelectedColumn ? std::to_string(state_[at]) : bibles_[at].title;
}

bool VPassageInAllVersionsController::setObjectValue(const std::string& column, int row, bool ticked) {
  try {
    // The cast turns a negative row into a huge number, -1 into 4294967295 with 32-bit integers,
    // so one comparison covers both ends. A failed check ends as false here, and the index below
    // is reached only with a valid row.
    script::CheckParameter(static_cast<unsigned>(row) < bibles_.size(), kRowCheck,
                           {"tableView:setObjectValue:forTableColumn:row:", kCheckSource, 0});
  } catch (const platform::ScriptException&) {
    return false;
  }
  if (column != kSelectedColumn) return false;
  state_[static_cast<std::size_t>(row)] = ticked ? 1 : 0;
  reloadTable();
  return true;
}

int VPassageInAllVersionsController::numberOfRows() { return static_cast<int>(bibles_.size()); }

ui::TableCell VPassageInAllVersionsController::objectValue(const std::string& column, int row) {
  ui::TableCell cell;
  // The two overloads differ in constness, so as_const is what selects the one returning text; a
  // plain call would pick this method again.
  const std::optional<std::string> value = std::as_const(*this).objectValue(column, row);
  if (!value) return cell;
  if (column == kSelectedColumn)
    cell.state = *value == "1" ? 1 : 0;
  else
    cell.text = *value;
  return cell;
}

}  // namespace reports
