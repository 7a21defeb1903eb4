#include "kjvimport/sword_export.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "kjvimport/kjv_text.h"

extern char** environ;

namespace fs = std::filesystem;

namespace vestamar::kjvimport {
namespace {

// A configuration file is a few kilobytes; anything far larger is not one.
constexpr std::uintmax_t kMaxConfigurationBytes = 1 << 20;
// How much of the exporter's standard error a failure message carries.
constexpr std::size_t kStderrTail = 2048;

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// The module a configuration describes when it carries the abbreviation:
// its section name, or nothing.
std::optional<std::string> ModuleNamed(const fs::path& config, std::string_view abbreviation) {
  std::error_code error;
  const auto size = fs::file_size(config, error);
  if (error || size > kMaxConfigurationBytes) return std::nullopt;
  std::ifstream in(config, std::ios::binary);
  std::string section;
  std::string line;
  while (std::getline(in, line)) {
    const std::string_view text = Trim(line);
    if (text.empty() || text.front() == '#') continue;
    if (text.front() == '[') {
      // One module per file: a second section starts another description.
      if (!section.empty()) break;
      if (text.back() != ']' || text.size() < 3) return std::nullopt;
      section = std::string(text.substr(1, text.size() - 2));
      if (section == abbreviation) return section;
      continue;
    }
    const auto equals = text.find('=');
    if (!section.empty() && equals != std::string_view::npos && Trim(text.substr(0, equals)) == "Abbreviation" &&
        Trim(text.substr(equals + 1)) == abbreviation)
      return section;
  }
  return std::nullopt;
}

class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~FileDescriptor() { Close(); }
  int get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  FileDescriptor read;
  FileDescriptor write;
};

Pipe MakePipe() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) throw ImportError(std::string("cannot make a pipe: ") + std::strerror(errno));
  Pipe pipe;
  pipe.read = FileDescriptor(fds[0]);
  pipe.write = FileDescriptor(fds[1]);
  return pipe;
}

class SpawnActions {
 public:
  SpawnActions() { posix_spawn_file_actions_init(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// The child's environment: ours, with SWORD_PATH set to the module's root so
// the exporter finds the module that was looked up and no other.
std::vector<std::string> ChildEnvironment(const fs::path& root) {
  std::vector<std::string> variables;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    if (root.empty() || std::strncmp(*entry, "SWORD_PATH=", 11) != 0) variables.emplace_back(*entry);
  }
  if (!root.empty()) variables.push_back("SWORD_PATH=" + root.string());
  return variables;
}

std::vector<char*> PointerArray(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (auto& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

std::string ExitDescription(int status) {
  if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("was killed by signal ") + std::to_string(WTERMSIG(status));
  return "stopped";
}

int WaitFor(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

}  // namespace

std::optional<fs::path> FindProgram(std::string_view name) {
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr ? path : "/usr/bin:/bin";
  while (true) {
    const std::size_t colon = std::min(folders.find(':'), folders.size());
    const fs::path candidate = fs::path(folders.substr(0, colon).empty() ? "." : folders.substr(0, colon)) / name;
    if (::access(candidate.c_str(), X_OK) == 0 && !fs::is_directory(candidate)) return candidate;
    if (colon == folders.size()) return std::nullopt;
    folders.remove_prefix(colon + 1);
  }
}

SwordModule FindSwordModule(const fs::path& root, std::string_view abbreviation, std::string_view package) {
  const fs::path folder = root / "mods.d";
  std::error_code error;
  std::vector<fs::path> configs;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->path().extension() == ".conf") configs.push_back(it->path());
  }
  // Directory order is arbitrary; the first by name wins, every time.
  std::sort(configs.begin(), configs.end());
  for (const auto& config : configs) {
    if (auto name = ModuleNamed(config, abbreviation)) return SwordModule{root, *name};
  }
  throw ImportError("no SWORD module " + std::string(abbreviation) + " in " + folder.string() +
                    " (install the Debian package " + std::string(package) + ")");
}

std::string ExportOsis(const SwordModule& module, const ExportOptions& options) {
  return RunForOutput({options.program, module.name}, module.root, options.limit,
                      "install the Debian package libsword-utils");
}

std::string RunForOutput(const std::vector<std::string>& command, const fs::path& swordRoot, std::size_t limit,
                         std::string_view missingHint) {
  if (command.empty()) throw ImportError("no program to run");
  Pipe out = MakePipe();
  Pipe err = MakePipe();
  SpawnActions actions;
  posix_spawn_file_actions_adddup2(actions.get(), out.write.get(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(actions.get(), err.write.get(), STDERR_FILENO);
  posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);

  std::vector<std::string> arguments = command;
  std::vector<std::string> environment = ChildEnvironment(swordRoot);
  std::vector<char*> argv = PointerArray(arguments);
  std::vector<char*> envp = PointerArray(environment);
  pid_t child = 0;
  if (const int failed =
          ::posix_spawnp(&child, command.front().c_str(), actions.get(), nullptr, argv.data(), envp.data());
      failed != 0) {
    throw ImportError("cannot run " + command.front() + ": " + std::strerror(failed) +
                      (missingHint.empty() ? std::string() : " (" + std::string(missingHint) + ")"));
  }
  out.write.Close();
  err.write.Close();

  std::string output;
  std::string errors;
  bool overflow = false;
  pollfd fds[2] = {{out.read.get(), POLLIN, 0}, {err.read.get(), POLLIN, 0}};
  int open = 2;
  char buffer[65536];
  while (open > 0 && !overflow) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        fds[i].fd = -1;  // poll skips negative descriptors
        --open;
        continue;
      }
      if (i == 0) {
        if (output.size() + static_cast<std::size_t>(n) > limit) {
          overflow = true;
          break;
        }
        output.append(buffer, static_cast<std::size_t>(n));
      } else {
        errors.append(buffer, static_cast<std::size_t>(n));
        if (errors.size() > 2 * kStderrTail) errors.erase(0, errors.size() - kStderrTail);
      }
    }
  }
  if (overflow) ::kill(child, SIGKILL);
  out.read.Close();
  err.read.Close();
  const int status = WaitFor(child);

