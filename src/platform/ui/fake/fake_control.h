// A control of the recording backend: keeps its text, visibility, cursor,
// runs, rows and menu, and traces changes through its window. An engine view
// owns its host view. Tests act as the user through the methods at the end.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/fake/fake_outline_view.h"
#include "platform/ui/fake/fake_table_view.h"
#include "platform/ui/layout.h"
#include "platform/view/host_view.h"
#include "platform/web/fake/fake_page_host.h"

namespace platform::ui {

class FakeWindow;

class FakeControl : public Control {
 public:
  FakeControl(FakeWindow& window, const Layout& layout, std::unique_ptr<HostView> hostView);

  const std::string& identifier() const override { return identifier_; }
  Layout::Kind kind() const override { return kind_; }
  void setText(std::string text) override;
  // Pop-up buttons: the chosen row's title.
  std::string text() const override;
  void setHidden(bool hidden) override;
  bool isHidden() const override { return hidden_; }
  HostView* hostView() override { return hostView_.get(); }
  void setCursor(CursorShape shape) override;
  CursorShape cursor() const { return cursor_; }
  ViewSize size() const override { return size_; }
  void setSize(ViewSize size) override;
  // A control of a box at frames lies at its frame.
  ViewRect frameInWindow() const override { return frame_.width > 0 ? frame_ : Control::frameInWindow(); }
  const TextStyle& textStyle() const { return textStyle_; }
  void setEnabled(bool enabled) override;
  bool isEnabled() const override { return enabled_; }
  void setImage(const std::filesystem::path& path) override;
  // Engine views: traced as "<window> print <control>".
  bool print() override;
  void setToolTip(std::string tip) override { toolTip_ = std::move(tip); }
  std::string toolTip() const override { return toolTip_; }
  const std::filesystem::path& image() const { return image_; }
  void setShowsMenuArrow(bool shows) override;
  bool showsMenuArrow() const { return menuArrow_; }
  void setMenuArrowDimmed(bool dimmed) override;
  bool menuArrowDimmed() const { return menuArrowDimmed_; }
  void popUpMenu(const std::vector<MenuItem>& items, ViewPoint at) override;
  // Traced as "<control> context menu at x y"; kept for the test to choose
  // from until the next one.
  void popUpContextMenu(std::shared_ptr<ContextMenu> menu, ViewPoint at) override;
  ContextMenu* contextMenu() const { return contextMenu_.get(); }
  void setRuns(std::vector<TextRun> runs) override;
  std::vector<TextRun> runs() const override { return runs_; }
  void setRows(std::vector<std::string> rows) override;
  std::vector<std::string> rows() const override { return rows_; }
  int selectedRow() const override { return selected_; }
  void selectRow(int row) override;
  void setRowEnabled(int row, bool enabled) override;
  bool isRowEnabled(int row) const override;
  void selectTab(int page) override;
  int selectedTab() const override { return kind_ == Layout::Kind::kTabs ? tab_ : -1; }
  OutlineView* outlineView() override { return outline_.get(); }
  TableView* tableView() override { return table_.get(); }
  web::PageHost* pageHost() override;
  web::FakePageHost* fakePage() { return page_.get(); }
  FakeOutlineView* fakeOutline() { return outline_.get(); }
  FakeTableView* fakeTable() { return table_.get(); }
  void grabFocus() override;
  // Text fields: traced as "<control> text selected"; setText and typing
  // take the selection away.
  void selectAllText() override;
  bool isTextSelected() const { return textSelected_; }
  // Traced as "<control> default button".
  void makeDefaultButton() override;
  bool isDefaultButton() const { return defaultButton_; }
  // Progress bars: traced as "<control> fraction <value as given>", so a
  // test sees what reached the toolkit; kept as shown.
  void setFraction(double fraction) override;
  double fraction() const override { return fraction_; }
  // Traced as "<control> indeterminate" and "<control> determinate".
  void setIndeterminate(bool indeterminate) override;
  bool isIndeterminate() const override { return indeterminate_; }
  void setChecked(bool checked) override;
  bool isChecked() const override { return checked_; }
  // Rich texts: kLineHeight for each line, a line holding as many
  // characters of kCharacterWidth as the width takes, each paragraph
  // (newline) starting a line, plus the runs' spacing after paragraphs.
  static constexpr double kLineHeight = 16;
  static constexpr double kCharacterWidth = 7;
  double heightForWidth(double width) const override;

  // --- Acting as the user ---
  // Buttons: a press, drag or release at a point of the control; a click is a
  // press and a release at the same point.
  void mouse(ControlMouse::Type type, ViewPoint point);
  void click(ViewPoint point);
  // The menu popped up last (empty once an item is chosen or it is dismissed).
  const std::vector<MenuItem>& openMenu() const { return menu_; }
  // Chooses the item with this identifier of the open menu (throws if none).
  void chooseMenuItem(std::string_view identifier);
  void dismissMenu();
  // Rich texts: a click on the run at index; only links answer.
  void clickRun(std::size_t index);
  // Text fields: the user's typing (replaces the text) and key commands
  // ("insertNewline" for Return); answers whether the controller handled
  // it. Unhandled, "deleteBackward" takes the last character away as the
  // entry would with the cursor at the end, and "insertNewline" goes to the
  // window's default button when it shows (pressed when enabled).
  void type(std::string text);
  bool command(std::string_view name);
  // Lists: a click on a row (selects it and runs the action; -1 clears).
  // Pop-up buttons and radio groups: the user's choice of an item (a
  // disabled row of a radio group takes no click).
  void clickRow(int row);
  // Check boxes: the user's click, which flips the tick.
  void toggle();

 protected:
  FakeWindow& window() { return window_; }

 private:
  FakeWindow& window_;
  std::string identifier_;
  Layout::Kind kind_;
  ViewRect frame_;
  TextStyle textStyle_;
  std::string text_;
  bool hidden_ = false;
  bool enabled_ = true;
  bool menuArrow_ = false;
  bool menuArrowDimmed_ = false;
  bool checked_ = false;
  bool textSelected_ = false;
  bool defaultButton_ = false;
  double fraction_ = 0;
  bool indeterminate_ = false;
  CursorShape cursor_ = CursorShape::kArrow;
  ViewSize size_;
  std::filesystem::path image_;
  std::string toolTip_;
  std::vector<TextRun> runs_;
  std::vector<std::string> rows_;
  std::vector<bool> rowEnabled_;  // radio groups
  int selected_ = -1;
  int tab_ = 0;
  std::vector<MenuItem> menu_;
  std::shared_ptr<ContextMenu> contextMenu_;
  std::unique_ptr<HostView> hostView_;
  int tabCount_ = 0;
  std::unique_ptr<FakeOutlineView> outline_;
  std::unique_ptr<FakeTableView> table_;
  std::unique_ptr<web::FakePageHost> page_;
};

const char* cursorShapeName(CursorShape shape);

}  // namespace platform::ui
