/*
 * Runs the program as a child process in a home of its own and watches the X display to learn when
 * its windows appear and are drawn. ScreenWatch turns X events into a table of windows with the
 * times they were mapped and first drawn; waiting and closing both pump events into that table and
 * then look in it. Program prepares the environment in its constructor, and start, wait and stop
 * share one process id, where 0 means nothing is running. The sample library supplies a data
 * folder that a Program can be given. The watch must exist before the program starts, because it
 * knows only windows whose creation it has seen.
 */
#include "program_on_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "swordimport/sample_datatypes.h"
#include "swordimport/sample_import.h"
#include "swordimport/sample_modules.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace program_on_screen {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Imports the samples at the first call and returns the same library from then on. Neither the
// library nor its temporary home is deleted, so the reference holds until the process ends.
const SampleLibrary& SharedSampleLibrary() {
  static SampleLibrary* library = [] {
    static vestamar::test::TempHome* home = new vestamar::test::TempHome();
    auto* made = new SampleLibrary{home->root() / "sample-library", {}};
    std::ostringstream log;
    try {
      for (const auto& module : vestamar::swordimport::SampleModules()) {
        vestamar::swordimport::ImportSample(module, made->root / "Resources" / (std::string(module.name) + ".qelhvr"),
                                            {}, log);
      }
      vestamar::swordimport::WriteSampleDataTypes(made->root, log);
    } catch (const std::exception& failure) {
      // The message is kept instead of letting the exception out, which would leave the static
      // unset and repeat the import at the next call. Callers have to look at `failure`, since the
      // folder may then be only partly filled.
      made->failure = failure.what();
    }
    return made;
  }();
  return *library;
}

namespace {

// Windows go while they are looked at: errors about them are expected.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

// Leaves display_ null when there is no display or it lacks the damage extension. The other
// methods use the connection without testing it, so a caller has to know it is there first.
ScreenWatch::ScreenWatch() {
  display_ = XOpenDisplay(nullptr);
  if (display_ == nullptr) return;
  int errorBase = 0;
  if (!XDamageQueryExtension(display_, &damageEvent_, &errorBase)) {
    XCloseDisplay(display_);
    display_ = nullptr;
    return;
  }
  // On the root window this mask reports the creation, mapping, unmapping and destruction of its
  // direct children. The sync makes sure the server has the request before the constructor
  // returns, so a program started next is not missed.
  XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
  XSync(display_, False);
}

ScreenWatch::~ScreenWatch() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

// Takes in the waiting events before clearing, or a window created earlier would enter the table
// afterwards. Windows still open are not seen again, as only a creation adds an entry.
void ScreenWatch::forget() {
  pump(Clock::now());
  windows_.clear();
}

// Handles what has arrived and waits at most once, until the given time, for more. It can
// therefore return early after one batch, and callers loop around it. A time of now handles the
// waiting events without blocking.
void ScreenWatch::pump(Clock::time_point until) {
  XErrorHandler previous = XSetErrorHandler(IgnoreErrors);
  const ::Window root = DefaultRootWindow(display_);
  bool waited = false;
  while (true) {
    if (XPending(display_) == 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
      if (waited || left.count() <= 0) break;
      pollfd watched{ConnectionNumber(display_), POLLIN, 0};
      poll(&watched, 1, static_cast<int>(left.count()));
      waited = true;
      if (XPending(display_) == 0) break;
    }
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
      Seen& made = windows_[event.xcreatewindow.window];
      // With this report level the server sends an event when the damaged area goes from empty to
      // not empty, not one for each drawing step.
      made.damage = XDamageCreate(display_, event.xcreatewindow.window, XDamageReportNonEmpty);
    } else if (event.type == MapNotify) {
      auto found = windows_.find(event.xmap.window);
      if (found != windows_.end()) found->second.mapped = Clock::now();
    } else if (event.type == UnmapNotify) {
      auto found = windows_.find(event.xunmap.window);
      if (found != windows_.end()) found->second.mapped.reset();
    } else if (event.type == DestroyNotify) {
      windows_.erase(event.xdestroywindow.window);
    } else if (event.type == damageEvent_ + XDamageNotify) {
      const auto& damaged = reinterpret_cast<const XDamageNotifyEvent&>(event);
      // The area has to be emptied, or the server would send no further event for this window. It
      // is done before the lookup and so also for windows that have been forgotten.
      XDamageSubtract(display_, damaged.damage, None, None);
      auto found = windows_.find(damaged.drawable);
      // Only the first damage after mapping sets the time; damage to a window that is not mapped
      // does not count as drawn.
      if (found != windows_.end() && found->second.mapped && !found->second.drawn) found->second.drawn = Clock::now();
    }
  }
  // X errors arrive later than the request that caused them. The sync brings them in while they
  // are still ignored, before the former handler returns.
  XSync(display_, False);
  XSetErrorHandler(previous);
}

