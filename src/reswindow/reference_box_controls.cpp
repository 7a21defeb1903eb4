/*
 * Puts the reference box's text, list and locations into a window's controls. plain_ holds the
 * values whether or not a window is attached, and attach copies them into the controls, so
 * navigation can fill the box first and the window can come later. comboShown_ picks which of the
 * text field and the combo box is visible, read and focused.
 */
#include "reswindow/reference_box_controls.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/ui/window.h"

namespace reswindow {

using platform::ui::Control;
using platform::ui::Layout;

std::vector<Layout> ReferenceBoxControls::ReferenceBoxItems() {
  Layout field = Layout::textField(kTextFieldId);
  field.size = {160, 0};
  Layout combo = Layout::comboBox(kComboBoxId);
  combo.size = {160, 0};
  return {std::move(field), std::move(combo), Layout::button(kLocationsId, "Locations")};
}

Layout ReferenceBoxControls::PlainLayout() { return Layout::box(kPlainBoxId, false, ReferenceBoxItems()); }

ReferenceBoxControls::ReferenceBoxControls(platform::NotificationCenter* center,
                                           std::function<std::string()> windowKey)
    : plain_(center, std::move(windowKey)) {}

// Clears the handlers, which capture this and would otherwise outlive it. The attached window must
// therefore still exist here, or have been detached earlier with a null window.
ReferenceBoxControls::~ReferenceBoxControls() { attach(nullptr, nullptr); }

Control* ReferenceBoxControls::control(const char* identifier) const {
  return window_ != nullptr ? window_->control(identifier) : nullptr;
}

void ReferenceBoxControls::attach(platform::ui::Window* window, std::function<void()> entered,
                                  std::function<void(int tag)> locationChosen) {
  // Runs while window_ is still the old window, since control looks there; after the assignment
  // below the old handlers could no longer be reached.
  for (const char* id : {kTextFieldId, kComboBoxId, kLocationsId}) {
    if (Control* old = control(id)) {
      old->onCommand = nullptr;
      old->onAction = nullptr;
      old->onClick = nullptr;
    }
  }
  window_ = window;
  locationChosen_ = std::move(locationChosen);
  if (window_ == nullptr) return;
  auto onReturn = [entered](std::string_view command) {
    if (command != "insertNewline" || !entered) return false;
    entered();
    return true;
  };
  if (Control* field = control(kTextFieldId)) field->onCommand = onReturn;
  if (Control* combo = control(kComboBoxId)) {
    combo->onCommand = onReturn;
    combo->onAction = entered;
  }
  if (Control* locations = control(kLocationsId)) {
    locations->onClick = [this] {
      // The button and the locations are looked up at click time, so the menu shows the locations
      // last set without attaching again.
      Control* button = control(kLocationsId);
      if (button == nullptr) return;
      std::vector<platform::ui::MenuItem> items;
      for (const MenuEntry& entry : plain_.referenceLocations()) {
        const int tag = entry.tag;
        items.push_back({"location" + std::to_string(tag), entry.title, [this, tag] {
                           if (locationChosen_) locationChosen_(tag);
                         }});
      }
      button->popUpMenu(items, {0, button->size().height});
    };
  }
  // The new controls know nothing of earlier calls, so the form, text and list are replayed from
  // the kept state.
  showComboForm(comboShown_);
  if (Control* field = control(kTextFieldId)) field->setText(plain_.text());
  if (comboShown_) fillCombo();
}

// Changes visibility only; the list is not rendered or filled here.
void ReferenceBoxControls::showComboForm(bool combo) {
  comboShown_ = combo;
  if (Control* field = control(kTextFieldId)) field->setHidden(combo);
  if (Control* box = control(kComboBoxId)) box->setHidden(!combo);
  if (Control* locations = control(kLocationsId)) locations->setHidden(!combo);
}

std::string ReferenceBoxControls::enteredText() const {
  if (Control* form = control(comboShown_ ? kComboBoxId : kTextFieldId)) return form->text();
  return plain_.text();
}

// comboList renders every entry here, whichever form is shown. An empty list selects row -1 and
// returns an empty string.
std::string ReferenceBoxControls::selectFirstItem() {
  const std::vector<std::string> list = plain_.comboList();
  if (Control* combo = control(kComboBoxId)) {
    combo->setRows(list);
    combo->selectRow(list.empty() ? -1 : 0);
  }
  return list.empty() ? std::string() : list.front();
}

void ReferenceBoxControls::grabFocus() {
  if (Control* form = control(comboShown_ ? kComboBoxId : kTextFieldId)) form->grabFocus();
}

// The control comes first because the user may have typed into it; plain_ knows only the text last
// set.
std::string ReferenceBoxControls::comboText() const {
  if (Control* combo = control(kComboBoxId)) return combo->text();
  return plain_.comboText();
}

void ReferenceBoxControls::setPassageText(const std::string& text) {
  plain_.setPassageText(text);
  if (Control* field = control(kTextFieldId)) field->setText(text);
}

void ReferenceBoxControls::fillCombo() {
  Control* combo = control(kComboBoxId);
  if (combo == nullptr) return;
  const std::vector<std::string> list = plain_.comboList();
  combo->setRows(list);
  // Keeps at least one visible row: 0 entries give 1, 12 give 12.
  combo->setVisibleRowCount(std::max<int>(1, static_cast<int>(list.size())));
  combo->setText(plain_.text());
}

// The list goes to the control only while the combo form is shown: the
// text form's resources never render it.
void ReferenceBoxControls::setPassageComboValue(ComboReferences references) {
  plain_.setPassageComboValue(std::move(references));
  if (comboShown_) fillCombo();
}

void ReferenceBoxControls::setReferenceLocations(const MenuEntries& items) { plain_.setReferenceLocations(items); }

}  // namespace reswindow
