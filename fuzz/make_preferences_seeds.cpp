// Writes small preference files into <folder>/preferences as the starting
// corpus of fuzz_preferences.
#include <filesystem>
#include <iostream>

#include "entry_points.h"
#include "support/files.h"

// Writes four hand-made XML preference files that differ in nesting, value encoding, letter case
// and white space, so that each starts the fuzzer on a different form of the format.
int VESTAMAR_SEED_WRITER_MAIN(make_preferences_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_preferences_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "preferences";
  using vestamar::test::writeFile;
  writeFile(folder / "settings.qelprf",
            "<preferences>\n\t<key name=\"LibrarySystem\">\n\t\t<value "
            "name=\"RootFolder\">/x</value></key></preferences>");
  writeFile(folder / "base64.qelprf",
            "<preferences><key name=\"a\"><key name=\"b\"><value name=\"v\" "
            "encoding=\"base64\">IGhpIA==</value></key></key></preferences>");
  // The root is capitalised here, the value's name holds an apostrophe, its text has a two-byte
  // UTF-8 letter, and the key's name is empty.
  writeFile(folder / "older.qelprf",
            "<Preferences><value name=\"O'Brien\">caf\xC3\xA9</value><key name=\"\"/></Preferences>");
  // The blanks around x are part of the value under xml:space.
  writeFile(folder / "preserve.qelprf",
            "<preferences xml:space=\"preserve\"><value name=\"v\"> x </value></preferences>");
  return 0;
}
