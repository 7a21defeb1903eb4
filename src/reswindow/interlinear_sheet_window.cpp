/*
 * Builds the sheet's controls and passes events between them and the window's configuration
 * controller. Clicks and selection changes go to that controller, which answers through the view
 * methods, while the table pulls its rows through the data source methods. The configuration
 * controller is looked up anew at each event and may be null, in which case the event does nothing
 * and the table is empty. The OK and Cancel handlers choose the end code first, and endSheet then
 * uses it.
 */
#include "reswindow/interlinear_sheet_window.h"

#include "platform/ui/layout.h"
#include "platform/ui/toolkit.h"
#include "reswindow/resource_controller.h"

namespace reswindow {

namespace {

platform::ui::WindowOptions SheetOptions() {
  platform::ui::WindowOptions options;
  options.identifier = ToolkitInterlinearSheet::kWindowId;
  options.title = "Interlinear Lines";
  options.frame = {0, 0, 380, 300};
  return options;
}

}  // namespace

ToolkitInterlinearSheet::ToolkitInterlinearSheet(platform::ui::Toolkit& toolkit, VResourceController& controller)
    : controller_(controller), sheet_(toolkit, SheetOptions()) {
  using platform::ui::Layout;
  using platform::ui::TableColumn;
  Layout buttons = Layout::box("interlinearButtons", false,
                               {Layout::button(kUpId, "Move Up"), Layout::button(kDownId, "Move Down"),
                                Layout::button(kDefaultId, "Default"), Layout::label("interlinearSpacer", ""),
                                Layout::button(kCancelId, "Cancel"), Layout::button(kOkId, "OK")});
  // Child 3 is the empty label, which takes the spare room between Default and Cancel. The index
  // follows the order of the list above and must change with it.
  buttons.children[3].expands = true;
  sheet_.window().setContent(Layout::box(
      "interlinearContent", true,
      {Layout::table(kTableId, {TableColumn{VInterlinearConfigurationController::kCheckboxColumn, "Show", true},
                                TableColumn{VInterlinearConfigurationController::kTitleColumn, "Line", false}}),
       std::move(buttons)}));
  // The pointer belongs to the sheet's control and stays null when there is no such table, so each
  // later use tests it.
  if (platform::ui::Control* control = sheet_.window().control(kTableId)) table_ = control->tableView();
  if (platform::ui::TableView* view = table_) {
    view->setDataSource(this);
    view->onSelectionChanged = [this] {
      if (VInterlinearConfigurationController* sheet = configuration()) sheet->updateTableSelection();
    };
    // The clicked column and row are not used; updateCellState goes by the selected row.
    view->onCheckBoxClicked = [this](const std::string&, int) {
      if (VInterlinearConfigurationController* sheet = configuration()) sheet->updateCellState();
    };
  }
  onButton(kUpId, [](VInterlinearConfigurationController& sheet) { sheet.moveUp(); });
  onButton(kDownId, [](VInterlinearConfigurationController& sheet) { sheet.moveDown(); });
  onButton(kDefaultId, [](VInterlinearConfigurationController& sheet) { sheet.moveDefault(); });
  onButton(kCancelId, [this](VInterlinearConfigurationController& sheet) {
    // Must be set before cancelInterlinear, which ends the sheet through endSheet, where the code
    // is read.
    pendingCode_ = platform::ui::kModalAborted;
    sheet.cancelInterlinear();
  });
  onButton(kOkId, [this](VInterlinearConfigurationController& sheet) {
    pendingCode_ = platform::ui::kModalStopped;
    sheet.okayInterlinear();
  });
  sheet_.onEnded = [this](int code) { endCode_ = code; };
}

// These callbacks hold this object, and sheet_ is destroyed only after the destructor's body, so
// they are detached first and cannot reach a half-destroyed object.
ToolkitInterlinearSheet::~ToolkitInterlinearSheet() {
  sheet_.onEnded = nullptr;
  if (platform::ui::TableView* view = table_) {
    view->onSelectionChanged = nullptr;
    view->onCheckBoxClicked = nullptr;
    view->setDataSource(nullptr);
  }
}

// The constructor in this same source file is the only user, so the template's definition need not
// be in the header. An identifier without a control wires nothing.
template <class Action>
void ToolkitInterlinearSheet::onButton(const char* identifier, Action action) {
  if (platform::ui::Control* button = sheet_.window().control(identifier)) {
    button->onClick = [this, action] {
      if (VInterlinearConfigurationController* sheet = configuration()) action(*sheet);
    };
  }
}

VInterlinearConfigurationController* ToolkitInterlinearSheet::configuration() const {
  return controller_.interlinearSheet();
}

// Without a resource window there is nothing to attach to, and the sheet is not begun.
void ToolkitInterlinearSheet::beginSheet() {
  if (platform::ui::Window* window = controller_.window()) sheet_.begin(*window);
}

void ToolkitInterlinearSheet::endSheet() {
  const int code = pendingCode_;
  // Falls back to the stopped code after each use, so an earlier Cancel does not color the next
  // ending.
  pendingCode_ = platform::ui::kModalStopped;
  sheet_.end(code);
}

void ToolkitInterlinearSheet::reloadTable() {
  if (table_ != nullptr) table_->reloadData();
}

void ToolkitInterlinearSheet::setMoveButtonsEnabled(bool up, bool down) {
  if (platform::ui::Control* button = sheet_.window().control(kUpId)) button->setEnabled(up);
  if (platform::ui::Control* button = sheet_.window().control(kDownId)) button->setEnabled(down);
}

int ToolkitInterlinearSheet::selectedRow() const {
  return table_ != nullptr ? table_->selectedRow() : -1;
}

void ToolkitInterlinearSheet::selectRow(int row) {
  if (table_ != nullptr) table_->selectRow(row);
}

int ToolkitInterlinearSheet::numberOfRows() {
  const VInterlinearConfigurationController* sheet = configuration();
  return sheet != nullptr ? sheet->numberOfRows() : 0;
}

platform::ui::TableCell ToolkitInterlinearSheet::objectValue(const std::string& column, int row) {
  const VInterlinearConfigurationController* sheet = configuration();
  if (sheet == nullptr) return {};
  const auto value = sheet->objectValue(column, row);
  if (!value) return {};
  // The cell takes the title before the state, the reverse of the order in CellValue.
  return {value->title, value->state, true};
}

std::unique_ptr<InterlinearSheetView> MakeToolkitInterlinearSheet(platform::ui::Toolkit& toolkit,
                                                                  VResourceController& controller) {
  return std::make_unique<ToolkitInterlinearSheet>(toolkit, controller);
}

}  // namespace reswindow
