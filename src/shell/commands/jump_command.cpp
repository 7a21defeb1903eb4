// The verb jump: choose the resource window (a new one, the one the command
// came from, a named one, or the one already showing the resource), switch it
// to the resource or show the substitute page of an unknown one, navigate it,
// and bring it to the front.
#include <string>

#include "shell/commands/application_state.h"
#include "shell/commands/command_log.h"

namespace shell {
namespace {

using reswindow::ResourceController;

constexpr const char* kSubstituteResourceUnknown = "SubstituteResourceUnknown";
constexpr const char* kSubstituteResourceUnexpected = "SubstituteResourceUnexpected";

// Gives back null so that jumpWindow can log and give up in a single return.
ResourceController* neitherResourceNorSource() {
  logCommand(kLogWarning, "executeCommandJump: Neither a resource id nor a valid source window is specified.");
  return nullptr;
}

// Matches the whole word; an empty or unknown type gives kWindowTypeOther. Only the branch for an
// empty target or "*not-here*" asks for it, the other new windows being opened as
// kWindowTypeOther.
int windowTypeFor(const std::string& windowType) {
  if (windowType == "bible-resource") return kWindowTypeBible;
  if (windowType == "commentary-resource") return kWindowTypeCommentary;
  return kWindowTypeOther;
}

// "first" 1, "last" 2, "previous" 3, "next" 4; 0 for anything else.
int relativeStep(std::string_view direction) {
  constexpr std::string_view kSteps[] = {"first", "last", "previous", "next"};
  // The place in kSteps plus one is the number goToRelative gets, so "previous" at index 2 gives
  // 3. Reordering the array changes the steps, and the bound must match its length.
  for (int i = 0; i < 4; ++i)
    if (direction == kSteps[i]) return i + 1;
  return 0;
}

// Accepts null, so lookups can be passed in unchecked. The exact kind is what makes the
// static_cast in jumpWindow valid.
bool isResourceWindow(const frontend::WindowController* controller) {
  return controller != nullptr && frontend::isExactly(*controller, frontend::WindowKind::kResource);
}

}  // namespace

// Picks the window from target and source and may fill in resourceID from a window when the
// command gave none; the caller goes on with that ID. tookWindow is only ever set to true here,
// for a new window or a borrowed ID. Null means there is nothing to jump in, and the caller then
// reports the command as not handled.
ResourceController* VApplicationState::jumpWindow(const VVestamarParameters& command, std::string& resourceID,
                                                  bool& tookWindow) {
  AppController& windows = services_.windows;
  const std::string target = command.getValueJS("target");
  const std::string source = command.getValueJS("source");
  auto sourceWindow = [&]() -> ResourceController* {
    return source.empty() ? nullptr : windows.resourceControllerForName(source);
  };
  // A resource the catalogue does not know gets a window of its own for the
  // page that says so.
  auto openNew = [&](int windowType) {
    // An empty ID skips the catalogue and goes to openResource. That can happen when "*new*"
    // copies the ID of a window that has none.
    if (!resourceID.empty() && !services_.catalogue.resourceForResourceID(resourceID))
      return windows.openUnknownResource(resourceID, windowType, false);
    return windows.openResource(resourceID, true, windowType, false);
  };

  ResourceController* window = nullptr;
  if (target == "*new*") {
    if (resourceID.empty()) {
      ResourceController* from = sourceWindow();
      if (from == nullptr) return neitherResourceNorSource();
      resourceID = from->resourceID();
    }
    if ((window = openNew(kWindowTypeOther)) == nullptr) return nullptr;
    tookWindow = true;
  } else if (target == "*here*") {
    // Only a missing source falls back to the front resource window. A source that is named but
    // not found ends the jump, so it cannot land in an unrelated window.
    window = source.empty() ? frontResourceWindow() : sourceWindow();
    if (window == nullptr) {
      logCommand(kLogWarning, "executeCommandJump: No valid source window is specified.");
      return nullptr;
    }
    if (resourceID.empty()) {
      // Taking the window's own ID makes the IDs equal later in executeCommandJump, which then
      // navigates without loading the file again.
      resourceID = window->resourceID();
      if (resourceID.empty()) return neitherResourceNorSource();
      tookWindow = true;
    }
  } else if (target.empty() || target == "*not-here*") {
    if (!resourceID.empty()) {
      ResourceController* open =
          target == "*not-here*" ? sourceWindow() : windows.resourceControllerForResourceID(resourceID);
      // A window that is missing or not exactly a resource window is passed over, and a new one is
      // opened instead.
      if (isResourceWindow(open)) {
        window = open;
      } else {
        if ((window = openNew(windowTypeFor(command.getValueJS("window-type")))) == nullptr) return nullptr;
        tookWindow = true;
      }
    } else {
      // The front window can be of any kind here, unlike the one frontResourceWindow gives, so its
      // kind is checked before the cast below.
      frontend::WindowController* from = sourceWindow();
      if (from == nullptr) from = windows.frontWindowController();
      if (!isResourceWindow(from)) {
        logCommand(kLogWarning, "executeCommandJump: Neither a resource id nor a valid source winow is specified.");
        return nullptr;
      }
      window = static_cast<ResourceController*>(from);
      resourceID = window->resourceID();
      if (resourceID.empty()) return neitherResourceNorSource();
      tookWindow = true;
    }
  } else {
    // Here the ID comes from the source window, not from the target. A jump without res from a
    // window showing A into the window named B therefore shows A in B.
    if (resourceID.empty()) {
      if (ResourceController* from = sourceWindow()) resourceID = from->resourceID();
      if (resourceID.empty()) return neitherResourceNorSource();
      tookWindow = true;
    }
    // A new window does not take the name: the next jump to it opens another.
    window = windows.resourceControllerForName(target);
    if (window == nullptr) {
      if ((window = openNew(kWindowTypeOther)) == nullptr) return nullptr;
      tookWindow = true;
    }
  }
  return window;
}

// Chooses the window, switches its resource if needed, navigates it or shows a substitute page,
// and last decides whether the command was handled. False comes back when no window was found, or
// when one was found that could show nothing and tookWindow is still false.
bool VApplicationState::executeCommandJump(const VVestamarParameters& command) {
  AppController& windows = services_.windows;
  std::string resourceID = command.getValueJS("res");
  // A window opened for this command, or a resource ID taken from a window:
  // the jump counts as handled even where the window cannot show anything.
  bool tookWindow = false;
  ResourceController* window = jumpWindow(command, resourceID, tookWindow);
  if (window == nullptr) return false;

  // Looked up only now because jumpWindow may have filled in resourceID. An empty record means the
  // catalogue does not know the resource, which leads to the substitute page below.
  ResourceRef record = services_.catalogue.resourceForResourceID(resourceID);
  // A window already showing the resource is left as it is and only navigated. This covers a
  // window just opened for the same ID.
  if (record && window->resourceID() != resourceID) {
    window->setResourceID(record->resourceID());
    window->setResourceTitle(record->preferredTitle());
    // A file that fails to open leaves the window, which says so below,
    // rather than closing a window the user had.
    window->setKeepsWindowWhenOpeningFails(true);
    window->setResourceFilePath(record->fullPathToFile());
    // Cleared at once, so that the exception holds for this one switch and not for later file
    // openings of the window.
    window->setKeepsWindowWhenOpeningFails(false);
    if (window->isOpen()) window->reloadContentsPane();
    // Set only when a window changes its resource; a plain navigation or an unknown resource
    // leaves the earlier key in place.
    lastTargetWindowKey_ = window->windowKey();
  }

  // Navigation and pages may run further commands, which may close the
  // window: it is looked up again by its key afterwards.
  const std::string key = window->windowKey();
  bool shown = false;
  if (record && window->isOpen()) {
    doNavigateControl(command, window);
    shown = true;
  } else {
    logCommand(kLogInfo, "executeCommandJump: Displaying substitute view in resource window.");
    // Known to the catalogue but not showing: its file failed to open.
    const char* pageName = record ? kSubstituteResourceUnexpected : kSubstituteResourceUnknown;
    VVestamarParameters page;
    page.setValue("", "");
    // Only a res given by the command itself reaches the page; an ID borrowed from a window is not
    // passed on.
    if (std::optional<std::string> res = command.getValue("res")) page.setValue(*res, "res");
    const std::string title = record ? record->preferredTitle() : std::string();
    // An unknown resource, or one without a title, is headed with the page's own name, such as
    // "SubstituteResourceUnknown".
    page.setValue(title.empty() ? std::string(pageName) : title, "title");
    // Without an underlying window the page cannot be shown. shown then stays false, and
    // tookWindow alone decides the result.
    if (window->window() != nullptr) {
      window->showSubstituteView(pageName, page, true);
      shown = true;
    }
  }
  window = windows.resourceControllerForName(key);

  if (shown || tookWindow) {
    // With show=no the window stays where it is in the order, yet the command still counts as
    // handled. The window may be null here if a command run in between closed it.
    if (window != nullptr && command.getValueJS("show") != "no") window->makeWindowKeyAndOrderFront();
    return true;
  }
  // Removal goes by key, the same name the window was just found under.
  if (window != nullptr) windows.removeWindowController(key);
  return false;
}

// Takes the first destination present, in the order position with reference, position, reference,
// article, relative step. With both pos and art given, for example, art is ignored. A command with
// none of them leaves the window where it is.
void VApplicationState::doNavigateControl(const VVestamarParameters& command, ResourceController* window) {
  const std::string position = command.getValueJS("pos");
  // A reference that cannot be parsed becomes empty and counts as not given, so a later kind of
  // destination can still apply.
  const std::string reference = parseReference(command.getValue("ref")).value_or(std::string());
  const std::string article = command.getValueJS("art");
  const std::string hit = command.getValueJS("hit");
  const std::string relative = command.getValueJS("rel");
  const std::string navID = command.getValueJS("nav");

  if (!position.empty() && !reference.empty()) {
    if (window == nullptr) {
      logCommand(kLogInfo, "executeCommandJump: Target cannot be navigated by reference.");
      return;
    }
    logCommand(kLogInfo,
               "executeCommandJump: Navigating target to reference '" + reference + "' (position '" + position + "').");
    window->goToReference(reference, position, navID);
  } else if (!position.empty()) {
    if (window == nullptr) {
      logCommand(kLogWarning, "executeCommandJump: Target cannot be navigated by position.");
      return;
    }
    logCommand(kLogInfo, "executeCommandJump: Navigating target to position '" + position + "'.");
    window->goToPosition(position, navID);
  } else if (!reference.empty()) {
    if (window == nullptr) {
      logCommand(kLogWarning, "executeCommandJump: Target cannot be navigated by reference.");
      return;
    }
    logCommand(kLogInfo, "executeCommandJump: Navigating target to reference '" + reference + "'");
    window->goToReference(reference, std::string(), navID);
  } else if (!article.empty()) {
    if (window == nullptr) {
      logCommand(kLogWarning, "executeCommandJump: Target cannot be navigated by search article.");
      return;
    }
    logCommand(kLogInfo, hit.empty() ? "executeCommandJump: Navigating target to search article '" + article + "'."
                                     : "executeCommandJump: Navigating target to search article '" + article +
                                           "' (hit '" + hit + "').");
    window->goToSearchArticle(article, hit, navID);
  } else if (!relative.empty()) {
    if (window == nullptr) {
      logCommand(kLogWarning, "executeCommandJump: Target cannot be navigated by relative.");
      return;
    }
    // Splits at the first colon: "next:verse" gives the direction "next", which is step 4, and the
    // unit "verse". Without a colon, or with an unknown direction, the window does not move and
    // nothing is logged.
    std::size_t colon = relative.find(':');
    if (colon == std::string::npos) return;
    const std::string direction = relative.substr(0, colon);
    const std::string unit = relative.substr(colon + 1);
    int step = relativeStep(direction);
    if (step == 0) return;
    logCommand(kLogInfo,
               "executeCommandJump: Navigatign target by relative '" + direction + "' (unit '" + unit + "').");
    window->goToRelative(step, unit, std::string());
  } else if (window == nullptr) {
    logCommand(kLogWarning, "executeCommandJump: Target cannot be navigated by position.");
  }
}

}  // namespace shell
