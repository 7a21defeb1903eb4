#include "app/program.h"

#include <iostream>
#include <optional>
#include <vector>

#include "app/app_controller.h"
#include "app/url_event.h"
#include "platform/folders.h"
#include "platform/ui/application.h"
#include "platform/ui/toolkit.h"

#ifndef VESTAMAR_VERSION
#define VESTAMAR_VERSION ""
#endif

namespace app {

ProgramOptions parseProgramOptions(const std::vector<std::string>& arguments) {
  ProgramOptions options;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= arguments.size()) throw UsageError(argument + " needs a value");
      return arguments[++i];
    };
    if (argument == "--headless") {
      options.headless = true;
    } else if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--version") {
      options.version = true;
    } else if (argument == "--views") {
      options.viewsFolder = value();
    } else if (argument == "--exec") {
      options.commands.push_back(value());
    } else if (argument == "--url") {
      const std::string& url = value();
      // The desktop hands over any file or URL; only ours are events.
      if (url.rfind("vestamarzkt:", 0) != 0) throw UsageError("not a vestamarzkt: URL: " + url);
      options.urls.push_back(url);
    } else if (argument.rfind("vestamarzkt:", 0) == 0) {
      // As the desktop starts a scheme handler: the URL alone.
      options.urls.push_back(argument);
    } else {
      throw UsageError("unknown argument: " + argument);
    }
  }
  if (!options.viewsFolder.empty() && !options.headless) throw UsageError("--views needs --headless");
  return options;
}

std::string usageText() {
  return "usage: vestamar [--headless [--views FOLDER]] [--exec COMMAND]... [--url URL]...\n"
         "       vestamar --version\n"
         "  --headless      run without a display and print what the windows would do\n"
         "  --views FOLDER  with --headless: write each engine view as a PNG there at the end\n"
         "  --exec COMMAND  run a command string once start-up has finished (in the running\n"
         "                  instance, if any)\n"
         "  --url URL       deliver a vestamarzkt: URL (to the running instance, if any)\n";
}

std::string versionText() { return std::string("vestamar ") + VESTAMAR_VERSION + "\n"; }

int runProgram(const std::string& programName, const ProgramOptions& options, ProgramServices services) {
  VAppController controller({services.toolkit, services.defaults, services.notifications, services.later,
                             platform::Folders::engineSystemData(), platform::Folders::systemData(), VESTAMAR_VERSION,
                             nullptr, services.trace});
  for (const std::string& command : options.commands) controller.addStartupCommand(command);
  controller.attach(services.toolkit.application());
  // Another instance runs: the commands go to it, as links from another
  // program do; one it would refuse is reported here, not dropped there.
  if (!options.commands.empty())
    services.toolkit.application().handOver = [commands =
                                                   options.commands]() -> std::optional<std::vector<std::string>> {
      std::vector<std::string> urls;
      for (const std::string& command : commands) {
        std::string url = urlOfCommand(command);
        if (!commandOfUrl(url)) {
          std::cerr << "vestamar: the running instance does not take \"" << command
                    << "\" from another program; nothing was handed over\n";
          return std::nullopt;
        }
        urls.push_back(std::move(url));
      }
      return urls;
    };
  if (!options.viewsFolder.empty() && services.writeViews) {
    // Before the windows close at shutdown.
    platform::ui::Application& application = services.toolkit.application();
    application.onShutdown = [shutdown = application.onShutdown, write = services.writeViews,
                              folder = options.viewsFolder] {
      write(folder);
      if (shutdown) shutdown();
    };
  }
  std::vector<std::string> arguments{programName};
  arguments.insert(arguments.end(), options.urls.begin(), options.urls.end());
  return services.toolkit.application().run(arguments);
}

}  // namespace app
