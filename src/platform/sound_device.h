// Whether anything would play a sound: a sound server that takes a
// connection (PulseAudio, or PipeWire's PulseAudio socket) or a sound card
// the kernel lists. Asked before a sound is played, so that a machine
// without sound (a container, a server, Xvfb) stays quiet instead of having
// the sound library print its failures to the terminal.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

struct SoundPlaces {
  // $PULSE_SERVER: "unix:/path", a bare path, or a network address (which
  // counts as answering: only the server can tell).
  std::optional<std::string> pulseServer;
  // $XDG_RUNTIME_DIR, where "pulse/native" and "pipewire-0" are.
  std::optional<std::filesystem::path> runtimeFolder;
  // The kernel's list of sound cards ("/proc/asound/cards").
  std::filesystem::path cardList = "/proc/asound/cards";
};

// The places of this process (its environment and /proc).
SoundPlaces currentSoundPlaces();

// Empty when a sound device answers; otherwise why none does, for the log.
std::optional<std::string> whyNoSoundDevice(const SoundPlaces& places);

}  // namespace platform
