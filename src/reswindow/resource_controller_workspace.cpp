// The resource window's workspace state and link command, and the texts of
// its bookmarks, favourites and action queries.
#include <optional>
#include <string>

#include "frontend/command_parameters.h"
#include "frontend/workspace_entry.h"
#include "reswindow/resource_controller.h"

namespace reswindow {

// --- Workspace state and the link command ---

std::string VResourceController::getLinkCommand() const {
  shell::VVestamarParameters command;
  command.setValue("jump", "");
  command.setValue(resourceID_, "res");
  // The position goes in only when it is known and not empty, so a window without a place still
  // gives a command that names its resource.
  if (std::optional<std::string> position = getPosition(); position && !position->empty())
    command.setValue(*position, "pos");
  return command.render();
}

VResourceController::WorkspaceProperties VResourceController::getWorkspaceProperties() const {
  WorkspaceProperties properties;
  properties["Type"] = "resource";
  properties["LinkCommand"] = getLinkCommand();
  // Windows registered under a workspace's name keep it; numbered ones
  // ("window3") get a new number.
  if (!windowKey_.starts_with("window")) properties["Name"] = windowKey_;
  frontend::PutWindowState(properties, window_.get());
  // The letter is written even when empty, the index name only when there is one.
  // setWorkspaceProperties treats a missing key and an empty value alike.
  properties["LinkSetKey"] = links_.letter();
  if (!index_.name().empty()) properties["ActiveIndexSetKey"] = index_.name();
  return properties;
}

void VResourceController::setWorkspaceProperties(const WorkspaceProperties& properties) {
  if (window_) frontend::RestoreWindowState(properties, *window_);
  const auto letter = properties.find("LinkSetKey");
  // A missing key clears the letter, so that a link set joined earlier does not survive the
  // restoring.
  links_.setLetter(letter != properties.end() ? letter->second : std::string());
  // Read after setLetter, so that it belongs to the letter just restored. Without a sender,
  // setLink gets null.
  const std::optional<LinkSender>& sender = links_.linkSender();
  setLink(sender ? &*sender : nullptr);
  const auto index = properties.find("ActiveIndexSetKey");
  setActiveIndex(index != properties.end() ? index->second : std::string());
  // Storing the name does not apply the index, so this call follows when there is a name. The null
  // sender says that no menu entry stands behind it.
  if (!index_.name().empty()) performSetActiveIndex(nullptr);
}

void VResourceController::setAsBookmark(int tag) {
  if (services_.setBookmark) services_.setBookmark(tag, getDescriptiveTitle(), getLinkCommand());
}

void VResourceController::addToFavorites() {
  if (services_.addFavorite) services_.addFavorite(getDescriptiveTitle(), getLinkCommand());
}

// The two reference keys are answered here, with an empty text when the place has no reference.
// Other keys go to the service, or give an empty text without one.
std::string VResourceController::queryActionText(const std::string& key) {
  if (key == "ActiveReference" || key == "ActiveDataType") {
    const std::optional<std::string> reference = referenceForCurrentPosition();
    if (!reference) return {};
    if (key == "ActiveReference") return *reference;
    // The data type is what stands before the first dot: "bible.1.2.3" gives "bible". Without a
    // dot, find returns npos and the whole reference is returned.
    return reference->substr(0, reference->find('.'));
  }
  return services_.queryActionText ? services_.queryActionText(*this, key) : std::string();
}

}  // namespace reswindow
