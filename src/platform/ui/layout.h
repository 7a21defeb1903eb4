// Windows' contents built in code: a tree of layout items, each with an
// identifier (the controller's outlet name) that becomes the control's
// accessible id, so tests find controls whatever their labels say.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/view/geometry.h"

namespace platform {
class HostView;
}
namespace web {
class PageHost;
}

namespace platform::ui {

class ContextMenu;
class OutlineView;
class TableView;

enum class CursorShape { kArrow, kPointingHand, kExtraInformation };

// An item of a menu a control pops up; a separator has no title.
struct MenuItem {
  std::string identifier;
  std::string title;
  std::function<void()> action;
  bool enabled = true;
  bool separator = false;
};

// A run of a rich text: plain, or a link with its target; strong runs show
// in bold, and a run that ends a paragraph may leave space below it.
struct TextRun {
  std::string text;
  std::string link;  // empty: plain text
  bool strong = false;
  double spacingAfter = 0;  // points below a run whose text ends in a newline
};

// A press, drag or release of the left button over a control, in the
// control's own coordinates (origin top left, y downwards).
struct ControlMouse {
  enum class Type { kDown, kDragged, kUp };
  Type type = Type::kDown;
  ViewPoint point;
};

// A column of a table: text, a check box, a picture, a pop-up or a button.
// A pop-up column's cells each pop up the column's one menu and show their
// text; a button column's cells are buttons titled buttonTitle, each
// enabled or not by its cell.
struct TableColumn {
  std::string identifier;
  std::string title;
  bool checkBox = false;
  bool image = false;
  bool popUp = false;
  std::vector<std::string> menu{};
  bool button = false;
  std::string buttonTitle{};
  // Text columns: their text's size in points, each row that size plus 4
  // high; 0 leaves the theme's.
  double fontPoints = 0;
  // Text columns: a cell's tool tip shows only while its text is cut short.
  bool tipWhenCut = false;
};

// How a label's text looks; an empty family and 0 points leave the theme's.
// A family the system lacks ("Lucida Grande") becomes its sans family.
struct TextStyle {
  std::string family;
  double points = 0;
  bool bold = false;
  std::string colour;  // "#rrggbb"; empty: the theme's
  // Labels: every line against the right edge.
  bool rightAligned = false;
};

struct Layout {
  enum class Kind {
    kBox,
    kLabel,
    kImage,
    kStatusLine,
    kEngineView,
    kButton,
    kRichText,
    kTextField,
    kList,
    kOutline,
    kTable,
    kComboBox,
    kWebView,
    kCheckBox,
    kProgress,
    kTabs,
    kPopUpButton,
    kRadioGroup
  };

  Kind kind = Kind::kBox;
  std::string identifier;
  bool vertical = true;         // boxes
  std::string text;             // labels and status lines; a tab page's title
  std::filesystem::path image;  // images: a PNG file
  ViewSize size;                // the least size; 0 for the natural one
  bool expands = false;         // takes the space a box has left
  // Web views: made when their page is first asked for (pageHost), so a
  // window that may never show one does not start the web engine.
  bool deferred = false;
  double padding = 0;                // boxes: space around their children and half of it between them
  bool atFrames = false;             // boxes: each child at its frame, later ones above earlier ones
  bool scrolls = false;              // boxes: their children scroll up and down inside, asking no height of it
  ViewRect frame;                    // a child of a box at frames: where it lies (origin bottom left)
  TextStyle textStyle;               // labels and the titles of buttons
  std::vector<Layout> children;      // boxes
  std::vector<TextRun> runs;         // rich texts
  std::vector<TableColumn> columns;  // tables
  std::vector<std::string> items;    // radio groups: the rows' titles

