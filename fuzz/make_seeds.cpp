// Writes small valid files into <folder>/efs_volume, <folder>/chunk_file and
// <folder>/resource_file (bare containers and the minimal real resource in
// both variants) as starting corpora for the fuzz programs.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "entry_points.h"
#include "support/chunk_writer.h"
#include "support/efs_writer.h"
#include "support/files.h"
#include "support/minimal_resource_writer.h"
#include "support/resource_file_writer.h"

namespace {

using namespace vestamar::test;

// Payload text is turned into raw bytes here for the chunk and resource writers. The main function
// builds files in memory with one writer per container kind, from the barest form to one with more
// parts, and stores each under the folder of its kind. Writers are filled first and built last, so
// whatever a file should contain must be set before its build call.
std::vector<std::uint8_t> bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path root = argv[1];

  writeFile(root / "efs_volume" / "flat", EfsWriter(8).file("a", "first").file("B.DAT", "second").build());
  writeFile(root / "efs_volume" / "nested", EfsWriter(4).headerBlob({1, 2, 3}).file("sub/x", "x").file("sub/deep/y", "yy").file("z", "z").build());

  ChunkFileWriter index("BIDX");
  // The reference matters: a copy would receive the info chunk and leave the built file without
  // it. It is last used before the root gets its next chunk; keep that order, so that nothing
  // depends on the reference surviving another add.
  ChunkSpec& aidx = index.root().add(ChunkSpec("AIDX", "", bytesOf("articles")));
  aidx.add(ChunkSpec("info", "", bytesOf("info")));
  index.root().add(ChunkSpec("STAX", "smap", bytesOf("map")));
  writeFile(root / "chunk_file" / "index", index.build());
  ChunkFileWriter fonts("FONT", "RIFF");
  std::vector<std::uint8_t> font(18, 0);
  // The payload comes to 50 bytes: 18 zero bytes, then 32 times the letter F.
  font.insert(font.end(), 32, 'F');
  fonts.root().add(ChunkSpec("font", "", font));
  writeFile(root / "chunk_file" / "font", fonts.build());

  writeFile(root / "resource_file" / "plain", ResourceFileWriter().build());
  ResourceFileWriter covered;
  covered.coverPath = "cover.png";
  // The entry has the same name as coverPath, so the path leads to something stored in the file.
  covered.extraEntry("cover.png", bytesOf("png"));
  writeFile(root / "resource_file" / "cover", covered.build());
  // A default spec gives the plain variant; the stock one below changes four settings before it is
  // built.
  writeFile(root / "resource_file" / "legacy", minimalResource(MinimalResourceSpec()).build());
  MinimalResourceSpec stock;
  stock.stockIndex = true;
  stock.searchIndexVersion = "3";
  stock.titleOptions = 0x0008;
  stock.navigationTypes = true;
  writeFile(root / "resource_file" / "stock", minimalResource(stock).build());
  return 0;
}
