// The study reports' passage box in real GTK and WebKitGTK under Xvfb: the
// test report over the passage box page, the Bible data type and fixture
// pericope sets. Through AT-SPI a user types "John 3:16" into the field,
// the pop-up lists the reference and its sections, Down and Return send the
// chosen section to the page; holding Go shows the page's recent passages;
// Previous and Next reach the page. A screenshot of the open pop-up is kept.
#include <unistd.h>

#include <gtk/gtk.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bridge/application.h"
#include "gui/gtk_toolkit_fixture.h"
#include "gui/gui_helpers.h"
#include "platform/notification_center.h"
#include "platform/script_engine.h"
#include "platform/ui/window.h"
#include "platform/user_defaults.h"
#include "platform/web/page_host.h"
#include "refs/system/bible_reference_data.h"
#include "reports/contract_report.h"
#include "reports/reference_box/reference_box_fixture.h"
#include "reports/reference_box/reference_box_report.h"
#include "shell/controls/report_windows.h"
#include "shell/urls/url_handlers.h"
#include "support/temp_home.h"

namespace reference_box_gui {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using reports::ReportReferenceBox;
using vestamar::gui::AskHelper;
using vestamar::gui::GtkToolkitTest;
using vestamar::test::ReferenceBoxReport;

class Neighbours final : public bridge::ApplicationNeighbours {
 public:
  // A new object is made on each call, so callers never share parameters through this class.
  ScriptObject createParameters() override { return std::make_shared<shell::VVestamarParameters>(); }
};

// Runs a real report window over the passage box page, with shell files written to a temporary
// home and served through the toolkit's URL schemes. Tests act on the GTK side through the
// accessibility helper and read the outcome from the page by script, so an action counts only once
// it has crossed from the box to the page.
class ReferenceBoxGui : public GtkToolkitTest {
 protected:
  void SetUp() override {
    GtkToolkitTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(refs::LoadBibleReferenceData());
    const fs::path tests = VESTAMAR_TEST_DATA_DIR;
    // The shipped data folder is found from the test data folder: two levels up, then data. With
    // /src/tests/data this gives /src/data.
    const fs::path data = tests.parent_path().parent_path() / "data";
    sources_->system = home_.root() / "system";
    vestamar::test::WriteContractShell(sources_->system / "Shell", data / "Shell", tests / "shell");
    // The lambda holds its own shared pointer to the sources, so they stay alive as long as the
    // toolkit keeps the handler. The schemes are registered before loadPage below asks for the
    // page.
    toolkit_->registerUrlSchemes(
        [sources = sources_](std::string_view uri) { return shell::urls::serveUri(uri, *sources); });
    defaults_ = std::make_unique<platform::UserDefaults>(home_.root() / "defaults.plist");
    application_ = bridge::VApplication::create(toolkit_->loop(), *defaults_, neighbours_);

    reports::ReportServices services;
    services.toolkit = toolkit_.get();
    services.defaults = defaults_.get();
    services.notifications = &notifications_;
    // This and the box's lookups capture the fixture and return pointers into it, so the report
    // must not use them after the fixture is gone; TearDown drops the report first.
    services.application = [this] { return application_.get(); };
    services.frameRectForWindow = [](int) { return platform::ViewRect{120, 200, 760, 560}; };
    services.makeReportWindow = [this](const platform::ui::WindowOptions& options) {
      return std::make_unique<shell::VReportWindow>(*toolkit_, options, notifications_);
    };
    reports::ReferenceBoxServices box;
    box.dataTypes = [this] { return &types_; };
    box.pericopeSets = [this] { return &library_.sets(); };
    box.imageFolder = data / "ReportToolbar";
    report_ = std::make_shared<ReferenceBoxReport>(
        services, box,
        std::make_shared<bridge::VReport>(ReferenceBoxReport::kReportName, ReferenceBoxReport::kPagePath),
        shell::VVestamarParameters("report|name=ReportPassageBox"), 2);
    report_->setWindowKey("window5");
    report_->loadPage();
    report_->makeWindowKeyAndOrderFront();
    // Loading runs on the event loop, and the page's title is the sign that its script is ready.
    // Evaluating RefBox calls earlier could find no such object.
    ASSERT_TRUE(RunUntil([&] { return report_->webView()->title() == "passage box ready"; }))
        << report_->webView()->title();
    toolkit_->loop().runFor(100ms);
  }
  void TearDown() override {
    // SetUp may have stopped before the report or its window existed, and a test may have closed
    // the window already, so each is checked before closing.
    if (report_ && report_->window() != nullptr && !report_->window()->isClosed()) report_->window()->close();
    report_.reset();
    // Gives the loop a moment to handle what closing the window left queued, while the fixture's
    // members still exist.
    if (toolkit_) toolkit_->loop().runFor(20ms);
  }

