// Writes starting inputs into <folder>/substitute_page for
// fuzz_substitute_page: the substitute page tests' resources (hostile
// metadata, quotes in the file and picture paths, owners) and page texts,
// each as a path, its metadata up to a NUL, then the calls.
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "entry_points.h"
#include "support/files.h"

namespace {

// An input is a path, its metadata and a list of calls, flattened into one string by PageSeed.
// These enumerators are written as single bytes, 0 to 5, so reordering them changes what every
// input says. Metadata wraps a fragment in a resource document, and the main function combines
// such documents with steps, either kEveryCall or a list of its own. One input has no metadata and
// another has XML that is cut short.
enum Call : std::uint8_t { kLoad, kBibliographic, kCopyright, kAdvanced, kMoreInfo, kCompany };

// The text is written only for kMoreInfo and kCompany; for other calls it is ignored and left
// empty.
struct Step {
  Call call;
  std::string text;
};

// The attributes follow the closing quote of guid directly, so a non-empty value must begin with a
// space, as the owner one does.
std::string Metadata(const std::string& rootAttributes, const std::string& inside) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<qel-resource guid=\"LLS:X\"" + rootAttributes + "><metadata>" +
         inside + "</metadata></qel-resource>";
}

std::string PageSeed(const std::string& path, const std::string& metadata, const std::vector<Step>& steps) {
  // The length takes one byte, so a path may have at most 255 bytes. For /l/X.qelhvr it is 11.
  std::string seed(1, static_cast<char>(path.size()));
  seed += path;
  seed += metadata;
  // The metadata has no length in front and ends at this NUL, so it must not contain one.
  seed += '\0';
  for (const Step& step : steps) {
    seed += static_cast<char>(step.call);
    // Calls with text add a length byte and the text: kCompany with acme gives 5, 4 and the four
    // letters. Such a text may hold at most 255 bytes.
    if (step.call == kMoreInfo || step.call == kCompany) {
      seed += static_cast<char>(step.text.size());
      seed += step.text;
    }
  }
  return seed;
}

// These are the four calls that take no text, with the load first.
const std::vector<Step> kEveryCall = {{kLoad, {}}, {kBibliographic, {}}, {kCopyright, {}}, {kAdvanced, {}}};

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_substitute_page_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_substitute_page_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "substitute_page";
  using vestamar::test::writeFile;
  writeFile(
      folder / "about_script",
      PageSeed("/l/X.qelhvr", Metadata("", "<about><p onclick=\"steal()\">Plain words</p><script>steal()</script></about>"),
           kEveryCall));
  writeFile(folder / "copyright_picture",
            PageSeed("/l/X.qelhvr",
                 Metadata("",
                          "<copyright type=\"standard\">Public <img src=\"x\" onerror=\"steal()\"/>domain"
                          "</copyright><copyright type=\"extended\"></copyright>"),
                 kEveryCall));
  writeFile(folder / "quoted_paths",
            PageSeed("/l/it');steal('.qelhvr", Metadata("", "<image type=\"front-cover\" path=\"a');steal('.png\"/>"),
                 {{kLoad, {}}}));
  writeFile(folder / "owners",
            PageSeed("/l/X.qelhvr", Metadata(" owner=\"acme kardo nosuch\"", "<image type=\"front-cover\" path=\"\"/>"),
                 {{kLoad, {}}, {kAdvanced, {}}, {kCompany, "acme"}, {kCompany, "</a><script>steal()</script>"}}));
  // One text has a NUL in the middle, which is possible because call texts carry their length. The
  // explicit 5 keeps the bytes after the NUL.
  writeFile(folder / "page_texts", PageSeed("/l/X.qelhvr", "",
                                        {{kMoreInfo, "X|name=Other"},
                                         {kMoreInfo, ""},
                                         {kCompany, "a=b|c"},
                                         {kMoreInfo, std::string("a\0b\\|", 5)},
                                         {kLoad, {}}}));
  // An empty path leaves just a zero length byte in front of the metadata.
  writeFile(folder / "not_xml", PageSeed("", "<qel-resource><metadata><about>", kEveryCall));
  return 0;
}
