// Saved workspaces: saving two Bible windows' entries through the
// controller, and a workspace of the KJV and the WEB restored at start-up
// with both windows drawn, in the program run headless over the imported
// excerpts. Its twin starts the same program with no workspace: the
// difference is what restoring costs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/notification_center.h"
#include "platform/ui/menu_model.h"
#include "platform/user_defaults.h"
#include "shell/menus/main_menu_model.h"
#include "shell/workspace_fakes.h"
#include "shell/workspaces/workspace_controller.h"
#include "shell/workspaces/workspace_file.h"
#include "support/temp_home.h"
#include "swordimport/sample_datatypes.h"
#include "swordimport/sample_import.h"
#include "swordimport/sample_modules.h"

// POSIX leaves this variable for the program itself to declare; HeadlessProfile copies the
// inherited environment from it for the child process.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Builds one window's entry with every value as text, numbers and yes/no flags included. The two
// windows differ only in resource and originX: at 600 wide, the KJV from 20 spans 20 to 620 and
// the WEB from 660 spans 660 to 1260, so they stand side by side without overlap on a 1280-wide
// screen.
frontend::WorkspaceProperties BibleEntry(const std::string& resource, const char* originX) {
  return {{"Type", "resource"},
          {"LinkCommand", "jump|res=" + resource + "|ref=bible.66.8.28"},
          {"LinkSetKey", "A"},
          {"ActiveIndexSetKey", "bible"},
          {"OriginX", originX},
          {"OriginY", "100"},
          {"Width", "600"},
          {"Height", "700"},
          {"Miniaturized", "no"},
          {"Zoomed", "no"}};
}