std::string ScreenWatch::titleOf(unsigned long window) const {
  XErrorHandler previous = XSetErrorHandler(IgnoreErrors);
  std::string title;
  const Atom name = XInternAtom(display_, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // The length is given in units of four bytes, so up to 4096 bytes of title are read. A window
  // that has gone makes the call fail, and the title stays empty.
  if (XGetWindowProperty(display_, window, name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
          Success &&
      data != nullptr) {
    title.assign(reinterpret_cast<const char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  // Windows without the UTF-8 title may still carry the older WM_NAME, which XFetchName reads.
  if (title.empty()) {
    char* plain = nullptr;
    if (XFetchName(display_, window, &plain) != 0 && plain != nullptr) title = plain;
    if (plain != nullptr) XFree(plain);
  }
  XSync(display_, False);
  XSetErrorHandler(previous);
  return title;
}

// Matches any part of the title, so an empty text fits the first mapped window. The title is asked
// of the server each time, since a program may change it after mapping the window.
std::optional<unsigned long> ScreenWatch::find(const std::string& title, bool drawnOnly) const {
  for (const auto& [id, window] : windows_) {
    if (!window.mapped || (drawnOnly && !window.drawn)) continue;
    if (titleOf(id).find(title) != std::string::npos) return id;
  }
  return std::nullopt;
}

std::optional<ScreenWatch::Shown> ScreenWatch::waitDrawn(const std::string& title, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (true) {
    // Looking before the deadline test lets a window already drawn return at once, and lets events
    // from the last pump still count.
    if (auto found = find(title, true)) {
      const Seen& seen = windows_.at(*found);
      // Both times are set here, because find with drawnOnly passes over windows that lack either.
      return Shown{*seen.mapped, *seen.drawn};
    }
    if (Clock::now() >= deadline) return std::nullopt;
    pump(deadline);
  }
}

// Asks the window to close with the message a window manager sends, so the program can run its own
// closing steps. Returns false if no mapped window has the title or it is still mapped at the
// limit.
bool ScreenWatch::close(const std::string& title, std::chrono::milliseconds limit) {
  pump(Clock::now());
  const std::optional<unsigned long> window = find(title, false);
  if (!window) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = *window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, *window, False, NoEventMask, &event);
  XFlush(display_);
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    pump(deadline);
    auto found = windows_.find(*window);
    // A program may destroy its window or merely hide it; either counts as closed.
    if (found == windows_.end() || !found->second.mapped) return true;
  }
  return false;
}

Program::Program(const fs::path& dataRoot) {
  fs::create_directories(home_.root() / "config");
  // Written before any start, so the program finds sounds switched off when it first reads its
  // settings.
  std::ofstream(home_.root() / "config" / "defaults.plist")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
         "<key>PlaySounds</key><string>NO</string></dict></plist>\n";
  fs::create_directories(home_.root() / "home");
  // Copies the caller's environment without the variables that would lead to the user's own
  // folders. Others, such as DISPLAY, pass through, and XDG_RUNTIME_DIR is kept by name. Since the
  // old HOME and VESTAMAR_ entries are dropped, those added below appear once.
  for (char** at = environ; *at != nullptr; ++at) {
    const std::string variable = *at;
    const std::string name = variable.substr(0, variable.find('='));
    if (name.rfind("XDG_", 0) == 0 && name != "XDG_RUNTIME_DIR") continue;
    if (name.rfind("VESTAMAR_", 0) == 0 || name == "HOME") continue;
    variables_.push_back(variable);
  }
  for (const auto& [name, folder] :
       {std::pair{"VESTAMAR_CONFIG", "config"}, std::pair{"VESTAMAR_LOG", "log"}, std::pair{"VESTAMAR_CACHE", "cache"},
        std::pair{"VESTAMAR_USER_DATA", "data"}, std::pair{"HOME", "home"}})
    variables_.push_back(std::string(name) + "=" + (home_.root() / folder).string());
  variables_.push_back("VESTAMAR_DATA=" + dataRoot.string());
}

Program::~Program() {
  // Runs before the members are destroyed, so the child has ended by the time its temporary home
  // goes.
  if (pid_ != 0) stop();
}

// Returns whether the process could be spawned, not whether it came up properly. pid_ holds a
// single child, so the former one must have ended through wait or stop before the next start.
bool Program::start(const std::vector<std::string>& arguments) {
  std::vector<std::string> words{VESTAMAR_PROGRAM};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers refer to the strings in `words`, so the vector has to be complete before they are
  // taken; the same goes for variables_.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& variable : variables_) envp.push_back(variable.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string output = (home_.root() / "output.txt").string();
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Error output joins standard output in the same file. This must follow the open, as it
  // duplicates the descriptor that has just been redirected.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  const bool started = posix_spawn(&pid_, words[0].c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  // After a failed spawn the value of pid_ is unspecified; 0 keeps the other methods from
  // signalling a process that is not ours.
  if (!started) pid_ = 0;
  return started;
}

// Looks every 5 ms for the child's end and kills it after 30 seconds. The result is its exit code,
// or -1 if nothing was running, the time ran out or a signal ended it.
int Program::wait() {
  if (pid_ == 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  int status = 0;
  while (waitpid(pid_, &status, WNOHANG) != pid_) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      // SIGKILL cannot be caught, so this blocking call returns soon; it collects the child, which
      // would otherwise remain as a zombie.
      waitpid(pid_, &status, 0);
      pid_ = 0;
      return -1;
    }
    std::this_thread::sleep_for(5ms);
  }
  // Once collected, the id may be given to another process, so it is cleared before a later stop
  // could signal it.
  pid_ = 0;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int Program::stop() {
  if (pid_ == 0) return -1;
  kill(pid_, SIGTERM);
  return wait();
}

// Gives the last 400 bytes of what the child wrote, for error messages: of 1000 bytes it returns
// those from 600 on. Without an output file the text is empty.
std::string Program::lastOutput() const {
  std::ifstream in(home_.root() / "output.txt");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  constexpr std::size_t kKept = 400;
  return text.size() > kKept ? text.substr(text.size() - kKept) : text;
}

long Program::residentKilobytes() const {
  if (pid_ == 0) return 0;
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  for (std::string line; std::getline(status, line);) {
    // Cuts off the six characters of the label; stol then skips the blanks and stops at the unit,
    // so "VmRSS:   5120 kB" gives 5120. The result is 0 if nothing runs or the line is absent.
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

}  // namespace program_on_screen
