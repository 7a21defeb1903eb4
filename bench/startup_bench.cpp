// The program's start: from process start to "Application has finished
// starting up." with the shipped system data and an empty library, run
// headless (the toolkit's own start-up is not ours to measure).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Each iteration spawns the program as a child process and waits for it to exit, so the measured
// time runs from the spawn to the collected exit status. A scratch home directory, a plist and a
// copied environment are prepared before the loop and shared by its iterations. After the loop the
// log decides whether the run counts, and then the directory is removed.
extern char** environ;

namespace {

namespace fs = std::filesystem;

void BM_ProgramStartsHeadless(benchmark::State& state) {
  // The process id keeps two benchmark processes apart; calls within one process share the path,
  // so it is removed at the end.
  const fs::path home = fs::temp_directory_path() / ("vestamar-startup-bench-" + std::to_string(getpid()));
  fs::create_directories(home / "config");
  // Logging on, so that the run ends only after the line is written.
  std::ofstream(home / "config" / "defaults.plist")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
         "<key>LoggingEnabled</key><string>YES</string></dict></plist>\n";
  std::vector<std::string> variables;
  for (char** at = environ; *at != nullptr; ++at) variables.emplace_back(*at);
  for (const char* name : {"VESTAMAR_CONFIG=config", "VESTAMAR_LOG=log", "VESTAMAR_CACHE=cache",
                           "VESTAMAR_DATA=data", "XDG_DATA_HOME=data"}) {
    const std::string text = name;
    const std::size_t equals = text.find('=');
    // A relative value becomes a path under home: "VESTAMAR_LOG=log" is cut after the '=' at index
    // 12 and ends in home/log.
    variables.push_back(text.substr(0, equals + 1) + (home / text.substr(equals + 1)).string());
  }
  std::vector<char*> envp;
  // envp points into the strings of variables, so nothing may be added to variables from here on.
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  std::string program = VESTAMAR_PROGRAM;
  std::string headless = "--headless";
  char* argv[] = {program.data(), headless.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) {
      state.SkipWithError("cannot start vestamar");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("vestamar --headless failed");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  std::ifstream log(home / "log" / "VestamarZKT.log");
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  if (text.find("Application has finished starting up.") == std::string::npos) {
    state.SkipWithError("start-up did not finish");
  }
  fs::remove_all(home);
}
// The work is done in the child, so this process's own CPU time would say little; wall time is
// what counts.
BENCHMARK(BM_ProgramStartsHeadless)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
