// The steps of start-up and the openers whose own parts of the program come
// later: the URL protocols of the web views, the tip controller, the news
// feeds, the application object of pages, the WordLink handler, the
// collections, the main toolbar and about window, favourites and workspaces,
// the openers of the home page and My Library, and the web views'
// preferences. Each does nothing here; the part that builds one overrides it
// (and tests record the calls), so start-up keeps its order as they arrive.
#pragma once

#include <functional>

#include "platform/view/geometry.h"

namespace shell {
class SystemProgress;
class VResourceManager;
class VTipController;
class WindowOpeners;
}  // namespace shell

namespace app {

class LaterParts {
 public:
  virtual ~LaterParts() = default;

  // The progress panel the command executor shows for long jobs (step 7);
  // null for none.
  virtual shell::SystemProgress* systemProgress() { return nullptr; }
  // The tips panel made at step 8; null before it, or where none is made.
  virtual shell::VTipController* tipController() { return nullptr; }
  // The openers of the windows made elsewhere (dialog bars); null for none.
  virtual shell::WindowOpeners* windowOpeners() { return nullptr; }

  // Start-up steps 6, 8 to 12, 14 and 15.
  virtual void registerUrlProtocols() {}
  // `availableScreenFrame` is the main work area that step 5 found.
  virtual void makeTipController(platform::ViewRect availableScreenFrame) { (void)availableScreenFrame; }
  virtual void loadRSSFeeds() {}
  // `status` sets the splash's status line ("Initializing COM..." and the
  // catalogue's and WordLink's texts).
  virtual void makeApplicationObject(const std::function<void(const char*)>& status) { (void)status; }
  // At termination, before the log closes: the application object goes.
  virtual void releaseApplicationObject() {}
  virtual void makeWordLinkHandler(const std::function<void(const char*)>& status) { (void)status; }
  virtual void makeCollections() {}
  virtual void initializeMainToolbar() {}
  virtual void initializeAboutWindow() {}
  // The about window's label that logging is on, shown while the tracing
  // object runs (after step 14).
  virtual void showLoggingEnabledField() {}
  // The window registry's hook (made at step 7, called after every change
  // of the work area): the main toolbar back into its corner.
  virtual void positionMainToolbar() {}
  virtual void makeFavourites() {}
  virtual void makeWorkspaces() {}
  // Step 16: the catalogue's watch for removable media (null: the catalogue
  // is not the program's own, as in some tests).
  virtual void watchRemovableMedia(shell::VResourceManager* catalogue) { (void)catalogue; }

  // Step 18, the start-up actions of step 19, and step 21.
  virtual void openMainToolbar() {}
  virtual void openHomePage() {}
  virtual void openMyLibrary() {}
  virtual void openDefaultWorkspace() {}
  virtual void setWebViewsPrintBackgrounds() {}
};

}  // namespace app
