// The command executor over a real catalogue of fixture resources and a real
// window registry, whose resource windows are fakes that trace every call with
// their window key ("window1 goToPosition ...", "new loadUI" before the
// registry names the window). The data type manager, the resource windows'
// tip windows and the progress panel are fakes too.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/registry.h"
#include "platform/notification_center.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/user_defaults.h"
#include "shell/commands/application_state.h"
#include "shell/fake_windows.h"
#include "shell/menus/window_openers.h"
#include "shell/resource_fixtures.h"
#include "shell/resources/resource_manager.h"
#include "shell/windows/window_registry.h"
#include "support/captured_log.h"
#include "support/log_lines.h"
#include "support/temp_home.h"

namespace vestamar::test {

// Resolves "[language]alias" through a table and parses by prefixing the
// data type's name; records each call.
class FakeDataTypeManager : public bridge::DataTypeManager {
 public:
  std::string getDataTypeFromAlias(const std::string& alias, const std::string& language) override {
    calls.push_back("alias " + alias + " " + language);
    auto at = aliases.find(language + ":" + alias);
    return at == aliases.end() ? std::string() : at->second;
  }
  bridge::ReferenceParse parse(const std::string& dataType, const std::string& input,
                                    const std::string& language) override {
    calls.push_back("parse " + dataType + " " + input + " " + language);
    auto at = parses.find(input);
    return {at == parses.end() ? input : at->second, 100};
  }
  std::string render(const std::string& reference, const std::string&, const std::string&) override {
    return reference;
  }
  std::uint32_t compare(const std::string&, const std::string&, std::uint32_t) override { return 0; }
  bool hasDataType(const std::string& name) override { return name == "bible"; }
  std::string pathToDataType(const std::string&) override { return {}; }
  std::string getUsableDataType(const std::string& name) override { return name; }

  std::map<std::string, std::string> aliases{{"en:Bible", "bible"}, {"de:Bibel", "bible"}};
  std::map<std::string, std::string> parses{{"John 3:16", "bible.43.3.16"}, {"Joh 3:16", "bible.43.3.16"}};
  Trace calls;
};

class FakeTooltipWindow : public reswindow::TooltipWindow {
 public:
  FakeTooltipWindow(std::string name, Trace& trace) : name_(std::move(name)), trace_(trace) {}
  bool isVisible() const override { return visible; }
  void orderOut() override {
    visible = false;
    trace_.push_back(name_ + " orderOut");
  }
  platform::ViewRect frame() const override { return frame_; }
  void setFrame(const platform::ViewRect& frame) override { frame_ = frame; }
  void setParams(const shell::VVestamarParameters& parameters) override { params = parameters.render(); }
  void orderFront() override {
    visible = true;
    trace_.push_back(name_ + " orderFront");
  }
  bool visible = false;
  std::string params;
  platform::ViewRect frame_;

