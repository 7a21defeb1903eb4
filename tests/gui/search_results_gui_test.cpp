// The search results window in real GTK and WebKitGTK under Xvfb, over the
// KJV excerpt installed in the library: its agent searches "love AND world"
// at the verse level, the shipped results page lists exactly the verses the
// importer's oracle gives, Next in the toolbar moves the current row, and a
// click on a row runs the jump, through the program's command executor and
// window registry, that moves a KJV window to that verse (its engine view as
// a golden). Acts through AT-SPI; screenshots are kept. Runs in a CTest
// entry with a home of its own, since the library's shared components read
// their data root once.
#include <unistd.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bridge/application.h"
#include "bridge/data_type_bridge.h"
#include "core/unicode/utf8.h"
#include "frontend/catalogue_stub.h"
#include "frontend/registry.h"
#include "gui/gtk_toolkit_fixture.h"
#include "gui/gui_helpers.h"
#include "kjvimport/kjv_import.h"
#include "kjvimport/kjv_resource.h"
#include "kjvimport/kjvimport_test_data.h"
#include "library/systemcache/installed_resources.h"
#include "platform/folders.h"
#include "platform/notification_center.h"
#include "platform/script_engine.h"
#include "platform/user_defaults.h"
#include "platform/view/gtk/gtk_host_view.h"
#include "platform/web/gtk/gtk_page_host.h"
#include "refs/system/bible_reference_data.h"
#include "reports/search_results/search_results_controller.h"
#include "reswindow/controller_fixture.h"
#include "reswindow/navigation_fixture.h"
#include "searchui/agent/search_agent.h"
#include "searchui/love_and_world_oracle.h"
#include "shell/commands/application_state.h"
#include "shell/fake_windows.h"
#include "shell/urls/url_handlers.h"
#include "shell/windows/window_registry.h"
#include "support/common_components_home.h"
#include "support/files.h"
#include "support/gui/golden.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using reports::VSearchResultsReportController;
using Window = VSearchResultsReportController;
using vestamar::gui::AskHelper;
using vestamar::kjvimport::kKjvResourceId;

class Catalogue final : public IInstalledResourceCatalogue {
 public:
  std::vector<InstalledResource> InstalledResources() override { return resources; }
  std::vector<InstalledResource> resources;
};

// The catalogue as the command executor asks it: the KJV alone.
class KjvCatalogue final : public vestamar::test::CatalogueStub {
 public:
  shell::ResourceRef resourceForResourceID(const std::string& id) const override {
    return id == kKjvResourceId ? record : nullptr;
  }
  std::shared_ptr<navigation_testing::FakeRecord> record = std::make_shared<navigation_testing::FakeRecord>(
      std::vector<std::string>{"text.monograph.bible.kjv"}, "King James Version", "KJV");
};

// Parameter sets for the page; the commands it runs are kept and handed to
// the executor, as the program's neighbours do.
class Neighbours final : public bridge::ApplicationNeighbours {
 public:
  ScriptObject createParameters() override { return std::make_shared<shell::VVestamarParameters>(); }
  bool executeCommand(const platform::ScriptValue& parameters) override {
    const auto* set = parameters.hostObjectAs<shell::VVestamarParameters>();
    if (set == nullptr) return false;
    commands.push_back(*set);
    return executor != nullptr && executor->executeCommand(*set);
  }
  std::vector<shell::VVestamarParameters> commands;
  shell::CommandExecutor* executor = nullptr;
};

