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
#pragma once

namespace shell {

// The shell's entry point, registered by the program (frontend/registry.h).
class Shell {
 public:
  virtual ~Shell() = default;
};

}  // namespace shell
