// Writes resource filter documents into <folder>/resource_filter as the
// starting corpus of fuzz_resource_filter.
#include <filesystem>
#include <iostream>
#include <string>

#include "entry_points.h"
#include "support/files.h"

// Writes each filter text in the array to its own file, filter0.xml to filter5.xml, numbered by
// its place in the array. Inserting a text earlier therefore gives the later ones new names.
int VESTAMAR_SEED_WRITER_MAIN(make_resource_filter_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_resource_filter_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "resource_filter";
  // The texts go from an empty filter, through an "or" with no children inside a "not", to a "not"
  // within a "not" and several tests on one resource. The last two look at metadata: one with a
  // fuzzy value match and a date, the other with a key prefix and no value.
  const char* documents[] = {
      "<resource-filter/>",
      "<resource-filter><not><or/></not></resource-filter>",
      "<resource-filter hidden='no'><and><resource location-state='local not-network'/>"
      "<not><or><resource resource-id='alias'/></or></not></and></resource-filter>",
      "<resource-filter><or><resource disabled='any' system='yes'/><resource driver-id='Other.Driver'/>"
      "</or></resource-filter>",
      "<resource-filter><resource metadata-key='dc.title' metadata-value='Genese' "
      "metadata-value-match='fuzzy:70' last-modified-after='2020-01-01'/></resource-filter>",
      "<resource-filter><resource metadata-key='DC.' metadata-key-match='prefix' "
      "available-location-state='any' metadata-available='no'/></resource-filter>",
  };
  int index = 0;
  for (const char* document : documents) {
    vestamar::test::writeFile(folder / ("filter" + std::to_string(index++) + ".xml"), std::string(document));
  }
  return 0;
}