  std::string what;
  for (const std::string& argument : command) what += (what.empty() ? "" : " ") + argument;
  if (overflow) throw ImportError(what + " wrote more than " + std::to_string(limit) + " bytes");
  if (status < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    if (errors.size() > kStderrTail) errors.erase(0, errors.size() - kStderrTail);
    const std::string_view tail = Trim(errors);
    throw ImportError(what + " " + (status < 0 ? std::string("could not be waited for") : ExitDescription(status)) +
                      (tail.empty() ? "" : ": " + std::string(tail.substr(tail.rfind('\n') + 1))));
  }
  return output;
}

std::size_t RepairDivineNameMarkers(std::string& osis) {
  static constexpr std::pair<std::string_view, std::string_view> kMarkers[] = {{"\\nd ", "<divineName>"},
                                                                               {"\\+nd*", "</divineName>"}};
  if (osis.find('\\') == std::string::npos) return 0;
  std::string repaired;
  repaired.reserve(osis.size() + osis.size() / 64);
  std::size_t replaced = 0;
  std::size_t at = 0;
  while (at < osis.size()) {
    const std::size_t slash = std::min(osis.find('\\', at), osis.size());
    repaired.append(osis, at, slash - at);
    if (slash == osis.size()) break;
    at = slash + 1;
    bool matched = false;
    for (const auto& [marker, tag] : kMarkers) {
      if (std::string_view(osis).substr(slash, marker.size()) == marker) {
        repaired += tag;
        at = slash + marker.size();
        ++replaced;
        matched = true;
        break;
      }
    }
    if (!matched) repaired += '\\';
  }
  osis = std::move(repaired);
  return replaced;
}

std::size_t VerseElementsToMilestones(std::string& osis) {
  constexpr std::string_view kOpen = "<verse";
  constexpr std::string_view kClose = "</verse>";
  constexpr std::string_view kIdAttribute = "osisID=\"";
  std::string rewritten;
  rewritten.reserve(osis.size() + osis.size() / 16);
  std::string open;  // the id of the verse element open, empty when none
  std::size_t count = 0;
  std::size_t at = 0;
  while (at < osis.size()) {
    const std::size_t tag = std::min(osis.find('<', at), osis.size());
    rewritten.append(osis, at, tag - at);
    if (tag == osis.size()) break;
    const std::string_view rest = std::string_view(osis).substr(tag);
    const std::size_t end = rest.find('>');
    if (end == std::string_view::npos) {
      rewritten.append(rest);
      break;
    }
    const std::string_view text = rest.substr(0, end + 1);
    at = tag + end + 1;
    if (text == kClose && !open.empty()) {
      rewritten += "<verse eID=\"" + open + "\"/>";
      open.clear();
      ++count;
      continue;
    }
    const bool verseStart = text.starts_with(kOpen) && text.size() > kOpen.size() + 1 &&
                            (text[kOpen.size()] == ' ' || text[kOpen.size()] == '\t' ||
                             text[kOpen.size()] == '\n' || text[kOpen.size()] == '\r') &&
                            text[text.size() - 2] != '/';
    const std::size_t id = text.find(kIdAttribute);
    if (verseStart && open.empty() && id != std::string_view::npos) {
      const std::size_t first = id + kIdAttribute.size();
      const std::size_t last = text.find('"', first);
      if (last != std::string_view::npos && last > first) {
        open = std::string(text.substr(first, last - first));
        rewritten += "<verse sID=\"" + open + "\" osisID=\"" + open + "\"/>";
        continue;
      }
    }
    rewritten.append(text);
  }
  osis = std::move(rewritten);
  return count;
}

}  // namespace vestamar::kjvimport
