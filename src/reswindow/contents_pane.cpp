/*
 * Owns one outline and its widget for the current view, and stands between them and the window's
 * controller. Calls from the window go down to the outline, while the outline's questions about
 * position and preferences, and its moves, come back through the private window interface and are
 * answered from the controller and view. The pair exists only after setView() has been given a
 * view, so the forwarding methods do nothing before that. Menu entries are resolved from action
 * name to enum, then validated or performed by one shared path.
 */
#include "reswindow/contents_pane.h"

#include <cstdint>
#include <string>
#include <utility>

#include "core/unicode/utf8.h"
#include "layout/display/fedit.h"
#include "platform/ui/menu_model.h"
#include "resource/contents/kardo_resource_contents_impl.h"
#include "resource/window/window_resource.h"
#include "reswindow/navigation/resource_navigator.h"
#include "reswindow/resource_display.h"
#include "reswindow/resource_preferences.h"
#include "reswindow/resource_view.h"
#include "reswindow/resource_window_preferences.h"

namespace reswindow {

ContentsOutlinePane::ContentsOutlinePane(VResourceController& controller, MakeWidget makeWidget)
    : controller_(controller), makeWidget_(std::move(makeWidget)) {}

ContentsOutlinePane::~ContentsOutlinePane() {
  widget_.reset();
  outline_.reset();
}

void ContentsOutlinePane::setView(VResourceView* view) {
  // The old widget must be gone before a new one is made, not replaced by assignment afterwards.
  // The toolkit widget's destructor clears the view's data source, which would undo the
  // registration the new widget had just made on the same view.
  widget_.reset();
  outline_.reset();
  view_ = view;
  if (view == nullptr) return;
  ::WindowResource* resource = controller_.resourceImp();
  // A missing resource is passed on as null contents, which the outline shows as having no rows.
  IQelResourceContents* contents = resource != nullptr ? resource->contents() : nullptr;
  // The base is private, so the conversion is possible inside this class but not inside
  // make_unique; the reference is therefore made first.
  ContentsOutlineWindow& window = *this;
  outline_ = std::make_unique<ContentsOutline>(contents, window);
  // The widget needs a finished outline, as its constructor may read rows at once. The outline
  // learns of the widget only afterwards, and a null widget is fine: it then skips every view
  // call.
  if (makeWidget_) widget_ = makeWidget_(*outline_);
  outline_->setView(widget_.get());
}

void ContentsOutlinePane::reloadData() {
  if (outline_) outline_->reloadData();
}

void ContentsOutlinePane::followPosition() {
  // Passing false updates the selection without reporting the position to the controller, but the
  // text view still becomes first responder.
  if (outline_) outline_->processPositionChange(false);
}

std::optional<unicode::ustring> ContentsOutlinePane::currentPosition() const {
  // With no view, editor or display there is no position, which the outline turns into entry -1.
  if (view_ == nullptr || view_->edit() == nullptr || view_->kardoResourceDisplay() == nullptr) return std::nullopt;
  return view_->kardoResourceDisplay()->GetPosition();
}

void ContentsOutlinePane::reportPosition() {
  if (view_ == nullptr || view_->edit() == nullptr) return;
  std::uint32_t article = 0;
  std::int32_t offset = 0;
  // The top of the visible text is what gets reported, as an article and an offset within it.
  view_->edit()->GetTopArticlePosition(&article, &offset);
  controller_.setArticle(article, offset);
}

bool ContentsOutlinePane::autoSync() const {
  const ResourceWindowPreferences* preferences = controller_.preferences();
  // Without preferences syncing is off, so the outline's selection stays put when the window
  // moves.
  return preferences != nullptr && preferences->file().boolValueForKey(prefs::kAutoSync);
}

bool ContentsOutlinePane::contentsVisible() const { return controller_.contentsShowing(); }

void ContentsOutlinePane::moveToPosition(const unicode::ustring& position) {
  // A move the user starts: the place left goes into the history first; the
  // position change afterwards brings the new current entry up to date.
  controller_.navigator().pushHistory();
  // The position is handed over as UTF-8, and a move that fails reports nothing.
  if (controller_.goToPosition(UnicodeRangeToUTF8(position.view()), {})) reportPosition();
}

// Collects a fresh snapshot for each item, so validation keeps no state between calls. Without
// preferences the struct's defaults stand: zoom 100 and the toggles off.
ContentsMenuValidation ContentsOutlinePane::validateMenuItem(ContentsMenuAction action, int tag) const {
  ContentsMenuState state;
  state.outlineIsFirstResponder = hasFocus();
  state.resourceIsBible = controller_.resourceIsBible();
  state.resourceIsInterlinear = controller_.resourceIsInterlinear();
  state.resourceHasIndex = controller_.resourceHasIndex();
  if (const ResourceWindowPreferences* preferences = controller_.preferences()) {
    state.contentsZoom = preferences->file().intValueForKey(prefs::kContentsZoom);
    state.inlineStrongs = preferences->file().boolValueForKey(prefs::kInlineStrongs);
    state.bibleTextOnly = preferences->file().boolValueForKey(prefs::kBibleTextOnly);
    state.autoSync = preferences->file().boolValueForKey(prefs::kAutoSync);
  }
  return ValidateContentsMenuItem(action, tag, state);
}

// Actions that change a preference do nothing when there are no preferences; the others go
// straight to the controller. The tag means something different per action: the scale for
// kSetScale, a value passed through for back and forward, part of the sender for an active index.
void ContentsOutlinePane::performMenuAction(ContentsMenuAction action, int tag, const std::string& title) {
  ResourceWindowPreferences* preferences = controller_.preferences();
  switch (action) {
    case ContentsMenuAction::kSetScale:
      if (preferences != nullptr) preferences->performSetScale(tag);
      break;
    case ContentsMenuAction::kToggleContentPane:
      if (preferences != nullptr) preferences->toggleContentPane();
      break;
    case ContentsMenuAction::kToggleInlineStrongs:
      if (preferences != nullptr) preferences->toggleInlineStrongs();
      break;
    case ContentsMenuAction::kToggleBibleTextOnly:
      if (preferences != nullptr) preferences->toggleBibleTextOnly();
      break;
    case ContentsMenuAction::kInterlinearConfig:
      controller_.performInterlinearConfig();
      break;
    case ContentsMenuAction::kPrevious:
      controller_.performPrevious();
      break;
    case ContentsMenuAction::kNext:
      controller_.performNext();
      break;
    case ContentsMenuAction::kBack:
      controller_.performBack(tag);
      break;
    case ContentsMenuAction::kForward:
      controller_.performForward(tag);
      break;
    case ContentsMenuAction::kReferenceTarget:
      controller_.performToggleRefTarget();
      break;
    case ContentsMenuAction::kToggleTocSync:
      if (preferences != nullptr) preferences->performToggleTocSync();
      break;
    case ContentsMenuAction::kActiveIndex: {
      // The sender lives on the stack, so its address is good only for the duration of the call.
      const VResourceController::ActiveIndexSender sender{tag, title, true};
      controller_.performSetActiveIndex(&sender);
      break;
    }
    case ContentsMenuAction::kOther:
      break;
  }
}

bool ContentsOutlinePane::takesMenuAction(std::string_view action) const {
  return ContentsMenuActionNamed(action) != ContentsMenuAction::kOther;
}

bool ContentsOutlinePane::validateMenuEntry(platform::ui::MenuEntry& entry) const {
  // A name the outline does not take becomes kOther, which validates as disabled.
  const ContentsMenuValidation validation = validateMenuItem(ContentsMenuActionNamed(entry.action), entry.tag);
  // An empty result differs from false: it leaves the entry's state as the caller set it, while
  // false switches the mark off.
  if (validation.checked) entry.state = *validation.checked ? platform::ui::MenuState::kOn : platform::ui::MenuState::kOff;
  return validation.enabled;
}

void ContentsOutlinePane::performMenuEntry(const platform::ui::MenuEntry& sender) {
  performMenuAction(ContentsMenuActionNamed(sender.action), sender.tag, sender.title);
}

}  // namespace reswindow
