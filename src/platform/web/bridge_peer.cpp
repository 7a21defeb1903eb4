/*
 * Sets up both ends of a Unix socket connection and checks who is on the other side. A Listener
 * makes a fresh folder, binds its socket in it and accepts peers with its own effective user id.
 * connectToProgram() opens the other end, after the same privateFolderFault() check that the
 * listener ran on its folder. makeToken() and sameToken() serve the proof by token, which accept()
 * does not make.
 */
#include "platform/web/bridge_peer.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace web::bridge {
namespace {

constexpr const char* kSocketName = "bridge";

// Reads errno when called, so it has to come before clean-up such as ::close, which may overwrite
// it.
std::string systemError(const std::string& what) { return what + " (" + std::strerror(errno) + ")"; }

bool fillAddress(const std::filesystem::path& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  const std::string text = path.string();
  // A text as long as sun_path is refused as well, because the ending zero byte must fit.
  if (text.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return true;
}

}  // namespace

std::string makeToken() {
  unsigned char bits[16];
  std::size_t got = 0;
  while (got < sizeof bits) {
    // getrandom() may give fewer bytes than asked; the loop goes on behind those it has.
    const ssize_t now = ::getrandom(bits + got, sizeof bits - got, 0);
    if (now < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(systemError("cannot get random bits for the page bridge"));
    }
    got += static_cast<std::size_t>(now);
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string token;
  for (unsigned char bit : bits) {
    // High half first: the byte 0xa7 becomes "a7".
    token.push_back(kDigits[bit >> 4]);
    token.push_back(kDigits[bit & 15]);
  }
  return token;
}

bool sameToken(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char differ = 0;
  for (std::size_t i = 0; i < a.size(); ++i) differ |= static_cast<unsigned char>(a[i] ^ b[i]);
  return differ == 0;
}

std::string privateFolderFault(const std::filesystem::path& folder) {
  struct stat status {};
  // lstat() does not follow a link, so a link put in the folder's place fails the next check.
  if (::lstat(folder.c_str(), &status) != 0) return systemError("cannot look at " + folder.string());
  if (!S_ISDIR(status.st_mode)) return folder.string() + " is not a folder";
  if (status.st_uid != ::geteuid()) return folder.string() + " belongs to another user";
  // The mask takes in the setuid, setgid and sticky bits, so 02700 is refused like 0750.
  if ((status.st_mode & 07777) != 0700) return folder.string() + " is open to other users";
  return {};
}

int connectToProgram(const std::filesystem::path& socketPath, std::string& error) {
  if (std::string fault = privateFolderFault(socketPath.parent_path()); !fault.empty()) {
    error = fault;
    return -1;
  }
  sockaddr_un address;
  if (!fillAddress(socketPath, address)) {
    error = "socket path too long";
    return -1;
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = systemError("cannot make a socket");
    return -1;
  }
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    error = systemError("cannot connect to " + socketPath.string());
    ::close(fd);
    return -1;
  }
  return fd;
}

// A constructor that throws gets no destructor call, so each failure after mkdtemp() removes by
// hand what was made so far.
Listener::Listener(const std::filesystem::path& runtimeFolder, const std::filesystem::path& fallbackParent) {
  std::filesystem::path parent = runtimeFolder;
  if (parent.empty()) {
    parent = fallbackParent;
    std::error_code ignored;
    std::filesystem::create_directories(parent, ignored);
  }
  std::string pattern = (parent / "vestamar-bridge-XXXXXX").string();
  // mkdtemp() writes the chosen name over the X's in place, so pattern then holds the real path.
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error(systemError("cannot make a folder in " + parent.string()));
  folder_ = pattern;
  if (std::string fault = privateFolderFault(folder_); !fault.empty()) {
    ::rmdir(folder_.c_str());
    throw std::runtime_error(fault);
  }
  socketPath_ = folder_ / kSocketName;
  sockaddr_un address;
  // Non-blocking, so that accept() returns at once when no peer waits.
  fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd_ < 0 || !fillAddress(socketPath_, address) ||
      ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd_, 8) != 0) {
    const std::string reason = systemError("cannot listen on " + socketPath_.string());
    if (fd_ >= 0) ::close(fd_);
    ::unlink(socketPath_.c_str());
    ::rmdir(folder_.c_str());
    throw std::runtime_error(reason);
  }
}

Listener::~Listener() {
  ::close(fd_);
  ::unlink(socketPath_.c_str());
  ::rmdir(folder_.c_str());
}

int Listener::accept(std::string& refusal) {
  const int peer = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
  // refusal stays untouched here, which lets the caller tell "nobody waits" from "turned away".
  if (peer < 0) return -1;
  ucred credentials{};
  socklen_t size = sizeof credentials;
  if (::getsockopt(peer, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || credentials.uid != ::geteuid()) {
    refusal = "refused a bridge peer of user " + std::to_string(credentials.uid);
    ::close(peer);
    return -1;
  }
  return peer;
}

}  // namespace web::bridge
