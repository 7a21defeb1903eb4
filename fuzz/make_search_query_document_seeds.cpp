// Writes the basic search tests' texts and resource IDs into
// <folder>/search_query_document, as the starting corpus of
// fuzz_search_query_document: the search text, then up to three IDs, each
// after a NUL.
#include <filesystem>
#include <iostream>
#include <string>

#include "entry_points.h"
#include "support/files.h"

int VESTAMAR_SEED_WRITER_MAIN(make_search_query_document_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_search_query_document_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "search_query_document";
  const std::string texts[] = {
      "love AND world",
      "John 3:16",
      "love?",
      "lo?e",
      "? AND love",
      "foo_bar",
      "_ AND love",
      "\"a_b:c?\"",
      "{he}\xD7\x90\xD7\x95\xD7\xA8{/} OR light",
      "\"a<b>&'c'\" OR x",
      "",
      "?",
      "(love",
      "love AND",
      "bible:John 3",
  };
  const std::string ids[] = {"VM:KJV", std::string("VM:WEB") + '\0' + "vm:asv" + '\0' + "C",
                             "VM:\"/><resource resource-id=\"EVIL", std::string("VM:A&B") + '\0' + "VM:<x>", ""};
  int number = 0;
  for (const std::string& text : texts) {
    const std::string seed = text + std::string(1, '\0') + ids[static_cast<std::size_t>(number) % std::size(ids)];
    vestamar::test::writeFile(folder / std::to_string(number++), seed);
  }
  return 0;
}
