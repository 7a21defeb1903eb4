// The program as a reader starts it, on the X server of $DISPLAY: the sample
// library as scripts/run makes it, a profile of its own, and a watch on the
// screen that tells when a window is mapped and first drawn on (the X DAMAGE
// extension), and closes windows as a window manager's close button does.
// Run the benchmarks that use it under a private X server and session bus:
//   xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session vestamar_bench ...
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_home.h"

typedef struct _XDisplay Display;

namespace program_on_screen {

// The whole KJV, the WEB and both Strong's dictionaries imported from
// Debian's SWORD packages, with the data types they name; made once per
// process. `failure` says why not.
struct SampleLibrary {
  std::filesystem::path root;
  std::string failure;
};
const SampleLibrary& SharedSampleLibrary();

// The program's windows as the X server has them: made, mapped, drawn on,
// gone. Only top-level windows (children of the root) are watched.
class ScreenWatch {
 public:
  using Clock = std::chrono::steady_clock;

  ScreenWatch();
  ~ScreenWatch();
  ScreenWatch(const ScreenWatch&) = delete;
  ScreenWatch& operator=(const ScreenWatch&) = delete;

  // False without a display.
  bool opened() const { return display_ != nullptr; }

  // When a window was mapped, and first drawn on after that.
  struct Shown {
    Clock::time_point mapped;
    Clock::time_point drawn;
  };
  // The first window whose title holds `title` to be mapped and drawn on,
  // waiting up to `limit`; nothing past it.
  std::optional<Shown> waitDrawn(const std::string& title, std::chrono::milliseconds limit);
  // Asks the window whose title holds `title` to close (WM_DELETE_WINDOW)
  // and waits up to `limit` until it is gone; false when there was none or it
  // stayed.
  bool close(const std::string& title, std::chrono::milliseconds limit);
  // Forgets the windows seen so far (those of an earlier run).
  void forget();

 private:
  struct Seen {
    unsigned long damage = 0;
    std::optional<Clock::time_point> mapped;
    std::optional<Clock::time_point> drawn;
  };

  // Handles the events there are, waiting up to `until` for the first.
  void pump(Clock::time_point until);
  std::string titleOf(unsigned long window) const;
  std::optional<unsigned long> find(const std::string& title, bool drawnOnly) const;

  Display* display_ = nullptr;
  int damageEvent_ = 0;
  std::map<unsigned long, Seen> windows_;
};

// The program started over a data root with a profile of its own (preferences,
// caches, logs and user data in a scratch folder, event sounds off).
class Program {
 public:
  explicit Program(const std::filesystem::path& dataRoot);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Starts it with `arguments`; false when it could not be started.
  bool start(const std::vector<std::string>& arguments);
  // Ends it as SIGTERM does and waits; its exit status, -1 when it did not
  // end normally in 30 s (it is killed then).
  int stop();
  // Waits for it to end by itself; as stop().
  int wait();
  // Its resident size in kilobytes (VmRSS), 0 when it is not running.
  long residentKilobytes() const;
  // The end of what the last run printed, for a failure's message.
  std::string lastOutput() const;
  // The scratch folder of its profile, for what a run should write.
  const std::filesystem::path& home() const { return home_.root(); }

 private:
  vestamar::test::TempHome home_;
  std::vector<std::string> variables_;
  pid_t pid_ = 0;
};

}  // namespace program_on_screen
