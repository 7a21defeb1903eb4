/*
 * Turns the application object's signals into the life of the program. The start signal sets up
 * logging and the error alert; the first activation or URL then runs the numbered steps, which
 * fill members that later steps read, so their order matters. A URL that comes before step 20
 * waits in launchCommand_, and command strings wait until the steps are done. An exception caught
 * by runGuarded leads to the alert, whose Quit button sets terminating_ and so makes the remaining
 * steps return at once. The destructor withdraws callbacks and registrations before it destroys
 * what they refer to.
 */
#include "app/app_controller.h"

#include <utility>

#include "app/engine_start_up.h"
#include "app/internal_error.h"
#include "app/open_file_limit.h"
#include "app/url_event.h"
#include "core/log/log.h"
#include "core/log/log_session.h"
#include "core/xml/xml_dom.h"
#include "frontend/reports.h"
#include "frontend/searchui.h"
#include "frontend/registry.h"
#include "platform/ui/application.h"
#include "platform/ui/callback_guard.h"
#include "platform/ui/toolkit.h"
#include "platform/user_defaults.h"
#include "library/systemcache/installed_resources.h"
#include "shell/commands/application_state.h"
#include "shell/resources/installed_resource_catalogue.h"
#include "shell/resources/resource_manager.h"
#include "shell/resources/resource_metadata_cache.h"
#include "shell/windows/window_registry.h"

