// The application object of pages over fixture Shell folders, a fake clock
// and fake neighbours: start-up, deferred calls, preferences, window lists,
// the script log. The conformance scripts tests/js/application/*.js run here
// too, with `Application` and a `Host` of test controls as globals.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "bridge/application.h"
#include "core/log/log.h"
#include "core/script/script_arguments.h"
#include "core/script/script_log.h"
#include "frontend/registry.h"
#include "frontend/window_controller.h"
#include "platform/fake_event_loop.h"
#include "platform/main_thread.h"
#include "platform/notification_center.h"
#include "platform/script_context.h"
#include "platform/user_defaults.h"
#include "platform/web/page_script_context.h"
#include "support/captured_log.h"
#include "support/company_file_writer.h"
#include "support/files.h"
#include "support/temp_home.h"
#include "webext/page_on_thread.h"

namespace bridge_application_test {

namespace fs = std::filesystem;
using bridge::VApplication;
using platform::ScriptClass;
using platform::ScriptContext;
using platform::ScriptHostObject;
using platform::ScriptMethod;
using platform::ScriptProperty;
using platform::ScriptValue;

constexpr const char* kNamedFiles = R"(<?xml version="1.0" encoding="ISO-8859-1"?>
<qel-user-interface>
  <report name="Search" path="Reports/Search.html" window-type="report"/>
  <script-class name="Grid" path="Scripts/grid.js" depends="Util Xml"/>
  <script-class name="Grid" path="Scripts/grid2.js"/>
  <script-class name="Util" depends="Core"/>
  <named-file name="Missing" path="Scripts/missing.js"/>
  <named-file name="Outside" path="../outside.js"/>
  <named-file name="Broken" path="Scripts/broken.js"/>
  <named-file name="Empty" path=""/>
  <named-file path="Scripts/nameless.js" depends="X"/>
  <info-window-plugin name="Info" path="Info/info.html"/>
  <toolbar name="NotAnEntry" path="toolbar.html"/>
</qel-user-interface>
)";

constexpr const char* kStrings = R"(<qel-user-interface>
  <string name="Title">  Vestamar
  </string>
  <string name="Title">Vestamar Library</string>
  <string name="Spaced" xml:space="preserve">  two spaces  </string>
  <string name="Blank">     </string>
  <string name="">Nameless</string>
  <string name="Greek">&#x3BB;&#x3CC;&#x3B3;&#x3BF;&#x3C2;</string>
</qel-user-interface>
)";

// A program data folder whose Shell folder holds the given tables (none when
// empty), two scripts and a file outside it.
fs::path WriteShell(vestamar::test::TempHome& home, const std::string& namedFiles, const std::string& strings) {
  const fs::path system = home.root() / "system";
  const fs::path shell = system / "Shell";
  fs::create_directories(shell / "Scripts");
  if (!namedFiles.empty()) vestamar::test::writeFile(shell / "NamedFileTable.xml", namedFiles);
  if (!strings.empty()) vestamar::test::writeFile(shell / "StringTable.xml", strings);
  vestamar::test::writeFile(shell / "Scripts" / "grid2.js", "var imported = (typeof imported === 'number') ? imported + 1 : 1;");
  vestamar::test::writeFile(shell / "Scripts" / "broken.js", "var ok = ;");
  vestamar::test::writeFile(system / "outside.js", "var outside = true;");
  home.setVariable("VESTAMAR_SYSTEM", system.string());
  return shell;
}

// A window as the registry gives it: a key and a title.
class FakeController final : public frontend::WindowController {
 public:
  explicit FakeController(std::string key) : key_(std::move(key)) {}
  frontend::WindowKind windowKind() const override { return frontend::WindowKind::kReport; }
  void setWindowKey(const std::string& key) override { key_ = key; }
  const std::string& windowKey() const override { return key_; }
  platform::ui::Window* window() override { return nullptr; }
  void showWindow() override {}
  void makeWindowKeyAndOrderFront() override {}

 private:
  std::string key_;
};

