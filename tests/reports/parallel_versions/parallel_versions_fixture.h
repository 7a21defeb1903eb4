// The parallel versions report over the recording toolkit and its fake web
// view, for its tests and fuzz program: a catalogue of the test's Bibles
// (the window's list) and, for pages, a librarian whose GetBibleResources
// lists the test's IDs and whose resources never open. The fake web view
// runs no page: open() puts in a stub that answers "ActiveVersions" with
// UI.answer (any script value) and records every action in UI.actions.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bridge/application.h"
#include "bridge/script_windows.h"
#include "frontend/main_strings.h"
#include "platform/notification_center.h"
#include "platform/script_engine.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/user_defaults.h"
#include "platform/web/page_host.h"
#include "reports/parallel_versions/parallel_versions_controller.h"
#include "shell/controls/report_windows.h"
#include "support/temp_home.h"

namespace vestamar::test {

using reports::BibleVersion;

inline const std::vector<BibleVersion> kBiblesABC = {{"A", "Bible A"}, {"B", "Bible B"}, {"C", "Bible C"}};

inline constexpr const char* kVersionsStubPage = R"(
this.UI = {
  answer: undefined,
  actions: [],
  OnQueryActionText: function (action) { return action === 'ActiveVersions' ? UI.answer : undefined; },
  OnExecuteAction: function (action) { UI.actions.push(String(action)); }
};
)";

// The catalogue's Bibles as pages read them: GetBibleResources gives a list
// with GetCount and GetResourceID; no resource opens.
class FakeBibleList final : public platform::ScriptHostObject {
 public:
  explicit FakeBibleList(std::vector<std::string> ids) : ids(std::move(ids)) {}
  const platform::ScriptClass& scriptClass() const override {
    static const platform::ScriptMethod kMethods[] = {
        {"GetCount", 0,
         [](platform::ScriptHostObject& self, std::span<const platform::ScriptValue>) {
           return platform::ScriptValue::number(static_cast<double>(static_cast<FakeBibleList&>(self).ids.size()));
         }},
        {"GetResourceID", 1,
         [](platform::ScriptHostObject& self, std::span<const platform::ScriptValue> arguments) {
           const auto& ids = static_cast<FakeBibleList&>(self).ids;
           const auto at = static_cast<std::size_t>(arguments[0].asNumber());
           return at < ids.size() ? platform::ScriptValue::string(ids[at]) : platform::ScriptValue::null();
         }},
    };
    static const platform::ScriptClass kClass{"FakeBibleList", kMethods, {}};
    return kClass;
  }
  std::vector<std::string> ids;
};

class FakeLibrarian final : public platform::ScriptHostObject {
 public:
  const platform::ScriptClass& scriptClass() const override {
    static const platform::ScriptMethod kMethods[] = {
        {"GetBibleResources", 0,
         [](platform::ScriptHostObject& self, std::span<const platform::ScriptValue>) {
           return platform::ScriptValue::hostObject(
               std::make_shared<FakeBibleList>(static_cast<FakeLibrarian&>(self).bibles));
         }},
        {"OpenResource", 1,
         [](platform::ScriptHostObject&, std::span<const platform::ScriptValue>) {
           return platform::ScriptValue::null();
         }},
    };
    static const platform::ScriptClass kClass{"FakeLibrarian", kMethods, {}};
    return kClass;
  }
  std::vector<std::string> bibles;
};

class VersionsNeighbours final : public bridge::ApplicationNeighbours {
 public:
  ScriptObject createParameters() override { return std::make_shared<shell::VVestamarParameters>(); }
  ScriptObject librarian() override { return catalogue; }
  std::shared_ptr<FakeLibrarian> catalogue = std::make_shared<FakeLibrarian>();
};

struct ParallelVersionsWorld {
  using Controller = reports::VParallelBibleVersionsController;

  // `systemData`: the shipped data folder (its string table and toolbar
  // images).
  explicit ParallelVersionsWorld(std::filesystem::path systemData) : systemData(std::move(systemData)) {}

  // The window over `bibles` with the stub page, opened for `command`.
  std::shared_ptr<Controller> open(
      std::function<std::vector<BibleVersion>()> bibles,
      const std::string& command = "report|name=ReportParallelVerses|passage=bible.64.3.16") {
    auto window = make<Controller>(std::move(bibles), command, "Reports/ParallelVerses.html");
    window->loadPage();
    window->webView()->scriptEngine()->evaluate(kVersionsStubPage, "stub.js");
    return window;
  }

  // A window of the versions reports' class `Report`, its page not loaded
  // unless its constructor loads it.
  template <class Report>
  std::shared_ptr<Report> make(std::function<std::vector<BibleVersion>()> bibles, const std::string& command,
                               const char* page, int windowType = 3) {
    reports::ReportServices services;
    services.toolkit = &toolkit;
    services.defaults = &defaults;
    services.notifications = &notifications;
    services.application = [this] { return application.get(); };
    services.frameRectForWindow = [](int) { return platform::ViewRect{0, 0, 900, 500}; };
    services.makeReportWindow = [this](const platform::ui::WindowOptions& options) {
      return std::make_unique<shell::VReportWindow>(toolkit, options, notifications);
    };
    reports::ParallelVersionsServices versions;
    versions.bibles = std::move(bibles);
    // The shipped table, read as the program reads it.
    versions.localize = [table = frontend::ReadMainStrings(systemData / "Strings" / "Main.xml")](std::string_view key) {
      auto found = table.find(key);
      return found != table.end() ? found->second : std::string();
    };
    versions.box.imageFolder = systemData / "ReportToolbar";
    versions.box.openHelpAnchor = [this](std::string_view anchor) { help.emplace_back(anchor); };
    auto window =
        std::make_shared<Report>(services, versions, std::make_shared<bridge::VReport>(Report::kReportName, page),
                                 shell::VVestamarParameters(command), windowType);
    window->setWindowKey("window7");
    return window;
  }

  std::filesystem::path systemData;
  TempHome home;
  platform::ui::FakeToolkit toolkit;
  platform::UserDefaults defaults{home.root() / "defaults.plist"};
  platform::NotificationCenter notifications;
  VersionsNeighbours neighbours;
  std::shared_ptr<bridge::VApplication> application =
      bridge::VApplication::create(toolkit.loop(), defaults, neighbours);
  std::vector<std::string> help;
};

}  // namespace vestamar::test
