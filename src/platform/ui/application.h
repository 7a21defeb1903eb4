// The application object: start-up, activation, shut-down, and URLs handed
// over by the desktop ("vestamarzkt:" links). A second instance started while
// one runs hands its URLs to the first over the user's session bus and ends;
// without a session bus every instance runs alone. The application quits when
// its last shown window closes (unless held), when told, or on SIGTERM or
// SIGINT.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

class Application {
 public:
  virtual ~Application() = default;

  // Runs until quit; answers the process's exit status. `arguments` are the
  // program's; URLs among them go to onOpenUrl (in the first instance).
  virtual int run(const std::vector<std::string>& arguments) = 0;
  virtual void quit() = 0;
  // Keeps the application running while it has no window shown (through
  // start-up, while the splash gives way to the first window) until
  // released or quit. Main thread.
  virtual void hold() = 0;
  // Ends the hold: from now on closing the last shown window quits.
  virtual void release() = 0;

  std::function<void()> onStartup;
  std::function<void()> onActivate;
  std::function<void()> onShutdown;
  std::function<void(const std::string& url)> onOpenUrl;
  // Asked by run() when another instance already runs: the URLs to hand to
  // it besides the arguments', or nothing to end at once with status 1 (the
  // callee has said why). Not asked in the first instance.
  std::function<std::optional<std::vector<std::string>>()> handOver;
};

}  // namespace platform::ui
