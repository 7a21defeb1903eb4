// Writes small saved system-cache catalogues into <folder>/system_cache_file
// as the starting corpus of fuzz_system_cache_file.
#include <filesystem>
#include <iostream>

#include "entry_points.h"
#include "support/files.h"
#include "support/system_cache_file_writer.h"

// One catalogue is filled in and written out as text, then copied twice with a single version
// number changed in each copy. The three files therefore hold the same resources, aliases, volumes
// and locations, and a change to the first catalogue reaches all of them.
int VESTAMAR_SEED_WRITER_MAIN(make_system_cache_file_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_system_cache_file_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "system_cache_file";
  using vestamar::test::SystemCacheFileWriter;
  SystemCacheFileWriter file;
  file.resources = {{"A", "KardoRes.KardoResourceDriver", 0x20000, 1, 2, "ext\xC3\xA9"}, {"B", "Other", 4, 0, 0, "B"}};
  // The alias none points to Z, which is not among the resources, though the locations below do
  // list a file for it.
  file.aliases = {{"alias", "A"}, {"none", "Z"}};
  file.volumes = {{"local:1", 1, "Disk", 0}, {"net:2", 9, "Net", 1}};
  file.locations = {
      {"A", "local:1", "/a.res", 1, 0, 5}, {"B", "net:2", "/b.res", 2, 1, 6}, {"Z", "local:1", "/z.res", 1, 0, 0}};
  vestamar::test::writeFile(folder / "full.qeldat", file.Text());
  SystemCacheFileWriter oldVolumes = file;
  oldVolumes.volumeVersion = 0x01000000;
  vestamar::test::writeFile(folder / "old_volumes.qeldat", oldVolumes.Text());
  // The copy is taken from file, not from oldVolumes, so its volume version stays unchanged.
  SystemCacheFileWriter old = file;
  old.version = 0x01000204;
  vestamar::test::writeFile(folder / "old.qeldat", old.Text());
  return 0;
}
