// The interlinear sheet on screen: a sheet over the resource window with
// the table of lines (a check box and the title), Move Up, Move Down,
// Default, Cancel and OK, driving the window's
// VInterlinearConfigurationController. MakeToolkitInterlinearSheet is the
// program's `makeInterlinearSheet`. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/sheet.h"
#include "platform/ui/table_view.h"
#include "reswindow/interlinear_configuration.h"

namespace platform::ui {
class Toolkit;
}

namespace reswindow {

class VResourceController;

class ToolkitInterlinearSheet final : public InterlinearSheetView, private platform::ui::TableDataSource {
 public:
  // Identifiers of the sheet's window and controls.
  static constexpr const char* kWindowId = "interlinearConfigurationWindow";
  static constexpr const char* kTableId = "interlinearConfigurationTableView";
  static constexpr const char* kUpId = "upButton";
  static constexpr const char* kDownId = "downButton";
  static constexpr const char* kDefaultId = "defaultButton";
  static constexpr const char* kCancelId = "cancelButton";
  static constexpr const char* kOkId = "okButton";

  ToolkitInterlinearSheet(platform::ui::Toolkit& toolkit, VResourceController& controller);
  ~ToolkitInterlinearSheet() override;

  void beginSheet() override;
  void endSheet() override;
  void reloadTable() override;
  void setMoveButtonsEnabled(bool up, bool down) override;
  int selectedRow() const override;
  void selectRow(int row) override;

  platform::ui::Sheet& sheet() { return sheet_; }
  // The code the sheet last ended with; 0 before it ends.
  int endCode() const { return endCode_; }

 private:
  int numberOfRows() override;
  platform::ui::TableCell objectValue(const std::string& column, int row) override;
  VInterlinearConfigurationController* configuration() const;
  // Runs a button's action on the configuration controller.
  template <class Action>
  void onButton(const char* identifier, Action action);

  VResourceController& controller_;
  platform::ui::Sheet sheet_;
  platform::ui::TableView* table_ = nullptr;  // the sheet's
  int pendingCode_ = platform::ui::kModalStopped;
  int endCode_ = 0;
};

std::unique_ptr<InterlinearSheetView> MakeToolkitInterlinearSheet(platform::ui::Toolkit& toolkit,
                                                                  VResourceController& controller);

}  // namespace reswindow