class SearchResultsGui : public vestamar::gui::GtkToolkitTest {
 protected:
  void SetUp() override {
    GtkToolkitTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(refs::LoadBibleReferenceData());
    const fs::path dataRoot = platform::Folders::dataRoot();
    fs::create_directories(dataRoot);
    vestamar::test::InstallBibleDataRoot(dataRoot);
    osis_ = vestamar::kjvimport::test::Excerpt();
    const fs::path file = home_.root() / "kjv.qelres";
    vestamar::test::writeFile(file, vestamar::kjvimport::MakeKjvResource(vestamar::kjvimport::ReadKjvVerses(osis_),
                                                                         vestamar::kjvimport::ResourceVariant::kStock));
    catalogue_.resources.push_back({unicode::Utf16(kKjvResourceId),
                                    unicode::Utf16(file.string()),
                                    u"King James Version",
                                    "2008-04-01T12:00:00Z",
                                    {}});
    SystemCache::SetInstalledResourceCatalogue(&catalogue_);

    const fs::path tests = VESTAMAR_TEST_DATA_DIR;
    sources_->system = tests.parent_path().parent_path() / "data";
    toolkit_->registerUrlSchemes(
        [sources = sources_](std::string_view uri) { return shell::urls::serveUri(uri, *sources); });
    defaults_ = std::make_unique<platform::UserDefaults>(home_.root() / "defaults.plist");
    application_ = bridge::VApplication::create(toolkit_->loop(), *defaults_, neighbours_);
    // The simple list: one row per verse, its reference.
    application_->userPreferences(Window::kPreferencesPath)
        ->setValue("Standard", Window::kViewValue, Window::kViewSimple);

    reports::ReportServices services;
    services.toolkit = toolkit_.get();
    services.defaults = defaults_.get();
    services.notifications = &notifications_;
    services.application = [this] { return application_.get(); };
    services.frameRectForWindow = [](int) { return platform::ViewRect{80, 80, 760, 620}; };
    reports::SearchResultsServices results;
    results.makeSearchAgent = [this](searchui::SearchAgentDelegate* delegate) {
      return searchui::VSearchAgent::create(toolkit_->loop(), delegate);
    };
    results.imageFolder = sources_->system / "SearchResultsToolbar";
    window_ = std::make_shared<Window>(
        services, results,
        std::make_shared<bridge::VReport>(Window::kStandardReport, "Reports/SearchResultsStandard.html"),
        shell::VVestamarParameters("report|name=SearchResultsStandard"), 2);
    window_->setWindowKey("window3");
    window_->loadPage();
    window_->makeWindowKeyAndOrderFront();
    // The title is known before the page's scripts have run: wait for the
    // whole document.
    ASSERT_TRUE(RunUntil([&] {
      if (!window_->pageReady() || window_->webView()->title() != "Search Results") return false;
      const platform::ScriptResult loaded = window_->webView()->scriptEngine()->evaluate(
          "String(document.readyState === 'complete' && typeof SearchResults === 'object')", "test.js");
      return !loaded.failed() && loaded.value().asString() == "true";
    })) << window_->webView()->title();
  }
  void TearDown() override {
    if (window_ && window_->window() != nullptr && !window_->window()->isClosed()) window_->window()->close();
    window_.reset();
    if (toolkit_) toolkit_->loop().runFor(std::chrono::milliseconds(20));
    SystemCache::SetInstalledResourceCatalogue(nullptr);
  }

  std::string page(const std::string& source) {
    const platform::ScriptResult result = window_->webView()->scriptEngine()->evaluate(source, "test.js");
    EXPECT_FALSE(result.failed()) << source << ": " << (result.failed() ? result.failure().message : "");
    return result.failed() ? std::string() : result.value().asString();
  }
  std::string ask(const std::string& what, const char* id) {
    return AskHelper({what, std::to_string(::getpid()), Window::kCaption, id});
  }

  vestamar::test::TempHome home_;
  Catalogue catalogue_;
  std::string osis_;
  bridge::DataTypeManagerBridge dataTypes_;
  frontend::Registration<bridge::DataTypeManager> dataTypesRegistered_{dataTypes_};
  struct FixtureSources final : shell::urls::UrlSources {
    fs::path system;
    std::vector<std::string> resourceFilePaths() const override { return {}; }
    std::vector<fs::path> dataRoots() const override { return {}; }
    fs::path systemData() const override { return system; }
  };
  std::shared_ptr<FixtureSources> sources_ = std::make_shared<FixtureSources>();
  std::unique_ptr<platform::UserDefaults> defaults_;
  platform::NotificationCenter notifications_;
  Neighbours neighbours_;
  std::shared_ptr<bridge::VApplication> application_;
  std::shared_ptr<Window> window_;
};

