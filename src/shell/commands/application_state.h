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

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "frontend/shell.h"
#include "platform/event_loop.h"
#include "platform/main_thread.h"
#include "shell/util/job_callback.h"
#include "shell/util/text_runs.h"

namespace platform {
class UserDefaults;
}
namespace platform::ui {
class Toolkit;
}
namespace reports {
class ReportWindow;
}

namespace shell {

class VTipController;
class WindowOpeners;

// How well a resource shows a reference (0 to 100); answers below the
// minimum may be 0.
using ReferenceScorer =
    std::function<int(const std::string& resourceID, const std::string& reference, int minimumScore)>;

struct ApplicationStateServices {
  platform::EventLoop& loop;
  AppController& windows;
  ResourceManager& catalogue;
  SystemProgress* progress = nullptr;          // none: no panel is ever shown
  platform::ui::Toolkit* toolkit = nullptr;    // web addresses; none: nothing opens
  WindowOpeners* openers = nullptr;            // dialog bars; none: nothing opens
  platform::UserDefaults* defaults = nullptr;  // the web search host; none: the registered one
  // Reference-target windows for WordLink; none: no window scores. Called on
  // WordLink's threads.
  ReferenceScorer scoreReference{};
  // How well a parallel resource shows a reference, for the next and
  // previous resource moves; none: the resource object's engine score.
  ReferenceScorer scoreParallel{};
  // Runs a library-wide query document in a search results window (search
  // style 1, the agent's query, the page reloaded); none: nothing runs.
  std::function<void(frontend::WindowController& window, const std::string& query)> searchLibrary{};
  // The clock of the date macros; none: the system's.
  std::function<std::chrono::system_clock::time_point()> now{};
  // The information window's clock in seconds (its tick count); none:
  // secondsSinceEpoch.
  std::function<double()> infoClock{};
};

// The query document of a library-wide search for a reference over the
// resources (sorted without regard to case); `rendered` is the reference as
// plain text, for text references.
std::string searchLibraryQuery(const std::string& reference, const std::string& rendered,
                               std::vector<std::string> resourceIDs);

// Seconds since the Unix epoch, as the information window's tick count.
double secondsSinceEpoch();

class VApplicationState final : public CommandExecutor {
 public:
  static constexpr int kMaxNesting = 32;
  static constexpr std::chrono::milliseconds kWindowsDelay{100};
  static constexpr std::chrono::milliseconds kProgressDelay{3000};
  static constexpr std::chrono::milliseconds kProgressRecheck{1000};
  static constexpr std::chrono::milliseconds kTipDelay{100};
  static constexpr std::chrono::milliseconds kPopupDelay{10};
  // The score at which a parallel resource shows a reference.
  static constexpr int kMinimumParallelScore = 100;

  // The user default naming the web search engine of the WordLinkFailed tip
  // (its page "/search" takes "q").
  static constexpr const char* kWebSearchHostKey = "WordLinkWebSearchHost";
  static constexpr const char* kDefaultWebSearchHost = "https://duckduckgo.com";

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

  // The tips panel of named tips (made after the executor); null: named
  // tips are dropped.
  void setTipController(VTipController* tips) { tips_ = tips; }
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

  // Resource ID → resource whose lemmas stand for it.
  void setLemmaResourceOverrideMap(std::map<std::string, std::string> overrides) {
    lemmaResourceOverrideMap_ = std::move(overrides);
  }

  // The verb handlers.
  bool executeCommandJump(const VVestamarParameters& command);
  // Marks the point ("x", "y") with the starburst in the resource window
  // named by "source", else the front one, else the report window of that
  // name.
  bool executeCommandCue(const VVestamarParameters& command);
  // A report window by the page's name ("name"), or the home page.
  bool executeCommandReport(const VVestamarParameters& command);
  bool executeCommandSearchResults(const VVestamarParameters& command);
  // WordLink for "ref" on a thread of its own, or a named verb's command.
  bool executeCommandWordLink(const VVestamarParameters& command);
  // A named tip in the tips panel, or the tip window at the command's point.
  bool executeCommandTip(const VVestamarParameters& command);
  bool executeCommandPopup(const VVestamarParameters& command);
  bool executeCommandInfo(const VVestamarParameters& command);
  bool executeCommandStatus(const VVestamarParameters& command);
  bool executeCommandMenu(const VVestamarParameters& command);
  bool executeCommandWeb(const VVestamarParameters& command);
  bool executeCommandDialogBar(const VVestamarParameters& command);
  // Named menu actions; never handled.
  bool executeCommandCommand(const VVestamarParameters& command);
  // The date and web macros of resource links, the lemma WordLink and the
  // passage guide of a Bible verb.
  bool executeCommandMacro(const VVestamarParameters& command);
  // WordLink references of the kinds "popup." and "link.".
  bool executeCommandNative(const VVestamarParameters& command);
  // The display's events (user_event_commands.cpp): "user" runs the handler
  // its "event" names; each event runs the command it means in its place.
  bool executeCommandUser(const VVestamarParameters& command);
  bool executeUserEventClick(const VVestamarParameters& event);
  bool executeUserEventDblclick(const VVestamarParameters& event);
  bool executeUserEventRclick(const VVestamarParameters& event);
  bool executeUserEventOut(const VVestamarParameters& event);
  bool executeUserEventOverHover(const VVestamarParameters& event);
  // The same window at its reference in the next (+1) or previous (-1)
  // parallel resource that shows it.
  void goToNextOrPreviousResource(reswindow::ResourceController& window, int direction);