namespace app {
namespace {

namespace ui = platform::ui;

constexpr const char* kStartup = "Startup";
constexpr const char* kSplashTextColour = "#555555";  // dark grey
constexpr const char* kLegalNotice =
    "\u00A9 2026 The Vestamar authors. All rights reserved.\n"
    "Vestamar and Vestamar ZKT are trademarks of their owners.";

// The text is already built when the level is tested, so a caller with a costly message tests the
// level itself first, as playStartupSound does.
void logLine(int level, const char* facility, const std::string& text) {
  if (LogLevelEnabled(level)) VLogMessage(level, facility, text);
}

// The first screen of the toolkit's list counts as the main one. Without a screen the callers get
// a default Screen and need no check of their own.
ui::Screen mainScreen(ui::Toolkit& toolkit) {
  const std::vector<ui::Screen> screens = toolkit.screens();
  return screens.empty() ? ui::Screen{} : screens.front();
}

// A library-wide query run in a results window: a window that held the
// search target gets a fresh agent and page first (a new window has both).
void RunLibrarySearch(frontend::WindowController& window, const std::string& query) {
  // The executor hands over the general controller type; for any other kind of window the cast
  // gives null and the query is dropped silently.
  auto* results = dynamic_cast<reports::SearchResultsWindow*>(&window);
  if (results == nullptr) return;
  if (results->isSearchTarget()) results->reloadStandardHTML();
  results->setSearchStyle(1);
  // Fetched only after the reload above, because that brings a fresh agent and an earlier pointer
  // would belong to the old page.
  searchui::SearchAgent* agent = results->searchAgent();
  if (agent == nullptr) return;
  // The copy gives the parser a non-const buffer, which the const query cannot.
  std::string text = query;
  XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(text.data(), static_cast<int>(text.size()), 0);
  if (document.IsNull()) {
    logLine(kLogError, "SearchLibrary", "The library search's query does not parse");
    return;
  }
  agent->setQuery(document.GetDocumentElement());
  agent->startSearch();
}

}  // namespace

// The keys are plain text here and again where they are read, so a changed spelling must be
// changed in both places. The last key depends on the prefix: "a.b" gives
// "a.b.event.mouse.auto-context-info".
void VAppController::registerDefaults(platform::UserDefaults& defaults, std::string_view prefix) {
  platform::PropertyDictionary registered{
      {"LoggingEnabled", "NO"},
      {"StartupAction", "Open Home Page"},
      {"DefaultZoom", "100%"},
      {"DefaultResourceFont", "Times New Roman"},
      {"UseDefaultZoomOnlyWithResources", "YES"},
      {"PlaySounds", "YES"},
      {"AutomaticallyArrangeWindows", "YES"},
      {"DoubleClickExecutesWordlink", "YES"},
      {"ShowVisualCues", "YES"},
      {"PrimaryTitlesOnly", "YES"},
      {"IncludeFootnotesWhenCopying", "YES"},
      {"DefaultTOCFontSize", 10.0},
      {"AutomaticallyDownloadAlerts", "YES"},
      {"DisplayGeneralNewsAlerts", "YES"},
      {"DisplayNewProductsAlerts", "YES"},
      {"DisplayNewReleasesAlerts", "YES"},
      {"DisplayProductBetaAlerts", "NO"},
      {"DisplayProductUpdatesAlerts", "YES"},
      {"DisplayTechnicalNewsAlerts", "YES"},
      {"DisplayUpdatedResourcesAlerts", "YES"},
      {"MainToolbarVisible", "NO"},
      {shell::VApplicationState::kWebSearchHostKey, shell::VApplicationState::kDefaultWebSearchHost},
      {std::string(prefix) + ".event.mouse.auto-context-info", "NO"},
  };
  defaults.registerDefaults(registered);
}

// The services hold references, so the toolkit, defaults, notification centre and later parts must
// outlive the controller; the destructor still uses some of them. The prefix is that of a default
// LogSessionInfo, as in awakeFromNib.
VAppController::VAppController(AppControllerServices services) : services_(std::move(services)) {
  registerDefaults(services_.defaults, LogSessionInfo{}.facilityPrefix);
  // Windows that read a default follow its changes.
  services_.defaults.postChangesTo(&services_.notifications);
}

// First cuts the ways in from outside: the four callbacks and the alert handler capture `this` and
// would otherwise run on a destroyed controller. application_ is null when attach() was never
// called.
VAppController::~VAppController() {
  services_.defaults.postChangesTo(nullptr);
  if (application_ != nullptr) {
    application_->onStartup = nullptr;
    application_->onActivate = nullptr;
    application_->onOpenUrl = nullptr;
    application_->onShutdown = nullptr;
  }
  ui::CallbackGuard::setHandler({});
  // Registrations end before the executor and the registry they refer to are destroyed, so that a
  // lookup cannot find a dying object.
  executorRegistration_.reset();
  windowsRegistration_.reset();
  closeSplashScreen();
  // Goes while executor_ is still alive, because the registry's hook from step 7 calls
  // executor_->hideTipWindow().
  registry_.reset();
  // After the windows, when termination has not released it already.
  services_.later.releaseApplicationObject();
  executor_.reset();
  // The system cache was given a raw pointer at step 10. It is cleared before the member is
  // destroyed, and only if this controller set it, so a catalogue installed elsewhere stays.
  if (installedCatalogue_) SystemCache::SetInstalledResourceCatalogue(nullptr);
}

// Only the address is kept, and the destructor writes through it, so the application must outlive
// the controller.
void VAppController::attach(ui::Application& application) {
  application_ = &application;
  application.onStartup = [this] { awakeFromNib(); };
  application.onActivate = [this] {
    // The first activation starts the program. One that arrives during the steps finds
    // hasLaunched_ still false and does nothing; a later one repeats the start-up action if no
    // window is in front.
    if (!startupBegun_) {
      applicationDidFinishLaunching();
    } else if (applicationShouldOpenUntitledFile() && (!registry_ || registry_->frontWindowController() == nullptr)) {
      applicationOpenUntitledFile();
    }
  };
  application.onOpenUrl = [this](const std::string& url) {
    // Taken in before start-up begins: hasLaunched_ is then false, so the command is kept and step
    // 20 of the launch below runs it.
    getUrl(url);
    // Started for a URL: the desktop sends no activation then.
    if (!startupBegun_) applicationDidFinishLaunching();
  };
  application.onShutdown = [this] { applicationWillTerminate(); };
}

void VAppController::awakeFromNib() {
  LogSessionInfo info;
  info.version = services_.version;
  SetLogFacilityPrefix(info.facilityPrefix);
  initializeLogging();
  logging_.initLogger(services_.defaults, info);
  ui::CallbackGuard::setHandler([this](std::exception_ptr error) { reportInternalError(std::move(error)); });
  // Through start-up: the splash closes before the first window opens.
  services_.toolkit.application().hold();
}

void VAppController::initializeLogging() {
  // Made even when logging is off, so that step 14 can ask it whether it is tracing.
  applicationLogging_ = std::make_unique<shell::VApplicationLogging>();
  // The about window that shows the label comes at step 14.
  if (services_.defaults.boolValue("LoggingEnabled")) applicationLogging_->startTracing();
}

// The release() at the end balances the hold() in awakeFromNib. It is skipped after Quit, when
// quit() has already been called.
void VAppController::applicationDidFinishLaunching() {
  performStartupActions();
  if (terminating_) return;
  logLine(kLogNotice, kStartup, "Application has finished starting up.");
  // std::exchange moves the list out and leaves an empty one, so a command that adds another
  // cannot disturb this loop.
  for (const std::string& command : std::exchange(startupCommands_, {})) {
    // Tested before each command: the alert for the previous one may have been answered with Quit,
    // and executor_ is null if step 7 failed.
    if (terminating_ || !executor_) break;
    runGuarded([&] { executor_->executeCommandString(command); });
  }
  // From now on the program ends with its last window, as a desktop
  // application does: one without windows could not be reached.
  if (!terminating_) services_.toolkit.application().release();
}

// The trace line, such as "startup step 7 command executor", goes out before the step, so the last
// line names the step that hangs or crashes. After Continue a failed step is not repeated, so
// later steps must test for what it should have made.
void VAppController::runStep(int number, const char* name, const std::function<void()>& step) {
  if (terminating_) return;
  const std::string line = "startup step " + std::to_string(number) + " " + name;
  if (services_.trace) services_.trace(line);
  logLine(kLogDebug, kStartup, line);
  runGuarded(step);
}

void VAppController::performStartupActions() {
  // Set before the first step because step 2 runs the event loop: an activation delivered there
  // would otherwise start the whole sequence a second time.
  startupBegun_ = true;
  LaterParts& later = services_.later;
  // Steps 10 and 11 pass this on to later parts. A call after the splash has closed is harmless,
  // since setSplashStatusText then returns at once.
  auto status = [this](const char* text) { setSplashStatusText(text); };

  runStep(1, "open-file limit", [this] {
    raiseOpenFileLimit(services_.fileLimits != nullptr ? *services_.fileLimits : FileLimitAccess::process());
  });
  runStep(2, "splash window", [this] {
    initializeSplashScreen();
    splashWindow_->makeKeyAndOrderFront();
    // Start-up blocks the loop: give the display a moment to map and draw it.
    services_.toolkit.loop().runFor(kSplashShowTime);
  });
  runStep(3, "start-up sound", [this] { playStartupSound(); });
  runStep(4, "engine system data", [this] {
    VInitialize::initializeCOM();
    VInitialize::initializeHVRResourceDisplayEngine(services_.engineSystemData);
  });
  runStep(5, "screen frame", [this] {
    availableScreenFrame_ = mainScreen(services_.toolkit).workArea;
    priorAvailableScreenFrame_ = availableScreenFrame_;
    // The top left corner of the work area, with y counting upwards: an area at (0, 40) that is
    // 860 high gives (0, 900).
    windowCascadePoint_ = {availableScreenFrame_.x, availableScreenFrame_.y + availableScreenFrame_.height};
  });
  runStep(6, "URL protocols", [&] { later.registerUrlProtocols(); });
  runStep(7, "command executor", [&] {
    // The window registry first, so the executor holds the real one; it is
    // registered for the rest of the program at step 13.
    registry_ = std::make_unique<shell::WindowRegistry>(
        shell::WindowRegistryServices{services_.toolkit, services_.defaults, services_.notifications,
                                      registryCatalogue_, &windowActivity_, &resourceWindows_,
                                      [this] {
                                        // Tested when the hook runs, since the registry exists
                                        // before the executor and may call in between.
                                        if (executor_) executor_->hideTipWindow();
                                      },
                                      [this] { services_.later.positionMainToolbar(); }});
    // The resource manager is made only at step 10, so the executor gets the stand-by catalogue_
    // here and not the manager itself.
    shell::ApplicationStateServices state{services_.toolkit.loop(), *registry_,         catalogue_,
                                          later.systemProgress(),   &services_.toolkit, later.windowOpeners(),
                                          &services_.defaults};
    state.searchLibrary = RunLibrarySearch;
    executor_ = std::make_unique<shell::VApplicationState>(std::move(state));
    executorRegistration_ = std::make_unique<frontend::Registration<shell::CommandExecutor>>(*executor_);
  });
  runStep(8, "tip controller", [&] {
    later.makeTipController(availableScreenFrame_);
    // executor_ is null when step 7 threw and the user chose Continue.
    if (executor_) executor_->setTipController(later.tipController());
  });
  runStep(9, "news feeds", [&] { later.loadRSSFeeds(); });
  // If a resource manager is registered already, resourceManager_ stays null, and step 16 passes
  // that null on.
  runStep(10, "application object", [&] {
    // The application object's resource manager: the catalogue of the
    // resource folders (one registered already, as a test's, is kept); then
    // the application object of pages over it.
    if (!frontend::isRegistered<shell::ResourceManager>()) {
      // The metadata cache spares a start the files it has read before.
      resourceCache_ = std::make_unique<shell::ResourceMetadataCacheFile>();
      // Each object made here refers to an earlier one: the manager to the cache, the face and the
      // installed catalogue to the manager, the registration to the face. The header declares the
      // members in a matching order, because C++ destroys them in reverse; keep the two in step.
      resourceManager_ = std::make_unique<shell::VResourceManager>(
          services_.defaults, services_.notifications, shell::ResourceConfiguration::load(),
          shell::ResourceManagerSeams{}, resourceCache_.get());
      resourceManagerFace_ = std::make_unique<shell::ResourceManagerFrontend>(*resourceManager_);
      // The engine's librarian finds resources by ID in the same catalogue.
      installedCatalogue_ = std::make_unique<shell::InstalledResourceCatalogue>(*resourceManager_);
      SystemCache::SetInstalledResourceCatalogue(installedCatalogue_.get());
      resourceManagerRegistration_ =
          std::make_unique<frontend::Registration<shell::ResourceManager>>(*resourceManagerFace_);
    }
    later.makeApplicationObject(status);
  });
  runStep(11, "WordLink handler", [&] { later.makeWordLinkHandler(status); });
  runStep(12, "collections", [&] {
    setSplashStatusText("Loading collections...");
    later.makeCollections();
  });
  runStep(13, "window registry", [this] {
    if (registry_) windowsRegistration_ = std::make_unique<frontend::Registration<shell::AppController>>(*registry_);
  });
  runStep(14, "main toolbar and about window", [&] {
    later.initializeMainToolbar();
    later.initializeAboutWindow();
    if (applicationLogging_ && applicationLogging_->isTracing()) later.showLoggingEnabledField();
  });
  runStep(15, "favourites and workspaces", [&] {
    later.makeFavourites();
    later.makeWorkspaces();
  });
  // The window registry observes the search-target and main-window
  // notifications and the work area itself, from step 7 on.
  runStep(16, "notifications", [&] { later.watchRemovableMedia(resourceManager_.get()); });
  // From here until step 18 or 19 opens a window there may be none at all; the hold() from
  // awakeFromNib keeps the program running meanwhile.
  runStep(17, "close splash", [this] { closeSplashScreen(); });
  runStep(18, "main toolbar", [&] {
    if (services_.defaults.boolValue("MainToolbarVisible")) later.openMainToolbar();
  });
  runStep(19, "startup action", [this] { runStartupAction(); });
  runStep(20, "launched", [this] {
    // Set before the kept command runs, so that a URL arriving during it is executed directly.
    // Kept instead, it would wait for a step that has already passed.
    hasLaunched_ = true;
    invokeLaunchUrl();
  });
  runStep(21, "web preferences", [&] { later.setWebViewsPrintBackgrounds(); });
}

void VAppController::runStartupAction() {
  // The text is matched exactly, down to the colon of "Load Workspace:". Any other value opens
  // nothing.
  const std::string action = services_.defaults.textValue("StartupAction");
  if (action == "Open Home Page") {
    services_.later.openHomePage();
  } else if (action == "Open My Library") {
    services_.later.openMyLibrary();
  } else if (action == "Load Workspace:") {
    services_.later.openDefaultWorkspace();
  }
}

// Guarded here because an activation calls it outside the numbered steps.
void VAppController::applicationOpenUntitledFile() { runGuarded([this] { runStartupAction(); }); }

// --- Splash ---

void VAppController::initializeSplashScreen() {
  if (g_logLevel > 1) logLine(kLogInfo, kStartup, "Splash screen starting.");
  const ui::Screen screen = mainScreen(services_.toolkit);
  ui::WindowOptions options;
  options.identifier = "splashWindow";
  options.title = kProductName;
  options.style = ui::WindowStyle::kBorderless;
  // Half of the space left over on each axis: a 1920 by 1080 screen gives x = (1920 - 673) * 0.5 =
  // 623.5 and y = (1080 - 408) * 0.5 = 336.
  options.frame = {(screen.frame.width - kSplashWidth) * 0.5, (screen.frame.height - kSplashHeight) * 0.5,
                   kSplashWidth, kSplashHeight};
  splashWindow_ = services_.toolkit.makeWindow(options);
  // The picture is the window: no background of its own, no shadow.
  splashWindow_->setClearBackground(true);
  std::string title = kProductName;
  // Without a version the title is the bare product name, with no trailing space.
  if (!services_.version.empty()) title += " " + services_.version;
  // The texts over the picture at their frames (origin bottom left), in
  // dark grey; the Mac's "Lucida Grande" and "Helvetica" become the
  // system's sans family where they are missing.
  auto text = [](const char* identifier, std::string content, platform::ViewRect frame, ui::TextStyle style) {
    ui::Layout label = ui::Layout::label(identifier, std::move(content));
    label.frame = frame;
    label.textStyle = std::move(style);
    return label;
  };
  ui::Layout image = ui::Layout::imageFile("splashImageView", services_.systemData / "Splash" / "Splash.png");
  image.frame = {0, 0, kSplashWidth, kSplashHeight};
  splashWindow_->setContent(ui::Layout::boxAtFrames(
      "splashContent", {kSplashWidth, kSplashHeight},
      {image, text("splashTitleText", title, {69, 167, 400, 18}, {"Lucida Grande", 13, true, kSplashTextColour}),
       text("splashStatusText", "", {69, 142, 535, 13}, {"Lucida Grande", 10, false, kSplashTextColour}),
       text("splashLegalText", kLegalNotice, {69, 65, 535, 42}, {"Helvetica", 11, false, kSplashTextColour})}));
}

void VAppController::setSplashStatusText(const std::string& text) {
  if (!splashWindow_ || !splashWindow_->isVisible()) return;
  // Found by the identifier given in initializeSplashScreen; if the two spellings differ, the
  // status text silently stays blank.
  if (ui::Control* field = splashWindow_->control("splashStatusText")) field->setText(text);
  // Redrawn at once: the steps keep the loop from doing it.
  services_.toolkit.loop().runFor(std::chrono::milliseconds(0));
}

// Called at step 17 and again by the destructor, so a splash that is already gone, or was never
// made, must be accepted.
void VAppController::closeSplashScreen() {
  if (!splashWindow_) return;
  splashWindow_->close();
  splashWindow_.reset();
}

void VAppController::playStartupSound() {
  if (!services_.defaults.boolValue("PlaySounds")) return;
  // A machine without sound is no fault worth more than a debug line.
  std::optional<std::string> failure = services_.toolkit.playSound("ApplicationOpened");
  if (failure && LogLevelEnabled(kLogDebug)) VLogMessage(kLogDebug, "Startup", "start-up sound: " + *failure);
}

// --- URL events ---

void VAppController::getUrl(std::string_view url) {
  // A URL that yields no command is dropped without a message.
  std::optional<shell::VVestamarParameters> command = commandOfUrl(url);
  if (!command) return;
  if (hasLaunched_) {
    executeExternal(*command);
  } else {
    // There is room for one command: a second URL before step 20 replaces the first.
    launchCommand_ = std::move(command);
  }
}

void VAppController::invokeLaunchUrl() {
  if (!launchCommand_) return;
  // Moved out and reset before it runs, so that it cannot run twice. The reset is needed because a
  // moved-from optional still counts as holding a value.
  const shell::VVestamarParameters command = std::move(*launchCommand_);
  launchCommand_.reset();
  executeExternal(command);
}

void VAppController::executeExternal(const shell::VVestamarParameters& command) {
  if (!executor_) return;
  runGuarded([&] { executor_->executeCommand(command); });
}

shell::CommandExecutor* VAppController::executor() { return executor_.get(); }
shell::AppController* VAppController::windows() { return registry_.get(); }

// --- Failures ---

void VAppController::runGuarded(const std::function<void()>& work) {
  // Control returns to the caller even after Quit, so a caller with more work to do has to look at
  // terminating_.
  try {
    work();
  } catch (...) {
    reportInternalError(std::current_exception());
  }
}

void VAppController::reportInternalError(std::exception_ptr error) {
  const ErrorReport report = describeError(error);
  // Logged before the alert opens, so the record exists even if the program ends while the alert
  // is waiting.
  logLine(kLogError, "Exception", report.name + ": " + report.reason);
  services_.toolkit.beep();
  ui::Alert alert;
  alert.identifier = "internalErrorAlert";
  alert.style = ui::Alert::Style::kCritical;
  alert.message = std::string(kProductName) + " Internal Error: " + report.name;
  alert.information =
      "Attempting to continue execution may leave the application in an unstable state.\n\n" + report.reason;
  alert.buttons = {{"Quit", "quitButton"}, {"Continue", "continueButton"}};
  // Quit must stay first in the button list, as the answer is told by position. terminating_ is
  // set as well as calling quit(), to stop the steps and commands that would follow.
  if (services_.toolkit.runAlert(alert, nullptr) == ui::kAlertFirstButton) {
    terminating_ = true;
    services_.toolkit.application().quit();
  }
}

// --- Termination ---

void VAppController::applicationWillTerminate() {
  // The flag is set before the work, so a second or nested call does nothing.
  if (terminated_) return;
  terminated_ = true;
  logLine(kLogNotice, "Shutdown", "Terminating application");
  // The logger closes last, so that what is released before it can still write to the log.
  services_.later.releaseApplicationObject();
  applicationLogging_.reset();
  logging_.closeLogger();
}

}  // namespace app
