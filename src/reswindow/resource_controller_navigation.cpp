// Navigation of the resource window: the controller's face towards its
// navigator (reswindow/navigation/), which moves the display, keeps the
// history and the navigation units, and follows every change of place.
#include <memory>
#include <optional>
#include <string>

#include "core/unicode/utf8.h"
#include "frontend/data_types.h"
#include "frontend/registry.h"
#include "frontend/shell.h"
#include "reswindow/navigation/navigation_adapters.h"
#include "reswindow/resource_controller.h"
#include "reswindow/resource_display.h"
#include "reswindow/resource_view.h"
#include "resource/window/window_resource.h"

namespace reswindow {

namespace {

// Lends the navigator the window's display, resource, catalogue record and link set, and passes
// the controller's navigation calls on to it. NavigationFace makes its adapters on demand and
// replaces one when the object beneath it changes; clearHistory drops them after each opening. The
// controller's methods mostly forward to navigator_, while the face's methods bring results back
// to the view and the menus. A flag set during a view update keeps that update from starting
// another position change. A view without an edit object counts as having no display.
ResourceDisplay* DisplayOf(const VResourceController& controller) {
  VResourceView* view = controller.textView();
  if (view == nullptr || view->edit() == nullptr) return nullptr;
  return view->kardoResourceDisplay();
}

}  // namespace

// --- The navigator's view of the controller ---

NavigationDisplay* VResourceController::NavigationFace::navigationDisplay() {
  ResourceDisplay* display = DisplayOf(owner_);
  // The adapter is kept while the display's address stays the same. A new display at a reused
  // address would look unchanged, which is why forgetAdapters has to run after an opening.
  if (display != displayOf_) {
    display_ = display != nullptr ? MakeNavigationDisplay(*display) : nullptr;
    displayOf_ = display;
  }
  return display_.get();
}

// Works like navigationDisplay, with one more condition: until finishedInitialize_ is set, the
// resource counts as absent and the result is null.
NavigationResource* VResourceController::NavigationFace::navigationResource() {
  ::WindowResource* resource = owner_.finishedInitialize_ ? owner_.resource_.get() : nullptr;
  if (resource != resourceOf_) {
    resource_ = resource != nullptr ? MakeNavigationResource(*resource) : nullptr;
    resourceOf_ = resource;
  }
  return resource_.get();
}

// Clears the remembered addresses together with the adapters, so the next request builds new ones
// even if an address is the same as before.
void VResourceController::NavigationFace::forgetAdapters() {
  display_.reset();
  displayOf_ = nullptr;
  resource_.reset();
  resourceOf_ = nullptr;
}

const shell::Resource* VResourceController::NavigationFace::catalogueRecord() {
  // The record is reused while its ID still matches the window's resource. A lookup that found
  // nothing isn't remembered and is tried again on the next call.
  if (record_ && record_->resourceID() == owner_.resourceID_) return record_.get();
  record_.reset();
  if (frontend::isRegistered<shell::ResourceManager>())
    record_ = frontend::implementation<shell::ResourceManager>().resourceForResourceID(owner_.resourceID_);
  return record_.get();
}

// A window following its link set tells the set nothing: two or three
// windows could otherwise move each other back and forth.
std::string VResourceController::NavigationFace::linkSetNotification() const {
  return owner_.links_.following() ? std::string() : owner_.links_.linkSet();
}

// An empty string stands for no reference followed yet and is passed on as an empty optional.
std::optional<std::string> VResourceController::NavigationFace::lastFollowedReference() const {
  if (owner_.lastCurrentReference_.empty()) return std::nullopt;
  return owner_.lastCurrentReference_;
}

void VResourceController::NavigationFace::processPositionChange() {
  VResourceView* view = owner_.textView();
  if (view == nullptr) return;
  // While this is set, positionChangedWithNotification returns at once. Without it, a position
  // change reported by the view during its own update would enter the navigator again.
  inViewUpdate_ = true;
  view->processPositionChange(false);
  inViewUpdate_ = false;
}

// Refills both history menus together, as a step through the history can change the two at once.
void VResourceController::NavigationFace::historyMenusChanged() {
  owner_.backMenu_.fill(owner_.navigator_.backMenu(), "performBack:");
  owner_.forwardMenu_.fill(owner_.navigator_.forwardMenu(), "performForward:");
  owner_.menusChanged();
}

void VResourceController::NavigationFace::navigationUnitsChanged() {
  // Both menus get the same units and the same action, so a unit chosen in either one goes through
  // setJumpSettings.
  owner_.previousMenu_.fill(owner_.navigator_.navigationUnitItems(), "setJumpSettings:");
  owner_.nextMenu_.fill(owner_.navigator_.navigationUnitItems(), "setJumpSettings:");
  owner_.menusChanged();
}

ResourceNavigator::Services VResourceController::navigationServices() {
  ResourceNavigator::Services services;
  // A function, not a stored pointer, so that a manager registered later is still found.
  services.dataTypes = []() -> bridge::DataTypeManager* {
    return frontend::isRegistered<bridge::DataTypeManager>() ? &frontend::implementation<bridge::DataTypeManager>()
                                                              : nullptr;
  };
  services.executeCommandString = services_.executeCommandString;
  services.center = services_.notifications;
  return services;
}

void VResourceController::populateNavigationMenus() {
  navigator_.populateNavigationMenu(resourceMetadata_);
}

// --- Operations ---

std::optional<std::string> VResourceController::getPosition() const {
  ResourceDisplay* display = DisplayOf(*this);
  // An empty optional means there is no display; an empty string would be a position the display
  // itself gave.
  if (display == nullptr) return std::nullopt;
  const unicode::ustring position = display->GetPosition();
  return UnicodeRangeToUTF8(position.view());
}

// Runs after every opening: the display and resource object are new ones.
void VResourceController::clearHistory() {
  // The adapters go first, so that anything the navigator asks the face for from here on is built
  // on the new objects.
  navigationFace_.forgetAdapters();
  navigator_.clearHistory();
}

void VResourceController::positionChangedWithNotification(bool notify) {
  // Changes reported from inside the view's own update stop here; processPositionChange sets the
  // flag.
  if (navigationFace_.inViewUpdate()) return;
  navigator_.positionChangedWithNotification(notify);
}

// The short form always raises the notification. A caller that must stay silent, such as a window
// following its link set, uses the form with the flag.
bool VResourceController::goToReference(const std::string& reference, const std::string& position,
                                        const std::string& navID) {
  return navigator_.goToReference(reference, position, navID, true);
}

bool VResourceController::goToReference(const std::string& reference, const std::string& position,
                                        const std::string& navID, bool raiseNotification) {
  return navigator_.goToReference(reference, position, navID, raiseNotification);
}

bool VResourceController::goToPosition(const std::string& position, const std::string& navID) {
  return navigator_.goToPosition(position, navID);
}

bool VResourceController::goToSearchArticle(const std::string& article, const std::string& hit,
                                            const std::string& navID) {
  return navigator_.goToSearchArticle(article, hit, navID);
}

bool VResourceController::goToRelative(int step, const std::string& unit, const std::string& navID) {
  // Only steps 1 to 4 reach the navigator; 0 or 5, for example, gives false without a move.
  if (step < 1 || step > 4) return false;
  return navigator_.goToRelative(step, unit, navID);
}

void VResourceController::wordLinkGoToReference(const std::string& reference) {
  navigator_.wordLinkGoToReference(reference);
}

void VResourceController::setJumpSettings(const JumpSender& sender) { navigator_.setJumpSettings(sender); }

void VResourceController::performBack(int tag) { navigator_.performBack(tag); }

void VResourceController::performForward(int tag) { navigator_.performForward(tag); }

bool VResourceController::canGoToPrevious(const std::string& navType) { return navigator_.canGoToPrevious(navType); }

bool VResourceController::canGoToNext(const std::string& navType) { return navigator_.canGoToNext(navType); }

void VResourceController::goToPrevious(const std::string& navType) { navigator_.goToPrevious(navType); }

void VResourceController::goToNext(const std::string& navType) { navigator_.goToNext(navType); }

}  // namespace reswindow
