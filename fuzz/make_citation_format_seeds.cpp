// Writes inputs into <folder>/citation_format as the starting corpus of
// fuzz_citation_format: a format document, a 0 byte, a citation-data
// document.
#include <filesystem>
#include <iostream>
#include <string>

#include "entry_points.h"
#include "support/files.h"

namespace {

// Joins format documents and citation documents into pairs and writes them out. kFormat and
// kCitation are the base pair, and three further inputs swap one side for something odd, cut short
// or not XML. After those, each .xml file in the shipped formats folder is paired with kCitation,
// so the corpus grows with that folder.
std::string FormatSeed(const std::string& format, const std::string& citation) {
  // The separator is built as a one-character string because the literal "\0" would be taken as an
  // empty C string and add nothing.
  return format + std::string(1, '\0') + citation;
}

// The i tags in the first implementation are escaped, as bare ones would be child elements instead
// of text. The second style name holds both kinds of quote, so the double one is written as an
// entity.
constexpr const char* kFormat = R"(<citation-format owner="o" creator="c" version="2006-05-01" guid="g">
  <metadata>
    <title xml:lang="en" sort-as="Chicago">The Chicago Style</title>
    <title xml:lang="de">Chicago-Stil</title>
  </metadata>
  <implementation style="bibliographic">
      $(Field,au,reversefirst). &lt;i&gt;$(Field,bt,capsig)&lt;/i&gt;.$(Newline)
      $(Field,pl): $(Field,pr), $(Field,yr), $(Field,pg,diffdigitsmin2).
  </implementation>
  <implementation style="a&quot;b'c">$(If,$(Field,yr),$(Field,yr),none)</implementation>
  <implementation style="loop">$(Set,i,0)$(While,$(<,$(Get,i),50),$(Set,i,$(+,$(Get,i),1))$(Field,au))</implementation>
</citation-format>)";

// The field names are the ones the format above asks for: au, bt, pl, pr, yr and pg. A name
// changed on one side leaves the other without its match.
constexpr const char* kCitation = R"(<citation-data xml:lang="en">
  <field name="au">Smith, John; Doe, Jane</field><field name="yr">1998</field>
  <field name="bt">the acts of the apostles</field><field name="pl">Grand Rapids</field>
  <field name="pr">Fish &amp; Loaves</field><field name="pg">321-328</field>
</citation-data>)";

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_citation_format_seeds)(int argc, char** argv) {
  using vestamar::test::writeFile;
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_citation_format_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "citation_format";
  writeFile(folder / "chicago", FormatSeed(kFormat, kCitation));
  writeFile(folder / "other_root", FormatSeed(kFormat, "<other><field name=\"au\">A</field><field/></other>"));
  writeFile(folder / "no_data", FormatSeed(kFormat, "not xml"));
  // This format has no style attribute, and its Field call is never closed.
  writeFile(folder / "bare", FormatSeed("<f><implementation>$(Field,au</implementation></f>", kCitation));
  // The formats shipped with the program.
  const std::filesystem::path shipped = std::filesystem::path(VESTAMAR_SHIPPED_DATA) / "LibraryData/CitationFormats";
  // The iterator gives files in no fixed order, but each output is named after its source, so the
  // order does not show. A missing folder throws here.
  for (const auto& entry : std::filesystem::directory_iterator(shipped))
    if (entry.path().extension() == ".xml")
      writeFile(folder / ("shipped_" + entry.path().stem().string()),
                FormatSeed(vestamar::test::readFileText(entry.path()), kCitation));
  return 0;
}
