/*
 * Keeps a named list of Bible ranges and converts between typed text, range strings such as
 * "bible.10.1" and display text. The controller shows the list and an editor either as a sheet
 * whose two views swap, or as a modal window with the editor as its own sheet; isModal_ picks
 * which set of controls the methods use. customRanges_ is the live list and is stored as soon as
 * it changes, so cancelling puts back a copy taken at opening or a stored backup. Other dialogs
 * follow through two notifications, one for changes to the list and one for the chosen row.
 */
#include "searchui/dialogs/custom_ranges.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>

#include "core/log/log.h"
#include "core/util/describe_thrown.h"
#include "frontend/bridge.h"
#include "frontend/data_types.h"
#include "platform/notification_center.h"
#include "platform/property_list.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal_session.h"
#include "platform/ui/sheet.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/window.h"
#include "platform/user_defaults.h"
#include "searchui/query/query_book_names.h"

namespace searchui {

using platform::ui::Layout;
using platform::ui::Window;

namespace {

constexpr char kNameColumn[] = "rangeName";
constexpr platform::ViewSize kListSize{420, 340};
constexpr platform::ViewSize kEditorSize{420, 170};
constexpr std::chrono::milliseconds kTurn{50};

// Tests plain characters instead of using isspace, so bytes of UTF-8 text are never taken for
// blanks.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool StartsWithNumber(std::string_view word) { return !word.empty() && word[0] >= '1' && word[0] <= '9'; }

// The words are views into text, so the caller's string has to outlive them.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    const std::size_t start = at;
    while (at < text.size() && !IsBlank(text[at])) ++at;
    if (at > start) words.push_back(text.substr(start, at - start));
  }
  return words;
}

// Cuts only at the ends, by measuring from the first word to the end of the last: "  Life  of Paul
// " gives "Life  of Paul" with its inner blanks.
std::string Trimmed(std::string_view text) {
  const std::vector<std::string_view> words = Words(text);
  if (words.empty()) return {};
  return std::string(text.substr(static_cast<std::size_t>(words.front().data() - text.data()),
                                 static_cast<std::size_t>(words.back().data() + words.back().size() -
                                                          words.front().data())));
}

// The words [first, last) as typed, one blank between each.
std::string Joined(const std::vector<std::string_view>& words, std::size_t first, std::size_t last) {
  std::string joined;
  for (std::size_t i = first; i < last; ++i) {
    if (i > first) joined.push_back(' ');
    joined.append(words[i]);
  }
  return joined;
}

// The reference strings of a range string.
std::vector<std::string> References(std::string_view range) {
  std::vector<std::string> references;
  for (std::string_view word : Words(range)) references.emplace_back(word);
  return references;
}

// One dictionary per range keeps the order and allows two ranges of the same name, which one
// dictionary for the whole list could not. FromProperty expects just this form.
platform::PropertyArray ToProperty(const std::vector<CustomRange>& ranges) {
  platform::PropertyArray array;
  array.reserve(ranges.size());
  for (const CustomRange& range : ranges) array.emplace_back(platform::PropertyDictionary{{range.name, range.range}});
  return array;
}

// Entries that are not one-entry dictionaries of texts are dropped: the file
// may have been edited by hand.
std::vector<CustomRange> FromProperty(const platform::PropertyArray& array) {
  std::vector<CustomRange> ranges;
  for (const platform::PropertyValue& value : array) {
    const auto* entry = value.get<platform::PropertyDictionary>();
    if (entry == nullptr || entry->size() != 1) continue;
    const auto* range = entry->begin()->second.get<std::string>();
    if (range == nullptr || range->empty()) continue;
    ranges.push_back({entry->begin()->first, *range});
  }
  return ranges;
}

// Used for both list windows, so both have the same control identifiers and one set of handlers
// serves them.
Layout ListLayout() {
  Layout buttons = Layout::box("rangeButtons", false,
                               {Layout::button("rangeCopyButton", "Copy"), Layout::button("rangeDeleteButton", "Delete"),
                                Layout::button("rangeModifyButton", "Modify..."),
                                Layout::button("rangeNewButton", "New...")});
  buttons.padding = 0;
  Layout ending = Layout::box("rangeEndButtons", false,
                              {Layout::button("rangeRestoreButton", "Restore Defaults"),
                               Layout::label("rangeSpacer", ""), Layout::button("rangeCancelButton", "Cancel"),
                               Layout::button("rangeSelectButton", "Choose")});
  ending.children[1].expands = true;
  ending.padding = 0;
  Layout table = Layout::table("rangeTable", {{kNameColumn, "Range"}});
  table.size = {380, 160};
  Layout list = Layout::box("rangePanel", true,
                            {std::move(table), Layout::label("rangeText", ""),
                             std::move(buttons), std::move(ending)});
  list.padding = 12;
  return list;
}

