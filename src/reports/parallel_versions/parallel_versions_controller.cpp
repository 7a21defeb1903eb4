/*
 * Runs a report window whose user picks the Bible versions in a properties sheet. The page holds
 * the chosen list: opening the sheet fills the table from it, and OK sends the table's IDs back as
 * an action. The constructor makes the table, then the sheet laid out around it, then the passage
 * box, whose Properties command leads back to openPropertiesSheet. Ending the sheet yields a modal
 * code, which the onEnded handler turns into the stored return code. The flavour supplies the
 * report kind, texts and extra check boxes, so a derived window can reuse the whole course.
 */
#include "reports/parallel_versions/parallel_versions_controller.h"

#include <utility>

#include "core/log/log.h"
#include "platform/ui/sheet.h"
#include "platform/ui/window.h"

namespace reports {

namespace ui = platform::ui;

// The options are left out and stay empty, so this window's sheet has no check boxes under the
// table.
ParallelVersionsFlavour VParallelBibleVersionsController::Flavour() {
  return {StudyReportKind::kParallelBibleVersions,
          kCaption,
          kPlaceholderKey,
          "Parallel Bible Versions table view data source attepted invalid table column identifier: %s",
          "Sources/VParallelBibleVersionsController",
          "Show these versions side by side:"};
}

VParallelBibleVersionsController::VParallelBibleVersionsController(ReportServices services,
                                                                   ParallelVersionsServices versions,
                                                                   std::shared_ptr<bridge::Report> report,
                                                                   shell::VVestamarParameters parameters,
                                                                   int windowType)
    : VParallelBibleVersionsController(std::move(services), std::move(versions), std::move(report),
                                       std::move(parameters), windowType, Flavour()) {}

VParallelBibleVersionsController::VParallelBibleVersionsController(ReportServices services,
                                                                   ParallelVersionsServices versions,
                                                                   std::shared_ptr<bridge::Report> report,
                                                                   shell::VVestamarParameters parameters,
                                                                   int windowType, ParallelVersionsFlavour flavour)
    : VHTMLWindowController(std::move(services), std::move(report), std::move(parameters), windowType),
      versions_(std::move(versions)),
      flavour_(std::move(flavour)) {
  const StudyReportBox kind = StudyReport(flavour_.kind);
  setAlertLog({.level = kind.alertLevel, .prefix = kind.alertFormat});
  setCaption(text(flavour_.caption));
  // Taken once: Bibles installed later show in windows opened later.
  table_ =
      std::make_unique<BibleVersionsTable>(versions_.bibles ? versions_.bibles() : std::vector<BibleVersion>(),
                                           VersionsTableTexts{text(flavour_.placeholderKey), flavour_.invalidColumn,
                                                              flavour_.checkSource, text("Bible Version")});
  // Needs table_, which supplies the layout and columns of the list.
  buildSheet();
  // Works on a copy, so versions_.box stays as it was given and helpButtonAction can still read
  // its help function. The toolkit and notifications are replaced in any case, localize only when
  // it is unset.
  ReferenceBoxServices box = versions_.box;
  // The constructor's parameter `services` hides the method of that name and has been moved from,
  // hence the qualified call.
  box.toolkit = VHTMLWindowController::services().toolkit;
  box.notifications = VHTMLWindowController::services().notifications;
  if (!box.localize) box.localize = versions_.localize;
  box.openPropertiesSheet = [this] { openPropertiesSheet(); };
  box_ = std::make_unique<ReportReferenceBox>(*this, kind, std::move(box));
}

VParallelBibleVersionsController::~VParallelBibleVersionsController() {
  // The box goes first, as it was made with a reference to this window. Members are destroyed in
  // reverse order, the sheet before the table, so the table must let go of the sheet's list view
  // here.
  box_.reset();
  if (table_) table_->attach(nullptr, {});
}

std::string VParallelBibleVersionsController::text(std::string_view key) const {
  std::string translated = versions_.localize ? versions_.localize(key) : std::string();
  return translated.empty() ? std::string(key) : translated;
}

const platform::ScriptClass& VParallelBibleVersionsController::scriptClass() const {
  static const platform::ScriptMethod kMethods[] = {ReportReferenceBox::kFocusReferenceBoxMethod};
  static const ReportScriptClass kClass("VParallelBibleVersionsController", kMethods);
  return kClass.scriptClass();
}

void VParallelBibleVersionsController::windowWillClose() {
  // The sheet is ended while the box and the base window are still open. The aborted code makes
  // this count as a cancel.
  if (sheet_ && sheet_->isShown()) sheet_->end(ui::kModalAborted);
  box_->windowWillClose();
  VHTMLWindowController::windowWillClose();
}

// --- The sheet ---

void VParallelBibleVersionsController::buildSheet() {
  ui::Toolkit* toolkit = VHTMLWindowController::services().toolkit;
  if (toolkit == nullptr) return;
  // Each check box adds 28 to the height: none gives 300, two give 356.
  const double height = 300 + 28 * static_cast<double>(flavour_.options.size());
  sheet_ = std::make_unique<ui::Sheet>(*toolkit, ui::WindowOptions{kSheetId, text("Properties"), {0, 0, 420, height}});
  ui::Layout table = table_->layout(kTableId, text("Remove"));
  // Copied now because `table` is moved into the rows below, while attach needs the columns after
  // the content is set.
  const std::vector<ui::TableColumn> columns = table.columns;
  table.size = {380, 200};
  ui::Layout buttons =
      ui::Layout::box("sheetButtons", false,
                      {ui::Layout::label("sheetButtonsSpacer", ""), ui::Layout::button(kCancelId, text("Cancel")),
                       ui::Layout::button(kOKId, text("OK"))});
  // The empty label takes the spare room, which pushes Cancel and OK to the end of the row.
  buttons.children[0].expands = true;
  std::vector<ui::Layout> rows{ui::Layout::label("bibleVersionsLabel", text(flavour_.sheetLabel)), std::move(table)};
  for (const auto& [identifier, title] : flavour_.options)
    rows.push_back(ui::Layout::checkBox(identifier, text(title)));
  rows.push_back(std::move(buttons));
  ui::Layout content = ui::Layout::box("propertiesContent", true, std::move(rows));
  content.padding = 12;
  ui::Window& window = sheet_->window();
  window.setContent(content);
  // The controls can be looked up only once setContent has made them.
  if (ui::Control* list = window.control(kTableId)) table_->attach(list->tableView(), columns);
  if (ui::Control* ok = window.control(kOKId)) ok->onClick = [this] { acceptSheet(); };
  if (ui::Control* cancel = window.control(kCancelId)) cancel->onClick = [this] { cancelSheet(); };
  // Any code other than kModalStopped is stored as a cancel, however the sheet came to end.
  sheet_->onEnded = [this](int code) { didEndSheet(code == ui::kModalStopped ? kOK : kCancel); };
}

ui::Window* VParallelBibleVersionsController::propertiesSheet() { return sheet_ ? &sheet_->window() : nullptr; }

bool VParallelBibleVersionsController::isSheetShown() const { return sheet_ && sheet_->isShown(); }

void VParallelBibleVersionsController::openPropertiesSheet() {
  // Without a toolkit there is no sheet at all. A sheet already shown is left alone, since filling
  // the table again would overwrite the edits in progress.
  if (!sheet_ || sheet_->isShown() || window() == nullptr || isClosed()) return;
  // Rebuilt from the page each time, so edits a Cancel dropped never return.
  table_->fill(page().queryActionText(kActiveVersions));
  sheetWillBegin();
  sheet_->begin(*window());
}

void VParallelBibleVersionsController::acceptSheet() {
  // The table is filled only on opening, so without a shown sheet its list may be out of date and
  // must not reach the page.
  if (!isSheetShown()) return;
  page().executeAction(std::string(kActiveVersions) + ":" + table_->chosenIDs());
  sheetAccepted();
  sheet_->end(ui::kModalStopped);
}

void VParallelBibleVersionsController::cancelSheet() {
  if (!isSheetShown()) return;
  // The same sheet and button serve every opening, so a disabled OK would otherwise still be
  // disabled next time.
  if (ui::Control* ok = sheet_->window().control(kOKId)) ok->setEnabled(true);
  sheet_->end(ui::kModalAborted);
}

void VParallelBibleVersionsController::didEndSheet(int code) { lastReturnCode_ = code; }

void VParallelBibleVersionsController::selectBibleVersion(const std::string& senderClass) {
  if (LogLevelEnabled(kLogError))
    VLogMessage(kLogError, kFacility, "VParallelBibleVersions not implemented: selectBibleVersion: " + senderClass);
}

void VParallelBibleVersionsController::helpButtonAction() {
  if (versions_.box.openHelpAnchor) versions_.box.openHelpAnchor(StudyReport(flavour_.kind).helpAnchor);
}

}  // namespace reports