  // The command's point ("x", "y" whole numbers), else 8, 8.
  platform::ViewPoint defaultPopupPosition(const VVestamarParameters& command) const;
  // The body of a named tip; empty for a name it does not know.
  std::vector<TextRun> namedTipBody(const std::string& name, const VVestamarParameters& command);
  // The reference in English plain text ("long", "display").
  std::string renderReference(const std::string& reference, const std::string& style);
  // Aborts the running WordLinks and waits for their threads; what they
  // still had for the main thread is dropped.
  void endWordLinks();
  std::vector<std::shared_ptr<JobCallback>> runningWordLinkJobs() const;

 private:
  using Handler = bool (VApplicationState::*)(const VVestamarParameters&);
  Handler handlerNamed(std::string_view name) const;
  // Navigates `window` by the command's position, reference, search article
  // or relative move.
  void doNavigateControl(const VVestamarParameters& command, reswindow::ResourceController* window);
  // The window a jump goes to, `resourceID` taken from a window where the
  // command names none; `tookWindow` when one was opened or read for it.
  // Null (logged) when there is none.
  reswindow::ResourceController* jumpWindow(const VVestamarParameters& command, std::string& resourceID,
                                            bool& tookWindow);
  reswindow::ResourceController* frontResourceWindow();
  // The resource window an event names by "source", else the front one.
  reswindow::ResourceController* eventWindow(const VVestamarParameters& event);
  double tickCount() const { return services_.infoClock ? services_.infoClock() : secondsSinceEpoch(); }
  platform::TimerId after(std::chrono::milliseconds delay, std::function<void()> work);
  void openHomePage();
  double tooltipWidth();
  void showContextMenu(const VVestamarParameters& command);
  reports::ReportWindow* reportWindowNamed(const std::string& name);
  // One WordLink command's thread and job.
  struct WordLinkRun {
    std::shared_ptr<VJobCallback> job = std::make_shared<VJobCallback>();
    std::shared_ptr<std::atomic<bool>> finished = std::make_shared<std::atomic<bool>>(false);
    std::unique_ptr<platform::WorkerThread> worker;
  };
  void startWordLink(const VVestamarParameters& command, const std::string& reference);
  void executeWordLinkOnThread(const VVestamarParameters& command, const std::string& reference,
                               const std::shared_ptr<VJobCallback>& job,
                               const std::shared_ptr<std::atomic<bool>>& alive);
  void fireWordLinkFailedTip(const std::string& reference);
  void searchLibrary(const std::string& reference);
  int parallelScore(const std::string& resourceID, const std::string& reference);
  bool macroGoToToday(bool withHalfDay, const std::string& resourceID);
  bool macroGoToURL(const std::string& address);
  bool executeNativeExecuteWordLink(const VVestamarParameters& command);
  // The WordLink of the best lemma of the word in "text-range".
  void executeLemmaWordLink(const VVestamarParameters& command);
  // Hands an address of an allowed scheme to the desktop; another scheme is
  // logged and refused. False for a text that is no address.
  bool openWebAddress(const std::string& url);

  ApplicationStateServices services_;
  std::map<std::string, std::string, std::less<>> commandMap_;
  double lastInfoWindowTickCount_ = 0;
  std::unique_ptr<reswindow::TooltipWindow> popupWindow_;
  std::unique_ptr<reswindow::TooltipWindow> tipWindow_;
  // Resource ID → resource whose lemmas stand for it, from the system data's
  // "Commands/lemma-resource-overrides.txt".
  std::map<std::string, std::string> lemmaResourceOverrideMap_;
  std::optional<std::string> contextualMenuClickX_;
  std::optional<std::string> contextualMenuClickY_;
  // By key: the window may close before anyone asks.
  std::string lastTargetWindowKey_;
  int depth_ = 0;
  std::unordered_set<platform::TimerId> timers_;
  VTipController* tips_ = nullptr;
  // False once the executor goes: WordLink's calls to the main thread do
  // nothing then.
  std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
  std::vector<std::unique_ptr<WordLinkRun>> wordLinks_;
};

}  // namespace shell
