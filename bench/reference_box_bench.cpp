// The study reports' passage box from the half-second timer firing to the
// pop-up's rows being ready: the typed text parsed, the pericope sets asked
// (by reference for "John 3:16", by title for "Sermon on the Mount"), the
// list built and rendered, the pop-up shown. Over eight sets of 2 500
// pericopes, the size of a library's heading sets and lectionaries, on the
// recording toolkit. Goal: under 30 ms, so the list appears as soon as
// typing stops.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bridge/application.h"
#include "library_passages.h"
#include "platform/notification_center.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/user_defaults.h"
#include "refs/system/bible_reference_data.h"
#include "reports/reference_box/reference_box_fixture.h"
#include "reports/reference_box/reference_box_report.h"
#include "support/temp_home.h"

namespace reference_box_bench {

using reports::ReportReferenceBox;

class Neighbours final : public bridge::ApplicationNeighbours {
 public:
  ScriptObject createParameters() override { return std::make_shared<shell::VVestamarParameters>(); }
};

std::vector<vestamar::test::PericopeSetFixture> LibrarySets() {
  std::vector<vestamar::test::PericopeSetFixture> sets;
  for (int set = 0; set < vestamar::bench::kLibrarySets; ++set) {
    sets.push_back({"Set " + std::to_string(set), vestamar::bench::LibrarySetPassages(set)});
  }
  return sets;
}

void SuggestionsAfterTheWait(benchmark::State& state, const std::string& typed, std::size_t least) {
  refs::LoadBibleReferenceData();
  vestamar::test::TempHome home;
  platform::ui::FakeToolkit toolkit;
  platform::UserDefaults defaults(home.root() / "defaults.plist");
  platform::NotificationCenter notifications;
  Neighbours neighbours;
  auto application = bridge::VApplication::create(toolkit.loop(), defaults, neighbours);
  vestamar::test::BibleDataTypes types;
  vestamar::test::PericopeLibrary library(LibrarySets(), 32);

  reports::ReportServices services;
  services.toolkit = &toolkit;
  services.defaults = &defaults;
  services.notifications = &notifications;
  services.application = [&] { return application.get(); };
  services.frameRectForWindow = [](int) { return platform::ViewRect{100, 50, 800, 600}; };
  reports::ReferenceBoxServices box;
  box.dataTypes = [&] { return &types; };
  box.pericopeSets = [&] { return &library.sets(); };
  auto report = std::make_shared<vestamar::test::ReferenceBoxReport>(
      services, box,
      std::make_shared<bridge::VReport>(vestamar::test::ReferenceBoxReport::kReportName,
                                        vestamar::test::ReferenceBoxReport::kPagePath),
      shell::VVestamarParameters("report|name=ReportPassageBox"), 2);
  platform::ui::FakeControl& field =
      toolkit.window(reports::VHTMLWindowController::kWindowId).fakeControl(ReportReferenceBox::kFieldId);

  for (auto _ : state) {
    state.PauseTiming();
    field.type(typed);  // hides the pop-up and starts the wait
    toolkit.fakeLoop().advance(std::chrono::milliseconds(499));
    state.ResumeTiming();
    toolkit.fakeLoop().advance(std::chrono::milliseconds(1));
  }
  if (!report->referenceBox().isPopUpShown() || report->referenceBox().currentPericopes().size() < least) {
    state.SkipWithError("no suggestions");
  }
  report->window()->close();
  report.reset();
  toolkit.fakeLoop().turn();
}

void BM_PassageBoxSuggestionsForAVerse(benchmark::State& state) { SuggestionsAfterTheWait(state, "John 3:16", 2); }
BENCHMARK(BM_PassageBoxSuggestionsForAVerse)->Unit(benchmark::kMillisecond);

void BM_PassageBoxSuggestionsForATitle(benchmark::State& state) {
  SuggestionsAfterTheWait(state, "Sermon on the Mount", 10);
}
BENCHMARK(BM_PassageBoxSuggestionsForATitle)->Unit(benchmark::kMillisecond);

}  // namespace reference_box_bench
