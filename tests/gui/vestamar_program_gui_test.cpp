// The program under a real X server: its splash during start-up, the
// program itself taking a URL and commands from a second instance and
// ending on request, and ending when its last window closes.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "app/app_controller.h"
#include "app/later_parts.h"
#include "gui/gui_helpers.h"
#include "gui/x_bell_listener.h"
#include "kjvimport/kjv_oracle.h"
#include "kjvimport/sword_export.h"
#include "platform/folders.h"
#include "platform/notification_center.h"
#include "platform/ui/gtk/gtk_toolkit.h"
#include "platform/ui/toolkit.h"
#include "platform/user_defaults.h"
#include "platform/view/cairo/cairo_device.h"
#include "searchui/love_and_world_oracle.h"
#include "shell/favourites/favourites_file.h"
#include "shell/workspaces/workspace_file.h"
#include "support/common_components_home.h"
#include "support/fake_system_tree.h"
#include "support/files.h"
#include "support/golden_text.h"
#include "support/loopback_http_server.h"
#include "support/gui/golden.h"
#include "swordimport/lexicon_resource.h"
#include "swordimport/sample_company.h"
#include "swordimport/sample_datatypes.h"
#include "swordimport/sample_import.h"
#include "swordimport/sample_metadata.h"
#include "swordimport/sample_modules.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

fs::path artifacts() {
  const char* folder = g_getenv("VESTAMAR_GUI_ARTIFACTS");
  fs::path path = folder != nullptr ? fs::path(folder) : fs::temp_directory_path() / "vestamar-gui-artifacts";
  fs::create_directories(path);
  return path;
}

// The node where the "extents" helper puts it, as the screen shows it,
// against a golden.
void expectShownMatchesGolden(const std::string& extents, const std::string& golden) {
  int x = 0, y = 0, width = 0, height = 0;
  ASSERT_EQ(std::sscanf(extents.c_str(), "%d,%d %dx%d", &x, &y, &width, &height), 4) << extents;
  ASSERT_GT(width, 0);
  ASSERT_GT(height, 0);
  GdkPixbuf* view = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), x, y, width, height);
  ASSERT_NE(view, nullptr);
  cairo_surface_t* surface = gdk_cairo_surface_create_from_pixbuf(view, 1, nullptr);
  vestamar::gui::ExpectSurfaceMatchesGolden(surface, golden, vestamar::gui::Strictness::kWindow);
  cairo_surface_destroy(surface);
  g_object_unref(view);
}

std::string readText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A Bible of the library under test as OSIS, as the importer read it: the
// committed excerpt, or with VESTAMAR_SAMPLE_LIBRARY the whole module
// exported from its Debian package (sample_modules.h names both).
std::string LibraryOsis(const char* module, const char* excerpt) {
  std::string osis;
  if (g_getenv("VESTAMAR_SAMPLE_LIBRARY") != nullptr) {
    const vestamar::swordimport::SampleModule* sample = vestamar::swordimport::FindSampleModule(module);
    osis = vestamar::kjvimport::ExportOsis(vestamar::kjvimport::FindSwordModule(
        vestamar::kjvimport::kSystemSwordRoot, sample->abbreviation, sample->package));
  } else {
    osis = readText(fs::path(VESTAMAR_TEST_DATA_DIR) / excerpt);
  }
  vestamar::kjvimport::RepairDivineNameMarkers(osis);
  return osis;
}

// Start-up's splash, looked at while the collections step runs.
class SplashLooker : public app::LaterParts {
 public:
  explicit SplashLooker(app::VAppController*& controller, platform::ui::Toolkit& toolkit)
      : controller_(controller), toolkit_(toolkit) {}

  void makeCollections() override {
    platform::ui::Window* splash = controller_->splashWindow();
    if (splash == nullptr) return;
    // Let it be drawn.
    toolkit_.loop().runFor(300ms);
    frame = splash->frame();
    GdkWindow* root = gdk_get_default_root_window();
    if (GdkPixbuf* shot =
            gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root))) {
      saved = gdk_pixbuf_save(shot, (artifacts() / "vestamar-splash.png").c_str(), "png", nullptr, nullptr) != FALSE;
      g_object_unref(shot);
    }
    std::string output;
    if (vestamar::gui::RunHelperProcess({"find", std::to_string(getpid()), "splashWindow"}, output)) role = output;
    for (const char* text : {"splashTitleText", "splashStatusText", "splashLegalText"})
      boxes.push_back(vestamar::gui::AskHelper({"text-box", std::to_string(getpid()), text}));
    // Transparency is asked of the window (Xvfb has no compositor to show it).
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* at = toplevels; at != nullptr; at = at->next) {
      GtkWidget* window = GTK_WIDGET(at->data);
      if (vestamar::gui::FindById(window, "splashWindow") != window) continue;
      GdkVisual* rgba = gdk_screen_get_rgba_visual(gtk_widget_get_screen(window));
      clear = rgba != nullptr && gtk_widget_get_visual(window) == rgba && gtk_widget_get_app_paintable(window) &&
              !gtk_window_get_decorated(GTK_WINDOW(window));
    }
    g_list_free(toplevels);
  }
  void setWebViewsPrintBackgrounds() override { toolkit_.application().quit(); }

  platform::ViewRect frame;
  bool saved = false;
  std::string role;
  std::vector<std::string> boxes;  // "x,y wxh size weight" in the window
  bool clear = false;

 private:
  app::VAppController*& controller_;
  platform::ui::Toolkit& toolkit_;
};

TEST(VestamarGui, TheSplashIsCentredWhileStartupRunsAndKeptForReview) {
  ASSERT_TRUE(platform::ui::initializeGtk()) << "no display";
  platform::CairoDevice device;
  auto toolkit = platform::ui::makeGtkToolkit(device, "com.vestamar.GuiTestSplash");
  const fs::path home = fs::temp_directory_path() / ("vestamar-splash-" + std::to_string(getpid()));
  platform::UserDefaults defaults(home / "defaults.plist");
  defaults.set("PlaySounds", "NO");
  platform::NotificationCenter notifications;
  app::VAppController* controller = nullptr;
  SplashLooker looker(controller, *toolkit);
  app::VAppController delegate({*toolkit, defaults, notifications, looker, platform::Folders::engineSystemData(),
                                platform::Folders::systemData(), "1.0"});
  controller = &delegate;
  delegate.attach(toolkit->application());
  EXPECT_EQ(toolkit->application().run({"gui_tests"}), 0);
  fs::remove_all(home);

  EXPECT_TRUE(delegate.hasLaunched());
  EXPECT_EQ(delegate.splashWindow(), nullptr);
  // Centred on the 1280x1024 screen: ((1280 - 673) / 2, (1024 - 408) / 2).
  EXPECT_NEAR(looker.frame.x, 303.5, 1);
  EXPECT_NEAR(looker.frame.y, 308, 1);
  EXPECT_EQ(looker.frame.width, 673);
  EXPECT_EQ(looker.frame.height, 408);
  EXPECT_TRUE(looker.saved);
  EXPECT_EQ(looker.role, "frame\n");  // a top-level window
  // The texts at their frames over the picture (in the window's top-left
  // coordinates), in their sizes and weights. Their sizes of 13, 10 and 11
  // are pixels, as the frames are; AT-SPI tells them in whole typographic
  // points (13 px = 9.75 pt at 96 dpi).
  EXPECT_EQ(looker.boxes,
            (std::vector<std::string>{"69,223 400x18 9 700", "69,253 535x13 7 400", "69,301 535x42 8 400"}));
  EXPECT_TRUE(looker.clear) << "the splash asks for a visual with alpha and draws no background";
}

// The program as a user starts it, with logging on so that its log tells
// what it did.
class VestamarProgramGui : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::ui::initializeGtk()) << "no display";
    ASSERT_NE(g_getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "no session bus";
    home_ = fs::temp_directory_path() / ("vestamar-program-" + std::to_string(getpid()));
    fs::create_directories(home_ / "config");
    // The windows under test alone: the home page, every start's window,
    // has tests of its own (HomePageProgramGui), which start as a user does.
    std::ofstream(home_ / "config" / "defaults.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>LoggingEnabled</key><string>YES</string><key>PlaySounds</key><string>NO</string>"
           "<key>StartupAction</key><string>Do Nothing</string></dict></plist>\n";
    environment_ = g_get_environ();
    for (const auto& [name, folder] : {std::pair{"VESTAMAR_CONFIG", "config"}, std::pair{"VESTAMAR_LOG", "log"},
                                       std::pair{"VESTAMAR_CACHE", "cache"}, std::pair{"VESTAMAR_USER_DATA", "data"}}) {
      environment_ = g_environ_setenv(environment_, name, (home_ / folder).c_str(), TRUE);
    }
    // A home of its own: whatever the program writes for its user lands in
    // the scratch folder, never in the home of whoever runs the tests.
    fs::create_directories(home_ / "home");
    environment_ = g_environ_setenv(environment_, "HOME", (home_ / "home").c_str(), TRUE);
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "VESTAMAR_DATA"})
      environment_ = g_environ_unsetenv(environment_, name);
  }
  void TearDown() override {
    // A program a failed assertion left running would answer for the next
    // test's program (a second instance hands over and ends), so every one
    // still running ends here.
    for (const GPid child : children_) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
    }
    g_strfreev(environment_);
    if (!home_.empty()) fs::remove_all(home_);
  }

  std::string log() const { return readText(home_ / "log" / "VestamarZKT.log"); }
  // A data root with the KJV excerpt as "SAMPLE:KJV", the WEB excerpt as
  // "SAMPLE:WEB" and Strong's Greek as "SAMPLE:StrongsGreek", as
  // scripts/run makes the sample library; the program started next finds it.
  void useSampleLibrary() {
    const fs::path library = home_ / "sample-library";
    std::ostringstream importLog;
    for (const auto& [module, exported] :
         {std::pair{"KJV", "kjv/excerpt.osis.xml"}, std::pair{"WEB", "sword/web_excerpt.osis.xml"},
          std::pair{"StrongsGreek", "sword/strongs_greek_excerpt.imp"}}) {
      vestamar::swordimport::SampleImportOptions options;
      options.exportFile = fs::path(VESTAMAR_TEST_DATA_DIR) / exported;
      vestamar::swordimport::ImportSample(*vestamar::swordimport::FindSampleModule(module),
                                          library / "Resources" / (std::string(module) + ".qelhvr"), options,
                                          importLog);
    }
    vestamar::swordimport::WriteSampleDataTypes(library, importLog);
    // The library system's feature lists, as scripts/run copies them: the
    // librarian and the searches open resources through them.
    vestamar::test::InstallShippedFeatureLists(library);
    environment_ = g_environ_setenv(environment_, "VESTAMAR_DATA", library.c_str(), TRUE);
  }
  // ./scripts/run's whole sample library when VESTAMAR_SAMPLE_LIBRARY names
  // it (label "sample"), else the committed excerpts as useSampleLibrary()
  // imports them. Answers whether it is the whole library.
  bool useWholeOrExcerptLibrary() {
    const char* whole = g_getenv("VESTAMAR_SAMPLE_LIBRARY");
    if (whole == nullptr) {
      useSampleLibrary();
      return false;
    }
    EXPECT_TRUE(fs::is_directory(whole)) << whole;
    environment_ = g_environ_setenv(environment_, "VESTAMAR_DATA", whole, TRUE);
    return true;
  }
  static std::string ask(const std::vector<std::string>& arguments) {
    std::string output;
    if (!vestamar::gui::RunHelperProcess(arguments, output)) return "failed";
    if (!output.empty() && output.back() == '\n') output.pop_back();
    return output;
  }
  bool waitForLog(const std::string& text, std::chrono::seconds limit = 60s) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      if (log().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
  GPid spawn(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), VESTAMAR_PROGRAM);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    GPid pid = 0;
    GError* error = nullptr;
    // Started by posix_spawn, not fork (see RunHelperProcess).
    const auto flags = static_cast<GSpawnFlags>(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_LEAVE_DESCRIPTORS_OPEN);
    if (!g_spawn_async(nullptr, argv.data(), environment_, flags, nullptr, nullptr, &pid, &error)) {
      ADD_FAILURE() << error->message;
      g_clear_error(&error);
    } else {
      children_.push_back(pid);
    }
    return pid;
  }
  // The exit status, or -1 when it did not end normally in time.
  int waitForExit(GPid pid, std::chrono::seconds limit = 30s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() < deadline) {
      ended = waitpid(pid, &status, WNOHANG) == pid;
      if (!ended) std::this_thread::sleep_for(20ms);
    }
    if (!ended) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
    std::erase(children_, pid);
    return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path home_;
  gchar** environment_ = nullptr;
  std::vector<GPid> children_;  // spawned and not yet reaped
};

TEST_F(VestamarProgramGui, StartsTakesAUrlFromASecondInstanceAndEndsCleanly) {
  const GPid first = spawn({});
  ASSERT_TRUE(waitForLog("Application has finished starting up.")) << log();

  std::string found;
  ASSERT_TRUE(vestamar::gui::RunHelperProcess({"application", std::to_string(first)}, found));
  EXPECT_EQ(found, "found\n");

  const GPid second = spawn({"--url", "vestamarzkt:jump|res=X"});
  EXPECT_EQ(waitForExit(second), 0);
  EXPECT_TRUE(waitForLog("Executing command: jump|res=X", 20s)) << log();

  kill(first, SIGTERM);
  EXPECT_EQ(waitForExit(first), 0);
  EXPECT_NE(log().find("Terminating application"), std::string::npos) << log();
}