Layout EditorLayout() {
  Layout buttons = Layout::box("modifyButtons", false,
                               {Layout::button("modifyHelpButton", "Help"), Layout::label("modifySpacer", ""),
                                Layout::button("modifyCancelButton", "Cancel"), Layout::button("modifyOkButton", "OK")});
  buttons.children[1].expands = true;
  buttons.padding = 0;
  Layout editor = Layout::box("modifyPanel", true,
                              {Layout::label("modifyNameLabel", "Name:"), Layout::textField("modifyNameTextField"),
                               Layout::label("modifyRangeLabel", "Range:"), Layout::textField("modifyRangeTextField"),
                               std::move(buttons)});
  editor.padding = 12;
  return editor;
}

}  // namespace

// Cuts typed text into pieces that the reference parser can take one at a time. If "Genesis" and
// "Exodus" are known names, "Genesis Exodus 3" becomes "Genesis" and "Exodus 3". Text without
// words gives an empty list.
std::vector<std::string> SplitRangeText(std::string_view text) {
  // Verse notation is left whole for the parser, since blanks there need not separate references.
  if (text.find(':') != std::string_view::npos) return {std::string(text)};
  const std::vector<std::string_view> words = Words(text);
  // So is text whose second word starts with a number, such as "Genesis 1 - 3".
  if (words.size() > 1 && StartsWithNumber(words[1])) return {std::string(text)};
  // The end of the longest run of words from `at` that names a book of
  // several words; `at` when none does.
  const auto longBookEnd = [&words](std::size_t at) {
    // Longest first, so that a shorter name that begins a longer one does not win. One-word names
    // are not tried here; the loop below checks them.
    const std::size_t longest = std::min(words.size(), at + static_cast<std::size_t>(kMaxBookNameWords));
    for (std::size_t last = longest; last > at + 1; --last)
      if (IsBookName(Joined(words, at, last))) return last;
    return at;
  };
  std::vector<std::string> pieces;
  std::size_t at = 0;
  while (at < words.size()) {
    std::size_t end = longBookEnd(at);
    const bool book = end > at || IsBookName(words[at]);
    // An unknown word becomes a piece by itself and is left for the parser to judge. This also
    // makes sure that at moves on and the loop ends.
    if (end == at) end = at + 1;
    // The number after a book is its chapter, unless it starts the next
    // book's name ("Ruth 1 Samuel").
    if (book && end < words.size() && StartsWithNumber(words[end]) && longBookEnd(end) == end) ++end;
    pieces.push_back(Joined(words, at, end));
    at = end;
  }
  return pieces;
}

// Unreadable pieces are dropped without notice, so the result may cover less than the text says;
// only an empty result tells the caller that nothing could be read.
std::string RangeStringOfText(std::string_view text, bridge::DataTypeManager& dataTypes) {
  const std::vector<std::string> pieces = SplitRangeText(text);
  std::string range;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    std::string piece = pieces[i];
    // DisplayTextOfRange puts "; " between references; the semicolon stays on the word before it
    // and must go before parsing.
    if (!piece.empty() && piece.back() == ';') piece.pop_back();
    if (piece.empty()) continue;
    const bridge::ReferenceParse parsed = dataTypes.parse("bible", piece, "en");
    if (parsed.score <= 0 || parsed.reference.empty()) continue;
    // A range must end in a number ("bible.1-" is not one).
    if (const std::size_t dash = parsed.reference.find('-'); dash != std::string::npos) {
      const char after = dash + 1 < parsed.reference.size() ? parsed.reference[dash + 1] : '\0';
      if (after < '1' || after > '9') continue;
    }
    // A range from a place to itself is that place: "bible.10.1-10.1" shows
    // as "2 Sam 1", which reads back as "bible.10.1".
    std::string reference = parsed.reference;
    // In that example the dot is at 5 and the dash at 10, both sides read "10.1", and resizing to
    // 10 leaves "bible.10.1".
    if (const std::size_t dash = reference.find('-'), dot = reference.find('.');
        dash != std::string::npos && dot != std::string::npos && dot < dash &&
        std::string_view(reference).substr(dot + 1, dash - dot - 1) == std::string_view(reference).substr(dash + 1))
      reference.resize(dash);
    // Blanks inside a reference would split it when the string is read back.
    if (std::any_of(reference.begin(), reference.end(), IsBlank)) continue;
    if (!range.empty()) range.push_back(' ');
    range += reference;
  }
  return range;
}

