// The window's reference box as controls: the text field "passageText1",
// or the editable combo box "passageCombo" with the reference locations
// button "refLocations" beside it, whichever the active index wants. The
// toolbar places the three controls (ReferenceBoxItems); a window without
// one puts them in a plain box (PlainLayout). The box keeps what
// navigation gives it even while no control is attached.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/layout.h"
#include "reswindow/navigation/reference_box.h"

namespace platform {
class NotificationCenter;
}
namespace platform::ui {
class Window;
}

namespace reswindow {

class ReferenceBoxControls final : public ReferenceBox {
 public:
  static constexpr const char* kTextFieldId = "passageText1";
  static constexpr const char* kComboBoxId = "passageCombo";
  static constexpr const char* kLocationsId = "refLocations";
  static constexpr const char* kPlainBoxId = "referenceBox";

  // The text field, the combo box and the locations button, in that order;
  // the combo form's two start hidden.
  static std::vector<platform::ui::Layout> ReferenceBoxItems();
  // The three in a horizontal box named kPlainBoxId.
  static platform::ui::Layout PlainLayout();

  ReferenceBoxControls(platform::NotificationCenter* center, std::function<std::string()> windowKey);
  ~ReferenceBoxControls() override;
  ReferenceBoxControls(const ReferenceBoxControls&) = delete;
  ReferenceBoxControls& operator=(const ReferenceBoxControls&) = delete;

  // Finds the controls in `window` (null detaches); Return in either form,
  // or an item picked from the combo box's list, calls `entered`. The
  // locations button pops up the reference locations; a pick calls
  // `locationChosen` with its tag.
  void attach(platform::ui::Window* window, std::function<void()> entered,
              std::function<void(int tag)> locationChosen = nullptr);

  // Shows the combo form (combo box and locations button) or the text field.
  void showComboForm(bool combo);
  bool comboFormShown() const { return comboShown_; }
  // What the form in use holds now (the user's typing included).
  std::string enteredText() const;
  // Combo form: the list reloaded and its first item shown; answers that
  // item, empty when the list is empty.
  std::string selectFirstItem();
  // The form in use takes the keyboard.
  void grabFocus();

  // --- What navigation fills ---
  std::string comboText() const override;
  void setPassageText(const std::string& text) override;
  void setPassageComboValue(ComboReferences references) override;
  void setReferenceLocations(const MenuEntries& items) override;

  // The text shown last by navigation.
  const std::string& text() const { return plain_.text(); }
  // The combo form's list, rendered.
  std::vector<std::string> comboList() { return plain_.comboList(); }
  const MenuEntries& referenceLocations() const { return plain_.referenceLocations(); }

 private:
  platform::ui::Control* control(const char* identifier) const;
  void fillCombo();

  PlainReferenceBox plain_;
  platform::ui::Window* window_ = nullptr;
  std::function<void(int)> locationChosen_;
  bool comboShown_ = false;
};

}  // namespace reswindow