// What Item and GetWindow give a page for a window: its key.
class WindowFace final : public ScriptHostObject {
 public:
  explicit WindowFace(std::string key) : key(std::move(key)) {}
  const ScriptClass& scriptClass() const override;
  std::string key;
};
const ScriptProperty kWindowFaceProperties[] = {
    {"Key", [](ScriptHostObject& self) { return ScriptValue::string(static_cast<WindowFace&>(self).key); }},
};
const ScriptClass kWindowFaceClass{"WindowFace", {}, kWindowFaceProperties};
const ScriptClass& WindowFace::scriptClass() const { return kWindowFaceClass; }

// The catalogue, executor and window surfaces of a small library.
class FakeNeighbours final : public bridge::ApplicationNeighbours {
 public:
  bool executeCommandString(const std::string& command) override {
    commands.push_back(command);
    return command.rfind("jump", 0) == 0;
  }
  std::optional<std::string> resourceTitle(const std::string& resourceID) override {
    if (resourceID == "ESV") return "English Standard Version";
    if (resourceID == "NIV") return "New International Version";
    return std::nullopt;
  }
  std::vector<std::string> resourceTypes(const std::string& resourceID) override {
    ++typeQueries;
    if (resourceID == "ESV" || resourceID == "NIV") return {"text.monograph.bible.x-english", "text"};
    if (resourceID == "BDAG") return {"text.monograph.lexicon"};
    return {};
  }
  std::vector<std::string> resourcesOfType(const std::string& type) override {
    if (type == "text.monograph.bible") return {"ESV", "NIV"};
    return {};
  }
  std::string describePosition(const std::string&, const std::string& position) override {
    return position == "HVR-AOL:1.0.5" ? "Genesis 1:1" : "";
  }
  ScriptValue windowScriptObject(frontend::WindowController& controller) override {
    return ScriptValue::hostObject(std::make_shared<WindowFace>(controller.windowKey()));
  }
  void setSplashStatusText(const std::string& text) override { splash = text; }
  // A grid's stand-in shows the name it was made by.
  ScriptObject createResultsGrid(const std::string& name) override { return std::make_shared<WindowFace>(name); }

  std::vector<std::string> commands;
  std::string splash;
  int typeQueries = 0;
};

// One application over a fixture home, a fake clock and user defaults in the
// home.
struct AppFixture {
  explicit AppFixture(const std::string& namedFiles = kNamedFiles, const std::string& strings = kStrings)
      : shell(WriteShell(home, namedFiles, strings)),
        defaults(home.root() / "defaults.plist"),
        application(VApplication::create(loop, defaults, neighbours)) {}

  vestamar::test::TempHome home;
  fs::path shell;
  platform::FakeEventLoop loop;
  platform::UserDefaults defaults;
  FakeNeighbours neighbours;
  std::shared_ptr<VApplication> application;
};

std::size_t CountLines(const std::string& log, const std::string& wanted) {
  std::size_t count = 0;
  for (std::size_t at = log.find(wanted); at != std::string::npos; at = log.find(wanted, at + wanted.size())) ++count;
  return count;
}

// ---- Start-up

TEST(ApplicationStartUp, ReadsTheNamedFileTable) {
  AppFixture fixture;
  const VApplication& application = *fixture.application;
  struct Case {
    const char* name;
    std::optional<std::string> path;
  };
  const Case cases[] = {
      {"Search", "Reports/Search.html"}, {"Grid", "Scripts/grid2.js"},  // the later entry wins
      {"Info", "Info/info.html"},        {"Empty", std::nullopt},       // empty path: no entry
      {"Util", std::nullopt},            {"NotAnEntry", std::nullopt},  // other children are no entries
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(application.pathForNamedFile(c.name), c.path);
  }
  ASSERT_NE(application.userInterfaceData(), nullptr);
  const auto& depends = application.userInterfaceData()->nameToDependsMap;
  EXPECT_EQ(depends.at("Grid"), "Util Xml");  // the second Grid has none and leaves it
  EXPECT_EQ(depends.at("Util"), "Core");
  EXPECT_EQ(depends.count("X"), 0u);
  EXPECT_EQ(depends.size(), 2u);
  EXPECT_EQ(fixture.neighbours.splash, "Initializing COM...");
}

