// The command injector: a window where the user types a command string and
// runs it as their own (not as a URL from another program: no verb is
// refused); the result reads YES or NO. One instance.
#pragma once

#include <memory>

namespace platform::ui {
class Toolkit;
class Window;
}  // namespace platform::ui

namespace shell {

class CommandExecutor;

class CommandInjector {
 public:
  CommandInjector(platform::ui::Toolkit& toolkit, CommandExecutor& executor);
  ~CommandInjector();
  CommandInjector(const CommandInjector&) = delete;
  CommandInjector& operator=(const CommandInjector&) = delete;

  void bringWindowToFront();
  // Runs the text of "inField"; nothing when it is empty. The Inject button
  // and Return in the field run it.
  void inject();

  platform::ui::Window* window() const { return window_.get(); }

 private:
  void makeWindow();

  platform::ui::Toolkit& toolkit_;
  CommandExecutor& executor_;
  std::unique_ptr<platform::ui::Window> window_;
};

}  // namespace shell
