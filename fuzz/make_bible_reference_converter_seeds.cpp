// Writes starting inputs for fuzz_bible_reference_converter into
// <folder>/bible_reference_converter: two keys, a reference text, a NUL and a
// target or map-name text, as the fuzzer reads them.
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "entry_points.h"
#include "support/files.h"

namespace {

// Lays two 32-bit keys and two texts out as one flat run of bytes, which the main function stores
// under five names. The keys take the first eight bytes, then come the reference, one NUL unit and
// the target, each number low byte first. The target has no end mark, so it runs to the end of the
// file.
std::vector<std::uint8_t> ConverterSeed(std::uint32_t first, std::uint32_t second, const std::u16string& reference,
                               const std::u16string& target) {
  std::vector<std::uint8_t> bytes;
  for (const std::uint32_t key : {first, second}) {
    // Shifting fixes the byte order whatever the machine: 710 is 0x2C6 and becomes C6 02 00 00.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(key >> shift));
  }
  for (const char16_t unit : reference + u'\0' + target) {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return bytes;
}

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_bible_reference_converter_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_bible_reference_converter_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "bible_reference_converter";
  std::filesystem::create_directories(folder);
  using vestamar::test::writeFile;
  writeFile(folder / "verse", ConverterSeed(710, 710, u"bible.64.3.16", u"bible+Synodal"));
  writeFile(folder / "range", ConverterSeed(710, 800, u"bible+Synodal.19.9.37-19.9.39", u"Synodal"));
  writeFile(folder / "book", ConverterSeed(0xFFFFFFFFu, 0, u"bible.64", u"bible.1.1.1"));
  writeFile(folder / "chapters", ConverterSeed(3, 4, u"bible.64.3-64.4", u"nonesuch"));
  // With an empty target the file ends in the two zero bytes of the separator.
  writeFile(folder / "deep", ConverterSeed(7, 7, u"bible.1.2.3.4.5-9", u""));
  return 0;
}
