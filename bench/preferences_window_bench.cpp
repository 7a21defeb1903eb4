// The preferences window on GTK: its first opening (the five panes built,
// the installed font families listed, the lists filled, the window shown
// and drawn), goal under 300 ms; and a switch from one pane to another,
// goal under 50 ms. The catalogue, WordLink and the workspaces answer from
// tables the size of a large library. Needs a display; skipped without one.
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/notification_center.h"
#include "platform/ui/gtk/gtk_toolkit.h"
#include "platform/ui/window.h"
#include "platform/user_defaults.h"
#include "platform/view/cairo/cairo_device.h"
#include "shell/preferences/preference_controller.h"
#include "support/temp_home.h"

namespace preferences_bench {

// Answers from made-up lists and ignores changes, so each opening of the window meets the same
// data. The lists are built anew at each call, and that cost is part of the time measured.
class BenchCatalogue final : public shell::PreferenceCatalogue {
 public:
  // The IDs and the titles must have the same length and numbering: BIBLE:7 belongs to "Bible 7".
  // The commentaries below follow the same rule.
  std::vector<std::string> bibleResourceIDs() override { return numbered("BIBLE:", 60); }
  std::vector<std::string> bibleResourceTitles() override { return numbered("Bible ", 60); }
  std::vector<std::string> commentaryResourceIDs() override { return numbered("COMM:", 120); }
  std::vector<std::string> commentaryResourceTitles() override { return numbered("Commentary ", 120); }
  std::vector<std::string> resourcePaths() override { return numbered("/media/library/folder", 8); }
  void addResourcePath(const std::string&) override {}
  void removeResourcePathAtIndex(std::size_t) override {}
  void moveResourcePathUpAtIndex(std::size_t) override {}
  void moveResourcePathDownAtIndex(std::size_t) override {}

 private:
  // Counts from 0, so a prefix with a count of 60 ends in 59.
  static std::vector<std::string> numbered(const std::string& prefix, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(prefix + std::to_string(i));
    return out;
  }
};

// Builds its table once, 40 data types with 30 verbs each, 1200 verbs in all, and hands out a copy
// whenever it is asked. Edits are ignored.
class BenchWordLink final : public shell::PreferenceWordLink {
 public:
  BenchWordLink() {
    for (int type = 0; type < 40; ++type) {
      // The fields are filled by position, so this list has to follow the order in which
      // WordLinkDataType declares them.
      bridge::WordLinkDataType entry{"type" + std::to_string(type),       "", "",
                                     "Data type " + std::to_string(type), {}, {}};
      for (int verb = 0; verb < 30; ++verb)
        entry.defaultVerbs.push_back({"verb" + std::to_string(verb), "Resource " + std::to_string(verb), {}, true});
      // Copies the first five default verbs, so it has to come after the loop that adds them and
      // needs at least five to be there.
      entry.userPromotedVerbs.assign(entry.defaultVerbs.begin(), entry.defaultVerbs.begin() + 5);
      types_.push_back(std::move(entry));
    }
  }
  std::vector<bridge::WordLinkDataType> sortedDataTypes() override { return types_; }
  // This ID is one of the 60 that BenchCatalogue lists, so the default Bible can be found among
  // them.
  std::optional<std::string> defaultBibleResourceID() override { return "BIBLE:3"; }
  void setDefaultBibleResourceID(const std::string&) override {}
  void editVerbs(const std::string&, shell::VerbEdit, std::size_t) override {}

 private:
  std::vector<bridge::WordLinkDataType> types_;
};

class BenchWorkspaces final : public shell::PreferenceWorkspaces {
 public:
  std::vector<std::string> availableWorkspaces() override { return {"Morning", "Study", "Sermon"}; }
  void setDefaultWorkspace(int) override {}
};

// Runs the GTK main loop until nothing is pending, so work that is queued, such as drawing, falls
// inside the measured time. FALSE keeps an iteration from blocking when no event is ready.
void settlePreferences() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

// The window's neighbours on GTK; `toolkit` is null without a display.
struct PreferenceNeighbours {
  // The toolkit is made from the device and the defaults from the home folder, so each has to be
  // declared after what it uses. Destruction runs the other way round, which lets the toolkit go
  // before its device.
  platform::CairoDevice device;
  std::unique_ptr<platform::ui::Toolkit> toolkit =
      platform::ui::initializeGtk() ? platform::ui::makeGtkToolkit(device, "com.vestamar.PreferencesBench") : nullptr;
  vestamar::test::TempHome home;
  // The settings live in the temporary home, so a run neither reads nor changes the user's own
  // preferences.
  platform::UserDefaults defaults{home.root() / "defaults.plist"};
  platform::NotificationCenter center;
  BenchCatalogue catalogue;
  BenchWordLink wordLink;
  BenchWorkspaces workspaces;

  // Dereferences the toolkit, so callers check it for null first. The result points to members of
  // this struct, which therefore has to outlive the controller made from it.
  shell::PreferenceServices services() {
    return {*toolkit, defaults, center, catalogue, wordLink, &workspaces, nullptr, nullptr, {}};
  }
};

void BM_PreferencesFirstOpening(benchmark::State& state) {
  PreferenceNeighbours neighbours;
  if (!neighbours.toolkit) {
    state.SkipWithError("no display");
    return;
  }
  double families = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto preferences = std::make_unique<shell::VPreferenceController>(neighbours.services());
    preferences->showWindow();
    settlePreferences();
    // The time is taken as soon as the window has settled, so counting the families and tearing
    // the window down are not measured.
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    families = static_cast<double>(neighbours.toolkit->fontFamilies().size());
    preferences.reset();
    // Handles the events left by the closed window here, untimed, so they do not fall into the
    // next opening.
    settlePreferences();
  }
  state.counters["families"] = families;
}
// The ten openings share one toolkit and one set of neighbours; only the controller and its window
// are new each time.
BENCHMARK(BM_PreferencesFirstOpening)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PreferencesPaneSwitch(benchmark::State& state) {
  PreferenceNeighbours neighbours;
  if (!neighbours.toolkit) {
    state.SkipWithError("no display");
    return;
  }
  shell::VPreferenceController preferences(neighbours.services());
  // The window is opened and settled before the loop, so the first switch does not include the
  // opening.
  preferences.showWindow();
  settlePreferences();
  const char* panes[] = {shell::kWordLinkPane, shell::kGeneralPane};
  std::size_t next = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    preferences.switchPreferenceView(panes[next]);
    settlePreferences();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    // The index goes 0, 1, 0 and so on, so from the second iteration on each switch leaves the
    // pane the one before it chose. The 40 iterations go 20 times to each pane.
    next = 1 - next;
  }
}
BENCHMARK(BM_PreferencesPaneSwitch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace preferences_bench