// The way back from RangeStringOfText, for display: one rendered name per reference, joined so
// that the user can edit the text and it can be read again.
std::string DisplayTextOfRange(std::string_view range, bridge::DataTypeManager& dataTypes) {
  std::string text;
  for (const std::string& reference : References(range)) {
    std::string rendered = dataTypes.render(reference, "en", "medium");
    // The first rendering of a data type can come back empty while it loads.
    if (rendered.empty()) rendered = dataTypes.render(reference, "en", "medium");
    if (!text.empty()) text += "; ";
    text += rendered;
  }
  return text;
}

// Several windows may listen to the same notification; anything but a match of name, both keys,
// value types and window identifier gives nullopt. The row is returned unchecked and may be -1
// when the list is empty.
std::optional<int> SelectionForWindow(const platform::Notification& notification, const Window& window) {
  if (notification.name != kCustomRangeSelectionNotification) return std::nullopt;
  const auto attached = notification.userInfo.find(kCustomRangeAttachedWindowKey);
  const auto row = notification.userInfo.find(kCustomRangeSelectionKey);
  if (attached == notification.userInfo.end() || row == notification.userInfo.end()) return std::nullopt;
  const auto* name = std::get_if<std::string>(&attached->second);
  const auto* number = std::get_if<std::int32_t>(&row->second);
  if (name == nullptr || number == nullptr || *name != window.identifier()) return std::nullopt;
  return *number;
}

VCustomRangeController::VCustomRangeController(Services services) : services_(std::move(services)) {
  // The windows come first because updateRangesRead reloads the table.
  makeWindows();
  updateRangesRead();
  listWindow().control("rangeText")->setText({});
}

// The tables call back into this object as their data source, so they are detached before it goes;
// then an open sheet is ended.
VCustomRangeController::~VCustomRangeController() {
  for (Window* window : {sheetPanel_ ? &sheetPanel_->window() : nullptr, modalPanel_.get()}) {
    if (window == nullptr) continue;
    if (auto* control = window->control("rangeTable"); control != nullptr && control->tableView() != nullptr) {
      control->tableView()->setDataSource(nullptr);
      control->tableView()->onDoubleAction = nullptr;
    }
  }
  if (sheetPanel_ && sheetPanel_->isShown()) sheetPanel_->end(platform::ui::kModalAborted);
}

void VCustomRangeController::makeWindows() {
  platform::ui::Toolkit& toolkit = services_.toolkit;
  // The sheet holds list and editor together, one of them hidden, because swapTo exchanges them in
  // place.
  sheetPanel_ = std::make_unique<platform::ui::Sheet>(
      toolkit, platform::ui::WindowOptions{"sheetPanel", "Custom Ranges", {0, 0, kListSize.width, kListSize.height}});
  Layout both = Layout::box("rangeSheetContent", true, {ListLayout(), EditorLayout()});
  both.padding = 0;
  sheetPanel_->window().setContent(both);
  sheetPanel_->window().control("modifyPanel")->setHidden(true);
  wireList(sheetPanel_->window());
  wireEditor(sheetPanel_->window());
  // The window is brought forward before it is forgotten. Clearing attached_ here means that
  // postSelection has to be called before the sheet ends.
  sheetPanel_->onEnded = [this](int) {
    if (attachedWindow_ != nullptr) attachedWindow_->makeKeyAndOrderFront();
    attachedWindow_ = nullptr;
    attached_.clear();
  };

  modalPanel_ = toolkit.makeWindow({"modalRangePanel", "Custom Ranges", {0, 0, kListSize.width, kListSize.height}});
  modalPanel_->setContent(ListLayout());
  wireList(*modalPanel_);
  // Refuses the close itself: cancelling stops the session, and openRangeWindow hides the window
  // after its loop.
  modalPanel_->shouldClose = [this] {
    cancelCustomRange();
    return false;
  };
  modalSheetPanel_ = std::make_unique<platform::ui::Sheet>(
      toolkit,
      platform::ui::WindowOptions{"modalSheetPanel", "Custom Range", {0, 0, kEditorSize.width, kEditorSize.height}});
  modalSheetPanel_->window().setContent(EditorLayout());
  wireEditor(modalSheetPanel_->window());
}

