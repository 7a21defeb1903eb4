// Writes the starting corpus of fuzz_installer_media: resource files as the
// tests write them (against nothing installed and against themselves), a cut
// one, and folder trees with links back to the medium and out of it.
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "entry_points.h"
#include "shell/resource_fixtures.h"
#include "support/files.h"
#include "support/resource_file_writer.h"

int VESTAMAR_SEED_WRITER_MAIN(make_installer_media_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_installer_media_seeds <corpus folder>\n";
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(argv[1]) / "installer_media";
  const auto seed = [&](const std::string& name, std::uint8_t first, const std::vector<std::uint8_t>& rest) {
    std::vector<std::uint8_t> bytes{first};
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    vestamar::test::writeFile(folder / name, bytes);
  };
  vestamar::test::ResourceFileWriter writer;
  writer.metadataXml(resource_fixture::book("KJV", "King James Version", "2009-01-01T00:00:00Z").xml());
  const std::vector<std::uint8_t> resource = writer.build();
  seed("resource", 0, resource);
  seed("resource_installed", 2, resource);
  seed("resource_cut", 0, std::vector<std::uint8_t>(resource.begin(), resource.begin() + resource.size() / 2));
  // Down two folders, a file, a link to the root, up, a link out, a file.
  seed("tree_links", 1, {0, 0, 0, 2, 2, 1, 3, 6, 1, 0, 4, 6, 2, 4});
  std::vector<std::uint8_t> deep;
  for (int level = 0; level < 70; ++level) deep.insert(deep.end(), {0, 6});
  deep.insert(deep.end(), {2, 1});
  seed("tree_deep", 1, deep);
  return 0;
}
