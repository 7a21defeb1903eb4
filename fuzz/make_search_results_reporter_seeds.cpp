// Writes starting inputs into <folder>/search_results_reporter for
// fuzz_search_results_reporter: a mode byte, then a request (UTF-8) or data
// names (16-bit units separated by U+000A).
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "entry_points.h"
#include "support/files.h"
#include "utf16_seed.h"

namespace {

// Inputs are built in two shapes that share a leading mode byte: requests are copied as they are,
// while data names are spread into 16-bit little-endian units. The main function uses mode 0 for
// results requests, 1 for a terms request, and NamesSeed supplies 2 itself. The mode and the
// payload must agree, since nothing here checks one against the other.
std::vector<std::uint8_t> RequestSeed(std::uint8_t mode, const std::string& request) {
  // Sized at once: GCC 12's optimiser misreads a copy into a one-byte vector
  // as out of bounds (-Warray-bounds).
  std::vector<std::uint8_t> bytes(request.size() + 1);
  bytes[0] = mode;
  std::copy(request.begin(), request.end(), bytes.begin() + 1);
  return bytes;
}

std::vector<std::uint8_t> NamesSeed(const std::u16string& names) {
  // The braces make a vector holding one byte of value 2; parentheses would give two zero bytes.
  // The names are appended behind it, so the mode has to go in first.
  std::vector<std::uint8_t> bytes{2};
  AppendUtf16LittleEndian(bytes, names);
  return bytes;
}

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_search_results_reporter_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_search_results_reporter_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "search_results_reporter";
  using vestamar::test::writeFile;
  writeFile(folder / "merged",
            RequestSeed(0, "<results count=\"3\" hit-count=\"\" total-count-exact=\"\">"
                           "<result driver=\"KardoRes.KardoResourceDriver\" index=\"2\" driver-index=\"1-\" "
                           "score=\"\" article=\"\"><title/><reference type=\"bible\"/></result></results>"));
  writeFile(folder / "per_resource",
            RequestSeed(0, "<results resource=\"\" count=\"\"><result rank=\"0-1\" score=\"50-100\">"
                           "<title/><reference/><hits hit-count=\"\"><hit index=\"1-\" pos=\"\" term-id=\"\"/>"
                           "</hits><preview/></result></results>"));
  // The first bound, 99999999999, does not fit 32 bits and is also larger than the second, 1.
  writeFile(folder / "one_resource",
            RequestSeed(0, "<results resource=\"res.alpha\"><result index=\"99999999999-1\"/></results>"
                           "<results driver=\"Other\"/>"));
  // Mode 1 goes with terms elements. The second index is a dash with neither bound.
  writeFile(folder / "terms",
            RequestSeed(1, "<terms count=\"1\"><term index=\"\" driver-index=\"0-5\" type=\"\" resource=\"\"/></terms>"
                           "<terms resource=\"\"><term index=\"-\"/></terms>"));
  // The two literals join into one list, so the line feed at the end of the first is what keeps
  // hits and hits:1-3 apart. Some names carry a suffix after a colon, and term-ids:- has a range
  // without bounds.
  writeFile(folder / "data_names",
            NamesSeed(u"article\nscore\ntitle\ntitle:x\nreference\nreference:bible+kjv\nhit-count\nhits\n"
                      u"hits:1-3\nterm-ids:3-4\nterm-ids:-\nunknown"));
  return 0;
}