void VCustomRangeController::wireList(Window& window) {
  // The same handlers serve both list windows; they find their controls through listWindow(), not
  // through the window wired here.
  window.control("rangeTable")->tableView()->setDataSource(this);
  window.control("rangeTable")->tableView()->onSelectionChanged = [this] { tableSelectionDidChange(); };
  window.control("rangeTable")->tableView()->onDoubleAction = [this](int) { modifyCustomRange(); };
  window.control("rangeSelectButton")->onClick = [this] { setCustomRange(); };
  window.control("rangeCancelButton")->onClick = [this] { cancelCustomRange(); };
  window.control("rangeNewButton")->onClick = [this] { newCustomRange(); };
  window.control("rangeModifyButton")->onClick = [this] { modifyCustomRange(); };
  window.control("rangeCopyButton")->onClick = [this] { copyCustomRange(); };
  window.control("rangeDeleteButton")->onClick = [this] { deleteCustomRange(); };
  window.control("rangeRestoreButton")->onClick = [this] { restoreDefaultCustomRanges(); };
}

void VCustomRangeController::wireEditor(Window& window) {
  for (const char* field : {"modifyNameTextField", "modifyRangeTextField"}) {
    platform::ui::Control* control = window.control(field);
    control->onTextChanged = [this] { editorTextDidChange(); };
    control->onCommand = [this](std::string_view command) {
      // Return counts as handled even when OK is disabled; it then does nothing.
      if (command == "insertNewline") {
        if (editorPanel().control("modifyOkButton")->isEnabled()) modifyOk();
        return true;
      }
      if (command == "cancelOperation") {
        modifyCancel();
        return true;
      }
      return false;
    };
  }
  window.control("modifyOkButton")->onClick = [this] { modifyOk(); };
  window.control("modifyCancelButton")->onClick = [this] { modifyCancel(); };
  window.control("modifyHelpButton")->onClick = [this] { modifyHelp(); };
}

// isModal_ keeps its value after closing, so calls made while nothing is shown reach the window
// used last.
Window& VCustomRangeController::listWindow() { return isModal_ ? *modalPanel_ : sheetPanel_->window(); }
Window& VCustomRangeController::panel() { return listWindow(); }
Window& VCustomRangeController::editorPanel() { return isModal_ ? modalSheetPanel_->window() : sheetPanel_->window(); }
platform::ui::TableView& VCustomRangeController::table() {
  return *listWindow().control("rangeTable")->tableView();
}
bool VCustomRangeController::isShown() const { return sheetPanel_->isShown() || session_ != nullptr; }

int VCustomRangeController::selectedRow() const {
  // table() is not const; only the selection is read through the cast.
  auto& self = const_cast<VCustomRangeController&>(*this);
  return self.table().selectedRow();
}

void VCustomRangeController::selectRow(int row) { table().selectRow(row); }

// --- The list ---

void VCustomRangeController::openRangeWindow(Window* window, bool isModal) {
  // A second opening would overwrite tempRanges_ and the attached window of the first, so it is
  // ignored.
  if (isShown()) return;
  isModal_ = isModal;
  // What cancelCustomRange goes back to while no backup has been written in this opening.
  tempRanges_ = customRanges_;
  backupWrittenThisOpening_ = false;
  editing_ = false;
  for (const char* button : {"rangeCopyButton", "rangeDeleteButton", "rangeSelectButton", "rangeModifyButton"})
    listWindow().control(button)->setEnabled(false);
  table().selectRow(-1);
  table().reloadData();
  showSelectedText();
  attachedWindow_ = window;
  attached_ = window != nullptr ? window->identifier() : std::string();
  if (!isModal) {
    swapTo(false);
    if (window != nullptr) sheetPanel_->begin(*window);
    return;
  }
  const std::vector<platform::ui::Screen> screens = services_.toolkit.screens();
  if (!screens.empty()) {
    // Centred on the first screen: in a 1440 by 900 area at the origin, a 420 by 340 window goes
    // to x 510, y 280.
    const platform::ViewRect area = screens.front().workArea;
    const platform::ViewRect frame = modalPanel_->frame();
    modalPanel_->setFrame({area.x + (area.width - frame.width) / 2, area.y + (area.height - frame.height) / 2,
                           frame.width, frame.height});
  }
  std::unique_ptr<platform::ui::ModalSession> session = services_.toolkit.beginModalSession(*modalPanel_);
  // Lets endList and isShown see the running session. The object belongs to this call, so the
  // pointer is cleared before it is destroyed.
  session_ = session.get();
  while (session->runOnce() == platform::ui::ModalSession::kContinues) services_.toolkit.loop().runFor(kTurn);
  session->end();
  session_ = nullptr;
  if (modalSheetPanel_->isShown()) modalSheetPanel_->end(platform::ui::kModalAborted);
  modalPanel_->hide();
  attachedWindow_ = nullptr;
  attached_.clear();
}

