/*
 * Gives a report window a toolbar with a passage entry and a pop-up list of suggestions beneath
 * it. Typing starts a timer; when it fires, the text is parsed, pericopes are looked up and
 * `currentPericopes_` is filled, and the list's row numbers index that vector. Arrow keys, clicks,
 * Enter and the Go menu work through the entry's text, and `goButtonAction` parses that text and
 * sends the result to the page as an action. Writes made by the code go through `setFieldText`, so
 * that they don't count as typing. Closing the window takes down the timer, the mouse observer and
 * the pop-up.
 */
#include "reports/reference_box/reference_box.h"

#include <cstdio>
#include <exception>
#include <span>
#include <utility>

#include "core/log/log.h"
#include "core/util/describe_thrown.h"
#include "frontend/bridge.h"
#include "frontend/command_parameters.h"
#include "frontend/data_types.h"
#include "frontend/registry.h"
#include "platform/folders.h"
#include "platform/script_engine.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/window.h"
#include "platform/web/page_host.h"
#include "reports/html_window_controller.h"

namespace reports {

namespace ui = platform::ui;
using platform::ScriptHostObject;
using platform::ScriptValue;
using platform::ViewPoint;
using platform::ViewRect;

namespace {

constexpr const char* kGoButtonMenuList = "Commands.GoButtonMenuList";

// A property or method of a host object read through its script class, as a
// page reads it; none when the class has no such member or the call fails.
std::optional<ScriptValue> HostProperty(ScriptHostObject& object, std::string_view name) {
  for (const platform::ScriptProperty& property : object.scriptClass().properties) {
    if (name == property.name) return property.get(object);
  }
  return std::nullopt;
}

std::optional<ScriptValue> HostCall(ScriptHostObject& object, std::string_view name,
                                    std::vector<ScriptValue> arguments) {
  for (const platform::ScriptMethod& method : object.scriptClass().methods) {
    if (name != method.name) continue;
    // The method gets exactly as many arguments as its arity: missing ones are filled with default
    // values and surplus ones dropped, so it can index the span up to its arity.
    arguments.resize(method.arity);
    return method.call(object, std::span<const ScriptValue>(arguments));
  }
  return std::nullopt;
}

// A missing value and a value that isn't a string both become an empty string, so a pericope
// lacking one text is still listed.
std::string TextOf(const std::optional<ScriptValue>& value) {
  return value && value->isString() ? value->asString() : std::string();
}

// "{x, y}" as the report window writes a press.
std::optional<ViewPoint> PointFromString(const std::string& text) {
  double x = 0;
  double y = 0;
  // `sscanf` counts conversions alone, so 2 means both numbers were read; the closing brace isn't
  // checked. "{12.5, 40}" gives x 12.5 and y 40, while "{12.5}" gives none.
  if (std::sscanf(text.c_str(), " {%lf ,%lf }", &x, &y) != 2) return std::nullopt;
  return ViewPoint{x, y};
}

// The far edges are outside: with x 10 and width 200, a point at 10 is in and one at 210 is not.
bool Contains(const ViewRect& rect, ViewPoint point) {
  return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y && point.y < rect.y + rect.height;
}

}  // namespace

// Copies a script collection into plain entries by reading its `Count` and calling `Item` from 0
// upwards. A null collection gives an empty list.
std::vector<ReferenceSuggestion> ReadPericopes(const std::shared_ptr<ScriptHostObject>& found) {
  std::vector<ReferenceSuggestion> pericopes;
  if (!found) return pericopes;
  try {
    const std::optional<ScriptValue> count = HostProperty(*found, "Count");
    // A missing or non-numeric count is taken as 0, which skips the loop.
    const int total = count && count->isNumber() ? static_cast<int>(count->asNumber()) : 0;
    for (int i = 0; i < total; ++i) {
      const std::optional<ScriptValue> item = HostCall(*found, "Item", {ScriptValue::number(i)});
      // Items that aren't host objects are passed over, so the result can be shorter than `Count`.
      if (!item || !item->asHostObject()) continue;
      ScriptHostObject& pericope = *item->asHostObject();
      ReferenceSuggestion entry;
      entry.pericope = true;
      entry.title = TextOf(HostProperty(pericope, "Title"));
      entry.reference = TextOf(HostProperty(pericope, "Reference"));
      entry.setName = TextOf(HostProperty(pericope, "PericopeSetName"));
      const std::optional<ScriptValue> index = HostProperty(pericope, "PericopeSetIndex");
      // -1 marks a pericope whose set index couldn't be read as a number.
      entry.index = index && index->isNumber() ? static_cast<std::int32_t>(index->asNumber()) : -1;
      pericopes.push_back(std::move(entry));
    }
  } catch (const std::exception&) {
    VLogMessage(kLogError, "Report", "Pericope search failed: " + util::DescribeCurrentException());
    // Entries read before the failure are dropped too, so callers get the whole collection or
    // nothing.
    pericopes.clear();
  }
  return pericopes;
}

StudyReportBox StudyReport(StudyReportKind kind) {
  switch (kind) {
    case StudyReportKind::kPassageGuide:
      return {"Vestamar Passage Guide", "Passage Guide JS: ", 3, "PassageGuide", "Passage Guide Help"};
    case StudyReportKind::kExegeticalGuide:
      return {"Vestamar Exegetical Guide", "Exegetical Guide JS: ", 3, "ExegeticalGuide", "Exegetical Guide Help"};
    case StudyReportKind::kParallelBibleVersions:
      return {"Vestamar Parallel Bible Versions", "Parallel Bible Versions JS: ", 5, "ParallelBible",
              "Parallel Bible Versions Help"};
    case StudyReportKind::kCompareParallelBibleVersions:
      return {"Vestamar Compare Parallel Bible Versions", "Compare Parallel Bible Versions JS: ", 5, "ParallelCompare",
              "Compare Parallel Bible Versions Help"};
    case StudyReportKind::kPassageInAllVersions:
      return {"Vestamar Passage In All Versions", "Passage In All Versions JS: ", 5, "AllVersionPassage",
              "Passage In All Versions Help"};
  }
  // Reached just for a value outside the enumerators above; the caller then gets a
  // value-initialised box.
  return {};
}

// Joins the choice into one action argument. The three texts are escaped first and the index is
// written as a plain number: for texts r, t and s that need no escaping and index 4, the result is
// "ref=r|title=t|set=s|index=4".
std::string PericopeChoiceArgument(const std::string& reference, const ReferenceSuggestion& pericope) {
  using shell::VVestamarParameters;
  return "ref=" + VVestamarParameters::escapeRestrictedCharacters(reference) +
         "|title=" + VVestamarParameters::escapeRestrictedCharacters(pericope.title) +
         "|set=" + VVestamarParameters::escapeRestrictedCharacters(pericope.setName) +
         "|index=" + std::to_string(pericope.index);
}

// The script object itself must also be a `ReferenceBoxOwner`; for one that isn't, the cast gives
// null and the call returns an empty value without moving the focus.
const platform::ScriptMethod ReportReferenceBox::kFocusReferenceBoxMethod = {
    "FocusReferenceBox", 0, [](ScriptHostObject& self, std::span<const ScriptValue>) {
      if (auto* owner = dynamic_cast<ReferenceBoxOwner*>(&self)) owner->referenceBox().focusReferenceBox();
      return ScriptValue();
    }};

ReportReferenceBox::ReportReferenceBox(VHTMLWindowController& owner, StudyReportBox report,
                                       ReferenceBoxServices services)
    : owner_(owner), report_(std::move(report)), services_(std::move(services)) {
  ui::Window* window = owner_.window();
  if (window != nullptr) {
    // Attaching the toolbar leaves the window where and as large as it was.
    const ViewRect frame = window->frame();
    // The toolbar comes before `buildPopUp`, which takes the pop-up's width from the entry that
    // the toolbar holds.
    initializeToolbar();
    window->setFrame(frame);
  }
  buildPopUp();
  if (services_.notifications != nullptr && window != nullptr) {
    // The handler captures this box, so the observation has to end before the box does;
    // `windowWillClose` removes it. Notifications without a readable "eventLocation" string are
    // ignored.
    mouseDowns_ = services_.notifications->addObserver(kReportWindowGotAMouseDown, window->identifier(),
                                                       platform::NotificationDelivery::PostingThread,
                                                       [this](const platform::Notification& notification) {
                                                         const auto found = notification.userInfo.find("eventLocation");
                                                         if (found == notification.userInfo.end()) return;
                                                         const auto* text = std::get_if<std::string>(&found->second);
                                                         if (text == nullptr) return;
                                                         if (std::optional<ViewPoint> point = PointFromString(*text))
                                                           parentWindowGotAMouseDown(*point);
                                                       });
  }
}

// Repeats the closing steps in case the window never announced its closing. After an earlier
// close, the timer id is already 0 and the pop-up pointer null, so those parts do nothing.
ReportReferenceBox::~ReportReferenceBox() {
  windowWillClose();
  // The entry belongs to the window and not to this box, so its two handlers, which capture this
  // box, are cleared here.
  if (ui::Control* text = field()) {
    text->onTextChanged = nullptr;
    text->onCommand = nullptr;
  }
}

// Stops what could call back into the box first, then detaches the pop-up from its parent, closes
// it and lets it go. From then on `list()` answers null and the pop-up methods return early.
void ReportReferenceBox::windowWillClose() {
  mouseDowns_.remove();
  cancelTimer();
  if (!popupWindow_) return;
  if (ui::Control* rows = list()) rows->onAction = nullptr;
  popupWindow_->setParent(nullptr);
  popupWindow_->close();
  popupWindow_.reset();
}

// --- Building ---

std::string ReportReferenceBox::text(std::string_view key) const {
  // The key doubles as the fallback text, used both when there is no localizer and when its
  // translation is empty.
  std::string translated = services_.localize ? services_.localize(key) : std::string();
  return translated.empty() ? std::string(key) : translated;
}

// An empty folder stands for "ReportToolbar" under the system data folder, so "ToolbarGo" becomes
// "ReportToolbar/ToolbarGo.png" there.
std::filesystem::path ReportToolbarImage(const std::filesystem::path& folder, std::string_view name) {
  const std::filesystem::path base = folder.empty() ? platform::Folders::systemData() / "ReportToolbar" : folder;
  return base / (std::string(name) + ".png");
}

std::filesystem::path ReportReferenceBox::image(const char* name) const {
  return ReportToolbarImage(services_.imageFolder, name);
}

// Builds the items from left to right, then connects the entry's handlers. A window without a
// toolbar is left as it is.
void ReportReferenceBox::initializeToolbar() {
  ui::Window* window = owner_.window();
  ui::Toolbar* bar = window != nullptr ? window->toolbar() : nullptr;
  if (bar == nullptr) return;
  using ui::ToolbarItem;
  std::vector<ToolbarItem> items;
  ui::Layout input = ui::Layout::textField(kFieldId);
  // Room for a long reference, and narrow enough that Properties and Help
  // still show in a report window half a 1280-pixel screen wide.
  input.size = {200, 21};
  items.push_back(ToolbarItem::custom(inputItem(), text("Passage"), "", std::move(input)));
  ToolbarItem go = ToolbarItem::button(goItem(), text("Go"), "", image("ToolbarGo"), [this] { goButtonAction(); });
  // A press held still opens the page's recent passages.
  go.holdMenu = [this] { return goMenu(); };
  items.push_back(std::move(go));
  items.push_back(ToolbarItem::separator());
  items.push_back(ToolbarItem::button(previousItem(), text("Previous"), text("Previous"), image("ToolbarPrevious"),
                                      [this] { performPrevious(); }));
  items.push_back(
      ToolbarItem::button(nextItem(), text("Next"), text("Next"), image("ToolbarNext"), [this] { performNext(); }));
  items.push_back(ToolbarItem::separator());
  // The report's own items go between Next and Properties, each followed by a separator. They are
  // moved out, and the emptied shells are cleared from the services afterwards.
  for (ToolbarItem& own : services_.ownItems) {
    items.push_back(std::move(own));
    items.push_back(ToolbarItem::separator());
  }
  services_.ownItems.clear();
  items.push_back(
      ToolbarItem::button(propertiesItem(), text("Properties"), text("Properties"), image("ToolbarProperties"), [this] {
        // The service is tested when the button is pressed, so without one the button shows but
        // does nothing.
        if (services_.openPropertiesSheet) services_.openPropertiesSheet();
      }));
  items.push_back(ToolbarItem::flexibleSpace());
  auto help = [this] {
    if (services_.openHelpAnchor) services_.openHelpAnchor(report_.helpAnchor);
  };
  ToolbarItem helpButton =
      ToolbarItem::button(helpItem(), text("Help"), text(report_.helpToolTip), image("ToolbarHelp"), help);
  // The overflow entry carries its own copy of the same help action, so both ways open the same
  // anchor.
  helpButton.overflowMenu = [this, help] {
    return std::vector<ui::MenuItem>{{.identifier = helpItem(), .title = text("Help"), .action = help}};
  };
  items.push_back(std::move(helpButton));
  bar->setDisplayMode(ui::ToolbarDisplayMode::kIconAndLabel);
  bar->setItems(std::move(items));
  bar->setVisible(true);

  // The entry can be looked up only once `setItems` has put its layout into the toolbar, so its
  // handlers are connected last.
  if (ui::Control* entry = field()) {
    entry->onTextChanged = [this] { textDidChange(); };
    entry->onCommand = [this](std::string_view command) { return doCommand(command); };
  }
}

// Makes the pop-up one row high, without a parent and not yet shown; `displayPopupWindow` works
// out the real frame each time it opens. Without a toolkit there is no pop-up, and `list()` stays
// null.
void ReportReferenceBox::buildPopUp() {
  if (services_.toolkit == nullptr || owner_.window() == nullptr) return;
  ui::Window& window = *owner_.window();
  const ViewRect frame = window.frame();
  ui::Control* entry = field();
  const double width = entry != nullptr ? entry->size().width : 300;
  const double height = kRowHeight + kRowGap;
  popupWindowRect_ = {frame.x + kPopUpLeft, frame.y + (frame.height - kPopUpTop) - height, width, height};
  ui::WindowOptions options;
  options.identifier = kPopUpWindowId;
  options.frame = popupWindowRect_;
  options.style = ui::WindowStyle::kPopUp;
  options.canBecomeMain = false;
  popupWindow_ = services_.toolkit->makeWindow(options);
  popupWindow_->setContent(ui::Layout::list(kListId));
  if (ui::Control* rows = list()) rows->onAction = [this] { chooseSuggestion(); };
}

// Looked up afresh on each call instead of being kept, so callers must be ready for null.
ui::Control* ReportReferenceBox::field() const {
  ui::Window* window = owner_.window();
  return window != nullptr ? window->control(kFieldId) : nullptr;
}

ui::Control* ReportReferenceBox::list() const { return popupWindow_ ? popupWindow_->control(kListId) : nullptr; }

// A supplied getter decides alone: if it answers null, the registry isn't tried. With no data
// types at all, callers give the typed text a score of 0, which doesn't count as a reference.
bridge::DataTypeManager* ReportReferenceBox::dataTypes() const {
  if (services_.dataTypes) return services_.dataTypes();
  return frontend::isRegistered<bridge::DataTypeManager>() ? &frontend::implementation<bridge::DataTypeManager>()
                                                           : nullptr;
}

bridge::PericopeSets* ReportReferenceBox::pericopeSets() const {
  if (services_.pericopeSets) return services_.pericopeSets();
  bridge::Application* application = owner_.applicationObject();
  return application != nullptr ? application->pericopeSets() : nullptr;
}

// Turns a stored reference into the text shown to the user; without data types the reference is
// shown unchanged.
std::string ReportReferenceBox::render(const std::string& reference) const {
  bridge::DataTypeManager* types = dataTypes();
  return types != nullptr ? types->render(reference, kLanguage, kStyle) : reference;
}

// Dereferences the toolkit unchecked, so callers test `services_.toolkit` first, as `cancelTimer`
// and `textDidChange` do.
platform::EventLoop& ReportReferenceBox::loop() const { return services_.toolkit->loop(); }

// A `timer_` of 0 means nothing is pending, which makes repeated calls harmless.
void ReportReferenceBox::cancelTimer() {
  if (timer_ != 0 && services_.toolkit != nullptr) loop().cancel(timer_);
  timer_ = 0;
}

void ReportReferenceBox::setFieldText(const std::string& value) {
  ui::Control* entry = field();
  if (entry == nullptr) return;
  // While the flag is set, `textDidChange` ignores the change this write reports. Otherwise,
  // showing a suggestion would hide the pop-up and start a new search.
  settingText_ = true;
  entry->setText(value);
  settingText_ = false;
}

// Puts back what the user had typed before walking the list. The saved text is used up, so a
// second call changes nothing.
void ReportReferenceBox::setOriginalUserText() {
  if (originalUserText_) setFieldText(*originalUserText_);
  originalUserText_.reset();
}

// --- Typing and suggestions ---

void ReportReferenceBox::textDidChange() {
  if (settingText_) return;
  // Each change restarts the wait, so the search runs `kSuggestionDelay` after the last one. The
  // saved text is dropped as well, because the new typing replaces it as the text to return to.
  cancelTimer();
  originalUserText_.reset();
  hidePopupWindow();
  ui::Control* entry = field();
  if (entry == nullptr || entry->text().empty() || services_.toolkit == nullptr) return;
  timer_ = loop().after(kSuggestionDelay, [this] {
    // This timer has fired, so its id is forgotten before the search and a later `cancelTimer`
    // won't cancel a spent id.
    timer_ = 0;
    fetchAndDisplayHits();
  });
}

// Searches by reference when the text parses as one, otherwise by title, then shows the hits.
// Without data types the score is 0, so the title search is used.
void ReportReferenceBox::fetchAndDisplayHits() {
  ui::Control* entry = field();
  const std::string typed = entry != nullptr ? entry->text() : std::string();
  if (typed.empty()) return;
  bridge::DataTypeManager* types = dataTypes();
  const bridge::ReferenceParse parsed =
      types != nullptr ? types->parse(kDataType, typed, kLanguage) : bridge::ReferenceParse{typed, 0};
  const bool isReference = parsed.score > 0 && !parsed.reference.empty();
  std::vector<ReferenceSuggestion> found;
  if (bridge::PericopeSets* sets = pericopeSets()) {
    try {
      found = ReadPericopes(isReference ? sets->findReferenceInAllSets(parsed.reference, kMaxResults, "")
                                        : sets->matchTitleInAllSets(typed, kMaxResults, kTitleMinimumScore, "similar"));
    } catch (const std::exception&) {
      // A failed search leaves `found` empty and the method goes on, so a typed reference is still
      // offered by itself.
      VLogMessage(kLogError, "Report", "Pericope search failed: " + util::DescribeCurrentException());
    }
  }
  currentPericopes_.clear();
  for (ReferenceSuggestion& pericope : found) {
    // The limit counts kept entries, so duplicates, meaning the same title and reference, don't
    // use it up. The typed reference is added afterwards, so the list can reach `kMaxPericopes` +
    // 1 rows.
    if (currentPericopes_.size() >= kMaxPericopes) break;
    bool seen = false;
    for (const ReferenceSuggestion& kept : currentPericopes_) {
      seen = seen || (kept.title == pericope.title && kept.reference == pericope.reference);
    }
    if (!seen) currentPericopes_.push_back(std::move(pericope));
  }
  if (isReference) {
    ReferenceSuggestion reference;
    reference.reference = parsed.reference;
    // The typed reference goes in front, making it row 0, the row selected below.
    currentPericopes_.insert(currentPericopes_.begin(), std::move(reference));
  }
  if (currentPericopes_.empty()) return;
  ui::Control* rows = list();
  if (rows == nullptr) return;
  std::vector<std::string> texts;
  // Rows are made in the vector's order, so row n of the list is `currentPericopes_[n]`; whatever
  // reorders one must reorder the other.
  for (const ReferenceSuggestion& entry : currentPericopes_) texts.push_back(rowText(entry));
  rows->setRows(std::move(texts));
  // Opening comes after the vector is filled, because the pop-up's height is worked out from its
  // size.
  if (!isPopUpShown()) displayPopupWindow();
  rows->selectRow(0);
}

std::string ReportReferenceBox::rowText(const ReferenceSuggestion& entry) {
  if (!entry.pericope) return render(entry.reference);
  return entry.title + " (" + render(entry.reference) + ")";
}

// --- The pop-up ---

bool ReportReferenceBox::isPopUpShown() const {
  // Both a parent and visibility are needed; `displayPopupWindow` and `hidePopupWindow` change the
  // two together.
  return popupWindow_ && popupWindow_->parent() != nullptr && popupWindow_->isVisible();
}

void ReportReferenceBox::displayPopupWindow() {
  ui::Window* window = owner_.window();
  if (!popupWindow_ || window == nullptr || isPopUpShown()) return;
  // The frame is read at each opening, since the window may have moved or changed size since the
  // last one.
  const ViewRect frame = window->frame();
  ui::Control* entry = field();
  const double width = entry != nullptr ? entry->size().width : popupWindowRect_.width;
  const double height = static_cast<double>(currentPericopes_.size()) * (kRowHeight + kRowGap);
  // y + height comes to frame.y + frame.height - `kPopUpTop` whatever the row count, so that edge
  // stays put and y alone moves. With frame.y 100, frame height 800, a top offset of 60 and a
  // pop-up 40 high, y is 800 and the fixed edge 840.
  popupWindowRect_ = {frame.x + kPopUpLeft, frame.y + (frame.height - kPopUpTop) - height, width, height};
  popupWindow_->setFrame(popupWindowRect_);
  popupWindow_->setParent(window);
  popupWindow_->show();
}

void ReportReferenceBox::hidePopupWindow() {
  if (!popupWindow_ || popupWindow_->parent() == nullptr) return;
  popupWindow_->setParent(nullptr);
  popupWindow_->hide();
}

void ReportReferenceBox::chooseSuggestion() {
  ui::Control* rows = list();
  // A second report of one click (a double click) finds the pop-up gone.
  if (rows == nullptr || !isPopUpShown()) return;
  const int row = rows->selectedRow();
  if (row < 0 || row >= static_cast<int>(currentPericopes_.size())) return;
  // The reference is written, not the title, because `goButtonAction` parses the entry's text. It
  // also reads the selected row, which is how a chosen pericope is sent as one.
  setFieldText(render(currentPericopes_[static_cast<std::size_t>(row)].reference));
  hidePopupWindow();
  goButtonAction();
}

// A press inside the entry keeps the suggestions open; one elsewhere in the window hides them and
// leaves the text alone.
void ReportReferenceBox::parentWindowGotAMouseDown(ViewPoint location) {
  ui::Control* entry = field();
  if (entry != nullptr && Contains(entry->frameInWindow(), location)) return;
  hidePopupWindow();
}

// --- Keys ---

void ReportReferenceBox::showSelectedEntry() {
  ui::Control* rows = list();
  const int row = rows != nullptr ? rows->selectedRow() : -1;
  if (row < 0 || row >= static_cast<int>(currentPericopes_.size())) return;
  setFieldText(render(currentPericopes_[static_cast<std::size_t>(row)].reference));
}

// Moves the selection by one row and shows it in the entry. With three rows, Down from row 2
// selects none and brings the typed text back; another Down then takes row 0, whereas Up would
// take row 2.
void ReportReferenceBox::moveSelection(int step) {
  ui::Control* rows = list();
  if (rows == nullptr) return;
  const int count = static_cast<int>(currentPericopes_.size());
  const int row = rows->selectedRow();
  const int last = count - 1;
  // At the ends the walk leaves the list and the typed text comes back.
  if ((step > 0 && row == last) || (step < 0 && row == 0)) {
    rows->selectRow(-1);
    setOriginalUserText();
    return;
  }
  // As the key moves a list's selection: from none, Down takes the first row
  // and Up the last.
  rows->selectRow(row < 0 ? (step > 0 ? 0 : last) : row + step);
  showSelectedEntry();
}

// True tells the entry that the command has been dealt with; false leaves it to the entry's own
// handling.
bool ReportReferenceBox::doCommand(std::string_view command) {
  ui::Control* entry = field();
  if (entry == nullptr) return true;
  const bool down = command == "moveDown";
  if (down || command == "moveUp") {
    if (isPopUpShown()) {
      // Saved on the first step of a walk only, since later the entry holds a suggestion. Leaving
      // the list clears it, so the next walk saves the text again.
      if (!originalUserText_) originalUserText_ = entry->text();
      moveSelection(down ? 1 : -1);
    } else if (!currentPericopes_.empty()) {
      // An empty pop-up would be a window of no height.
      displayPopupWindow();
    }
    return true;
  }
  if (command == "insertNewline") {
    hidePopupWindow();
    goButtonAction();
    return true;
  }
  if (command == "cancelOperation") {
    // Restores text only if an arrow key had saved some; otherwise the entry keeps what it shows.
    setOriginalUserText();
    hidePopupWindow();
    return true;
  }
  // Left, right and Backspace: what the entry does by itself.
  return false;
}

// Cancelling the timer keeps suggestions from opening after the editing is over; the entry then
// falls back to the page's reference.
void ReportReferenceBox::endEditing() {
  cancelTimer();
  restoreActiveReference();
}

void ReportReferenceBox::restoreActiveReference() {
  std::optional<std::string> active = owner_.page().queryActionText("ActiveReference:");
  // When the page gives no active reference, the entry keeps its text.
  if (active) setFieldText(render(*active));
}

// --- Actions ---

void ReportReferenceBox::goButtonAction() {
  // Go acts on the text as it stands, so a search still waiting is called off.
  cancelTimer();
  ui::Control* entry = field();
  const std::string typed = entry != nullptr ? entry->text() : std::string();
  bridge::DataTypeManager* types = dataTypes();
  const bridge::ReferenceParse parsed =
      types != nullptr ? types->parse(kDataType, typed, kLanguage) : bridge::ReferenceParse{typed, 0};
  // Text that isn't a reference goes no further: the entry returns to the page's active reference
  // and no action is sent.
  if (parsed.reference.empty() || parsed.score <= 0) {
    restoreActiveReference();
    return;
  }
  // The page takes the keyboard; the field's editing ends there.
  if (ui::Window* window = owner_.window()) {
    if (ui::Control* view = window->control(VHTMLWindowController::kWebViewId)) view->grabFocus();
  }
  endEditing();
  // Must follow `endEditing`, which writes the page's previous reference into the entry. The new
  // one survives that because it was parsed beforehand.
  setFieldText(render(parsed.reference));
  ui::Control* rows = list();
  const int row = rows != nullptr ? rows->selectedRow() : -1;
  // A selected pericope row sends its title, set and index along with the reference; a plain
  // reference row or no selection sends the reference alone.
  if (row >= 0 && row < static_cast<int>(currentPericopes_.size()) &&
      currentPericopes_[static_cast<std::size_t>(row)].pericope) {
    owner_.page().executeAction(
        "ActivePericope:" + PericopeChoiceArgument(parsed.reference, currentPericopes_[static_cast<std::size_t>(row)]));
  } else {
    owner_.page().executeAction("ActiveReference:" + parsed.reference);
  }
}

void ReportReferenceBox::performPrevious() { owner_.page().executeAction("Commands.GoToPrevious"); }

void ReportReferenceBox::performNext() { owner_.page().executeAction("Commands.GoToNext"); }

void ReportReferenceBox::updateActiveReferencesFromJavaScript() {
  // Cleared before asking the page, so without a script engine the menu comes out empty instead of
  // repeating old captions.
  captions_.clear();
  activeReferenceArrayIsEmpty_ = false;
  const std::vector<ScriptValue> elements =
      owner_.page().queryActionObject(kGoButtonMenuList, platform::ScriptValueKind::Object);
  web::PageHost* view = owner_.webView();
  platform::ScriptEngine* engine = view != nullptr ? view->scriptEngine() : nullptr;
  if (engine == nullptr) return;
  for (std::size_t i = 0; i < elements.size() && i < kMaxGoMenuEntries; ++i) {
    const platform::ScriptResult caption = engine->getProperty(elements[i].asObject(), "Caption");
    // The first element without a text caption ends the reading; captions collected before it are
    // kept.
    if (caption.failed() || !caption.value().isString()) break;
    captions_.push_back(caption.value().asString());
    const platform::ScriptResult disabled = engine->getProperty(elements[i].asObject(), "Disabled");
    if (!disabled.failed() && disabled.value().isNumber() && disabled.value().asBoolean()) {
      // Set only after a caption has been stored, so `goMenu` can take `captions_.front()`
      // whenever the flag is true.
      activeReferenceArrayIsEmpty_ = true;
      break;
    }
  }
}

// Asks the page again at each opening. A disabled entry reduces the menu to a single greyed line;
// otherwise there is one choice per caption.
std::vector<ui::MenuItem> ReportReferenceBox::goMenu() {
  updateActiveReferencesFromJavaScript();
  std::vector<ui::MenuItem> entries;
  if (activeReferenceArrayIsEmpty_) {
    ui::MenuItem only;
    only.identifier = "goMenu0";
    only.title = captions_.front();
    only.enabled = false;
    entries.push_back(std::move(only));
    return entries;
  }
  for (std::size_t i = 0; i < captions_.size(); ++i) {
    // The action keeps its own copy of the caption, because `captions_` is cleared the next time
    // the menu is built.
    const std::string caption = captions_[i];
    entries.push_back({.identifier = "goMenu" + std::to_string(i), .title = caption, .action = [this, caption] {
                         selectActiveReference(caption);
                       }});
  }
  return entries;
}

// The caption is handled as if typed, so one that doesn't parse as a reference just restores the
// active one.
void ReportReferenceBox::selectActiveReference(const std::string& caption) {
  setFieldText(caption);
  goButtonAction();
}

// --- Script methods ---

std::string ReportReferenceBox::queryActionText(const std::string& action) {
  // Answers from the text now in the entry, which may not have been sent to the page yet. Text
  // that doesn't parse gives an empty string, as does an unknown action.
  if (action == "ActiveReference") {
    ui::Control* entry = field();
    bridge::DataTypeManager* types = dataTypes();
    if (entry == nullptr || types == nullptr) return {};
    const bridge::ReferenceParse parsed = types->parse(kDataType, entry->text(), kLanguage);
    return parsed.score > 0 ? parsed.reference : std::string();
  }
  if (action == "ActiveDataType") return kDataType;
  return {};
}

void ReportReferenceBox::updateCommandBars() {
  const auto& parameters = owner_.parameters();
  const std::optional<std::string> passage = parameters ? parameters->getValue("passage") : std::nullopt;
  // A report without a "passage" parameter empties the entry; in either case the write starts no
  // search.
  setFieldText(passage ? render(*passage) : std::string());
}

void ReportReferenceBox::focusReferenceBox() {
  if (ui::Control* entry = field()) entry->grabFocus();
}

}  // namespace reports