TEST_F(SearchResultsGui, LoveAndWorldListsTheOraclesVersesAndARowJumpsToItsVerse) {
  const vestamar::test::LoveAndWorldFound expected = vestamar::test::LoveAndWorldFromOracle(osis_);
  ASSERT_FALSE(expected.references.empty());
  // Nothing runs yet: pause and stop are off, the page lists nothing.
  EXPECT_EQ(ask("state", Window::kStopItem), "disabled");
  EXPECT_EQ(page("String(SearchResults.count())"), "0");

  const XmlDom::XmlDocument query = vestamar::test::LoveAndWorldQuery(kKjvResourceId);
  searchui::SearchAgent* agent = window_->searchAgent();
  ASSERT_NE(agent, nullptr);
  agent->setQuery(query.GetDocumentElement());
  agent->startSearch();
  ASSERT_TRUE(RunUntil([&] { return agent->status() == 4 && page("String(SearchResults.count())") != "0"; }));
  ASSERT_TRUE(RunUntil([&] { return ask("text-in", Window::kStatusId) != "0 Occurrences"; }));

  // Exactly the oracle's verses, in the order of the text.
  window_->setSortOrderToByLocation();
  const std::string rows = page("SearchResults.rowsText()");
  std::string raw;
  for (const std::string& reference : expected.references) {
    raw += std::string(raw.empty() ? "" : "\n") + kKjvResourceId + "|" + dataTypes_.render(reference, "en", "long");
  }
  EXPECT_EQ(rows, raw);
  // What a screen reader reads of the page holds each verse.
  const std::string text = AskHelper({"page-text", std::to_string(::getpid()), Window::kWebViewId});
  for (const std::string& reference : expected.references) {
    EXPECT_NE(text.find(dataTypes_.render(reference, "en", "long")), std::string::npos) << reference << "\n" << text;
  }

  // Next, through the toolbar, moves the current row to the first; there
  // the items follow the page's answers.
  EXPECT_EQ(ask("state", Window::kNextItem), "enabled");
  EXPECT_EQ(ask("click", Window::kNextItem), "done");
  ASSERT_TRUE(RunUntil([&] { return page("String(SearchResults.current())") == "0"; }));
  EXPECT_EQ(page("document.querySelector('.result.current .reference').textContent"),
            dataTypes_.render(expected.references[0], "en", "long"));
  window_->updateCommandBars();
  EXPECT_EQ(ask("state", Window::kPreviousItem), "disabled");
  EXPECT_EQ(ask("state", Window::kNextItem), expected.references.size() > 1 ? "enabled" : "disabled");
  vestamar::gui::SaveWindow(static_cast<web::GtkPageHost*>(window_->webView())->widget(),
                            vestamar::gui::Artifacts() / "search-results-love-and-world.png");

  // A click on the first row's link runs the jump; the program's executor
  // finds the open KJV window in the registry and moves it to the verse,
  // which shows at the top with the hit selected.
  reswindow_testing::ControllerFixture kjv;
  reswindow::ResourceControllerServices services = kjv.Services();
  services.toolkit = toolkit_.get();
  services.frameRectForWindow = [](int) { return platform::ViewRect{860, 500, 420, 132}; };
  auto resource = std::make_shared<reswindow::VResourceController>(services);
  resource->setResourceID(kKjvResourceId);
  resource->loadUI();
  resource->showWindow();
  resource->setResourceFilePath(kjv.kjvFile.string());
  resource->setResourceTitle("King James Version");
  auto* view = dynamic_cast<platform::GtkHostView*>(&resource->textView()->hostView());
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(RunUntil([&] { return gtk_widget_get_mapped(view->drawingArea()) != FALSE; }));
  vestamar::test::FakeCatalogue files;
  shell::WindowRegistry registry(
      shell::WindowRegistryServices{*toolkit_, *defaults_, notifications_, files, nullptr, nullptr});
  KjvCatalogue catalogue;
  shell::VApplicationState executor({toolkit_->loop(), registry, catalogue, nullptr});
  registry.addWindowController(resource);
  neighbours_.executor = &executor;
  // However the test ends from here, a late command of the page must not
  // reach the executor or the registry after they are gone.
  struct Detach {
    std::function<void()> undo;
    ~Detach() {
      if (undo) undo();
    }
  } detach{[&] {
    neighbours_.executor = nullptr;
    registry.removeWindowController(resource->windowKey());
    resource->window()->performClose();
  }};
  toolkit_->loop().runFor(std::chrono::milliseconds(100));
  const std::optional<std::string> before = resource->getPosition();

  // On a loaded machine the page's accessible links can lag behind its
  // DOM, and the helper may give up before it finds one: ask again, a few
  // times, until the page's command comes.
  bool clicked = false;
  for (int attempt = 0; attempt < 3 && !clicked; ++attempt) {
    const std::string answer = AskHelper({"click-link", std::to_string(::getpid()), Window::kWebViewId});
    clicked = RunUntil([&] { return !neighbours_.commands.empty(); });
    if (!clicked) std::fprintf(stderr, "click-link answered \"%s\" and no command came; asking again\n", answer.c_str());
  }
  ASSERT_TRUE(clicked) << "no click on the first row's link reached the program";
  const shell::VVestamarParameters& jump = neighbours_.commands.front();
  EXPECT_EQ(jump.getValue(""), "jump");
  EXPECT_EQ(jump.getValue("res"), kKjvResourceId);
  const std::vector<std::string> data = agent->getResultData(kKjvResourceId, {"article", "hits:0"}, 0, 1);
  ASSERT_EQ(data.size(), 2u);
  EXPECT_EQ(jump.getValue("art"), data[0]);
  EXPECT_EQ(jump.getValue("hit"), data[1]);
  EXPECT_EQ(expected.hits.front().count(*jump.getValue("hit")), 1u);
  EXPECT_EQ(page("String(SearchResults.current())"), "0");

  // The executor ran it: the KJV window moved.
  ASSERT_TRUE(RunUntil([&] { return resource->getPosition() != before; }));
  view->updateNow();
  toolkit_->loop().runFor(std::chrono::milliseconds(100));
  vestamar::gui::ExpectSurfaceMatchesGolden(view->surface(), "search_results_jump_kjv",
                                            vestamar::gui::Strictness::kEngine);
  vestamar::gui::SaveWindow(view->drawingArea(), vestamar::gui::Artifacts() / "search-results-jump-kjv.png");
  std::exchange(detach.undo, nullptr)();
  toolkit_->loop().runFor(std::chrono::milliseconds(50));

  // Switched to the hits in context, the first frame shows the rows with
  // their references and no verse yet: the verses are read on the page's
  // timers after that frame (here the page has no librarian to read them
  // from), and those turns come to an end.
  page(
      "window.firstFrame = ''; (function frame() {"
      "  var rows = document.querySelectorAll('.result');"
      "  if (SearchResults.view() !== 'SearchResults.ViewInContext' || !rows.length) {"
      "    requestAnimationFrame(frame); return; }"
      "  var labelled = 0;"
      "  for (var i = 0; i < rows.length; ++i) if (rows[i].querySelector('.reference').textContent) ++labelled;"
      "  window.firstFrame = rows.length + ' ' + labelled + ' ' + document.querySelectorAll('.result .context').length;"
      "})(); ''");
  window_->setCurrentViewToHitsInContext();
  ASSERT_TRUE(RunUntil([&] { return page("window.firstFrame") != ""; }));
  const std::string shown = std::to_string(std::min<std::size_t>(expected.references.size(), 40));
  EXPECT_EQ(page("window.firstFrame"), shown + " " + shown + " 0");
  ASSERT_TRUE(
      RunUntil([&] { return page("String(SearchResults.waitingContexts() + SearchResults.pendingRows())") == "0"; }));
}

}  // namespace
