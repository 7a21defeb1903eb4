// A small library for the URL schemes' tests, fuzz program and benchmark: one
// resource file whose title has a bag of pictures, one packed data file
// ("VZCS" holding "VEFS") and a system data folder with page files.
//
//   UrlLibrary library = writeUrlLibrary(folder);
//   // library.resource   <folder>/Resources/Sample.qelhvr
//   //   entries "cover.png" and "content.vsf" (a title chunk file whose bag
//   //   holds "Map.png", "Chart.hsg" and what `bag` adds)
//   // library.dataFile   <folder>/Data/Company/Logo.qeldata, entry "logo.png"
//   // library.systemData <folder>/System: Shell/Reports/Test.html,
//   //   Shell/Kit/ui.js, Shell/Kit/style.css, Home Page/Home.html,
//   //   Substitute Resource Views/Swap.html, BibleTools/Morph/Picker.html,
//   //   Splash/Splash.png (system data outside the page folders)
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/chunk_writer.h"

namespace vestamar::test {

struct UrlLibrary {
  std::filesystem::path root;
  std::filesystem::path resource;
  std::filesystem::path dataFile;
  std::filesystem::path systemData;
  std::filesystem::path dataRoot;  // holds Data/ (the data file)
  std::vector<std::uint8_t> cover;     // the container entry "cover.png"
  std::vector<std::uint8_t> map;       // the bag picture "Map.png", expanded
  std::vector<std::uint8_t> chartHsg;  // "Chart.hsg" as stored, 12 header bytes first
  std::vector<std::uint8_t> logo;      // the data file's entry "logo.png"
};

// A PNG of `width` by `height` pixels (one grey row repeated), `padding`
// bytes of a private chunk making it larger.
std::vector<std::uint8_t> smallPng(std::uint32_t width, std::uint32_t height, std::size_t padding = 0);

// The library under `root`. A resource file of other bag content comes from
// writeBagResource.
UrlLibrary writeUrlLibrary(const std::filesystem::path& root);

// A resource file at `path` whose content entry is a title chunk file with
// the given "BAGS" chunk (support/picture_stream_writer.h's bagChunk, or a
// broken one built by hand).
void writeBagResource(const std::filesystem::path& path, const ChunkSpec& bags);

// Bags whose directories or pictures are broken, each asking for the
// picture `brokenBagEntry` names.
enum class BrokenBag {
  kCountPastChunk,  // the count claims more records than the chunk holds
  kCount65536,      // a count past 16-bit indexes, the chunk holding them all
  kNameWithoutNul,  // a 256-byte name, then "cover.png" in the next bytes
  kShortHsg,        // "tiny.hsg", 5 bytes expanded
};
ChunkSpec brokenBag(BrokenBag kind);
// The entry each broken bag is asked for.
std::string brokenBagEntry(BrokenBag kind);

}  // namespace vestamar::test
