// The command executor over a real catalogue of fixture resources and a real
// window registry, whose resource windows are fakes that trace every call with
// their window key ("window1 goToPosition ...", "new loadUI" before the
// registry names the window). The data type manager, the resource windows'
// tip windows and the progress panel are fakes too.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "frontend/registry.h"
#include "platform/notification_center.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/user_defaults.h"
#include "shell/commands/application_state.h"
#include "shell/executor_fakes.h"
#include "shell/fake_windows.h"
#include "shell/menus/window_openers.h"
#include "shell/resource_fixtures.h"
#include "shell/resources/resource_manager.h"
#include "shell/windows/window_registry.h"
#include "support/captured_log.h"
#include "support/log_lines.h"
#include "support/temp_home.h"

namespace vestamar::test {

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
    executor_ = std::make_unique<shell::VApplicationState>(shell::ApplicationStateServices{
        toolkit_.fakeLoop(), *registry_, *frontendCatalogue_, &progress_, &toolkit_, &openers_, &defaults_,
        [this](const std::string& id, const std::string& reference, int minimum) {
          return score_ ? score_(id, reference, minimum) : 0;
        },
        [this](const std::string& id, const std::string& reference, int minimum) {
          parallelCalls_.push_back(id);
          return parallelScore_ ? parallelScore_(id, reference, minimum) : 0;
        },
        [this](frontend::WindowController& window, const std::string& query) {
          searches_.push_back(window.windowKey() + " " + query);
        },
        [this] { return now_; }, [this] { return infoClock_ ? *infoClock_ : shell::secondsSinceEpoch(); }});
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
    controller->opensFile_ = [this](const std::string& path) { return !failingFiles_.contains(path); };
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
  // Parallel resources' scores (none: 0), the resources asked, and the
  // library searches run ("window query").
  shell::ReferenceScorer parallelScore_;
  std::vector<std::string> parallelCalls_;
  std::vector<std::string> searches_;
  std::chrono::system_clock::time_point now_ = std::chrono::system_clock::now();
  // The information window's clock in seconds; none: the system's.
  std::optional<double> infoClock_;
  Trace calls_;
  bool withWindows_ = true;
  std::function<void()> onNavigate_;
  // Files the resource windows fail to open.
  std::set<std::string> failingFiles_;
  std::unique_ptr<shell::VResourceManager> manager_;
  std::unique_ptr<shell::ResourceManagerFrontend> frontendCatalogue_;
  std::unique_ptr<shell::ResourceManagerCatalogue> registryCatalogue_;
  std::unique_ptr<shell::WindowRegistry> registry_;
  std::unique_ptr<shell::VApplicationState> executor_;
};

}  // namespace vestamar::test
