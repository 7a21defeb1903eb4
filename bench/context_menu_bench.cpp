// The reading window's context menu, built on each right click: the whole of
// John 3 selected in a KJV window (records, milestones and their renderings,
// a verb list per reference), headless on the image backend, with a
// WordLink handler that offers verbs for every reference. Goal: under 50 ms,
// so the menu opens at once.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench_window.h"
#include "core/unicode/utf8.h"
#include "frontend/registry.h"
#include "kjvimport/kjv_resource.h"
#include "lent_slots.h"
#include "platform/ui/menu_model.h"
#include "refs/system/bible_reference_data.h"
#include "reswindow/kjv_navigation_window.h"
#include "reswindow/resource_display.h"
#include "reswindow/text_data_types.h"
#include "reswindow/textrange/window_text_range.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace {

// Four verbs for any data type, two of them a resource's.
class VerbsForAll final : public bridge::WordLinkHandler {
 public:
  std::optional<bridge::WordLinkDataType> dataTypeForReference(const std::string& reference) override {
    bridge::WordLinkDataType type;
    // Takes the part before the first dot, "bible" from "bible.64.3.1"; without a dot, find
    // returns npos and the whole reference is the name.
    type.name = reference.substr(0, reference.find('.'));
    type.defaultVerbs = {{"define", "Define", std::nullopt, true},
                         {"study", "Study", std::nullopt, true},
                         {"KJV", "King James Version", "KJV", true},
                         {"WEB", "World English Bible", "WEB", true}};
    return type;
  }
  std::optional<std::string> getExecuteCommandForReference(const std::string&, const std::string&) override {
    return std::nullopt;
  }
  std::vector<shell::VVestamarParameters> wordLink(const std::string&, const shell::VVestamarParameters&, int,
                                                   const std::vector<std::string>&,
                                                   const std::shared_ptr<shell::JobCallback>&) override {
    return {};
  }
  std::vector<bridge::WordLinkDataType> sortedDataTypes() override { return {}; }
  std::optional<std::string> defaultBibleResourceID() override { return std::nullopt; }
  void setDefaultBibleResourceID(const std::string&) override {}
};

struct ChapterSelected {
  // First made, last gone: the windows of the tests' fixtures register
  // themselves with plain registrations.
  bench_support::SteppedAside aside;

  // The body runs after all members below are initialised, so the handlers are already registered
  // when the controller is loaded. A failed step returns early without a report; the benchmark's
  // check of the selection catches it.
  ChapterSelected() {
    refs::LoadBibleReferenceData();
    file = home.root() / "kjv.qelres";
    vestamar::kjvimport::ImportKjvResource(
        vestamar::test::readFileText(VESTAMAR_BENCH_DATA_DIR "/kjv/psalm119_john3.osis.xml"), file,
        vestamar::kjvimport::ResourceVariant::kStock);
    dataTypes.others = &bible;
    // These answers are set before Loaded, so they are in place by the time the controller is
    // created.
    services.isBibleResource = [](const std::string&) { return true; };
    services.metadataXML = [](const std::string&) {
      return std::string(
          "<qel-resource><metadata><active-data-types><active-data-type name=\"bible\" default=\"yes\"/>"
          "</active-data-types></metadata></qel-resource>");
    };
    controller = services.Loaded(vestamar::kjvimport::kKjvResourceId);
    controller->setResourceFilePath(file.string());
    if (!controller->isOpen() || !controller->goToReference("bible.64.3.1", "", "")) return;
    ResourceDisplay* display = controller->textView()->kardoResourceDisplay();
    // The selection starts from the position the window reports after the jump to John 3:1,
    // converted from UTF-8 because the range takes UTF-16.
    std::unique_ptr<WindowTextRange> range = display->CreateWindowTextRange();
    const std::optional<std::string> position = controller->getPosition();
    if (range == nullptr || !position) return;
    const unicode::ustring wide = UTF8ToUString(position->data(), position->size());
    if (range->SetFromPositionString(wide.c_str()) != 0) return;
    range->SetEnd(-1);
    // Comes last, once the range has both its start and its end.
    range->SelectInWindow();
  }

  // Members are built in this order and destroyed in reverse. The temporary home comes before
  // services, which takes its root, and each handler before the Lent that refers to it; the
  // controller goes first, while all of these still exist.
  vestamar::test::TempHome home;
  std::filesystem::path file;
  kjv_navigation_testing::BibleDataTypes bible;
  selection_testing::TextDataTypes dataTypes;
  bench_support::Lent<bridge::DataTypeManager> registered{dataTypes};
  VerbsForAll wordLink;
  bench_support::Lent<bridge::WordLinkHandler> wordLinkRegistered{wordLink};
  bench_window::WindowServices services{home.root(), "<qel-resource><manifest/></qel-resource>"};
  std::shared_ptr<reswindow::VResourceController> controller;
};

// Counts an entry that opens a submenu as well as the entries inside it: three entries, one with a
// submenu of four, make seven.
std::size_t CountEntries(const platform::ui::Menu& menu) {
  std::size_t count = 0;
  for (const platform::ui::MenuEntry& entry : menu.entries) {
    ++count;
    if (entry.submenu) count += CountEntries(*entry.submenu);
  }
  return count;
}

void BM_ContextMenuOfJohn3(benchmark::State& state) {
  ChapterSelected bench;
  // Guards the measurement: a partial selection would give a smaller menu and a flattering time.
  // The null test comes first because the later ones use the controller.
  if (!bench.controller || !bench.controller->isOpen() ||
      bench.controller->getActiveMilestones(false) != std::vector<std::string>{"bible.64.3.1-64.3.36"}) {
    state.SkipWithError("John 3 is not selected whole");
    return;
  }
  std::size_t entries = 0;
  for (auto _ : state) {
    const std::shared_ptr<platform::ui::Menu> menu = bench.controller->reloadContextMenu();
    // Counting and clearing are kept out of the time. The menu itself is released at the end of
    // the pass, after timing resumes, so letting go of it is included.
    state.PauseTiming();
    entries = CountEntries(*menu);
    // Emptied after each menu so that what one pass left there does not pile up over the run.
    bench.dataTypes.textParses.clear();
    state.ResumeTiming();
  }
  // The count from the last pass, reported beside the time to show how large a menu was built.
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_ContextMenuOfJohn3)->Unit(benchmark::kMillisecond);

}  // namespace