  // Evaluates a script in the page and returns its value as text. A script error marks the test
  // failed but does not stop it, and yields an empty string, which for actions() looks the same as
  // no actions.
  std::string page(const std::string& source) {
    const platform::ScriptResult result = report_->webView()->scriptEngine()->evaluate(source, "test.js");
    EXPECT_FALSE(result.failed()) << source << ": " << (result.failed() ? result.failure().message : "");
    return result.failed() ? std::string() : result.value().asString();
  }
  std::string actions() { return page("RefBox.actionsText()"); }
  std::string ask(std::vector<std::string> request) {
    // The helper wants the process id right after the command: {"focused", title, id} becomes
    // {"focused", pid, title, id}. The request must therefore hold at least the command.
    request.insert(request.begin() + 1, std::to_string(::getpid()));
    return AskHelper(request);
  }
  ReportReferenceBox& box() { return report_->referenceBox(); }
  // The whole screen, kept for review.
  void saveScreen(const std::string& name) {
    GdkWindow* root = gdk_get_default_root_window();
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root));
    ASSERT_NE(shot, nullptr);
    const fs::path path = vestamar::gui::Artifacts() / name;
    EXPECT_TRUE(gdk_pixbuf_save(shot, path.c_str(), "png", nullptr, nullptr));
    g_object_unref(shot);
  }

  struct FixtureSources final : shell::urls::UrlSources {
    fs::path system;
    std::vector<std::string> resourceFilePaths() const override { return {}; }
    std::vector<fs::path> dataRoots() const override { return {}; }
    fs::path systemData() const override { return system; }
  };

  // Members are destroyed in reverse order, so the temporary folder outlasts defaults_, whose file
  // lies in it, and application_ goes before the defaults and neighbours it was created with.
  vestamar::test::TempHome home_;
  std::shared_ptr<FixtureSources> sources_ = std::make_shared<FixtureSources>();
  std::unique_ptr<platform::UserDefaults> defaults_;
  platform::NotificationCenter notifications_;
  Neighbours neighbours_;
  std::shared_ptr<bridge::VApplication> application_;
  vestamar::test::BibleDataTypes types_;
  vestamar::test::PericopeLibrary library_{vestamar::test::PassageBoxSets()};
  std::shared_ptr<ReferenceBoxReport> report_;
};

