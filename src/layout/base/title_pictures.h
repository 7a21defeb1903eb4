// What picture runs need of their title: its chunk file (pictures stored in
// its bag), its list of shared pictures and its display flag word. The
// title implements this; the picture tests and fuzz programs use a fake.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

class CHGraph;

namespace input {
class File;
}

class ITitlePictures {
 public:
  // Display flag: pictures sized by a twips height set kTwipsHeightPictures
  // while kWatchTwipsHeights is set.
  static constexpr std::uint32_t kWatchTwipsHeights = 0x10;
  static constexpr std::uint32_t kTwipsHeightPictures = 0x80;

  virtual ~ITitlePictures() = default;

  // The title's chunk file while it is open, else null.
  virtual input::File* GetChunkFile() = 0;
  // The shared picture of the name (case ignored) with one more use; null
  // when the list has none.
  virtual CHGraph* FindGraphic(std::string_view name) = 0;
  // Adds a picture under the name; the list owns it, with the one use of
  // the caller. Answers the picture.
  virtual CHGraph* AddGraphic(std::string_view name, std::unique_ptr<CHGraph> picture) = 0;
  // Gives back one use of a shared picture.
  virtual void ReleaseGraphic(CHGraph* picture) = 0;
  virtual std::uint32_t GetDisplayFlags() = 0;
  virtual void SetDisplayFlags(std::uint32_t flags) = 0;
};
