// Real WebKitGTK web views under Xvfb: a page of ours with its script, style
// and pictures from the program's schemes, the policy's refusals (nothing
// leaves the machine: a loopback server counts every connection), links to
// the browser, alerts and menus that never show, a killed web process and the
// one web process all pages share; the page bridge: a page calling the
// program and called back synchronously, its console, a process killed
// mid-call.
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <gtk/gtk.h>
#include <netinet/in.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "gui/gtk_toolkit_fixture.h"
#include "gui/gui_helpers.h"
#include "platform/script_engine.h"
#include "platform/ui/window.h"
#include "platform/web/gtk/gtk_page_host.h"
#include "shell/urls/url_forms.h"
#include "shell/urls/url_handlers.h"
#include "support/files.h"
#include "support/temp_home.h"
#include "support/url_library_writer.h"

namespace {

namespace fs = std::filesystem;
namespace test = vestamar::test;
using vestamar::gui::GtkToolkitTest;

// A loopback HTTP server that counts the connections it is offered.
class CountingServer {
 public:
  CountingServer() {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(socket_, 8);
    socklen_t length = sizeof address;
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] {
      while (!stop_) {
        pollfd ready{socket_, POLLIN, 0};
        if (::poll(&ready, 1, 50) <= 0) continue;
        const int client = ::accept(socket_, nullptr, nullptr);
        if (client < 0) continue;
        ++connections_;
        static constexpr char kAnswer[] = "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nhi";
        (void)!::write(client, kAnswer, sizeof kAnswer - 1);
        ::close(client);
      }
    });
  }
  ~CountingServer() {
    stop_ = true;
    thread_.join();
    ::close(socket_);
  }
  int port() const { return port_; }
  int connections() const { return connections_; }

 private:
  int socket_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::thread thread_;
};

class WebViewGui : public GtkToolkitTest {
 protected:
  void SetUp() override {
    GtkToolkitTest::SetUp();
    if (IsSkipped()) return;
    library_ = test::writeUrlLibrary(home_.root() / "lib");
    sources_->resources = {library_.resource.string()};
    sources_->roots = {library_.dataRoot};
    sources_->system = library_.systemData;
    const fs::path shell = library_.systemData / "Shell";
    test::writeFile(shell / "Kit" / "test.css", "#styled { color: rgb(1, 2, 3); }\n");
    test::writeFile(shell / "Kit" / "test.js",
                    "var scriptRan = true;\n"
                    "window.addEventListener('load', function () {\n"
                    "  var cover = document.getElementById('cover'), text = document.getElementById('text');\n"
                    "  var color = getComputedStyle(document.getElementById('styled')).color;\n"
                    "  document.title = 'script ' + color + ' cover ' + cover.naturalWidth + 'x' + cover.naturalHeight +\n"
                    "      ' text ' + text.naturalWidth + 'x' + text.naturalHeight;\n"
                    "});\n");
    test::writeFile(shell / "Tests" / "WebTest.html",
                    "<!DOCTYPE html><html><head><title>loading</title>\n"
                    "<link rel=\"stylesheet\" href=\"vshell:///Kit/test.css\">\n"
                    "<script src=\"vshell:///Kit/test.js\"></script></head><body>\n"
                    "<p id=\"styled\">Styled by vshell:</p>\n"
                    "<img id=\"cover\" src=\"" + shell::urls::formatQelresUrl(library_.resource.string(), "cover.png") +
                        "\" width=\"40\" height=\"60\">\n"
                    "<img id=\"text\" src=\"" + shell::urls::formatTextImageUrl("John 3") + "\">\n"
                    "<p><a id=\"web\" href=\"https://example.org/\">web</a> "
                    "<a id=\"js\" href=\"javascript:document.title='ran'\">js</a></p>\n"
                    "</body></html>\n");
    test::writeFile(shell / "Tests" / "BridgeTest.html",
                    "<!DOCTYPE html><html><head><title>loading</title><script>\n"
                    "var UI = { OnIsActionEnabled: function (action) {\n"
                    "  return Application.IsEnabled(action) && action !== 'paste'; } };\n"
                    "function spin(ms) { var end = Date.now() + ms; while (Date.now() < end) {} return 'spun'; }\n"
                    "var early = 'bridge ' + Application.Name + ' ' + typeof ActiveXObject + ' ' +\n"
                    "    external.Describe(new ActiveXObject('Vestamar.Test').Name);\n"
                    "window.addEventListener('load', function () {\n"
                    "  document.title = early;\n"
                    "  document.getElementById('said').textContent = early;\n"
                    "  console.error('page says ' + Application.Name);\n"
                    "});\n"
                    "</script></head><body><p id=\"said\">Bridge</p></body></html>\n");
    // Requests still in flight when a test ends keep the sources alive.
    toolkit_->registerUrlSchemes(
        [sources = sources_](std::string_view uri) { return shell::urls::serveUri(uri, *sources); });
  }

