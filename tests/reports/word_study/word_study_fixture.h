// The Bible word study window over the recording toolkit and its fake web
// views, with a fresh application object. The report's fake page runs a
// stub that records every action it is told as "action@open" or
// "action@closed" (whether the properties sheet showed at that moment,
// asked of the window through the `probe` object), in UI.actions.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "reports/bibliography_fixture.h"
#include "reports/word_study/word_study_controller.h"

namespace vestamar::test {

// Builds a word study window that runs against fakes, and gives tests ways to drive and inspect
// it. WordStudyWorld owns the services, and open() wires them into a window and loads its page. As
// the script engine becomes available, the window installs the probe and this stub, so each action
// the controller sends lands in UI.actions with the sheet's state at that moment. Tests then press
// fake controls, read the record through actions(), and finish with closeAll().
inline constexpr const char* kWordStudyStubPage = R"(
this.UI = {
  actions: [],
  OnExecuteAction: function (action) {
    UI.actions.push(String(action) + (probe.SheetOpen() ? '@open' : '@closed'));
  }
};
)";

// Answers whether the window's sheet shows, for the stub page.
class SheetProbe final : public platform::ScriptHostObject {
 public:
  explicit SheetProbe(std::function<bool()> open) : open_(std::move(open)) {}
  const platform::ScriptClass& scriptClass() const override {
    // Static because the class is returned by reference and must outlive the call; one table
    // serves every probe.
    static const platform::ScriptMethod kMethods[] = {
        {"SheetOpen", 0,
         [](platform::ScriptHostObject& self, std::span<const platform::ScriptValue>) {
           // The cast holds because this method table is handed out only by SheetProbe's own
           // scriptClass().
           return platform::ScriptValue::boolean(static_cast<SheetProbe&>(self).open_());
         }},
    };
    static const platform::ScriptClass kClass{"SheetProbe", kMethods, {}};
    return kClass;
  }

 private:
  std::function<bool()> open_;
};

class StubbedWordStudy final : public reports::VBibleWordStudyController {
 public:
  using reports::VBibleWordStudyController::VBibleWordStudyController;

 protected:
  // The base class runs first, so its own globals are in place before the probe and the stub are
  // added. The probe captures this window as a bare pointer, so it may be asked only while the
  // window lives.
  void windowScriptObjectAvailable(platform::ScriptEngine& engine) override {
    reports::VBibleWordStudyController::windowScriptObjectAvailable(engine);
    engine.setGlobal("probe",
                     platform::ScriptValue::hostObject(std::make_shared<SheetProbe>([this] { return isSheetOpen(); })));
    engine.evaluate(kWordStudyStubPage, "stub.js");
  }
};

class WordStudyWorld {
 public:
  using Study = reports::VBibleWordStudyController;

  std::shared_ptr<StubbedWordStudy> open(
      const std::string& command = "report|name=Vestamar.BibleStudy.BibleWordStudy") {
    reports::ReportServices services;
    services.toolkit = &toolkit;
    services.defaults = &defaults;
    services.notifications = &notifications;
    services.application = [this] { return application.get(); };
    reports::WordStudyServices study;
    // Read at this moment, so a test sets toolbarImages before it calls open().
    study.imageFolder = toolbarImages;
    study.openHelpAnchor = [this](std::string_view anchor) { helpOpened.emplace_back(anchor); };
    auto window = std::make_shared<StubbedWordStudy>(
        services, study, std::make_shared<bridge::VReport>(Study::kReportName, "Reports/BibleWordStudy.html"),
        shell::VVestamarParameters(command), 2);
    // The counter goes up before use and closeAll() does not reset it, so keys run study1, study2
    // and do not repeat within one world.
    window->setWindowKey("study" + std::to_string(++windows));
    window->loadPage();
    opened.push_back(window);
    return window;
  }
  void closeAll() {
    // A test may have closed its window already, so those without a window or with a closed one
    // are skipped.
    for (auto& window : opened)
      if (window->window() != nullptr && !window->window()->isClosed()) window->window()->close();
    opened.clear();
    toolkit.fakeLoop().turn();
  }

  static platform::ui::FakeWindow& mainWindow(Study& window) {
    return static_cast<platform::ui::FakeWindow&>(*window.window());
  }
  static platform::ui::FakeToolbar& toolbar(Study& window) {
    return static_cast<platform::ui::FakeToolbar&>(*mainWindow(window).toolbar());
  }
  static platform::ui::FakeControl& wordBox(Study& window) {
    return mainWindow(window).fakeControl(Study::kTextFieldId);
  }
  static platform::ui::FakeControl& sheetControl(Study& window, const char* identifier) {
    return static_cast<platform::ui::FakeWindow&>(window.propertiesSheet()).fakeControl(identifier);
  }
  // What the stub page was told, in order.
  static std::string actions(Study& window) {
    // The doubled backslash leaves the newline escape for the script to read. A script failure
    // comes back as "throws: " and its message, so a failed comparison shows the cause.
    const platform::ScriptResult told =
        window.webView()->scriptEngine()->evaluate("UI.actions.join('\\n')", "actions.js");
    return told.failed() ? "throws: " + told.failure().message : told.value().asString();
  }

  // Order matters: defaults needs home, and application needs toolkit, defaults and catalogue.
  // Windows in opened are released before the services they point to.
  TempHome home;
  platform::ui::FakeToolkit toolkit;
  platform::UserDefaults defaults{home.root() / "defaults.plist"};
  platform::NotificationCenter notifications;
  BibliographyCatalogue catalogue;
  std::shared_ptr<bridge::VApplication> application = bridge::VApplication::create(toolkit.loop(), defaults, catalogue);
  std::vector<std::shared_ptr<StubbedWordStudy>> opened;
  std::vector<std::string> helpOpened;
  // The toolbar's PNGs; empty: the system data's.
  std::filesystem::path toolbarImages;
  int windows = 0;
};

}  // namespace vestamar::test
