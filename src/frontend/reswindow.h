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

namespace reswindow {

// The resource window's entry point, registered by the program
// (frontend/registry.h).
class ResourceWindows {
 public:
  virtual ~ResourceWindows() = default;
};

}  // namespace reswindow