  struct FixtureSources final : shell::urls::UrlSources {
    std::vector<std::string> resources;
    std::vector<fs::path> roots;
    fs::path system;
    std::vector<std::string> resourceFilePaths() const override { return resources; }
    std::vector<fs::path> dataRoots() const override { return roots; }
    fs::path systemData() const override { return system; }
  };

  // A top-level window holding a page host of its own (its opened addresses
  // recorded), loaded with the test page and waited for.
 public:
  struct HostedPage {
    std::vector<std::string> opened;
    std::vector<std::string> refused;
    std::vector<std::string> alerts;
    int finished = 0;
    int gone = 0;
    std::unique_ptr<web::GtkPageHost> host;
    GtkWidget* window = nullptr;

    HostedPage() {
      host = std::make_unique<web::GtkPageHost>([this](std::string_view a) { opened.emplace_back(a); });
      host->onRefused = [this](const std::string& what) { refused.push_back(what); };
      host->onScriptAlert = [this](const std::string& message) { alerts.push_back(message); };
      host->onLoadFinished = [this] { ++finished; };
      host->onWebProcessGone = [this] { ++gone; };
      window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
      gtk_window_set_default_size(GTK_WINDOW(window), 500, 400);
      gtk_container_add(GTK_CONTAINER(window), host->widget());
      gtk_widget_show_all(window);
    }
    ~HostedPage() {
      host.reset();
      gtk_widget_destroy(window);
    }
    WebKitWebView* view() const { return WEBKIT_WEB_VIEW(host->widget()); }
    void run(const std::string& script) {
      webkit_web_view_evaluate_javascript(view(), script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
  };

 protected:
  bool Loaded(HostedPage& page) {
    page.host->load("Tests/WebTest.html");
    return RunUntil([&] { return page.host->title().starts_with("script"); });
  }
  // Turns the loop for a while: refusals have nothing to wait for.
  void Settle() {
    for (int i = 0; i < 40; ++i) toolkit_->loop().runFor(std::chrono::milliseconds(10));
  }

  test::TempHome home_;
  test::UrlLibrary library_;
  std::shared_ptr<FixtureSources> sources_ = std::make_shared<FixtureSources>();
};

TEST_F(WebViewGui, APageLoadsItsScriptStyleAndPicturesFromOurSchemes) {
  auto window = toolkit_->makeWindow({"webTestWindow", "Web test", {100, 100, 600, 500}, platform::ui::WindowStyle::kTitled});
  window->setContent(platform::ui::Layout::box("webBox", true, {platform::ui::Layout::webView("webTestView")}));
  window->show();
  web::PageHost* page = window->control("webTestView")->pageHost();
  ASSERT_NE(nullptr, page);
  page->load("Tests/WebTest.html");
  ASSERT_TRUE(RunUntil([&] { return page->title().starts_with("script"); })) << page->title();
  // The style's colour, the qelres picture's own size (4 by 6, shown larger)
  // and the text picture upright: narrow and tall.
  const std::string title = page->title();
  EXPECT_NE(std::string::npos, title.find("script rgb(1, 2, 3) cover 4x6 text ")) << title;
  int width = 0, height = 0;
  ASSERT_EQ(2, std::sscanf(title.c_str() + title.find(" text ") + 6, "%dx%d", &width, &height)) << title;
  EXPECT_GT(width, 8);
  EXPECT_GT(height, 2 * width);
  EXPECT_EQ("vshell:///Tests/WebTest.html", page->uri());
  // The control is the web view itself, on screen in its window.
  auto* shown = dynamic_cast<web::GtkPageHost*>(page);
  ASSERT_NE(nullptr, shown);
  EXPECT_TRUE(gtk_widget_get_mapped(shown->widget()));
  Settle();
  // The screen as a user sees it, kept for review.
  GdkWindow* root = gdk_get_default_root_window();
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(root, 0, 0, 800, 700);
  ASSERT_NE(nullptr, shot);
  gdk_pixbuf_save(shot, (vestamar::gui::Artifacts() / "web-view-test-page.png").c_str(), "png", nullptr, nullptr);
  g_object_unref(shot);
}

TEST_F(WebViewGui, NothingLeavesTheMachineAndEachRefusalIsReported) {
  CountingServer server;
  const std::string local = "http://127.0.0.1:" + std::to_string(server.port()) + "/";
  HostedPage page;
  ASSERT_TRUE(Loaded(page));
  struct Case {
    const char* name;
    std::string script;
    const char* refusal;  // what the policy reports, or none
  };
  const Case cases[] = {
      // WebKit itself refuses a local file to a page of a local scheme before
      // the policy is asked: the page stays, nothing reaches our hook.
      {"a navigation to a file", "location.href = 'file:///etc/passwd';", nullptr},
      {"a navigation to the server", "location.href = '" + local + "';", "a navigation to "},
      {"a picture from the server", "var i = new Image(); i.src = '" + local + "x.png'; document.body.appendChild(i);",
       nullptr},
      {"a fetch from the server", "fetch('" + local + "data').catch(function () {});", nullptr},
      {"a new window", "window.open('vshell:///Tests/WebTest.html');", nullptr},
      {"a javascript: link", "document.getElementById('js').click();", "a link to javascript:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    page.refused.clear();
    page.run(c.script);
    Settle();
    EXPECT_EQ("vshell:///Tests/WebTest.html", page.host->uri());
    EXPECT_TRUE(page.host->title().starts_with("script")) << page.host->title();
    if (c.refusal != nullptr) {
      ASSERT_EQ(1u, page.refused.size());
      EXPECT_EQ(0u, page.refused[0].rfind(c.refusal, 0)) << page.refused[0];
    }
  }
  EXPECT_EQ(0, server.connections());
  EXPECT_TRUE(page.opened.empty());
}

TEST_F(WebViewGui, AClickOnAWebLinkGoesToTheBrowserAndThePageStays) {
  HostedPage page;
  ASSERT_TRUE(Loaded(page));
  // A click the user makes: a button press on the link.
  page.run("var r = document.getElementById('web').getBoundingClientRect();"
           "document.title = 'link ' + Math.round(r.left + 5) + ' ' + Math.round(r.top + 5);");
  ASSERT_TRUE(RunUntil([&] { return page.host->title().starts_with("link "); }));
  int x = 0, y = 0;
  std::sscanf(page.host->title().c_str(), "link %d %d", &x, &y);
  GdkWindow* target = gtk_widget_get_window(page.host->widget());
  gdk_test_simulate_button(target, x, y, 1, static_cast<GdkModifierType>(0), GDK_BUTTON_PRESS);
  gdk_test_simulate_button(target, x, y, 1, static_cast<GdkModifierType>(0), GDK_BUTTON_RELEASE);
  ASSERT_TRUE(RunUntil([&] { return !page.opened.empty(); }));
  EXPECT_EQ(std::vector<std::string>{"https://example.org/"}, page.opened);
  EXPECT_EQ("vshell:///Tests/WebTest.html", page.host->uri());
}

TEST_F(WebViewGui, AlertsAndContextMenusNeverShow) {
  HostedPage page;
  ASSERT_TRUE(Loaded(page));
  page.run("alert('x');");
  ASSERT_TRUE(RunUntil([&] { return !page.alerts.empty(); }));
  EXPECT_EQ(std::vector<std::string>{"x"}, page.alerts);
  GdkWindow* target = gtk_widget_get_window(page.host->widget());
  gdk_test_simulate_button(target, 50, 50, 3, static_cast<GdkModifierType>(0), GDK_BUTTON_PRESS);
  gdk_test_simulate_button(target, 50, 50, 3, static_cast<GdkModifierType>(0), GDK_BUTTON_RELEASE);
  Settle();
  std::string windows;
  ASSERT_TRUE(vestamar::gui::RunHelperProcess({"windows", std::to_string(getpid())}, windows));
  // Only the page's own window shows: no dialog, no menu.
  EXPECT_EQ(std::string::npos, windows.find("dialog")) << windows;
  EXPECT_EQ(std::string::npos, windows.find("alert")) << windows;
  EXPECT_EQ(std::string::npos, windows.find("menu")) << windows;
}

TEST_F(WebViewGui, AKilledWebProcessReloadsThePageAndTwoViewsShareOneProcess) {
  HostedPage first;
  ASSERT_TRUE(Loaded(first));
  HostedPage second;
  ASSERT_TRUE(Loaded(second));
  const std::vector<pid_t> processes = vestamar::gui::WebProcessesOf(getpid());
  ASSERT_EQ(1u, processes.size());
  const pid_t process = processes[0];
  const int finishedBefore = first.finished;
  ASSERT_EQ(0, ::kill(process, SIGKILL));
  ASSERT_TRUE(RunUntil([&] { return first.gone == 1 && first.finished > finishedBefore; }));
  ASSERT_TRUE(RunUntil([&] { return first.host->title().starts_with("script"); }));
  EXPECT_EQ("vshell:///Tests/WebTest.html", first.host->uri());
}

// ---- the page bridge ----

// The program's side of a page: an application object and an `external`,
// set as roots whenever the page gets a new window object.
class FixtureObject : public platform::ScriptHostObject {
 public:
  const platform::ScriptClass& scriptClass() const override;
  std::vector<std::string> asked;
  std::vector<std::string> created;
  // What the page wrote to "Held", as "kind" or "text:<text>".
  std::vector<std::string> held;
  platform::ScriptValue heldValue;
};

const platform::ScriptMethod kFixtureMethods[] = {
    {"IsEnabled", 1,
     [](platform::ScriptHostObject& self, std::span<const platform::ScriptValue> arguments) {
       static_cast<FixtureObject&>(self).asked.push_back(arguments[0].asString());
       return platform::ScriptValue::boolean(true);
     }},
    {"CreateActiveXObject", 1,
     [](platform::ScriptHostObject& self, std::span<const platform::ScriptValue> arguments) {
       static_cast<FixtureObject&>(self).created.push_back(arguments[0].asString());
       return platform::ScriptValue::hostObject(std::make_shared<FixtureObject>());
     }},
    {"Describe", 1,
     [](platform::ScriptHostObject&, std::span<const platform::ScriptValue> arguments) {
       return platform::ScriptValue::string("described " + arguments[0].asString());
     }},
};
const platform::ScriptProperty kFixtureProperties[] = {
    {"Name", [](platform::ScriptHostObject&) { return platform::ScriptValue::string("Fixture"); }},
    {"Held", [](platform::ScriptHostObject& self) { return static_cast<FixtureObject&>(self).heldValue; },
     [](platform::ScriptHostObject& self, const platform::ScriptValue& value) {
       auto& fixture = static_cast<FixtureObject&>(self);
       fixture.heldValue = value;
       if (value.isString())
         fixture.held.push_back("text:" + value.asString());
       else if (value.hostObjectAs<FixtureObject>() != nullptr)
         fixture.held.push_back(value.hostObjectAs<FixtureObject>() == &fixture ? "itself" : "fixture");
       else
         fixture.held.push_back(value.isNull() ? "null" : value.isNumber() ? "number" : "other");
     }},
};
const platform::ScriptClass kFixtureClass = {"FixtureApplication", kFixtureMethods, kFixtureProperties};
const platform::ScriptClass& FixtureObject::scriptClass() const { return kFixtureClass; }

struct BridgedPage : WebViewGui::HostedPage {
  std::shared_ptr<FixtureObject> application = std::make_shared<FixtureObject>();
  std::shared_ptr<FixtureObject> external = std::make_shared<FixtureObject>();
  int cleared = 0;
  std::vector<std::string> console;

  BridgedPage() {
    host->onWindowObjectCleared = [this](platform::ScriptEngine& engine) {
      ++cleared;
      engine.setGlobal("external", platform::ScriptValue::hostObject(external));
      engine.setGlobal("Application", platform::ScriptValue::hostObject(application));
      engine.evaluate("function ActiveXObject(strObject) { return Application.CreateActiveXObject(strObject); }",
                      "ActiveXObject");
    };
    host->onConsoleMessage = [this](const std::string& message, const std::string& source, unsigned line) {
      console.push_back("JavaScript Runtime: " + message + " (" + source + ":" + std::to_string(line) + ")");
    };
  }
};

// A menu's items enabled as the page answers when the menu shows.
struct MenuValidation {
  web::PageHost* host;
  GtkWidget* items[2];
  std::vector<std::string> failures;
};

void ValidateMenu(GtkWidget*, gpointer data) {
  auto* validation = static_cast<MenuValidation*>(data);
  const char* actions[] = {"copy", "paste"};
  for (int i = 0; i < 2; ++i) {
    const platform::ScriptValue argument = platform::ScriptValue::string(actions[i]);
    platform::ScriptResult enabled =
        validation->host->scriptEngine()->call("UI.OnIsActionEnabled", std::span(&argument, 1));
    if (enabled.failed()) validation->failures.push_back(enabled.failure().message);
    gtk_widget_set_sensitive(validation->items[i], !enabled.failed() && enabled.value().asBoolean());
  }
}

constexpr const char* kBridgeTitle = "bridge Fixture function described Fixture";

TEST_F(WebViewGui, APageCallsTheProgramAndIsCalledBackDuringMenuValidation) {
  BridgedPage page;
  page.host->load("Tests/BridgeTest.html");
  ASSERT_TRUE(RunUntil([&] { return page.host->title().starts_with("bridge"); })) << page.host->title();
  // The roots were there before the page's first script ran.
  EXPECT_EQ(kBridgeTitle, page.host->title());
  EXPECT_EQ(1, page.cleared);
  EXPECT_EQ(std::vector<std::string>{"Vestamar.Test"}, page.application->created);
  ASSERT_NE(nullptr, page.host->scriptEngine());

  // A menu validated as it opens asks the page, which asks the program.
  GtkWidget* menu = gtk_menu_new();
  GtkWidget* copy = gtk_menu_item_new_with_label("Copy");
  GtkWidget* paste = gtk_menu_item_new_with_label("Paste");
  gtk_menu_shell_append(GTK_MENU_SHELL(menu), copy);
  gtk_menu_shell_append(GTK_MENU_SHELL(menu), paste);
  MenuValidation validation{page.host.get(), {copy, paste}, {}};
  g_signal_connect(menu, "show", G_CALLBACK(ValidateMenu), &validation);
  gtk_widget_show_all(menu);
  gtk_menu_popup_at_widget(GTK_MENU(menu), page.host->widget(), GDK_GRAVITY_CENTER, GDK_GRAVITY_NORTH_WEST, nullptr);
  ASSERT_TRUE(gtk_widget_get_visible(menu));
  gtk_menu_popdown(GTK_MENU(menu));
  EXPECT_TRUE(validation.failures.empty()) << validation.failures.front();
  EXPECT_TRUE(gtk_widget_get_sensitive(copy));
  EXPECT_FALSE(gtk_widget_get_sensitive(paste));
  EXPECT_EQ((std::vector<std::string>{"copy", "paste"}), page.application->asked);
  gtk_widget_destroy(menu);

  // What the page shows, kept for review.
  Settle();
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(gtk_widget_get_window(page.window), 0, 0, 500, 400);
  ASSERT_NE(nullptr, shot);
  gdk_pixbuf_save(shot, (vestamar::gui::Artifacts() / "page-bridge-test-page.png").c_str(), "png", nullptr, nullptr);
  g_object_unref(shot);

  // The page's console reaches its owner.
  ASSERT_TRUE(RunUntil([&] { return !page.console.empty(); }));
  EXPECT_EQ("JavaScript Runtime: page says Fixture (vshell:///Tests/BridgeTest.html:10)", page.console[0]);
  // So does what the Content-Security-Policy refuses.
  page.run("var picture = new Image(); picture.src = 'http://127.0.0.1:9/x.png'; document.body.appendChild(picture);");
  ASSERT_TRUE(RunUntil([&] { return page.console.size() > 1; }));
  EXPECT_EQ(0u, page.console[1].rfind("JavaScript Runtime: refused http://127.0.0.1:9/x.png (img-src)", 0))
      << page.console[1];
}

// A writable property takes every kind of value a page writes, an object of
// the program's (a query document handed to an agent) included.
TEST_F(WebViewGui, APageWritesTextNumbersAndTheProgramsObjectsToAProperty) {
  BridgedPage page;
  page.host->load("Tests/BridgeTest.html");
  ASSERT_TRUE(RunUntil([&] { return page.host->title() == kBridgeTitle; })) << page.host->title();
  page.run(
      "Application.Held = external; Application.Held = 'word'; Application.Held = 3;"
      "Application.Held = null; Application.Held = Application;"
      "var named = Application.Held.Name; Application.Held = null; document.title = 'held ' + named;");
  ASSERT_TRUE(RunUntil([&] { return page.host->title().starts_with("held"); })) << page.host->title();
  EXPECT_EQ((std::vector<std::string>{"fixture", "text:word", "number", "null", "itself", "null"}),
            page.application->held);
  EXPECT_EQ("held Fixture", page.host->title());
}

TEST_F(WebViewGui, AWebProcessKilledMidCallFailsTheCallAndThePageGetsItsRootsAgain) {
  BridgedPage page;
  page.host->load("Tests/BridgeTest.html");
  ASSERT_TRUE(RunUntil([&] { return page.host->title() == kBridgeTitle; })) << page.host->title();
  const std::vector<pid_t> processes = vestamar::gui::WebProcessesOf(getpid());
  ASSERT_EQ(1u, processes.size());
  std::thread killer([pid = processes[0]] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ::kill(pid, SIGKILL);
  });
  const auto started = std::chrono::steady_clock::now();
  const platform::ScriptValue forever = platform::ScriptValue::number(60000);
  platform::ScriptResult result = page.host->scriptEngine()->call("spin", std::span(&forever, 1));
  const auto waited = std::chrono::steady_clock::now() - started;
  killer.join();
  ASSERT_TRUE(result.failed());
  EXPECT_FALSE(result.failure().timedOut);
  // Half a second before the kill, then at once: far from the 10 s limit.
  EXPECT_LT(waited, std::chrono::seconds(4));

  ASSERT_TRUE(RunUntil([&] { return page.cleared == 2 && page.host->title() == kBridgeTitle; }))
      << page.cleared << " " << page.host->title();
  const platform::ScriptValue copy = platform::ScriptValue::string("copy");
  platform::ScriptResult enabled = page.host->scriptEngine()->call("UI.OnIsActionEnabled", std::span(&copy, 1));
  ASSERT_FALSE(enabled.failed()) << enabled.failure().message;
  EXPECT_TRUE(enabled.value().asBoolean());
}

// Answers the first message dialog shown with `response`, from inside the
// dialog's own loop.
struct DialogAnswer {
  gint response;
  std::string text;
  bool answered = false;
};

gboolean AnswerDialog(gpointer data) {
  auto* answer = static_cast<DialogAnswer*>(data);
  GList* windows = gtk_window_list_toplevels();
  for (GList* window = windows; window != nullptr; window = window->next) {
    if (!GTK_IS_MESSAGE_DIALOG(window->data) || !gtk_widget_get_visible(GTK_WIDGET(window->data))) continue;
    gchar* text = nullptr;
    g_object_get(window->data, "text", &text, nullptr);
    answer->text = text != nullptr ? text : "";
    g_free(text);
    gtk_dialog_response(GTK_DIALOG(window->data), answer->response);
    answer->answered = true;
    g_list_free(windows);
    return G_SOURCE_REMOVE;
  }
  g_list_free(windows);
  return G_SOURCE_CONTINUE;
}

// Sets VESTAMAR_UNATTENDED (or clears it) for one case, restoring it after.
class UnattendedVariable {
 public:
  explicit UnattendedVariable(const char* value) {
    if (const char* was = std::getenv(kName)) saved_ = was;
    if (value != nullptr) {
      ::setenv(kName, value, 1);
    } else {
      ::unsetenv(kName);
    }
  }
  ~UnattendedVariable() {
    if (saved_) {
      ::setenv(kName, saved_->c_str(), 1);
    } else {
      ::unsetenv(kName);
    }
  }
  UnattendedVariable(const UnattendedVariable&) = delete;
  UnattendedVariable& operator=(const UnattendedVariable&) = delete;

