// The window lists of the registry kept by the application object of pages:
// registering, closing and becoming main reach the registered
// bridge::Application, and the frontmost search results come from its
// recent windows. Before the object is registered, and after it has gone,
// nobody keeps the lists and the look-up finds nothing. Main thread only.
#pragma once

#include "shell/windows/window_seams.h"

namespace shell {

class ApplicationWindowActivity final : public WindowActivity {
 public:
  void windowControllerActivated(frontend::WindowController& controller) override;
  void windowControllerClosed(frontend::WindowController& controller) override;
  std::vector<frontend::WindowController*> recentWindowControllers() override;
};

}  // namespace shell