// Follows one typed passage from the field through the pop-up to the page, checking the focus, the
// rows, the field's text and finally the action received.
TEST_F(ReferenceBoxGui, TypedPassageListsItsSectionsAndDownAndReturnSendTheChoice) {
  const std::string title = "Passage Box";
  ASSERT_EQ(ask({"set-text", title, ReportReferenceBox::kFieldId, "John 3:16"}), "done");
  EXPECT_EQ(ask({"focused", title, ReportReferenceBox::kFieldId}), "focused");
  ASSERT_TRUE(RunUntil([&] { return box().isPopUpShown(); }))
      << report_->window()->control(ReportReferenceBox::kFieldId)->text() << " pending " << box().isSuggestionPending()
      << " entries " << box().currentPericopes().size();
  toolkit_->loop().runFor(200ms);

  // The pop-up's list, as a screen reader reads it: the reference, then the
  // sections that hold it.
  const std::vector<reports::ReferenceSuggestion>& entries = box().currentPericopes();
  ASSERT_EQ(entries.size(), 11u);
  std::istringstream cells(ask({"cells-in", "", "popupTableViewRows"}));
  std::vector<std::string> rows;
  for (std::string line; std::getline(cells, line);) rows.push_back(line);
  // The counts must agree before the loop below uses one index for both lists.
  ASSERT_EQ(rows.size(), entries.size()) << testing::PrintToString(rows);
  EXPECT_EQ(rows[0], "John 3:16");
  // Starts at 1 because row 0 is the typed reference itself, checked by its literal text above.
  for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_EQ(rows[i], box().rowText(entries[i]));
  saveScreen("passage-box-pop-up.png");

  // Down shows the first section's passage in the field; Return sends it.
  ASSERT_EQ(ask({"keys", title, ReportReferenceBox::kFieldId, "Down"}), "done");
  // The key is handled on the event loop, so the field is read until its text is no longer the
  // typed one.
  ASSERT_TRUE(RunUntil([&] { return ask({"text-in", title, ReportReferenceBox::kFieldId}) != "John 3:16"; }));
  const reports::ReferenceSuggestion& chosen = entries[1];
  EXPECT_EQ(ask({"text-in", title, ReportReferenceBox::kFieldId}), types_.render(chosen.reference, "en", "long"));
  ASSERT_EQ(ask({"keys", title, ReportReferenceBox::kFieldId, "Return"}), "done");
  ASSERT_TRUE(RunUntil([&] { return !actions().empty(); }));
  // The expected reference takes the same way as a user's text: the section is rendered in its
  // long form, as the field shows it, and parsed back. Comparing with chosen.reference directly
  // would assume that this round trip changes nothing.
  const std::string parsed = types_.parse("bible", types_.render(chosen.reference, "en", "long"), "en").reference;
  EXPECT_EQ(actions(),
            "pericope " + parsed + "|" + chosen.title + "|" + chosen.setName + "|" + std::to_string(chosen.index));
  EXPECT_FALSE(box().isPopUpShown());
}

// Covers the two ways to open the menu, the helper's hold and a raw press and release, then the
// two step buttons.
TEST_F(ReferenceBoxGui, HoldingGoShowsThePagesPassagesAndPreviousAndNextReachThePage) {
  page("RefBox.setMenu([{Caption: 'John 3:16'}, {Caption: 'Romans 8:28'}])");
  EXPECT_EQ(ask({"hold", box().goItem(), "goMenu1", "750"}), "menu item showing");
  EXPECT_EQ(box().activeReferencesCaptions(), (std::vector<std::string>{"John 3:16", "Romans 8:28"}));
  toolkit_->loop().runFor(200ms);
  EXPECT_EQ(actions(), "");  // a hold is no click

  // As a user chooses: press, hold until the menu opens, let go on an entry.
  const std::string go = ask({"extents", box().goItem()});
  int x = 0, y = 0, width = 0, height = 0;
  // All four numbers must be read, or the middle would be worked out from leftovers. An answer of
  // "100,50 40x20" gives the point 120,60.
  ASSERT_EQ(std::sscanf(go.c_str(), "%d,%d %dx%d", &x, &y, &width, &height), 4) << go;
  const std::string at = std::to_string(x + width / 2) + "," + std::to_string(y + height / 2);
  // Only a press: the button stays down while the loop runs, so the menu can open, and the release
  // further down, over the entry, makes the choice.
  ASSERT_EQ(ask({"mouse", at, "b1p"}), "done");
  toolkit_->loop().runFor(900ms);
  // Entries count from 0, so goMenu1 is Romans 8:28, which the page reports as bible.66.8.28.
  const std::string entry = ask({"extents", "goMenu1"});
  ASSERT_EQ(std::sscanf(entry.c_str(), "%d,%d %dx%d", &x, &y, &width, &height), 4) << entry;
  saveScreen("passage-box-go-menu.png");
  ASSERT_EQ(ask({"mouse", std::to_string(x + width / 2) + "," + std::to_string(y + height / 2), "b1r"}), "done");
  ASSERT_TRUE(RunUntil([&] { return !actions().empty(); }));
  EXPECT_EQ(actions(), "reference bible.66.8.28");

  // Empties the page's list of actions, so the last check sees the two clicks alone and not the
  // reference chosen above.
  page("RefBox.actions.length = 0");
  EXPECT_EQ(ask({"click", "Passage Box", box().previousItem()}), "done");
  EXPECT_EQ(ask({"click", "Passage Box", box().nextItem()}), "done");
  // Waits for the whole text, not just for some: after the first click it would be "previous"
  // alone. The match also fixes the order of the two actions.
  ASSERT_TRUE(RunUntil([&] { return actions() == "previous\nnext"; })) << actions();
}

}  // namespace reference_box_gui
