/*
 * Builds on the recorded control's row selection, copying the selected row into the text and
 * reporting a user's choice through the callbacks.
 */
#include "platform/ui/fake/fake_combo_box.h"

#include <string>

#include "platform/error.h"
#include "platform/ui/fake/fake_window.h"

namespace platform::ui {

FakeComboBox::FakeComboBox(FakeWindow& window, const Layout& layout) : FakeControl(window, layout, nullptr) {}

void FakeComboBox::selectRow(int row) {
  FakeControl::selectRow(row);
  // With no row selected (-1) there is nothing to copy, and the typed text stays.
  if (selectedRow() >= 0) setText(rows()[static_cast<std::size_t>(selectedRow())]);
}

void FakeComboBox::setVisibleRowCount(int count) {
  if (count == visibleRows_) return;
  visibleRows_ = count;
  window().record(identifier() + " visible rows " + std::to_string(count));
}

void FakeComboBox::chooseItem(int row) {
  if (row < 0 || row >= static_cast<int>(rows().size()))
    throw Error("no item " + std::to_string(row) + " in \"" + identifier() + "\"");
  // Selecting first lets both callbacks see the new text.
  selectRow(row);
  if (onTextChanged) onTextChanged();
  if (onAction) onAction();
}

}  // namespace platform::ui
