// The program: the command line, the toolkit (GTK, or the recording one
// with --headless), and the delegate that starts everything.
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/program.h"
#include "app/shell_parts.h"
#include "bridge/data_type_bridge.h"
#include "core/log/log.h"
#include "frontend/registry.h"
#include "platform/folders.h"
#include "platform/main_thread.h"
#include "platform/notification_center.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/gtk/gtk_toolkit.h"
#include "platform/user_defaults.h"
#include "platform/view/cairo/cairo_device.h"
#include "platform/view/device.h"
#include "reports/program_reports.h"
#include "reswindow/resource_windows.h"
#include "shell/program_shell.h"
#include "shell/util/integer_formatter.h"

namespace {

// The windows' bookmarks and favourites go to the shell's stores.
reswindow::ProgramResourceWindows::UserPlaces UserPlaces(app::ShellParts& later) {
  return {[&later](int tag, const std::string& title, const std::string& command) {
            later.setBookmark(tag, title, command);
          },
          [&later](const std::string& title, const std::string& command) { later.addFavorite(title, command); }};
}

// Report windows keep their places in the same stores.
// The integer formatter's check, for the report sheets' count fields.
bool CountCheck(std::string_view text, std::uint32_t location, std::uint32_t length) {
  shell::IntegerNumberFormatter formatter;
  formatter.setRange(location, length);
  return formatter.isPartialStringValid(text);
}

reports::ProgramReports::UserPlaces ReportPlaces(app::ShellParts& later) {
  reswindow::ProgramResourceWindows::UserPlaces places = UserPlaces(later);
  return {std::move(places.setBookmark), std::move(places.addFavorite)};
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv, argv + argc);
  app::ProgramOptions options;
  try {
    options = app::parseProgramOptions(arguments);
  } catch (const app::UsageError& error) {
    std::cerr << "vestamar: " << error.what() << "\n" << app::usageText();
    return 2;
  }
  if (options.help) {
    std::cout << app::usageText();
    return 0;
  }
  if (options.version) {
    std::cout << app::versionText();
    return 0;
  }
  try {
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    platform::NotificationCenter& notifications = platform::NotificationCenter::defaultCenter();
    if (options.headless) {
      platform::MainThread::setUp();
      // Engine views draw into images, as on screen.
      platform::CairoDevice device;
      platform::DeviceInstallation installation(device);
      platform::ui::FakeToolkit toolkit(&device);
      app::ShellParts later(toolkit, defaults, platform::Folders::systemData() / "MainToolbar");
      shell::ProgramShell programShell(toolkit);
      frontend::Registration<shell::Shell> shellRegistered(programShell);
      reswindow::ProgramResourceWindows resourceWindows(toolkit, defaults, notifications);
      resourceWindows.setUserPlaces(UserPlaces(later));
      frontend::Registration<reswindow::ResourceWindows> registered(resourceWindows);
      reports::ProgramReports reportWindows(toolkit, defaults, notifications);
      reportWindows.setUserPlaces(ReportPlaces(later));
      reportWindows.setCountCheck(CountCheck);
      frontend::Registration<reports::Reports> reportsRegistered(reportWindows);
      bridge::DataTypeManagerBridge dataTypes;
      frontend::Registration<bridge::DataTypeManager> dataTypesRegistered(dataTypes);
      const int status = app::runProgram(
          arguments[0], options,
          {toolkit, defaults, notifications, later, [&toolkit](const std::string& line) { toolkit.record(line); },
           [&toolkit](const std::string& folder) {
             std::filesystem::create_directories(folder);
             for (const auto& file : toolkit.writeEngineViews(folder)) toolkit.record("view written " + file.string());
           }});
      for (const std::string& line : toolkit.trace()) std::cout << line << '\n';
      return status;
    }
    if (!platform::ui::initializeGtk()) {
      std::cerr << "vestamar: cannot open a display (--headless runs without one)\n";
      return 1;
    }
    platform::CairoDevice device;
    device.setFontLog(
        [](int level, std::string_view facility, std::string_view text) { VLogMessage(level, facility, text); });
    platform::DeviceInstallation installation(device);
    auto toolkit = platform::ui::makeGtkToolkit(device, app::kApplicationId);
    app::ShellParts later(*toolkit, defaults, platform::Folders::systemData() / "MainToolbar");
    shell::ProgramShell programShell(*toolkit);
    frontend::Registration<shell::Shell> shellRegistered(programShell);
    reswindow::ProgramResourceWindows resourceWindows(*toolkit, defaults, notifications);
    resourceWindows.setUserPlaces(UserPlaces(later));
    frontend::Registration<reswindow::ResourceWindows> registered(resourceWindows);
    reports::ProgramReports reportWindows(*toolkit, defaults, notifications);
    reportWindows.setUserPlaces(ReportPlaces(later));
    reportWindows.setCountCheck(CountCheck);
    frontend::Registration<reports::Reports> reportsRegistered(reportWindows);
    // The windows' active index, reference box and titles render and name
    // references through it.
    bridge::DataTypeManagerBridge dataTypes;
    frontend::Registration<bridge::DataTypeManager> dataTypesRegistered(dataTypes);
    return app::runProgram(arguments[0], options, {*toolkit, defaults, notifications, later});
  } catch (const std::exception& error) {
    std::cerr << "vestamar: " << error.what() << "\n";
    return 1;
  }
}
