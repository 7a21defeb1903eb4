// Arbitrary typed text through the study reports' passage box: the text is
// typed into the field, the half-second passes (the parse, the pericope
// look-ups and the list), then the first byte's bits press Down, Up, Escape
// and Return or Go, or click the first row, over the recording toolkit, its
// fake web view running the passage box page and fixture pericope sets.
// Nothing may escape; the list holds at most the reference and ten
// sections, none twice; the page takes at most one passage, and a section
// it takes reads back (through the page kit) with the title of the row that
// was chosen, whatever the title holds.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "bridge/application.h"
#include "entry_points.h"
#include "platform/main_thread.h"
#include "platform/notification_center.h"
#include "platform/script_engine.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/user_defaults.h"
#include "platform/web/page_host.h"
#include "refs/system/bible_reference_data.h"
#include "reports/reference_box/reference_box_fixture.h"
#include "reports/reference_box/reference_box_report.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using reports::ReportReferenceBox;

class Neighbours final : public bridge::ApplicationNeighbours {
 public:
  ScriptObject createParameters() override { return std::make_shared<shell::VVestamarParameters>(); }
};

// What lives for the whole run.
struct BoxWorld {
  BoxWorld() : defaults(home.root() / "defaults.plist") {
    platform::MainThread::setUp();
    refs::LoadBibleReferenceData(fs::path(VESTAMAR_SOURCE_DIR) / "data" / "QWSystem");
    application = bridge::VApplication::create(toolkit.loop(), defaults, neighbours);
  }
  vestamar::test::TempHome home;
  platform::ui::FakeToolkit toolkit;
  platform::UserDefaults defaults;
  platform::NotificationCenter notifications;
  Neighbours neighbours;
  std::shared_ptr<bridge::VApplication> application;
  vestamar::test::BibleDataTypes types;
  vestamar::test::PericopeLibrary library{vestamar::test::PassageBoxSets()};
  std::vector<std::string> scripts = vestamar::test::ReferenceBoxPageScripts(
      fs::path(VESTAMAR_SOURCE_DIR) / "data" / "Shell", fs::path(VESTAMAR_SOURCE_DIR) / "tests" / "data" / "shell");
};

BoxWorld& TheBoxWorld() {
  static BoxWorld world;
  return world;
}

std::shared_ptr<vestamar::test::ReferenceBoxReport> Open(BoxWorld& world) {
  reports::ReportServices services;
  services.toolkit = &world.toolkit;
  services.defaults = &world.defaults;
  services.notifications = &world.notifications;
  services.application = [&world] { return world.application.get(); };
  services.frameRectForWindow = [](int) { return platform::ViewRect{100, 50, 800, 600}; };
  reports::ReferenceBoxServices box;
  box.dataTypes = [&world] { return &world.types; };
  box.pericopeSets = [&world] { return &world.library.sets(); };
  box.imageFolder = fs::path(VESTAMAR_SOURCE_DIR) / "data" / "ReportToolbar";
  auto report = std::make_shared<vestamar::test::ReferenceBoxReport>(
      services, box,
      std::make_shared<bridge::VReport>(vestamar::test::ReferenceBoxReport::kReportName,
                                        vestamar::test::ReferenceBoxReport::kPagePath),
      shell::VVestamarParameters("report|name=ReportPassageBox"), 2, world.scripts);
  report->loadPage();
  return report;
}

std::string PageText(vestamar::test::ReferenceBoxReport& report, const char* source) {
  const platform::ScriptResult result = report.webView()->scriptEngine()->evaluate(source, "fuzz.js");
  if (result.failed()) __builtin_trap();
  return result.value().asString();
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(reference_box)(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  BoxWorld& world = TheBoxWorld();
  const std::uint8_t keys = data[0];
  const std::string typed(reinterpret_cast<const char*>(data + 1), size - 1);
  auto report = Open(world);
  ReportReferenceBox& box = report->referenceBox();
  platform::ui::FakeWindow& window = world.toolkit.window(reports::VHTMLWindowController::kWindowId);
  platform::ui::FakeControl& field = window.fakeControl(ReportReferenceBox::kFieldId);

  field.type(typed);
  world.toolkit.fakeLoop().advance(std::chrono::milliseconds(500));
  const auto& entries = box.currentPericopes();
  if (entries.size() > ReportReferenceBox::kMaxPericopes + 1) __builtin_trap();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    for (std::size_t j = i + 1; j < entries.size(); ++j) {
      if (entries[i].pericope && entries[j].pericope && entries[i].title == entries[j].title &&
          entries[i].reference == entries[j].reference)
        __builtin_trap();
    }
  }

  if ((keys & 1) != 0) field.command("moveDown");
  if ((keys & 2) != 0) field.command("moveUp");
  if ((keys & 4) != 0) field.command("cancelOperation");
  std::string chosenTitle;
  bool chosenSection = false;
  if (box.isPopUpShown()) {
    platform::ui::FakeControl& list =
        world.toolkit.window(ReportReferenceBox::kPopUpWindowId).fakeControl(ReportReferenceBox::kListId);
    const int row = (keys & 16) != 0 ? 0 : list.selectedRow();
    if (row >= 0 && row < static_cast<int>(entries.size()) && entries[static_cast<std::size_t>(row)].pericope) {
      chosenSection = true;
      chosenTitle = entries[static_cast<std::size_t>(row)].title;
    }
    if ((keys & 16) != 0) list.clickRow(0);
  }
  if ((keys & 16) == 0) {
    if ((keys & 8) != 0) {
      field.command("insertNewline");
    } else {
      box.goButtonAction();
    }
  }

  const std::string count = PageText(*report, "String(RefBox.actions.length)");
  if (count != "0" && count != "1") __builtin_trap();
  if (count == "1") {
    const std::string taken = PageText(*report, "RefBox.actions[0]");
    if (taken.rfind("pericope ", 0) == 0) {
      // The chosen row's title reached the page whole.
      if (!chosenSection) __builtin_trap();
      const std::string title = PageText(*report, "RefBox.lastChoice.title");
      if (title != chosenTitle) __builtin_trap();
    }
  }
  report->window()->close();
  report.reset();
  world.toolkit.fakeLoop().turn();
  return 0;
}
