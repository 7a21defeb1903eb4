// Writes a few command strings into <folder>/command_string as the starting
// corpus of fuzz_command_string.
#include <filesystem>
#include <iostream>
#include <string>

#include "entry_points.h"
#include "support/files.h"

// Writes four command strings as plain bytes with no leading selector, from a simple jump to one
// with missing names and values.
int VESTAMAR_SEED_WRITER_MAIN(make_command_string_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_command_string_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "command_string";
  using vestamar::test::writeFile;
  writeFile(folder / "jump", std::string("jump|res=SAMPLE:KJV|ref=bible.43.3.16"));
  // Decoded once, the data value is a=b|c%d%3D; a second round would wrongly turn the final %3D
  // into an equals sign.
  writeFile(folder / "escapes", std::string("jump|data=a%3Db%7Cc%25d%253D|x=%3d"));
  writeFile(folder / "malformed", std::string("|jump||a=b=c|res|=verb|res=A|res=B"));
  writeFile(folder / "event", std::string("user|event=hover|x=10|y=20|text-range=HVR-AOL:1.2.3|shift-key=yes"));
  return 0;
}
