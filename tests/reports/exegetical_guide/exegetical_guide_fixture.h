// The exegetical guide window over the fake toolkit and its fake web view,
// with fresh page preferences and a recording page that answers the
// resource lists the sheet asks for.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/data_types.h"
#include "reports/bibliography_fixture.h"
#include "reports/exegetical_guide/exegetical_guide_controller.h"
#include "reports/recording_page.h"
#include "shell/util/integer_formatter.h"

namespace vestamar::test {

// Two tagged resources, the second with two morphology data types. The
// test may change `lists` and `active` before the sheet opens.
inline constexpr char kGuidePage[] = R"(
var actions = [], asked = [];
var lists = {
  VersionTitles: ['KJV', 'Tagged Greek NT'],
  VersionIDs: ['SAMPLE:KJV', 'SAMPLE:GNT'],
  'MorphDataTypes:SAMPLE:KJV': [],
  'MorphDataTypes:SAMPLE:GNT': ['fr-morph+el', 'mr-morph+el']
};
var active = 'SAMPLE:KJV';
var UI = {
  OnExecuteAction: function (action) { actions.push(action); },
  OnQueryActionText: function (action) { return action === 'ActiveResource' ? active : undefined; },
  OnQueryActionObject: function (name) {
    asked.push(name);
    return Object.prototype.hasOwnProperty.call(lists, name) ? lists[name] : undefined;
  }
};
)";
using RecordedExegeticalGuide = RecordingPage<reports::VExegeticalGuideController, kGuidePage>;

// English titles of the two morphology data types; others have none.
class MorphologyTitles final : public bridge::DataTypeManager {
 public:
  bridge::ReferenceParse parse(const std::string&, const std::string& input, const std::string&) override {
    return {input, 0};
  }
  std::string render(const std::string& reference, const std::string&, const std::string&) override {
    return reference;
  }
  std::uint32_t compare(const std::string&, const std::string&, std::uint32_t) override { return 0; }
  std::string getDataTypeFromAlias(const std::string&, const std::string&) override { return {}; }
  bool hasDataType(const std::string&) override { return false; }
  std::string pathToDataType(const std::string&) override { return {}; }
  std::string getUsableDataType(const std::string& name) override { return name; }
  std::string dataTypeTitle(const std::string& name, const std::string& language) override {
    if (language != "en") return {};
    if (name == "fr-morph+el") return "Friberg Greek Morphology";
    if (name == "mr-morph+el") return "Robinson Greek Morphology";
    return {};
  }
};

// One window with fresh preferences.
class ExegeticalGuideWorld {
 public:
  ExegeticalGuideWorld() {
    reports::ReportServices services;
    services.toolkit = &toolkit;
    services.defaults = &defaults;
    services.notifications = &notifications;
    services.application = [this] { return application.get(); };
    reports::ExegeticalGuideServices guide;
    guide.countAccepts = [](std::string_view text, std::uint32_t location, std::uint32_t length) {
      shell::IntegerNumberFormatter formatter;
      formatter.setRange(location, length);
      return formatter.isPartialStringValid(text);
    };
    guide.box.dataTypes = [this] { return &titles; };
    window = std::make_shared<RecordedExegeticalGuide>(
        services, guide,
        std::make_shared<bridge::VReport>(reports::VExegeticalGuideController::kReportName,
                                          "Reports/ExegeticalGuide.html"),
        shell::VVestamarParameters("report|name=ReportExegeticalGuide|passage=bible.64.3.16"), 2);
    window->setWindowKey("guide");
    window->loadPage();
  }
  ~ExegeticalGuideWorld() {
    if (window->window() != nullptr && !window->window()->isClosed()) window->window()->close();
    toolkit.fakeLoop().turn();
  }

  std::shared_ptr<bridge::UserPreferences> stored() {
    return application->userPreferences(reports::VExegeticalGuideController::kPreferencesPath);
  }
  void store(const char* key, const char* name, const std::string& value) {
    stored()->setValue(std::string(reports::VExegeticalGuideController::kKeyPrefix) + key, name, value);
  }
  // Every option's and count's stored value, "name=value", in table order.
  std::vector<std::string> storedValues() {
    std::vector<std::string> values;
    auto add = [&](const char* key, const char* name) {
      const std::string full = std::string(reports::VExegeticalGuideController::kKeyPrefix) + key;
      if (stored()->valueExists(full, name))
        values.push_back(std::string(name) + "=" + stored()->getValue(full, name, ""));
    };
    for (const reports::VExegeticalGuideController::Option& option : reports::VExegeticalGuideController::Options())
      add(option.key, option.name);
    add(reports::VExegeticalGuideController::kFilterKey, reports::VExegeticalGuideController::kFilterName);
    add(reports::VExegeticalGuideController::kLimitKey, reports::VExegeticalGuideController::kLimitName);
    return values;
  }
  platform::ui::FakeWindow& sheet() { return static_cast<platform::ui::FakeWindow&>(window->propertiesSheet()); }
  platform::ui::FakeControl& control(const char* identifier) { return sheet().fakeControl(identifier); }
  // The 19 boxes, "1" ticked, in table order.
  std::string boxes() {
    std::string shown;
    for (const reports::VExegeticalGuideController::Option& option : reports::VExegeticalGuideController::Options())
      shown += control(option.checkId).isChecked() ? '1' : '0';
    return shown;
  }
  std::string page(const std::string& script) {
    const platform::ScriptResult result = window->webView()->scriptEngine()->evaluate(script, "test.js");
    return result.failed() ? "throws: " + result.failure().message : result.value().asString();
  }
  std::string actions() { return page("actions.join('\\n')"); }
  std::size_t beeps() const {
    return static_cast<std::size_t>(std::count(toolkit.trace().begin(), toolkit.trace().end(), "beep"));
  }

  TempHome home;
  platform::ui::FakeToolkit toolkit;
  platform::UserDefaults defaults{home.root() / "defaults.plist"};
  platform::NotificationCenter notifications;
  BibliographyCatalogue catalogue;
  std::shared_ptr<bridge::VApplication> application = bridge::VApplication::create(toolkit.loop(), defaults, catalogue);
  MorphologyTitles titles;
  std::shared_ptr<RecordedExegeticalGuide> window;
};

}  // namespace vestamar::test
