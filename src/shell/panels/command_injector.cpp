/*
 * Offers a one-line field whose text is handed to the command executor, with the outcome written
 * below it. bringWindowToFront builds the window on the first call and reuses it later. The button
 * and the Return key both end in inject, which reads the field, runs the text and turns the
 * executor's bool into YES or NO.
 */
#include "shell/panels/command_injector.h"

#include <string>
#include <string_view>

#include "frontend/shell.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/window.h"

namespace shell {

CommandInjector::CommandInjector(platform::ui::Toolkit& toolkit, CommandExecutor& executor)
    : toolkit_(toolkit), executor_(executor) {}

CommandInjector::~CommandInjector() {
  // The handler captures this and must not be called while the object is being destroyed.
  if (window_) window_->shouldClose = nullptr;
}

void CommandInjector::makeWindow() {
  // Makes repeated calls harmless, as bringWindowToFront calls this each time.
  if (window_) return;
  window_ = toolkit_.makeWindow({"commandInjector", "Command Injector", {120, 600, 520, 90}});
  platform::ui::Layout in = platform::ui::Layout::textField("inField");
  in.expands = true;
  window_->setContent(platform::ui::Layout::box(
      "injectorContent", true,
      {platform::ui::Layout::box("injectorRow", false, {in, platform::ui::Layout::button("injectButton", "Inject")}),
       platform::ui::Layout::statusLine("outField")}));
  window_->control("injectButton")->onClick = [this] { inject(); };
  // Return in the field runs the text as the button does.
  window_->control("inField")->onCommand = [this](std::string_view command) {
    // False leaves every other editing command unhandled here; true reports Return as dealt with.
    if (command != "insertNewline") return false;
    inject();
    return true;
  };
  window_->shouldClose = [this] {
    window_->hide();
    return false;
  };
}

void CommandInjector::bringWindowToFront() {
  makeWindow();
  window_->makeKeyAndOrderFront();
}

void CommandInjector::inject() {
  if (!window_) return;
  const std::string text = window_->control("inField")->text();
  if (text.empty()) return;
  platform::ui::Control* out = window_->control("outField");
  // Cleared before the run, so an answer from the previous command can't be read as this one's.
  out->setText({});
  const bool success = executor_.executeCommandString(text);
  out->setText(success ? "YES" : "NO");
}

}  // namespace shell
