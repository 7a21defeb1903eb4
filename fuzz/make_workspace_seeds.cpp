// Writes the starting corpus of fuzz_workspace: a two-Bible workspace as
// the program saves it, the files of the refused commands and frames, and
// damaged and odd property lists.
#include <filesystem>
#include <iostream>

#include "entry_points.h"
#include "shell/workspaces/workspace_file.h"
#include "support/files.h"

// Makes workspace files in two ways. The well-formed ones are lists of key and value pairs that go
// through workspaceFileText, so they have the layout of the program's own files; the odd ones are
// written out by hand, since they need shapes such pairs cannot express. The halved file is cut
// from the saved one.
int VESTAMAR_SEED_WRITER_MAIN(make_workspace_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_workspace_seeds <corpus folder>\n";
    return 2;
  }
  namespace fs = std::filesystem;
  using vestamar::test::writeFile;
  const fs::path folder = fs::path(argv[1]) / "workspace";
  // Numbers and yes/no values are given as strings too. The four frames carry different sets of
  // keys, down to the report, which has just a type and a command.
  const std::string saved = shell::workspaceFileText(
      {{{"Type", "resource"},
        {"LinkCommand", "jump|res=SAMPLE:WEB|pos=bible.45.8.28"},
        {"OriginX", "640"},
        {"OriginY", "37.5"},
        {"Width", "600"},
        {"Height", "700"},
        {"Miniaturized", "no"},
        {"Zoomed", "no"},
        {"LinkSetKey", "A"},
        {"ActiveIndexSetKey", "bible"}},
       {{"Type", "resource"},
        {"LinkCommand", "jump|res=SAMPLE:KJV|pos=bible.45.8.28"},
        {"OriginX", "20"},
        {"OriginY", "40"},
        {"Width", "600"},
        {"Height", "700"},
        {"Miniaturized", "no"},
        {"Zoomed", "yes"},
        {"LinkSetKey", "A"},
        {"Name", "Study"}},
       {{"Type", "MyLibrary"}, {"LinkCommand", "dialog-bar|name=GoToResource"}, {"Width", "300"}},
       {{"Type", "report"}, {"LinkCommand", "report|name=HomePage"}}});
  writeFile(folder / "saved.qelmwk", saved);
  // Keeps the first half, rounded down, so 1001 bytes would leave 500 and the closing tags are
  // lost.
  writeFile(folder / "cut_off.qelmwk", saved.substr(0, saved.size() / 2));
  // One entry has no LinkCommand at all. The last one pairs a plain jump with odd numbers: 1e39
  // fits a double but is beyond the range of a float, and the others are not a number, negative
  // and below one.
  writeFile(folder / "refused.qelmwk",
            shell::workspaceFileText({{{"Type", "resource"}, {"LinkCommand", "web|url=https://example.org/"}},
                                      {{"Type", "report"}, {"LinkCommand", "native|name=open"}},
                                      {{"Type", "palette"}, {"LinkCommand", "jump|res=X"}},
                                      {{"Type", "resource"}},
                                      {{"Type", "resource"},
                                       {"LinkCommand", "jump|res=X"},
                                       {"OriginX", "nan"},
                                       {"OriginY", "1e39"},
                                       {"Width", "-5"},
                                       {"Height", "0.5"}}}));
  // Puts a string and an array where dictionaries are expected, and an integer and a real where
  // the other seeds have strings. An XML parser turns the literal line break into a single
  // newline, but the carriage return written as &#13; stays.
  writeFile(folder / "odd_values.qelmwk",
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>x</string><array/>"
            "<dict><key>Type</key><integer>3</integer><key>LinkCommand</key><string>jump|res=&amp;|x</string>"
            "</dict><dict><key>Type</key><string>report</string><key>LinkCommand</key>"
            "<string>report|name=a&#13;b\r\n</string><key>Width</key><real>5</real></dict></array></plist>");
  // The root is a dictionary instead of an array of frames.
  writeFile(folder / "dictionary_root.qelmwk", "<plist version=\"1.0\"><dict/></plist>");
  // The eight bytes that open a PNG picture, with no XML in them.
  writeFile(folder / "garbage.qelmwk", "\x89PNG\r\n\x1a\n");
  return 0;
}
