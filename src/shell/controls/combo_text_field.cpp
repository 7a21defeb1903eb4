/*
 * Ties a text entry and an arrow button to two pop-up lists filled from a data source. Typing
 * reaches reloadSuggestionData, which shows or hides the suggestions; a pick there runs
 * selectItem, which fills the field, closes the list and posts a notification. A click on the
 * arrow goes through mouseDown to the passages list. Rows are fetched from the source anew
 * whenever they are needed, so a selected row number is checked against the fresh list before use.
 * The window's resign and close callbacks are chained rather than replaced.
 */
#include "shell/controls/combo_text_field.h"

#include <utility>

#include "platform/error.h"
#include "platform/ui/toolkit.h"
#include "shell/controls/chained_handler.h"

namespace shell {

namespace ui = platform::ui;
using platform::ViewRect;

namespace {

constexpr const char* kListControl = "rows";

// Throws instead of returning null, so a field built before its layout() is in the window fails in
// the constructor, with the missing control named.
ui::Control& ControlOf(ui::Window& window, const std::string& identifier) {
  ui::Control* control = window.control(identifier);
  if (control == nullptr) {
    throw platform::Error("window \"" + window.identifier() + "\" has no control \"" + identifier + "\"");
  }
  return *control;
}

// Gives nothing for a negative index, which stands for no selection, or for one past the end, as
// when the source has shrunk since the list was shown.
template <class T>
std::optional<T> At(const std::vector<T>& items, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return std::nullopt;
  return items[static_cast<std::size_t>(index)];
}

}  // namespace

// --- VComboPanel ---

VComboPanel::VComboPanel(ui::Toolkit& toolkit, std::string identifier) {
  window_ = toolkit.makeWindow({std::move(identifier), "", {0, 0, 10, 10}, ui::WindowStyle::kPopUp});
  window_->setContent(ui::Layout::box("panel", true, {ui::Layout::list(kListControl)}));
  list_ = &ControlOf(*window_, kListControl);
}

void VComboPanel::showAt(const ViewRect& frame, ui::Window& parent, std::vector<std::string> rows) {
  window_->setFrame(frame);
  list_->setRows(std::move(rows));
  window_->setParent(&parent);
  window_->show();
}

void VComboPanel::close() {
  window_->setParent(nullptr);
  window_->hide();
}

// --- VComboTextField ---

ui::Layout VComboTextField::layout(const std::string& identifier, platform::ViewSize size) {
  ui::Layout field = ui::Layout::textField(identifier + "Field");
  field.expands = true;
  ui::Layout button = ui::Layout::button(identifier + "Button", "");
  button.size = {kButtonWidth, size.height};
  ui::Layout box = ui::Layout::box(identifier, false, {field, button});
  box.size = size;
  return box;
}

// The controls and panels build their names from identifier_, not from the moved-from parameter.
// This relies on identifier_ being declared ahead of them in the class, since members are
// initialised in declaration order.
VComboTextField::VComboTextField(ComboTextFieldServices services, std::string identifier)
    : services_(services),
      identifier_(std::move(identifier)),
      field_(&ControlOf(services.window, identifier_ + "Field")),
      button_(&ControlOf(services.window, identifier_ + "Button")),
      suggestionPanel_(services.toolkit, identifier_ + "Suggestions"),
      openPassagePanel_(services.toolkit, identifier_ + "Passages") {
  field_->onTextChanged = [this] {
    if (!settingText_) reloadSuggestionData();
  };
  field_->onCommand = [this](std::string_view command) { return doCommandBySelector(command); };
  button_->onClick = [this] { mouseDown(); };
  button_->setShowsMenuArrow(true);
  suggestionPanel_.list().onAction = [this] { selectItem(); };
  openPassagePanel_.list().onAction = [this] { selectPassage(); };
  // The lists must not float over other windows once this one is left.
  resignedKeyChain_ = ChainHandler(services_.window.onResignedKey, [this] { closePanels(); });
  closedChain_ = ChainHandler(services_.window.onClosed, [this] { closePanels(); });
  refreshButton();
}

// The callbacks set in the constructor capture this, so they are taken off the window and the
// controls, which the field does not own.
VComboTextField::~VComboTextField() {
  UnchainHandler(services_.window.onResignedKey, resignedKeyChain_);
  UnchainHandler(services_.window.onClosed, closedChain_);
  field_->onTextChanged = nullptr;
  field_->onCommand = nullptr;
  button_->onClick = nullptr;
}

void VComboTextField::setDataSource(ComboTextDataSource* dataSource) {
  datasource_ = dataSource;
  setState(dataSource == nullptr ? 1 : 0);
}

void VComboTextField::setState(int state) {
  state_ = state;
  refreshButton();
}

void VComboTextField::setStringValue(const std::string& text) {
  // While the flag is up, a text change reported from within setText does not rebuild the
  // suggestions, so filling the field from code or from a pick does not open the list again.
  settingText_ = true;
  field_->setText(text);
  settingText_ = false;
}

// Asks the source with the text now in the field, so the answer can differ after the text changes.
std::vector<std::string> VComboTextField::values() const {
  return datasource_ != nullptr ? datasource_->valuesForObject(stringValue()) : std::vector<std::string>{};
}

std::optional<std::string> VComboTextField::titleOfSelectedSuggestion() const {
  const int row = indexOfSelectedSuggestion();
  if (row < 0 || datasource_ == nullptr) return std::nullopt;
  return At(datasource_->suggestionsForObject(stringValue()), row);
}

std::optional<std::string> VComboTextField::titleOfSelectedPassage() const {
  const int row = indexOfSelectedPassage();
  if (row < 0 || datasource_ == nullptr) return std::nullopt;
  return At(datasource_->openPassages(), row);
}

// Replaces the rows in place; neither panel is shown, moved or hidden here.
void VComboTextField::reloadData() {
  suggestionPanel_.list().setRows(values());
  openPassagePanel_.list().setRows(datasource_ != nullptr ? datasource_->openPassages()
                                                          : std::vector<std::string>{});
  refreshButton();
}

void VComboTextField::refreshButton() {
  // The arrow is black while there are passages to open, grey otherwise.
  button_->setMenuArrowDimmed(datasource_ == nullptr || datasource_->openPassages().empty());
}

// The window's origin is added to the control's: a window at (100, 200) with the control at (10,
// 300) in it gives (110, 500).
ViewRect VComboTextField::screenFrame() const {
  const ViewRect window = services_.window.frame();
  const ViewRect control = ControlOf(services_.window, identifier_).frameInWindow();
  return {window.x + control.x, window.y + control.y, control.width, control.height};
}

ViewRect VComboTextField::buttonFrame() const {
  const ViewRect frame = screenFrame();
  return {frame.width - kButtonWidth, 0, kButtonWidth, frame.height};
}

void VComboTextField::reloadSuggestionData() {
  std::vector<std::string> rows = values();
  if (rows.empty()) {
    hideSuggestions();
    return;
  }
  // Just below the field, as wide as the entry.
  const ViewRect frame = screenFrame();
  // The y axis points up, so subtracting the panel's height puts its top at the control's bottom.
  // A 200 by 24 control at (110, 500) gives a panel at (114, 400), 180 wide and 100 high.
  suggestionPanel_.showAt({frame.x + 4, frame.y - kPanelHeight, frame.width - kButtonWidth, kPanelHeight},
                          services_.window, std::move(rows));
}

void VComboTextField::hideSuggestions() { suggestionPanel_.close(); }

void VComboTextField::selectItem() {
  const int row = indexOfSelectedSuggestion();
  if (row < 0) return;
  // The value, not the title; a row the source no longer has is ignored.
  const std::optional<std::string> value = At(values(), row);
  if (!value) return;
  // The value was looked up with the old text; from here on values() answers for the new text, and
  // the selected row may no longer match it.
  setStringValue(*value);
  hideSuggestions();
  services_.notifications.post({.name = kComboTextSuggestionDidSelectNotification, .object = identifier_});
}

void VComboTextField::selectPassage() { openPassagePanel_.close(); }

// Answers true for both commands even when no list is open. The passages list is left as it is.
bool VComboTextField::doCommandBySelector(std::string_view command) {
  if (command != "complete" && command != "cancelOperation") return false;
  hideSuggestions();
  return true;
}

void VComboTextField::closePanels() {
  hideSuggestions();
  openPassagePanel_.close();
}

void VComboTextField::mouseDown() {
  if (datasource_ == nullptr) return;
  std::vector<std::string> passages = datasource_->openPassages();
  if (passages.empty()) return;
  // Its left edge at the button's, its top at the control's bottom.
  const ViewRect frame = screenFrame();
  // A 200 wide control at (110, 500) puts this square panel at (290, 400), 100 on each side, so it
  // reaches past the control's right edge.
  openPassagePanel_.showAt({frame.x + frame.width - kButtonWidth, frame.y - kPanelHeight, kPanelHeight, kPanelHeight},
                           services_.window, std::move(passages));
}

}  // namespace shell
