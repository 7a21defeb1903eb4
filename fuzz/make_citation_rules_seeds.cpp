// Writes inputs into <folder>/citation_rules as the starting corpus of
// fuzz_citation_rules: little-endian 16-bit units, the name list, options,
// free text and form separated by 0 units.
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "entry_points.h"
#include "support/files.h"

namespace {

// Writes four texts one after another as 16-bit units, low byte first, with a 0 unit between
// neighbours. The main function uses this for four inputs, varying the names, options, text and
// form together. Since the parts are known by their place alone, none of them may contain a 0
// unit.
std::vector<std::uint8_t> CitationSeed(const std::u16string& names, const std::u16string& options,
                                       const std::u16string& text, const std::u16string& form) {
  std::vector<std::uint8_t> bytes;
  bool first = true;
  for (const std::u16string* part : {&names, &options, &text, &form}) {
    // The separator goes before every part but the first, so there are always three. An empty part
    // still keeps its place: the first input has no options and shows two 0 units in a row.
    if (!first) bytes.insert(bytes.end(), {0, 0});
    first = false;
    for (const char16_t unit : *part) {
      bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
      bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
  }
  return bytes;
}

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_citation_rules_seeds)(int argc, char** argv) {
  using vestamar::test::writeFile;
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_citation_rules_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "citation_rules";
  writeFile(folder / "names", CitationSeed(u"Smith, John Ronald, Jr.; Doe, Jane; Roe, Richard; Moe, Edwin", u"",
                                           u"the acts of the apostles: a commentary", u"reversefirst"));
  writeFile(folder / "options", CitationSeed(u";, Jean-Paul;;Hale ,\tMarcus\n, Jr., PhD",
                                             u"periodspace//;//|//&//+//und//~//2//-1//u.a.", u"321-328", u"JustLast"));
  // U+1D504 lies above U+FFFF and is stored as the pair D835 DD04, that is, as bytes 35 D8 04 DD.
  writeFile(folder / "pages", CitationSeed(u"\U0001D504lfred,   ", u"////////////////////", u"-", u"capsig"));
  writeFile(folder / "tags", CitationSeed(u"\U000E0001\U000E0067\U000E0072\U000E0063<&>", u"0//0//0//0//0//0//0//0//0//0",
                                          u"a::b: \xD800", u"aftercolon"));
  return 0;
}