void VCustomRangeController::endList() {
  // Clearing the flag makes a later modifyCancel do nothing. In modal form only the session is
  // stopped; openRangeWindow does the closing once its loop sees it.
  editing_ = false;
  if (session_ != nullptr) {
    session_->stop();
    return;
  }
  if (sheetPanel_->isShown()) sheetPanel_->end(platform::ui::kModalStopped);
  sheetPanel_->window().hide();
}

// Keeps the panel's top edge and horizontal centre while its size follows
// the view it shows.
void VCustomRangeController::swapTo(bool editor) {
  Window& window = sheetPanel_->window();
  const platform::ViewSize size = editor ? kEditorSize : kListSize;
  const platform::ViewRect old = window.frame();
  // y grows upwards: going from 340 to 170 high at y 100 gives 100 + 340 - 170 = 270, and the top
  // stays at 440.
  window.setFrame({old.x + (old.width - size.width) / 2, old.y + old.height - size.height, size.width, size.height});
  window.control("rangePanel")->setHidden(editor);
  window.control("modifyPanel")->setHidden(!editor);
}

// The row is sent as int32 because SelectionForWindow accepts just that type, and attached_ lets
// the receiving window know that the choice is its own.
void VCustomRangeController::postSelection(int row) {
  services_.center.post({.name = kCustomRangeSelectionNotification,
                         .userInfo = {{kCustomRangeAttachedWindowKey, attached_},
                                      {kCustomRangeSelectionKey, static_cast<std::int32_t>(row)}}});
}

void VCustomRangeController::setCustomRange() {
  const int row = selectedRow();
  if (row < 0) return;
  // Choosing accepts the edits, so the copy for cancelling is dropped; the list itself was stored
  // as it changed.
  tempRanges_.clear();
  updateOldSelectedRangeWrite(row);
  postSelection(row);
  endList();
}

void VCustomRangeController::cancelCustomRange() {
  // Back to the list as this opening found it; the stored backup only when
  // this opening wrote it (an older one would drop ranges made since).
  if (backupWrittenThisOpening_ && services_.defaults.value(kOldCustomRangesDefault))
    tempRanges_ = updateOldRangesRead();
  customRanges_ = tempRanges_;
  updateRangesWrite();
  tempRanges_.clear();
  table().selectRow(-1);
  table().selectRow(customRanges_.empty() ? -1 : 0);
  // Announced before the old row is selected again, so that listeners refill their rows before
  // they are told a row number.
  services_.center.post({.name = kCustomRangeModifiedNotification,
                         .userInfo = {{kCustomRangeAttachedWindowKey, attached_},
                                      {kCustomRangeSelectionKey, static_cast<std::int32_t>(selectedRow())}}});
  showSelectedText();
  const int old = updateOldSelectedRangeRead();
  // Row 0 is also what is read when nothing was stored, so it is not announced. The upper bound
  // covers a list that has become shorter since.
  if (old > 0 && old < static_cast<int>(customRanges_.size())) {
    table().reloadData();
    table().selectRow(old);
    postSelection(old);
  }
  endList();
}

void VCustomRangeController::newCustomRange() {
  // From here on cancelling reads this stored list instead of tempRanges_. It is written before
  // the editor can add anything.
  updateOldRangesRemove();
  updateOldRangesWrite();
  backupWrittenThisOpening_ = true;
  isNewRange_ = true;
  Window& editor = editorPanel();
  editor.control("modifyNameTextField")->setText("Unnamed Range");
  editor.control("modifyRangeTextField")->setText({});
  editor.control("modifyOkButton")->setEnabled(false);
  showEditor();
}

