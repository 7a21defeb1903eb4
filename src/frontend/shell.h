// The application shell as its neighbours reach it: the command executor
// (`VApplicationState`) with its command strings (`VVestamarParameters`), the
// application delegate (`VAppController`: opening resource windows, the window
// registry and window placement, the splash), the front end's resource
// catalogue (`VResourceManager`, `VResource`), the preferences window, the
// front end's log writer and the job callback of long tasks.
//
// What belongs here is only what the resource window, the page bridge, the
// reports and the search windows call; the shell's own working stays in
// src/shell/.
//
// The log writer is the engine's: VLogMessage in core/log/log.h, set up by the
// shell at start-up (a header line has the empty facility and always passes
// the facility filters).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/log/log.h"
#include "frontend/reswindow.h"
#include "frontend/window_controller.h"
#include "platform/view/geometry.h"

namespace shell {

// Notifications of the window registry, posted with kAppControllerObject as
// their object; search results windows post the claim and release with their
// window key as object.
inline constexpr const char* kListOfOpenResourcesHasChangedNotification =
    "VListOfOpenResourcesHasChangedNotification";
inline constexpr const char* kAvailableScreenFrameHasChangedNotification =
    "VAvailableScreenFrameHasChangedNotification";
inline constexpr const char* kSearchResultWindowHasClaimedSearchTarget = "VSearchResultWindowHasClaimedSearchTarget";
inline constexpr const char* kSearchResultWindowHasReleasedSearchTarget =
    "VSearchResultWindowHasReleasedSearchTarget";
inline constexpr const char* kAppControllerObject = "VAppController";

// Window types: what placement gives a new window when windows are arranged.
inline constexpr int kWindowTypeBible = 4;
inline constexpr int kWindowTypeCommentary = 5;
inline constexpr int kWindowTypeOther = 6;

// The application delegate's window registry and window placement. Frames
// are in bottom-left screen coordinates. Main thread only. Look-ups answer
// null when nothing fits; "first" is in key order.
class AppController {
 public:
  virtual ~AppController() = default;

  // Registers under a new key "window<n>" and answers it.
  virtual std::string addWindowController(std::shared_ptr<frontend::WindowController> controller) = 0;
  // Registers under the given key, replacing what was there.
  virtual void addWindowController(std::shared_ptr<frontend::WindowController> controller,
                                   const std::string& key) = 0;
  // As addWindowController; a null controller is a programming error.
  virtual std::string registerReportWindowController(std::shared_ptr<frontend::WindowController> controller) = 0;
  // Unregisters; an unknown key is logged and changes nothing.
  virtual void removeWindowController(const std::string& key) = 0;

  virtual reswindow::ResourceController* resourceControllerForResourceID(const std::string& resourceID) = 0;
  virtual reswindow::ResourceController* resourceControllerForName(const std::string& key) = 0;
  virtual reswindow::ResourceController* resourceControllerWithLinkSet(const std::string& linkSet) = 0;
  virtual frontend::WindowController* windowControllerForName(const std::string& key) = 0;
  virtual frontend::WindowController* frontWindowController() = 0;
  virtual bool frontWindowIsResource() = 0;
  virtual frontend::WindowController* frontmostSearchResult() = 0;
  virtual frontend::WindowController* homePageController() = 0;
  // The resource IDs of the open resource windows, each once, sorted by title.
  virtual std::vector<std::string> listOfOpenResourceIDs() = 0;
  virtual std::vector<frontend::WindowController*> listOfOpenReports() = 0;
  virtual std::vector<frontend::WindowController*> listOfAllSearchControllers() = 0;
  virtual std::vector<reswindow::ResourceController*> getReferenceTargetResourceControllers() = 0;
  virtual frontend::WindowController* searchTarget() = 0;

  // The resource window for a resource: an open one unless `forceNewWindow`,
  // else a new one (shown when `show`); null, after the "Missing Resource"
  // alert, when the resource's file is gone.
  virtual reswindow::ResourceController* openResource(const std::string& resourceID, bool forceNewWindow,
                                                      int windowType, bool show) = 0;

  // The frame of a new window of the type.
  virtual platform::ViewRect frameRectForWindow(int windowType) = 0;
  // The frame a window of the type takes after the work area changed.
  virtual platform::ViewRect reviseWindowFrame(const platform::ViewRect& frame, int windowType) = 0;
  virtual platform::ViewRect availableScreenFrame() const = 0;
  // Checks the work area 0.1 s from now; calls meanwhile add nothing.
  virtual void scheduleUpdateAvailableScreenFrame() = 0;
};

// The shell's entry point, registered by the program (frontend/registry.h).
class Shell {
 public:
  virtual ~Shell() = default;
};

}  // namespace shell
