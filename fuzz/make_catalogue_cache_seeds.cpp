// Writes catalogue caches into <folder>/catalogue_cache as the starting
// corpus of fuzz_catalogue_cache: an empty catalogue and one of two
// categories with admitted, rejected and attribute-less files, all under the
// root "/fuzz-root".
#include <filesystem>
#include <iostream>

#include "entry_points.h"
#include "support/files.h"

int VESTAMAR_SEED_WRITER_MAIN(make_catalogue_cache_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_catalogue_cache_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "catalogue_cache";
  using vestamar::test::writeFile;
  writeFile(folder / "empty.txt", "1128680774\n1\n/fuzz-root\n1000\n0\n");
  writeFile(folder / "two.txt",
            "1128680774\n1\n/fuzz-root\n1000\n2\n"
            "A\n/fuzz-root\n900\n2\n"
            "/fuzz-root/A/a.qelcol\n120\n978307200\n1\n{G1}\n1136073600\nName\nen\nCreator\nOwner\n"
            "/fuzz-root/A/b.qeladd\n-294967296\n-5\n0\n"
            "B/C\n/fuzz-root\n1000\n1\n"
            "/fuzz-root/B/C/c.qelcol\n7\n1\n1\n\n4294967295\n\n\n\n\n");
  return 0;
}
