// Writes related-resources documents into <folder>/related_resources as the
// starting corpus of fuzz_related_resources.
#include <filesystem>
#include <iostream>
#include <string>

#include "entry_points.h"
#include "support/files.h"

// Writes each XML text in the array to its own numbered file, related0.xml to related3.xml. The
// number is the text's place in the array, so inserting one in the middle renames those after it;
// new ones are best added at the end.
int VESTAMAR_SEED_WRITER_MAIN(make_related_resources_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_related_resources_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "related_resources";
  // After a plain list come one with A repeated and D shared by two lists, one with another type,
  // an empty list and a list nested a level deeper, and one with padded, escaped and absent guids.
  const char* documents[] = {
      "<related-resources><resources type='same'><resource guid='A'/><resource guid='B'/>"
      "<resource guid='C'/></resources></related-resources>",
      "<r><resources type='same'><resource guid='B'/><resource guid='alias'/><resource guid='A'/>"
      "<resource guid='D'/><resource guid='A'/></resources><resources type='same'><resource guid='D'/>"
      "<resource guid='gone'/></resources></r>",
      "<r><resources type='other'><resource guid='A'/></resources><resources type='same'/>"
      "<x><resources type='same'><resource guid='D'/></resources></x></r>",
      "<r><resources type='same'><resource guid=' A '/><resource guid='&amp;&lt;'/><resource/></resources></r>",
  };
  int index = 0;
  for (const char* document : documents) {
    vestamar::test::writeFile(folder / ("related" + std::to_string(index++) + ".xml"), std::string(document));
  }
  return 0;
}
