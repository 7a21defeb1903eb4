// The delegate: registered defaults, the start-up sequence and its seams,
// URL events before and after launch, the internal-error alert and
// termination, over the recording toolkit.
#include "app/app_controller.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "app/engine_start_up.h"
#include "app/program.h"
#include "app/shell_parts.h"
#include "app_fixture.h"
#include "frontend/catalogue_stub.h"
#include "frontend/registry.h"
#include "platform/ui/callback_guard.h"
#include "reports/program_reports.h"
#include "shell/program_shell.h"
#include "support/captured_log.h"
#include "support/files.h"
#include "support/golden_text.h"

namespace app::testing {
namespace {

namespace fs = std::filesystem;
using vestamar::test::CapturedLog;

TEST_F(AppControllerTest, RegisteredDefaultsReadBack) {
  auto controller = makeController();
  struct BoolCase {
    const char* key;
    bool value;
  };
  const BoolCase bools[] = {
      {"LoggingEnabled", false},
      {"UseDefaultZoomOnlyWithResources", true},
      {"PlaySounds", true},
      {"AutomaticallyArrangeWindows", true},
      {"DoubleClickExecutesWordlink", true},
      {"ShowVisualCues", true},
      {"PrimaryTitlesOnly", true},
      {"IncludeFootnotesWhenCopying", true},
      {"AutomaticallyDownloadAlerts", true},
      {"DisplayGeneralNewsAlerts", true},
      {"DisplayNewProductsAlerts", true},
      {"DisplayNewReleasesAlerts", true},
      {"DisplayProductBetaAlerts", false},
      {"DisplayProductUpdatesAlerts", true},
      {"DisplayTechnicalNewsAlerts", true},
      {"DisplayUpdatedResourcesAlerts", true},
      {"MainToolbarVisible", false},
      {"com.vestamar.event.mouse.auto-context-info", false},
  };
  for (const BoolCase& c : bools) {
    // Registered as the texts "YES" and "NO", read as truth values.
    const auto stored = defaults.value(c.key);
    ASSERT_TRUE(stored) << c.key;
    ASSERT_NE(stored->get<std::string>(), nullptr) << c.key;
    EXPECT_EQ(*stored->get<std::string>(), c.value ? "YES" : "NO") << c.key;
    EXPECT_EQ(defaults.boolValue(c.key, !c.value), c.value) << c.key;
  }
  EXPECT_EQ(defaults.textValue("StartupAction"), "Open Home Page");
  EXPECT_EQ(defaults.textValue("DefaultZoom"), "100%");
  EXPECT_EQ(defaults.textValue("DefaultResourceFont"), "Times New Roman");
  EXPECT_DOUBLE_EQ(defaults.realValue("DefaultTOCFontSize"), 10.0);
  for (const char* unregistered : {"LoggingLevel", "LoggingInclude", "LoggingExclude", "MainToolbarPosition",
                                   "CitationStyle", "PreferredCommentary", "DefaultWorkspace"}) {
    EXPECT_FALSE(defaults.value(unregistered)) << unregistered;
  }
}

TEST_F(AppControllerTest, StartupRunsEveryStepInOrderAndLaunches) {
  CapturedLog log(2, CapturedLog::StandardError::kSwallow);
  auto controller = makeController();
  EXPECT_EQ(toolkit.application().run({"vestamar"}), 0);

  const std::vector<std::string> steps = traceLines("startup step ");
  ASSERT_EQ(steps.size(), 21u);
  for (int i = 0; i < 21; ++i) EXPECT_EQ(steps[i].rfind("startup step " + std::to_string(i + 1) + " ", 0), 0u);
  const std::vector<std::string> expected = {
      "registerUrlProtocols", "makeTipController", "loadRSSFeeds",          "makeApplicationObject",
      "makeWordLinkHandler",  "makeCollections",   "initializeMainToolbar", "initializeAboutWindow",
      "makeFavourites",       "makeWorkspaces",    "openHomePage",          "setWebViewsPrintBackgrounds"};
  EXPECT_EQ(later.calls, expected);  // the toolbar stays closed: MainToolbarVisible is NO
  EXPECT_TRUE(controller->hasLaunched());
  EXPECT_EQ(controller->splashWindow(), nullptr);
  // The splash, centred on the main screen's full frame, then closed.
  EXPECT_EQ(traceLines("splashWindow open")[0],
            "splashWindow open borderless frame {303.5 308 673 408} title \"Vestamar ZKT\"");
  EXPECT_EQ(traceLines("splashWindow close").size(), 1u);
  EXPECT_EQ(traceLines("sound ApplicationOpened").size(), 1u);
  // The cascade starts at the work area's top left.
  EXPECT_EQ(controller->windowCascadePoint().x, 0);
  EXPECT_EQ(controller->windowCascadePoint().y, 1000);

  const std::string text = log.text();
  EXPECT_EQ(count(text, "Application has finished starting up."), 1);
  EXPECT_EQ(count(text, "Initializing HVR resource display engine"), 1);
  EXPECT_EQ(count(text, "Terminating application"), 1);
  EXPECT_LT(text.find("Application has finished starting up."), text.find("Terminating application"));
}

// The splash is its picture with the texts over it at their frames (origin
// bottom left), in their fonts and dark grey, and no background of its own.
TEST_F(AppControllerTest, TheSplashLaysItsTextsOverItsPicture) {
  auto controller = makeController();
  toolkit.application().run({"vestamar"});
  const std::vector<std::string> expected = {
      "splashWindow   box splashContent at frames size 673x408",
      "splashWindow     image splashImageView at 0,0 673x408",
      "splashWindow     label splashTitleText \"Vestamar ZKT 1.0\" at 69,167 400x18 font \"Lucida Grande\" 13 bold "
      "#555555",
      "splashWindow     label splashStatusText at 69,142 535x13 font \"Lucida Grande\" 10 #555555",
      "splashWindow     label splashLegalText \"\u00A9 2026 The Vestamar authors. All rights reserved.\nVestamar and "
      "Vestamar ZKT are trademarks of their owners.\" at 69,65 535x42 font \"Helvetica\" 11 #555555",
  };
  for (const std::string& line : expected) EXPECT_EQ(traceLines(line).size(), 1u) << line;
  EXPECT_EQ(traceLines("splashWindow clear background").size(), 1u);
}

TEST_F(AppControllerTest, SoundsAndToolbarFollowTheirDefaults) {
  defaults.set("PlaySounds", "NO");
  defaults.set("MainToolbarVisible", "YES");
  auto controller = makeController();
  toolkit.application().run({"vestamar"});
  EXPECT_TRUE(traceLines("sound").empty());
  EXPECT_EQ(std::count(later.calls.begin(), later.calls.end(), "openMainToolbar"), 1);
}

// Where no sound device answers, the start-up goes on quietly: the reason is
// a debug line of the log, nothing at the levels a user runs with.
TEST_F(AppControllerTest, ASoundThatCannotPlayIsOnlyADebugLine) {
  toolkit.soundFailure = "no sound server answers and the kernel lists no sound card";
  CapturedLog log(3, CapturedLog::StandardError::kSwallow);
  auto controller = makeController();
  EXPECT_EQ(toolkit.application().run({"vestamar"}), 0);
  EXPECT_EQ(traceLines("sound ApplicationOpened").size(), 1u);
  const std::string text = log.text();
  const std::size_t line = text.find("start-up sound: no sound server answers");
  ASSERT_NE(line, std::string::npos) << text;
  const std::size_t start = text.rfind('\n', line);
  const std::string head = text.substr(start == std::string::npos ? 0 : start + 1, line - (start + 1));
  EXPECT_NE(head.find("DEBUG"), std::string::npos) << head;
  EXPECT_NE(head.find("Startup"), std::string::npos) << head;
}

TEST_F(AppControllerTest, EachStartupActionReachesItsOpenerAndNoOtherOpensAnything) {
  const struct {
    const char* action;
    const char* opener;  // null: none
  } cases[] = {
      {"Open Home Page", "openHomePage"},
      {"Open My Library", "openMyLibrary"},
      {"Load Workspace:", "openDefaultWorkspace"},
      {"open home page", nullptr},
      {"Load Workspace", nullptr},
      {"", nullptr},
      {"Open Home Page ", nullptr},
  };
  for (const auto& c : cases) {
    later.calls.clear();
    defaults.set("StartupAction", c.action);
    auto controller = makeController();
    controller->performStartupActions();
    std::vector<std::string> opened;
    for (const std::string& call : later.calls)
      if (call == "openHomePage" || call == "openMyLibrary" || call == "openDefaultWorkspace") opened.push_back(call);
    if (c.opener != nullptr) {
      EXPECT_EQ(opened, std::vector<std::string>{c.opener}) << '"' << c.action << '"';
    } else {
      EXPECT_TRUE(opened.empty()) << '"' << c.action << '"';
    }
  }
}

TEST_F(AppControllerTest, ReopeningRunsTheStartupActionAgainOnlyAfterLaunch) {
  auto controller = makeController();
  EXPECT_FALSE(controller->applicationShouldOpenUntitledFile());
  controller->applicationDidFinishLaunching();
  ASSERT_EQ(std::count(later.calls.begin(), later.calls.end(), "openHomePage"), 1);
  EXPECT_TRUE(controller->applicationShouldOpenUntitledFile());
  toolkit.application().onActivate();  // the user starts the program again
  EXPECT_EQ(std::count(later.calls.begin(), later.calls.end(), "openHomePage"), 2);
}

// --- URL events ---

TEST_F(AppControllerTest, UrlsBeforeLaunchRunOnceAfterTheStartupActionOnlyTheLater) {
  CapturedLog log(2, CapturedLog::StandardError::kSwallow);
  auto controller = makeController();
  std::string logAtHomePage;
  later.onHomePage = [&] { logAtHomePage = log.text(); };
  controller->getUrl("vestamarzkt:jump|res=FIRST");
  controller->getUrl("vestamarzkt:jump|res=SECOND");
  controller->applicationDidFinishLaunching();

  EXPECT_EQ(count(logAtHomePage, "Executing command"), 0);
  const std::string text = log.text();
  EXPECT_EQ(count(text, "Executing command: jump|res=FIRST"), 0);
  EXPECT_EQ(count(text, "Executing command: jump|res=SECOND"), 1);
  EXPECT_FALSE(controller->launchCommand());
}

TEST_F(AppControllerTest, AUrlStartsTheProgramWithoutAnActivationAndRunsAfterStartup) {
  CapturedLog log(2, CapturedLog::StandardError::kSwallow);
  auto controller = makeController();
  toolkit.application().run({"vestamar", "vestamarzkt://jump%7Cres=X"});
  EXPECT_TRUE(controller->hasLaunched());
  EXPECT_EQ(count(log.text(), "Executing command: jump|res=X"), 1);
}

TEST_F(AppControllerTest, UrlTableBeforeAndAfterLaunch) {
  const struct {
    const char* url;
    const char* runs;  // the command logged as executed; null: none
  } cases[] = {
      {"vestamarzkt://jump%7Cres=X", "jump|res=X"},  {"vestamarzkt:jump|res=X//", "jump|res=X"},
      {"vestamarzkt:\\\\jump|res=X", "jump|res=X"},  {"vestamarzkt:tip|type=html|text=a", nullptr},
      {"vestamarzkt:tip|type=HTML|text=a", nullptr}, {"vestamarzkt:info|type=Html", nullptr},
      {"vestamarzkt:popup|type=html", nullptr},      {"vestamarzkt:tip|type=text|text=a", "tip|type=text|text=a"},
      {"vestamarzkt:user|event=click", nullptr},     {"vestamarzkt:native|name=x", nullptr},
      {"vestamarzkt:jump|res=%ZZ", nullptr},
  };
  for (bool launched : {false, true}) {
    for (const auto& c : cases) {
      CapturedLog log(2, CapturedLog::StandardError::kSwallow);
      auto controller = makeController();
      if (launched) controller->applicationDidFinishLaunching();
      controller->getUrl(c.url);
      if (!launched) controller->applicationDidFinishLaunching();
      const std::string text = log.text();
      if (c.runs != nullptr) {
        EXPECT_EQ(count(text, std::string("Executing command: ") + c.runs), 1) << c.url << " launched " << launched;
      } else {
        EXPECT_EQ(count(text, "Executing command"), 0) << c.url << " launched " << launched;
      }
    }
  }
}

// --- The internal-error alert ---

// A catalogue whose look-up breaks: the jump command's look-up throws.
class BrokenCatalogue : public vestamar::test::CatalogueStub {
 public:
  shell::ResourceRef resourceForResourceID(const std::string&) const override {
    throw std::logic_error("catalogue broke");
  }
};

TEST_F(AppControllerTest, AThrowingCommandShowsTheAlertAndContinueGoesOn) {
  BrokenCatalogue broken;
  frontend::Registration<shell::ResourceManager> registered(broken);
  auto controller = makeController();
  controller->awakeFromNib();
  controller->applicationDidFinishLaunching();
  toolkit.clearTrace();
  toolkit.answerAlert("internalErrorAlert", "continueButton");
  controller->getUrl("vestamarzkt:jump|res=X");
  const std::vector<std::string> expected = {
      "beep", "alert internalErrorAlert \"Vestamar ZKT Internal Error: Exception\" -> continueButton"};
  EXPECT_EQ(toolkit.trace(), expected);
  EXPECT_FALSE(toolkit.fakeApplication().quitRequested());
  // Still working: the next URL runs.
  toolkit.answerAlert("internalErrorAlert", "continueButton");
  controller->getUrl("vestamarzkt:jump|res=Y");
  EXPECT_EQ(traceLines("alert internalErrorAlert").size(), 2u);
}

TEST_F(AppControllerTest, UrlEventsCannotOpenOtherAddressesOrReachTheAlert) {
  auto controller = makeController();
  controller->awakeFromNib();
  controller->applicationDidFinishLaunching();
  toolkit.clearTrace();
  CapturedLog log(kLogError, CapturedLog::StandardError::kSwallow);
  for (const char* url : {"vestamarzkt:menu|source=@popup|x=1|y=2", "vestamarzkt:web|url=file:///etc/passwd",
                          "vestamarzkt:web|url=javascript:alert(1)", "vestamarzkt:web|url=vestamarzkt:jump"}) {
    controller->getUrl(url);
  }
  EXPECT_TRUE(traceLines("alert").empty());
  EXPECT_TRUE(traceLines("beep").empty());
  EXPECT_TRUE(toolkit.openedAddresses().empty());
  controller->getUrl("vestamarzkt:web|url=https://example.org/news");
  EXPECT_EQ(toolkit.openedAddresses(), std::vector<std::string>{"https://example.org/news"});
}

TEST_F(AppControllerTest, QuitInTheAlertEndsThroughTermination) {
  CapturedLog log(2, CapturedLog::StandardError::kSwallow);
  later.throwOnHomePage = true;
  toolkit.answerAlert("internalErrorAlert", "quitButton");
  auto controller = makeController();
  toolkit.application().run({"vestamar"});
  EXPECT_TRUE(toolkit.fakeApplication().quitRequested());
  // The start-up step stopped, and nothing after it ran.
  EXPECT_FALSE(controller->hasLaunched());
  EXPECT_TRUE(traceLines("startup step 20").empty());
  const std::string text = log.text();
  EXPECT_EQ(count(text, "Exception: home page broke"), 1);
  EXPECT_EQ(count(text, "Application has finished starting up."), 0);
  EXPECT_EQ(count(text, "Terminating application"), 1);
}

TEST_F(AppControllerTest, ContinueAfterAFailedStepRunsTheRest) {
  later.throwOnHomePage = true;
  toolkit.answerAlert("internalErrorAlert", "continueButton");
  auto controller = makeController();
  toolkit.application().run({"vestamar"});
  EXPECT_TRUE(controller->hasLaunched());
  EXPECT_EQ(later.calls.back(), "setWebViewsPrintBackgrounds");
}

TEST_F(AppControllerTest, AnExceptionInAToolkitCallbackReachesTheAlert) {
  auto controller = makeController();
  controller->awakeFromNib();
  toolkit.answerAlert("internalErrorAlert", "continueButton");
  platform::ui::CallbackGuard::invoke([] { throw std::runtime_error("callback broke"); });
  EXPECT_EQ(traceLines("alert internalErrorAlert").size(), 1u);
}

// --- Engine system data ---

class EngineDataFixture : public AppControllerTest {
 protected:
  // A folder with the shipped files of these names.
  fs::path folderWith(const std::string& name, const std::vector<std::string>& files) {
    const fs::path folder = home.root() / name;
    fs::create_directories(folder);
    for (const std::string& file : files) fs::copy_file(platform::Folders::engineSystemData() / file, folder / file);
    return folder;
  }
};

TEST_F(EngineDataFixture, MissingSetsStopStartupWithTheirMessageThroughTheAlert) {
  const std::vector<std::string> maps = {"Default.VMP", "Synodal.VMP", "Default.BNM", "Default-Synodal.RCM"};
  const std::vector<std::string> languages = {"LANGUAGE.DAT", "langs.xml"};
  auto plus = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const struct {
    const char* name;
    std::vector<std::string> files;
    const char* before;
    const char* after;
  } cases[] = {
      {"no-schemes", plus(maps, languages), "Unable to read .VSR files files from ", " folder."},
      {"no-maps", plus({"BCV.VSR"}, languages), "Unable to read .VMP, .BNM and .RCM files from ", " folder."},
      {"no-languages", plus(maps, {"BCV.VSR"}), "Unable to read LANGUAGE.DAT from files from ", " folder."},
  };
  for (const auto& c : cases) {
    CapturedLog log(1, CapturedLog::StandardError::kSwallow);
    const fs::path folder = folderWith(c.name, c.files);
    toolkit.clearTrace();
    toolkit.answerAlert("internalErrorAlert", "continueButton");
    auto controller = makeController(folder);
    controller->performStartupActions();
    EXPECT_EQ(traceLines("alert internalErrorAlert").size(), 1u) << c.name;
    EXPECT_EQ(count(log.text(), std::string("InternalInconsistency: ") + c.before + folder.string() + c.after), 1)
        << c.name << "\n"
        << log.text();
  }
}

TEST_F(EngineDataFixture, TheShippedFolderLoads) { EXPECT_NO_THROW(VInitialize::initializeHVRResourceDisplayEngine()); }

// --- The headless program ---

TEST_F(AppControllerTest, HeadlessTraceMatchesItsGolden) {
  CapturedLog log(1, CapturedLog::StandardError::kSwallow);
  // The program's own later parts, shell and report windows, as main()
  // makes them: the start-up action opens the home page.
  ShellParts parts(toolkit, defaults, platform::Folders::systemData() / "MainToolbar");
  shell::ProgramShell programShell(toolkit);
  frontend::Registration<shell::Shell> shellRegistered(programShell);
  reports::ProgramReports reportWindows(toolkit, defaults, notifications);
  frontend::Registration<reports::Reports> reportsRegistered(reportWindows);
  const int status =
      runProgram("vestamar", ProgramOptions{true, false, {}, {}, {}, {}},
                 {toolkit, defaults, notifications, parts, [this](const std::string& line) { toolkit.record(line); }});
  EXPECT_EQ(status, 0);
  std::string trace;
  for (const std::string& line : toolkit.trace()) trace += line + "\n";
  const fs::path golden = fs::path(VESTAMAR_TEST_DATA_DIR).parent_path() / "app" / "golden" / "headless_startup.txt";
  EXPECT_EQ("", vestamar::test::GoldenTextMismatch(golden, trace));
  EXPECT_EQ(count(log.text(), "Application has finished starting up."), 1);
}

// The program's defaults tell the program's notification centre of their
// changes while the controller lives (My Library follows "PrimaryTitlesOnly"
// that way), and stop telling it once the controller is gone.
TEST_F(AppControllerTest, TheDefaultsPostTheirChangesWhileTheControllerLives) {
  int heard = 0;
  const platform::NotificationToken token = notifications.addObserver(
      platform::kUserDefaultsDidChangeNotification, std::nullopt, platform::NotificationDelivery::PostingThread,
      [&](const platform::Notification&) { ++heard; });
  auto controller = makeController();
  defaults.set("PrimaryTitlesOnly", platform::PropertyValue(std::string("NO")));
  EXPECT_EQ(heard, 1);
  defaults.set("PrimaryTitlesOnly", platform::PropertyValue(std::string("NO")));
  EXPECT_EQ(heard, 1) << "the same value is no change";
  controller.reset();
  defaults.set("PrimaryTitlesOnly", platform::PropertyValue(std::string("YES")));
  EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace app::testing
