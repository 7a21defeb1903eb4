// The resource window's active index and reference box: the controller's
// side of ActiveIndex (active_index.h) and ReferenceBoxControls
// (reference_box_controls.h).
#include <memory>
#include <optional>
#include <string>

#include "core/log/log.h"
#include "frontend/data_types.h"
#include "frontend/registry.h"
#include "platform/ui/toolkit.h"
#include "reswindow/resource_controller.h"
#include "reswindow/resource_window_preferences.h"

namespace reswindow {

namespace {

// A parse below this score read only part of the text, or none of it.
constexpr std::int32_t kCertainParse = 100;

}  // namespace

// Looks the manager up in the registry on each call and gives null while none is registered, so
// callers test the pointer before using it.
bridge::DataTypeManager* VResourceController::dataTypeManager() {
  return frontend::isRegistered<bridge::DataTypeManager>() ? &frontend::implementation<bridge::DataTypeManager>()
                                                           : nullptr;
}

// --- The reference box ---

void VResourceController::attachReferenceBox() {
  // The box's callbacks hold only a weak pointer: they don't keep the controller alive, and they
  // do nothing once it is gone. A shared_ptr must already own the controller here, or the weak
  // pointer is empty from the start.
  std::weak_ptr<VResourceController> weak = weak_from_this();
  referenceBox_.attach(
      window_.get(),
      [weak] {
        if (std::shared_ptr<VResourceController> self = weak.lock()) self->performPassageTextModified();
      },
      [weak](int tag) {
        if (std::shared_ptr<VResourceController> self = weak.lock()) self->performSelectReferenceLocation(tag);
      });
}

// --- Active index ---

std::string VResourceController::dataTypeTitle(const std::string& name) const {
  bridge::DataTypeManager* dataTypes = dataTypeManager();
  if (dataTypes == nullptr) return {};
  std::string title = dataTypes->dataTypeTitle(name, "en");
  // A name without a title of its own is mapped to its usable data type and asked for again. The
  // result can still be empty.
  if (title.empty()) title = dataTypes->dataTypeTitle(dataTypes->getUsableDataType(name), "en");
  return title;
}

// Has to run after a change to the entries or marks in index_, since the shown menu is only
// refilled here.
void VResourceController::activeIndexMenuChanged() {
  activeIndexMenu_.fill(index_.menu(), "performSetActiveIndex:");
  menusChanged();
}

void VResourceController::populateActiveIndexMenu() {
  // populate asks for titles through the callback and may pick an index. The menu is refilled
  // either way, but setActiveIndex runs only when there is a choice.
  const std::optional<std::string> chosen =
      index_.populate(resourceMetadata_, [this](const std::string& name) { return dataTypeTitle(name); });
  activeIndexMenuChanged();
  if (chosen) setActiveIndex(*chosen);
}

// Applies an index without storing it; performSetActiveIndex does the storing. The name is set
// first because toggleReferenceBox asks index_ which form of the box is wanted.
void VResourceController::setActiveIndex(const std::string& name) {
  index_.setName(name);
  toggleReferenceBox();
  positionChanged();
}

void VResourceController::toggleReferenceBox() {
  // Nothing is swapped while the box already has the wanted form, so changing between two indexes
  // that both use the combo box leaves the toolbar alone.
  if (index_.usesComboBox() == referenceBox_.comboFormShown()) return;
  swapToolbarReferenceBox(index_.usesComboBox());
  referenceBox_.showComboForm(index_.usesComboBox());
  positionChanged();
}

// Three cases: a menu item chooses and stores a new index, no sender applies and stores the
// current one again, and any other sender applies the marked item without storing it.
void VResourceController::performSetActiveIndex(const ActiveIndexSender* sender) {
  if (sender != nullptr && sender->isMenuItem) {
    const std::string name = index_.choose(sender->tag, sender->title);
    activeIndexMenuChanged();
    setActiveIndex(name);
    if (preferences_) preferences_->storeActiveIndex(name);
    return;
  }
  // A copy of the name, taken before the marks and the index are worked on.
  const std::string current = index_.name();
  index_.markLabelOf(current);
  activeIndexMenuChanged();
  if (sender == nullptr) {
    setActiveIndex(current);
    if (preferences_) preferences_->storeActiveIndex(current);
    return;
  }
  // Any other sender: the marked item's data type, not stored.
  for (const MenuEntry& item : index_.menu()) {
    if (!item.on) continue;
    // The label is turned back into a data type name. A label that gives none leaves the index as
    // it was, and only the first marked item is looked at.
    if (std::optional<std::string> name = ActiveIndexForLabel(item.title)) setActiveIndex(*name);
    return;
  }
}

void VResourceController::performPassageTextModified() {
  std::string typed = referenceBox_.enteredText();
  const bool combo = referenceBox_.comboFormShown();
  bool fromList = false;
  // An empty combo box stands for its first list item. fromList then sends the text down the path
  // for picked references, not the one for typed ones.
  if (typed.empty() && combo) {
    typed = referenceBox_.selectFirstItem();
    fromList = true;
  }
  if (typed.empty()) return;

  bridge::DataTypeManager* dataTypes = dataTypeManager();
  std::optional<bridge::ReferenceParse> parsed;
  // The text is read as a reference of the active index, so the same text can succeed under one
  // index and fail under another.
  if (dataTypes != nullptr) parsed = dataTypes->parse(index_.name(), typed, "en");
  bool settled = false;
  if (!parsed || parsed->score < kCertainParse) {
    // Not a reference of the active index: nothing to go to.
    if (LogLevelEnabled(kLogInfo))
      LogMessage(kLogInfo, "Resource", "\"%s\" is no %s reference", typed.c_str(), index_.name().c_str());
  } else {
    const std::string& reference = parsed->reference;
    // Text typed into the combo box is compared with each reference at the current position. If
    // the list holds A and B and the text parses to B, the place is recorded in the history and
    // the window stays put.
    if (combo && !fromList) {
      for (const std::string& shown : referencesForCurrentPosition()) {
        if (LogLevelEnabled(kLogDebug))
          LogMessage(kLogDebug, "Resource", " [result referenceString] = %s", reference.c_str());
        if (shown != reference) continue;
        // Already in the list: recorded, not moved.
        navigator_.pushHistory();
        navigator_.updateCurrent();
        settled = true;
        break;
      }
    } else if (referenceForCurrentPosition() == reference) {
      // Typed, or picked from the list, where the window already is.
      navigator_.pushHistory();
      navigator_.updateCurrent();
      settled = true;
    }
    // Reached only when the reference isn't one of the current place. The result decides whether
    // the box is put back below.
    if (!settled) settled = navigator_.goToReferenceRecorded(reference);
  }
  if (settled) return;
  // The box shows the current place again.
  navigator_.positionChangedWithNotification(false);
  if (services_.toolkit != nullptr) services_.toolkit->beep();
}

}  // namespace reswindow
