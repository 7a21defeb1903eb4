// The recording backend's editable combo box: a text field (typing,
// "insertNewline" for Return through FakeControl) with a list of items.
// Picking an item shows it in the entry and runs the action, as GTK's
// combo box does when the user chooses from its list.
#pragma once

#include "platform/ui/fake/fake_control.h"

namespace platform::ui {

class FakeComboBox final : public FakeControl {
 public:
  FakeComboBox(FakeWindow& window, const Layout& layout);

  // The entry shows the selected item; -1 leaves the text as it is.
  void selectRow(int row) override;
  void setVisibleRowCount(int count) override;
  int visibleRowCount() const { return visibleRows_; }

  // --- Acting as the user ---
  // Opens the list and picks item `row` (throws when there is none).
  void chooseItem(int row);

 private:
  int visibleRows_ = 0;
};

}  // namespace platform::ui
