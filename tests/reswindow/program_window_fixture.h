// What the tests of the program's windows under the user's display settings
// share, headless and on GTK: the sample library's KJV (imported from the
// committed excerpt as ./scripts/run imports it), a small Hebrew title
// (Genesis 1:1-3, pointed, its formats in Hebrew), the drawing layer's
// colours put back after each test, and pixels counted by their ink.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>

#include "core/unicode/utf8.h"
#include "kjvimport/kjv_resource.h"
#include "kjvimport/kjv_title.h"
#include "platform/user_defaults.h"
#include "swordimport/sample_import.h"
#include "swordimport/sample_modules.h"

namespace program_window_testing {

inline constexpr const char* kSampleKjvId = "SAMPLE:KJV";
inline constexpr const char* kHebrewId = "VM:HEBREW-GENESIS";
// The excerpt's John 3, which holds his words (3:16-17), from its start.
inline constexpr const char* kJohn3Position = "HVR-AOL:5.0.0";
// The engine view's size in the goldens, headless and on GTK alike.
inline constexpr double kViewWidth = 600;
inline constexpr double kViewHeight = 360;

// The sample library's KJV over the committed excerpt, under `root`.
inline std::filesystem::path ImportSampleKjv(const std::filesystem::path& root) {
  const std::filesystem::path file = root / "Resources" / "KJV.qelhvr";
  vestamar::swordimport::SampleImportOptions options;
  options.exportFile = std::filesystem::path(VESTAMAR_TEST_DATA_DIR) / "kjv" / "excerpt.osis.xml";
  std::ostringstream log;
  vestamar::swordimport::ImportSample(*vestamar::swordimport::FindSampleModule("KJV"), file, options, log);
  return file;
}

// Genesis 1:1-3 of tests/data/hebrew as a reader's Bible whose formats are
// Hebrew (1037) in the title's own face, under `root`.
inline std::filesystem::path WriteHebrewGenesis(const std::filesystem::path& root) {
  vestamar::kjvimport::BibleText text;
  text.language = "he";
  std::ifstream in(std::filesystem::path(VESTAMAR_TEST_DATA_DIR) / "hebrew" / "genesis1_1-3.txt");
  std::string line;
  for (int verse = 1; std::getline(in, line); ++verse) {
    vestamar::kjvimport::Verse read;
    read.osisId = "Gen.1." + std::to_string(verse);
    read.book = 1;
    read.chapter = 1;
    read.verse = verse;
    const unicode::ustring units = UTF8ToUString(line.data(), line.size());
    read.text.assign(units.c_str(), units.size());
    text.verses.push_back(std::move(read));
  }
  vestamar::kjvimport::KjvTitleOptions title;
  title.title = u"Hebrew Genesis";
  title.abbreviation = u"HEB";
  title.continuous = true;
  title.verseLabels = true;
  title.textLanguage = 1037;
  const std::string metadata =
      std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<qel-resource guid=\"") + kHebrewId +
      "\" version=\"2026-01-01T00:00:00Z\" name=\"HEB\" owner=\"VM\">"
      "<header><title xml:lang=\"he\">Hebrew Genesis</title></header>"
      "<metadata><navigation-types><navigation-type name=\"verse\"/></navigation-types></metadata>"
      "<manifest><file type=\"vsf\" name=\"" + vestamar::kjvimport::kContentEntryName +
      "\"/><file type=\"vix\" name=\"" + vestamar::kjvimport::kIndexEntryName + "\"/><search-index name=\"" +
      vestamar::kjvimport::kSearchIndexEntryName + "\" version=\"2\"/></manifest></qel-resource>\n";
  const std::vector<std::uint8_t> bytes = vestamar::kjvimport::MakeBibleResource(text, title, metadata);
  const std::filesystem::path file = root / "hebrew_genesis.qelres";
  vestamar::kjvimport::SaveWhole(file, std::as_bytes(std::span(bytes)));
  return file;
}

// The drawing layer's shared colours are the program's own defaults: a
// test that lets a window set them puts the defaults back when it ends.
class DisplayColoursKept {
 public:
  DisplayColoursKept() { Reset(); }
  ~DisplayColoursKept() { Reset(); }
  DisplayColoursKept(const DisplayColoursKept&) = delete;
  DisplayColoursKept& operator=(const DisplayColoursKept&) = delete;

  void Set(const char* name, std::int64_t value) {
    platform::UserDefaults::standard().registerDefaults({{name, platform::PropertyValue(value)}});
  }
  void Reset() {
    Set("WordsOfChristColor", 0x0000FF);
    Set("HotColor", 0x0000FF);
    Set("SearchHitHighlightColor", 0xFF0000);
  }
};

// Pixels of text drawn in a pure colour, away from antialiased edges and
// the navy of verse numbers.
// kDark: text in black or grey.
enum class Ink { kRed, kBlue, kGreen, kDark };

inline bool IsInk(Ink ink, int red, int green, int blue) {
  switch (ink) {
    case Ink::kRed:
      return red > 200 && green < 80 && blue < 80;
    case Ink::kBlue:
      return blue > 200 && red < 80 && green < 80;
    case Ink::kGreen:
      return green > 200 && red < 80 && blue < 80;
    case Ink::kDark:
      return red < 128 && green < 128 && blue < 128;
  }
  return false;
}

// `pixel(x, y)` answers 0xRRGGBBAA.
template <class Pixel>
int CountInk(int width, int height, Ink ink, Pixel pixel) {
  int count = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t rgba = pixel(x, y);
      if (IsInk(ink, static_cast<int>(rgba >> 24), static_cast<int>((rgba >> 16) & 0xFF),
                static_cast<int>((rgba >> 8) & 0xFF)))
        ++count;
    }
  }
  return count;
}

}  // namespace program_window_testing
