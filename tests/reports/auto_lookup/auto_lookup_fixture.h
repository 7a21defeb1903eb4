// The auto-lookup and print reports over the fake toolkit and its fake web
// view, with resource windows of the test's own (a key, a window title, a
// selection, and whether they show a substitute page) that the application
// object lists as it lists the program's. The report runs a recording page:
// `actions` holds every action it was told, and `enabled` answers each
// "Commands.Can…" query.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "bridge/application.h"
#include "frontend/reswindow.h"
#include "frontend/shell.h"
#include "platform/notification_center.h"
#include "platform/script_engine.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/user_defaults.h"
#include "reports/auto_lookup/auto_lookup_controller.h"
#include "reports/bibliography_fixture.h"
#include "reports/recording_page.h"
#include "support/temp_home.h"

namespace vestamar::test {

// A resource window as the report sees it.
class LookupResourceWindow final : public reswindow::ResourceController {
 public:
  LookupResourceWindow(platform::ui::Toolkit& toolkit, std::string key, const std::string& title)
      : key_(std::move(key)), window_(toolkit.makeWindow({key_ + "Window", title, {0, 0, 400, 300}})) {}

  frontend::WindowKind windowKind() const override {
    return substitute ? frontend::WindowKind::kResourceSwap : frontend::WindowKind::kResource;
  }
  void setWindowKey(const std::string& key) override { key_ = key; }
  const std::string& windowKey() const override { return key_; }
  platform::ui::Window* window() override { return window_.get(); }
  void showWindow() override {}
  void makeWindowKeyAndOrderFront() override {}
  void setResourceType(int) override {}
  void setResourceID(const std::string&) override {}
  void loadUI() override {}
  void setResourceFilePath(const std::string&) override {}
  void setResourceTitle(const std::string&) override {}
  void setupResource() override {}
  const std::string& resourceID() const override { return key_; }
  const std::string& linkSet() const override { return none_; }
  bool isReferenceTarget() const override { return false; }
  void reloadContentsPane() override {}
  bool goToReference(const std::string&, const std::string&, const std::string&) override { return false; }
  bool goToPosition(const std::string&, const std::string&) override { return false; }
  bool goToSearchArticle(const std::string&, const std::string&, const std::string&) override { return false; }
  bool goToRelative(int, const std::string&, const std::string&) override { return false; }
  void showSubstituteView(const std::string&, const shell::VVestamarParameters&, bool) override {}
  void setStatusTextValue(const std::string&) override {}
  void showVisualCue(const std::string&, platform::ViewPoint) override {}
  bool hasSelection() const override { return selected; }
  bool printResource() override {
    ++ownPrints;
    return true;
  }

  bool substitute = false;
  bool selected = false;
  int ownPrints = 0;

 private:
  std::string key_;
  std::string none_;
  std::unique_ptr<platform::ui::Window> window_;
};

// A page that records what it is told and answers the enabled queries
// from `enabled`.
inline constexpr char kLookupRecordingPage[] = R"(
var actions = [];
var enabled = {};
var UI = {
  OnExecuteAction: function (action) { actions.push(action); },
  OnIsActionEnabled: function (action) { return enabled[action]; }
};
)";

using RecordedLookup = RecordingPage<reports::VAutoLookupReportController, kLookupRecordingPage>;

class AutoLookupWorld {
 public:
  using Lookup = reports::VAutoLookupReportController;

  AutoLookupWorld() = default;
  AutoLookupWorld(const AutoLookupWorld&) = delete;
  AutoLookupWorld& operator=(const AutoLookupWorld&) = delete;
  // The windows close as a user closes them: their pages go on the next
  // turn, before the application object their pages hold.
  ~AutoLookupWorld() {
    for (auto& window : opened)
      if (window->window() != nullptr && !window->window()->isClosed()) window->window()->close();
    opened.clear();
    toolkit.fakeLoop().turn();
  }

  reports::ReportServices services() {
    reports::ReportServices made;
    made.toolkit = &toolkit;
    made.defaults = &defaults;
    made.notifications = &notifications;
    made.application = [this] { return application.get(); };
    return made;
  }

  std::shared_ptr<RecordedLookup> open() {
    reports::AutoLookupServices lookup;
    lookup.openHelpAnchor = [this](std::string_view anchor) { helpAnchors.emplace_back(anchor); };
    auto window = std::make_shared<RecordedLookup>(
        services(), lookup, std::make_shared<bridge::VReport>(Lookup::kReportName, "Reports/AutoLookup.html"),
        shell::VVestamarParameters("report|name=ReportAutoLookup"), 2);
    window->setWindowKey("lookup" + std::to_string(++reports));
    window->loadPage();
    opened.push_back(window);
    return window;
  }

  // A resource window opened and activated, as the registry does, then the
  // registry's notice.
  LookupResourceWindow& openResource(const std::string& key, const std::string& title, bool substitute = false) {
    resources.push_back(std::make_unique<LookupResourceWindow>(toolkit, key, title));
    resources.back()->substitute = substitute;
    application->windowControllerActivated(*resources.back());
    listChanged();
    return *resources.back();
  }
  void activate(LookupResourceWindow& window) { application->windowControllerActivated(window); }
  void closeResource(LookupResourceWindow& window) {
    application->windowControllerClosed(window);
    listChanged();
  }
  void listChanged() {
    notifications.post({shell::kListOfOpenResourcesHasChangedNotification, shell::kAppControllerObject});
  }

  static std::string text(RecordedLookup& window, const std::string& script) {
    platform::ScriptEngine* engine = window.webView() != nullptr ? window.webView()->scriptEngine() : nullptr;
    if (engine == nullptr) return "<no page>";
    const platform::ScriptResult result = engine->evaluate(script, "test.js");
    if (result.failed()) return "<failed>";
    return result.value().isString() ? result.value().asString() : "<not a string>";
  }
  static std::string actions(RecordedLookup& window) { return text(window, "actions.join('\\n')"); }
  static void clearActions(RecordedLookup& window) { text(window, "actions = []; ''"); }

  vestamar::test::TempHome home;
  platform::ui::FakeToolkit toolkit;
  platform::UserDefaults defaults{home.root() / "defaults.plist"};
  platform::NotificationCenter notifications;
  BibliographyCatalogue catalogue;
  std::shared_ptr<bridge::VApplication> application = bridge::VApplication::create(toolkit.loop(), defaults, catalogue);
  std::vector<std::unique_ptr<LookupResourceWindow>> resources;
  std::vector<std::shared_ptr<RecordedLookup>> opened;
  std::vector<std::string> helpAnchors;
  int reports = 0;
};

}  // namespace vestamar::test
