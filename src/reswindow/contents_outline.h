// The contents outline beside a resource window's text: the data source of
// the outline view over the title's table of contents, the selection that
// follows the window's position, the move when the user picks an entry,
// the cell font and the outline's menu validation.
//
// Items keep their identity: one item per entry for the outline's life,
// found through a hash map (the outline view compares items by address).
// The outline widget and the window are reached through the two small
// interfaces below; the program gives the toolkit's outline and the
// controller, tests give fakes. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/interfaces/resource.h"
#include "core/unicode/ustring.h"

namespace reswindow {

// One row of the outline: an entry of the contents and its number as text.
struct ContentsItem {
  std::int32_t entry = -1;
  std::string text;  // the entry number in decimal
};

// The outline widget.
class ContentsOutlineView {
 public:
  virtual ~ContentsOutlineView() = default;
  // The item's row; -1 when it is not shown (under a collapsed parent).
  virtual int rowForItem(const ContentsItem* item) const = 0;
  virtual void expandItem(const ContentsItem* item) = 0;
  // Selects the row alone and scrolls it into view.
  virtual void selectRow(int row) = 0;
  // Reads the rows again (the outline's caches were dropped).
  virtual void reloadData() {}
  // Whether the outline has the keyboard focus (is first responder).
  virtual bool hasFocus() const { return false; }
};

// The window the outline belongs to.
class ContentsOutlineWindow {
 public:
  virtual ~ContentsOutlineWindow() = default;
  // The window's position ("HVR-AOL:" text, length 0); none without one.
  virtual std::optional<unicode::ustring> currentPosition() const = 0;
  // Reports the window's article and offset to the controller.
  virtual void reportPosition() = 0;
  // The AutoSync and ContentsVisible preferences.
  virtual bool autoSync() const = 0;
  virtual bool contentsVisible() const = 0;
  // The user picked an entry: the window moves there (one history entry,
  // the navigation cue).
  virtual void moveToPosition(const unicode::ustring& position) = 0;
  virtual void makeResourceViewFirstResponder() = 0;
};

class ContentsOutline {
 public:
  // `contents` is borrowed and may be null (an empty outline).
  ContentsOutline(IQelResourceContents* contents, ContentsOutlineWindow& window);

  void setView(ContentsOutlineView* view) { view_ = view; }

  // --- Data source; a null item is the root. ---
  int numberOfChildren(const ContentsItem* item) const;
  bool isItemExpandable(const ContentsItem* item) const;
  // Null outside the children. When the contents list fewer children than
  // they count, the listed ones show and the difference is logged.
  const ContentsItem* child(int index, const ContentsItem* item);
  // Forgets the children and labels read so far; items keep their identity.
  void reloadData();
  // The label, plain text; cached per entry.
  std::string label(const ContentsItem* item);
  std::string entryLabel(std::int32_t entry);
  // The one item of an entry.
  const ContentsItem* itemForEntry(std::int32_t entry);
  std::size_t itemCount() const { return items_.size(); }

  // The entry of the window's position: 0 without contents, -1 when none
  // covers it.
  std::int32_t entryForCurrentPosition() const;
  // The window moved: with AutoSync and the pane showing, the entry's row
  // is selected (its parent expanded when the row is hidden); with
  // `notify`, the position goes to the controller.
  void processPositionChange(bool notify);
  // The outline's selection changed to `picked` (null: none). A pick by the
  // user moves the window; a selection made by processPositionChange does
  // not.
  void selectionDidChange(const ContentsItem* picked);

  // The cell font's size in points: the contents zoom, or the default zoom
  // when that is 0 or less, over ten.
  static double cellFontSize(int contentsZoom, int defaultZoom);

 private:
  // The children of an entry, read once.
  const std::vector<std::int32_t>& children(std::int32_t parent) const;

  IQelResourceContents* contents_;
  ContentsOutlineWindow& window_;
  ContentsOutlineView* view_ = nullptr;
  std::unordered_map<std::int32_t, std::unique_ptr<ContentsItem>> items_;
  std::unordered_map<std::int32_t, std::string> labels_;
  mutable std::unordered_map<std::int32_t, std::vector<std::int32_t>> children_;
  bool notUserSelection_ = false;
};

// The outline's menu validation.
enum class ContentsMenuAction {
  kSetScale,
  kToggleContentPane,
  kToggleInlineStrongs,
  kToggleBibleTextOnly,
  kInterlinearConfig,
  kPrevious,
  kNext,
  kBack,
  kForward,
  kActiveIndex,
  kReferenceTarget,
  kToggleTocSync,
  kOther,
};

// The outline's action for a menu action's name ("performSetScale:");
// kOther for names it does not take.
ContentsMenuAction ContentsMenuActionNamed(std::string_view name);

// What the outline knows when it validates.
struct ContentsMenuState {
  bool hasController = true;
  bool outlineIsFirstResponder = false;
  int contentsZoom = 100;
  bool resourceIsBible = false;
  bool resourceIsInterlinear = false;
  bool resourceHasIndex = true;
  bool inlineStrongs = false;
  bool bibleTextOnly = false;
  bool autoSync = false;
};

struct ContentsMenuValidation {
  bool enabled = false;
  std::optional<bool> checked;  // none: the item's state stays as it is
};

ContentsMenuValidation ValidateContentsMenuItem(ContentsMenuAction action, int tag, const ContentsMenuState& state);

}  // namespace reswindow
