// The resource window as its neighbours reach it: the resource window
// controller (`VResourceController`: loading a resource, navigation by
// reference, position, search hit or relative step, substitute pages, visual
// cues, the status line, workspace properties), the tip and pop-up windows
// (`VTooltipWindow`), the text-range functions of the display-side resource
// and the zoom and font notifications resource windows observe.
//
// What belongs here is only what the shell, the page bridge, the reports and
// the search windows call; the window's own working stays in src/reswindow/.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/command_parameters.h"
#include "frontend/window_controller.h"
#include "platform/view/geometry.h"

namespace reswindow {

// A resource window (`VResourceController`). The shell's window registry makes
// one, then calls, in this order: setResourceType, setResourceID, loadUI
// (builds the window, placed by the application delegate's frame for its
// type), showWindow, setResourceFilePath, setResourceTitle, setupResource.
class ResourceController : public frontend::WindowController {
 public:
  frontend::WindowKind windowKind() const override { return frontend::WindowKind::kResource; }

  virtual void setResourceType(int windowType) = 0;
  virtual void setResourceID(const std::string& resourceID) = 0;
  virtual void loadUI() = 0;
  virtual void setResourceFilePath(const std::string& path) = 0;
  virtual void setResourceTitle(const std::string& title) = 0;
  virtual void setupResource() = 0;
  // Whether setResourceFilePath opened the file. A window whose file failed
  // to open has told the user and closed; the opener does not register it.
  virtual bool isOpen() const { return true; }
  // While set, a file that fails to open leaves the window open, without a
  // resource and without an alert, for the caller to say why in it.
  virtual void setKeepsWindowWhenOpeningFails(bool /*keep*/) {}

  virtual const std::string& resourceID() const = 0;
  virtual const std::string& linkSet() const = 0;
  virtual bool isReferenceTarget() const = 0;

  // Switching an open window to another resource: setResourceID,
  // setResourceTitle and setResourceFilePath, then this reloads it.
  virtual void reloadContentsPane() = 0;

  // Navigation; each answers whether the window moved. An empty position or
  // navigation ID is none.
  virtual bool goToReference(const std::string& reference, const std::string& position, const std::string& navID) = 0;
  virtual bool goToPosition(const std::string& position, const std::string& navID) = 0;
  virtual bool goToSearchArticle(const std::string& article, const std::string& hit, const std::string& navID) = 0;
  // Steps: 1 first, 2 last, 3 previous, 4 next, by a unit such as "chapter".
  virtual bool goToRelative(int step, const std::string& unit, const std::string& navID) = 0;

  // Shows the named substitute page in place of the text, the command
  // handed to the page.
  virtual void showSubstituteView(const std::string& pageName, const shell::VVestamarParameters& command,
                                  bool addToHistory) = 0;
  // The text of the window's status line.
  virtual void setStatusTextValue(const std::string& text) = 0;
  // Marks a screen point (bottom-left coordinates) with the cue of the type
  // when the user wants visual cues ("ShowVisualCues").
  virtual void showVisualCue(const std::string& cueType, platform::ViewPoint point) = 0;
  // The window's context menu for a command (its "x", "y" and "res").
  virtual void showContextMenu(const shell::VVestamarParameters& /*parameters*/) {}
  // The information window shows what the window's latest contextual click
  // points at.
  virtual void forceInformationWindowUpdate() {}
  // WordLink moves this reference-target window to the reference.
  virtual void wordLinkGoToReference(const std::string& /*reference*/) {}
  // The reference the window shows (a data-type reference); empty when none.
  virtual std::string currentReference() const { return {}; }
  // A range the window's display saved for an event ("text-range" of a
  // display event): its text in a format ("plain-lang"), and the references
  // of its reference information under options ("field=lemma"), in order.
  // Nothing when the window has no display or the string makes no range.
  virtual std::optional<std::string> savedRangeText(const std::string& /*saved*/, const std::string& /*format*/) {
    return std::nullopt;
  }
  virtual std::optional<std::vector<std::string>> savedRangeReferences(const std::string& /*saved*/,
                                                                       const std::string& /*options*/) {
    return std::nullopt;
  }
  // Puts the cursor in the window's reference box.
  virtual void focusReferenceBox() {}
  // Joins link set A, as the link menu's "Set A" does.
  virtual void doSetLinkA() {}
  // Prints the window's text through its view's print operation; false when
  // nothing was printed.
  virtual bool printResource() { return false; }
  // Whether the user selected text in the window.
  virtual bool hasSelection() const { return false; }

  // The command that reopens the window at its place ("jump|res=…|pos=…").
  // The window's workspace dictionary is the WindowController's.
  using WorkspaceProperties = frontend::WorkspaceProperties;
  virtual std::string getLinkCommand() const { return {}; }
};

// The page a resource window shows in place of its text when it cannot show
// its resource (`VResourceControllerSwap`): the window's web view
// "substituteView" showing the page of a kind of problem.
class SubstitutePage {
 public:
  virtual ~SubstitutePage() = default;
  // "SubstituteResourceUnknown" or "SubstituteResourceUnexpected".
  virtual void setSwapType(const std::string& swapType) = 0;
  // Loads the page of the kind set.
  virtual void update() = 0;
};

// A borderless tip or pop-up window showing a page (`VTooltipWindow`).
class TooltipWindow {
 public:
  virtual ~TooltipWindow() = default;
  virtual bool isVisible() const = 0;
  virtual void orderOut() = 0;
  // Bottom-left screen coordinates.
  virtual platform::ViewRect frame() const { return {}; }
  virtual void setFrame(const platform::ViewRect& /*frame*/) {}
  // The command the page shows; reloads the page.
  virtual void setParams(const shell::VVestamarParameters& /*parameters*/) {}
  // Shows the window without taking the keyboard.
  virtual void orderFront() {}
};

// The resource window's entry point, registered by the program
// (frontend/registry.h).
class ResourceWindows {
 public:
  virtual ~ResourceWindows() = default;

  enum class TooltipForm { kTip, kPopup };
  // A new tip window (page "TipWindow") or pop-up window (page
  // "PopupWindow"); null until the resource window builds them.
  virtual std::unique_ptr<TooltipWindow> makeTooltipWindow(TooltipForm /*form*/) { return nullptr; }
  // A new resource window controller, not yet loaded; null when the program
  // has no resource windows.
  virtual std::shared_ptr<ResourceController> makeResourceController() { return nullptr; }
};

}  // namespace reswindow
