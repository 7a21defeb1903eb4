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

#include <string>

#include "frontend/window_controller.h"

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

  virtual const std::string& resourceID() const = 0;
  virtual const std::string& linkSet() const = 0;
  virtual bool isReferenceTarget() const = 0;
};

// The resource window's entry point, registered by the program
// (frontend/registry.h).
class ResourceWindows {
 public:
  virtual ~ResourceWindows() = default;
};

}  // namespace reswindow
