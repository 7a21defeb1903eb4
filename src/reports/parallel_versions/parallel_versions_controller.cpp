#include "reports/parallel_versions/parallel_versions_controller.h"

#include <utility>

#include "core/log/log.h"
#include "platform/ui/sheet.h"
#include "platform/ui/window.h"

namespace reports {

namespace ui = platform::ui;

namespace {

constexpr const char* kInvalidColumn =
    "Parallel Bible Versions table view data source attepted invalid table column identifier: %s";
constexpr const char* kCheckSource = "Sources/VParallelBibleVersionsController";

}  // namespace

VParallelBibleVersionsController::VParallelBibleVersionsController(ReportServices services,
                                                                   ParallelVersionsServices versions,
                                                                   std::shared_ptr<bridge::Report> report,
                                                                   shell::VVestamarParameters parameters,
                                                                   int windowType)
    : VHTMLWindowController(std::move(services), std::move(report), std::move(parameters), windowType),
      versions_(std::move(versions)) {
  const StudyReportBox kind = StudyReport(StudyReportKind::kParallelBibleVersions);
  setAlertLog({.level = kind.alertLevel, .prefix = kind.alertFormat});
  setCaption(text(kCaption));
  // Taken once: Bibles installed later show in windows opened later.
  table_ = std::make_unique<BibleVersionsTable>(
      versions_.bibles ? versions_.bibles() : std::vector<BibleVersion>(),
      VersionsTableTexts{text(kPlaceholderKey), kInvalidColumn, kCheckSource, text("Bible Version")});
  buildSheet();
  ReferenceBoxServices box = versions_.box;
  box.toolkit = VHTMLWindowController::services().toolkit;
  box.notifications = VHTMLWindowController::services().notifications;
  if (!box.localize) box.localize = versions_.localize;
  box.openPropertiesSheet = [this] { openPropertiesSheet(); };
  box_ = std::make_unique<ReportReferenceBox>(*this, kind, std::move(box));
}

VParallelBibleVersionsController::~VParallelBibleVersionsController() {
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
  if (sheet_ && sheet_->isShown()) sheet_->end(ui::kModalAborted);
  box_->windowWillClose();
  VHTMLWindowController::windowWillClose();
}

// --- The sheet ---

void VParallelBibleVersionsController::buildSheet() {
  ui::Toolkit* toolkit = VHTMLWindowController::services().toolkit;
  if (toolkit == nullptr) return;
  sheet_ = std::make_unique<ui::Sheet>(*toolkit, ui::WindowOptions{kSheetId, text("Properties"), {0, 0, 420, 300}});
  ui::Layout table = table_->layout(kTableId, text("Remove"));
  const std::vector<ui::TableColumn> columns = table.columns;
  table.size = {380, 200};
  ui::Layout buttons =
      ui::Layout::box("sheetButtons", false,
                      {ui::Layout::label("sheetButtonsSpacer", ""), ui::Layout::button(kCancelId, text("Cancel")),
                       ui::Layout::button(kOKId, text("OK"))});
  buttons.children[0].expands = true;
  ui::Layout content =
      ui::Layout::box("propertiesContent", true,
                      {ui::Layout::label("bibleVersionsLabel", text("Show these versions side by side:")),
                       std::move(table), std::move(buttons)});
  content.padding = 12;
  ui::Window& window = sheet_->window();
  window.setContent(content);
  if (ui::Control* list = window.control(kTableId)) table_->attach(list->tableView(), columns);
  if (ui::Control* ok = window.control(kOKId)) ok->onClick = [this] { acceptSheet(); };
  if (ui::Control* cancel = window.control(kCancelId)) cancel->onClick = [this] { cancelSheet(); };
  sheet_->onEnded = [this](int code) { didEndSheet(code == ui::kModalStopped ? kOK : kCancel); };
}

ui::Window* VParallelBibleVersionsController::propertiesSheet() { return sheet_ ? &sheet_->window() : nullptr; }

bool VParallelBibleVersionsController::isSheetShown() const { return sheet_ && sheet_->isShown(); }

void VParallelBibleVersionsController::openPropertiesSheet() {
  if (!sheet_ || sheet_->isShown() || window() == nullptr || isClosed()) return;
  // Rebuilt from the page each time, so edits a Cancel dropped never return.
  table_->fill(page().queryActionText(kActiveVersions));
  sheet_->begin(*window());
}

void VParallelBibleVersionsController::acceptSheet() {
  if (!isSheetShown()) return;
  page().executeAction(std::string(kActiveVersions) + ":" + table_->chosenIDs());
  sheet_->end(ui::kModalStopped);
}

void VParallelBibleVersionsController::cancelSheet() {
  if (!isSheetShown()) return;
  if (ui::Control* ok = sheet_->window().control(kOKId)) ok->setEnabled(true);
  sheet_->end(ui::kModalAborted);
}

void VParallelBibleVersionsController::didEndSheet(int code) { lastReturnCode_ = code; }

void VParallelBibleVersionsController::selectBibleVersion(const std::string& senderClass) {
  if (LogLevelEnabled(kLogError))
    VLogMessage(kLogError, kFacility, "VParallelBibleVersions not implemented: selectBibleVersion: " + senderClass);
}

void VParallelBibleVersionsController::helpButtonAction() {
  if (versions_.box.openHelpAnchor)
    versions_.box.openHelpAnchor(StudyReport(StudyReportKind::kParallelBibleVersions).helpAnchor);
}

}  // namespace reports
