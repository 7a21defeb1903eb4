// Arbitrary bytes as the rest of a "vestamarzkt:" URL from another program:
// the command the URL carries, when it is not dropped, runs through the
// command executor over a catalogue of fixture resources (the KJV, the WEB
// and a commentary), the window registry with resource windows that record
// their calls, and fakes of the reports, the pages' application object,
// WordLink, the main menu, the openers and the data type manager, with a
// tips panel. WordLink's threads are waited for and the loop's timers run.
// Nothing may escape the executor (the program would show its internal
// error alert), no alert but the missing-resource one may show, commands run
// from inside commands stay within the executor's bound, and no address but
// http, https and mailto reaches the desktop's opener.
#include <cctype>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/url_event.h"
#include "entry_points.h"
#include "frontend/registry.h"
#include "platform/main_thread.h"
#include "platform/notification_center.h"
#include "platform/property_list.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/user_defaults.h"
#include "shell/commands/application_state.h"
#include "shell/executor_fakes.h"
#include "shell/resource_fixtures.h"
#include "shell/resources/resource_manager.h"
#include "shell/tips/tip_controller.h"
#include "shell/verb_fakes.h"
#include "shell/windows/window_registry.h"
#include "support/temp_home.h"

namespace {

namespace test = vestamar::test;

// Counts the verb look-ups: each runs one command deeper, so a chain of
// them shows how deep commands nest.
class CountingWordLink final : public test::FakeWordLinkHandler {
 public:
  std::optional<std::string> getExecuteCommandForReference(const std::string& reference,
                                                           const std::string& verb) override {
    ++asked;
    return FakeWordLinkHandler::getExecuteCommandForReference(reference, verb);
  }
  int asked = 0;
};

// What lives for the whole run: the profile, the catalogue and the faces.
struct ExecutorWorld {
  ExecutorWorld() : defaults(home.root() / "defaults.plist") {
    platform::MainThread::setUp();
    const auto folder = home.root() / "Resources";
    const struct {
      const char* file;
      const char* id;
      const char* title;
      const char* type;
    } resources[] = {{"kjv.qelhvr", "SAMPLE:KJV", "King James Version", "text.monograph.bible"},
                     {"web.qelhvr", "SAMPLE:WEB", "ExecutorWorld English Bible", "text.monograph.bible"},
                     {"mhc.qelhvr", "SAMPLE:MHC", "Matthew Henry", "text.monograph.commentary.bible"}};
    for (const auto& resource : resources) {
      resource_fixture::Metadata metadata;
      metadata.guid = resource.id;
      metadata.elements = {{"dc.title", resource.title}};
      metadata.type(resource.type);
      resource_fixture::writeResource(folder / resource.file, metadata);
    }
    defaults.set(shell::kResourcePathsKey, platform::PropertyArray{platform::PropertyValue(folder.string() + "/")});
    manager = std::make_unique<shell::VResourceManager>(defaults, center, shell::ResourceConfiguration{});
    frontendCatalogue = std::make_unique<shell::ResourceManagerFrontend>(*manager);
    registryCatalogue = std::make_unique<shell::ResourceManagerCatalogue>(*manager);
    wordLink.types = {{"bible", {"bible", "render", "info"}}, {"strongs", {"strongs", "info", "info"}}};
    // A verb whose command is a jump, and one whose command asks for itself
    // again.
    wordLink.verbs = {{"lookup", "jump|res=SAMPLE:MHC"}, {"again", "wordlink|verb=again"}};
    wordLink.results = {"jump|res=SAMPLE:WEB", "status|type=text|data=found"};
  }

  // Forgets what the previous input left in the fakes.
  void clear() {
    types.calls.clear();
    reports.calls.clear();
    reports.made.clear();
    reports.info.shown.clear();
    wordLink.calls.clear();
    wordLink.asked = 0;
    menu.calls.clear();
    tooltips.trace.clear();
    tooltips.made.clear();
    openers.opened.clear();
    progress.shown.clear();
    progress.displaying = false;
  }