  static Layout box(std::string identifier, bool vertical, std::vector<Layout> children);
  // A box in which `child` scrolls up and down when it is taller than the
  // box (its width follows the box's); expands.
  static Layout scrolled(std::string identifier, Layout child);
  // A box of `size` whose children lie at their frames, not in a row.
  static Layout boxAtFrames(std::string identifier, ViewSize size, std::vector<Layout> children);
  static Layout label(std::string identifier, std::string text);
  static Layout imageFile(std::string identifier, std::filesystem::path path);
  static Layout statusLine(std::string identifier);
  // The engine's display window; expands.
  static Layout engineView(std::string identifier, ViewSize size);
  // A borderless button whose presses the controller tracks (onMouse).
  static Layout button(std::string identifier, std::string title);
  // Text with links that work with one click (onLink).
  static Layout richText(std::string identifier, std::vector<TextRun> runs);
  // A one-line entry (onTextChanged, onCommand).
  static Layout textField(std::string identifier);
  // A list of text rows, one column, no header, scrolled; expands.
  static Layout list(std::string identifier);
  // An outline of one column, no header, scrolled, read from a data source
  // (outlineView()); expands.
  static Layout outline(std::string identifier);
  // A table with a header, scrolled, read from a data source (tableView());
  // expands.
  static Layout table(std::string identifier, std::vector<TableColumn> columns);
  // An editable combo box: a one-line entry with a list to pick from
  // (combo_box.h).
  static Layout comboBox(std::string identifier);
  // A web view showing our own pages (pageHost()); expands.
  static Layout webView(std::string identifier);
  // A check box with its title (setChecked, isChecked, onToggled).
  static Layout checkBox(std::string identifier, std::string title);
  // A determinate progress bar (setFraction, fraction).
  static Layout progress(std::string identifier);
  // Pages shown one at a time under a row of tabs (selectTab, selectedTab);
  // each page's `text` is its tab's title.
  static Layout tabs(std::string identifier, std::vector<Layout> pages);
  // A button showing the chosen one of its items, which it pops up when
  // pressed (setRows, selectRow, selectedRow, text; onAction follows the
  // user's choice only). -1 chooses nothing and the button shows no title.
  // An empty row is a separator, which the user cannot choose.
  static Layout popUpButton(std::string identifier);
  // Rows of round buttons of which one is chosen, one above the other
  // (rows, selectRow, selectedRow, setRowEnabled; onAction follows the
  // user's choice only).
  static Layout radioGroup(std::string identifier, std::vector<std::string> titles);
};

const char* layoutKindName(Layout::Kind kind);

// What a progress bar shows for a fraction: held to 0–1, 0 for no number.
double shownFraction(double fraction);

// A live control of a window, found by identifier.
class Control {
 public:
  virtual ~Control() = default;
  virtual const std::string& identifier() const = 0;
  virtual Layout::Kind kind() const = 0;

  // Labels, status lines, buttons and text fields; other controls ignore it
  // and answer "".
  virtual void setText(std::string text) = 0;
  virtual std::string text() const = 0;
  virtual void setHidden(bool hidden) = 0;
  virtual bool isHidden() const = 0;

  // The engine view's host view, which the engine draws into and takes events
  // from; null for other controls.
  virtual HostView* hostView() { return nullptr; }
  // The pointer's shape over the control.
  virtual void setCursor(CursorShape shape) = 0;
  virtual ViewSize size() const = 0;
  // The least size asked of the control's box.
  virtual void setSize(ViewSize size) = 0;
  // Where the control lies in its window (origin bottom left, y upwards).
  virtual ViewRect frameInWindow() const { return {0, 0, size().width, size().height}; }
  virtual void setEnabled(bool enabled) = 0;
  virtual bool isEnabled() const = 0;
  // Images and buttons: shows another PNG file.
  virtual void setImage(const std::filesystem::path&) {}
  // Engine views: runs the print operation over what the view shows (the
  // print dialog first); false when nothing was printed.
  virtual bool print() { return false; }
  // The tooltip shown over the control; empty for none.
  virtual void setToolTip(std::string) {}
  virtual std::string toolTip() const { return {}; }

