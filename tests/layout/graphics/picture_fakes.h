// A title with pictures, a colour table and a device that reads the test
// pictures, for the picture and style tests and the picture fuzz program.
// Header-only, over the engine and the recording backend.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>
#include <strings.h>

#include "../runs/run_fakes.h"
#include "layout/base/color_table.h"
#include "layout/graphics/hgraph.h"
#include "layout/base/title_pictures.h"
#include "platform/view/recording/recording_device.h"

namespace layout_testing {

// The shared-picture list keeps every picture until the title goes, so a
// test can see uses drop to 0 without the picture being deleted.
class FakePictureTitle : public FakeTitle, public ITitlePictures {
 public:
  struct Entry {
    std::string name;
    std::unique_ptr<CHGraph> picture;
    int uses = 0;
  };

  ITitlePictures* GetPictures() override { return this; }
  input::File* GetChunkFile() override { return chunkFile; }
  CHGraph* FindGraphic(std::string_view name) override {
    ++finds;
    Entry* entry = find(name);
    if (entry == nullptr) return nullptr;
    ++entry->uses;
    return entry->picture.get();
  }
  CHGraph* AddGraphic(std::string_view name, std::unique_ptr<CHGraph> picture) override {
    entries.push_back(Entry{std::string(name), std::move(picture), 1});
    return entries.back().picture.get();
  }
  void ReleaseGraphic(CHGraph* picture) override {
    for (Entry& entry : entries) {
      if (entry.picture.get() == picture) --entry.uses;
    }
  }
  std::uint32_t GetDisplayFlags() override { return displayFlags; }
  void SetDisplayFlags(std::uint32_t flags) override { displayFlags = flags; }

  Entry* find(std::string_view name) {
    for (Entry& entry : entries) {
      if (entry.name.size() == name.size() && strncasecmp(entry.name.c_str(), name.data(), name.size()) == 0)
        return &entry;
    }
    return nullptr;
  }

  input::File* chunkFile = nullptr;
  std::vector<Entry> entries;
  std::uint32_t displayFlags = 0;
  int finds = 0;
};

// Indexes from 1, in the order colours were added.
class FakeColorTable : public IColorTable {
 public:
  int AddColor(COLORREF color) override {
    added.push_back(color);
    const int found = FindColor(color);
    if (found != 0) return found;
    colors.push_back(color);
    return static_cast<int>(colors.size());
  }
  int FindColor(COLORREF color) const override {
    const auto at = std::find(colors.begin(), colors.end(), color);
    return at == colors.end() ? 0 : static_cast<int>(at - colors.begin()) + 1;
  }

  std::vector<COLORREF> colors;
  std::vector<COLORREF> added;  // every call
};

// Reads "IMG <w> <h>" as the recording device does, and "BM <w> <h>" too,
// for streams that are an image file from their first byte.
class PictureDevice : public platform::RecordingDevice {
 public:
  std::unique_ptr<platform::DeviceImage> decodeImage(std::span<const std::byte> bytes) override {
    if (bytes.size() >= 2 && bytes[0] == std::byte{'B'} && bytes[1] == std::byte{'M'}) {
      std::vector<std::byte> renamed{std::byte{'I'}, std::byte{'M'}, std::byte{'G'}};
      renamed.insert(renamed.end(), bytes.begin() + 2, bytes.end());
      return RecordingDevice::decodeImage(renamed);
    }
    return RecordingDevice::decodeImage(bytes);
  }
};

inline std::vector<std::uint8_t> ImageBytes(int width, int height, const char* prefix = "IMG") {
  const std::string text = std::string(prefix) + " " + std::to_string(width) + " " + std::to_string(height);
  return {text.begin(), text.end()};
}

}  // namespace layout_testing
