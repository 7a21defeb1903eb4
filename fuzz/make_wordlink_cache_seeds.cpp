// Writes WordLink cache files into <folder>/wordlink_cache as the starting
// corpus of fuzz_wordlink_cache: an empty model, and one of two data types
// (a hyperlink with hover and over actions; resource and command verbs)
// built from two stamped files, one of them gone.
#include <filesystem>
#include <iostream>
#include <map>
#include <vector>

#include "bridge/wordlink/wordlink_cache.h"
#include "entry_points.h"
#include "support/files.h"

int VESTAMAR_SEED_WRITER_MAIN(make_wordlink_cache_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_seeds make_wordlink_cache_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "wordlink_cache";
  const bridge::WordLinkServices services;
  using vestamar::test::writeFile;

  writeFile(
      folder / "empty.qelcache",
      bridge::EncodeWordLinkCache(bridge::VWordLinkDataTypes(services, bridge::VWordLinkDataTypes::DataTypeMap{}), {}));

  bridge::VWordLinkDataTypes::DataTypeMap map;
  const auto dictionary = bridge::VWordLinkVerb::resourceVerb("SAMPLE:StrongsGreek", "Greek", "greek", 9000);
  const auto search =
      bridge::VWordLinkVerb::nonResourceVerb("SearchLibrary", "Search My Library", 0, 50, "command|name=SearchLibrary");
  bridge::VWordLinkDataType::Appearance greek{"strongs+g", "Strong's Greek", "strongs greek", true,
                                              "#0000ff",   "tip|name=Greek", "render"};
  map.emplace("strongs+g", bridge::VWordLinkDataType::restore(greek, {dictionary, search},
                                                              {{"SAMPLE:StrongsGreek", dictionary}}, services));
  bridge::VWordLinkDataType::Appearance bible{"bible", "Bible", "bible"};
  map.emplace("bible", bridge::VWordLinkDataType::restore(bible, {}, {}, services));
  const std::vector<bridge::WordLinkSourceStamp> stamps{
      {"/usr/share/vestamar/DataTypeVerbs.xml", true, 4096, 1'700'000'000'000'000'000},
      {"/usr/share/vestamar/DataTypes/gone.qeldt", false, 0, 0}};
  writeFile(folder / "two.qelcache",
            bridge::EncodeWordLinkCache(bridge::VWordLinkDataTypes(services, std::move(map)), stamps));
  return 0;
}
