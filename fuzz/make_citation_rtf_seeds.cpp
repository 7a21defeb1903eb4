// Writes the starting corpus of fuzz_citation_rtf: citations as the citation
// formats make them from resource metadata, and a few with hostile markup.
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>

#include "entry_points.h"
#include "support/files.h"

// Keeps five named citations in a table and writes each one to its own file, ranging from a plain
// sentence with italics to markup that is left open.
int VESTAMAR_SEED_WRITER_MAIN(make_citation_rtf_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_citation_rtf_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path corpus = std::filesystem::path(argv[1]) / "citation_rtf";
  // The unicode text has a character above U+FFFF, which takes two UTF-16 units, and a backslash
  // and braces, which RTF uses for its own syntax. The broken one refers to a lone surrogate and
  // to a number past U+10FFFF, and stops just after opening a tag.
  const std::pair<const char*, const char*> seeds[] = {
      {"fixture.html", "Fixture: <i>King James Version</i>."},
      {"book.html", "Abbott, Lyman. <i>Regeneration</i>. New York: Dodd, Mead &amp; Company, 1897."},
      {"paragraphs.html",
       "<p>Strong, James. <i>Strong&#8217;s Greek Dictionary</i>.</p><p><b>Public domain</b>, "
       "<a href=\"http://example.org/?a=1&amp;b={2}\">online</a>.</p>"},
      {"unicode.html", "Lu&#x1D400;ke \xE2\x80\x94 <em>caf\xC3\xA9</em> \\{x}"},
      {"broken.html", "<i><b>open <a href='x'>no ends &#xD800; &#99999999; \xFF\x01\t<"},
  };
  for (const auto& [name, text] : seeds) vestamar::test::writeFile(corpus / name, text);
  return 0;
}