void VCustomRangeController::modifyCustomRange() {
  const int row = selectedRow();
  if (row < 0) return;
  isNewRange_ = false;
  Window& editor = editorPanel();
  // The editor works on the selected row, which modifyOk looks up again, so the selection must not
  // change in between.
  editor.control("modifyNameTextField")->setText(customRanges_[static_cast<std::size_t>(row)].name);
  editor.control("modifyRangeTextField")->setText(renderRange(customRanges_[static_cast<std::size_t>(row)].range));
  editorTextDidChange();
  showEditor();
}

void VCustomRangeController::showEditor() {
  editing_ = true;
  if (isModal_) modalSheetPanel_->begin(*modalPanel_);
  else swapTo(true);
  editorPanel().control("modifyNameTextField")->grabFocus();
}

void VCustomRangeController::copyCustomRange() {
  const int row = selectedRow();
  if (row < 0) return;
  // A copy, not a reference: the insertion below can move the elements.
  const CustomRange original = customRanges_[static_cast<std::size_t>(row)];
  const std::string base = "Copy of " + original.name;
  std::string name = base;
  // The number follows the name directly: "Copy of Gospels", then "Copy of Gospels1" and "Copy of
  // Gospels2".
  for (int n = 1; hasRangeName(name); ++n) name = base + std::to_string(n);
  customRanges_.insert(customRanges_.begin() + row + 1, {name, original.range});
  updateRangesWrite();
  selectRow(row + 1);
  customRangeDidChange("Copy", row + 1);
}

void VCustomRangeController::deleteCustomRange() {
  const int row = selectedRow();
  if (row < 0) return;
  const bool wasLast = row == static_cast<int>(customRanges_.size()) - 1;
  removeRange(row);
  customRangeDidChange("Remove", row);
  const int count = static_cast<int>(customRanges_.size());
  // With three ranges, deleting row 2 selects row 1, the new last one; deleting row 1 keeps row 1,
  // where the following range now stands.
  int next = -1;
  if (count > 0 && wasLast) next = count - 1;
  else if (row > 0 && row < count) next = row;
  table().selectRow(next);
  showSelectedText();
}

void VCustomRangeController::restoreDefaultCustomRanges() {
  // The user's list is backed up first so that cancelling brings it back.
  updateOldRangesRemove();
  updateOldRangesWrite();
  backupWrittenThisOpening_ = true;
  // updateRangesRead turns to the ranges of bibleTools only when nothing is stored, so the stored
  // list has to go first.
  updateRangesRemove();
  updateRangesRead();
  table().selectRow(customRanges_.empty() ? -1 : 0);
  postSelection(selectedRow());
  showSelectedText();
}

// --- The editor ---

void VCustomRangeController::editorTextDidChange() {
  // The part before the dash is enough to enable OK: "Matt 5-" is judged by "Matt 5", so the
  // button stays on while the end is being typed.
  Window& editor = editorPanel();
  const std::string rangeText = editor.control("modifyRangeTextField")->text();
  const std::string name = Trimmed(editor.control("modifyNameTextField")->text());
  // A range needs a name to be told apart from the others.
  const bool enabled = !name.empty() && !renderShortNames(rangeText.substr(0, rangeText.find('-'))).empty();
  editor.control("modifyOkButton")->setEnabled(enabled);
}

bool VCustomRangeController::isValidSearchString() {
  const std::string text = editorPanel().control("modifyRangeTextField")->text();
  const std::vector<std::string_view> words = Words(text);
  if (words.empty()) return false;
  for (std::string_view word : words) {
    std::string piece(word);
    if (!piece.empty() && piece.back() == ';') piece.pop_back();
    if (services_.dataTypes.parse("bible", piece, "en").score <= 0) return false;
  }
  return true;
}

