// The program in process over a sample library, as `scripts/run` fills the
// data root: the KJV, the WEB and Strong's Greek excerpts imported, the data
// type definitions and our company file written. The delegate starts on the recording toolkit with
// the program's own later parts, resource windows and data types, so every
// object pages reach is the program's own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/app_controller.h"
#include "app/app_fixture.h"
#include "app/shell_parts.h"
#include "bridge/application.h"
#include "bridge/data_type_bridge.h"
#include "frontend/registry.h"
#include "platform/folders.h"
#include "platform/main_thread.h"
#include "platform/notification_center.h"
#include "platform/script_context.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/user_defaults.h"
#include "platform/view/cairo/cairo_device.h"
#include "platform/view/device.h"
#include "reswindow/resource_windows.h"
#include "shell/program_shell.h"
#include "support/captured_log.h"
#include "support/common_components_home.h"
#include "support/files.h"

namespace program_testing {

// The sample library in the data root; the program's test environment
// installs it before any test asks for a shared component.
void InstallSampleLibrary();

class ProgramInProcess {
 public:
  ProgramInProcess();
  ~ProgramInProcess();

  // The registered application object of pages.
  std::shared_ptr<bridge::VApplication> application();
  // A page: a script context with `Application`, the ActiveXObject shim and
  // the assertions of tests/js/prelude.js.
  std::unique_ptr<platform::ScriptContext> page();
  // Runs a conformance script of tests/js/ in a fresh page, with a `Host`
  // whose LogLines(text) counts the lines of `log` holding the text; the
  // script's failure, or "".
  std::string runScript(const std::string& relativePath, const vestamar::test::CapturedLog& log);

  const std::vector<std::string>& trace() const { return toolkit_.trace(); }
  platform::ui::FakeToolkit& toolkit() { return toolkit_; }
  shell::AppController& windows() { return frontend::implementation<shell::AppController>(); }
  // The saved workspaces as the File menu reaches them.
  shell::VWorkspaceController* workspaces() { return later_.workspaces(); }

 private:
  platform::CairoDevice device_;
  platform::DeviceInstallation installation_{device_};
  platform::ui::FakeToolkit toolkit_{&device_};
  platform::UserDefaults defaults_;
  platform::NotificationCenter notifications_;
  app::testing::UnchangedFileLimits limits_;
  app::ShellParts later_;
  shell::ProgramShell shell_{toolkit_};
  frontend::Registration<shell::Shell> shellRegistered_{shell_};
  reswindow::ProgramResourceWindows resourceWindows_{toolkit_, defaults_, notifications_};
  frontend::Registration<reswindow::ResourceWindows> resourceWindowsRegistered_{resourceWindows_};
  bridge::DataTypeManagerBridge dataTypes_;
  frontend::Registration<bridge::DataTypeManager> dataTypesRegistered_{dataTypes_};
  std::unique_ptr<app::VAppController> controller_;
};

}  // namespace program_testing
