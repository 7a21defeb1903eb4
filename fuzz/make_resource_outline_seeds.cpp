// Writes the starting inputs of fuzz_resource_outline: the edge cases of the
// library tree's tests as input lines (filters first, then one resource a
// line: titles, authors and subjects), and a few hostile ones.
#include <filesystem>
#include <iostream>
#include <string>

#include "entry_points.h"
#include "support/files.h"

// Writes each seed as plain lines: the first holds filters split by "|", and each later one a
// resource with tabs between titles, authors and subjects. Semicolons separate several entries in
// a column, and "--" separates the levels of a subject.
int VESTAMAR_SEED_WRITER_MAIN(make_resource_outline_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_resource_outline_seeds <corpus folder>\n";
    return 2;
  }
  using vestamar::test::writeFile;
  const std::filesystem::path corpus = std::filesystem::path(argv[1]) / "resource_outline";
  // The literals are split after \x9F and \xB6 because a hex escape takes in every hex digit that
  // follows, and the next letters, e and c, are such digits.
  writeFile(corpus / "filters.txt",
            "gen|GENESIS|g\xC3\xA9nesis|\n"
            "Regeneration\tAbbott, Lyman\tTheology\n"
            "Genesis\tMoses\tBible. O.T. Genesis--Commentaries\n"
            "L\xC3\xA9vitique\tSegond, Louis\n"
            "Stra\xC3\x9F"
            "e und Stadt\tSt\xC3\xB6"
            "ckl, Kurt\n");
  // Two tabs in a row leave the authors empty. The last line has subjects with an empty level at
  // the end, the start and the middle.
  writeFile(corpus / "headings.txt",
            "comm|bible. n.t.|history.\n"
            "Commentary\t\tBible. N.T.--Commentaries;Bible. N.T.--History\n"
            "History\t\tBible. N.T.--History\n"
            "Ends\t\tEnds--;--Starts;A----B\n");
  writeFile(corpus / "titles.txt",
            "ps|the\n"
            "Psalms, The;The Book of Psalms\tDavid;Asaph\n"
            "King James Version;Authorized Version|AV\tChurch of England\n"
            "Acts\tLuke;Moo, Douglas\n");
  writeFile(corpus / "same_names.txt",
            "luther|martin\n"
            "Luther, Martin\tSomeone\tLuther, Martin.\n"
            "Table Talk\tLuther, Martin\n"
            "Augustine.\tAugustine.\tAugustine.\n");
  // The loop makes one subject 200 levels deep, L0 to L199; Flat then shares its first two.
  std::string deep = "l9|l63--\nDeep\t\tL0";
  for (int level = 1; level < 200; ++level) deep += "--L" + std::to_string(level);
  writeFile(corpus / "deep.txt", deep + "\nFlat\t\tL0--L1\n");
  // The length is passed because the filters hold a zero byte, where a string built from the
  // pointer alone would stop. Bytes that are not valid UTF-8 stand in filters, title, author and
  // subject.
  writeFile(corpus / "raw.txt", std::string("\xFF|\xC3|a\0b|\n", 10) +
                                    "!\xFF\xFE title\t\xC3\tsub--\xE2\x80\n"
                                    "!Zeta;alpha;ALPHA\tB;b\n"
                                    "!\t\t----\n");
  return 0;
}