// Times only saveWorkspace; the fakes, the menu model and the two open windows are set up once,
// before the loop.
void BM_WorkspaceSaveOfTwoBibleWindows(benchmark::State& state) {
  vestamar::test::TempHome home;
  platform::ui::FakeToolkit toolkit;
  toolkit.setScreens({{{0, 0, 1280, 1024}, {0, 40, 1280, 960}}});
  platform::UserDefaults defaults(home.root() / "defaults.plist");
  platform::NotificationCenter notifications;
  platform::ui::MenuModel menus;
  shell::buildMainMenuModel(menus, {});
  vestamar::test::FakeWorkspaceWindows windows(toolkit);
  // The list runs from the front window to the back one, so the WEB is in front. The restored
  // workspace in HeadlessProfile lists its entries in the same order.
  windows.openFrontToBack({{"WEB", BibleEntry("SAMPLE:WEB", "660")}, {"KJV", BibleEntry("SAMPLE:KJV", "20")}});
  shell::VWorkspaceController controller(
      {toolkit, defaults, notifications, windows, home.root() / "Workspaces", &menus});
  for (auto _ : state) {
    if (!controller.saveWorkspace("Romans study")) {
      state.SkipWithError("the workspace was not saved");
      // SkipWithError only marks the run as failed; the loop has to be left explicitly.
      break;
    }
    // Deleting off the clock lets each timed save begin with the workspace of the previous
    // iteration already deleted.
    state.PauseTiming();
    controller.deleteWorkspace("Romans study");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WorkspaceSaveOfTwoBibleWindows)->Unit(benchmark::kMillisecond);

// A profile over the sample KJV and WEB; with `workspace`, start-up
// restores a workspace of both windows.
class HeadlessProfile {
 public:
  // Lays out a complete home before any run: the imported library, the defaults and, when asked
  // for, the workspace file. It then builds the child's environment, which points at these
  // folders. All of this happens once per profile, so repeated runs share the same files.
  explicit HeadlessProfile(bool workspace) {
    const fs::path library = home_.root() / "library";
    std::ostringstream log;
    // Each pair is a module name and its export, relative to the benchmark data folder; the KJV,
    // for example, is imported into library/Resources/KJV.qelhvr.
    for (const auto& [module, exported] : {std::pair{"KJV", "kjv/excerpt.osis.xml"},
                                           std::pair{"WEB", "sword/web_excerpt.osis.xml"}}) {
      vestamar::swordimport::SampleImportOptions options;
      options.exportFile = fs::path(VESTAMAR_BENCH_DATA_DIR) / exported;
      vestamar::swordimport::ImportSample(*vestamar::swordimport::FindSampleModule(module),
                                          library / "Resources" / (std::string(module) + ".qelhvr"), options, log);
    }
    vestamar::swordimport::WriteSampleDataTypes(library, log);
    // An ofstream does not create missing folders, so config, and data/Workspaces below, must
    // exist before their files are opened.
    fs::create_directories(home_.root() / "config");
    // This stream closes when the constructor returns, so the whole property list is on disk
    // before run() can start the program.
    std::ofstream defaults(home_.root() / "config" / "defaults.plist");
    defaults << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                "<key>LoggingEnabled</key><string>YES</string>";
    if (workspace) {
      fs::create_directories(home_.root() / "data" / "Workspaces");
      // The temporary stream is closed at the end of this statement. The file's name without its
      // extension must match the DefaultWorkspace value written below.
      std::ofstream(home_.root() / "data" / "Workspaces" / "Romans study.qelmwk")
          << shell::workspaceFileText({BibleEntry("SAMPLE:WEB", "660"), BibleEntry("SAMPLE:KJV", "20")});
      defaults << "<key>StartupAction</key><string>Load Workspace:</string>"
                  "<key>DefaultWorkspace</key><string>Romans study</string>";
    } else {
      defaults << "<key>StartupAction</key><string>Nothing</string>";
    }
    defaults << "</dict></plist>\n";
    for (char** at = environ; *at != nullptr; ++at) variables_.emplace_back(*at);
    // Two names are easily mixed up: VESTAMAR_USER_DATA points at data, where the workspace was
    // written, and VESTAMAR_DATA at library, where the modules were imported.
    for (const auto& [name, folder] : {std::pair{"VESTAMAR_CONFIG", "config"}, std::pair{"VESTAMAR_LOG", "log"},
                                       std::pair{"VESTAMAR_CACHE", "cache"}, std::pair{"VESTAMAR_USER_DATA", "data"},
                                       std::pair{"VESTAMAR_DATA", "library"}})
      variables_.push_back(std::string(name) + "=" + (home_.root() / folder).string());
  }

  // Runs the program headless, its engine views written (so drawn); false
  // when it failed.
  bool run() {
    // These pointers refer into the strings of variables_, which must not change until the spawn
    // has returned. The null entry marks the end of the list.
    std::vector<char*> envp;
    for (std::string& variable : variables_) envp.push_back(variable.data());
    envp.push_back(nullptr);
    // posix_spawn takes arguments as pointers to non-const char, so each one is held in a local
    // string that outlives the call.
    std::string program = VESTAMAR_PROGRAM;
    std::string headless = "--headless", views = "--views", folder = (home_.root() / "views").string();
    char* argv[] = {program.data(), headless.data(), views.data(), folder.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string trace = this->trace().string();
    // Standard output becomes the trace that views() reads. O_TRUNC empties it at each run, so
    // lines from earlier runs are not counted.
    posix_spawn_file_actions_addopen(&actions, 1, trace.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawn returns 0 on success and an error number otherwise. It takes the program as a
    // path and does not search PATH.
    const bool started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // Waiting makes the timed span cover the program's whole life, and reaps the child so that
    // repeated runs leave no zombies.
    if (started) waitpid(pid, &status, 0);
    // A program ended by a signal counts as failed too, since WIFEXITED is then false.
    return started && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  // How many engine views the last run wrote.
  int views() const {
    // Counts the trace lines that begin with "view written "; searching backwards from position 0
    // can match only at the start of a line. A trace that cannot be opened gives 0.
    std::ifstream in(trace());
    int count = 0;
    for (std::string line; std::getline(in, line);) count += line.rfind("view written ", 0) == 0 ? 1 : 0;
    return count;
  }

 private:
  // The headless program's trace of what its windows did.
  fs::path trace() const { return home_.root() / "trace.txt"; }

  vestamar::test::TempHome home_;
  std::vector<std::string> variables_;
};

// Builds the profile before the loop, so importing the modules is not timed; an iteration is one
// full run of the program, from spawn to exit. Both benchmarks go through here and differ only in
// the flag.
void RunHeadless(benchmark::State& state, bool workspace) {
  HeadlessProfile profile(workspace);
  for (auto _ : state) {
    if (!profile.run()) {
      state.SkipWithError("vestamar --headless failed");
      return;
    }
  }
  state.counters["views"] = profile.views();
  // The workspace holds two windows, so fewer than two written views means the restore was not
  // really measured, even though the program exited with 0.
  if (workspace && profile.views() < 2) state.SkipWithError("the workspace's windows were not drawn");
}

void BM_WorkspaceRestoredAtStartupHeadless(benchmark::State& state) { RunHeadless(state, true); }
void BM_WorkspaceTwinStartupWithoutWorkspace(benchmark::State& state) { RunHeadless(state, false); }
// The twin below uses the same unit and minimum time, which keeps the two results comparable.
BENCHMARK(BM_WorkspaceRestoredAtStartupHeadless)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WorkspaceTwinStartupWithoutWorkspace)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
