// The program over the sample library (the whole KJV, the WEB, both
// Strong's dictionaries), as a reader starts it:
// - its start to the first window with the KJV, headless (the window drawn
//   into an image) and on screen (the window's first drawing). Goal: half a
//   second;
// - its resident size on screen with the KJV window alone, with the KJV, the
//   WEB and both dictionaries open, and after the last three are closed
//   again as a window manager's close button closes them. Goals: under
//   150 MB with all four open, and closing the three gives back what opening
//   them took.
// On screen needs a display and a session bus (see program_on_screen.h).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "program_on_screen.h"
#include "swordimport/sample_modules.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Opened {
  const char* module;
  const char* command;
};

// The windows a run opens, the KJV's first.
constexpr Opened kWindows[] = {
    {"KJV", "jump|res=SAMPLE:KJV|ref=bible.66.8.28"},
    {"WEB", "jump|res=SAMPLE:WEB|ref=bible.66.8.28"},
    {"StrongsGreek", "jump|res=SAMPLE:StrongsGreek|ref=strongs+g.25"},
    {"StrongsHebrew", "jump|res=SAMPLE:StrongsHebrew|ref=strongs+h.430"},
};

const std::vector<std::string> kOpenTheKjv{"--exec", kWindows[0].command};

// The sample library; nothing, the run skipped, when it could not be made.
const program_on_screen::SampleLibrary* Library(benchmark::State& state) {
  const program_on_screen::SampleLibrary& library = program_on_screen::SharedSampleLibrary();
  if (library.failure.empty()) return &library;
  state.SkipWithError(library.failure.c_str());
  return nullptr;
}

// The same, and nothing without a display for `screen`.
const program_on_screen::SampleLibrary* LibraryOnScreen(benchmark::State& state,
                                                        const program_on_screen::ScreenWatch& screen) {
  const program_on_screen::SampleLibrary* library = Library(state);
  if (library != nullptr && !screen.opened()) {
    state.SkipWithError("no display (or no DAMAGE extension)");
    return nullptr;
  }
  return library;
}

// Headless, the KJV window's engine view written as a picture at the end
// (so laid out and drawn).
void BM_ProgramStartsHeadlessToTheKjvWindow(benchmark::State& state) {
  const program_on_screen::SampleLibrary* library = Library(state);
  if (library == nullptr) return;
  program_on_screen::Program program(library->root);
  const fs::path views = program.home() / "views";
  std::vector<std::string> arguments{"--headless", "--views", views.string()};
  arguments.insert(arguments.end(), kOpenTheKjv.begin(), kOpenTheKjv.end());
  for (auto _ : state) {
    if (!program.start(arguments) || program.wait() != 0) {
      state.SkipWithError(("vestamar --headless failed: " + program.lastOutput()).c_str());
      break;
    }
  }
  if (!fs::exists(views) || fs::is_empty(views)) state.SkipWithError("the KJV window was not drawn");
}
BENCHMARK(BM_ProgramStartsHeadlessToTheKjvWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// On screen: from starting the process to the KJV window's first drawing;
// the counter `mapped_ms` is the time to the window's mapping. Needs a
// display and a session bus (see program_on_screen.h).
void BM_ProgramStartsOnScreenToTheKjvWindow(benchmark::State& state) {
  program_on_screen::ScreenWatch screen;
  const program_on_screen::SampleLibrary* library = LibraryOnScreen(state, screen);
  if (library == nullptr) return;
  const std::string title = vestamar::swordimport::FindSampleModule("KJV")->title;
  program_on_screen::Program program(library->root);
  double mapped = 0;
  for (auto _ : state) {
    screen.forget();
    const auto started = program_on_screen::ScreenWatch::Clock::now();
    if (!program.start(kOpenTheKjv)) {
      state.SkipWithError("cannot start vestamar");
      break;
    }
    const auto shown = screen.waitDrawn(title, std::chrono::seconds(30));
    const int status = program.stop();
    if (!shown) {
      state.SkipWithError(("the KJV window was not drawn: " + program.lastOutput()).c_str());
      break;
    }
    if (status != 0) {
      state.SkipWithError("vestamar did not end normally");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(shown->drawn - started).count());
    mapped += std::chrono::duration<double, std::milli>(shown->mapped - started).count();
  }
  state.counters["mapped_ms"] = benchmark::Counter(mapped, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ProgramStartsOnScreenToTheKjvWindow)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseManualTime();

std::string TitleOf(const char* module) { return vestamar::swordimport::FindSampleModule(module)->title; }

// Lets the program finish what it does after drawing (idle work, freed
// pages) before its size is read.
long SettledKilobytes(const program_on_screen::Program& program) {
  std::this_thread::sleep_for(1500ms);
  return program.residentKilobytes();
}

// Starts the program with the first `count` windows and waits until each is
// drawn; an error text, or empty.
std::string StartWith(program_on_screen::Program& program, program_on_screen::ScreenWatch& screen, int count) {
  std::vector<std::string> arguments;
  for (int index = 0; index < count; ++index) {
    arguments.push_back("--exec");
    arguments.push_back(kWindows[index].command);
  }
  screen.forget();
  if (!program.start(arguments)) return "cannot start vestamar";
  for (int index = 0; index < count; ++index) {
    if (!screen.waitDrawn(TitleOf(kWindows[index].module), 60s))
      return std::string("the window of ") + kWindows[index].module + " was not drawn";
  }
  return {};
}

// The time is the whole run's.
void BM_ProgramResidentWithTheSampleLibraryOpen(benchmark::State& state) {
  program_on_screen::ScreenWatch screen;
  const program_on_screen::SampleLibrary* library = LibraryOnScreen(state, screen);
  if (library == nullptr) return;
  program_on_screen::Program program(library->root);
  double alone = 0, open = 0, closed = 0;
  for (auto _ : state) {
    std::string failure = StartWith(program, screen, 1);
    if (failure.empty()) alone = static_cast<double>(SettledKilobytes(program));
    program.stop();
    if (failure.empty()) failure = StartWith(program, screen, 4);
    if (failure.empty()) {
      open = static_cast<double>(SettledKilobytes(program));
      for (int index = 1; index < 4 && failure.empty(); ++index) {
        if (!screen.close(TitleOf(kWindows[index].module), 30s))
          failure = std::string("the window of ") + kWindows[index].module + " did not close";
      }
    }
    if (failure.empty()) closed = static_cast<double>(SettledKilobytes(program));
    if (failure.empty() && closed == 0) failure = "vestamar ended when the three windows closed";
    program.stop();
    if (!failure.empty()) {
      state.SkipWithError((failure + ": " + program.lastOutput()).c_str());
      return;
    }
  }
  state.counters["kjv_alone_MB"] = alone / 1024;
  state.counters["four_open_MB"] = open / 1024;
  state.counters["after_closing_MB"] = closed / 1024;
  state.counters["taken_MB"] = (open - alone) / 1024;
  state.counters["given_back_MB"] = (open - closed) / 1024;
}
BENCHMARK(BM_ProgramResidentWithTheSampleLibraryOpen)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