 private:
  static constexpr const char* kName = "VESTAMAR_UNATTENDED";
  std::optional<std::string> saved_;
};

// A run someone watches is offered to stop the page, and stopping it loads it
// again; an unattended run (benchmarks, these tests' runner) is never offered,
// since no one would answer the modal offer and the run would hang.
TEST_F(WebViewGui, APageThatRunsPastTheLimitIsOfferedToStopOnlyWhenSomeoneWatches) {
  struct Case {
    const char* unattended;
    bool offered;
  };
  for (const Case& c : {Case{nullptr, true}, Case{"0", true}, Case{"1", false}}) {
    SCOPED_TRACE(c.unattended != nullptr ? c.unattended : "unset");
    UnattendedVariable variable(c.unattended);
    BridgedPage page;
    page.host->load("Tests/BridgeTest.html");
    ASSERT_TRUE(RunUntil([&] { return page.host->title() == kBridgeTitle; })) << page.host->title();
    const auto started = std::chrono::steady_clock::now();
    // Unattended, the page ends its spin soon after the limit by itself.
    const platform::ScriptValue longer = platform::ScriptValue::number(c.offered ? 60000 : 11000);
    platform::ScriptResult result = page.host->scriptEngine()->call("spin", std::span(&longer, 1));
    const auto waited = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(result.failed());
    EXPECT_TRUE(result.failure().timedOut) << result.failure().message;
    EXPECT_GE(waited, std::chrono::seconds(10));
    DialogAnswer answer{GTK_RESPONSE_ACCEPT, {}};
    const guint answering = g_timeout_add(50, AnswerDialog, &answer);
    if (c.offered) {
      // The offer comes once the wait is over; stopping the page reloads it.
      ASSERT_TRUE(RunUntil([&] { return page.cleared == 2 && page.host->title() == kBridgeTitle; }))
          << page.cleared << " " << page.host->title();
      EXPECT_EQ("A page is not responding.", answer.text);
    } else {
      // No offer: the page finishes its spin and answers again, never reloaded.
      const platform::ScriptValue copy = platform::ScriptValue::string("copy");
      std::optional<platform::ScriptResult> enabled;
      ASSERT_TRUE(RunUntil([&] {
        enabled = page.host->scriptEngine()->call("UI.OnIsActionEnabled", std::span(&copy, 1));
        return !enabled->failed();
      })) << enabled->failure().message;
      // An offer would come from the loop: it turns five seconds for one.
      EXPECT_FALSE(RunUntil([&] { return answer.answered; })) << answer.text;
      EXPECT_EQ(1, page.cleared);
    }
    if (!answer.answered) g_source_remove(answering);
  }
}

// A JavaScriptCore machine made on the main thread before WebKit's first
// object leaves every page of the process unloaded; set up first, by hand or
// by the toolkit when the first script comes, WebKit loads them. Each case is
// a fresh process: in this one WebKit is long set up.
TEST(WebViewProcessGui, APageLoadsAfterAnInProcessScriptOnceWebKitIsSetUpFirst) {
  struct Case {
    std::vector<std::string> arguments;
  };
  // No script: the control, which loads in any process.
  const Case cases[] = {{{}}, {{"set-up", "script"}}, {{"toolkit", "script"}}};
  for (const Case& c : cases) {
    std::vector<char*> argv{const_cast<char*>(VESTAMAR_SCRIPT_THEN_PAGE)};
    for (const std::string& argument : c.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    gchar* out = nullptr;
    gint status = -1;
    GError* error = nullptr;
    const bool ran = g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, &out, nullptr,
                                  &status, &error);
    const std::string printed = out != nullptr ? out : "";
    g_free(out);
    const std::string why = error != nullptr ? error->message : "";
    g_clear_error(&error);
    ASSERT_TRUE(ran) << why;
    EXPECT_TRUE(g_spawn_check_wait_status(status, nullptr)) << printed;
    EXPECT_EQ("loaded\n", printed) << ::testing::PrintToString(c.arguments);
  }
}

}  // namespace