  // Buttons: a small triangle pointing down at the right end (the mark of a
  // button with a menu), the menu popped up at a point of the control, and
  // every press, drag and release of the left button. With onMouse set the
  // button does no tracking of its own.
  virtual void setShowsMenuArrow(bool) {}
  // The triangle in grey, the button still taking presses.
  virtual void setMenuArrowDimmed(bool) {}
  virtual void popUpMenu(const std::vector<MenuItem>&, ViewPoint) {}
  // Engine views: a context menu with submenus, validated before it shows,
  // at the right click now being handled (else at a point of the control,
  // origin top left).
  virtual void popUpContextMenu(std::shared_ptr<ContextMenu>, ViewPoint) {}
  std::function<void(const ControlMouse&)> onMouse;
  std::function<void()> onClick;  // a button's action, without onMouse

  // Rich texts: the runs shown; a click on a link calls onLink.
  virtual void setRuns(std::vector<TextRun>) {}
  virtual std::vector<TextRun> runs() const { return {}; }
  std::function<void(const std::string& link)> onLink;

  // Text fields: every change of the text; key commands ("cancelOperation"
  // for Escape, "complete" for the completion key, "insertNewline" for
  // Return, "moveUp", "moveDown", "moveLeft" and "moveRight" for the bare
  // arrows, "deleteBackward" for Backspace), answered true when handled; an
  // unhandled one does what the entry does by itself.
  std::function<void()> onTextChanged;
  std::function<bool(std::string_view command)> onCommand;
  // Text fields: an edit that would leave this text is refused with the
  // error bell when it answers false (a field that takes only numbers).
  std::function<bool(std::string_view proposed)> acceptsText;
  // Text fields: selects the whole text, so the next typing replaces it.
  virtual void selectAllText() {}
  // Buttons: the window's default button, which Return presses.
  virtual void makeDefaultButton() {}

  // Lists and pop-up buttons: the rows, the selected row (-1 for none), and
  // the action of a click or Return on a row, or of the user's choice.
  virtual void setRows(std::vector<std::string>) {}
  virtual std::vector<std::string> rows() const { return {}; }
  virtual int selectedRow() const { return -1; }
  virtual void selectRow(int) {}
  std::function<void()> onAction;
  // Radio groups: a row the user cannot choose; false for other controls.
  virtual void setRowEnabled(int, bool) {}
  virtual bool isRowEnabled(int) const { return false; }

  // Outlines and tables: the widget; null for other controls.
  virtual OutlineView* outlineView() { return nullptr; }
  virtual TableView* tableView() { return nullptr; }
  // Web views: the page host; null for other controls.
  virtual web::PageHost* pageHost() { return nullptr; }
  // Gives the control the keyboard: an engine view's drawing area, a combo
  // box's entry, else the control itself.
  virtual void grabFocus() {}
  // Combo boxes: how many items the open list shows at once.
  virtual void setVisibleRowCount(int) {}

  // Check boxes: the tick. onToggled follows the user's changes only, not
  // setChecked.
  virtual void setChecked(bool) {}
  virtual bool isChecked() const { return false; }
  std::function<void()> onToggled;

  // Progress bars: the part done, from 0 to 1; a value outside is held to
  // the nearer end, and one that is no number shows as 0.
  virtual void setFraction(double) {}
  virtual double fraction() const { return 0; }
  // Progress bars: an animation telling that work goes on while its amount
  // is unknown; setFraction ends it.
  virtual void setIndeterminate(bool) {}
  virtual bool isIndeterminate() const { return false; }

  // Tabs: the page shown, from 0; -1 for other controls. A page out of
  // range is ignored.
  virtual void selectTab(int) {}
  virtual int selectedTab() const { return -1; }

  // The height the content needs at a width (a rich text's wrapped lines);
  // the present height for controls without a natural one.
  virtual double heightForWidth(double width) const {
    (void)width;
    return size().height;
  }
};

}  // namespace platform::ui