 private:
  std::string name_;
  Trace& trace_;
};

class FakeTooltipMaker : public reswindow::ResourceWindows {
 public:
  std::unique_ptr<reswindow::TooltipWindow> makeTooltipWindow(TooltipForm form) override {
    std::string name = form == TooltipForm::kPopup ? "popup" : "tip";
    trace.push_back("make " + name);
    auto window = std::make_unique<FakeTooltipWindow>(name, trace);
    made[name] = window.get();
    return window;
  }
  Trace trace;
  std::map<std::string, FakeTooltipWindow*> made;
};

// A job whose status the test sets (the job callback's statuses).
class FakeJob : public shell::JobCallback {
 public:
  std::int32_t jobStatus() const override { return status; }
  bool abortJob() override {
    if (status != kRunning) return false;
    status = kCancelled;
    return true;
  }
  std::int32_t status = kRunning;
};

class FakeProgress : public shell::SystemProgress {
 public:
  bool isDisplayingSystemProgress() const override { return displaying; }
  void displaySystemProgressPanel(std::shared_ptr<shell::JobCallback> job) override {
    shown.push_back(job);
    displaying = true;
  }
  bool displaying = false;
  std::vector<std::shared_ptr<shell::JobCallback>> shown;
};

class RecordingOpeners : public shell::WindowOpeners {
 public:
  void openTopicBrowser(const std::string& reference) override { opened.push_back("topic browser " + reference); }
  void openReferenceBrowser(const std::string& reference) override {
    opened.push_back("reference browser " + reference);
  }
  void openMyLibrary() override { opened.push_back("my library"); }
  void openAlertsWindow() override { opened.push_back("alerts"); }
  Trace opened;
};

// The executor's own lines of a captured log.
inline std::vector<std::string> executorLines(const CapturedLog& log) {
  std::vector<std::string> lines;
  for (std::string& line : logLines(log))
    if (line.find(" ExecuteCommand: ") != std::string::npos) lines.push_back(std::move(line));
  return lines;
}

class ExecutorFixture : public ::testing::Test, public shell::ResourceControllerMaker {
 protected:
  ExecutorFixture() {
    toolkit_.setScreens({{{0, 0, 1280, 1024}, {0, 40, 1280, 960}}});
    folder_ = home_.root() / "Resources";
    addResource("kjv.qelhvr", "SAMPLE:KJV", "King James Version", "text.monograph.bible");
    addResource("web.qelhvr", "SAMPLE:WEB", "World English Bible", "text.monograph.bible");
    addResource("mhc.qelhvr", "SAMPLE:MHC", "Matthew Henry", "text.monograph.commentary.bible");
    defaults_.set(shell::kResourcePathsKey, platform::PropertyArray{platform::PropertyValue(folder_.string() + "/")});
    manager_ = std::make_unique<shell::VResourceManager>(defaults_, center_, shell::ResourceConfiguration{});
    frontendCatalogue_ = std::make_unique<shell::ResourceManagerFrontend>(*manager_);
    registryCatalogue_ = std::make_unique<shell::ResourceManagerCatalogue>(*manager_);
    registry_ = std::make_unique<shell::WindowRegistry>(
        shell::WindowRegistryServices{toolkit_, defaults_, center_, *registryCatalogue_, nullptr, this});
    executor_ = std::make_unique<shell::VApplicationState>(
        shell::ApplicationStateServices{toolkit_.fakeLoop(), *registry_, *frontendCatalogue_, &progress_, &toolkit_,
                                        &openers_, &defaults_,
                                        [this](const std::string& id, const std::string& reference, int minimum) {
                                          return score_ ? score_(id, reference, minimum) : 0;
                                        }});
  }

  ~ExecutorFixture() override {
    executor_.reset();
    registry_.reset();
  }

  void addResource(const std::string& file, const std::string& id, const std::string& title, const std::string& type) {
    resource_fixture::Metadata metadata;
    metadata.guid = id;
    metadata.elements = {{"dc.title", title}};
    metadata.type(type);
    paths_[id] = resource_fixture::writeResource(folder_ / file, metadata).string();
  }

  std::shared_ptr<reswindow::ResourceController> makeResourceController() override {
    auto controller = std::make_shared<FakeResourceController>(
        &calls_, withWindows_ ? &toolkit_ : nullptr, [this](int type) { return registry_->frameRectForWindow(type); });
    controller->keyed_ = true;
    controller->onNavigate_ = onNavigate_;
    return controller;
  }

  // Opens a resource window before the commands under test, not traced.
  reswindow::ResourceController* open(const std::string& id) {
    auto* window = registry_->openResource(id, true, shell::kWindowTypeOther, true);
    calls_.clear();
    return window;
  }

  bool run(const std::string& command) { return executor_->executeCommandString(command); }

  TempHome home_;
  std::filesystem::path folder_;
  std::map<std::string, std::string> paths_;
  platform::UserDefaults defaults_{home_.root() / "defaults.plist"};
  platform::ui::FakeToolkit toolkit_;
  platform::NotificationCenter center_;
  FakeProgress progress_;
  RecordingOpeners openers_;
  // Reference-target scores; none: every window scores 0. Called on
  // WordLink's threads.
  shell::ReferenceScorer score_;
  Trace calls_;
  bool withWindows_ = true;
  std::function<void()> onNavigate_;
  std::unique_ptr<shell::VResourceManager> manager_;
  std::unique_ptr<shell::ResourceManagerFrontend> frontendCatalogue_;
  std::unique_ptr<shell::ResourceManagerCatalogue> registryCatalogue_;
  std::unique_ptr<shell::WindowRegistry> registry_;
  std::unique_ptr<shell::VApplicationState> executor_;
};

}  // namespace vestamar::test
