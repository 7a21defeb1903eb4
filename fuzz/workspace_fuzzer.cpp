// Arbitrary bytes as a saved workspace file, loaded by the workspace
// controller over the recording toolkit and fake windows that record the
// commands run and the entries handed back. A crash, a load that answers
// otherwise than the reader, windows closed for an unreadable file, a
// command whose verb is not a window's, a frame value no window can take
// reaching a window, or entries that do not read back once written is a
// finding.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "entry_points.h"
#include "frontend/command_parameters.h"
#include "frontend/workspace_entry.h"
#include "platform/notification_center.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/user_defaults.h"
#include "shell/workspaces/workspace_controller.h"
#include "shell/workspaces/workspace_file.h"
#include "support/temp_home.h"

namespace {

class RecordingWindow final : public frontend::WindowController {
 public:
  frontend::WindowKind windowKind() const override { return frontend::WindowKind::kOther; }
  void setWindowKey(const std::string& key) override { key_ = key; }
  const std::string& windowKey() const override { return key_; }
  platform::ui::Window* window() override { return nullptr; }
  void showWindow() override {}
  void makeWindowKeyAndOrderFront() override {}
  void setWorkspaceProperties(const frontend::WorkspaceProperties& properties) override {
    handed.push_back(properties);
  }
  std::vector<frontend::WorkspaceProperties> handed;

 private:
  std::string key_;
};

class RecordingWindows final : public shell::WorkspaceWindows {
 public:
  std::vector<frontend::WindowController*> visibleWindows() override { return {&window}; }
  void clearInterface() override { ++cleared; }
  void runCommand(const std::string& command) override { commands.push_back(command); }
  frontend::WindowController* keyWindowController() override { return &window; }
  frontend::WindowController* libraryWindowController(const std::string&) override { return &window; }
  void reset() {
    cleared = 0;
    commands.clear();
    window.handed.clear();
  }

  RecordingWindow window;
  int cleared = 0;
  std::vector<std::string> commands;
};

struct WorkspaceWorld {
  vestamar::test::TempHome home;
  platform::ui::FakeToolkit toolkit;
  platform::UserDefaults defaults{home.root() / "defaults.plist"};
  platform::NotificationCenter notifications;
  RecordingWindows windows;
  shell::VWorkspaceController controller{
      shell::WorkspaceServices{toolkit, defaults, notifications, windows, home.root() / "Workspaces"}};
};

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(workspace)(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  static WorkspaceWorld world;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::filesystem::create_directories(world.home.root() / "Workspaces");
  std::ofstream(world.home.root() / "Workspaces" / "fuzz.qelmwk", std::ios::binary | std::ios::trunc)
      .write(text.data(), static_cast<std::streamsize>(text.size()));
  world.windows.reset();
  world.toolkit.clearTrace();

  const bool loaded = world.controller.loadWorkspace("fuzz");
  const std::optional<shell::WorkspaceEntries> entries = shell::readWorkspaceText(text);
  if (loaded != entries.has_value()) __builtin_trap();
  if (!loaded && world.windows.cleared != 0) __builtin_trap();
  for (const std::string& command : world.windows.commands) {
    if (!shell::isWorkspaceCommandVerb(shell::VVestamarParameters(command).getValue("").value_or(""))) __builtin_trap();
  }
  if (world.windows.window.handed.size() != world.windows.commands.size()) __builtin_trap();
  for (const frontend::WorkspaceProperties& handed : world.windows.window.handed)
    for (const auto& [key, value] : handed)
      if (!frontend::IsUsableFrameValue(key, value)) __builtin_trap();
  if (entries) {
    // The first writing may change line ends (the reader takes a carriage
    // return as XML does); from then on a workspace reads back as written.
    const std::optional<shell::WorkspaceEntries> once = shell::readWorkspaceText(shell::workspaceFileText(*entries));
    if (!once || once->size() != entries->size()) __builtin_trap();
    if (shell::readWorkspaceText(shell::workspaceFileText(*once)) != once) __builtin_trap();
  }
  return 0;
}
