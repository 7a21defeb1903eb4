// Writes starting inputs into <folder>/report_context_menu for
// fuzz_report_context_menu: the menu tests' references, one per line.
#include <filesystem>
#include <iostream>
#include <string>

#include "entry_points.h"
#include "support/files.h"

// Writes each name and text pair to a file of that name. Line breaks stand between references and
// not after the last, so a single reference has none.
int VESTAMAR_SEED_WRITER_MAIN(make_report_context_menu_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_report_context_menu_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "report_context_menu";
  using vestamar::test::writeFile;
  // The markup text holds characters special to XML, with "]]>", which would close a CDATA
  // section; no_point has an empty line and a reference ending at its plus sign.
  const std::string seeds[][2] = {
      {"bible", "bible.1.1.1"},
      {"strongs", "strongs+g.3056"},
      {"two", "bible.1.1.1\nstrongs+g.3056"},
      {"john", "bible.64.3.16"},
      {"greek_text", "text+el.\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82"},
      {"english_phrase", "text+en.love of God\ntext.word"},
      {"markup", "bible.1<2&\"3\ntext+e\"n.a]]>b"},
      {"no_point", "bible\n\ntext+"},
  };
  for (const auto& [name, text] : seeds) writeFile(folder / name, std::string(text));
  return 0;
}
