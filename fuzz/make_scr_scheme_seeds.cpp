// Writes small scripture scheme files and compact references into
// <folder>/scr_scheme as the starting corpus of fuzz_scr_scheme.
#include <filesystem>
#include <iostream>

#include "entry_points.h"
#include "support/files.h"
#include "support/scr_writer.h"

// Two schemes are described in ScrSchemeSpec values and turned into file bytes by scrSchemeFile;
// two compact references come from compactScr, and the last input is plain text. The schemes
// differ in labels, field count and version.
int VESTAMAR_SEED_WRITER_MAIN(make_scr_scheme_seeds)(int argc, char** argv) {
  using namespace vestamar::test;
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_scr_scheme_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "scr_scheme";
  ScrSchemeSpec scheme;
  scheme.value = 7;
  scheme.displayName = "Loeb Classical Library";
  scheme.keyName = "LOEB";
  scheme.fields = {{"Work", {{1, "Iliad"}, {2, "Odyssey"}}, true, {}}, {"Book", {}, false, {}}, {"Line", {}, false, {}}};
  writeFile(folder / "labelled", scrSchemeFile(scheme));
  ScrSchemeSpec plain;
  plain.keyName = "SECT";
  plain.fields = {{"Part", {}, false, {}}};
  // The spec goes out with no version at all, where the labelled scheme keeps the one it was
  // constructed with.
  plain.version.reset();
  writeFile(folder / "plain", scrSchemeFile(plain));
  // The name equals the keyName of the labelled scheme, and the three numbers line up with its
  // three fields: 2 is Odyssey in Work, then 14 for Book and 3 for Line.
  writeFile(folder / "named", compactScr({std::string("LOEB"), {2, 14, 3}, {}, {}}));
  writeFile(folder / "bare", compactScr({{}, {1, 2}, {}, {}}));
  writeFile(folder / "text", std::string("BIBLE+KJV.43.3.16-43.3.18"));
  return 0;
}