// A second instance with commands hands them to the one running, as a link
// from another program would, and ends with 0; one the running instance
// would refuse from outside is reported and ends the second with 1. Closing
// the last window then ends the program normally.
TEST_F(VestamarProgramGui, CommandsOfASecondInstanceReachTheFirstAndTheLastWindowEndsIt) {
  useSampleLibrary();
  const GPid first = spawn({"--exec", "jump|res=SAMPLE:KJV|ref=bible.64.3.16"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.")) << log();
  const std::string pid = std::to_string(first);
  ASSERT_EQ(ask({"find", pid, "textView"}), "text") << log();  // the text view is a text to screen readers
  // Web views start their process with their first page: a reading window
  // shows none, so no web process runs yet.
  EXPECT_TRUE(vestamar::gui::WebProcessesOf(first).empty());

  const GPid second = spawn({"--exec", "jump|res=SAMPLE:KJV|ref=bible.1.1.1"});
  EXPECT_EQ(waitForExit(second), 0);
  EXPECT_TRUE(waitForLog("Executing command: jump|res=SAMPLE:KJV|ref=bible.1.1.1", 20s)) << log();

  const GPid refused = spawn({"--exec", "click|x=1"});
  EXPECT_EQ(waitForExit(refused), 1);
  EXPECT_EQ(log().find("click|x=1"), std::string::npos) << log();

  // File > Close Window on the only window: the program ends by itself.
  ASSERT_EQ(ask({"click", pid, "King James Version", "File"}), "done");
  ASSERT_EQ(ask({"click", pid, "King James Version", "Close"}), "done");
  EXPECT_EQ(waitForExit(first), 0);
  EXPECT_NE(log().find("Terminating application"), std::string::npos) << log();
}

// The Strong's Greek window's reference box takes the number as a reader
// types it ("G26"), goes to that entry and shows it as the dictionary's own
// heading does ("G0026"); nothing the program wrote for its user lands
// outside the scratch home and the profile the variables name.
TEST_F(VestamarProgramGui, TheStrongsGreekWindowTakesANumberAsReadersTypeIt) {
  useSampleLibrary();
  const GPid program = spawn({"--exec", "jump|res=SAMPLE:StrongsGreek|ref=strongs+g.25"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.")) << log();
  const std::string pid = std::to_string(program);
  const char* title = "Strong's Greek Dictionary";
  const auto boxShows = [&](const std::string& expected) {
    std::string shown;
    for (int i = 0; i < 100 && shown != expected; ++i) {
      shown = ask({"text-in", pid, title, "passageText1"});
      if (shown != expected) std::this_thread::sleep_for(100ms);
    }
    return shown;
  };
  EXPECT_EQ(boxShows("G0025"), "G0025") << log();
  ASSERT_EQ(ask({"enter", pid, title, "passageText1", "G26"}), "done");
  EXPECT_EQ(boxShows("G0026"), "G0026") << log();
  const std::string text = ask({"text", pid, "textView", "1"});
  EXPECT_NE(text.find("ἀγάπη"), std::string::npos) << text;
  EXPECT_EQ(log().find("unable to parse"), std::string::npos) << log();

  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);
  // The toolkit may keep its own files in the home; ours are all in the
  // profile's folders.
  for (const auto& entry : fs::recursive_directory_iterator(home_ / "home")) {
    std::string path = entry.path().lexically_relative(home_).string();
    for (char& c : path) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(path.find("vestamar"), std::string::npos) << "written in the home folder: " << path;
  }
}

TEST_F(VestamarProgramGui, VersionAndUsage) {
  const struct {
    const char* argument;
    const char* start;
    int status;
  } cases[] = {{"--version", "vestamar ", 0}, {"--help", "usage: vestamar", 0}, {"--nonsense", "", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    gchar* out = nullptr;
    gint status = 0;
    std::vector<std::string> arguments{VESTAMAR_PROGRAM, c.argument};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    ASSERT_TRUE(g_spawn_sync(nullptr, argv.data(), environment_, G_SPAWN_DEFAULT, nullptr, nullptr, &out, nullptr,
                             &status, nullptr));
    const std::string text = out != nullptr ? out : "";
    g_free(out);
    EXPECT_EQ(text.rfind(c.start, 0), 0u) << text;
    EXPECT_TRUE(g_spawn_check_wait_status(status, nullptr) == (c.status == 0));
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), c.status);
    }
  }
}

// The status command writes the KJV window's status line, from the
// program's own command line and from a second instance alike.
TEST_F(VestamarProgramGui, TheStatusCommandWritesTheWindowsStatusLine) {
  useSampleLibrary();
  // The pointer leaving the text clears the status line: it waits in a
  // corner, away from where the window opens.
  ASSERT_EQ(ask({"mouse", "5,5"}), "done");
  const GPid program =
      spawn({"--exec", "jump|res=SAMPLE:KJV|ref=bible.64.3.16", "--exec", "status|type=text|data=Hello"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.")) << log();
  const std::string pid = std::to_string(program);
  const auto statusShows = [&](const std::string& expected) {
    std::string shown;
    for (int i = 0; i < 100 && shown != expected; ++i) {
      shown = ask({"text-in", pid, "King James Version", "statusTextView"});
      if (shown != expected) std::this_thread::sleep_for(100ms);
    }
    return shown;
  };
  EXPECT_EQ(statusShows("Hello"), "Hello") << log();
  const GPid second = spawn({"--exec", "status|type=text|data=Good bye"});
  EXPECT_EQ(waitForExit(second), 0);
  EXPECT_EQ(statusShows("Good bye"), "Good bye") << log();
  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);
}

// Control with the arrow keys in a Bible's text moves the window to the
// same verse in the next or previous Bible of the library; Tab puts the
// cursor in the reference box.
TEST_F(VestamarProgramGui, ControlArrowsMoveAmongTheBiblesAndTabTakesTheReferenceBox) {
  useSampleLibrary();
  const GPid program = spawn({"--exec", "jump|res=SAMPLE:KJV|ref=bible.64.3.16"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.")) << log();
  const std::string pid = std::to_string(program);
  // The window of that title is the program's (AT-SPI reads the title).
  const auto showing = [&](const std::string& title) {
    for (int i = 0; i < 100; ++i) {
      if (ask({"active", pid, title}) != "-") return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  };
  ASSERT_TRUE(showing("King James Version")) << log();

  ASSERT_EQ(ask({"keys", pid, "King James Version", "textView", "C-Right"}), "done");
  ASSERT_TRUE(showing("World English Bible")) << log();
  EXPECT_EQ(ask({"text-in", pid, "World English Bible", "passageText1"}), "John 3:16");
  EXPECT_NE(log().find("Opening resource for display: SAMPLE:WEB"), std::string::npos) << log();
  GdkWindow* root = gdk_get_default_root_window();
  if (GdkPixbuf* shot =
          gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root))) {
    EXPECT_TRUE(gdk_pixbuf_save(shot, (artifacts() / "vestamar-next-bible.png").c_str(), "png", nullptr, nullptr));
    g_object_unref(shot);
  }
  // The engine view as the screen shows it, once the jump's cue has faded.
  std::this_thread::sleep_for(1500ms);
  expectShownMatchesGolden(ask({"extents", pid, "textView"}), "vestamar_next_bible_web_john_3_16");

  ASSERT_EQ(ask({"keys", pid, "World English Bible", "textView", "C-Left"}), "done");
  ASSERT_TRUE(showing("King James Version")) << log();
  EXPECT_EQ(ask({"text-in", pid, "King James Version", "passageText1"}), "John 3:16");

  EXPECT_EQ(ask({"focused", pid, "King James Version", "passageText1"}), "unfocused");
  ASSERT_EQ(ask({"keys", pid, "King James Version", "textView", "Tab"}), "done");
  std::string focus;
  for (int i = 0; i < 50 && focus != "focused"; ++i) {
    focus = ask({"focused", pid, "King James Version", "passageText1"});
    if (focus != "focused") std::this_thread::sleep_for(100ms);
  }
  EXPECT_EQ(focus, "focused") << log();
  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);
}

TEST_F(VestamarProgramGui, AWordLinkThatFoundNothingShowsItsTip) {
  useSampleLibrary();
  const GPid program = spawn({"--exec", "tip|name=WordLinkFailed|ref=bible.64.3.16"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.")) << log();
  // The tips panel, titled "Tip", as a screen reader reads it.
  std::string text;
  for (int i = 0; i < 50; ++i) {
    text = vestamar::gui::AskHelper({"text-in", std::to_string(program), "Tip", "bodyText"});
    if (text.rfind("The system", 0) == 0) break;
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_EQ(text.rfind("The system was unable to find an appropriate WordLink destination for ", 0), 0u) << text;
  const std::size_t library = text.find(".\nSearch my library for ");
  const std::size_t web = text.find("\nSearch the Internet for ");
  EXPECT_NE(library, std::string::npos) << text;
  EXPECT_NE(web, std::string::npos) << text;
  EXPECT_LT(library, web);
  // The reference in its three parts as the library's Bible data type
  // renders it.
  EXPECT_EQ(text,
            "The system was unable to find an appropriate WordLink destination for John 3:16.\n"
            "Search my library for John 3:16\nSearch the Internet for John 3:16");
  EXPECT_EQ(vestamar::gui::AskHelper({"checked", std::to_string(program), "Tip", "showInFutureCheckbox"}), "checked");
  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);
}

// Where a node of the program lies on the screen and its states, as the
// "extents" helper prints them.
struct Extents {
  int x = 0, y = 0, width = 0, height = 0;
  bool showing = false;
  bool active = false;
};
std::optional<Extents> parseExtents(const std::string& line) {
  Extents e;
  char showing[16] = {0}, active[16] = {0};
  if (std::sscanf(line.c_str(), "%d,%d %dx%d %15s %15s", &e.x, &e.y, &e.width, &e.height, showing, active) != 6)
    return std::nullopt;
  e.showing = std::string(showing) == "showing";
  e.active = std::string(active) == "active";
  return e;
}

// The part of the screen where the node lies, kept for review.
void saveScreen(const Extents& where, const std::string& name) {
  GdkWindow* root = gdk_get_default_root_window();
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(root, std::max(0, where.x - 20), std::max(0, where.y - 20),
                                               where.width + 40, where.height + 40);
  ASSERT_NE(shot, nullptr);
  gdk_pixbuf_save(shot, (artifacts() / name).c_str(), "png", nullptr, nullptr);
  g_object_unref(shot);
}

// The node once it shows (20 s at most, unless told).
std::optional<Extents> waitShowing(const std::string& pid, const std::string& id,
                                   std::chrono::milliseconds limit = 20s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    std::optional<Extents> found = parseExtents(vestamar::gui::AskHelper({"extents", pid, id}));
    if (found && found->showing && found->width > 1 && found->height > 1) return found;
    std::this_thread::sleep_for(100ms);
  }
  return std::nullopt;
}

// The text of the page a window shows once it starts with `start` (20 s at
// most).
std::string waitPageText(const std::string& pid, const std::string& window, const std::string& start) {
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  std::string text;
  while (std::chrono::steady_clock::now() < deadline) {
    text = vestamar::gui::AskHelper({"page-text", pid, window});
    if (text.rfind(start, 0) == 0) break;
    std::this_thread::sleep_for(100ms);
  }
  return text;
}

// A tip at a point of the screen: the tip window shows there without taking
// the keyboard, its page reads the reference as readers write it, and the
// window is as tall as that text.
TEST_F(VestamarProgramGui, ATipShowsTheReferenceAtItsPointSizedToItsText) {
  useSampleLibrary();
  const GPid program = spawn({"--exec", "jump|res=SAMPLE:KJV|ref=bible.1.1.1"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.")) << log();
  const std::string pid = std::to_string(program);
  // The pointer leaving the text puts a tip away: it waits outside the
  // window, where the window may have opened under it.
  ASSERT_EQ(ask({"mouse", "5,5"}), "done");
  EXPECT_EQ(waitForExit(spawn({"--exec", "tip|ref=bible.64.3.16|x=300|y=500"})), 0);
  const std::optional<Extents> tip = waitShowing(pid, "tipWindow");
  ASSERT_TRUE(tip) << ask({"windows", pid}) << "\n" << vestamar::gui::AskHelper({"extents", pid, "tipWindow"});
  EXPECT_FALSE(tip->active);
  // At the point: its left edge, and its bottom edge (the point is in
  // bottom-left screen coordinates on the 1024 points high screen).
  EXPECT_EQ(tip->x, 300);
  EXPECT_EQ(tip->y + tip->height, 1024 - 500);
  EXPECT_EQ(waitPageText(pid, "tipWindow", "John"), "John 3:16");
  // The window as it stands once the page fitted it.
  const std::optional<Extents> fitted = waitShowing(pid, "tipWindow");
  ASSERT_TRUE(fitted);
  int x = 0, y = 0, width = 0, height = 0;
  ASSERT_EQ(std::sscanf(vestamar::gui::AskHelper({"page-box", pid, "tipWindow"}).c_str(), "%d,%d %dx%d", &x, &y, &width,
                        &height),
            4);
  // The text and the page's margin of 6 points around it.
  EXPECT_NEAR(fitted->height, height + 12, 2);
  // As wide as the text, the KJV's cover beside it and the margins: far
  // narrower than the first frame.
  EXPECT_GE(fitted->width, width + 12);
  EXPECT_LT(fitted->width, 200);
  EXPECT_EQ(fitted->y + fitted->height, 1024 - 500);
  EXPECT_EQ(ask({"active", pid, "King James Version"}), "active");
  saveScreen(*fitted, "tip-window.png");
  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);
}

// The pop-up of a jump shows the reference and the resource's title; its
// "Open" link runs the jump, which takes the KJV window there.
TEST_F(VestamarProgramGui, APopUpShowsTheReferenceAndItsOpenLinkJumpsThere) {
  useSampleLibrary();
  const GPid program = spawn({"--exec", "jump|res=SAMPLE:KJV|ref=bible.1.1.1", "--exec",
                              "popup|type=jump|res=SAMPLE:KJV|ref=bible.64.3.16|x=300|y=500"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.")) << log();
  const std::string pid = std::to_string(program);
  const std::optional<Extents> popup = waitShowing(pid, "popupWindow");
  ASSERT_TRUE(popup) << log();
  EXPECT_EQ(waitPageText(pid, "popupWindow", "John"), "John 3:16\nKing James Version\nOpen");
  saveScreen(*popup, "popup-window.png");
  ASSERT_EQ(ask({"click-link", pid, "popupWindow"}), "done");
  EXPECT_TRUE(waitForLog("Executing command: jump|type=jump|res=SAMPLE:KJV|ref=bible.64.3.16", 20s)) << log();
  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);
}

// Whether the process has a library whose file name starts with `name`
// mapped.
bool mapsLibrary(GPid pid, const std::string& name) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  for (std::string line; std::getline(maps, line);) {
    const std::size_t slash = line.rfind('/');
    if (slash != std::string::npos && line.compare(slash + 1, name.size(), name) == 0) return true;
  }
  return false;
}

// Library > Information Window shows the panel; an info command with a
// reference then changes what its page says. WebKit is loaded with that
// first web view, not before.
TEST_F(VestamarProgramGui, TheInformationWindowOpensFromTheMenuAndFollowsInfoCommands) {
  useSampleLibrary();
  const GPid program = spawn({"--exec", "jump|res=SAMPLE:KJV|ref=bible.1.1.1"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.")) << log();
  const std::string pid = std::to_string(program);
  // Once its window is made: a reading window alone loads no WebKit.
  ASSERT_TRUE(waitForLog("Added window controller: window1")) << log();
  EXPECT_FALSE(mapsLibrary(program, "libwebkit2gtk")) << "a reading window alone loads no WebKit";
  ASSERT_EQ(ask({"click", pid, "King James Version", "Library"}), "done");
  ASSERT_EQ(ask({"click-popup", pid, "InformationWindow"}), "done");
  const std::optional<Extents> panel = waitShowing(pid, "informationWindow");
  ASSERT_TRUE(panel) << log();
  EXPECT_EQ(waitPageText(pid, "informationWindow", "Point"),
            "Point at a reference in a resource window to see it here.");
  EXPECT_TRUE(mapsLibrary(program, "libwebkit2gtk"));
  const GPid second = spawn({"--exec", "info|ref=bible.64.3.16|res=SAMPLE:KJV"});
  EXPECT_EQ(waitForExit(second), 0);
  EXPECT_EQ(waitPageText(pid, "informationWindow", "John"), "John 3:16\nKing James Version");
  saveScreen(*panel, "information-window.png");
  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);
}

// A jump to a resource the library lacks opens a resource window whose page
// says so, naming the resource, with a way to more information.
TEST_F(VestamarProgramGui, AJumpToAResourceTheLibraryLacksShowsAPageThatSaysSo) {
  useSampleLibrary();
  const GPid program = spawn({"--exec", "jump|res=NOSUCH:THING"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.")) << log();
  const std::string pid = std::to_string(program);
  const std::optional<Extents> window = waitShowing(pid, "resourceWindow");
  ASSERT_TRUE(window) << log();
  const std::string text = waitPageText(pid, "resourceWindow", "NOSUCH:THING");
  EXPECT_EQ(text.rfind("NOSUCH:THING", 0), 0u) << text;
  EXPECT_NE(text.find("The resource NOSUCH:THING is not in your library."), std::string::npos) << text;
  EXPECT_NE(text.find("More information"), std::string::npos) << text;
  saveScreen(*window, "substitute-unknown-resource.png");
  // "More information…" opens About Resource for it, which says the same.
  ASSERT_EQ(ask({"click-link", pid, "resourceWindow"}), "done");
  const std::optional<Extents> about = waitShowing(pid, "reportWindow");
  ASSERT_TRUE(about) << log();
  const std::string aboutText = waitPageText(pid, "reportWindow", "NOSUCH:THING");
  EXPECT_NE(aboutText.find("The resource NOSUCH:THING is not in your library."), std::string::npos) << aboutText;
  saveScreen(*about, "about-unknown-resource.png");
  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);
}

// The text of a window's node once it reads `expected` (20 s at most); what
// it read last otherwise.
std::string waitTextIn(const std::string& pid, const std::string& title, const std::string& id,
                       const std::string& expected) {
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  std::string text;
  while (std::chrono::steady_clock::now() < deadline) {
    text = vestamar::gui::AskHelper({"text-in", pid, title, id});
    if (text == expected) break;
    std::this_thread::sleep_for(100ms);
  }
  return text;
}

// The data type tester over the sample library's data types: chosen from the
// Help menu, it parses what the user types into its fields and, on its
// render tab, renders a reference in the style the pop-up shows.
TEST_F(VestamarProgramGui, TheDataTypeTesterParsesAndRendersTheSampleLibrarysReferences) {
  useSampleLibrary();
  const GPid program = spawn({"--exec", "jump|res=SAMPLE:KJV|ref=bible.1.1.1"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.")) << log();
  const std::string pid = std::to_string(program);
  ASSERT_EQ(ask({"click", pid, "King James Version", "Help"}), "done");
  ASSERT_EQ(ask({"click-popup", pid, "DataTypeTester"}), "done");
  const std::optional<Extents> tester = waitShowing(pid, "tabView");
  ASSERT_TRUE(tester) << log();

  const char* title = "Data Type Tester";
  EXPECT_EQ(ask({"enter", pid, title, "parseString", "John 3:16"}), "done");
  EXPECT_EQ(ask({"enter", pid, title, "parseDataType", "bible"}), "done");
  EXPECT_EQ(ask({"enter", pid, title, "parseLang", "en"}), "done");  // Return parses
  EXPECT_EQ(waitTextIn(pid, title, "parseResult", "bible.64.3.16"), "bible.64.3.16") << log();
  EXPECT_NE(ask({"text-in", pid, title, "parseScore"}), "");
  saveScreen(*tester, "data-type-tester-parse.png");

  // Control-Page Down shows the render tab, as in any GTK notebook.
  ASSERT_EQ(ask({"keys", pid, title, "parseLang", "C-Page_Down"}), "done");
  ASSERT_TRUE(waitShowing(pid, "renderReference")) << "the render tab shows";
  EXPECT_EQ(ask({"enter", pid, title, "renderReference", "bible.64.3.16"}), "done");
  EXPECT_EQ(ask({"enter", pid, title, "renderLang", "en"}), "done");  // Return renders
  EXPECT_EQ(waitTextIn(pid, title, "renderResult", "John 3:16"), "John 3:16") << log();
  saveScreen(*tester, "data-type-tester-render.png");
  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);
}

// The answer of a helper request once it is `expected` (20 s at most); what
// it answered last otherwise.
std::string waitAnswer(const std::vector<std::string>& request, const std::string& expected) {
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  std::string answer;
  while (std::chrono::steady_clock::now() < deadline) {
    answer = vestamar::gui::AskHelper(request);
    if (answer == expected) break;
    std::this_thread::sleep_for(100ms);
  }
  return answer;
}

// A workspace as a reader keeps one: the KJV and the WEB side by side in
// link set A, the WEB in front (the start-up workspace), saved through
// File ▸ Save Workspace… under a name of its own; the windows closed and
// another opened; then File ▸ Open Recent Workspace brings both back at
// their frames, still linked, the WEB in front, and only them.
TEST_F(VestamarProgramGui, AWorkspaceSavedFromTheFileMenuComesBackFromTheRecentMenu) {
  useSampleLibrary();
  const fs::path workspaces = home_ / "data" / "Workspaces";
  fs::create_directories(workspaces);
  // Frames in the screen's bottom-left coordinates, front window first.
  std::ofstream(workspaces / "Start.qelmwk")
      << shell::workspaceFileText({{{"Type", "resource"},
                                    {"LinkCommand", "jump|res=SAMPLE:WEB|ref=bible.64.3.16"},
                                    {"LinkSetKey", "A"},
                                    {"ActiveIndexSetKey", "bible"},
                                    {"OriginX", "660"},
                                    {"OriginY", "100"},
                                    {"Width", "600"},
                                    {"Height", "700"}},
                                   {{"Type", "resource"},
                                    {"LinkCommand", "jump|res=SAMPLE:KJV|ref=bible.64.3.16"},
                                    {"LinkSetKey", "A"},
                                    {"ActiveIndexSetKey", "bible"},
                                    {"OriginX", "20"},
                                    {"OriginY", "100"},
                                    {"Width", "600"},
                                    {"Height", "700"}}});
  std::ofstream(home_ / "config" / "defaults.plist")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
         "<key>LoggingEnabled</key><string>YES</string><key>PlaySounds</key><string>NO</string>"
         "<key>StartupAction</key><string>Load Workspace:</string>"
         "<key>DefaultWorkspace</key><string>Start</string></dict></plist>\n";
  const GPid program = spawn({});
  ASSERT_TRUE(waitForLog("Application has finished starting up.")) << log();
  const std::string pid = std::to_string(program);
  const char* kjv = "King James Version";
  const char* web = "World English Bible";
  ASSERT_EQ(waitAnswer({"active", pid, web}, "active"), "active") << log();
  ASSERT_EQ(waitAnswer({"active", pid, kjv}, "inactive"), "inactive") << log();
  const std::string kjvFrame = ask({"frame", pid, kjv});
  const std::string webFrame = ask({"frame", pid, web});
  int x = 0, y = 0, width = 0, height = 0;
  ASSERT_EQ(std::sscanf(kjvFrame.c_str(), "%d,%d %dx%d", &x, &y, &width, &height), 4) << kjvFrame;
  EXPECT_EQ(x, 20) << kjvFrame;
  EXPECT_EQ(y + height, 1024 - 100) << kjvFrame;

  // Control-S, the name typed, Return: the Save dialog writes the file.
  ASSERT_EQ(ask({"keys", pid, web, "textView", "C-s"}), "done");
  ASSERT_EQ(waitAnswer({"active", pid, "Save Workspace"}, "active"), "active") << log();
  ASSERT_EQ(ask({"enter", pid, "Save Workspace", "workspaceSaveNameTextField", "Romans study"}), "done");
  const fs::path saved = workspaces / "Romans study.qelmwk";
  for (int i = 0; i < 100 && !fs::exists(saved); ++i) std::this_thread::sleep_for(100ms);
  ASSERT_TRUE(fs::exists(saved)) << log();
  EXPECT_EQ(waitAnswer({"active", pid, "Save Workspace"}, "-"), "-");

  // Another window, then the two closed with Control-W.
  const GPid second = spawn({"--exec", "jump|res=SAMPLE:StrongsGreek|ref=strongs+g.25"});
  EXPECT_EQ(waitForExit(second), 0);
  const char* greek = "Strong's Greek Dictionary";
  for (int i = 0; i < 200 && ask({"active", pid, greek}) == "-"; ++i) std::this_thread::sleep_for(100ms);
  ASSERT_NE(ask({"active", pid, greek}), "-") << log();
  ASSERT_EQ(ask({"keys", pid, web, "textView", "C-w"}), "done");
  ASSERT_EQ(waitAnswer({"active", pid, web}, "-"), "-");
  ASSERT_EQ(ask({"keys", pid, kjv, "textView", "C-w"}), "done");
  ASSERT_EQ(waitAnswer({"active", pid, kjv}, "-"), "-");

  // File ▸ Open Recent Workspace ▸ Romans study.
  ASSERT_EQ(ask({"click", pid, greek, "File"}), "done");
  ASSERT_EQ(ask({"click", pid, greek, "RecentWorkspaces"}), "done");
  ASSERT_EQ(ask({"click", pid, greek, "RecentWorkspace0"}), "done");
  ASSERT_EQ(waitAnswer({"active", pid, web}, "active"), "active") << log();
  EXPECT_EQ(waitAnswer({"active", pid, kjv}, "inactive"), "inactive");
  EXPECT_EQ(waitAnswer({"active", pid, greek}, "-"), "-") << "loading closes the open windows";
  EXPECT_EQ(ask({"frame", pid, kjv}), kjvFrame);
  EXPECT_EQ(ask({"frame", pid, web}), webFrame);
  EXPECT_EQ(waitAnswer({"text-in", pid, kjv, "passageText1"}, "John 3:16"), "John 3:16");

  // Still in link set A: a reference typed into the KJV moves the WEB.
  ASSERT_EQ(ask({"enter", pid, kjv, "passageText1", "Rom 8:28"}), "done");
  EXPECT_EQ(waitAnswer({"text-in", pid, web, "passageText1"}, "Romans 8:28"), "Romans 8:28") << log();
  GdkWindow* root = gdk_get_default_root_window();
  if (GdkPixbuf* shot =
          gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root))) {
    EXPECT_TRUE(gdk_pixbuf_save(shot, (artifacts() / "workspace-restored.png").c_str(), "png", nullptr, nullptr));
    g_object_unref(shot);
  }
  // The WEB's engine view as the screen shows it, once the jump's cue has
  // faded.
  std::this_thread::sleep_for(1500ms);
  const std::string extents = ask({"extents", pid, web, "textView"});
  ASSERT_EQ(std::sscanf(extents.c_str(), "%d,%d %dx%d", &x, &y, &width, &height), 4) << extents;
  GdkPixbuf* view = gdk_pixbuf_get_from_window(root, x, y, width, height);
  ASSERT_NE(view, nullptr);
  cairo_surface_t* surface = gdk_cairo_surface_create_from_pixbuf(view, 1, nullptr);
  vestamar::gui::ExpectSurfaceMatchesGolden(surface, "vestamar_workspace_web_romans_8_28",
                                            vestamar::gui::Strictness::kWindow);
  cairo_surface_destroy(surface);
  g_object_unref(view);
  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);
}

// A reader's places kept across a restart: with the KJV at John 3:16,
// Library ▸ Favorites ▸ Add to Favorites… (the title kept, Return adds it)
// and Bookmarks ▸ Set Bookmark ▸ Bookmark 1. After the program ends as a
// session ends it and starts again at Genesis, the Favorites menu lists
// the favourite and the Bookmarks menu's first item carries its title;
// choosing each takes the KJV back to John 3:16.
TEST_F(VestamarProgramGui, AFavouriteAndABookmarkSurviveARestart) {
  useSampleLibrary();
  const char* kjv = "King James Version";
  GPid program = spawn({"--exec", "jump|res=SAMPLE:KJV|ref=bible.64.3.16"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.")) << log();
  std::string pid = std::to_string(program);
  ASSERT_EQ(waitAnswer({"text-in", pid, kjv, "passageText1"}, "John 3:16"), "John 3:16") << log();

  ASSERT_EQ(ask({"click", pid, kjv, "Library"}), "done");
  ASSERT_EQ(ask({"click", pid, kjv, "Favorites"}), "done");
  ASSERT_EQ(ask({"click", pid, kjv, "AddToFavorites"}), "done");
  ASSERT_EQ(waitAnswer({"active", pid, "Add to Favorites"}, "active"), "active") << log();
  const std::string title = ask({"text-in", pid, "Add to Favorites", "titleField"});
  EXPECT_NE(title.find("John 3:16"), std::string::npos) << title;
  ASSERT_EQ(ask({"keys", pid, "Add to Favorites", "titleField", "Return"}), "done");
  EXPECT_EQ(waitAnswer({"active", pid, "Add to Favorites"}, "-"), "-");

  ASSERT_EQ(ask({"click", pid, kjv, "Bookmarks"}), "done");
  ASSERT_EQ(ask({"click", pid, kjv, "SetBookmark"}), "done");
  ASSERT_EQ(ask({"click", pid, kjv, "SetBookmark1"}), "done");
  const fs::path bookmarks = home_ / "data" / "Favorites" / "Bookmarks.xml";
  for (int i = 0; i < 100 && readText(bookmarks).find("John 3:16") == std::string::npos; ++i)
    std::this_thread::sleep_for(100ms);
  EXPECT_NE(readText(bookmarks).find("John 3:16"), std::string::npos) << readText(bookmarks);
  kill(program, SIGTERM);
  ASSERT_EQ(waitForExit(program), 0);
  EXPECT_NE(readText(home_ / "data" / "Favorites" / "Favorites.xml").find(title), std::string::npos);

  program = spawn({"--exec", "jump|res=SAMPLE:KJV|ref=bible.1.1.1"});
  pid = std::to_string(program);
  ASSERT_EQ(waitAnswer({"text-in", pid, kjv, "passageText1"}, "Genesis 1:1"), "Genesis 1:1") << log();
  ASSERT_EQ(ask({"click", pid, kjv, "Library"}), "done");
  ASSERT_EQ(ask({"click", pid, kjv, "Favorites"}), "done");
  EXPECT_EQ(ask({"text-in", pid, kjv, "Favorite0"}), title);
  ASSERT_EQ(ask({"click", pid, kjv, "Favorite0"}), "done");
  EXPECT_EQ(waitAnswer({"text-in", pid, kjv, "passageText1"}, "John 3:16"), "John 3:16") << log();

  ASSERT_EQ(ask({"enter", pid, kjv, "passageText1", "Gen 1:1"}), "done");
  ASSERT_EQ(waitAnswer({"text-in", pid, kjv, "passageText1"}, "Genesis 1:1"), "Genesis 1:1") << log();
  ASSERT_EQ(ask({"click", pid, kjv, "Bookmarks"}), "done");
  EXPECT_NE(ask({"text-in", pid, kjv, "Bookmark1"}).find("John 3:16"), std::string::npos);
  ASSERT_EQ(ask({"click", pid, kjv, "Bookmark1"}), "done");
  EXPECT_EQ(waitAnswer({"text-in", pid, kjv, "passageText1"}, "John 3:16"), "John 3:16") << log();
  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);
}

// Organize Favorites as a reader uses it, over a Favorites.xml of two
// folders and a favourite: Romans 8:28 dragged with the mouse onto the
// Psalms folder, the folder opened with "+", the favourite renamed in
// place (Return opens its text, the new title typed, Return keeps it);
// Undo takes back the title and then the move, Redo does both again, and
// only Finished writes the file. A screenshot of the dialog is kept.
TEST_F(VestamarProgramGui, OrganizeFavoritesDragsRenamesAndUndoes) {
  useSampleLibrary();
  const fs::path favorites = home_ / "data" / "Favorites" / "Favorites.xml";
  fs::create_directories(favorites.parent_path());
  const std::string romans = "jump|res=SAMPLE:KJV|ref=bible.45.8.28";
  ASSERT_TRUE(shell::FavouritesFile(favorites).save(
      {shell::FavouriteEntry::folder(
           "Gospels", {shell::FavouriteEntry::favourite("John 1:1", "jump|res=SAMPLE:KJV|ref=bible.43.1.1")}),
       shell::FavouriteEntry::folder("Psalms"), shell::FavouriteEntry::favourite("Romans 8:28", romans)}));
  const std::string before = readText(favorites);
  const char* kjv = "King James Version";
  const char* organize = "Organize Favorites";
  const GPid program = spawn({"--exec", "jump|res=SAMPLE:KJV|ref=bible.64.3.16"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.")) << log();
  const std::string pid = std::to_string(program);
  ASSERT_EQ(waitAnswer({"text-in", pid, kjv, "passageText1"}, "John 3:16"), "John 3:16") << log();
  ASSERT_EQ(ask({"click", pid, kjv, "Library"}), "done");
  ASSERT_EQ(ask({"click", pid, kjv, "Favorites"}), "done");
  ASSERT_EQ(ask({"click", pid, kjv, "OrganizeFavorites"}), "done");
  ASSERT_EQ(waitAnswer({"active", pid, organize}, "active"), "active") << log();
  const std::vector<std::string> cells = {"cells-in", pid, organize, "organizeOutline"};
  ASSERT_EQ(waitAnswer(cells, "Gospels\nPsalms\nRomans 8:28"), "Gospels\nPsalms\nRomans 8:28");
  EXPECT_EQ(ask({"state", pid, organize, "undoButton"}), "disabled");
  EXPECT_EQ(ask({"state", pid, organize, "deleteButton"}), "disabled");

  // The middle of a row's cell on the screen.
  const auto middle = [&](int row) {
    const std::string box = ask({"cell-box", pid, organize, "organizeOutline", std::to_string(row)});
    int x = 0, y = 0, width = 0, height = 0;
    EXPECT_EQ(std::sscanf(box.c_str(), "%d,%d %dx%d", &x, &y, &width, &height), 4) << box;
    return std::to_string(x + width / 2) + "," + std::to_string(y + height / 2);
  };
  // Pressed on Romans 8:28, moved up a few points at a time, let go over
  // the middle of Psalms.
  const std::string from = middle(2);
  const std::string onto = middle(1);
  std::vector<std::string> drag = {"mouse", from, "b1p"};
  int fromX = 0, fromY = 0;
  ASSERT_EQ(std::sscanf(from.c_str(), "%d,%d", &fromX, &fromY), 2) << from;
  for (int step = 4; step <= 24; step += 4) drag.push_back(std::to_string(fromX) + "," + std::to_string(fromY - step));
  drag.insert(drag.end(), {onto, onto, "b1r"});
  ASSERT_EQ(ask(drag), "done");
  EXPECT_EQ(waitAnswer(cells, "Gospels\nPsalms"), "Gospels\nPsalms") << log();
  EXPECT_EQ(ask({"state", pid, organize, "undoButton"}), "enabled");

  ASSERT_EQ(ask({"mouse", middle(1), "b1c"}), "done");
  ASSERT_EQ(ask({"keys", pid, organize, "organizeOutline", "plus"}), "done");
  ASSERT_EQ(waitAnswer(cells, "Gospels\nPsalms\nRomans 8:28"), "Gospels\nPsalms\nRomans 8:28");
  ASSERT_EQ(ask({"mouse", middle(2), "b1c"}), "done");
  ASSERT_EQ(ask({"keys", pid, organize, "organizeOutline", "Return"}), "done");
  std::this_thread::sleep_for(300ms);
  ASSERT_EQ(ask({"type", "Romans 8:28 (KJV)", "Return"}), "done");
  const std::string renamed = "Gospels\nPsalms\nRomans 8:28 (KJV)";
  EXPECT_EQ(waitAnswer(cells, renamed), renamed) << log();
  EXPECT_EQ(ask({"focused", pid, organize, "organizeOutline"}), "focused");
  std::this_thread::sleep_for(300ms);
  const std::string frame = ask({"frame", pid, organize});
  int x = 0, y = 0, width = 0, height = 0;
  if (std::sscanf(frame.c_str(), "%d,%d %dx%d", &x, &y, &width, &height) == 4) {
    if (GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), x, y, width, height)) {
      EXPECT_TRUE(gdk_pixbuf_save(shot, (artifacts() / "organize-favourites.png").c_str(), "png", nullptr, nullptr));
      g_object_unref(shot);
    }
  }

  ASSERT_EQ(ask({"click", pid, organize, "undoButton"}), "done");
  EXPECT_EQ(waitAnswer(cells, "Gospels\nPsalms\nRomans 8:28"), "Gospels\nPsalms\nRomans 8:28");
  ASSERT_EQ(ask({"click", pid, organize, "undoButton"}), "done");
  EXPECT_EQ(waitAnswer(cells, "Gospels\nPsalms\nRomans 8:28"), "Gospels\nPsalms\nRomans 8:28");
  EXPECT_EQ(ask({"state", pid, organize, "undoButton"}), "disabled");
  EXPECT_EQ(ask({"state", pid, organize, "redoButton"}), "enabled");
  ASSERT_EQ(ask({"click", pid, organize, "redoButton"}), "done");
  ASSERT_EQ(ask({"click", pid, organize, "redoButton"}), "done");
  EXPECT_EQ(waitAnswer({"state", pid, organize, "redoButton"}, "disabled"), "disabled");
  EXPECT_EQ(readText(favorites), before) << "written only when the dialog ends";

  ASSERT_EQ(ask({"click", pid, organize, "finishedButton"}), "done");
  EXPECT_EQ(waitAnswer({"active", pid, organize}, "-"), "-");
  const std::string moved = "<favorites-collection><title>Psalms</title><favorite command=\"" + romans +
                            "\"><title>Romans 8:28 (KJV)</title></favorite></favorites-collection>";
  for (int i = 0; i < 50 && readText(favorites).find(moved) == std::string::npos; ++i)
    std::this_thread::sleep_for(100ms);
  EXPECT_NE(readText(favorites).find(moved), std::string::npos) << readText(favorites);
  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);
}

// Resources from a removable medium, as a reader installs them: the program
// runs over a library holding the KJV excerpt, and a fake system tree whose
// mount table the test changes. A medium with a newer KJV and the WEB comes
// in: the tip offers the installer; Library ▸ Install Resources… lists both
// (the KJV as replacing the installed one), Install copies them, the list
// ends empty, and the WEB opens in a window of its own without a restart.
TEST_F(VestamarProgramGui, AMediumsResourcesAreInstalledAndOpenWithoutARestart) {
  const fs::path library = home_ / "sample-library";
  const fs::path stick = home_ / "media" / "STICK";
  std::ostringstream importLog;
  const auto exported = [](const char* file) {
    return vestamar::test::readFileText(fs::path(VESTAMAR_TEST_DATA_DIR) / file);
  };
  const auto& kjv = *vestamar::swordimport::FindSampleModule("KJV");
  const auto& web = *vestamar::swordimport::FindSampleModule("WEB");
  vestamar::test::writeFile(
      library / "Resources" / "KJV.qelhvr",
      vestamar::swordimport::MakeSampleResource(kjv, exported("kjv/excerpt.osis.xml"), {}, importLog));
  vestamar::swordimport::WriteSampleDataTypes(library, importLog);
  vestamar::test::writeFile(stick / "Bibles" / "KJV.qelhvr",
                            vestamar::swordimport::MakeSampleResource(kjv, exported("kjv/excerpt.osis.xml"), {},
                                                                      importLog, "2027-06-01T00:00:00Z"));
  vestamar::test::writeFile(
      stick / "Bibles" / "WEB.qelhvr",
      vestamar::swordimport::MakeSampleResource(web, exported("sword/web_excerpt.osis.xml"), {}, importLog));
  std::ofstream(stick / "readme.txt") << "not a resource";
  vestamar::test::FakeSystemTree system(home_ / "system");
  system.WriteMounts();
  environment_ = g_environ_setenv(environment_, "VESTAMAR_DATA", library.c_str(), TRUE);
  environment_ = g_environ_setenv(environment_, "VESTAMAR_SYSTEM_ROOT", system.root().c_str(), TRUE);

  const GPid program = spawn({"--exec", "jump|res=SAMPLE:KJV|ref=bible.64.3.16"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.")) << log();
  const std::string pid = std::to_string(program);
  const char* kjvTitle = "King James Version";
  const char* installer = "Resource Installer";
  ASSERT_EQ(waitAnswer({"text-in", pid, kjvTitle, "passageText1"}, "John 3:16"), "John 3:16") << log();

  // The medium comes in: its walk finds a resource and the tip offers the installer.
  system.AddDisk("sdb", true, "", "STICK0001");
  system.AddMount(stick.string(), "vfat", "/dev/sdb1", 8, 17);
  std::string tip;
  for (int i = 0; i < 200 && tip.find("Resource Installer") == std::string::npos; ++i) {
    tip = ask({"text-in", pid, "Tip", "bodyText"});
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_NE(tip.find("Open the Resource Installer"), std::string::npos) << tip << "\n" << log();

  ASSERT_EQ(ask({"click", pid, kjvTitle, "Library"}), "done");
  ASSERT_EQ(ask({"click", pid, kjvTitle, "ResourceInstaller"}), "done");
  std::string cells;
  for (int i = 0; i < 200 && cells.find("World English Bible") == std::string::npos; ++i) {
    cells = ask({"cells-in", pid, installer, "installerTable"});
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_EQ(cells.rfind("King James Version\t", 0), 0u) << cells << "\n" << log();
  EXPECT_NE(cells.find("\nWorld English Bible\t"), std::string::npos) << cells;
  // The destination pop-up offers the library's resource folder, chosen.
  EXPECT_EQ(ask({"find", pid, "destinationPopup"}), "combo box");
  EXPECT_EQ(ask({"text-in", pid, installer, "destinationPopup"}), (library / "Resources").string() + "/");
  EXPECT_NE(ask({"text-in", pid, installer, "resourceStatusText"}).find("2 resources selected"), std::string::npos);
  EXPECT_EQ(ask({"state", pid, installer, "installResourcesButton"}), "enabled");
  const std::string frame = ask({"frame", pid, installer});
  int x = 0, y = 0, width = 0, height = 0;
  if (std::sscanf(frame.c_str(), "%d,%d %dx%d", &x, &y, &width, &height) == 4 && width > 0 && height > 0) {
    saveScreen({x, y, width, height, true, true}, "vestamar-resource-installer.png");
  } else {
    ADD_FAILURE() << "no frame for the installer: " << frame;
  }

  ASSERT_EQ(ask({"click", pid, installer, "installResourcesButton"}), "done");
  // Copied, read by the catalogue, scanned again: nothing left to offer.
  EXPECT_EQ(waitAnswer({"cells-in", pid, installer, "installerTable"}, "none"), "none") << log();
  EXPECT_EQ(vestamar::test::readFileText(library / "Resources" / "KJV.qelhvr"),
            vestamar::test::readFileText(stick / "Bibles" / "KJV.qelhvr"));
  EXPECT_TRUE(fs::exists(library / "Resources" / "WEB.qelhvr"));
  EXPECT_EQ(ask({"text-in", pid, installer, "resourceStatusText"}), "No resources selected");

  // The new resource opens as any installed one does, in a window of its own.
  const GPid second = spawn({"--exec", "jump|res=SAMPLE:WEB|ref=bible.64.3.16"});
  EXPECT_EQ(waitForExit(second), 0);
  EXPECT_EQ(waitAnswer({"text-in", pid, "World English Bible", "passageText1"}, "John 3:16"), "John 3:16") << log();
  EXPECT_NE(ask({"active", pid, kjvTitle}), "-");
  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);
}

// The page's text once it is the golden's (20 s at most); why not
// otherwise. Updating goldens, the page is given a moment to settle first.
std::string waitPageGolden(const std::string& pid, const fs::path& golden, const std::string& root = {}) {
  if (vestamar::test::UpdatingGoldens()) std::this_thread::sleep_for(3s);
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  std::string why;
  while (true) {
    std::string text = vestamar::gui::AskHelper({"page-text", pid, "reportWindow"}) + "\n";
    for (std::size_t at = 0; !root.empty() && (at = text.find(root, at)) != std::string::npos;)
      text.replace(at, root.size(), "<root>");
    why = vestamar::test::GoldenTextMismatch(golden, text);
    if (why.empty() || std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(200ms);
  }
  return why;
}

// Reports ▸ Bibliography over the four sample resources and the shipped
// citation styles: all known resources in the "Standard" style by title,
// four of them in the status line, then where each file lies; the next
// window opens with the same three choices.
TEST_F(VestamarProgramGui, TheBibliographyListsTheLibraryInAStyleAndTheNextWindowKeepsTheChoices) {
  useSampleLibrary();
  const fs::path library = home_ / "sample-library";
  std::ostringstream importLog;
  vestamar::swordimport::SampleImportOptions hebrew;
  hebrew.exportFile = fs::path(VESTAMAR_TEST_DATA_DIR) / "sword/strongs_hebrew_excerpt.imp";
  vestamar::swordimport::ImportSample(*vestamar::swordimport::FindSampleModule("StrongsHebrew"),
                                      library / "Resources" / "StrongsHebrew.qelhvr", hebrew, importLog);
  fs::create_directories(library / "CitationFormats");
  for (const char* style : {"AuthorDate", "ShortTitle", "Standard"}) {
    fs::copy_file(fs::path(VESTAMAR_TEST_DATA_DIR) / ".." / ".." / "data" / "LibraryData" / "CitationFormats" /
                      (std::string(style) + ".qelcit"),
                  library / "CitationFormats" / (std::string(style) + ".qelcit"));
  }
  const GPid program = spawn({"--exec", "jump|res=SAMPLE:KJV|ref=bible.1.1.1"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.")) << log();
  const std::string pid = std::to_string(program);
  const std::string title = "Bibliography";
  auto openReport = [&] {
    ASSERT_EQ(ask({"click", pid, "King James Version", "Reports"}), "done");
    ASSERT_EQ(ask({"click-popup", pid, "Bibliography"}), "done");
    ASSERT_TRUE(waitShowing(pid, "collectionPopup")) << log();
  };
  auto choose = [&](const char* popUp, const char* entry) {
    ASSERT_EQ(ask({"click", pid, title, popUp}), "done");
    ASSERT_EQ(ask({"click-popup", pid, entry}), "done");
  };
  openReport();
  // The styles: the three fixed ones, then the formats by name: "Standard",
  // "StandardAuthorDate", "StandardShortTitle".
  choose("collectionPopup", "collectionPopup.1");
  choose("citationStylePopup", "citationStylePopup.3");
  choose("sortByPopup", "sortByPopup.1");
  EXPECT_EQ(waitTextIn(pid, title, "citationStylePopup", "Standard"), "Standard");
  EXPECT_EQ(waitTextIn(pid, title, "statusTextField", "4 Resources"), "4 Resources") << log();
  const fs::path goldens = fs::path(VESTAMAR_TEST_DATA_DIR) / "reports" / "golden";
  EXPECT_EQ(waitPageGolden(pid, goldens / "bibliography_all_standard.txt"), "");
  const std::string frame = ask({"frame", pid, title});
  int x = 0, y = 0, width = 0, height = 0;
  if (std::sscanf(frame.c_str(), "%d,%d %dx%d", &x, &y, &width, &height) == 4 && width > 0 && height > 0) {
    saveScreen({x, y, width, height, true, true}, "vestamar-bibliography.png");
  } else {
    ADD_FAILURE() << "no frame for the bibliography: " << frame;
  }
  choose("citationStylePopup", "citationStylePopup.2");
  EXPECT_EQ(waitPageGolden(pid, goldens / "bibliography_all_locations.txt", library.string()), "");

  // Closed and opened again: the same choices on the pop-ups.
  ASSERT_EQ(ask({"click", pid, title, "File"}), "done");
  ASSERT_EQ(ask({"click", pid, title, "Close"}), "done");
  openReport();
  EXPECT_EQ(waitTextIn(pid, title, "collectionPopup", "All Known Resources"), "All Known Resources");
  EXPECT_EQ(waitTextIn(pid, title, "citationStylePopup", "Titles and Locations"), "Titles and Locations");
  EXPECT_EQ(waitTextIn(pid, title, "sortByPopup", "Sort By Title"), "Sort By Title");
  EXPECT_EQ(waitTextIn(pid, title, "statusTextField", "4 Resources"), "4 Resources");
  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);
}

// The open KJV window as the screen shows it, against a golden, once its
// redraw has settled.
void expectTextViewGolden(const std::string& pid, const std::string& golden) {
  std::this_thread::sleep_for(1500ms);
  expectShownMatchesGolden(vestamar::gui::AskHelper({"extents", pid, "King James Version", "textView"}), golden);
}

// Edit ▸ Preferences… as a user opens it: the zoom and the font family
// chosen on Appearance reach the open KJV window at once, General's Bible
// pop-up makes the KJV WordLink's preferred Bible, and the window comes
// back at the pane last shown. A picture of each pane is kept for review.
TEST_F(VestamarProgramGui, PreferencesReachTheOpenWindowsAtOnceAndReopenAtTheLastPane) {
  useSampleLibrary();
  const GPid program = spawn({"--exec", "jump|res=SAMPLE:KJV|ref=bible.64.3.16"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.")) << log();
  const std::string pid = std::to_string(program);
  ASSERT_TRUE(waitShowing(pid, "textView")) << log();
  const auto openPreferences = [&] {
    ASSERT_EQ(ask({"click", pid, "King James Version", "Edit"}), "done");
    ASSERT_EQ(ask({"click-popup", pid, "Preferences"}), "done");
  };
  // The window is titled after its pane.
  const auto showPane = [&](const char* shown, const char* item, const char* box, const std::string& picture) {
    ASSERT_EQ(ask({"click", pid, shown, item}), "done");
    const std::optional<Extents> pane = waitShowing(pid, box);
    ASSERT_TRUE(pane) << log();
    const std::optional<Extents> window = waitShowing(pid, "preferencesWindow");
    ASSERT_TRUE(window);
    std::this_thread::sleep_for(300ms);
    saveScreen(*window, picture);
  };
  const auto choose = [&](const char* title, const char* popUp, int row) {
    ASSERT_EQ(ask({"choose-in", pid, title, popUp, std::to_string(row)}), "done");
  };
  // Escape closes the window, which leaves the KJV in view.
  const auto closePreferences = [&](const char* title) {
    ASSERT_EQ(ask({"keys", pid, title, "defaultTOCFontSizeField", "Escape"}), "done");
    for (int i = 0; i < 50 && waitShowing(pid, "preferencesWindow", 100ms); ++i) std::this_thread::sleep_for(100ms);
    ASSERT_FALSE(waitShowing(pid, "preferencesWindow", 100ms));
  };
  openPreferences();
  ASSERT_TRUE(waitShowing(pid, "preferencesWindow")) << log();

  showPane("General", "Vestamar Preference Appearance Toolbar Item", "appearanceBox", "preferences-appearance.png");
  choose("Appearance", "defaultZoomPopUp", 4);
  EXPECT_EQ(waitTextIn(pid, "Appearance", "defaultZoomPopUp", "150%"), "150%");
  closePreferences("Appearance");
  expectTextViewGolden(pid, "vestamar_preferences_kjv_150");

  // Opened again at Appearance, the pane last shown, with the zoom chosen.
  openPreferences();
  ASSERT_TRUE(waitShowing(pid, "appearanceBox")) << log();
  EXPECT_EQ(waitTextIn(pid, "Appearance", "defaultZoomPopUp", "150%"), "150%");
  // The families the program lists are this process's: the same fonts.
  platform::CairoDevice device;
  const std::vector<std::string> families =
      platform::ui::makeGtkToolkit(device, "org.vestamar.families")->fontFamilies();
  const auto serif = std::find(families.begin(), families.end(), "DejaVu Serif");
  ASSERT_NE(serif, families.end());
  choose("Appearance", "defaultFontPopUp", static_cast<int>(serif - families.begin()));
  EXPECT_EQ(waitTextIn(pid, "Appearance", "defaultFontPopUp", "DejaVu Serif"), "DejaVu Serif");
  saveScreen(*waitShowing(pid, "preferencesWindow"), "preferences-appearance-serif.png");
  // The KJV redraws in the family at once, still at 150%.
  closePreferences("Appearance");
  expectTextViewGolden(pid, "vestamar_preferences_kjv_serif");

  openPreferences();
  ASSERT_TRUE(waitShowing(pid, "appearanceBox")) << log();
  EXPECT_EQ(waitTextIn(pid, "Appearance", "defaultFontPopUp", "DejaVu Serif"), "DejaVu Serif");
  showPane("Appearance", "Vestamar Preference General Toolbar Item", "generalBox", "preferences-general.png");
  // "No Preferred Bible Selected", then the Bibles by title.
  choose("General", "preferredBiblePopUp", 1);
  EXPECT_EQ(waitTextIn(pid, "General", "preferredBiblePopUp", "King James Version"), "King James Version");
  showPane("General", "Vestamar Preference Resource Paths Toolbar Item", "resourcePathsBox",
           "preferences-resource-paths.png");
  showPane("Resource Paths", "Vestamar Preference WordLink Toolbar Item", "wordLinkBox", "preferences-wordlink.png");
  showPane("WordLink", "Vestamar Preference Alerts Toolbar Item", "alertsBox", "preferences-alerts.png");
  closePreferences("Alerts");

  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);
  // WordLink keeps the preferred Bible first in its order of "bible".
  const std::string defaults = readText(home_ / "config" / "defaults.plist");
  const std::size_t bible = defaults.find("<key>bible</key>", defaults.find("WordLinkUserPromotedVerbMap"));
  ASSERT_NE(bible, std::string::npos) << defaults;
  EXPECT_EQ(defaults.find("<string>", bible), defaults.find("<string>SAMPLE:KJV</string>", bible)) << defaults;
  EXPECT_NE(defaults.find("<string>Vestamar Preference Alerts Toolbar Item</string>"), std::string::npos);
}

}  // namespace

namespace {

// The report command for John 3:16 over the KJV and WEB excerpts and the
// shipped pericope sets: the passage box reads the passage; the page, once
// complete, holds both Bibles' verse and John 3:1-21 as its section; the KJV
// entry opens the KJV there; Properties with Compare Versions unticked and OK
// generate the page again without that section.
TEST_F(VestamarProgramGui, ThePassageGuideStudiesAPassageAndItsPropertiesSwitchASectionOff) {
  useSampleLibrary();
  const fs::path library = home_ / "sample-library";
  fs::create_directories(library / "PericopeSets");
  const fs::path shipped = fs::path(VESTAMAR_TEST_DATA_DIR) / ".." / ".." / "data" / "LibraryData" / "PericopeSets";
  for (const char* set : {"GospelSections", "RomansSections"}) {
    fs::copy_file(shipped / (std::string(set) + ".qelper"), library / "PericopeSets" / (std::string(set) + ".qelper"));
  }
  const GPid program = spawn({"--exec", "report|name=ReportPassageGuide|passage=bible.64.3.16"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.")) << log();
  const std::string pid = std::to_string(program);
  const std::string title = "Passage Guide";
  EXPECT_EQ(waitTextIn(pid, title, "toolbarTextField", "John 3:16"), "John 3:16") << log();
  const fs::path goldens = fs::path(VESTAMAR_TEST_DATA_DIR) / "reports" / "golden";
  EXPECT_EQ(waitPageGolden(pid, goldens / "passage_guide_john_3_16.txt"), "") << log();
  const std::string frame = ask({"frame", pid, title});
  int x = 0, y = 0, width = 0, height = 0;
  if (std::sscanf(frame.c_str(), "%d,%d %dx%d", &x, &y, &width, &height) == 4 && width > 0 && height > 0) {
    saveScreen({x, y, width, height, true, true}, "vestamar-passage-guide.png");
  } else {
    ADD_FAILURE() << "no frame for the passage guide: " << frame;
  }

  // The KJV entry jumps to the verse in a KJV window.
  // The page's first link: the KJV entry.
  EXPECT_EQ(ask({"click-link", pid, "reportWindow"}), "done");
  EXPECT_EQ(waitAnswer({"text-in", pid, "King James Version", "passageText1"}, "John 3:16"), "John 3:16") << log();

  ASSERT_EQ(ask({"click", pid, title, "Vestamar Passage Guide Properties Toolbar Item"}), "done");
  const std::optional<Extents> shown = waitShowing(pid, "compareVersionsCheck");
  saveScreen({0, 0, 1240, 984, true, true}, "vestamar-passage-guide-properties.png");
  ASSERT_TRUE(shown) << log();
  const std::string sheet = "Passage Guide Properties";
  EXPECT_EQ(ask({"checked", pid, sheet, "compareVersionsCheck"}), "checked");
  ASSERT_EQ(ask({"click", pid, sheet, "compareVersionsCheck"}), "done");
  ASSERT_EQ(ask({"click", pid, sheet, "sheetOKButton"}), "done");
  EXPECT_EQ(waitPageGolden(pid, goldens / "passage_guide_john_3_16_without_versions.txt"), "") << log();
  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);
}

// A library whose references are links: the KJV of Psalm 119 and John 3,
// Strong's Greek, a page of notes on John 3 that cites Psalm 119:105, and
// definitions in which "bible" and "strongs" are hyperlinks and a Strong's
// number under the pointer shows in the status line ("render").
void writeLinkLibrary(const fs::path& library) {
  std::ostringstream importLog;
  for (const auto& [module, exported] : {std::pair{"KJV", "kjv/psalm119_john3.osis.xml"},
                                         std::pair{"StrongsGreek", "sword/strongs_greek_excerpt.imp"}}) {
    vestamar::swordimport::SampleImportOptions options;
    options.exportFile = fs::path(VESTAMAR_TEST_DATA_DIR) / exported;
    vestamar::swordimport::ImportSample(*vestamar::swordimport::FindSampleModule(module),
                                        library / "Resources" / (std::string(module) + ".qelhvr"), options, importLog);
  }
  // The notes: one entry whose text links "loved" to its Strong's number and
  // Psalm 119:105 as a Bible reference. (In the KJV's own text a Strong's
  // number is never a link: the verses' runs keep their numbers apart.)
  const vestamar::swordimport::SampleModule notes{"Notes",
                                                  vestamar::swordimport::ModuleKind::kLexicon,
                                                  "Notes",
                                                  "none",
                                                  "SAMPLE:Notes",
                                                  "Notes on John",
                                                  "Notes",
                                                  "strongs+g",
                                                  {}};
  vestamar::swordimport::Lexicon lexicon;
  vestamar::swordimport::LexiconEntry& entry = lexicon.entries.emplace_back();
  entry.number = 9000;
  entry.headword = u"John 3";
  const std::u16string loved = u"loved";
  const std::u16string cited = u"Psalm 119:105";
  entry.paragraphs = {u"God so " + loved + u" the world that he gave a light: compare " + cited + u"."};
  const auto at = [&](const std::u16string& part) {
    return static_cast<std::uint32_t>(entry.paragraphs[0].find(part));
  };
  entry.crossReferences = {{0, at(loved), static_cast<std::uint32_t>(loved.size()), 'G', 25},
                           {0, at(cited), static_cast<std::uint32_t>(cited.size()), 'G', 0, "=d;bible.19.119.105"}};
  const std::vector<std::uint8_t> bytes = vestamar::swordimport::MakeLexiconResource(
      lexicon, u"strongs+g", u"Notes on John", u"Notes", vestamar::swordimport::SampleMetadataXml(notes, "en"));
  std::ofstream(library / "Resources" / "Notes.qelhvr", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

  const std::string hyperlink = R"(<display-options><style hyperlink="yes"/></display-options>)";
  vestamar::test::DataTypeDefinition bible;
  bible.metadata = {{"", nullptr, {{"Bible", "en"}}, {{"Bible", "en", "", ""}}, nullptr, hyperlink}};
  bible.parseRenderLanguages = {"en"};
  bible.progId = "DataTypeBibleImpl.QelDataTypeBibleParseRender";
  bible.compareProgId = "DataTypeBibleImpl.QelDataTypeBibleCompare";
  bible.syntax = "numeric-hierarchy";
  vestamar::test::DataTypeDefinition strongs = vestamar::swordimport::StrongsDefinition();
  for (vestamar::test::DefinitionMetadata& metadata : strongs.metadata)
    metadata.children = R"(<display-options><style hyperlink="yes"/>)"
                        R"(<event app="VZKT" name="over" action="render"/></display-options>)";
  vestamar::test::InstallDataTypeDefinition(library, "bible", bible);
  vestamar::test::InstallDataTypeDefinition(library, "strongs", strongs);
  // The library's system features, as scripts/run copies them: WordLink
  // opens the resources by ID to score a reference.
  fs::copy(fs::path(VESTAMAR_TEST_DATA_DIR).parent_path().parent_path() / "data" / "LibraryFeatures",
           library / "LibraryFeatures", fs::copy_options::recursive);
}

// Clicks on resource text become commands: the pointer over "loved" in the
// KJV shows its Strong's number in the status line and leaving the text
// clears it; in the notes a click or a double click on "loved" opens
// Strong's Greek at its number and a click on the cross reference moves the
// KJV window to the psalm.
TEST_F(VestamarProgramGui, ClicksAndThePointerOnLinksRunTheirCommands) {
  const fs::path library = home_ / "link-library";
  writeLinkLibrary(library);
  environment_ = g_environ_setenv(environment_, "VESTAMAR_DATA", library.c_str(), TRUE);
  const GPid program = spawn({"--exec", "jump|res=SAMPLE:KJV|ref=bible.64.3.16"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.")) << log();
  const std::string pid = std::to_string(program);
  const char* kjv = "King James Version";
  const char* greek = "Strong's Greek Dictionary";
  const char* notes = "Notes on John";
  const auto showing = [&](const std::string& title) {
    for (int i = 0; i < 100; ++i) {
      if (ask({"active", pid, title}) != "-") return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  };
  const auto textIn = [&](const std::string& title, const std::string& id, const std::string& expected) {
    std::string shown;
    for (int i = 0; i < 100 && shown != expected; ++i) {
      shown = ask({"text-in", pid, title, id});
      if (shown != expected) std::this_thread::sleep_for(100ms);
    }
    return shown;
  };
  const auto mouse = [&](std::vector<std::string> steps) {
    steps.insert(steps.begin(), "mouse");
    return ask(steps);
  };
  const auto closeWindow = [&](const std::string& title) {
    ASSERT_EQ(ask({"click", pid, title, "File"}), "done");
    ASSERT_EQ(ask({"click", pid, title, "Close"}), "done");
    for (int i = 0; i < 50 && ask({"active", pid, title}) != "-"; ++i) std::this_thread::sleep_for(100ms);
  };
  const auto screen = [&](const std::string& name) {
    GdkWindow* root = gdk_get_default_root_window();
    if (GdkPixbuf* shot =
            gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root))) {
      gdk_pixbuf_save(shot, (artifacts() / name).c_str(), "png", nullptr, nullptr);
      g_object_unref(shot);
    }
  };
  ASSERT_TRUE(showing(kjv)) << log();
  EXPECT_EQ(textIn(kjv, "passageText1", "John 3:16"), "John 3:16");

  // The pointer over "loved": its Strong's number in the status line; below
  // the text the line is cleared.
  const std::string loved = ask({"word-at", pid, kjv, "textView", "loved"});
  ASSERT_NE(loved, "-");
  ASSERT_EQ(mouse({loved}), "done");
  EXPECT_EQ(textIn(kjv, "statusTextView", "G0025"), "G0025") << log();
  screen("vestamar-events-status-loved.png");
  const std::optional<Extents> view = parseExtents(ask({"extents", pid, kjv, "textView"}));
  ASSERT_TRUE(view);
  ASSERT_EQ(mouse({std::to_string(view->x + 40) + "," + std::to_string(view->y + view->height - 40)}), "done");
  EXPECT_EQ(textIn(kjv, "statusTextView", ""), "") << log();

  // In the notes, a click on "loved": Strong's Greek at G0025.
  const GPid second = spawn({"--exec", "jump|res=SAMPLE:Notes"});
  EXPECT_EQ(waitForExit(second), 0);
  ASSERT_TRUE(showing(notes)) << log();
  const std::string lovedNote = ask({"word-at", pid, notes, "textView", "loved"});
  ASSERT_NE(lovedNote, "-") << ask({"text-in", pid, notes, "textView"});
  ASSERT_EQ(mouse({lovedNote, "b1c"}), "done");
  ASSERT_TRUE(showing(greek)) << log();
  EXPECT_EQ(textIn(greek, "passageText1", "G0025"), "G0025") << log();
  screen("vestamar-events-click-loved.png");
  std::this_thread::sleep_for(1500ms);  // the jump's cue fades
  expectShownMatchesGolden(ask({"extents", pid, greek, "textView"}), "vestamar_click_loved_strongs_g0025");
  closeWindow(greek);

  // A double click on it does the same (by its first click: the double
  // click itself asks WordLink for the word selected, "text+en.loved").
  ASSERT_TRUE(showing(notes));
  ASSERT_EQ(mouse({lovedNote, "b1d"}), "done");
  ASSERT_TRUE(showing(greek)) << log();
  EXPECT_EQ(textIn(greek, "passageText1", "G0025"), "G0025") << log();
  closeWindow(greek);

  // The cross reference moves the KJV window to the psalm.
  ASSERT_TRUE(showing(notes));
  const std::string cited = ask({"word-at", pid, notes, "textView", "Psalm 119:105"});
  ASSERT_NE(cited, "-");
  ASSERT_EQ(mouse({cited, "b1c"}), "done");
  EXPECT_EQ(textIn(kjv, "passageText1", "Psalm 119:105"), "Psalm 119:105") << log();
  screen("vestamar-events-cross-reference.png");
  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);
}

// The parallel versions report over the sample library's KJV and WEB: the
// report command opens it in the bottom half of the screen with John 3:16
// in both, a typed passage shows in both, and Properties lists the page's
// versions; removing the WEB leaves the KJV alone.
TEST_F(VestamarProgramGui, ParallelVersionsShowsThePassageInTheChosenVersionsSideBySide) {
  useSampleLibrary();
  const GPid program = spawn({"--exec", "report|name=ReportParallelVerses|passage=bible.64.3.16"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.")) << log();
  const std::string pid = std::to_string(program);
  const std::string title = "Parallel Bible Versions";
  const std::optional<Extents> window = waitShowing(pid, "reportWindow");
  ASSERT_TRUE(window) << log();
  GdkRectangle screen{};
  gdk_monitor_get_geometry(gdk_display_get_monitor(gdk_display_get_default(), 0), &screen);
  EXPECT_GE(window->y + window->height / 2, screen.y + screen.height / 2) << "in the bottom half: " << window->y;
  const fs::path goldens = fs::path(VESTAMAR_TEST_DATA_DIR) / "reports" / "golden";
  EXPECT_EQ(waitPageGolden(pid, goldens / "parallel_verses_john_3_16.txt"), "") << log();
  saveScreen(*window, "parallel-verses-john-3-16.png");
  // Next and Previous step by the passage's unit, here a verse; the passage
  // field follows the page.
  ASSERT_EQ(ask({"click", pid, title, "Vestamar Parallel Bible Versions Next Button Toolbar Item"}), "done");
  const std::string next = waitPageText(pid, "reportWindow", "John 3:17");
  EXPECT_NE(next.find("send his Son into the world to judge the world"), std::string::npos) << next;
  EXPECT_EQ(waitTextIn(pid, title, "toolbarTextField", "John 3:17"), "John 3:17");
  ASSERT_EQ(ask({"click", pid, title, "Vestamar Parallel Bible Versions Previous Button Toolbar Item"}), "done");
  EXPECT_EQ(waitPageText(pid, "reportWindow", "John 3:16").rfind("John 3:16", 0), 0u);
  EXPECT_EQ(waitTextIn(pid, title, "toolbarTextField", "John 3:16"), "John 3:16");

  ASSERT_EQ(ask({"enter", pid, title, "toolbarTextField", "Rom 8:28"}), "done");
  const std::string romans = waitPageText(pid, "reportWindow", "Romans 8:28");
  EXPECT_NE(romans.find("And we know that all things work together for good"), std::string::npos) << romans;
  EXPECT_NE(romans.find("We know that all things work together for good"), std::string::npos) << romans;

  ASSERT_EQ(ask({"enter", pid, title, "toolbarTextField", "John 3:16"}), "done");
  ASSERT_EQ(waitPageText(pid, "reportWindow", "John 3:16").rfind("John 3:16", 0), 0u);
  ASSERT_EQ(ask({"click", pid, title, "Vestamar Parallel Bible Versions Properties Toolbar Item"}), "done");
  const std::string rows = waitAnswer({"cells-in", pid, "Properties", "bibleVersionsTable"},
                                      "King James Version\tRemove\nWorld English Bible\tRemove\n"
                                      "Choose a version...\tRemove");
  EXPECT_EQ(rows, "King James Version\tRemove\nWorld English Bible\tRemove\nChoose a version...\tRemove");
  if (const std::optional<Extents> sheet = waitShowing(pid, "propertiesSheet"))
    saveScreen(*sheet, "parallel-verses-properties.png");
  // Remove on the second row: the table's last column, at that row's height.
  const std::optional<Extents> table = parseExtents(ask({"extents", pid, "Properties", "bibleVersionsTable"}));
  int x = 0, y = 0, width = 0, height = 0;
  const std::string row = ask({"cell-box", pid, "Properties", "bibleVersionsTable", "1"});
  ASSERT_TRUE(table && std::sscanf(row.c_str(), "%d,%d %dx%d", &x, &y, &width, &height) == 4) << row;
  const std::string at = std::to_string(table->x + table->width - 30) + "," + std::to_string(y + height / 2);
  ASSERT_EQ(ask({"mouse", at, "b1c"}), "done");
  EXPECT_EQ(waitAnswer({"cells-in", pid, "Properties", "bibleVersionsTable"},
                       "King James Version\tRemove\nChoose a version...\tRemove"),
            "King James Version\tRemove\nChoose a version...\tRemove");
  ASSERT_EQ(ask({"click", pid, "Properties", "sheetOKButton"}), "done");
  EXPECT_EQ(waitPageGolden(pid, goldens / "parallel_verses_john_3_16_kjv.txt"), "") << log();
  saveScreen(*window, "parallel-verses-kjv-alone.png");
  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);
}

}  // namespace

namespace {

// The report command without a passage over a KJV window at John 3:16: the
// guide takes the window's verse; Next and Previous step by verse; the go
// menu lists the passages studied, the latest first, each once, and an entry
// studies its passage again.
TEST_F(VestamarProgramGui, ThePassageGuideFollowsTheFrontBibleAndStepsThroughItsPassages) {
  useSampleLibrary();
  const GPid program =
      spawn({"--exec", "jump|res=SAMPLE:KJV|ref=bible.64.3.16", "--exec", "report|name=ReportPassageGuide"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.")) << log();
  const std::string pid = std::to_string(program);
  const std::string title = "Passage Guide";
  const std::string prefix = "Vestamar Passage Guide ";
  auto studies = [&](const std::string& passage, const std::string& verse) {
    EXPECT_EQ(waitTextIn(pid, title, "toolbarTextField", passage), passage) << log();
    const std::string start = passage + "\nCompare Versions\nKJV\n" + verse + " ";
    const std::string text = waitPageText(pid, "reportWindow", start);
    EXPECT_EQ(text.substr(0, start.size()), start) << log();
  };
  studies("John 3:16", "16");
  ASSERT_EQ(ask({"click", pid, title, prefix + "Next Button Toolbar Item"}), "done");
  studies("John 3:17", "17");
  ASSERT_EQ(ask({"click", pid, title, prefix + "Previous Button Toolbar Item"}), "done");
  studies("John 3:16", "16");
  ASSERT_EQ(ask({"click", pid, title, prefix + "Next Button Toolbar Item"}), "done");
  studies("John 3:17", "17");

  // Studied: 3:17 last, 3:16 before it; each once, though each twice.
  const std::string go = ask({"extents", pid, title, prefix + "Go Button Toolbar Item"});
  int x = 0, y = 0, width = 0, height = 0;
  ASSERT_EQ(std::sscanf(go.c_str(), "%d,%d %dx%d", &x, &y, &width, &height), 4) << go;
  ASSERT_EQ(ask({"mouse", std::to_string(x + width / 2) + "," + std::to_string(y + height / 2), "b1p"}), "done");
  const std::optional<Extents> earlier = waitShowing(pid, "goMenu1");
  ASSERT_TRUE(earlier) << log();
  const std::optional<Extents> beyond = parseExtents(ask({"extents", pid, "goMenu2"}));
  EXPECT_FALSE(beyond && beyond->showing) << "two passages, two entries";
  ASSERT_EQ(
      ask({"mouse",
           std::to_string(earlier->x + earlier->width / 2) + "," + std::to_string(earlier->y + earlier->height / 2),
           "b1r"}),
      "done");
  studies("John 3:16", "16");
  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);
}

// A double click on a word of the KJV searches the library for it (WordLink
// on the word, "text+en.world", whose one verb is the library search): the
// results window lists the verses that hold it, John 3:16 among them.
TEST_F(VestamarProgramGui, ADoubleClickedWordIsSearchedForInTheLibrary) {
  useSampleLibrary();
  ASSERT_EQ(ask({"mouse", "5,5"}), "done");
  const GPid program = spawn({"--exec", "jump|res=SAMPLE:KJV|ref=bible.64.3.16"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.")) << log();
  const std::string pid = std::to_string(program);
  const char* kjv = "King James Version";
  const char* results = "Search Results";
  for (int i = 0; i < 100 && ask({"active", pid, kjv}) == "-"; ++i) std::this_thread::sleep_for(100ms);
  ASSERT_NE(ask({"active", pid, kjv}), "-") << log();
  std::string world = "-";
  for (int i = 0; i < 50 && world == "-"; ++i) {
    world = ask({"word-at", pid, kjv, "textView", "world"});
    if (world == "-") std::this_thread::sleep_for(100ms);
  }
  ASSERT_NE(world, "-");
  ASSERT_EQ(ask({"mouse", world, "b1d"}), "done");

  // The status line counts the occurrences once the search has ended.
  std::string status;
  for (int i = 0; i < 60; ++i) {
    status = ask({"text-in", pid, results, "statusTextField"});
    if (status.ends_with(" Occurrences") && status != "0 Occurrences") break;
    std::this_thread::sleep_for(250ms);
  }
  EXPECT_TRUE(status.ends_with(" Occurrences") && status != "0 Occurrences") << status << "\n" << log();
  std::string page;
  for (int i = 0; i < 40 && page.find("John 3:16") == std::string::npos; ++i) {
    page = ask({"page-text", pid, "webView"});
    if (page.find("John 3:16") == std::string::npos) std::this_thread::sleep_for(250ms);
  }
  EXPECT_NE(page.find("John 3:16"), std::string::npos) << page;
  EXPECT_NE(page.find("world"), std::string::npos) << page;
  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);
}

// The Bible speed search over the sample library's KJV and WEB excerpts:
// typing "love" lists, after the typing wait, exactly the verses where the
// importer's oracle finds the word in the KJV; choosing the WEB in the combo box
// lists the WEB's; a click on a verse moves that Bible's window there.
TEST_F(VestamarProgramGui, TheBibleSpeedSearchListsTheChosenBiblesVersesAndAClickJumps) {
  useSampleLibrary();
  const GPid program = spawn({"--exec", "report|name=ReportBibleSpeedSearch"});
  const std::string pid = std::to_string(program);
  const std::string title = "Bible Speed Search";
  // The page's lines once its summary tells the search is done and the text
  // is not `before`.
  auto searched = [&](const std::vector<std::string>& before) {
    std::vector<std::string> shown;
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (std::chrono::steady_clock::now() < deadline) {
      shown.clear();
      std::istringstream in(ask({"page-text", pid, "reportWindow"}));
      for (std::string line; std::getline(in, line);)
        if (!line.empty()) shown.push_back(line);
      const bool done = !shown.empty() && (shown[0].ends_with(" verses") || shown[0] == "No verses found.");
      if (done && shown != before) break;
      std::this_thread::sleep_for(100ms);
    }
    return shown;
  };
  auto screenshot = [](const std::string& name) {
    GdkWindow* root = gdk_get_default_root_window();
    if (GdkPixbuf* shot =
            gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root))) {
      gdk_pixbuf_save(shot, (artifacts() / name).c_str(), "png", nullptr, nullptr);
      g_object_unref(shot);
    }
  };
  // Each line after the summary is one of the verses where the oracle finds
  // a form of "love", in the text's order.
  auto expectVersesOf = [](const std::vector<std::string>& shown, const fs::path& osis) {
    const auto oracle = vestamar::kjvimport::Oracle::Scan(readText(osis));
    const std::u16string love = vestamar::test::EnglishSearchStem(u"love");
    std::size_t expected = 0;
    for (const auto& words : oracle.VerseWords()) {
      expected += std::any_of(words.begin(), words.end(),
                              [&](const auto& word) { return vestamar::test::EnglishSearchStem(word.form) == love; });
    }
    ASSERT_GT(expected, 1u);
    ASSERT_EQ(shown.size(), expected + 1) << (shown.empty() ? "" : shown[0]);
    EXPECT_EQ(shown[0], std::to_string(expected) + " verses");
    for (std::size_t i = 1; i < shown.size(); ++i) {
      std::string verse = shown[i];
      std::transform(verse.begin(), verse.end(), verse.begin(), [](unsigned char c) { return std::tolower(c); });
      EXPECT_NE(verse.find("lov"), std::string::npos) << shown[i];
    }
  };
  const fs::path data = VESTAMAR_TEST_DATA_DIR;
  // A loaded machine starts slowly: the window comes once the report command ran.
  ASSERT_TRUE(waitForLog("Executing command: report|name=ReportBibleSpeedSearch", 120s)) << log();
  std::string field = "-";
  for (int tries = 0; tries < 6 && (field == "-" || field == "no application"); ++tries)
    field = ask({"find", pid, "toolbarTextField"});
  ASSERT_NE(field, "-") << log();
  ask({"mouse", "5,5"});

  ASSERT_EQ(ask({"set-text", pid, title, "toolbarTextField", "love"}), "done");
  const std::vector<std::string> kjv = searched({});
  screenshot("bible-speed-search-kjv.png");
  expectVersesOf(kjv, data / "kjv" / "excerpt.osis.xml");

  ASSERT_EQ(ask({"choose-in", pid, title, "toolbarComboBox", "1"}), "done");
  const std::vector<std::string> web = searched(kjv);
  screenshot("bible-speed-search-web.png");
  EXPECT_NE(web, kjv);
  expectVersesOf(web, data / "sword" / "web_excerpt.osis.xml");

  // The first verse, its reference as the WEB window's passage box shows it.
  ASSERT_GT(web.size(), 1u);
  ASSERT_EQ(ask({"click-link", pid, "reportWindow"}), "done");
  std::string passage;
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (std::chrono::steady_clock::now() < deadline) {
    passage = ask({"text-in", pid, "World English Bible", "passageText1"});
    if (!passage.empty() && web[1].rfind(passage + " ", 0) == 0) break;
    std::this_thread::sleep_for(100ms);
  }
  screenshot("bible-speed-search-jump.png");
  EXPECT_EQ(web[1].substr(0, passage.size() + 1), passage + " ") << log();
  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);
}

}  // namespace

namespace {

// Reports ▸ Auto Lookup over the sample library with the KJV at John 3:16:
// the report is chosen the KJV window and Go looks up the verse with the
// Strong's Greek entry of "loved"; Show Context adds John 3:17; the report
// follows the KJV to John 3:17. File ▸ Print with the KJV in front prints
// the chapter, or only the selection, through the print dialog into the
// PDF the test's print settings name.
class AutoLookupProgramGui : public VestamarProgramGui {
 protected:
  // The print settings the program starts from: "Print to File" into `pdf_`.
  void aimPrintsAtAPdf() {
    pdf_ = home_ / "printed.pdf";
    const fs::path settings = home_ / "print.settings";
    std::ofstream(settings) << "[Print Settings]\nprinter=Print to File\noutput-file-format=pdf\noutput-uri=file://"
                            << pdf_.string() << "\n";
    environment_ = g_environ_setenv(environment_, "VESTAMAR_PRINT_SETTINGS", settings.c_str(), TRUE);
  }
  // File ▸ Print in the window titled `title`, the print dialog's Print
  // button, and the printed PDF's text ("" when none came).
  std::string printFrom(const std::string& pid, const std::string& title) {
    fs::remove(pdf_);
    const auto printedLines = [this] {
      const std::string text = log();
      std::size_t count = 0;
      for (std::size_t at = text.find("Printed"); at != std::string::npos; at = text.find("Printed", at + 1)) ++count;
      return count;
    };
    const std::size_t printedBefore = printedLines();
    if (ask({"click", pid, title, "File"}) != "done" || ask({"click", pid, title, "Print"}) != "done") return "";
    const auto deadline = std::chrono::steady_clock::now() + 45s;
    bool seen = false;
    while (std::chrono::steady_clock::now() < deadline && !fs::exists(pdf_)) {
      // Its Print button, at the dialog's bottom right (the hidden print
      // report window shares the title; only a shown window has a frame). It takes a
      // press only once the printer list shows the printer, which a loaded
      // machine can take seconds to do: pressed again while the dialog stays.
      // (Its widgets have no ids, and walking its tree over AT-SPI makes GTK
      // complain about its notebook's tabs.)
      int x = 0, y = 0, width = 0, height = 0;
      if (std::sscanf(ask({"frame", pid, "Print"}).c_str(), "%d,%d %dx%d", &x, &y, &width, &height) == 4) {
        std::this_thread::sleep_for(1500ms);
        if (!seen) screen("vestamar-print-dialog.png");
        seen = true;
        ask({"mouse", std::to_string(x + width - 45) + "," + std::to_string(y + height - 30), "b1c", "5,5"});
        std::this_thread::sleep_for(1500ms);
      }
      std::this_thread::sleep_for(200ms);
    }
    // The file is written as the job runs: wait until it stops growing.
    std::uintmax_t size = 0;
    for (int i = 0; i < 50 && fs::exists(pdf_); ++i) {
      std::this_thread::sleep_for(200ms);
      const std::uintmax_t now = fs::file_size(pdf_);
      if (now > 0 && now == size) break;
      size = now;
    }
    if (!fs::exists(pdf_)) return "";
    // The print report has ended once the program says so.
    const auto ended = std::chrono::steady_clock::now() + 20s;
    while (printedLines() == printedBefore && std::chrono::steady_clock::now() < ended)
      std::this_thread::sleep_for(100ms);
    std::string output;
    gchar* text = nullptr;
    const std::string command = "pdftotext -layout " + pdf_.string() + " -";
    if (g_spawn_command_line_sync(command.c_str(), &text, nullptr, nullptr, nullptr) && text != nullptr) output = text;
    g_free(text);
    return output;
  }
  void screen(const std::string& name) {
    GdkWindow* root = gdk_get_default_root_window();
    if (GdkPixbuf* shot =
            gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root))) {
      gdk_pixbuf_save(shot, (artifacts() / name).c_str(), "png", nullptr, nullptr);
      g_object_unref(shot);
    }
  }
  // The text of the report's page once it holds `part` (20 s at most).
  std::string waitPageHolding(const std::string& pid, const std::string& part) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    std::string text;
    while (std::chrono::steady_clock::now() < deadline) {
      text = vestamar::gui::AskHelper({"page-text", pid, "reportWindow"});
      if (text.find(part) != std::string::npos) break;
      std::this_thread::sleep_for(100ms);
    }
    return text;
  }

  fs::path pdf_;
};

TEST_F(AutoLookupProgramGui, AutoLookupFollowsTheKjvWindowAndFilePrintsItsChapterOrSelection) {
  useSampleLibrary();
  aimPrintsAtAPdf();
  const GPid program =
      spawn({"--exec", "jump|res=SAMPLE:KJV|ref=bible.64.3.16", "--exec", "report|name=ReportAutoLookup"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.")) << log();
  std::string pid = std::to_string(program);
  ASSERT_EQ(ask({"mouse", "5,5"}), "done");
  const std::string title = "Auto-Lookup";
  const std::string prefix = "Vestamar Auto-Lookup ";
  const std::optional<Extents> window = waitShowing(pid, "reportWindow");
  ASSERT_TRUE(window) << log();

  ASSERT_EQ(ask({"choose-in", pid, title, "resourcePopUp", "0"}), "done");
  // On a loaded machine a press can come before the page takes it, and the
  // page goes on asking for one: press again then (three times at most).
  for (int press = 0; press < 3; ++press) {
    ASSERT_EQ(ask({"click", pid, title, prefix + "Go Button Toolbar Item"}), "done");
    if (waitPageHolding(pid, "John 3:16").find("John 3:16") != std::string::npos) break;
  }
  const fs::path goldens = fs::path(VESTAMAR_TEST_DATA_DIR) / "reports" / "golden";
  EXPECT_EQ(waitPageGolden(pid, goldens / "auto_lookup_john_3_16.txt"), "") << log();
  saveScreen(*window, "auto-lookup-john-3-16.png");

  ASSERT_EQ(ask({"click", pid, title, prefix + "Show Context Toolbar Item"}), "done");
  const std::string context = waitPageHolding(pid, "John 3:17");
  EXPECT_NE(context.find("For God sent not his Son into the world"), std::string::npos) << context;
  saveScreen(*window, "auto-lookup-context.png");

  // The KJV moves on: the report follows it.
  ASSERT_EQ(ask({"enter", pid, "King James Version", "passageText1", "John 3:17"}), "done");
  const std::string followed = waitPageText(pid, "reportWindow", "John 3:17");
  EXPECT_EQ(followed.rfind("John 3:17", 0), 0u) << followed;
  ASSERT_EQ(ask({"enter", pid, "King James Version", "passageText1", "John 3:16"}), "done");
  EXPECT_EQ(waitPageText(pid, "reportWindow", "John 3:16").rfind("John 3:16", 0), 0u);

  // Printing without a selection (a click in the text leaves none): the
  // chapter, both verses.
  const std::string everlasting = ask({"word-at", pid, "King James Version", "textView", "everlasting"});
  ASSERT_NE(everlasting, "-");
  ASSERT_EQ(ask({"mouse", everlasting, "b1c", "5,5"}), "done");
  const std::string chapter = printFrom(pid, "King James Version");
  EXPECT_NE(chapter.find("For God so loved the world"), std::string::npos) << chapter << log();
  EXPECT_NE(chapter.find("For God sent not his Son"), std::string::npos) << chapter;
  EXPECT_NE(chapter.find("King James Version"), std::string::npos) << chapter;

  // Words of John 3:16 selected: only they are printed, by a program started
  // anew. After GTK's print dialog has gone, its notebook pages' accessibles
  // can outlive their notebook, and a new AT-SPI client asking for the
  // program's objects then makes GTK 3 log a critical inside its
  // accessibility bridge (fatal under these tests): so no client asks the
  // program anything after it has printed.
  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);
  fs::remove(home_ / "log" / "VestamarZKT.log");
  const GPid second = spawn({"--exec", "jump|res=SAMPLE:KJV|ref=bible.64.3.16"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.")) << log();
  pid = std::to_string(second);
  ASSERT_EQ(ask({"mouse", "5,5"}), "done");
  // Once the window shows its text.
  std::string from = "-";
  const auto uncovered = std::chrono::steady_clock::now() + 20s;
  while (from == "-" && std::chrono::steady_clock::now() < uncovered) {
    from = ask({"word-at", pid, "King James Version", "textView", "God"});
    if (from == "-") std::this_thread::sleep_for(200ms);
  }
  const std::string to = ask({"word-at", pid, "King James Version", "textView", "loved"});
  if (from == "-") screen("auto-lookup-second-start.png");
  ASSERT_NE(from, "-") << ask({"windows", pid});
  ASSERT_NE(to, "-");
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  ASSERT_EQ(std::sscanf(from.c_str(), "%d,%d", &x1, &y1), 2);
  ASSERT_EQ(std::sscanf(to.c_str(), "%d,%d", &x2, &y2), 2);
  ASSERT_EQ(ask({"mouse", std::to_string(x1 - 8) + "," + std::to_string(y1), "b1p",
                 std::to_string(x2 + 22) + "," + std::to_string(y2), "b1r", "5,5"}),
            "done");
  const std::string selection = printFrom(pid, "King James Version");
  EXPECT_NE(selection.find("God so loved"), std::string::npos) << selection << log();
  EXPECT_EQ(selection.find("God sent not"), std::string::npos) << selection;
  EXPECT_EQ(selection.find("everlasting"), std::string::npos) << selection;
  kill(second, SIGTERM);
  EXPECT_EQ(waitForExit(second), 0);
}

// A reader selects the headword of the Strong's Greek entry the window
// shows and looks it up: the report finds the article with that headword
// and shows its opening and the dictionary's title.
TEST_F(AutoLookupProgramGui, AHeadwordSelectedInTheDictionaryFindsItsArticle) {
  useSampleLibrary();
  const GPid program =
      spawn({"--exec", "jump|res=SAMPLE:StrongsGreek|ref=strongs+g.25", "--exec", "report|name=ReportAutoLookup"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.")) << log();
  const std::string pid = std::to_string(program);
  ASSERT_EQ(ask({"mouse", "5,5"}), "done");
  const std::string title = "Auto-Lookup";
  const char* greek = "Strong's Greek Dictionary";
  const std::optional<Extents> window = waitShowing(pid, "reportWindow");
  ASSERT_TRUE(window) << log();

  const std::string headword = "\u1f00\u03b3\u03b1\u03c0\u03ac\u03c9";
  std::string word = "-";
  const auto shown = std::chrono::steady_clock::now() + 20s;
  while (word == "-" && std::chrono::steady_clock::now() < shown) {
    word = ask({"word-at", pid, greek, "textView", headword});
    if (word == "-") std::this_thread::sleep_for(200ms);
  }
  ASSERT_NE(word, "-") << log();
  // A drag over the word, from halfway to its neighbour before it to
  // halfway to the next one (a double click would run WordLink).
  const std::string next = ask({"word-at", pid, greek, "textView", "agap\u00e1\u014d"});
  ASSERT_NE(next, "-");
  int x = 0, y = 0, nextX = 0, nextY = 0;
  ASSERT_EQ(std::sscanf(word.c_str(), "%d,%d", &x, &y), 2);
  ASSERT_EQ(std::sscanf(next.c_str(), "%d,%d", &nextX, &nextY), 2);
  ASSERT_EQ(nextY, y) << "the transliteration follows on the headword's line";
  const int half = (nextX - x) / 2;
  ASSERT_EQ(ask({"mouse", std::to_string(x - half) + "," + std::to_string(y), "b1p",
                 std::to_string(x + half - 2) + "," + std::to_string(y), "b1r", "5,5"}),
            "done");
  screen("auto-lookup-headword-selected.png");
  ASSERT_EQ(ask({"choose-in", pid, title, "resourcePopUp", "0"}), "done");
  ASSERT_EQ(ask({"click", pid, title, "Vestamar Auto-Lookup Go Button Toolbar Item"}), "done");
  const std::string page = waitPageHolding(pid, "G0025");
  saveScreen(*window, "auto-lookup-headword.png");
  // The heading, then the article's opening (in this dictionary its
  // outline's heading line) and the dictionary's title.
  EXPECT_EQ(page, "\u201c" + headword + "\u201d \u2014 " + greek + "\nG0025 " + headword + "\n" + greek) << log();
  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);
}

}  // namespace

// The pointer resting on a Strong's-tagged word of the KJV: after the hover
// delay the tip shows beside it without taking the keyboard, with the
// word's number and the cover of Strong's Greek dictionary, the picture
// qelres: serves from that resource's file drawn as committed; the pointer
// moving off the word puts the tip away.
namespace {
namespace strongs_tip {

// The pixels of the screen's box that differ clearly from the picture.
int DifferingPixels(int x, int y, const fs::path& picture) {
  GError* error = nullptr;
  GdkPixbuf* expected = gdk_pixbuf_new_from_file(picture.c_str(), &error);
  if (expected == nullptr) {
    ADD_FAILURE() << error->message;
    g_clear_error(&error);
    return -1;
  }
  const int width = gdk_pixbuf_get_width(expected), height = gdk_pixbuf_get_height(expected);
  GdkPixbuf* shown = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), x, y, width, height);
  int differing = 0;
  if (shown == nullptr) {
    differing = width * height;
  } else {
    for (int row = 0; row < height; ++row) {
      for (int column = 0; column < width; ++column) {
        const guchar* a = gdk_pixbuf_get_pixels(expected) + row * gdk_pixbuf_get_rowstride(expected) +
                          column * gdk_pixbuf_get_n_channels(expected);
        const guchar* b = gdk_pixbuf_get_pixels(shown) + row * gdk_pixbuf_get_rowstride(shown) +
                          column * gdk_pixbuf_get_n_channels(shown);
        if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24) ++differing;
      }
    }
    g_object_unref(shown);
  }
  g_object_unref(expected);
  return differing;
}

TEST_F(VestamarProgramGui, RestingOnAStrongsWordShowsItsTipWithTheDictionarysCover) {
  useSampleLibrary();
  const GPid program = spawn({"--exec", "jump|res=SAMPLE:KJV|ref=bible.64.3.16"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.")) << log();
  const std::string pid = std::to_string(program);
  const char* kjv = "King James Version";
  for (int i = 0; i < 100 && ask({"active", pid, kjv}) == "-"; ++i) std::this_thread::sleep_for(100ms);
  for (int i = 0; i < 100 && ask({"text-in", pid, kjv, "passageText1"}) != "John 3:16"; ++i)
    std::this_thread::sleep_for(100ms);
  ASSERT_EQ(ask({"mouse", "5,5"}), "done");
  const std::string loved = ask({"word-at", pid, kjv, "textView", "loved"});
  ASSERT_NE(loved, "-");
  int x = 0, y = 0;
  ASSERT_EQ(std::sscanf(loved.c_str(), "%d,%d", &x, &y), 2);
  ASSERT_EQ(ask({"mouse", loved}), "done");

  const std::optional<Extents> tip = waitShowing(pid, "tipWindow", 10s);
  ASSERT_TRUE(tip) << log();
  EXPECT_FALSE(tip->active);
  EXPECT_EQ(ask({"active", pid, kjv}), "active");
  EXPECT_EQ(waitPageText(pid, "tipWindow", "G0025"), "G0025") << log();
  // The page fitted the window to the picture and the number: its left
  // edge at the pointer, the pointer at its foot (or within it where the
  // screen's top holds it).
  const std::optional<Extents> fitted = waitShowing(pid, "tipWindow");
  ASSERT_TRUE(fitted);
  EXPECT_NEAR(fitted->x, x, 1);
  EXPECT_LE(fitted->y, y);
  EXPECT_GE(fitted->y + fitted->height, y - 1);
  EXPECT_LT(fitted->width, 200);
  EXPECT_LT(fitted->height, 100);

  // The cover at its own size, named by the dictionary's title, drawn as
  // the committed picture.
  std::string image;
  for (int i = 0; i < 50; ++i) {
    image = ask({"page-image", pid, "tipWindow"});
    if (image != "-") break;
    std::this_thread::sleep_for(100ms);
  }
  int ix = 0, iy = 0, width = 0, height = 0;
  ASSERT_EQ(std::sscanf(image.c_str(), "%d,%d %dx%d", &ix, &iy, &width, &height), 4) << image;
  EXPECT_EQ(width, 48);
  EXPECT_EQ(height, 64);
  EXPECT_EQ(image.substr(image.find(' ', image.find(' ') + 1) + 1), "Strong's Greek Dictionary");
  const fs::path cover = vestamar::swordimport::DefaultCoversFolder() / "StrongsGreek.png";
  int differing = -1;
  for (int i = 0; i < 50 && differing != 0; ++i) {
    differing = DifferingPixels(ix, iy, cover);
    if (differing != 0) std::this_thread::sleep_for(100ms);
  }
  EXPECT_EQ(differing, 0);
  saveScreen(*fitted, "strongs-tip-loved.png");
  GdkWindow* root = gdk_get_default_root_window();
  if (GdkPixbuf* shot =
          gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root))) {
    gdk_pixbuf_save(shot, (artifacts() / "strongs-tip-screen.png").c_str(), "png", nullptr, nullptr);
    g_object_unref(shot);
  }

  // Off the word, below the text: the tip goes.
  const std::optional<Extents> view = parseExtents(ask({"extents", pid, kjv, "textView"}));
  ASSERT_TRUE(view);
  ASSERT_EQ(ask({"mouse", std::to_string(view->x + 40) + "," + std::to_string(view->y + view->height - 40)}), "done");
  bool hidden = false;
  for (int i = 0; i < 50 && !hidden; ++i) {
    const std::optional<Extents> now = parseExtents(vestamar::gui::AskHelper({"extents", pid, "tipWindow"}));
    hidden = !now || !now->showing;
    if (!hidden) std::this_thread::sleep_for(100ms);
  }
  EXPECT_TRUE(hidden);
  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);
}

}  // namespace strongs_tip
// The reading window's context menu over the sample library: a right click
// on "loved" in John 3:16 selects it and opens the menu; its Selected
// Reference submenu runs WordLink, and the verb of Strong's Greek does the
// same, each opening Strong's Greek at G0025; Copy takes the word.
TEST_F(VestamarProgramGui, ARightClickOnAWordOpensItsMenuAndWordLinkRunsFromIt) {
  useSampleLibrary();
  const GPid program = spawn({"--exec", "jump|res=SAMPLE:KJV|ref=bible.64.3.16"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.")) << log();
  const std::string pid = std::to_string(program);
  const char* kjv = "King James Version";
  const char* greek = "Strong's Greek Dictionary";
  const auto showing = [&](const std::string& title) {
    for (int i = 0; i < 100; ++i) {
      if (ask({"active", pid, title}) != "-") return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  };
  const auto textIn = [&](const std::string& title, const std::string& id, const std::string& expected) {
    std::string shown;
    for (int i = 0; i < 100 && shown != expected; ++i) {
      shown = ask({"text-in", pid, title, id});
      if (shown != expected) std::this_thread::sleep_for(100ms);
    }
    return shown;
  };
  const auto screen = [&](const std::string& name) {
    GdkWindow* root = gdk_get_default_root_window();
    if (GdkPixbuf* shot =
            gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root))) {
      gdk_pixbuf_save(shot, (artifacts() / name).c_str(), "png", nullptr, nullptr);
      g_object_unref(shot);
    }
  };
  const auto closeWindow = [&](const std::string& title) {
    ASSERT_EQ(ask({"click", pid, title, "File"}), "done");
    ASSERT_EQ(ask({"click", pid, title, "Close"}), "done");
    for (int i = 0; i < 50 && ask({"active", pid, title}) != "-"; ++i) std::this_thread::sleep_for(100ms);
  };
  ASSERT_TRUE(showing(kjv)) << log();
  EXPECT_EQ(textIn(kjv, "passageText1", "John 3:16"), "John 3:16");
  const std::string loved = ask({"word-at", pid, kjv, "textView", "loved"});
  ASSERT_NE(loved, "-");
  const std::optional<Extents> view = parseExtents(ask({"extents", pid, kjv, "textView"}));
  ASSERT_TRUE(view);
  const std::string below = std::to_string(view->x + 40) + "," + std::to_string(view->y + view->height - 40);
  // The jump left the verse selected, and a right click within a selection
  // keeps it: a click below the text first. Then the right click, and its
  // menu as a screen reader finds it.
  const auto openMenu = [&] {
    ASSERT_EQ(ask({"mouse", below, "b1c"}), "done");
    ASSERT_EQ(ask({"mouse", loved, "b3c"}), "done");
    ASSERT_TRUE(waitShowing(pid, "selectedReference")) << log();
  };

  openMenu();
  EXPECT_EQ(ask({"find", pid, "copy"}), "menu item");
  EXPECT_EQ(ask({"find", pid, "displayInformation"}), "menu item");
  EXPECT_EQ(ask({"find", pid, "referenceSearch"}), "menu item");
  screen("vestamar-context-menu-loved.png");
  ASSERT_EQ(ask({"click-popup", pid, "selectedReference"}), "done");
  ASSERT_TRUE(waitShowing(pid, "selectedReference.wordLink")) << log();
  screen("vestamar-context-menu-verb-list.png");
  // Execute WordLink hands the number to WordLink, which chooses the
  // resource itself.
  ASSERT_EQ(ask({"click-popup", pid, "selectedReference.wordLink"}), "done");
  EXPECT_TRUE(waitForLog("Executing command: wordlink|res=|ref=strongs+g.25")) << log();
  // WordLink chooses Strong's Greek and opens it at the number.
  ASSERT_TRUE(showing(greek)) << log();
  EXPECT_EQ(textIn(greek, "passageText1", "G0025"), "G0025") << log();
  closeWindow(greek);

  // The verb of the Strong's Greek resource opens it at the number.
  ASSERT_TRUE(showing(kjv));
  openMenu();
  ASSERT_EQ(ask({"click-popup", pid, "selectedReference"}), "done");
  ASSERT_TRUE(waitShowing(pid, "selectedReference.verb.SAMPLE:StrongsGreek")) << log();
  ASSERT_EQ(ask({"click-popup", pid, "selectedReference.verb.SAMPLE:StrongsGreek"}), "done");
  ASSERT_TRUE(showing(greek)) << log();
  EXPECT_EQ(textIn(greek, "passageText1", "G0025"), "G0025") << log();
  std::this_thread::sleep_for(1500ms);  // the jump's cue fades
  screen("vestamar-context-menu-verb-g0025.png");
  expectShownMatchesGolden(ask({"extents", pid, greek, "textView"}), "vestamar_context_menu_strongs_g0025");
  closeWindow(greek);

  // Copy takes the word the right click selected.
  ASSERT_TRUE(showing(kjv));
  openMenu();
  ASSERT_EQ(ask({"click-popup", pid, "copy"}), "done");
  std::string copied;
  for (int i = 0; i < 50 && copied != "loved"; ++i) {
    const std::string hex = ask({"clipboard", "UTF8_STRING"});
    copied.clear();
    for (std::size_t at = 0; at + 1 < hex.size(); at += 2)
      copied += static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16));
    if (copied != "loved") std::this_thread::sleep_for(100ms);
  }
  EXPECT_EQ(copied, "loved");
  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);
}

// The home page a user starts on, over the KJV and WEB excerpts and the
// shipped pericope sets, in a fresh profile where the KJV is the preferred
// Bible: started without arguments the program shows the "Vestamar" window
// with its four sections and the golden text (news placeholders included);
// "John 3:16" typed into the passage field and Go open the KJV there and the
// passage guide on it; a section title typed into the look-up lists the four
// Gospels' sections; the news section folded stays folded at the next start.
class HomePageProgramGui : public VestamarProgramGui {
 protected:
  static constexpr const char* kTitle = "Vestamar";
  static constexpr const char* kWindow = "homePageWindow";

  void prepareLibrary() {
    useSampleLibrary();
    const fs::path library = home_ / "sample-library";
    fs::create_directories(library / "PericopeSets");
    const fs::path shipped = fs::path(VESTAMAR_TEST_DATA_DIR) / ".." / ".." / "data" / "LibraryData" / "PericopeSets";
    for (const char* set : {"GospelSections", "RomansSections"})
      fs::copy_file(shipped / (std::string(set) + ".qelper"),
                    library / "PericopeSets" / (std::string(set) + ".qelper"));
    std::ofstream(home_ / "config" / "defaults.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>LoggingEnabled</key><string>YES</string><key>PlaySounds</key><string>NO</string>"
           "<key>WordLinkUserPromotedVerbMap</key><dict><key>bible</key><array><string>SAMPLE:KJV</string></array>"
           "</dict></dict></plist>\n";
  }
  std::string start() {
    const GPid program = spawn({});
    program_ = program;
    if (!waitForLog("Application has finished starting up.")) ADD_FAILURE() << log();
    return std::to_string(program);
  }
  // The page's text once `done` says it is complete (20 s at most).
  static std::string waitHomeText(const std::string& pid, const std::function<bool(const std::string&)>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    std::string text;
    while (std::chrono::steady_clock::now() < deadline) {
      text = vestamar::gui::AskHelper({"page-text", pid, kWindow});
      if (done(text)) break;
      std::this_thread::sleep_for(200ms);
    }
    return text;
  }
  // Clicks into the page's field and types, as a user does.
  static bool typeInto(const std::string& pid, const std::string& id, const std::string& text) {
    const std::optional<Extents> field = parseExtents(ask({"extents", pid, kTitle, id}));
    if (!field) return false;
    ask({"mouse", std::to_string(field->x + field->width / 2) + "," + std::to_string(field->y + field->height / 2),
         "b1c"});
    std::this_thread::sleep_for(300ms);
    return ask({"type", text}) == "done" && waitTextIn(pid, kTitle, id, text) == text;
  }
  // Presses a page's button until the page shows `after` (a press may come
  // before the page listens).
  // Presses the button until `after` holds, a minute at most. On a loaded
  // machine a press's windows can take well over five seconds to show what
  // it asked, and the helper can miss a press: each press is given 15 s,
  // and a missed one is tried again.
  static bool pressUntil(const std::string& pid, const std::string& id, const std::function<bool()>& after) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < deadline) {
      if (ask({"click", pid, kTitle, id}) != "done") {
        std::this_thread::sleep_for(1s);
        continue;
      }
      const auto settle = std::chrono::steady_clock::now() + 15s;
      while (std::chrono::steady_clock::now() < settle) {
        if (after()) return true;
        std::this_thread::sleep_for(200ms);
      }
    }
    return false;
  }

  GPid program_ = 0;
};

TEST_F(HomePageProgramGui, StartsOnTheHomePageWhoseStudiesOpenThePassageAndLookUpSections) {
  prepareLibrary();
  const std::string pid = start();
  ask({"mouse", "5,5"});
  for (const char* section : {"#divWelcome", "#divLatestNews", "#divBibleStudy", "#divNews"})
    EXPECT_NE(ask({"find", pid, section}), "-") << section;
  const fs::path golden = fs::path(VESTAMAR_TEST_DATA_DIR) / "reports" / "golden" / "home_page.txt";
  if (vestamar::test::UpdatingGoldens()) std::this_thread::sleep_for(3s);
  const std::string text = waitHomeText(
      pid, [&](const std::string& shown) { return vestamar::test::GoldenTextMismatch(golden, shown + "\n").empty(); });
  EXPECT_EQ(vestamar::test::GoldenTextMismatch(golden, text + "\n"), "") << log();
  int x = 0, y = 0, width = 0, height = 0;
  const std::string frame = ask({"frame", pid, kTitle});
  if (std::sscanf(frame.c_str(), "%d,%d %dx%d", &x, &y, &width, &height) == 4 && width > 0 && height > 0)
    saveScreen({x, y, width, height, true, true}, "vestamar-home-page.png");
  else
    ADD_FAILURE() << "no frame for the home page: " << frame;

  // A section title lists the Gospels' sections of it.
  ASSERT_TRUE(typeInto(pid, "#pericopeField", "Feeding of the Five Thousand")) << log();
  const auto listed = [&] {
    const std::string shown = vestamar::gui::AskHelper({"page-text", pid, kWindow});
    for (const char* section :
         {"The Feeding of the Five Thousand (Matthew 14:13-21)", "The Feeding of the Five Thousand (Mark 6:30-44)",
          "The Feeding of the Five Thousand (Luke 9:10-17)", "The Feeding of the Five Thousand (John 6:1-15)"})
      if (shown.find(section) == std::string::npos) return false;
    return true;
  };
  EXPECT_TRUE(pressUntil(pid, "#pericopeGo", listed)) << vestamar::gui::AskHelper({"page-text", pid, kWindow});

  // The passage study: the preferred Bible there, the passage guide on it.
  ASSERT_TRUE(typeInto(pid, "#passageStudyField", "John 3:16")) << log();
  EXPECT_TRUE(pressUntil(pid, "#passageStudyGo", [&] {
    return vestamar::gui::AskHelper({"text-in", pid, "Passage Guide", "toolbarTextField"}) == "John 3:16";
  })) << log();
  EXPECT_EQ(waitAnswer({"text-in", pid, "King James Version", "passageText1"}, "John 3:16"), "John 3:16") << log();
  kill(program_, SIGTERM);
  EXPECT_EQ(waitForExit(program_), 0);
}

TEST_F(HomePageProgramGui, AFoldedSectionStaysFoldedAtTheNextStart) {
  prepareLibrary();
  std::string pid = start();
  ask({"mouse", "5,5"});
  ASSERT_NE(
      waitHomeText(pid, [](const std::string& shown) { return shown.find("Publisher News") != std::string::npos; })
          .find("Publisher News"),
      std::string::npos);
  EXPECT_TRUE(pressUntil(pid, "#toggleNews", [&] {
    return vestamar::gui::AskHelper({"page-text", pid, kWindow}).find("Publisher News") == std::string::npos;
  }));
  kill(program_, SIGTERM);
  ASSERT_EQ(waitForExit(program_), 0);

  pid = start();
  const std::string text =
      waitHomeText(pid, [](const std::string& shown) { return shown.find("Bible Study") != std::string::npos; });
  EXPECT_NE(text.find("Passage Study"), std::string::npos) << text;
  EXPECT_EQ(text.find("Publisher News"), std::string::npos) << text;
  kill(program_, SIGTERM);
  EXPECT_EQ(waitForExit(program_), 0);
}

}  // namespace

namespace {

// Presses a sheet's button until the sheet has gone (a loaded machine may
// drop a press); answers whether it went in time.
bool pressUntilGone(const std::string& pid, const std::string& title, const std::string& button,
                    const std::string& sheet) {
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (std::chrono::steady_clock::now() < deadline) {
    vestamar::gui::AskHelper({"click", pid, title, button});
    for (int i = 0; i < 20; ++i) {
      const std::optional<Extents> shown = parseExtents(vestamar::gui::AskHelper({"extents", pid, sheet}));
      if (!shown || !shown->showing) return true;
      std::this_thread::sleep_for(100ms);
    }
  }
  return false;
}

// Compare Parallel Bible Versions over the sample library's KJV and WEB: John
// 3:16 with the WEB's words set against the KJV's, those it adds and leaves
// out bracketed in the page's text; ticking Ignore punctuation in Properties
// marks fewer words.
TEST_F(VestamarProgramGui, CompareVersionsMarksTheWordsTheWebChangesAndCanIgnorePunctuation) {
  useSampleLibrary();
  const GPid program = spawn({"--exec", "report|name=ReportParallelVersesCompare|passage=bible.64.3.16"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.")) << log();
  const std::string pid = std::to_string(program);
  const std::string title = "Compare Parallel Bible Versions";
  ask({"mouse", "5,5"});
  const std::optional<Extents> window = waitShowing(pid, "reportWindow");
  ASSERT_TRUE(window) << log();
  const fs::path goldens = fs::path(VESTAMAR_TEST_DATA_DIR) / "reports" / "golden";
  EXPECT_EQ(waitPageGolden(pid, goldens / "compare_versions_john_3_16.txt"), "") << log();
  saveScreen(*window, "compare-versions-john-3-16.png");

  ASSERT_EQ(ask({"click", pid, title, "Vestamar Compare Parallel Bible Versions Properties Toolbar Item"}), "done");
  const std::optional<Extents> sheet = waitShowing(pid, "propertiesSheet");
  ASSERT_TRUE(sheet) << log();
  for (const char* box : {"ignoreCaseCheck", "ignoreMarksCheck", "ignorePunctuationCheck"})
    EXPECT_EQ(waitAnswer({"checked", pid, "Properties", box}, "unchecked"), "unchecked") << box;
  ASSERT_EQ(ask({"click", pid, "Properties", "ignorePunctuationCheck"}), "done");
  EXPECT_EQ(waitAnswer({"checked", pid, "Properties", "ignorePunctuationCheck"}, "checked"), "checked");
  saveScreen(*sheet, "compare-versions-properties.png");
  ASSERT_TRUE(pressUntilGone(pid, "Properties", "sheetOKButton", "propertiesSheet"));
  EXPECT_EQ(waitPageGolden(pid, goldens / "compare_versions_john_3_16_no_punctuation.txt"), "") << log();
  saveScreen(*window, "compare-versions-no-punctuation.png");
  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);
}

// Passage in All Versions over the KJV and the WEB: the window on the left
// half shows John 3:16 in both; Bible Text Only switches the page to the
// Bibles' own text with headings and notes and back; unticking the WEB in
// Properties leaves the KJV alone, and a window opened afterwards from the
// Reports menu remembers it.
TEST_F(VestamarProgramGui, PassageInAllVersionsShowsEveryTickedBibleAndANewWindowRemembers) {
  useSampleLibrary();
  const GPid program = spawn({"--exec", "jump|res=SAMPLE:KJV|ref=bible.64.3.16", "--exec",
                              "report|name=ReportInAllVersions|passage=bible.64.3.16"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.")) << log();
  const std::string pid = std::to_string(program);
  const std::string title = "Passage In All Versions";
  const std::string item = "Vestamar Passage In All Versions ";
  ask({"mouse", "5,5"});
  std::optional<Extents> window = waitShowing(pid, "reportWindow");
  ASSERT_TRUE(window) << log();
  GdkRectangle screen{};
  gdk_monitor_get_geometry(gdk_display_get_monitor(gdk_display_get_default(), 0), &screen);
  EXPECT_LE(window->x + window->width / 2, screen.x + screen.width / 2) << "in the left half: " << window->x;
  const fs::path goldens = fs::path(VESTAMAR_TEST_DATA_DIR) / "reports" / "golden";
  EXPECT_EQ(waitPageGolden(pid, goldens / "in_all_versions_john_3_16.txt"), "") << log();
  saveScreen(*window, "in-all-versions-john-3-16.png");

  ASSERT_EQ(ask({"click", pid, title, item + "Bible Text Only Toolbar Item"}), "done");
  EXPECT_EQ(waitPageGolden(pid, goldens / "in_all_versions_john_3_16_rich.txt"), "") << log();
  saveScreen(*window, "in-all-versions-rich.png");
  ASSERT_EQ(ask({"click", pid, title, item + "Bible Text Only Toolbar Item"}), "done");
  EXPECT_EQ(waitPageGolden(pid, goldens / "in_all_versions_john_3_16.txt"), "") << log();

  // On half a screen Properties and Help stand in the toolbar's overflow
  // menu: its arrow at the toolbar's right end, Properties its first entry
  // (tried again while no sheet shows: a loaded machine may drop a click).
  const std::optional<Extents> bar = parseExtents(ask({"extents", pid, title, "toolbar"}));
  ASSERT_TRUE(bar) << log();
  const std::string arrow = std::to_string(bar->x + bar->width - 12) + "," + std::to_string(bar->y + bar->height / 2);
  const std::string first = std::to_string(bar->x + bar->width - 20) + "," + std::to_string(bar->y + bar->height + 16);
  for (int attempt = 0; attempt < 5 && !waitShowing(pid, "propertiesSheet", 2s); ++attempt) {
    ASSERT_EQ(ask({"mouse", arrow, "b1c"}), "done");
    std::this_thread::sleep_for(700ms);
    if (attempt == 0) saveScreen(*bar, "in-all-versions-overflow-menu.png");
    ASSERT_EQ(ask({"mouse", first, "b1c"}), "done");
  }
  const std::optional<Extents> sheet = waitShowing(pid, "propertiesSheet");
  ASSERT_TRUE(sheet) << log();
  // The check box column reads as no text; the page shows what it held.
  const std::string both = "\tKing James Version\n\tWorld English Bible";
  ASSERT_EQ(waitAnswer({"cells-in", pid, "Properties", "bibleVersionsTable"}, both), both);
  // The WEB's box: the first column, at the second row's height.
  const std::optional<Extents> table = parseExtents(ask({"extents", pid, "Properties", "bibleVersionsTable"}));
  int x = 0, y = 0, width = 0, height = 0;
  const std::string row = ask({"cell-box", pid, "Properties", "bibleVersionsTable", "1"});
  ASSERT_TRUE(table && std::sscanf(row.c_str(), "%d,%d %dx%d", &x, &y, &width, &height) == 4) << row;
  ASSERT_EQ(ask({"mouse", std::to_string(table->x + 12) + "," + std::to_string(y + height / 2), "b1c"}), "done");
  std::this_thread::sleep_for(300ms);
  saveScreen(*sheet, "in-all-versions-properties.png");
  ASSERT_TRUE(pressUntilGone(pid, "Properties", "sheetOKButton", "propertiesSheet"));
  EXPECT_EQ(waitPageGolden(pid, goldens / "in_all_versions_john_3_16_kjv.txt"), "") << log();
  saveScreen(*window, "in-all-versions-kjv-alone.png");

  // Closed, and opened again from the KJV window's Reports menu.
  ASSERT_EQ(ask({"click", pid, title, "File"}), "done");
  ASSERT_EQ(ask({"click", pid, title, "Close"}), "done");
  for (int i = 0; i < 50 && ask({"active", pid, title}) != "-"; ++i) std::this_thread::sleep_for(100ms);
  ASSERT_EQ(ask({"click", pid, "King James Version", "Reports"}), "done");
  ASSERT_EQ(ask({"click-popup", pid, "PassageInAllVersions"}), "done");
  window = waitShowing(pid, "reportWindow");
  ASSERT_TRUE(window) << log();
  EXPECT_EQ(waitPageGolden(pid, goldens / "in_all_versions_john_3_16_kjv.txt"), "") << log();
  saveScreen(*window, "in-all-versions-second-window.png");
  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);
}

}  // namespace

// Searches that run in the results window from a context menu.
namespace {

bool Holds(const std::string& text, const std::vector<std::string>& parts) {
  for (const std::string& part : parts)
    if (text.find(part) == std::string::npos) return false;
  return true;
}

// The results window's status line once it counts occurrences (60 s at
// most); what it read last otherwise.
std::string waitOccurrences(const std::string& pid) {
  std::string status;
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (std::chrono::steady_clock::now() < deadline) {
    status = vestamar::gui::AskHelper({"text-in", pid, "Search Results", "statusTextField"});
    if (status.ends_with(" Occurrences") && status != "0 Occurrences") break;
    std::this_thread::sleep_for(250ms);
  }
  return status;
}

// The text of the first page of the process once it holds every part (20 s
// at most).
std::string waitPageHoldingAll(const std::string& pid, const std::vector<std::string>& parts) {
  std::string page;
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!Holds(page, parts) && std::chrono::steady_clock::now() < deadline) {
    page = vestamar::gui::AskHelper({"page-text", pid, "webView"});
    if (!Holds(page, parts)) std::this_thread::sleep_for(250ms);
  }
  return page;
}

// The reference menu of a report page: a right click on the passage guide's
// link to John 3:16 shows "Selected Reference: John 3:16" with its submenu;
// a WordLink verb opens the KJV there at once, and Speed Search All
// Resources lists the verse of both Bibles in the results window.
TEST_F(VestamarProgramGui, AReportsReferenceMenuRunsAVerbAndSearchesEveryResource) {
  useSampleLibrary();
  ASSERT_EQ(ask({"mouse", "5,5"}), "done");
  const GPid program = spawn({"--exec", "report|name=ReportPassageGuide|passage=bible.64.3.16"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.")) << log();
  const std::string pid = std::to_string(program);
  const std::string guide = "Passage Guide";
  const std::string kjv = "King James Version";
  EXPECT_EQ(waitTextIn(pid, guide, "toolbarTextField", "John 3:16"), "John 3:16") << log();
  ASSERT_EQ(waitPageText(pid, "reportWindow", "").empty(), false);

  // The page's first link is the KJV entry of John 3:16.
  const auto linkCentre = [&]() -> std::string {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
      int x = 0, y = 0, width = 0, height = 0;
      const std::string box = ask({"page-link", pid, "reportWindow"});
      if (std::sscanf(box.c_str(), "%d,%d %dx%d", &x, &y, &width, &height) == 4 && width > 0 && height > 0)
        return std::to_string(x + width / 2) + "," + std::to_string(y + height / 2);
      std::this_thread::sleep_for(100ms);
    }
    return "-";
  };
  const auto closeWindow = [&](const std::string& title) {
    ASSERT_EQ(ask({"click", pid, title, "File"}), "done");
    ASSERT_EQ(ask({"click", pid, title, "Close"}), "done");
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (ask({"active", pid, title}) != "-" && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(100ms);
  };
  const auto openSubmenu = [&](const char* item) {
    const std::string link = linkCentre();
    ASSERT_NE(link, "-") << log();
    ASSERT_EQ(ask({"mouse", link, "b3c"}), "done");
    ASSERT_TRUE(waitShowing(pid, "reference1")) << log();
    ASSERT_EQ(ask({"click-popup", pid, "reference1"}), "done");
    ASSERT_TRUE(waitShowing(pid, item)) << log();
  };

  openSubmenu("reference1.searchAll");
  EXPECT_EQ(ask({"name", pid, "reference1"}), "Selected Reference: John 3:16");
  EXPECT_EQ(ask({"find", pid, "copy"}), "menu item");
  EXPECT_EQ(ask({"find", pid, "displayInformation"}), "menu item");
  EXPECT_EQ(ask({"name", pid, "reference1.wordLink"}), "Execute WordLink");
  EXPECT_EQ(ask({"name", pid, "reference1.options"}), "WordLink Options for Bible...");
  EXPECT_EQ(ask({"name", pid, "reference1.search"}), "Search...");
  EXPECT_EQ(ask({"find", pid, "reference1.verb.SAMPLE:WEB"}), "menu item");
  saveScreen({0, 0, 1240, 984, true, true}, "report-reference-menu.png");

  // A verb runs at once: the KJV opens at the verse.
  ASSERT_EQ(ask({"click-popup", pid, "reference1.verb.SAMPLE:KJV"}), "done");
  EXPECT_TRUE(waitForLog("Executing command: wordlink|ref=bible.64.3.16|verb=SAMPLE:KJV")) << log();
  EXPECT_EQ(waitTextIn(pid, kjv, "passageText1", "John 3:16"), "John 3:16") << log();
  closeWindow(kjv);

  // Searching every resource for the verse lists it in both Bibles.
  openSubmenu("reference1.searchAll");
  ASSERT_EQ(ask({"click-popup", pid, "reference1.searchAll"}), "done");
  const std::string status = waitOccurrences(pid);
  EXPECT_TRUE(status.ends_with(" Occurrences") && status != "0 Occurrences") << status << "\n" << log();
  closeWindow(guide);
  const std::string page = waitPageHoldingAll(pid, {"King James Version", "World English Bible", "John 3:16"});
  EXPECT_TRUE(Holds(page, {"King James Version", "World English Bible", "John 3:16"})) << page << "\n" << log();
  saveScreen({0, 0, 1240, 984, true, true}, "report-reference-menu-search-all.png");
  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);
}

// The reading window's menu searches through the search gadget: Speed
// Search All Resources on a word of the KJV runs in the results window.
TEST_F(VestamarProgramGui, TheReadingWindowsMenuSearchesEveryResourceForAWord) {
  useSampleLibrary();
  ASSERT_EQ(ask({"mouse", "5,5"}), "done");
  const GPid program = spawn({"--exec", "jump|res=SAMPLE:KJV|ref=bible.64.3.16"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.")) << log();
  const std::string pid = std::to_string(program);
  const std::string kjv = "King James Version";
  EXPECT_EQ(waitTextIn(pid, kjv, "passageText1", "John 3:16"), "John 3:16") << log();
  std::string loved = "-";
  const auto wordDeadline = std::chrono::steady_clock::now() + 20s;
  while (loved == "-" && std::chrono::steady_clock::now() < wordDeadline) {
    loved = ask({"word-at", pid, kjv, "textView", "loved"});
    if (loved == "-") std::this_thread::sleep_for(100ms);
  }
  ASSERT_NE(loved, "-");
  const std::optional<Extents> view = parseExtents(ask({"extents", pid, kjv, "textView"}));
  ASSERT_TRUE(view);
  // A click below the text ends the jump's selection; then the right click.
  const std::string below = std::to_string(view->x + 40) + "," + std::to_string(view->y + view->height - 40);
  ASSERT_EQ(ask({"mouse", below, "b1c"}), "done");
  ASSERT_EQ(ask({"mouse", loved, "b3c"}), "done");
  ASSERT_TRUE(waitShowing(pid, "selectedText")) << log();
  ASSERT_EQ(ask({"click-popup", pid, "selectedText"}), "done");
  ASSERT_TRUE(waitShowing(pid, "selectedText.speedSearchAll")) << log();
  ASSERT_EQ(ask({"click-popup", pid, "selectedText.speedSearchAll"}), "done");
  const std::string status = waitOccurrences(pid);
  EXPECT_TRUE(status.ends_with(" Occurrences") && status != "0 Occurrences") << status << "\n" << log();
  const std::string page = waitPageHoldingAll(pid, {"King James Version", "loved"});
  EXPECT_TRUE(Holds(page, {"King James Version", "loved"})) << page << "\n" << log();
  EXPECT_EQ(log().find("Speed search: not yet available"), std::string::npos) << log();
  saveScreen({0, 0, 1240, 984, true, true}, "reading-menu-search-all.png");
  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);
}

}  // namespace

namespace {

// The Bible word study over the KJV excerpt and Strong's Greek: the home
// page's command with "ActiveWord", then the word typed into the Word box
// and Go, give the same page (G0025, its headword and gloss, John 3:16).
// "God" lists its verses; Properties shows its page in the sheet, and a
// verse count of 1 with OK studies it again with one verse per number. The
// Reports menu opens another study.
TEST_F(VestamarProgramGui, TheBibleWordStudyStudiesLovedAndItsPropertiesCutTheVerses) {
  useSampleLibrary();
  const GPid program =
      spawn({"--exec", "report|action=generate|name=Vestamar.BibleStudy.BibleWordStudy|ActiveWord=loved"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.")) << log();
  const std::string pid = std::to_string(program);
  const std::string title = "Bible Word Study";
  // The pointer rests away from the page's text.
  ask({"mouse", "5,5"});
  const fs::path goldens = fs::path(VESTAMAR_TEST_DATA_DIR) / "reports" / "golden";
  EXPECT_EQ(waitPageGolden(pid, goldens / "word_study_loved.txt"), "") << log();
  EXPECT_EQ(waitTextIn(pid, title, "toolbarTextField", "loved"), "loved") << log();

  // Typed: the box emptied leaves Go disabled, the word and Go study it.
  ASSERT_EQ(ask({"set-text", pid, title, "toolbarTextField", ""}), "done");
  EXPECT_EQ(waitAnswer({"state", pid, title, "Vestamar Bible Word Study Go Button Toolbar Item"}, "disabled"),
            "disabled");
  ASSERT_EQ(ask({"set-text", pid, title, "toolbarTextField", "loved"}), "done");
  EXPECT_EQ(waitAnswer({"state", pid, title, "Vestamar Bible Word Study Go Button Toolbar Item"}, "enabled"),
            "enabled");
  ASSERT_EQ(ask({"click", pid, title, "Vestamar Bible Word Study Go Button Toolbar Item"}), "done");
  EXPECT_EQ(waitPageGolden(pid, goldens / "word_study_loved.txt"), "") << log();

  // "God" stands for G2316 in several verses of the excerpt: ten are listed.
  ASSERT_EQ(ask({"set-text", pid, title, "toolbarTextField", "God"}), "done");
  ASSERT_EQ(ask({"click", pid, title, "Vestamar Bible Word Study Go Button Toolbar Item"}), "done");
  EXPECT_EQ(waitPageGolden(pid, goldens / "word_study_god.txt"), "") << log();

  ASSERT_EQ(ask({"click", pid, title, "Vestamar Bible Word Study Properties Toolbar Item"}), "done");
  const std::string sheet = "Bible Word Study Properties";
  const std::optional<Extents> shown = waitShowing(pid, "#verseCount");
  saveScreen({0, 0, 1240, 984, true, true}, "vestamar-word-study-properties.png");
  ASSERT_TRUE(shown) << log();
  // The field's number chosen with a double click, then typed over.
  const std::string field = std::to_string(shown->x + 8) + "," + std::to_string(shown->y + shown->height / 2);
  EXPECT_EQ(ask({"mouse", field, "b1d"}), "done");
  EXPECT_EQ(ask({"type", "1"}), "done");
  ask({"mouse", "5,5"});
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  // The press is retried while the sheet stays.
  while (waitShowing(pid, "#verseCount", 500ms) && std::chrono::steady_clock::now() < deadline)
    ask({"click", pid, sheet, "sheetOKButton"});
  EXPECT_EQ(waitPageGolden(pid, goldens / "word_study_god_one_verse.txt"), "") << log();

  // Reports > Bible Word Study opens another, empty study.
  ASSERT_EQ(ask({"click", pid, title, "Reports"}), "done");
  ASSERT_EQ(ask({"click-popup", pid, "BibleWordStudy"}), "done");
  EXPECT_TRUE(waitForLog("Executing command: report|name=Vestamar.BibleStudy.BibleWordStudy")) << log();
  EXPECT_TRUE(waitForLog("Added window controller: window2")) << log();
  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);
}

}  // namespace

namespace {

// Search ▸ Basic Search over the sample library with the KJV open: the
// dialog's target list offers the KJV window's resource, "love AND world"
// is typed and Search pressed; the results window lists exactly as many
// verses as the importer's oracle finds in the excerpt, each holding both
// words, and a click on the first moves the KJV window to that verse. With
// that window made the search target, "lemma:G0025" lists there the verses
// the oracle finds tagged G25. Over
// ./scripts/run's whole library with VESTAMAR_SAMPLE_LIBRARY (label
// "sample"), the oracle reads the whole KJV.
TEST_F(VestamarProgramGui, TheBasicSearchDialogListsTheOraclesVersesAndAClickMovesTheKjv) {
  useWholeOrExcerptLibrary();
  ASSERT_EQ(ask({"mouse", "5,5"}), "done");
  const GPid program = spawn({"--exec", "jump|res=SAMPLE:KJV|ref=bible.1.1.1"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.", 120s)) << log();
  const std::string pid = std::to_string(program);
  const char* kjv = "King James Version";
  const char* dialog = "Basic Search";
  const auto until = [](std::chrono::seconds limit, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      if (done()) return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  };
  ASSERT_TRUE(until(60s, [&] { return ask({"active", pid, kjv}) != "-"; })) << log();
  const auto dialogShows = [&] {
    const std::optional<Extents> field = parseExtents(ask({"extents", pid, dialog, "searchField"}));
    return field && field->showing;
  };
  // Search ▸ Basic Search, the KJV's entry and `text`, then Search. The menu
  // may be asked before the window takes clicks: asked again while the
  // dialog is not there; a press a loaded machine loses is pressed again
  // while the dialog stays.
  const auto searchKjvFor = [&](const char* text, const char* picture) {
    ASSERT_TRUE(until(60s, [&] {
      if (ask({"click", pid, kjv, "Search"}) == "done") ask({"click-popup", pid, "BasicSearch"});
      return until(5s, dialogShows);
    })) << log();
    ASSERT_EQ(ask({"choose-in", pid, dialog, "searchTarget", "3"}), "done");
    ASSERT_EQ(ask({"set-text", pid, dialog, "searchField", text}), "done");
    ASSERT_TRUE(until(10s, [&] { return ask({"state", pid, dialog, "searchButton"}) == "enabled"; }));
    ask({"mouse", "5,5"});
    saveScreen({0, 0, 1240, 984}, picture);
    ASSERT_TRUE(until(60s, [&] {
      ask({"click", pid, dialog, "searchButton"});
      return until(3s, [&] { return !dialogShows(); });
    })) << log();
  };
  // The results page's lines once its summary reads `summary`.
  const auto linesOnceSummary = [&](const std::string& summary) {
    std::vector<std::string> lines;
    until(120s, [&] {
      lines.clear();
      std::istringstream in(ask({"page-text", pid, "webView"}));
      for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
      return !lines.empty() && lines[0] == summary;
    });
    return lines;
  };
  const auto summaryOf = [](std::size_t count) { return std::to_string(count) + (count == 1 ? " result" : " results"); };

  searchKjvFor("love AND world", "basic-search-dialog.png");
  if (HasFatalFailure()) return;
  const std::string osis = LibraryOsis("KJV", "kjv/excerpt.osis.xml");
  const vestamar::test::LoveAndWorldFound expected = vestamar::test::LoveAndWorldFromOracle(osis);
  ASSERT_FALSE(expected.references.empty());
  const std::string summary = summaryOf(expected.references.size());
  std::vector<std::string> lines = linesOnceSummary(summary);
  saveScreen({0, 0, 1240, 984}, "basic-search-results.png");
  // The summary, the resource's heading, then a reference and a verse per result.
  ASSERT_EQ(lines.size(), 2 + 2 * expected.references.size()) << (lines.empty() ? "" : lines[0]) << "\n" << log();
  EXPECT_EQ(lines[0], summary);
  EXPECT_EQ(lines[1], std::string(kjv) + " (" + std::to_string(expected.references.size()) + ")");
  for (std::size_t i = 2; i < lines.size(); i += 2) {
    std::string verse = lines[i + 1];
    std::transform(verse.begin(), verse.end(), verse.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_NE(verse.find("lov"), std::string::npos) << lines[i];
    EXPECT_NE(verse.find("world"), std::string::npos) << lines[i];
  }

  // The first result's link moves the KJV window to its verse.
  ASSERT_EQ(ask({"click-link", pid, "webView"}), "done");
  std::string passage;
  until(60s, [&] {
    passage = ask({"text-in", pid, kjv, "passageText1"});
    return passage == lines[2];
  });
  saveScreen({0, 0, 1240, 984}, "basic-search-jump.png");
  EXPECT_EQ(passage, lines[2]) << log();

  // The results window made the search target with its Target item, a second
  // search lands there: "lemma:G0025" lists the oracle's verses of G25 in
  // the same window, and no other results window opens.
  const auto opened = [&] {
    const std::string text = log();
    std::size_t count = 0;
    for (std::size_t at = text.find("report|name=SearchResults"); at != std::string::npos;
         at = text.find("report|name=SearchResults", at + 1))
      ++count;
    return count;
  };
  const std::size_t resultsWindows = opened();
  ASSERT_EQ(resultsWindows, 1u) << log();
  ASSERT_EQ(ask({"click", pid, "Search Results", "Vestamar Search Target Toolbar Item"}), "done");
  searchKjvFor("lemma:G0025", "basic-search-lemma-dialog.png");
  if (HasFatalFailure()) return;
  const std::set<std::string> g25 = vestamar::test::StrongsVersesFromOracle(osis, 'G', 25);
  ASSERT_FALSE(g25.empty());
  const std::string lemmaSummary = summaryOf(g25.size());
  lines = linesOnceSummary(lemmaSummary);
  saveScreen({0, 0, 1240, 984}, "basic-search-lemma.png");
  // The page fetches the texts of rows out of sight later: the counts tell.
  ASSERT_GE(lines.size(), 2u) << log();
  EXPECT_EQ(lines[0], lemmaSummary) << log();
  EXPECT_EQ(lines[1], std::string(kjv) + " (" + std::to_string(g25.size()) + ")");
  EXPECT_EQ(opened(), resultsWindows) << "the second search opened another results window";

  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);
}

// Library ▸ About This Resource in the KJV's window shows what its metadata
// says: title, about text, citation, copyright, data types and where the
// file lies.
TEST_F(VestamarProgramGui, AboutResourceShowsTheKjvsMetadata) {
  useSampleLibrary();
  const fs::path library = home_ / "sample-library";
  // The citation comes in the library's "Standard" style.
  fs::create_directories(library / "CitationFormats");
  fs::copy_file(
      fs::path(VESTAMAR_TEST_DATA_DIR) / ".." / ".." / "data" / "LibraryData" / "CitationFormats" / "Standard.qelcit",
      library / "CitationFormats" / "Standard.qelcit");
  const GPid program = spawn({"--exec", "jump|res=SAMPLE:KJV|ref=bible.64.3.16"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.")) << log();
  const std::string pid = std::to_string(program);
  ASSERT_EQ(ask({"click", pid, "King James Version", "Library"}), "done");
  ASSERT_EQ(ask({"click-popup", pid, "AboutThisResource"}), "done");
  const std::optional<Extents> about = waitShowing(pid, "reportWindow");
  ASSERT_TRUE(about) << log();
  const fs::path goldens = fs::path(VESTAMAR_TEST_DATA_DIR) / "reports" / "golden";
  EXPECT_EQ(waitPageGolden(pid, goldens / "about_resource_kjv.txt", library.string()), "");
  saveScreen(*about, "about-resource-kjv.png");
  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);
}

// Help ▸ About Vestamar's Maker opens Company Information on the library's
// "vestamar" company: its title on the pull-down and in the window's title,
// its about text on the page.
TEST_F(VestamarProgramGui, HelpAboutTheMakerOpensCompanyInformationOnVestamar) {
  useSampleLibrary();
  const fs::path library = home_ / "sample-library";
  std::ostringstream importLog;
  vestamar::swordimport::WriteSampleCompany(
      fs::path(VESTAMAR_TEST_DATA_DIR) / ".." / ".." / "data" / "LibraryData" / "Companies" / "vestamar.xml", library,
      importLog);
  const GPid program = spawn({"--exec", "jump|res=SAMPLE:KJV|ref=bible.1.1.1"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.")) << log();
  const std::string pid = std::to_string(program);
  ASSERT_EQ(ask({"click", pid, "King James Version", "Help"}), "done");
  ASSERT_EQ(ask({"click-popup", pid, "CompanyVestamar"}), "done");
  const std::optional<Extents> company = waitShowing(pid, "companyPopup");
  ASSERT_TRUE(company) << log();
  EXPECT_EQ(waitTextIn(pid, "Company Information", "companyPopup", "The Vestamar Project"), "The Vestamar Project")
      << log();
  const std::string page = waitPageText(pid, "reportWindow", "Vestamar is");
  EXPECT_NE(page.find("Vestamar is a desktop library for reading, searching and studying the Bible"), std::string::npos)
      << page;
  // Chosen from the pull-down, the company names the window.
  ASSERT_EQ(ask({"click", pid, "Company Information", "companyPopup"}), "done");
  ASSERT_EQ(ask({"click-popup", pid, "company1"}), "done");
  const std::string title = "Company Information: The Vestamar Project";
  EXPECT_EQ(waitTextIn(pid, title, "companyPopup", "The Vestamar Project"), "The Vestamar Project") << log();
  const std::string frame = ask({"frame", pid, title});
  int x = 0, y = 0, width = 0, height = 0;
  if (std::sscanf(frame.c_str(), "%d,%d %dx%d", &x, &y, &width, &height) == 4 && width > 0 && height > 0) {
    saveScreen({x, y, width, height, true, true}, "company-information-vestamar.png");
  } else {
    ADD_FAILURE() << "no frame for the company window: " << frame;
  }
  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);
}

}  // namespace

namespace {

// A text's letters without their accents, in lower case ("ἀγάπη": "αγαπη").
std::string BareLetters(const std::string& text) {
  gchar* folded = g_utf8_casefold(text.c_str(), -1);
  gchar* split = g_utf8_normalize(folded, -1, G_NORMALIZE_NFD);
  std::string bare;
  for (const gchar* at = split; at != nullptr && *at != '\0'; at = g_utf8_next_char(at)) {
    const gunichar letter = g_utf8_get_char(at);
    if (g_unichar_ismark(letter)) continue;
    gchar buffer[6];
    bare.append(buffer, static_cast<std::size_t>(g_unichar_to_utf8(letter, buffer)));
  }
  g_free(split);
  g_free(folded);
  return bare;
}

// Go ▸ Go To Reference over the committed excerpts (over ./scripts/run's
// whole library when VESTAMAR_SAMPLE_LIBRARY names it, label "sample") with
// the KJV at John 3:16: "John 3:16" finds the verse in the KJV and in the
// WEB; with "Link to active window" on, a new passage of the KJV (Page
// Down to the next chapter over the whole KJV) is searched; Strong's Greek
// "G25" lists the KJV's chapters of the number as the oracle finds them,
// each at its first verse of it, and the lexicon's entry; with
// keep open off, choosing the KJV's row of John 3:16 moves the KJV window
// there and hides the panel. Library ▸ Topic Browser lists the Greek
// lexicon's headwords beginning with "ἀγα", and choosing ἀγαπάω and its
// article opens G0025.
TEST_F(VestamarProgramGui, TheBrowsersFindAReferenceAndATopicAndJumpToTheChosenRow) {
  const bool whole = useWholeOrExcerptLibrary();
  ASSERT_EQ(ask({"mouse", "5,5"}), "done");
  const GPid program = spawn({"--exec", "jump|res=SAMPLE:KJV|ref=bible.64.3.16"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.", 120s)) << log();
  const std::string pid = std::to_string(program);
  const char* kjv = "King James Version";
  const char* references = "Reference Browser";
  const char* topics = "Topic Browser";
  const auto until = [](std::chrono::seconds limit, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      if (done()) return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  };
  const auto lines = [](const std::string& text) {
    std::vector<std::string> all;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      if (!line.empty() && line != "-") all.push_back(line);
    return all;
  };
  const auto showing = [&](const char* window, const char* id) {
    const std::optional<Extents> found = parseExtents(ask({"extents", pid, window, id}));
    return found && found->showing;
  };
  // A menu may be asked before the window takes clicks: asked again while
  // the panel is not there.
  const auto open = [&](const char* menu, const char* item, const char* panel) {
    return until(60s, [&] {
      if (ask({"click", pid, kjv, menu}) == "done") ask({"click-popup", pid, item});
      return until(5s, [&] { return showing(panel, "searchField"); });
    });
  };
  // The rows of a table once they are `expected`.
  const auto rowsBecome = [&](const char* window, const char* table, const std::vector<std::string>& expected) {
    std::vector<std::string> rows;
    until(60s, [&] {
      rows = lines(ask({"cells-in", pid, window, table}));
      return rows == expected;
    });
    return rows;
  };
  // Typed and searched; the press is asked again while the panel shows no
  // search (a loaded machine may miss the first).
  const auto search = [&](const char* window, const char* text, const char* table) {
    ASSERT_EQ(ask({"set-text", pid, window, "searchField", text}), "done");
    ASSERT_TRUE(until(60s, [&] {
      ask({"click", pid, window, "searchButton"});
      return until(5s, [&] { return !lines(ask({"cells-in", pid, window, table})).empty(); });
    })) << log();
  };
  // A click on the middle of a row, as a user chooses it; the pointer then
  // rests away from any text.
  const auto clickRow = [&](const char* window, const char* table, int row) {
    int x = 0, y = 0, width = 0, height = 0;
    const std::string box = ask({"cell-box", pid, window, table, std::to_string(row)});
    if (std::sscanf(box.c_str(), "%d,%d %dx%d", &x, &y, &width, &height) != 4) return box;
    const std::string clicked =
        ask({"mouse", std::to_string(x + width / 2) + "," + std::to_string(y + height / 2), "b1c"});
    ask({"mouse", "5,5"});
    return clicked;
  };
  ASSERT_TRUE(until(60s, [&] { return ask({"active", pid, kjv}) != "-"; })) << log();

  ASSERT_TRUE(open("Go", "GoToReference", references)) << log();
  EXPECT_EQ(ask({"text-in", pid, references, "typePopup"}), "Bible");
  search(references, "John 3:16", "resultsTable");
  const std::vector<std::string> both = {"John 3 [John 3:16] (King James Version)",
                                         "John 3 [John 3:16] (World English Bible)"};
  EXPECT_EQ(rowsBecome(references, "resultsTable", both), both) << log();
  saveScreen({0, 0, 1240, 984}, "reference-browser.png");

  // Linked, a new passage of the KJV is searched. The whole KJV is paged
  // from the end of John 3 on to John 4; the excerpt's text fits one page,
  // so there the passage is typed into the window's reference box.
  ASSERT_EQ(ask({"enter", pid, kjv, "passageText1", whole ? "John 3:36" : "John 3:16"}), "done");
  ASSERT_TRUE(until(60s, [&] {
    return ask({"text-in", pid, kjv, "passageText1"}) == (whole ? "John 3:36" : "John 3:16");
  })) << log();
  ASSERT_EQ(ask({"click", pid, references, "linkToActiveWindowCheck"}), "done");
  ASSERT_TRUE(until(20s, [&] { return ask({"checked", pid, references, "linkToActiveWindowCheck"}) == "checked"; }));
  const std::string chapter = whole ? "John 4" : "John 3";
  std::string passage = "John 3:17";
  if (whole) {
    ASSERT_TRUE(until(60s, [&] {
      ask({"keys", pid, kjv, "textView", "Page_Down"});
      return until(3s, [&] {
        passage = ask({"text-in", pid, kjv, "passageText1"});
        return passage.starts_with(chapter + ":");
      });
    })) << passage << "\n" << (saveScreen({0, 0, 1240, 984}, "reference-browser-paged.png"), log());
  } else {
    ASSERT_EQ(ask({"enter", pid, kjv, "passageText1", passage}), "done");
  }
  EXPECT_TRUE(until(60s, [&] { return ask({"text-in", pid, references, "searchField"}) == passage; }))
      << passage << "\n" << log();
  const std::vector<std::string> next = {chapter + " [" + passage + "] (King James Version)",
                                         chapter + " [" + passage + "] (World English Bible)"};
  EXPECT_EQ(rowsBecome(references, "resultsTable", next), next) << log();
  ASSERT_EQ(ask({"click", pid, references, "linkToActiveWindowCheck"}), "done");

  // Strong's Greek: the KJV's chapters with G25 as the importer's oracle
  // finds them, each with its first verse of it, in the text's order, and
  // the lexicon's entry.
  // A type chosen from the pop-up by its title.
  const auto chooseType = [&](const std::string& title) {
    return until(20s, [&] {
      for (int row = 0; row < 20; ++row) {
        if (ask({"choose-in", pid, references, "typePopup", std::to_string(row)}) != "done") break;
        if (ask({"text-in", pid, references, "typePopup"}) == title) return true;
      }
      return false;
    });
  };
  ASSERT_TRUE(chooseType("Strong's Greek")) << ask({"text-in", pid, references, "typePopup"});
  search(references, "G25", "resultsTable");
  const auto oracle = vestamar::kjvimport::Oracle::Scan(LibraryOsis("KJV", "kjv/excerpt.osis.xml"));
  const auto& verses = oracle.Strongs().at({'G', 25});
  // A row per chapter (the article the search finds) naming its first
  // verse of the number: "John.3.16" gives "3:16" unless John 3 is listed.
  std::vector<std::string> places, chapters;
  std::vector<std::size_t> firsts;
  for (const std::size_t verse : verses) {
    const std::string& id = oracle.VerseIds()[verse];
    const std::string chapterId = id.substr(0, id.rfind('.'));
    if (!chapters.empty() && chapters.back() == chapterId) continue;
    chapters.push_back(chapterId);
    firsts.push_back(verse);
    std::string place = id.substr(id.find('.') + 1);
    place[place.find('.')] = ':';
    places.push_back(place);
  }
  std::vector<std::string> kjvRows, greekRows;
  until(60s, [&] {
    kjvRows.clear();
    greekRows.clear();
    for (const std::string& row : lines(ask({"cells-in", pid, references, "resultsTable"}))) {
      if (row.ends_with(" (King James Version)")) kjvRows.push_back(row);
      if (row.ends_with(" (Strong's Greek Dictionary)")) greekRows.push_back(row);
    }
    return kjvRows.size() == places.size() && !greekRows.empty();
  });
  EXPECT_EQ(greekRows, std::vector<std::string>{"G0025 ἀγαπάω [G0025] (Strong's Greek Dictionary)"}) << log();
  ASSERT_EQ(kjvRows.size(), places.size()) << ::testing::PrintToString(kjvRows);
  for (std::size_t i = 0; i < places.size(); ++i) {
    // "Rom 8 [Romans 8:28] (King James Version)": the chapter's title, then
    // the verse.
    const std::string& row = kjvRows[i];
    const std::size_t open = row.find(" [");
    const std::size_t close = row.find("] (");
    ASSERT_TRUE(open != std::string::npos && close != std::string::npos) << row;
    const std::string reference = row.substr(open + 2, close - open - 2);
    const std::string title = row.substr(0, open);
    const std::size_t colon = places[i].find(':');
    // A book of one chapter names the verse alone: "2 John 1".
    const bool oneChapter = places[i].starts_with("1:") && reference.find(':') == std::string::npos;
    EXPECT_TRUE(title.ends_with(" " + places[i].substr(0, colon)) &&
                reference.ends_with(" " + (oneChapter ? places[i].substr(colon + 1) : places[i])))
        << row << " for " << oracle.VerseIds()[firsts[i]];
  }
  ASSERT_TRUE(chooseType("Bible")) << ask({"text-in", pid, references, "typePopup"});

  search(references, "John 3:16", "resultsTable");
  ASSERT_EQ(rowsBecome(references, "resultsTable", both), both) << log();
  ASSERT_EQ(ask({"click", pid, references, "keepOpenCheck"}), "done");
  ASSERT_EQ(clickRow(references, "resultsTable", 0), "done");
  EXPECT_TRUE(until(60s, [&] { return ask({"text-in", pid, kjv, "passageText1"}) == "John 3:16"; })) << log();
  EXPECT_TRUE(until(20s, [&] { return !showing(references, "searchField"); })) << "the panel stays";

  ASSERT_TRUE(open("Library", "TopicBrowser", topics)) << log();
  search(topics, "ἀγα", "topicTable");
  // The excerpt's two headwords; the whole lexicon's, each beginning with
  // the letters typed whatever its accents and case, among them both.
  std::vector<std::string> listed;
  if (whole) {
    until(60s, [&] {
      listed = lines(ask({"cells-in", pid, topics, "topicTable"}));
      return std::find(listed.begin(), listed.end(), "ἀγαπάω") != listed.end() &&
             std::find(listed.begin(), listed.end(), "ἀγάπη") != listed.end();
    });
    for (const std::string& word : listed) EXPECT_TRUE(BareLetters(word).starts_with("αγα")) << word;
  } else {
    listed = rowsBecome(topics, "topicTable", {"ἀγάπη", "ἀγαπάω"});
    EXPECT_EQ(listed, (std::vector<std::string>{"ἀγάπη", "ἀγαπάω"})) << log();
  }
  saveScreen({0, 0, 1240, 984}, "topic-browser.png");
  const auto chosen = std::find(listed.begin(), listed.end(), "ἀγαπάω");
  ASSERT_NE(chosen, listed.end()) << ::testing::PrintToString(listed) << log();
  if (whole) {
    // The whole lexicon's list may hold the row out of view: chosen as a
    // screen reader chooses it, from the row it was read at on (more
    // topics may have come in above it since).
    ASSERT_TRUE(until(30s, [&] {
      for (std::size_t row = static_cast<std::size_t>(chosen - listed.begin()); row < listed.size() + 10; ++row) {
        if (ask({"choose-in", pid, topics, "topicTable", std::to_string(row)}) != "done") break;
        if (ask({"selected-in", pid, topics, "topicTable"}) == "ἀγαπάω") return true;
      }
      return false;
    })) << ask({"selected-in", pid, topics, "topicTable"});
  } else {
    ASSERT_EQ(clickRow(topics, "topicTable", static_cast<int>(chosen - listed.begin())), "done");
  }
  const std::vector<std::string> article = {"G0025 ἀγαπάω (Strong's Greek Dictionary)"};
  ASSERT_EQ(rowsBecome(topics, "articleTable", article), article) << log();
  ASSERT_EQ(clickRow(topics, "articleTable", 0), "done");
  const char* greek = "Strong's Greek Dictionary";
  EXPECT_TRUE(until(60s, [&] { return ask({"text-in", pid, greek, "passageText1"}) == "G0025"; })) << log();
  saveScreen({0, 0, 1240, 984}, "topic-browser-jump.png");
  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);
}

}  // namespace

namespace {

// Search ▸ Search… with the KJV in front opens the Bible search dialog on
// the KJV, over the sample library's KJV and WEB excerpts: the
// custom ranges sheet lists the shipped ranges; "love" in the typed range
// "John 3", results as verses, over all Bibles. The Bible results page
// lists exactly the verses of John 3 in which the importer's oracle finds
// the word, for each Bible, and nothing from the dictionary or other
// chapters. Over ./scripts/run's whole library (VESTAMAR_SAMPLE_LIBRARY,
// label "sample"): "love AND world" in "1 John", and John 3:16 is not
// among its verses.
TEST_F(VestamarProgramGui, TheBibleSearchDialogListsTheOraclesVersesOfATypedRange) {
  const bool whole = useWholeOrExcerptLibrary();
  const std::string range = whole ? "1 John" : "John 3";
  const char* query = whole ? "love AND world" : "love";
  ASSERT_EQ(ask({"mouse", "5,5"}), "done");
  const GPid program = spawn({"--exec", "jump|res=SAMPLE:KJV|ref=bible.1.1.1"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.", 120s)) << log();
  const std::string pid = std::to_string(program);
  const char* kjv = "King James Version";
  const char* dialog = "Bible Search";
  const auto until = [](std::chrono::seconds limit, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      if (done()) return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  };
  ASSERT_TRUE(until(60s, [&] { return ask({"active", pid, kjv}) != "-"; })) << log();
  const auto dialogShows = [&] {
    const std::optional<Extents> field = parseExtents(ask({"extents", pid, dialog, "searchField"}));
    return field && field->showing;
  };
  // Search ▸ Search… with a Bible in front opens the Bible search on it.
  ASSERT_TRUE(until(60s, [&] {
    if (ask({"click", pid, kjv, "Search"}) == "done") ask({"click-popup", pid, "OpenSearch"});
    return until(5s, dialogShows);
  })) << log();
  EXPECT_EQ(waitAnswer({"text-in", pid, dialog, "searchTarget"}, kjv), kjv);

  // The custom ranges sheet lists the shipped ranges by their titles.
  std::string shipped;
  const std::string index = readText(fs::path(VESTAMAR_TEST_DATA_DIR).parent_path().parent_path() / "data" /
                                     "BibleTools" / "Index.xml");
  const std::regex shippedRange("<range ref=\"[^\"]+\">([^<]+)</range>");
  for (auto at = std::sregex_iterator(index.begin(), index.end(), shippedRange); at != std::sregex_iterator(); ++at)
    shipped += (shipped.empty() ? "" : "\n") + (*at)[1].str();
  ASSERT_FALSE(shipped.empty());
  const char* sheet = "Custom Ranges";
  const auto sheetShows = [&] {
    const std::optional<Extents> table = parseExtents(ask({"extents", pid, sheet, "rangeTable"}));
    return table && table->showing;
  };
  ASSERT_TRUE(until(30s, [&] {
    ask({"click", pid, dialog, "customRangeButton"});
    return until(3s, sheetShows);
  })) << log();
  EXPECT_EQ(waitAnswer({"cells-in", pid, sheet, "rangeTable"}, shipped), shipped);
  saveScreen({0, 0, 1240, 984}, "bible-search-ranges.png");
  EXPECT_TRUE(until(30s, [&] {
    ask({"click", pid, sheet, "rangeCancelButton"});
    return until(3s, [&] { return !sheetShows(); });
  })) << log();

  ASSERT_EQ(ask({"choose-in", pid, dialog, "searchTarget", "0"}), "done");
  ASSERT_EQ(ask({"click", pid, dialog, "searchFormat.1"}), "done");
  ASSERT_EQ(ask({"set-text", pid, dialog, "searchRangeText", range}), "done");
  ASSERT_EQ(ask({"set-text", pid, dialog, "searchField", query}), "done");
  ASSERT_TRUE(until(10s, [&] { return ask({"state", pid, dialog, "searchButton"}) == "enabled"; })) << log();
  ask({"mouse", "5,5"});
  saveScreen({0, 0, 1240, 984}, "bible-search-dialog.png");
  ASSERT_TRUE(until(60s, [&] {
    ask({"click", pid, dialog, "searchButton"});
    return until(3s, [&] { return !dialogShows(); });
  })) << log();

  // Per Bible, the oracle's verses of the range with the words, in the
  // Bible's order, as the page names them.
  vestamar::kjvimport::OsisBookNumbers books(vestamar::kjvimport::test::DefaultNames());
  const std::string book = "bible." + std::to_string(books.Find(whole ? "1John" : "John")) + ".";
  std::vector<std::pair<std::string, std::vector<std::string>>> expected;
  for (const auto& [title, module, exported] :
       {std::tuple{"King James Version", "KJV", "kjv/excerpt.osis.xml"},
        std::tuple{"World English Bible", "WEB", "sword/web_excerpt.osis.xml"}}) {
    const std::string osis = LibraryOsis(module, exported);
    std::vector<std::string> found;
    if (whole) {
      found = vestamar::test::LoveAndWorldFromOracle(osis).references;
    } else {
      for (const std::string& verse : vestamar::test::LoveFromOracle(osis).verses) found.push_back(verse);
    }
    std::vector<std::pair<int, int>> places;  // chapter, verse
    for (const std::string& verse : found) {
      if (verse.rfind(book, 0) != 0) continue;
      int chapter = 0;
      int number = 0;
      ASSERT_EQ(std::sscanf(verse.c_str() + book.size(), "%d.%d", &chapter, &number), 2) << verse;
      if (whole || chapter == 3) places.emplace_back(chapter, number);
    }
    std::sort(places.begin(), places.end());
    std::vector<std::string> verses;
    for (const auto& [chapter, number] : places)
      verses.push_back((whole ? "1 John " : "John ") + std::to_string(chapter) + ":" + std::to_string(number));
    ASSERT_FALSE(verses.empty()) << title;
    if (whole) {
      EXPECT_EQ(std::count(found.begin(), found.end(), "bible.64.3.16"), 1) << title;
    }
    expected.emplace_back(title, verses);
  }

  // The summary; per Bible its heading, then a reference and its verse per
  // result (the verse without the number it opens with: the reference
  // shows it).
  std::size_t total = 0;
  for (const auto& [title, verses] : expected) total += verses.size();
  std::vector<std::string> wanted{std::to_string(total) + (total == 1 ? " result" : " results")};
  for (const auto& [title, verses] : expected) {
    wanted.push_back(title + " (" + std::to_string(verses.size()) + ")");
    for (const std::string& verse : verses) {
      wanted.push_back(verse);
      wanted.push_back(verse.substr(verse.find(':') + 1) + " ");
    }
  }
  std::string page;
  std::vector<std::string> lines;
  // A Bible's heading is on the page before its results: read the page
  // once every line has come.
  const bool listed = until(120s, [&] {
    page = ask({"page-text", pid, "webView"});
    lines.clear();
    std::istringstream in(page);
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) lines.push_back(line);
    return page.find(expected.back().first) != std::string::npos && lines.size() >= wanted.size();
  });
  saveScreen({0, 0, 1240, 984}, "bible-search-results.png");
  ASSERT_TRUE(listed) << page << "\n" << log();
  ASSERT_EQ(lines.size(), wanted.size()) << page;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool verseText = wanted[i].back() == ' ';
    if (verseText) {
      EXPECT_NE(lines[i].rfind(wanted[i], 0), 0u) << lines[i];
      EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(lines[i][0]))) << lines[i];
      EXPECT_NE(lines[i].find("love"), std::string::npos) << lines[i];
      if (whole) {
        EXPECT_NE(lines[i].find("world"), std::string::npos) << lines[i];
      }
    } else {
      EXPECT_EQ(lines[i], wanted[i]);
    }
  }
  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);
}

// My Library and Define Collections as a reader uses them, from the Library
// menu over the committed excerpts (over the whole sample library of
// ./scripts/run when VESTAMAR_SAMPLE_LIBRARY names it, label "sample"): My
// Library lists the resources by title; a new collection "Bibles" of the
// KJV and the WEB made in Define Collections is offered in My Library's
// pop-up, where it shows those two; a double click there opens the WEB.
// After a restart on the same profile the collection is read back from its
// file and My Library opens on it.
TEST_F(VestamarProgramGui, MyLibraryListsTheLibraryAndShowsACollectionDefinedForIt) {
  const char* sampleLibrary = g_getenv("VESTAMAR_SAMPLE_LIBRARY");
  if (sampleLibrary != nullptr) {
    ASSERT_TRUE(fs::is_directory(sampleLibrary)) << sampleLibrary;
    environment_ = g_environ_setenv(environment_, "VESTAMAR_DATA", sampleLibrary, TRUE);
  } else {
    useSampleLibrary();
  }
  GPid program = spawn({"--exec", "jump|res=SAMPLE:KJV|ref=bible.64.3.16"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.")) << log();
  std::string pid = std::to_string(program);
  ASSERT_TRUE(waitShowing(pid, "textView")) << log();
  ASSERT_EQ(ask({"mouse", "5,5"}), "done");
  const char* kjv = "King James Version";
  const char* library = "My Library";
  const char* define = "Define Collections";
  const char* sheet = "Collection";
  const std::string all = sampleLibrary != nullptr
                              ? "King James Version\nStrong's Greek Dictionary\nStrong's Hebrew "
                                "Dictionary\nWorld English Bible"
                              : "King James Version\nStrong's Greek Dictionary\nWorld English Bible";
  const int webRow = sampleLibrary != nullptr ? 3 : 2;
  const std::string bibles = "King James Version\nWorld English Bible";
  // The middle of a row's cell on the screen.
  const auto middle = [&](const char* title, const char* id, int row) {
    const std::string box = ask({"cell-box", pid, title, id, std::to_string(row)});
    int x = 0, y = 0, width = 0, height = 0;
    EXPECT_EQ(std::sscanf(box.c_str(), "%d,%d %dx%d", &x, &y, &width, &height), 4) << box;
    return std::to_string(x + width / 2) + "," + std::to_string(y + height / 2);
  };
  // Each press is tried again while what it should bring is not there.
  const auto pressUntil = [&](const std::vector<std::string>& press, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
      if (ask(press) == "done") {
        for (int i = 0; i < 10 && !done(); ++i) std::this_thread::sleep_for(100ms);
      }
      if (done()) return true;
    }
    return false;
  };

  ASSERT_EQ(ask({"click", pid, kjv, "Library"}), "done");
  ASSERT_EQ(ask({"click-popup", pid, "MyLibrary"}), "done");
  const std::optional<Extents> shown = waitShowing(pid, "outlineView");
  ASSERT_TRUE(shown) << log();
  EXPECT_EQ(waitAnswer({"cells-in", pid, library, "outlineView"}, all), all) << log();
  EXPECT_EQ(ask({"text-in", pid, library, "arrangeByPopup"}), "By Title");
  std::this_thread::sleep_for(300ms);
  saveScreen(*shown, "my-library.png");

  ASSERT_EQ(ask({"click", pid, kjv, "Library"}), "done");
  ASSERT_EQ(ask({"click-popup", pid, "DefineCollections"}), "done");
  ASSERT_TRUE(waitShowing(pid, "collectionListTable")) << log();
  ASSERT_TRUE(pressUntil({"click", pid, define, "newCollectionButton"}, [&] {
    const auto ok = parseExtents(vestamar::gui::AskHelper({"extents", pid, sheet, "okButton"}));
    return ok && ok->showing;
  })) << log();
  ASSERT_EQ(ask({"set-text", pid, sheet, "collectionNameField", "Bibles"}), "done");
  ASSERT_EQ(waitAnswer({"cells-in", pid, sheet, "resourceOutline"}, all), all);
  for (const auto& [row, chosen] : {std::pair{0, "King James Version"}, std::pair{webRow, bibles.c_str()}}) {
    EXPECT_TRUE(pressUntil({"mouse", middle(sheet, "resourceOutline", row), "b1d"}, [&] {
      return vestamar::gui::AskHelper({"cells-in", pid, sheet, "editedCollectionTable"}) == chosen;
    })) << log();
  }
  EXPECT_EQ(ask({"state", pid, sheet, "okButton"}), "enabled");
  if (const std::optional<Extents> editing = waitShowing(pid, "editedCollectionTable")) {
    std::this_thread::sleep_for(300ms);
    saveScreen({editing->x - 420, editing->y - 120, editing->width + 440, editing->height + 200},
               "define-collections-sheet.png");
  }
  ASSERT_TRUE(pressUntil({"click", pid, sheet, "okButton"}, [&] {
    return vestamar::gui::AskHelper({"cells-in", pid, define, "collectionListTable"}) == "Bibles";
  })) << log();
  EXPECT_EQ(waitAnswer({"cells-in", pid, define, "collectionResourcesTable"}, bibles), bibles);
  const fs::path file = home_ / "data" / "Collections" / "Bibles.qelcol";
  EXPECT_TRUE(fs::exists(file)) << log();
  if (const std::optional<Extents> list = waitShowing(pid, "collectionListTable")) {
    std::this_thread::sleep_for(300ms);
    saveScreen({list->x, list->y - 40, list->width, list->height + 320}, "define-collections.png");
  }

  // My Library's pop-up offers the new collection after a separator.
  ASSERT_EQ(ask({"choose-in", pid, library, "collectionPopup", "2"}), "done");
  EXPECT_EQ(waitTextIn(pid, library, "collectionPopup", "Bibles"), "Bibles");
  EXPECT_EQ(waitAnswer({"cells-in", pid, library, "outlineView"}, bibles), bibles) << log();
  // Library > My Library brings the window above Define Collections.
  ASSERT_EQ(ask({"click", pid, kjv, "Library"}), "done");
  ASSERT_EQ(ask({"click-popup", pid, "MyLibrary"}), "done");
  EXPECT_EQ(waitAnswer({"active", pid, library}, "active"), "active");
  if (const std::optional<Extents> again = waitShowing(pid, "outlineView")) {
    std::this_thread::sleep_for(300ms);
    saveScreen({again->x, again->y - 80, again->width, again->height + 120}, "my-library-bibles.png");
  }
  EXPECT_TRUE(pressUntil({"mouse", middle(library, "outlineView", 1), "b1d"}, [&] {
    return log().find("Executing command: jump|res=SAMPLE:WEB") != std::string::npos;
  })) << log();
  EXPECT_FALSE(waitShowing(pid, "outlineView", 2s)) << "keep-open is off: the window went away";
  ASSERT_TRUE(waitShowing(pid, "textView")) << log();

  // The basic search dialog offers the collection as a target, after All
  // Resources, Open Resources and a separator.
  const char* dialog = "Basic Search";
  const auto dialogShows = [&] {
    const std::optional<Extents> field = parseExtents(ask({"extents", pid, dialog, "searchField"}));
    return field && field->showing;
  };
  ASSERT_TRUE(pressUntil({"click", pid, kjv, "Search"}, [&] {
    if (!dialogShows()) ask({"click-popup", pid, "BasicSearch"});
    return dialogShows();
  })) << log();
  ASSERT_EQ(ask({"choose-in", pid, dialog, "searchTarget", "3"}), "done");
  EXPECT_EQ(waitTextIn(pid, dialog, "searchTarget", "Bibles"), "Bibles");
  EXPECT_TRUE(pressUntil({"click", pid, dialog, "cancelButton"}, [&] { return !dialogShows(); }));
  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);

  // The same profile again: the collection is read from its file, and My
  // Library opens on it (the "GoToResource" dialog-bar command).
  program = spawn({"--exec", "dialog-bar|name=GoToResource"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.")) << log();
  pid = std::to_string(program);
  ASSERT_TRUE(waitShowing(pid, "outlineView")) << log();
  EXPECT_EQ(waitTextIn(pid, library, "collectionPopup", "Bibles"), "Bibles");
  EXPECT_EQ(waitAnswer({"cells-in", pid, library, "outlineView"}, bibles), bibles) << log();
  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);
}

}  // namespace

namespace {

// The exegetical guide for John 3:16 over the KJV and Strong's Greek
// excerpts: the page lists the verse word by word ("loved" with G0025,
// ἀγαπάω and its gloss; numbers the excerpt lacks say so) and the root
// words; in Properties a letter typed into the WordLink limit is refused
// and the field keeps its count; word by word unticked and OK generate the
// page again without the word list.
TEST_F(VestamarProgramGui, TheExegeticalGuideShowsAPassageWordByWordAndItsPropertiesSwitchItOff) {
  useSampleLibrary();
  const GPid program = spawn({"--exec", "report|name=ReportExegeticalGuide|passage=bible.64.3.16"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.")) << log();
  const std::string pid = std::to_string(program);
  const std::string title = "Exegetical Guide";
  ask({"mouse", "5,5"});
  EXPECT_EQ(waitTextIn(pid, title, "toolbarTextField", "John 3:16"), "John 3:16") << log();
  const fs::path goldens = fs::path(VESTAMAR_TEST_DATA_DIR) / "reports" / "golden";
  EXPECT_EQ(waitPageGolden(pid, goldens / "exegetical_guide_john_3_16.txt"), "") << log();
  const std::string frame = ask({"frame", pid, title});
  int x = 0, y = 0, width = 0, height = 0;
  if (std::sscanf(frame.c_str(), "%d,%d %dx%d", &x, &y, &width, &height) == 4 && width > 0 && height > 0) {
    saveScreen({x, y, width, height, true, true}, "vestamar-exegetical-guide.png");
  } else {
    ADD_FAILURE() << "no frame for the exegetical guide: " << frame;
  }

  ASSERT_EQ(ask({"click", pid, title, "Vestamar Exegetical Guide Properties Toolbar Item"}), "done");
  const std::optional<Extents> shown = waitShowing(pid, "wordByWordCheck");
  saveScreen({0, 0, 1240, 984, true, true}, "vestamar-exegetical-guide-properties.png");
  ASSERT_TRUE(shown) << log();
  const std::string sheet = "Exegetical Guide Properties";
  EXPECT_EQ(ask({"text-in", pid, sheet, "wordLinkLimitField"}), "5");
  // A letter at the end of the count is refused with the bell; the digit
  // after it is taken.
  vestamar::gui::BellListener bells;
  ASSERT_TRUE(bells.ready());
  ASSERT_EQ(ask({"keys", pid, sheet, "wordLinkLimitField", "End", "x"}), "done");
  EXPECT_EQ(bells.waitForMore(0, 10000ms), 1);
  ASSERT_EQ(ask({"keys", pid, sheet, "wordLinkLimitField", "End", "7"}), "done");
  EXPECT_EQ(waitTextIn(pid, sheet, "wordLinkLimitField", "57"), "57") << log();
  EXPECT_EQ(bells.waitForMore(1, 300ms), 1) << "a digit in range rings nothing";
  EXPECT_EQ(ask({"checked", pid, sheet, "wordByWordCheck"}), "checked");
  ASSERT_EQ(ask({"click", pid, sheet, "wordByWordCheck"}), "done");
  ASSERT_EQ(ask({"click", pid, sheet, "sheetOKButton"}), "done");
  EXPECT_EQ(waitPageGolden(pid, goldens / "exegetical_guide_john_3_16_without_words.txt"), "") << log();
  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);
}

}  // namespace

namespace {

// The news feeds served from loopback: the home page's news sections list
// the items newest first, a new alert comes as a tip with its "More..."
// link, and Library ▸ Alerts lists the alerts.
TEST_F(HomePageProgramGui, FeedsFromAServerFillTheNewsAndAlertsComeAsTips) {
  prepareLibrary();
  using std::chrono::system_clock;
  // Dates around now, as the program reads its own clock.
  const auto stamp = [](std::chrono::hours ago) {
    const std::time_t when = system_clock::to_time_t(system_clock::now() - ago);
    std::tm utc{};
    gmtime_r(&when, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return std::string(text);
  };
  const auto item = [&](const std::string& title, const std::string& id, std::chrono::hours ago, bool important) {
    return std::string("<item") + (important ? " important=\"true\"" : "") + "><title>" + title +
           "</title><link>https://news.example.org/" + id + "</link><description>About " + title +
           ".</description><identifier>" + id + "</identifier><date>" + stamp(ago) + "</date></item>";
  };
  vestamar::test::LoopbackHttpServer server;
  server.serve("/kardo", vestamar::test::LoopbackHttpServer::ok(
                             "<?xml version=\"1.0\"?><r>" + item("Older publisher item", "k1", 240h, true) +
                             item("Newer publisher item", "k2", 20h, false) + "</r>"));
  server.serve("/vestamar", vestamar::test::LoopbackHttpServer::ok(
                                "<?xml version=\"1.0\"?><r>" + item("Company item", "v1", 30h, true) + "</r>"));
  server.serve("/alerts", vestamar::test::LoopbackHttpServer::ok(
                              "<?xml version=\"1.0\"?><r>" + item("Fresh alert", "a1", 2h, false) +
                              item("Ancient alert", "a0", 24 * 45h, false) + "</r>"));
  std::ofstream(home_ / "config" / "defaults.plist")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
         "<key>LoggingEnabled</key><string>YES</string><key>PlaySounds</key><string>NO</string>"
         "<key>WordLinkUserPromotedVerbMap</key><dict><key>bible</key><array><string>SAMPLE:KJV</string></array>"
         "</dict><key>KardoNewsURL</key><string>"
      << server.address("/kardo") << "</string><key>VestamarNewsURL</key><string>" << server.address("/vestamar")
      << "</string><key>VestamarAlertsURL</key><string>" << server.address("/alerts") << "</string></dict></plist>\n";
  const std::string pid = start();
  ask({"mouse", "5,5"});
  const std::string text = waitHomeText(pid, [](const std::string& shown) {
    return shown.find("Newer publisher item") != std::string::npos && shown.find("Company item") != std::string::npos;
  });
  // The news section (Latest News stands above it).
  const std::size_t section = text.find("Publisher News");
  const std::size_t newer = text.find("Newer publisher item", section);
  const std::size_t older = text.find("Older publisher item", newer == std::string::npos ? section : newer);
  ASSERT_NE(newer, std::string::npos) << text << log();
  ASSERT_NE(older, std::string::npos) << text;
  EXPECT_LT(newer, older) << text;
  EXPECT_EQ(server.requestCount(), 3);

  // Under Latest News, the important items only.
  const std::string hideable = "Older publisher item\nAbout Older publisher item. Hide This Item";
  const std::size_t latest = text.find(hideable);
  EXPECT_NE(latest, std::string::npos) << text;
  EXPECT_LT(latest, section) << text;
  // The news sections as the page reads them: the latest news above the
  // studies, the two feeds' news below them.
  const std::size_t studies = text.find("Passage Study");
  ASSERT_NE(studies, std::string::npos) << text;
  ASSERT_LT(latest, studies) << text;
  const fs::path golden = fs::path(VESTAMAR_TEST_DATA_DIR) / "shell" / "news" / "golden" / "home_page_news.txt";
  EXPECT_EQ(vestamar::test::GoldenTextMismatch(
                golden, text.substr(latest, studies - latest) + "...\n" + text.substr(section) + "\n"),
            "");

  // "Hide This Item" takes the item out of Latest News for good; it stays
  // in the publisher's news.
  const auto hidden = [&](const std::string& shown) {
    return shown.find(hideable) == std::string::npos && shown.find("Older publisher item") != std::string::npos;
  };
  EXPECT_TRUE(pressUntil(pid, "#hideItem-k1",
                         [&] {
                           return hidden(vestamar::gui::AskHelper({"page-text", pid, kWindow}));
                         }))
      << vestamar::gui::AskHelper({"page-text", pid, kWindow}) << log();

  // The fresh alert as a tip; the 45-day-old one is not offered.
  std::string tip;
  for (int i = 0; i < 100 && tip.find("Fresh alert") == std::string::npos; ++i) {
    tip = ask({"text-in", pid, "Vestamar Alert", "bodyText"});
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_EQ(tip.rfind("Fresh alert\nAbout Fresh alert.  More...", 0), 0u) << tip << log();

  // Library ▸ Alerts: the window of the last 30 days.
  ASSERT_EQ(ask({"click", pid, kTitle, "Library"}), "done");
  ASSERT_EQ(ask({"click-popup", pid, "Alerts"}), "done");
  // Each alert a block: its title and description over its own small
  // right-aligned footer.
  std::string alerts;
  for (int i = 0; i < 100 && alerts.find("Fresh alert") == std::string::npos; ++i) {
    alerts = ask({"text-in", pid, "Vestamar Alerts", "alertText0"});
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_EQ(alerts, "Fresh alert\nAbout Fresh alert.") << log();
  const std::string footer = ask({"text-in", pid, "Vestamar Alerts", "alertFooter0"});
  EXPECT_EQ(footer.rfind("ALERT: GENERAL NEWS / Vestamar Corporation / ", 0), 0u) << footer;
  EXPECT_EQ(ask({"attribute-in", pid, "Vestamar Alerts", "alertFooter0", "justification"}), "right");
  kill(program_, SIGTERM);
  EXPECT_EQ(waitForExit(program_), 0);

  // Started again, the program still leaves the hidden item out.
  fs::remove(home_ / "log" / "VestamarZKT.log");
  const std::string again = start();
  ask({"mouse", "5,5"});
  const std::string restarted = waitHomeText(again, [](const std::string& shown) {
    return shown.find("Company item") != std::string::npos && shown.find("Older publisher item") != std::string::npos;
  });
  EXPECT_TRUE(hidden(restarted)) << restarted << log();
  kill(program_, SIGTERM);
  EXPECT_EQ(waitForExit(program_), 0);
}

// The Search menu over a library without a morphologically tagged Bible, as
// a screen reader reads it once opened: the four morphological searches are
// disabled, the Bible search is not. Over ./scripts/run's whole library
// with VESTAMAR_SAMPLE_LIBRARY (label "sample") the same holds.
TEST_F(VestamarProgramGui, TheMorphologicalSearchesStayDisabledWithoutATaggedBible) {
  useWholeOrExcerptLibrary();
  const GPid program = spawn({"--exec", "jump|res=SAMPLE:KJV|ref=bible.1.1.1"});
  ASSERT_TRUE(waitForLog("Application has finished starting up.", 120s)) << log();
  const std::string pid = std::to_string(program);
  const char* kjv = "King James Version";
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (ask({"active", pid, kjv}) == "-" && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(100ms);
  ASSERT_EQ(ask({"click", pid, kjv, "Search"}), "done") << log();
  std::string bible;
  for (int i = 0; i < 100 && bible != "enabled"; ++i) {
    bible = ask({"state", pid, kjv, "BibleSearch"});
    if (bible != "enabled") std::this_thread::sleep_for(100ms);
  }
  EXPECT_EQ(bible, "enabled");
  for (const char* item : {"GreekMorphSearch", "HebrewMorphSearch", "AramaicMorphSearch", "SyriacMorphSearch"})
    EXPECT_EQ(ask({"state", pid, kjv, item}), "disabled") << item;
  kill(program, SIGTERM);
  EXPECT_EQ(waitForExit(program), 0);
}

}  // namespace
