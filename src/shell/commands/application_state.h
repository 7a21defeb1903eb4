// The command executor (`VApplicationState`): runs command strings by verb
// through a fixed verb table, answers display events by running other
// commands in their place, turns typed references ("[en]Bible:John 3:16")
// into data-type references, and keeps the little state that lives between
// commands: the tip and pop-up windows, the latest contextual click, the
// window the latest jump switched to another resource, and the timer that
// shows the progress panel of a long WordLink.
//
//   VApplicationState executor({loop, registry, catalogue, &progress});
//   executor.executeCommandString("jump|res=SAMPLE:KJV|ref=bible.43.3.16");
//
// Every verb handler answers handled or not; a failure is a log line under
// "ExecuteCommand", never a message box. A verb of the table whose handler is
// not built answers "Unhandled command: ...". A handler may run commands from
// inside its own, up to kMaxNesting deep. Main thread only.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "frontend/shell.h"
#include "platform/event_loop.h"

namespace shell {

struct ApplicationStateServices {
  platform::EventLoop& loop;
  AppController& windows;
  ResourceManager& catalogue;
  SystemProgress* progress = nullptr;  // none: no panel is ever shown
};

class VApplicationState final : public CommandExecutor {
 public:
  static constexpr int kMaxNesting = 32;
  static constexpr std::chrono::milliseconds kWindowsDelay{100};
  static constexpr std::chrono::milliseconds kProgressDelay{3000};
  static constexpr std::chrono::milliseconds kProgressRecheck{1000};

  // Builds the verb table and asks for the tip and pop-up windows
  // kWindowsDelay from now.
  explicit VApplicationState(ApplicationStateServices services);
  ~VApplicationState() override;
  VApplicationState(const VApplicationState&) = delete;
  VApplicationState& operator=(const VApplicationState&) = delete;

  bool executeCommand(const VVestamarParameters& command) override;
  bool executeCommandString(std::string_view command) override;
  platform::ViewPoint latestContextualClickPoint() const override;

  // Runs `command` in the place of `event`: a copy of `command` takes the
  // event's "source", "target", "x", "y" and "show" where the event's are
  // not empty.
  bool forwardExecuteCommand(const VVestamarParameters& event, const VVestamarParameters& command);

  // "[language]alias:value" → the data-type reference the data type manager
  // parses from it. Nothing stays nothing; a text of any other form comes
  // back unchanged; an alias that names no data type gives nothing.
  std::optional<std::string> parseReference(const std::optional<std::string>& text);

  // Makes the tip and pop-up windows (through the resource window).
  void initializeWindows();
  void hideTipWindow();
  // Sets the status line of the front window when it is a resource window;
  // nothing counts as an empty text.
  void setStatusBarText(const std::optional<std::string>& text);

  // Shows the progress panel of a WordLink job after kProgressDelay while
  // the job runs.
  void startSystemProgressTimer(std::shared_ptr<JobCallback> job);
  void showWordLinkCancelDialog(const std::shared_ptr<JobCallback>& job);

  // The resource window the latest jump switched to another resource, while
  // it is still registered.
  reswindow::ResourceController* lastTargetWindowController();
  double lastInfoWindowTickCount() const { return lastInfoWindowTickCount_; }
  // Verb → handler name.
  const std::map<std::string, std::string, std::less<>>& commandMap() const { return commandMap_; }

  // The verb handlers.
  bool executeCommandJump(const VVestamarParameters& command);
  // Marks the point ("x", "y") with the starburst in the resource window
  // named by "source", else the front one.
  bool executeCommandCue(const VVestamarParameters& command);

 private:
  using Handler = bool (VApplicationState::*)(const VVestamarParameters&);
  Handler handlerNamed(std::string_view name) const;
  // Navigates `window` by the command's position, reference, search article
  // or relative move.
  void doNavigateControl(const VVestamarParameters& command, reswindow::ResourceController* window);
  reswindow::ResourceController* frontResourceWindow();
  platform::TimerId after(std::chrono::milliseconds delay, std::function<void()> work);

  ApplicationStateServices services_;
  std::map<std::string, std::string, std::less<>> commandMap_;
  double lastInfoWindowTickCount_ = 0;
  std::unique_ptr<reswindow::TooltipWindow> popupWindow_;
  std::unique_ptr<reswindow::TooltipWindow> tipWindow_;
  // Resource ID → resource whose lemmas stand for it; filled with its
  // configuration file.
  std::map<std::string, std::string> lemmaResourceOverrideMap_;
  std::optional<std::string> contextualMenuClickX_;
  std::optional<std::string> contextualMenuClickY_;
  // By key: the window may close before anyone asks.
  std::string lastTargetWindowKey_;
  int depth_ = 0;
  std::unordered_set<platform::TimerId> timers_;
};

}  // namespace shell