void VCustomRangeController::modifyOk() {
  Window& editor = editorPanel();
  const std::string name = Trimmed(editor.control("modifyNameTextField")->text());
  const std::string rangeText = editor.control("modifyRangeTextField")->text();
  std::string range = renderShortNames(rangeText);
  // Unnamed ranges cannot be told apart (and a second one would be refused):
  // the editor stays open with the old range kept.
  if (name.empty()) {
    services_.toolkit.beep();
    return;
  }
  if (isNewRange_) {
    // A new range that cannot be read as a whole is reduced to its start: "Matt 5-" is then stored
    // as the range of "Matt 5".
    if (range.empty()) range = renderShortNames(rangeText.substr(0, rangeText.find('-')));
    if (range.empty()) {
      services_.toolkit.beep();
      return;
    }
    const auto same = std::find_if(customRanges_.begin(), customRanges_.end(),
                                   [&name](const CustomRange& r) { return r.name == name; });
    if (same != customRanges_.end()) {
      platform::ui::Alert alert;
      alert.identifier = "duplicateRangeAlert";
      alert.style = platform::ui::Alert::Style::kWarning;
      alert.message = "Duplicate Range";
      alert.information = "A range with the name '" + name + "' already exists. Would you like to overwrite it?";
      alert.buttons = {{"OK", "duplicateRangeOk"}, {"Cancel", "duplicateRangeCancel"}};
      // Any other answer leaves the editor open with its texts.
      if (services_.toolkit.runAlert(alert, &editor) != platform::ui::kAlertFirstButton) return;
      const int row = static_cast<int>(same - customRanges_.begin());
      // Overwriting keeps the old range's place in the list.
      customRanges_[static_cast<std::size_t>(row)] = {name, range};
      updateRangesWrite();
      selectRow(row);
      customRangeDidChange("Add", row);
      modifyCancel();
      return;
    }
    if (!addRange({name, range}, -1)) {
      services_.toolkit.beep();
      return;
    }
    selectRow(static_cast<int>(customRanges_.size()) - 1);
    customRangeDidChange("Add", -1);
    modifyCancel();
    return;
  }
  const int row = selectedRow();
  // A changed range is not cut back to its start: if the text gives no range, the old one is kept
  // and the editor stays open.
  if (range.empty() || row < 0) return;
  customRanges_[static_cast<std::size_t>(row)] = {name, range};
  updateRangesWrite();
  customRangeDidChange("Modify", row);
  modifyCancel();
  selectRow(row);
}

void VCustomRangeController::modifyCancel() {
  // modifyOk comes here too, to close the editor after its change is stored; nothing is undone.
  // The guard ignores calls while no editor is open.
  if (!editing_) return;
  editing_ = false;
  if (isModal_) {
    if (modalSheetPanel_->isShown()) modalSheetPanel_->end(platform::ui::kModalAborted);
    modalSheetPanel_->window().hide();
  } else {
    swapTo(false);
  }
  showSelectedText();
}

void VCustomRangeController::modifyHelp() {
  if (services_.openHelp) services_.openHelp("CustomRanges");
}

// --- The list's contents ---

CustomRange VCustomRangeController::rangeAtIndex(int row) const {
  // An index out of range gives an empty range, so the table and showSelectedText can ask without
  // checking.
  if (row < 0 || row >= static_cast<int>(customRanges_.size())) return {};
  return customRanges_[static_cast<std::size_t>(row)];
}

bool VCustomRangeController::addRange(const CustomRange& range, int row) {
  // An entry needs a range string, and addRange refuses a second one with an empty name. Other
  // repeated names are let through; modifyOk asks about them before it gets here.
  if (range.range.empty()) return false;
  if (range.name.empty() && hasRangeName("")) return false;
  if (row < 0 || row > static_cast<int>(customRanges_.size())) customRanges_.push_back(range);
  else customRanges_.insert(customRanges_.begin() + row, range);
  updateRangesWrite();
  return true;
}

void VCustomRangeController::removeRange(int row) {
  if (row < 0 || row >= static_cast<int>(customRanges_.size())) return;
  customRanges_.erase(customRanges_.begin() + row);
  updateRangesWrite();
}

bool VCustomRangeController::hasRangeName(std::string_view name) const {
  return std::any_of(customRanges_.begin(), customRanges_.end(), [name](const CustomRange& r) { return r.name == name; });
}

int VCustomRangeController::getRangeMatch(std::string_view range) const {
  // The selected row is tried first, so that it is kept when several ranges share the same string.
  const int selected = selectedRow();
  if (selected >= 0 && selected < static_cast<int>(customRanges_.size()) &&
      customRanges_[static_cast<std::size_t>(selected)].range == range)
    return selected;
  for (std::size_t i = 0; i < customRanges_.size(); ++i)
    if (customRanges_[i].range == range) return static_cast<int>(i);
  return -1;
}

