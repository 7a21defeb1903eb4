// My Library over 5,000 fixture resources with three authors and two
// subjects each, on the recording toolkit: from the opener to the window
// shown with its tree (goal 100 ms or less), and one filter keystroke in its
// field to the refreshed tree (goal 30 ms or less).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/notification_center.h"
#include "platform/property_list.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_outline_view.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/user_defaults.h"
#include "searchui/library/my_library.h"
#include "searchui/library/resource_outline.h"
#include "searchui/outline_records.h"

namespace my_library_bench {

struct MyLibraryFixture {
  MyLibraryFixture() {
    defaults.set(searchui::kPrimaryTitlesOnlyDefault, platform::PropertyValue(true));
    for (int i = 0; i < 5000; ++i) {
      const unsigned spread = static_cast<unsigned>(i) * 2654435761u;
      const std::string letter(1, static_cast<char>('A' + spread % 26));
      std::vector<std::string> authors;
      for (int a = 0; a < 3; ++a) authors.push_back("Author" + std::to_string((i * 7 + a * 131) % 1500));
      std::vector<std::string> subjects;
      for (int s = 0; s < 2; ++s) {
        const int heading = (i * 3 + s * 47) % 300;
        subjects.push_back("Subject " + std::to_string(heading / 10) + "--Part " + std::to_string(heading % 10));
      }
      catalogue.add("LIB:" + std::to_string(i),
                    std::vector<std::string>{letter + "title " + std::to_string(spread % 100000) + " of the Library"},
                    authors, subjects);
    }
  }
  searchui::LibraryWindowServices services() {
    return {toolkit, defaults, center, catalogue, collections, "/icons", nullptr};
  }

  platform::ui::FakeToolkit toolkit;
  platform::NotificationCenter center;
  outline_testing::OutlineCatalogue catalogue;
  outline_testing::OutlineCollections collections;
  platform::UserDefaults defaults{std::filesystem::path("/nonexistent/vestamar-my-library-bench.plist")};
};

// Kept for the run; each benchmark opens the window as at its first opening,
// not in the arrangement another benchmark's window saved (in "All" the
// authors and subjects stand beside the titles).
MyLibraryFixture& Fixture() {
  static MyLibraryFixture fixture;
  fixture.defaults.remove(searchui::kMyLibraryDefault);
  return fixture;
}

void BM_MyLibraryOpen(benchmark::State& state) {
  MyLibraryFixture& fixture = Fixture();
  std::size_t rows = 0;
  for (auto _ : state) {
    searchui::VMyLibraryController library(fixture.services());
    library.displayWindow();
    rows = static_cast<std::size_t>(
        fixture.toolkit.window("myLibraryWindow").fakeControl("outlineView").fakeOutline()->numberOfRows());
    state.PauseTiming();
    fixture.toolkit.clearTrace();
    state.ResumeTiming();
  }
  if (rows != 5000) state.SkipWithError("the window shows the wrong tree");
}
BENCHMARK(BM_MyLibraryOpen)->Unit(benchmark::kMillisecond);

// The user types "author12" into the field, one key at a time, in the
// arrangement of all three; each key refreshes the tree.
void BM_MyLibraryFilterKeystroke(benchmark::State& state) {
  MyLibraryFixture& fixture = Fixture();
  searchui::VMyLibraryController library(fixture.services());
  library.setArrangeBy("All");
  library.changeArrangeBy();
  platform::ui::FakeControl& field = fixture.toolkit.window("myLibraryWindow").fakeControl("searchField");
  const std::string typed = "author12";
  std::size_t keys = 1;
  for (auto _ : state) {
    field.type(typed.substr(0, keys));
    keys = keys == typed.size() ? 1 : keys + 1;
    state.PauseTiming();
    fixture.toolkit.clearTrace();
    state.ResumeTiming();
  }
  field.type(typed);
  if (fixture.toolkit.window("myLibraryWindow").fakeControl("outlineView").fakeOutline()->numberOfRows() == 0)
    state.SkipWithError("nothing matched");
}
BENCHMARK(BM_MyLibraryFilterKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace my_library_bench
