/*
 * Runs the sheet in which a user orders interlinear lines and switches them on or off. Each entry
 * is a sign, "+" for on and "-" for off, followed by an index into the option names. Edits go to
 * optionBackup_, while option_ keeps the defaults that moveDefault copies back. The actions take
 * the selected row from the view, change the entries and finish with updateUI, and confirming
 * hands both lists to the callback as joined text.
 */
#include "reswindow/interlinear_configuration.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#include "reswindow/interlinear_options.h"

namespace reswindow {

namespace {

bool IsSign(char c) { return c == '+' || c == '-'; }

std::string Concatenated(const std::vector<std::string>& entries) {
  std::string text;
  for (const std::string& entry : entries) text += entry;
  return text;
}

}  // namespace

// Each entry runs from one sign up to the next, so "x+1-2+" gives "+1" and "-2": text before the
// first sign is skipped and a final lone sign is dropped. No entry is empty, which setStateForRow
// and nameForRow rely on when they cut off the sign.
std::vector<std::string> VInterlinearConfigurationController::findOptions(std::string_view optionString) {
  std::vector<std::string> entries;
  std::size_t i = 0;
  while (i < optionString.size() && !IsSign(optionString[i])) ++i;
  while (i < optionString.size()) {
    const std::size_t start = i++;
    while (i < optionString.size() && !IsSign(optionString[i])) ++i;
    // A sign that ends the text names no line.
    if (i - start == 1 && i == optionString.size()) break;
    entries.emplace_back(optionString.substr(start, i - start));
  }
  return entries;
}

void VInterlinearConfigurationController::showInterlinearConfigurationSheet() {
  updateUI();
  view_.beginSheet();
}

void VInterlinearConfigurationController::okayInterlinear() {
  Result result;
  for (std::size_t i = 0; i < optionNames_.size(); ++i) {
    if (i > 0) result.names += '|';
    result.names += optionNames_[i];
  }
  result.order = Concatenated(optionBackup_);
  result.defaults = Concatenated(option_);
  // The callback, if there is one, runs before the sheet is closed.
  if (completed_) completed_(result);
  cancelInterlinear();
}

void VInterlinearConfigurationController::cancelInterlinear() { view_.endSheet(); }

void VInterlinearConfigurationController::moveDefault() {
  optionBackup_ = option_;
  updateUI();
}

void VInterlinearConfigurationController::updateCellState() {
  const int row = view_.selectedRow();
  if (!validRow(row)) return;
  setStateForRow(row, stateForRow(row) == 1 ? 0 : 1);
  updateUI();
}

void VInterlinearConfigurationController::updateUI() {
  const int row = view_.selectedRow();
  const bool selected = validRow(row);
  // Without a valid selection both buttons are off; the first row cannot move up and the last
  // cannot move down.
  view_.setMoveButtonsEnabled(selected && row > 0, selected && row < numberOfRows() - 1);
  view_.reloadTable();
}

// Both rows are checked before the list changes. The target is a place in the list after the
// removal: moving row 0 of A, B, C by 1 leaves B, C and inserts A at 1, giving B, A, C.
void VInterlinearConfigurationController::moveSelected(int step) {
  const int row = view_.selectedRow();
  const int to = row + step;
  if (!validRow(row) || !validRow(to)) return;
  std::string entry = std::move(optionBackup_[static_cast<std::size_t>(row)]);
  optionBackup_.erase(optionBackup_.begin() + row);
  optionBackup_.insert(optionBackup_.begin() + to, std::move(entry));
  // The selection follows the moved entry, and must do so before updateUI, which reads the
  // selected row to set the buttons.
  view_.selectRow(to);
  updateUI();
}

std::optional<VInterlinearConfigurationController::CellValue> VInterlinearConfigurationController::objectValue(
    std::string_view column, int row) const {
  if (!validRow(row)) return std::nullopt;
  if (column == kCheckboxColumn) return CellValue{stateForRow(row), {}};
  if (column == kTitleColumn) return CellValue{0, nameForRow(row)};
  return std::nullopt;
}

int VInterlinearConfigurationController::stateForRow(int row) const {
  return validRow(row) && optionBackup_[static_cast<std::size_t>(row)].starts_with('+') ? 1 : 0;
}

void VInterlinearConfigurationController::setStateForRow(int row, int state) {
  if (!validRow(row)) return;
  std::string& entry = optionBackup_[static_cast<std::size_t>(row)];
  // Only the sign is replaced, so "+2" with state 0 becomes "-2". An empty entry would make substr
  // throw.
  entry = (state != 0 ? "+" : "-") + entry.substr(1);
}

std::string VInterlinearConfigurationController::nameForRow(int row) const {
  if (!validRow(row)) return {};
  const std::optional<std::int32_t> index =
      interlinear::ReadEntryIndex(std::string_view(optionBackup_[static_cast<std::size_t>(row)]).substr(1));
  // An index that cannot be read, is negative or lies past the last name gives an empty title, so
  // the row still shows.
  if (!index || *index < 0 || static_cast<std::size_t>(*index) >= optionNames_.size()) return {};
  return optionNames_[static_cast<std::size_t>(*index)];
}

}  // namespace reswindow
