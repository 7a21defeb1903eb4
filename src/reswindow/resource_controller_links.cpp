// The resource window's link set: the controller's side of WindowLinks
// (link_sets.h).
#include <optional>
#include <string>

#include "reswindow/resource_controller.h"

namespace reswindow {

// --- Link sets ---

std::optional<std::string> VResourceController::LinkFace::referenceOfWindow(const std::string& key) {
  // The window's own key is answered directly, without a lookup through the services.
  if (key == owner_.windowKey_) return owner_.referenceForCurrentPosition();
  ResourceController* other =
      owner_.services_.resourceControllerForName ? owner_.services_.resourceControllerForName(key) : nullptr;
  // A null result and a controller of another class both end up null here, and the caller gets no
  // reference.
  auto* controller = dynamic_cast<VResourceController*>(other);
  if (controller == nullptr) return std::nullopt;
  return controller->referenceForCurrentPosition();
}

std::optional<std::string> VResourceController::LinkFace::windowInLinkSet(const std::string& notification) {
  // Without the lookup service, or without a member in the set, no window is reported.
  ResourceController* member = owner_.services_.resourceControllerWithLinkSet
                                   ? owner_.services_.resourceControllerWithLinkSet(notification)
                                   : nullptr;
  if (member == nullptr) return std::nullopt;
  return member->windowKey();
}

void VResourceController::LinkFace::follow(const std::string& reference) {
  // The false keeps this move from raising a notification, so following a set doesn't set off
  // further moves in it.
  owner_.goToReference(reference, std::string(), std::string(), false);
}

void VResourceController::setLink(const LinkSender* sender) { links_.setLink(sender); }

void VResourceController::doSetLinkA() {
  // Built like the sender of a menu click, so that setLink handles both the same way.
  const LinkSender setA{"Set A", 0, true};
  setLink(&setA);
}

// Has to run after the link entries change, as the shown menu is refilled only here.
void VResourceController::linkMenuChanged() {
  linkMenu_.fill(links_.menu(), "setLink:");
  menusChanged();
}

}  // namespace reswindow