std::string VCustomRangeController::renderShortNames(std::string_view text, bool* /*flag*/) {
  // Takes typed text and gives the range string, while renderRange goes the other way. The second
  // parameter is ignored.
  return RangeStringOfText(text, services_.dataTypes);
}

std::string VCustomRangeController::renderRange(std::string_view range) {
  return DisplayTextOfRange(range, services_.dataTypes);
}

void VCustomRangeController::customRangeDidChange(const std::string& action, int index) {
  platform::NotificationUserInfo info{{"Action", action}};
  // A reset replaces the whole list, so there is no single index to give.
  if (action != "Reset") info.emplace("Index", static_cast<std::int32_t>(index));
  services_.center.post({.name = kCustomRangeModifiedNotification, .userInfo = std::move(info)});
}

int VCustomRangeController::numberOfRows() { return static_cast<int>(customRanges_.size()); }

platform::ui::TableCell VCustomRangeController::objectValue(const std::string& /*column*/, int row) {
  return {.text = rangeAtIndex(row).name};
}

void VCustomRangeController::tableSelectionDidChange() {
  const bool selected = selectedRow() >= 0;
  for (const char* button : {"rangeCopyButton", "rangeDeleteButton", "rangeSelectButton", "rangeModifyButton"})
    listWindow().control(button)->setEnabled(selected);
  showSelectedText();
}

void VCustomRangeController::showSelectedText() {
  const int row = selectedRow();
  listWindow().control("rangeText")->setText(row >= 0 ? renderRange(rangeAtIndex(row).range) : std::string());
}

// --- Storage ---

void VCustomRangeController::save() {
  // A failed save is logged rather than thrown, so the panel goes on working with the list in
  // memory.
  try {
    services_.defaults.save();
  } catch (const std::exception&) {
    LogMessage(kLogError, "searchui", "custom ranges not saved: %s", util::DescribeCurrentException().c_str());
  }
}

void VCustomRangeController::updateRangesRead() {
  customRanges_.clear();
  // A stored list wins even when it is empty, so a user who deleted every range does not get the
  // defaults back.
  if (services_.defaults.value(kCustomRangesDefault)) {
    customRanges_ = FromProperty(services_.defaults.arrayValue(kCustomRangesDefault));
    table().reloadData();
    return;
  }
  for (const bridge::BibleTools::BibleRange& range : services_.bibleTools.bibleRanges()) {
    const bridge::ReferenceParse parsed = services_.dataTypes.parse("bible", range.reference, "en");
    // Ranges without a title or with a reference that cannot be read are left out.
    if (!range.title.empty() && parsed.score > 0 && !parsed.reference.empty())
      customRanges_.push_back({range.title, parsed.reference});
  }
  // Stored at once, so that the next read takes the branch above.
  updateRangesWrite();
  customRangeDidChange("Reset", 0);
}

void VCustomRangeController::updateRangesWrite() {
  services_.defaults.set(kCustomRangesDefault, ToProperty(customRanges_));
  save();
  // The table gets its rows from customRanges_, so it is reloaded whenever the list is written.
  table().reloadData();
}

void VCustomRangeController::updateRangesRemove() {
  services_.defaults.remove(kCustomRangesDefault);
  save();
  // The table is not reloaded here; updateRangesRead does that as the next step of restoring.
  customRanges_.clear();
}

std::vector<CustomRange> VCustomRangeController::updateOldRangesRead() const {
  return FromProperty(services_.defaults.arrayValue(kOldCustomRangesDefault));
}

void VCustomRangeController::updateOldRangesWrite() {
  services_.defaults.set(kOldCustomRangesDefault, ToProperty(customRanges_));
  save();
}

void VCustomRangeController::updateOldRangesRemove() {
  services_.defaults.remove(kOldCustomRangesDefault);
  save();
}

int VCustomRangeController::updateOldSelectedRangeRead() const {
  return static_cast<int>(services_.defaults.integerValue(kOldSelectedCustomRangeDefault, 0));
}

void VCustomRangeController::updateOldSelectedRangeWrite(int row) {
  // Set to the chosen row by setCustomRange and back to 0 when the Bible search dialog is
  // cancelled.
  services_.defaults.set(kOldSelectedCustomRangeDefault, static_cast<std::int64_t>(row));
  save();
}

}  // namespace searchui
