// VInterlinearConfigurationController: the sheet on which the user orders a
// resource window's interlinear lines and switches each on or off. It knows
// nothing of resources: the window hands it the line titles, the current
// and the default option strings (interlinear_options.h), shows it, and
// gets the result through the completion callback. The sheet only edits
// its list of entries ("+3", "-0"); it never touches the engine.
//
// The sheet's window, buttons and table are reached through
// `InterlinearSheetView`; tests give a fake. Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reswindow {

class InterlinearSheetView {
 public:
  virtual ~InterlinearSheetView() = default;
  // Shows the sheet over the resource window, and takes it away.
  virtual void beginSheet() = 0;
  virtual void endSheet() = 0;
  // The table asks the data source again for its rows.
  virtual void reloadTable() = 0;
  virtual void setMoveButtonsEnabled(bool up, bool down) = 0;
  // The selected row; -1 for none.
  virtual int selectedRow() const = 0;
  virtual void selectRow(int row) = 0;
};

class VInterlinearConfigurationController {
 public:
  static constexpr const char* kCheckboxColumn = "VInterlinearCheckboxColumn";
  static constexpr const char* kTitleColumn = "VInterlinearTitleColumn";

  // What the sheet sends when the user confirms.
  struct Result {
    std::string names;     // the titles joined with "|"
    std::string order;     // the working entries, in row order
    std::string defaults;  // the default entries
  };

  explicit VInterlinearConfigurationController(InterlinearSheetView& view) : view_(view) {}

  void setCompleted(std::function<void(const Result&)> completed) { completed_ = std::move(completed); }
  void setOptionNames(std::vector<std::string> names) { optionNames_ = std::move(names); }
  // The working entries (shown in the table) and the default entries.
  void setOption(std::string_view optionString) { optionBackup_ = findOptions(optionString); }
  void setDefaultOption(std::string_view optionString) { option_ = findOptions(optionString); }

  void showInterlinearConfigurationSheet();
  // Sends the result, then ends the sheet.
  void okayInterlinear();
  // Ends the sheet; nothing is sent.
  void cancelInterlinear();
  void moveUp() { moveSelected(-1); }
  void moveDown() { moveSelected(+1); }
  void moveDefault();
  // The check box: the selected row between shown and hidden.
  void updateCellState();
  void updateTableSelection() { updateUI(); }
  void updateUI();

  // An option string's entries: each sign and what follows up to the next
  // sign; text before the first sign is skipped, a sign at the very end
  // makes no entry, a sign followed by a sign an entry of the sign alone.
  static std::vector<std::string> findOptions(std::string_view optionString);

  // Table data source.
  int numberOfRows() const { return static_cast<int>(optionBackup_.size()); }
  // The check-box state (0 or 1) or the title; none for another column or
  // a row outside the table.
  struct CellValue {
    int state = 0;
    std::string title;
  };
  std::optional<CellValue> objectValue(std::string_view column, int row) const;
  // 1 for a shown entry, else 0; 0 outside the table.
  int stateForRow(int row) const;
  void setStateForRow(int row, int state);
  // The title at the entry's index; empty when no title has that index.
  std::string nameForRow(int row) const;

  const std::vector<std::string>& entries() const { return optionBackup_; }
  const std::vector<std::string>& defaultEntries() const { return option_; }

 private:
  bool validRow(int row) const { return row >= 0 && row < numberOfRows(); }
  void moveSelected(int step);

  InterlinearSheetView& view_;
  std::function<void(const Result&)> completed_;
  std::vector<std::string> optionNames_;
  std::vector<std::string> option_;        // default entries
  std::vector<std::string> optionBackup_;  // working entries
};

}  // namespace reswindow
