#include "platform/sound_device.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "platform/environment.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// True when a stream socket at path takes a connection.
bool socketAnswers(const fs::path& path) {
  const std::string text = path.string();
  sockaddr_un address{};
  if (text.empty() || text.size() >= sizeof(address.sun_path)) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool answered = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  ::close(fd);
  return answered;
}

// The kernel lists each card as a line starting with its number
// (" 0 [PCH            ]: HDA-Intel ..."); without cards the file says
// "--- no soundcards ---" or does not exist.
bool kernelListsACard(const fs::path& cardList) {
  std::ifstream file(cardList);
  std::string line;
  while (std::getline(file, line)) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos && line[first] >= '0' && line[first] <= '9') return true;
  }
  return false;
}

}  // namespace

SoundPlaces currentSoundPlaces() {
  SoundPlaces places;
  places.pulseServer = environmentValue("PULSE_SERVER");
  if (auto runtime = environmentValue("XDG_RUNTIME_DIR"); runtime && !runtime->empty()) places.runtimeFolder = *runtime;
  return places;
}

std::optional<std::string> whyNoSoundDevice(const SoundPlaces& places) {
  if (places.pulseServer && !places.pulseServer->empty()) {
    std::string server = *places.pulseServer;
    if (server.rfind("unix:", 0) == 0) server.erase(0, 5);
    // A network server answers for itself when the sound library calls it.
    if (server.empty() || server[0] != '/') return std::nullopt;
    if (socketAnswers(server)) return std::nullopt;
  }
  if (places.runtimeFolder) {
    for (const char* socket : {"pulse/native", "pipewire-0"})
      if (socketAnswers(*places.runtimeFolder / socket)) return std::nullopt;
  }
  if (kernelListsACard(places.cardList)) return std::nullopt;
  return std::string("no sound server answers and the kernel lists no sound card");
}

}  // namespace platform
