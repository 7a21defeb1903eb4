// Who may talk on the page bridge. The program listens on a socket in a
// folder only its user can enter; it accepts a peer of its own user id
// (SO_PEERCRED) whose first frame is HELLO with the token the program handed
// to its web process. The token is 128 random bits and is never logged.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace web::bridge {

// 128 bits from getrandom(2), as 32 lower-case hex digits.
std::string makeToken();
// Compares in time independent of where the texts differ.
bool sameToken(std::string_view a, std::string_view b);

// Empty when `folder` is a real folder (no link) of this user with mode
// 0700, else what is wrong with it.
std::string privateFolderFault(const std::filesystem::path& folder);

// Connects to the program's socket after checking its folder; -1 with
// `error` set when either fails. For the web process.
int connectToProgram(const std::filesystem::path& socketPath, std::string& error);

// The program's listening socket in a new private folder: under
// `runtimeFolder` ($XDG_RUNTIME_DIR) when given, else under `fallbackParent`
// (made 0700 first); never a fixed name. Removed with the listener.
class Listener {
 public:
  Listener(const std::filesystem::path& runtimeFolder, const std::filesystem::path& fallbackParent);
  ~Listener();
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  int fd() const { return fd_; }
  const std::filesystem::path& socketPath() const { return socketPath_; }

  // A waiting peer's descriptor, or -1: none waits, or the peer is not of
  // this user (then `refusal` says so and the peer is gone).
  int accept(std::string& refusal);

 private:
  int fd_ = -1;
  std::filesystem::path folder_;
  std::filesystem::path socketPath_;
};

}  // namespace web::bridge
