// The toolkit a front end is built on: the GTK backend for the program, the
// fake (recording) backend for tests and headless runs. Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event_loop.h"
#include "platform/ui/alert.h"
#include "platform/ui/application.h"
#include "platform/ui/modal_session.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "platform/view/clipboard.h"
#include "platform/web/url_request.h"

namespace platform::ui {

class Toolkit {
 public:
  virtual ~Toolkit() = default;

  virtual Application& application() = 0;
  virtual EventLoop& loop() = 0;

  virtual std::unique_ptr<Window> makeWindow(const WindowOptions& options) = 0;

  // The first screen is the main one.
  virtual std::vector<Screen> screens() const = 0;
  std::function<void()> onScreensChanged;

  // Runs the alert modally (over `parent` when given) and answers the button's
  // code, kAlertFirstButton + its index.
  virtual int runAlert(const Alert& alert, Window* parent) = 0;
  virtual void beep() = 0;
  // Makes `window` the only one taking input until the session ends; shows
  // it and makes it key.
  virtual std::unique_ptr<ModalSession> beginModalSession(Window& window) = 0;
  // A named sound: the program's own "Sounds/<name>.wav" in the system data
  // where there is one, else the desktop theme's event sound. Plays only when
  // a sound device answers and prints nothing; answers why the sound was not
  // played (no device, the sound library's error), or nothing.
  virtual std::optional<std::string> playSound(std::string_view name) = 0;

  // The installed font families the engine's views can draw with, sorted
  // without regard to case; empty where the backend knows none.
  virtual std::vector<std::string> fontFamilies() { return {}; }
  // Asks the user for one existing folder with a chooser over `parent`
  // (modal, transient for it) whose accept button says `prompt`; nothing
  // when the user cancels.
  virtual std::optional<std::filesystem::path> chooseFolder(Window* parent, const std::string& prompt) {
    (void)parent;
    (void)prompt;
    return std::nullopt;
  }

  // Opens an address with the desktop's handler for its scheme.
  virtual void openAddress(std::string_view address) = 0;

  // Hands the clipboard's representations to the desktop.
  virtual void publishClipboard(const Clipboard& clipboard) = 0;
  // Hands a selection's representations to the desktop's primary selection
  // (middle-click paste), where it has one.
  virtual void publishSelection(const Clipboard& selection) { (void)selection; }

  // The program's URL schemes (vshell, qelres, qelfile, vtxtimg) for every
  // web view, answered by `serve` on worker threads. Cheap: no web process
  // starts until a page loads.
  virtual void registerUrlSchemes(web::SchemeHandler serve) = 0;
  // Every web view prints its page's backgrounds.
  virtual void setWebViewsPrintBackgrounds() = 0;
};

}  // namespace platform::ui
