// Fake windows for saved workspaces, on the fake toolkit: each answers the
// entry it was given, records the entry it is handed back, and the
// application's windows record the commands that reopen them.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frontend/window_controller.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/window.h"
#include "shell/workspaces/workspace_controller.h"

namespace vestamar::test {

using frontend::WorkspaceProperties;
using platform::ui::FakeToolkit;

inline std::string entryText(const WorkspaceProperties& entry) {
  std::string out;
  for (const auto& [key, value] : entry) out += (out.empty() ? "" : " ") + key + "=" + value;
  return out;
}

// A window that answers its entry (none: it cannot be saved) and records
// the entry it is handed back.
class FakeWorkspaceWindow final : public frontend::WindowController {
 public:
  FakeWorkspaceWindow(FakeToolkit& toolkit, std::string name, WorkspaceProperties entry,
                      std::vector<std::string>& events)
      : name_(std::move(name)), entry_(std::move(entry)), events_(events) {
    window_ = toolkit.makeWindow({"workspaceFake" + name_, name_ + " window", {10, 10, 300, 200}});
    window_->show();
  }
  frontend::WindowKind windowKind() const override { return frontend::WindowKind::kOther; }
  void setWindowKey(const std::string& key) override { key_ = key; }
  const std::string& windowKey() const override { return key_; }
  platform::ui::Window* window() override { return window_.get(); }
  void showWindow() override { window_->show(); }
  void makeWindowKeyAndOrderFront() override { window_->makeKeyAndOrderFront(); }
  WorkspaceProperties getWorkspaceProperties() const override { return entry_; }
  void setWorkspaceProperties(const WorkspaceProperties& properties) override {
    events_.push_back("set " + name_ + ": " + entryText(properties));
  }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  std::string key_;
  WorkspaceProperties entry_;
  std::vector<std::string>& events_;
  std::unique_ptr<platform::ui::Window> window_;
};

// The application's windows: the front one first. A command opens a window
// named by it, in front.
class FakeWorkspaceWindows final : public shell::WorkspaceWindows {
 public:
  explicit FakeWorkspaceWindows(FakeToolkit& toolkit) : toolkit_(toolkit) {}

  FakeWorkspaceWindow& open(std::string name, WorkspaceProperties entry) {
    open_.insert(open_.begin(), std::make_unique<FakeWorkspaceWindow>(toolkit_, std::move(name), std::move(entry),
                                                                      events));
    return *open_.front();
  }
  // Opens windows given back to front, so the first given is in front.
  void openFrontToBack(const std::vector<std::pair<std::string, WorkspaceProperties>>& windows) {
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) open(window->first, window->second);
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& window : open_) out.push_back(window->name());
    return out;
  }

  std::vector<frontend::WindowController*> visibleWindows() override {
    std::vector<frontend::WindowController*> out;
    for (const auto& window : open_) out.push_back(window.get());
    return out;
  }
  void clearInterface() override {
    events.push_back("close all");
    open_.clear();
  }
  void runCommand(const std::string& command) override {
    events.push_back("run " + command);
    open(command, {{"Type", "report"}, {"LinkCommand", command}});
  }
  frontend::WindowController* keyWindowController() override { return open_.empty() ? nullptr : open_.front().get(); }
  frontend::WindowController* libraryWindowController(const std::string& type) override {
    events.push_back("library " + type);
    return keyWindowController();
  }

  std::vector<std::string> events;

 private:
  FakeToolkit& toolkit_;
  std::vector<std::unique_ptr<FakeWorkspaceWindow>> open_;
};

}  // namespace vestamar::test
