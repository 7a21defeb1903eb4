// The application's delegate (`VAppController`): the registered user
// defaults, what happens when the application object starts (logging, the URL
// handler, the internal-error alert), the start-up sequence with its splash
// window, "vestamarzkt:" URL events, and termination.
//
//   VAppController controller({toolkit, defaults, notifications, later});
//   controller.attach(toolkit.application());
//   return toolkit.application().run(arguments);
//
// Start-up runs 21 steps in a fixed order on the main thread; a step whose
// part of the program comes later goes through LaterParts. What escapes a
// step, a URL's command or a toolkit callback reaches the internal-error
// alert: Continue goes on with the next step, Quit ends the program through
// the normal termination. Main thread only.
#pragma once

#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/late_neighbours.h"
#include "app/later_parts.h"
#include "frontend/command_parameters.h"
#include "platform/notification_center.h"
#include "platform/view/geometry.h"
#include "shell/log/application_logging.h"
#include "shell/log/front_end_logging.h"
#include "shell/windows/application_activity.h"

namespace platform {
class UserDefaults;
}
namespace platform::ui {
class Application;
class Toolkit;
class Window;
}  // namespace platform::ui
namespace frontend {
template <class Interface>
class Registration;
}  // namespace frontend
namespace shell {
class ResourceManager;
class InstalledResourceCatalogue;
class ResourceManagerFrontend;
class ResourceMetadataCacheFile;
class VApplicationState;
class VTipController;
class VResourceManager;
class WindowRegistry;
}  // namespace shell

namespace app {

class FileLimitAccess;

struct AppControllerServices {
  platform::ui::Toolkit& toolkit;
  platform::UserDefaults& defaults;
  platform::NotificationCenter& notifications;
  LaterParts& later;
  // The engine's system data (platform::Folders::engineSystemData()).
  std::filesystem::path engineSystemData;
  // The program's own data: the splash image and the start-up sound.
  std::filesystem::path systemData;
  std::string version;
  FileLimitAccess* fileLimits = nullptr;  // none: the process's
  // Gets one line per start-up step before it runs (the headless trace).
  std::function<void(const std::string&)> trace{};
};

class VAppController {
 public:
  static constexpr const char* kProductName = "Vestamar ZKT";
  static constexpr int kStartupSteps = 21;
  static constexpr double kSplashWidth = 673;
  static constexpr double kSplashHeight = 408;
  static constexpr std::chrono::milliseconds kSplashShowTime{50};

  // Registers the defaults every reader may rely on; `prefix` is the
  // reverse-domain identifier prefix of the log's facilities.
  static void registerDefaults(platform::UserDefaults& defaults, std::string_view prefix);

  explicit VAppController(AppControllerServices services);
  ~VAppController();
  VAppController(const VAppController&) = delete;
  VAppController& operator=(const VAppController&) = delete;

  // Connects the delegate to the application's start-up, activation, URL
  // and shut-down signals.
  void attach(platform::ui::Application& application);

  // The application object has started: logging, the URL handler, the alert.
  void awakeFromNib();
  // The start-up sequence, then "Application has finished starting up.".
  void applicationDidFinishLaunching();
  void performStartupActions();
  // A "vestamarzkt:" URL: run now after launch, else kept for invokeLaunchUrl.
  void getUrl(std::string_view url);
  // A command string from the program's own command line: run, as the
  // user's own, once start-up has finished.
  void addStartupCommand(std::string command) { startupCommands_.push_back(std::move(command)); }
  void invokeLaunchUrl();
  bool applicationShouldOpenUntitledFile() const { return hasLaunched_; }
  // Runs the start-up action again.
  void applicationOpenUntitledFile();
  void applicationWillTerminate();

  // The splash's status line; nothing without a visible splash.
  void setSplashStatusText(const std::string& text);

  // The handler of uncaught errors: a beep and the critical alert; Quit
  // terminates, Continue goes on.
  void reportInternalError(std::exception_ptr error);
  // Runs `work`; what escapes it goes to reportInternalError.
  void runGuarded(const std::function<void()>& work);

  bool hasLaunched() const { return hasLaunched_; }
  bool isTerminating() const { return terminating_; }
  const std::optional<shell::VVestamarParameters>& launchCommand() const { return launchCommand_; }
  // The command executor, from step 7 on.
  shell::CommandExecutor* executor();
  // The window registry, from step 7 on (null before).
  shell::AppController* windows();
  // The tips panel, from step 8 on (null before, or where none is made).
  shell::VTipController* tipController() { return services_.later.tipController(); }
  platform::ui::Window* splashWindow() const { return splashWindow_.get(); }
  // The tracing object, from the application object's start to termination.
  const shell::VApplicationLogging* applicationLogging() const { return applicationLogging_.get(); }
  platform::ViewRect availableScreenFrame() const { return availableScreenFrame_; }
  platform::ViewPoint windowCascadePoint() const { return windowCascadePoint_; }

 private:
  void runStep(int number, const char* name, const std::function<void()>& step);
  void initializeLogging();
  void initializeSplashScreen();
  void closeSplashScreen();
  void playStartupSound();
  void runStartupAction();
  void executeExternal(const shell::VVestamarParameters& command);

  AppControllerServices services_;
  platform::ui::Application* application_ = nullptr;  // attached to, not owned
  shell::FrontEndLogging logging_;
  std::unique_ptr<shell::VApplicationLogging> applicationLogging_;
  LateCatalogue catalogue_;
  LateRegistryCatalogue registryCatalogue_;
  LateResourceWindows resourceWindows_;
  // The window lists of the application object of pages, from step 10 on.
  shell::ApplicationWindowActivity windowActivity_;
  std::unique_ptr<shell::VApplicationState> executor_;
  std::unique_ptr<shell::WindowRegistry> registry_;
  std::unique_ptr<frontend::Registration<shell::CommandExecutor>> executorRegistration_;
  std::unique_ptr<frontend::Registration<shell::AppController>> windowsRegistration_;
  // The catalogue of installed resources, from step 10 on (the application
  // object's resource manager): the executor and the window registry find
  // it through the front end's registry.
  std::unique_ptr<shell::ResourceMetadataCacheFile> resourceCache_;
  std::unique_ptr<shell::VResourceManager> resourceManager_;
  std::unique_ptr<shell::ResourceManagerFrontend> resourceManagerFace_;
  std::unique_ptr<frontend::Registration<shell::ResourceManager>> resourceManagerRegistration_;
  // The catalogue as the engine's system cache reads it (installed there).
  std::unique_ptr<shell::InstalledResourceCatalogue> installedCatalogue_;
  std::unique_ptr<platform::ui::Window> splashWindow_;
  platform::ViewRect availableScreenFrame_;
  platform::ViewRect priorAvailableScreenFrame_;
  platform::ViewPoint windowCascadePoint_;
  std::optional<shell::VVestamarParameters> launchCommand_;
  std::vector<std::string> startupCommands_;
  bool startupBegun_ = false;
  bool hasLaunched_ = false;
  bool terminating_ = false;
  bool terminated_ = false;
};

}  // namespace app
