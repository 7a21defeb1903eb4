// A text entry with two drop-down lists (`VComboTextField`): suggestions that
// open below the field while the user types, and passages (recent references,
// say) that open from the small arrow button at its right end. Both lists are
// pop-up panels (`VComboPanel`) that are children of the field's window; a
// data source supplies them. Picking a suggestion puts its value into the
// field and posts "ComboTextSuggestionDidSelectNotification" with the
// field's identifier as object.
//
//   window->setContent(Layout::box("root", true, {VComboTextField::layout("reference", {200, 24})}));
//   VComboTextField field({toolkit, notifications, *window}, "reference");
//   field.setDataSource(&recentReferences);
//
// The lists close when the field's window stops being key or closes, and on
// Escape. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/notification_center.h"
#include "platform/ui/layout.h"
#include "platform/ui/window.h"

namespace platform::ui {
class Toolkit;
}

namespace shell {

inline constexpr const char* kComboTextSuggestionDidSelectNotification = "ComboTextSuggestionDidSelectNotification";

// What fills the lists. Values are the suggestion rows and what a pick puts
// into the field; titles run parallel to them.
class ComboTextDataSource {
 public:
  virtual ~ComboTextDataSource() = default;
  virtual std::vector<std::string> valuesForObject(const std::string& text) = 0;
  virtual std::vector<std::string> suggestionsForObject(const std::string& text) = 0;
  virtual std::vector<std::string> openPassages() = 0;
};

// A list panel: a pop-up child window that draws as key.
class VComboPanel {
 public:
  VComboPanel(platform::ui::Toolkit& toolkit, std::string identifier);
  platform::ui::Window& window() { return *window_; }
  platform::ui::Control& list() { return *list_; }
  const platform::ui::Control& list() const { return *list_; }
  bool isKeyWindow() const { return true; }
  bool isShown() const { return window_->isVisible(); }
  // Shows it at a screen frame above `parent`, with these rows.
  void showAt(const platform::ViewRect& frame, platform::ui::Window& parent, std::vector<std::string> rows);
  void close();

 private:
  std::unique_ptr<platform::ui::Window> window_;
  platform::ui::Control* list_ = nullptr;
};

struct ComboTextFieldServices {
  platform::ui::Toolkit& toolkit;
  platform::NotificationCenter& notifications;
  platform::ui::Window& window;  // holds the controls of layout()
};

class VComboTextField {
 public:
  static constexpr double kButtonWidth = 20;
  static constexpr double kPanelHeight = 100;

  // The controls: the entry "<identifier>Field", growing in width, and the
  // arrow button "<identifier>Button", 20 points wide.
  static platform::ui::Layout layout(const std::string& identifier, platform::ViewSize size);

  VComboTextField(ComboTextFieldServices services, std::string identifier);
  ~VComboTextField();
  VComboTextField(const VComboTextField&) = delete;
  VComboTextField& operator=(const VComboTextField&) = delete;

  // Not owned; null empties the lists and sets the state to 1.
  void setDataSource(ComboTextDataSource* dataSource);
  int state() const { return state_; }
  void setState(int state);
  int controlSize() const { return controlSize_; }
  void setControlSize(int size) { controlSize_ = size; }
  std::string stringValue() const { return field_->text(); }
  void setStringValue(const std::string& text);

  std::optional<std::string> titleOfSelectedSuggestion() const;
  std::optional<std::string> titleOfSelectedPassage() const;
  int indexOfSelectedSuggestion() const { return suggestionPanel_.list().selectedRow(); }
  int indexOfSelectedPassage() const { return openPassagePanel_.list().selectedRow(); }

  // Both lists afresh, and the arrow's state.
  void reloadData();
  // The suggestion list's action: the value of the selected row into the
  // field, the list closed, the notification posted.
  void selectItem();
  // The passage list's action: closes it.
  void selectPassage();
  // Escape and the completion key close the suggestions; answers true for them.
  bool doCommandBySelector(std::string_view command);
  // The text changed: shows the suggestions for it, or hides the list.
  void reloadSuggestionData();
  // The field's window stopped being key or closed: both lists close.
  void closePanels();
  // A click on the arrow: opens the passages below it when there are any.
  void mouseDown();

  // The arrow button's rectangle in the control: (width - 20, 0, 20, height).
  platform::ViewRect buttonFrame() const;
  VComboPanel& suggestionPanel() { return suggestionPanel_; }
  VComboPanel& openPassagePanel() { return openPassagePanel_; }

 private:
  // The whole control's frame on the screen (y upwards).
  platform::ViewRect screenFrame() const;
  std::vector<std::string> values() const;
  void hideSuggestions();
  void refreshButton();

  ComboTextFieldServices services_;
  std::string identifier_;
  platform::ui::Control* field_;
  platform::ui::Control* button_;
  ComboTextDataSource* datasource_ = nullptr;
  VComboPanel suggestionPanel_;
  VComboPanel openPassagePanel_;
  int state_ = 1;
  int controlSize_ = 0;
  bool settingText_ = false;
  std::uint64_t resignedKeyChain_ = 0;
  std::uint64_t closedChain_ = 0;
};

}  // namespace shell