  test::TempHome home;
  platform::UserDefaults defaults;
  platform::NotificationCenter center;
  std::unique_ptr<shell::VResourceManager> manager;
  std::unique_ptr<shell::ResourceManagerFrontend> frontendCatalogue;
  std::unique_ptr<shell::ResourceManagerCatalogue> registryCatalogue;
  test::RenderingDataTypeManager types;
  frontend::Registration<bridge::DataTypeManager> typesRegistered{types};
  test::FakeReports reports;
  frontend::Registration<reports::Reports> reportsRegistered{reports};
  test::FakePageApplication application;
  frontend::Registration<bridge::Application> applicationRegistered{application};
  CountingWordLink wordLink;
  frontend::Registration<bridge::WordLinkHandler> wordLinkRegistered{wordLink};
  test::FakeMainMenu menu;
  frontend::Registration<shell::MainMenu> menuRegistered{menu};
  test::FakeTooltipMaker tooltips;
  frontend::Registration<reswindow::ResourceWindows> tooltipsRegistered{tooltips};
  test::FakeProgress progress;
  test::RecordingOpeners openers;
};

ExecutorWorld& TheExecutorWorld() {
  static ExecutorWorld world;
  return world;
}

// One input's windows and executor: the KJV's window is a reference target
// that scores every reference.
struct ExecutorStage final : shell::ResourceControllerMaker {
  explicit ExecutorStage(ExecutorWorld& world) : world(world) {
    toolkit.setScreens({{{0, 0, 1280, 1024}, {0, 40, 1280, 960}}});
    registry = std::make_unique<shell::WindowRegistry>(
        shell::WindowRegistryServices{toolkit, world.defaults, world.center, *world.registryCatalogue, nullptr, this});
    executor = std::make_unique<shell::VApplicationState>(shell::ApplicationStateServices{
        toolkit.fakeLoop(), *registry, *world.frontendCatalogue, &world.progress, &toolkit, &world.openers,
        &world.defaults, [](const std::string& id, const std::string&, int) { return id == "SAMPLE:KJV" ? 60 : 0; }});
    tips = std::make_unique<shell::VTipController>(
        shell::TipControllerServices{toolkit, world.defaults, world.center, {0, 40, 1280, 960}, *executor, world.openers});
    executor->setTipController(tips.get());
  }
  ~ExecutorStage() override {
    executor->endWordLinks();
    tips.reset();
    executor.reset();
    registry.reset();
  }

  std::shared_ptr<reswindow::ResourceController> makeResourceController() override {
    auto controller = std::make_shared<test::FakeResourceController>(
        &calls, &toolkit, [this](int type) { return registry->frameRectForWindow(type); });
    controller->referenceTarget_ = true;
    return controller;
  }

  ExecutorWorld& world;
  test::Trace calls;
  platform::ui::FakeToolkit toolkit;
  std::unique_ptr<shell::WindowRegistry> registry;
  std::unique_ptr<shell::VApplicationState> executor;
  std::unique_ptr<shell::VTipController> tips;
};

// The text before the first ":" names the program the desktop hands the
// address to.
bool opensInBrowserOrMail(std::string_view address) {
  const std::size_t colon = address.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme(address.substr(0, colon));
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme == "http" || scheme == "https" || scheme == "mailto";
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(executor_commands)(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  ExecutorWorld& world = TheExecutorWorld();
  world.clear();
  const std::string url = std::string(app::kUrlScheme) + std::string(reinterpret_cast<const char*>(data), size);
  const std::optional<shell::VVestamarParameters> command = app::commandOfUrl(url);
  if (!command) return 0;
  {
    ExecutorStage stage(world);
    // The tip and pop-up windows are made first, as at start-up.
    stage.toolkit.fakeLoop().advance(shell::VApplicationState::kWindowsDelay);
    try {
      stage.executor->executeCommand(*command);
      // WordLink's threads end, serving the main thread meanwhile; then
      // the timers (the tip window, the pop-up, the progress panel) run.
      platform::MainThread::waitUntil([&] { return stage.executor->runningWordLinkJobs().empty(); });
      platform::MainThread::pump();
      stage.toolkit.fakeLoop().advance(std::chrono::seconds(5));
    } catch (...) {
      __builtin_trap();
    }
    if (world.wordLink.asked > shell::VApplicationState::kMaxNesting) __builtin_trap();
    for (const std::string& address : stage.toolkit.openedAddresses()) {
      if (!opensInBrowserOrMail(address)) __builtin_trap();
    }
    for (const std::string& line : stage.toolkit.trace()) {
      if (line.starts_with("alert ") && !line.starts_with("alert missingResourceAlert ")) __builtin_trap();
    }
  }
  return 0;
}
