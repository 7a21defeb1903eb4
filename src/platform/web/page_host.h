// The controller's face of one web view showing a page of ours. A window's
// controller gets it from its web view control (ui::Control::pageHost) and
// never sees the toolkit: the GTK backend hosts a WebKit view, the fake
// backend a FakePageHost (web/fake/) that records loads. Main thread only.
//
//   web::PageHost& page = *window.control("reportView")->pageHost();
//   page.onWindowObjectCleared = [&](platform::ScriptEngine& engine) { setRoots(engine); };
//   page.onScriptAlert = [](const std::string& message) { log("JS: " + message); };
//   page.load("Reports/PassageGuide.html");
#pragma once

#include <functional>
#include <string>

namespace platform {
class ScriptEngine;
}

namespace web {

class PageHost {
 public:
  virtual ~PageHost() = default;

  // Loads a page of ours: a path under vshell's root ("Reports/X.html").
  virtual void load(const std::string& shellPath) = 0;
  virtual void reload() = 0;
  // The URI of the page shown or being loaded; empty before the first load.
  virtual std::string uri() const = 0;
  // The page's title as the page set it.
  virtual std::string title() const = 0;

  // The text size multiplier: the text alone grows, pictures keep their size.
  virtual void setTextZoom(double multiplier) = 0;
  virtual double textZoom() const = 0;

  // The page's script engine, for the window-object hook and the bridge;
  // null while no page has a window object.
  virtual platform::ScriptEngine* scriptEngine() = 0;

  // Puts the page's selection on the clipboard; nothing without one.
  virtual void copySelection() {}

  // Prints the page as it stands through the desktop's print dialog, which
  // lies over the page's window, or over that window's parent while the
  // page's window is hidden. The print settings chosen are kept for the
  // next print of the process. `finished` runs once, when the operation
  // ends: printed, cancelled or failed (logged).
  enum class PrintOutcome { kPrinted, kCancelled, kFailed };
  virtual void print(std::function<void(PrintOutcome outcome)> finished) {
    if (finished) finished(PrintOutcome::kFailed);
  }

  // A page finished loading (its load event), or failed to.
  std::function<void()> onLoadFinished;
  std::function<void(const std::string& error)> onLoadFailed;
  // The page called alert(); nothing is shown, the owner logs it.
  std::function<void(const std::string& message)> onScriptAlert;
  // The policy refused something the page tried: a navigation away from our
  // pages, a new window, a link of another scheme. The owner logs it; without
  // a hook the system log has it.
  std::function<void(const std::string& what)> onRefused;
  // The web process of the page ended; the page is being loaded again.
  std::function<void()> onWebProcessGone;
  // A new window object is ready, before any script of the page runs: on each
  // load, each reload and after a crash. The owner sets its roots here.
  std::function<void(platform::ScriptEngine& engine)> onWindowObjectCleared;
  // The page wrote to its console. Without a hook the system log has it as
  // "JavaScript Runtime: <message> (<source>:<line>)".
  std::function<void(const std::string& message, const std::string& source, unsigned line)> onConsoleMessage;
};

}  // namespace web
