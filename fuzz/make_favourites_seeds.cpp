// Writes the starting corpus of fuzz_favourites and fuzz_bookmarks: the
// tests' golden files and small damaged and partial files.
#include <filesystem>
#include <iostream>

#include "entry_points.h"
#include "support/files.h"

// Derives two corpora from the golden files: favourites from one, bookmarks from the other. Each
// gets its golden file unchanged, followed by inputs that are damaged or incomplete in a chosen
// way. Both goldens are read before the first seed is written.
int VESTAMAR_SEED_WRITER_MAIN(make_favourites_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_favourites_seeds <corpus folder>\n";
    return 2;
  }
  namespace fs = std::filesystem;
  using vestamar::test::readFileText;
  using vestamar::test::writeFile;
  const fs::path goldens = VESTAMAR_SHELL_GOLDENS;
  const fs::path favourites = fs::path(argv[1]) / "favourites";
  const fs::path bookmarks = fs::path(argv[1]) / "bookmarks";
  const std::string tree = readFileText(goldens / "Favorites.xml");
  const std::string slots = readFileText(goldens / "Bookmarks.xml");
  writeFile(favourites / "golden.xml", tree);
  // Keeping the first half loses the end of the text, where an XML document closes its root
  // element.
  writeFile(favourites / "cut_off.xml", tree.substr(0, tree.size() / 2));
  // Well-formed XML with gaps: a favourite without a command, an untitled folder, a folder with a
  // blank title and a favourite with an empty command.
  writeFile(favourites / "dropped.xml",
            "<favorites-collection><title>Favorites</title><favorite><title>x</title></favorite>"
            "<favorites-collection><favorite command=\"c\"/></favorites-collection>"
            "<favorites-collection><title> </title><favorite command=\"\"><title>e</title></favorite>"
            "</favorites-collection></favorites-collection>");
  writeFile(bookmarks / "golden.xml", slots);
  // The key names have no number, a negative one, and a number followed by a letter.
  writeFile(bookmarks / "keys.xml",
            "<preferences><key name=\"Bookmark\"><value name=\"Title\">t</value><value name=\"Command\">c</value>"
            "</key><key name=\"Bookmark-1\"/><key name=\"Bookmark 8x\"><value name=\"Command\"/>"
            "<value name=\"Title\">\xC3\xA9</value></key></preferences>");
  // The first byte, 0x89, cannot begin a UTF-8 character.
  writeFile(bookmarks / "garbage.xml", "\x89PNG\r\n");
  return 0;
}
