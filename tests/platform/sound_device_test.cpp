#include "platform/sound_device.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "support/files.h"
#include "support/temp_home.h"

namespace fs = std::filesystem;
using platform::SoundPlaces;
using platform::whyNoSoundDevice;

namespace {

// A Unix socket bound at path; listening (a server that answers) or not (the
// file a crashed server leaves behind).
class SocketFile {
 public:
  SocketFile(const fs::path& path, bool listening) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    fs::create_directories(path.parent_path());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0) << path;
    if (listening) {
      EXPECT_EQ(::listen(fd_, 1), 0);
    }
  }
  ~SocketFile() { ::close(fd_); }
  SocketFile(const SocketFile&) = delete;
  SocketFile& operator=(const SocketFile&) = delete;

 private:
  int fd_;
};

TEST(SoundDevice, AnswersOnlyWhenAServerTakesACallOrTheKernelListsACard) {
  vestamar::test::TempHome home;
  const fs::path runtime = home.root() / "run";
  const fs::path cards = home.root() / "cards";
  const fs::path noCards = home.root() / "no-cards";
  vestamar::test::writeFile(cards, " 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n"
                                   "                      HDA Intel PCH at 0xf7f10000 irq 32\n");
  vestamar::test::writeFile(noCards, "--- no soundcards ---\n");
  SocketFile pulse(runtime / "pulse" / "native", true);
  SocketFile pipewire(home.root() / "pw" / "pipewire-0", true);
  SocketFile stale(home.root() / "stale" / "pulse" / "native", false);
  const fs::path missing = home.root() / "missing";

  struct Case {
    const char* name;
    SoundPlaces places;
    bool answers;
  };
  const Case cases[] = {
      {"nothing at all", {std::nullopt, std::nullopt, missing}, false},
      {"the kernel says no cards", {std::nullopt, std::nullopt, noCards}, false},
      {"a card", {std::nullopt, std::nullopt, cards}, true},
      {"PulseAudio in the runtime folder", {std::nullopt, runtime, noCards}, true},
      {"PipeWire's socket", {std::nullopt, home.root() / "pw", noCards}, true},
      {"a socket nobody listens on", {std::nullopt, home.root() / "stale", noCards}, false},
      {"an empty runtime folder", {std::nullopt, home.root(), missing}, false},
      {"PULSE_SERVER naming the socket", {"unix:" + (runtime / "pulse" / "native").string(), std::nullopt, missing},
       true},
      {"PULSE_SERVER naming a dead socket",
       {(home.root() / "stale" / "pulse" / "native").string(), std::nullopt, missing}, false},
      {"PULSE_SERVER on the network", {"tcp:soundhost:4713", std::nullopt, missing}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto why = whyNoSoundDevice(c.places);
    EXPECT_EQ(!why.has_value(), c.answers);
    if (why) {
      EXPECT_FALSE(why->empty());
    }
  }
}

}  // namespace
