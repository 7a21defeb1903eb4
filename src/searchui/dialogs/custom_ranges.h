// The user's named Bible search ranges ("custom ranges") and their sheet.
//
// A custom range pairs a name with a range string: one or more references of
// the data type "bible" separated by single blanks. The list lives in the
// user defaults ("CustomRanges") and is shared by every controller: each reads
// it when made, writes it after every change and tells the others through
// "VCustomRangeModifiedNotification". The sheet lists the ranges (choose,
// new, modify, copy, delete, restore the defaults, cancel) and swaps to an
// editor (name, range text). Choosing posts "VCustomRangeSelectionNotification"
// naming the window the sheet belongs to; a dialog acts only on its own.
// Main thread only.
//
//   VCustomRangeController ranges({toolkit, defaults, center, dataTypes, tools});
//   ranges.openRangeWindow(&dialogWindow, false);
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/table_view.h"

namespace bridge {
class BibleTools;
class DataTypeManager;
}  // namespace bridge

namespace platform {
struct Notification;
class NotificationCenter;
class UserDefaults;
}  // namespace platform

namespace platform::ui {
class ModalSession;
class Sheet;
class Toolkit;
class Window;
}  // namespace platform::ui

namespace searchui {

inline constexpr char kCustomRangeModifiedNotification[] = "VCustomRangeModifiedNotification";
inline constexpr char kCustomRangeSelectionNotification[] = "VCustomRangeSelectionNotification";
inline constexpr char kCustomRangeAttachedWindowKey[] = "VCustomRangeAttachedWindow";
inline constexpr char kCustomRangeSelectionKey[] = "VCustomRangeSelection";
inline constexpr char kCustomRangesDefault[] = "CustomRanges";
inline constexpr char kOldCustomRangesDefault[] = "OldCustomRanges";
inline constexpr char kOldSelectedCustomRangeDefault[] = "OldSelectedCustomRange";

struct CustomRange {
  std::string name;
  std::string range;  // the range string
  friend bool operator==(const CustomRange&, const CustomRange&) = default;
};

// The pieces a range text is parsed in. Text with ":" is one piece. Else it
// is split at blanks, except that a text whose second word starts with a
// digit 1-9 ("John 3", "Rom 8;") stays whole, and a run of words naming a
// book (the query lexer's book names: "1 John", "Song of Solomon") stays
// together with the chapter number after it.
std::vector<std::string> SplitRangeText(std::string_view text);

// The range string of a range text: each piece less one trailing ";" parsed
// as "bible" in English, kept when its score is above 0 and its range (when
// it has one) ends in a number; the kept references joined by blanks. Empty
// when nothing in the text is a Bible reference.
std::string RangeStringOfText(std::string_view text, bridge::DataTypeManager& dataTypes);
// The display text of a range string: each reference rendered "medium" in
// English, joined by "; ".
std::string DisplayTextOfRange(std::string_view range, bridge::DataTypeManager& dataTypes);

// The row a selection notification chose for `window`; nothing when it names
// another window (or is not a selection).
std::optional<int> SelectionForWindow(const platform::Notification& notification, const platform::ui::Window& window);

class VCustomRangeController final : private platform::ui::TableDataSource {
 public:
  struct Services {
    platform::ui::Toolkit& toolkit;
    platform::UserDefaults& defaults;
    platform::NotificationCenter& center;
    bridge::DataTypeManager& dataTypes;
    bridge::BibleTools& bibleTools;
    // Opens a help anchor; empty: Help does nothing.
    std::function<void(const std::string& anchor)> openHelp{};
  };

  explicit VCustomRangeController(Services services);
  ~VCustomRangeController() override;
  VCustomRangeController(const VCustomRangeController&) = delete;
  VCustomRangeController& operator=(const VCustomRangeController&) = delete;

  // Shows the list for choosing: as a sheet on `window`, or, modal, as an
  // application-modal panel (returning when the list ends). The window's
  // identifier names it in the notifications.
  void openRangeWindow(platform::ui::Window* window, bool isModal);
  // The window showing the list.
  platform::ui::Window& panel();
  // The editor's window: the panel itself, or the editor sheet when modal.
  platform::ui::Window& editorPanel();
  bool isShown() const;
  bool isEditing() const { return editing_; }

  const std::vector<CustomRange>& ranges() const { return customRanges_; }
  CustomRange rangeAtIndex(int row) const;
  // Adds a range with a non-empty range string whose name is not empty or no
  // other range has an empty name: -1 appends, another row inserts there.
  // Writes the list. False (nothing changed) when refused.
  bool addRange(const CustomRange& range, int row);
  void removeRange(int row);
  bool hasRangeName(std::string_view name) const;
  // The selected row when its range string is `range`, else the first row
  // with it, else -1.
  int getRangeMatch(std::string_view range) const;

  // `flag` is left untouched.
  std::string renderShortNames(std::string_view text, bool* flag = nullptr);
  std::string renderRange(std::string_view range);
  // Every blank-separated piece of the editor's range field parses.
  bool isValidSearchString();
  void updateOldSelectedRangeWrite(int row);
  int selectedRow() const;

  // The list's actions.
  void setCustomRange();
  void cancelCustomRange();
  void newCustomRange();
  void modifyCustomRange();
  void copyCustomRange();
  void deleteCustomRange();
  void restoreDefaultCustomRanges();
  // The editor's actions.
  void modifyOk();
  void modifyCancel();
  void modifyHelp();

  // Posts the change dictionary (its texts and numbers) as user information.
  void customRangeDidChange(const std::string& action, int index);

 private:
  // TableDataSource: one row per range, its name.
  int numberOfRows() override;
  platform::ui::TableCell objectValue(const std::string& column, int row) override;

  void makeWindows();
  void wireList(platform::ui::Window& window);
  void wireEditor(platform::ui::Window& window);
  platform::ui::Window& listWindow();
  platform::ui::TableView& table();
  void showList();
  void showEditor();
  void swapTo(bool editor);
  void endList();
  void tableSelectionDidChange();
  void showSelectedText();
  void editorTextDidChange();
  void closeEditor();
  void selectRow(int row);

  void updateRangesRead();
  void updateRangesWrite();
  void updateRangesRemove();
  std::vector<CustomRange> updateOldRangesRead() const;
  void updateOldRangesWrite();
  void updateOldRangesRemove();
  int updateOldSelectedRangeRead() const;
  void save();
  void postSelection(int row);

  Services services_;
  std::vector<CustomRange> customRanges_;
  std::vector<CustomRange> tempRanges_;
  // Whether "OldCustomRanges" was written during this opening of the sheet.
  bool backupWrittenThisOpening_ = false;
  bool isNewRange_ = false;
  bool isModal_ = false;
  bool editing_ = false;
  std::string attached_;  // the identifier of the sheet's window; empty: none
  platform::ui::Window* attachedWindow_ = nullptr;
  std::unique_ptr<platform::ui::Sheet> sheetPanel_;       // list and editor
  std::unique_ptr<platform::ui::Window> modalPanel_;      // the list, modal form
  std::unique_ptr<platform::ui::Sheet> modalSheetPanel_;  // the editor, modal form
  platform::ui::ModalSession* session_ = nullptr;
};

}  // namespace searchui