TEST(ApplicationStartUp, ReadsTheStringTable) {
  AppFixture fixture;
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  const VApplication& application = *fixture.application;
  EXPECT_EQ(application.stringTable("Title"), "Vestamar Library");
  EXPECT_EQ(application.stringTable("Spaced"), "  two spaces  ");
  EXPECT_EQ(application.stringTable("Greek"), "\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82");
  EXPECT_EQ(CountLines(log.text(), "Could not find item in string table"), 0u);
  EXPECT_EQ(application.stringTable("Blank"), "");
  EXPECT_EQ(CountLines(log.text(), "Could not find item in string table: Blank"), 1u);
}

TEST(ApplicationStartUp, PagesGetTheObjectItselfAndKeepItAlive) {
  AppFixture fixture;
  bridge::Application& face = *fixture.application;
  std::shared_ptr<ScriptHostObject> page = face.pageObject();
  EXPECT_EQ(page.get(), static_cast<ScriptHostObject*>(fixture.application.get()));
  std::weak_ptr<VApplication> watched = fixture.application;
  fixture.application.reset();
  EXPECT_FALSE(watched.expired());  // a page still holds it
  page.reset();
  EXPECT_TRUE(watched.expired());
}

TEST(ApplicationStartUp, GoesOnWithoutUsableTables) {
  struct Case {
    const char* what;
    std::string namedFiles;
    std::string strings;
  };
  const Case cases[] = {
      {"missing", "", ""},
      {"unparsable", "<qel-user-interface><report name='A' path='a.html'>", "<qel-user-interface><string"},
      {"not XML at all", "\xFF\xFE\x00garbage", "plain text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
    AppFixture fixture(c.namedFiles, c.strings);
    EXPECT_EQ(fixture.application->pathForNamedFile("A"), std::nullopt);
    EXPECT_EQ(fixture.application->userInterfaceData(), nullptr);
    EXPECT_TRUE(fixture.application->namedFileTable()->fileMap.empty());
    EXPECT_EQ(fixture.application->stringTable("Title"), "");
  }
}

// Start-up reads the company files of the data root once; pages find them,
// and the data files, through the application.
TEST(ApplicationStartUp, ReadsTheCompaniesAndOffersTheDataFiles) {
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  vestamar::test::TempHome home;
  const fs::path data = home.root() / "data";
  home.setVariable("VESTAMAR_DATA", data.string());
  const fs::path company = data / "Common" / "Companies" / "acme.qelcmp";
  vestamar::test::writeFile(company, vestamar::test::packedLibraryFile(vestamar::test::companyDocument(
                                         "acme", {{"en", "Acme Books", "", "", ""}})));
  vestamar::test::writeFile(data / "Common" / "DataFiles" / "Lists" / "a.xml", "<?xml version=\"1.0\"?><list/>");
  WriteShell(home, kNamedFiles, kStrings);
  platform::FakeEventLoop loop;
  platform::UserDefaults defaults(home.root() / "defaults.plist");
  FakeNeighbours neighbours;
  const auto application = VApplication::create(loop, defaults, neighbours);
  fs::remove(company);  // read at start-up: still known

  ScriptContext context;
  context.setGlobal("Application", ScriptValue::hostObject(application));
  const auto result = context.evaluate(
      "[Application.Companies.Item('acme').Title('en'), Application.Companies.Item('other'),"
      " Application.DataFileManager.DataFiles('Lists').Count,"
      " Application.Companies === Application.Companies].join('|')",
      "test");
  ASSERT_FALSE(result.failed()) << result.failure().message;
  EXPECT_EQ(result.value().asString(), "Acme Books||1|true");
}

TEST(ApplicationStartUp, TheShippedTablesParse) {
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  const bridge::ShellTables tables =
      bridge::ReadShellTables(fs::path(VESTAMAR_TEST_DATA_DIR) / ".." / ".." / "data" / "Shell");
  EXPECT_NE(tables.userInterfaceData, nullptr);
  EXPECT_EQ(log.text().find("Could not load"), std::string::npos) << log.text();
}

// ---- Deferred calls on the fake clock

struct ScriptedApp : AppFixture {
  ScriptedApp() {
    context.setGlobal("Application", ScriptValue::hostObject(application));
    run("var fired = [];");
  }
  void run(const std::string& source) {
    const auto result = context.evaluate(source, "test");
    ASSERT_FALSE(result.failed()) << result.failure().message;
  }
  std::string fired() {
    const auto result = context.evaluate("fired.join(',')", "test");
    return result.failed() ? "(" + result.failure().message + ")" : result.value().asString();
  }
  ScriptContext context;
};

TEST(ApplicationCallSoon, CancellingTheFirstOfTwoLeavesTheSecondOnTime) {
  ScriptedApp app;
  app.run(
      "var one = Application.CallSoon(function () { fired.push('one@' + 0); });"
      "var two = Application.CallSoon(function () { fired.push('two'); });"
      "Application.CancelCallSoon(one);");
  EXPECT_EQ(app.fired(), "");
  app.loop.advance(std::chrono::milliseconds(9));
  EXPECT_EQ(app.fired(), "") << "nothing may fire before 0.01 s";
  app.loop.advance(std::chrono::milliseconds(1));
  EXPECT_EQ(app.fired(), "two");
  app.loop.advance(std::chrono::milliseconds(100));
  EXPECT_EQ(app.fired(), "two") << "the cancelled call fired, or the second fired twice";
  EXPECT_EQ(app.loop.pendingTimers(), 0u);
}

TEST(ApplicationCallSoon, CookiesCountFromOneAndUnknownOnesChangeNothing) {
  ScriptedApp app;
  app.run(
      "var a = Application.CallSoon(function () { fired.push('a'); });"
      "var b = Application.CallSoon(function () { fired.push('b'); });"
      "Application.CancelCallSoon(99); Application.CancelCallSoon('x');");
  EXPECT_EQ(app.context.evaluate("a + ',' + b", "t").value().asString(), "1,2");
  app.loop.advance(std::chrono::milliseconds(10));
  EXPECT_EQ(app.fired(), "a,b");
}

TEST(ApplicationCallSoon, ValuesThatAreNoScriptObjectsAreLoggedByKind) {
  ScriptedApp app;
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  app.run("Application.CallSoon('alert(1)'); Application.CallSoon(42); Application.CallSoon(Application.Options);");
  app.loop.advance(std::chrono::milliseconds(10));
  const std::string text = log.text();
  EXPECT_EQ(CountLines(text, "Improper class in CallSoon callback: string"), 1u) << text;
  EXPECT_EQ(CountLines(text, "Improper class in CallSoon callback: number"), 1u) << text;
  EXPECT_EQ(CountLines(text, "Improper class in CallSoon callback: VApplicationOptions"), 1u) << text;
}

TEST(ApplicationCallSoon, AClosingWindowFlushesEveryPagesCalls) {
  ScriptedApp app;
  ScriptContext otherPage;
  otherPage.setGlobal("Application", ScriptValue::hostObject(app.application));
  ASSERT_FALSE(otherPage.evaluate("var ran = 0; Application.CallSoon(function () { ran++; });", "other").failed());
  app.run("Application.CallSoon(function () { fired.push('own'); Application.CallSoon(function () { fired.push('again'); }); });");
  app.application->processAllCallSoons();
  EXPECT_EQ(otherPage.evaluate("ran", "other").value().asNumber(), 1);
  // A call queued during the flush waits for its own timer.
  EXPECT_EQ(app.fired(), "own");
  EXPECT_EQ(app.application->pendingCallSoons(), 1u);
  app.loop.advance(std::chrono::milliseconds(10));
  EXPECT_EQ(app.fired(), "own,again");
  EXPECT_EQ(otherPage.evaluate("ran", "other").value().asNumber(), 1) << "a flushed call fired again";
}

TEST(ApplicationCallSoon, ACallOfAClosedPageIsDropped) {
  ScriptedApp app;
  {
    ScriptContext page;
    page.setGlobal("Application", ScriptValue::hostObject(app.application));
    ASSERT_FALSE(page.evaluate("Application.CallSoon(function () {});", "page").failed());
  }
  app.loop.advance(std::chrono::milliseconds(10));
  EXPECT_EQ(app.application->pendingCallSoons(), 0u);
}

TEST(ApplicationCallSoon, TheQueueStopsItsTimersWhenItGoes) {
  platform::FakeEventLoop loop;
  {
    bridge::DeferredCalls calls(loop);
    calls.callSoon(ScriptValue::string("late"));
    calls.callSoon(ScriptValue::string("later"));
    EXPECT_EQ(loop.pendingTimers(), 2u);
  }
  EXPECT_EQ(loop.pendingTimers(), 0u);
  loop.advance(std::chrono::milliseconds(10));
}

TEST(ApplicationSleep, LetsATimerAndANotificationRunFirst) {
  platform::MainThread::setUp();
  ScriptedApp app;
  platform::NotificationCenter center;
  app.context.setGlobal("Probe", ScriptValue::null());
  std::vector<std::string> order;
  auto token = center.addObserver("ApplicationSleepTest", std::nullopt, platform::NotificationDelivery::MainThread,
                                  [&](const platform::Notification&) { order.push_back("notification"); });
  app.loop.after(std::chrono::milliseconds(20), [&] { order.push_back("timer"); });
  std::thread worker([&] { center.post({.name = "ApplicationSleepTest"}); });
  worker.join();
  app.run("Application.CallSoon(function () { fired.push('deferred'); }); Application.Sleep(50); fired.push('after');");
  order.push_back("after sleep");
  EXPECT_EQ(app.fired(), "deferred,after");
  EXPECT_EQ(order, (std::vector<std::string>{"notification", "timer", "after sleep"}));
}

// ---- Preferences

TEST(ApplicationPreferences, StoreTextAndReadItBack) {
  ScriptedApp app;
  app.run(
      "var prefs = Application.UserPreferences('VZKT/UserInterface/Reports');"
      "prefs.SetValue('Layout', 'Width', '120');"
      "prefs.SetValue('Layout', 'Count', 7);"
      "prefs.SetValue('Layout', 'Shown', true);");
  const std::string checks =
      "[prefs.GetValue('Layout', 'Width', 'x'), prefs.GetValue('Layout', 'Count', 'x'),"
      " prefs.GetValue('Layout', 'Shown', 'x'), prefs.GetValue('Layout', 'None', 'fallback'),"
      " prefs.GetValue('Other', 'Width', 'fallback'), String(prefs.ExistsValue('Layout', 'Width'))].join('|')";
  EXPECT_EQ(app.context.evaluate(checks, "t").value().asString(), "120|7|true|fallback|fallback|true");
  EXPECT_TRUE(app.context.evaluate("Application.UserPreferences('VZKT/UserInterface/Reports') === prefs", "t")
                  .value()
                  .asBoolean())
      << "one object per path";
}

TEST(ApplicationPreferences, KeyNamesAndDeletes) {
  ScriptedApp app;
  app.run(
      "var p = Application.UserPreferences('P');"
      "p.SetValue('A/B', 'n', '1'); p.SetValue('A/C', 'n', '2'); p.SetValue('A/B/D', 'n', '3');"
      "function names(key) { var l = p.GetKeyNames(key), r = []; for (var i = 0; i < l.Count; i++) r.push(l.Item(i));"
      " return r.sort().join(','); }");
  const auto eval = [&](const char* source) { return app.context.evaluate(source, "t").value().asString(); };
  EXPECT_EQ(eval("names('A')"), "B,C");
  EXPECT_EQ(eval("names('A/B')"), "D");
  EXPECT_EQ(eval("names('')"), "A") << "a key holding only deeper keys is named";
  app.run("p.SetValue('X/Y/Z', 'n', '4');");
  EXPECT_EQ(eval("names('X')"), "Y");
  EXPECT_EQ(eval("names('X/Y')"), "Z");
  EXPECT_EQ(eval("names('X/Y/Z')"), "");
  app.run("p.DeleteValue('A/E', 'n');");
  EXPECT_EQ(eval("names('A')"), "B,C,E");
  EXPECT_EQ(eval("String(p.ExistsValue('A/E', 'n'))"), "false");
  app.run("p.DeleteKey('A/B'); p.DeleteKey('never');");
  EXPECT_EQ(eval("names('A')"), "B,C,E") << "B still holds D";
  EXPECT_EQ(eval("p.GetValue('A/B/D', 'n', '-')"), "3");
  app.run("p.DeleteKey('A/B/D');");
  EXPECT_EQ(eval("names('A')"), "C,E");
}

TEST(ApplicationPreferences, SurviveARestartAndKeepOtherPaths) {
  vestamar::test::TempHome home;
  WriteShell(home, kNamedFiles, kStrings);
  const fs::path file = home.root() / "defaults.plist";
  platform::FakeEventLoop loop;
  FakeNeighbours neighbours;
  {
    platform::UserDefaults defaults(file);
    auto application = VApplication::create(loop, defaults, neighbours);
    application->userPreferences("One")->setValue("K", "n", "first");
    application->userPreferences("Two")->setValue("K", "n", "second");
    application->userPreferences("One")->setValue("K", "m", "more");
  }
  platform::UserDefaults defaults(file);
  defaults.load();
  auto application = VApplication::create(loop, defaults, neighbours);
  EXPECT_EQ(application->userPreferences("One")->getValue("K", "n", "-"), "first");
  EXPECT_EQ(application->userPreferences("One")->getValue("K", "m", "-"), "more");
  EXPECT_EQ(application->userPreferences("Two")->getValue("K", "n", "-"), "second");
}

TEST(ApplicationPreferences, NoneArgumentsFailTheirChecks) {
  ScriptedApp app;
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  app.run("var p = Application.UserPreferences('P');");
  const std::pair<const char*, const char*> cases[] = {
      {"p.GetValue(null, 'n', 'd')", "keyString != nil"},
      {"p.GetValue('k', null, 'd')", "valueString != nil"},
      {"p.GetValue('k', 'n')", "defaultValueString != nil"},
      {"p.SetValue('k', 'n', null)", "valueString != nil"},
      {"p.DeleteValue('k')", "nameString != nil"},
      {"Application.UserPreferences(null)", "prefsPath != nil"},
  };
  for (const auto& [source, condition] : cases) {
    SCOPED_TRACE(source);
    const auto result = app.context.evaluate(source, "t");
    ASSERT_TRUE(result.failed());
    EXPECT_NE(result.failure().message.find(condition), std::string::npos) << result.failure().message;
  }
  EXPECT_FALSE(app.defaults.value(bridge::VUserPreferences::kDefaultsKey).has_value()) << "a failed check stored";
}

// ---- Window lists

TEST(ApplicationWindows, ActivationOrdersRecentWindowsOnly) {
  AppFixture fixture;
  VApplication& application = *fixture.application;
  FakeController a("window1"), b("window2"), c("Search");
  for (FakeController* controller : {&a, &b, &c}) application.windowControllerActivated(*controller);
  application.windowControllerActivated(b);
  application.windowControllerActivated(b);
  EXPECT_EQ(application.windows()->allControllers(),
            (std::vector<frontend::WindowController*>{&a, &b, &c}));
  EXPECT_EQ(application.recentWindowControllers(), (std::vector<frontend::WindowController*>{&b, &c, &a}));

  application.windowControllerClosed(a);
  EXPECT_EQ(application.windows()->count(), 2u);
  EXPECT_EQ(application.windows()->name(0), "window2") << "later windows shift down";
  EXPECT_EQ(application.windowNamed("window1"), nullptr);
  EXPECT_EQ(application.windowNamed("Search"), &c);

  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  application.windowControllerClosed(a);
  EXPECT_EQ(CountLines(log.text(), "VWindows could not find window controller to remove: window1"), 2u);
}

TEST(ApplicationWindows, TheFrontEndReachesTheRegisteredObject) {
  AppFixture fixture;
  frontend::Registration<bridge::Application> registered(*fixture.application);
  EXPECT_EQ(&bridge::Application::sharedInstance(), fixture.application.get());
  auto report = bridge::Application::sharedInstance().makeReport("Print", "Reports/PrintResource.html");
  EXPECT_EQ(report->reportName(), "Print");
  EXPECT_EQ(report->reportPath(), "Reports/PrintResource.html");
}

// ---- Associated resources

TEST(ApplicationAssociations, ParallelResourcesOfTheMainType) {
  AppFixture fixture;
  VApplication& application = *fixture.application;
  int index = 7;
  EXPECT_EQ(application.getAssociatedResources("parallel", "NIV", &index), (std::vector<std::string>{"ESV", "NIV"}));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(application.getAssociatedResources("parallel", "ESV", &index), (std::vector<std::string>{"ESV", "NIV"}));
  EXPECT_EQ(index, 0);
  EXPECT_EQ(fixture.neighbours.typeQueries, 1) << "the list is cached under every member";
  EXPECT_TRUE(application.getAssociatedResources("parallel", "BDAG", &index).empty());
  EXPECT_EQ(index, -1);
  EXPECT_THROW(application.getAssociatedResources("commentary", "ESV"), std::invalid_argument);
}

// ---- Script log

TEST(ScriptLogWrites, TextsAndComponentsAsGiven) {
  ScriptContext context;
  context.setGlobal("ScriptLog", ScriptValue::hostObject(std::make_shared<VScriptLog>()));
  vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
  ASSERT_FALSE(context.evaluate("ScriptLog.WriteInfo('Grid', '100% done %s %d');"
                                "ScriptLog.WriteError(42, 'numbered');"
                                "ScriptLog.WriteDebug('Grid', 'debugging');",
                                "t")
                   .failed());
  const std::string text = log.text();
  EXPECT_EQ(CountLines(text, "JS: 100% done %s %d"), 1u) << text;
  EXPECT_EQ(CountLines(text, "UnknownComponent"), 1u) << text;
  EXPECT_EQ(CountLines(text, "JS: numbered"), 1u) << text;
  EXPECT_EQ(CountLines(text, "JS: debugging"), 1u) << text;
  const auto failed = context.evaluate("ScriptLog.WriteWarning(null, 'x')", "t");
  ASSERT_TRUE(failed.failed());
  EXPECT_NE(failed.failure().message.find("component != nil"), std::string::npos);
}

TEST(ScriptLogWrites, FollowTheLevelNotEnabled) {
  ScriptContext context;
  context.setGlobal("ScriptLog", ScriptValue::hostObject(std::make_shared<VScriptLog>()));
  vestamar::test::CapturedLog log(0, vestamar::test::CapturedLog::StandardError::kSwallow);
  const auto result = context.evaluate("ScriptLog.WriteInfo('Grid', 'silent'); ScriptLog.Enabled", "t");
  ASSERT_FALSE(result.failed());
  EXPECT_TRUE(result.value().asBoolean());
  EXPECT_EQ(log.text().find("silent"), std::string::npos);
}

// ---- Conformance scripts

fs::path ApplicationScriptFolder() { return fs::path(VESTAMAR_TEST_DATA_DIR) / ".." / "js" / "application"; }

// Test controls for the scripts: the clock, windows, and the log.
class AppHost final : public ScriptHostObject {
 public:
  AppHost(AppFixture& fixture, const vestamar::test::CapturedLog& log) : fixture(fixture), log(log) {}
  const ScriptClass& scriptClass() const override;

  FakeController& window(const std::string& key) {
    for (auto& controller : controllers) {
      if (controller->windowKey() == key) return *controller;
    }
    controllers.push_back(std::make_unique<FakeController>(key));
    return *controllers.back();
  }

  AppFixture& fixture;
  const vestamar::test::CapturedLog& log;
  std::vector<std::unique_ptr<FakeController>> controllers;
};
AppHost& AppHostOf(ScriptHostObject& self) { return static_cast<AppHost&>(self); }

const ScriptMethod kAppHostMethods[] = {
    {"Advance", 1,
     [](ScriptHostObject& self, script::Arguments arguments) {
       AppHostOf(self).fixture.loop.advance(std::chrono::milliseconds(script::IntegerArgument(arguments[0])));
       return ScriptValue();
     }},
    {"Now", 0,
     [](ScriptHostObject& self, script::Arguments) {
       return ScriptValue::number(static_cast<double>(AppHostOf(self).fixture.loop.now().count()));
     }},
    {"Activate", 1,
     [](ScriptHostObject& self, script::Arguments arguments) {
       auto& host = AppHostOf(self);
       host.fixture.application->windowControllerActivated(host.window(script::OptionalText(arguments, 0)));
       return ScriptValue();
     }},
    // As a report window closes: the pending calls run, then it leaves the lists.
    {"Close", 1,
     [](ScriptHostObject& self, script::Arguments arguments) {
       auto& host = AppHostOf(self);
       host.fixture.application->processAllCallSoons();
       host.fixture.application->windowControllerClosed(host.window(script::OptionalText(arguments, 0)));
       return ScriptValue();
     }},
    {"LogLines", 1,
     [](ScriptHostObject& self, script::Arguments arguments) {
       return ScriptValue::number(
           static_cast<double>(CountLines(AppHostOf(self).log.text(), script::OptionalText(arguments, 0))));
     }},
    {"Commands", 0,
     [](ScriptHostObject& self, script::Arguments) {
       std::string joined;
       for (const auto& command : AppHostOf(self).fixture.neighbours.commands) joined += command + "\n";
       return ScriptValue::string(joined);
     }},
    {"SetCitationStyle", 1,
     [](ScriptHostObject& self, script::Arguments arguments) {
       AppHostOf(self).fixture.defaults.set("CitationStyle", script::OptionalText(arguments, 0));
       return ScriptValue();
     }},
};
const ScriptProperty kAppHostProperties[] = {
    {"ShellFolder", [](ScriptHostObject& self) { return ScriptValue::string(AppHostOf(self).fixture.shell.string()); }},
};
const ScriptClass kAppHostClass{"AppHost", kAppHostMethods, kAppHostProperties};
const ScriptClass& AppHost::scriptClass() const { return kAppHostClass; }

std::vector<std::string> ApplicationScripts() { return vestamar::test::scriptNames(ApplicationScriptFolder()); }

// Each script runs in process and in a page over the page bridge: one
// object model, two transports.
enum class Transport { InProcess, Page };
using ScriptCase = std::tuple<std::string, Transport>;

class ApplicationScript : public ::testing::TestWithParam<ScriptCase> {};

void RunApplicationScript(platform::ScriptEngine& engine, AppFixture& fixture, const vestamar::test::CapturedLog& log,
                          const std::string& name) {
  engine.setGlobal("Application", ScriptValue::hostObject(fixture.application));
  engine.setGlobal("Host", ScriptValue::hostObject(std::make_shared<AppHost>(fixture, log)));
  const fs::path prelude = ApplicationScriptFolder() / ".." / "prelude.js";
  const auto loaded = engine.evaluate(vestamar::test::readFileText(prelude), "prelude.js");
  ASSERT_FALSE(loaded.failed()) << loaded.failure().message;
  const auto result = engine.evaluate(vestamar::test::readFileText(ApplicationScriptFolder() / name), name);
  if (result.failed()) ADD_FAILURE() << name << ":" << result.failure().line << ": " << result.failure().message;
  engine.setGlobal("Application", ScriptValue::null());
}

TEST_P(ApplicationScript, Passes) {
  vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
  AppFixture fixture;
  const std::string name = std::get<0>(GetParam()) + ".js";
  if (std::get<1>(GetParam()) == Transport::InProcess) {
    ScriptContext context;
    RunApplicationScript(context, fixture, log, name);
    return;
  }
  vestamar::test::PageOnThread page;
  std::unique_ptr<web::PageScriptContext> engine;
  page.connection().onPageReady = [&](std::uint32_t pageId, const std::string&) {
    engine = std::make_unique<web::PageScriptContext>(page.connection(), pageId);
  };
  ASSERT_TRUE(page.open());
  RunApplicationScript(*engine, fixture, log, name);
}

INSTANTIATE_TEST_SUITE_P(Js, ApplicationScript,
                         ::testing::Combine(::testing::ValuesIn(ApplicationScripts()),
                                            ::testing::Values(Transport::InProcess, Transport::Page)),
                         [](const ::testing::TestParamInfo<ScriptCase>& info) {
                           return std::get<0>(info.param) +
                                  (std::get<1>(info.param) == Transport::Page ? "OverTheBridge" : "InProcess");
                         });

TEST(ApplicationScripts, AreFound) { EXPECT_FALSE(ApplicationScripts().empty()) << ApplicationScriptFolder(); }

}  // namespace bridge_application_test
