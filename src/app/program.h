// The program's command line and its run over a toolkit:
//
//   vestamar [--headless [--views FOLDER]] [--exec COMMAND]... [--url URL]...
//   vestamar --version | --help
//
// --headless runs on the recording toolkit and prints its trace (--views:
// each engine view of the open windows written as a PNG into the folder as
// the program ends); --exec runs
// a command string once start-up has finished, or, when an instance already
// runs, hands it to that one as a URL (a command it would refuse from outside
// ends this one with a message and status 1); --url delivers a URL event
// (handed to the running instance when there is one).
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {
class NotificationCenter;
class UserDefaults;
}  // namespace platform
namespace platform::ui {
class Toolkit;
}

namespace app {

class LaterParts;

struct ProgramOptions {
  bool headless = false;
  bool help = false;
  bool version = false;
  std::vector<std::string> commands;
  std::vector<std::string> urls;
  std::string viewsFolder;  // --views: headless only
};

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `arguments` starts with the program's name. Throws UsageError.
ProgramOptions parseProgramOptions(const std::vector<std::string>& arguments);
std::string usageText();
// "vestamar VERSION\n".
std::string versionText();

inline constexpr const char* kApplicationId = "com.vestamar.Vestamar";

struct ProgramServices {
  platform::ui::Toolkit& toolkit;
  platform::UserDefaults& defaults;
  platform::NotificationCenter& notifications;
  LaterParts& later;
  std::function<void(const std::string&)> trace{};
  // Writes the engine views of the open windows into a folder (the
  // recording toolkit's); called as the application shuts down.
  std::function<void(const std::string&)> writeViews{};
};

// Runs the application until it ends; answers the exit status.
int runProgram(const std::string& programName, const ProgramOptions& options, ProgramServices services);

}  // namespace app
