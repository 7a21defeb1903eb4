// Writes small valid files into <folder>/zlib_block_file,
// <folder>/block_expanded and <folder>/stream_expanded as starting corpora
// for the fuzz programs of the compressed files, and zlib block files whose
// headers claim far more than they hold.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "entry_points.h"
#include "support/data_type_file_writer.h"
#include "support/expanded_writer.h"
#include "support/files.h"
#include "support/implode_writer.h"
#include "support/vzcs_writer.h"

namespace {

using namespace vestamar::test;

// Makes repetitive sample data of a chosen length, which the main function hands to the writers of
// three compressed formats. Each format has its own folder, and the block file folder also gets
// files whose headers claim more than they hold. The same length always gives the same bytes, so
// the files can be made again.
std::vector<std::uint8_t> sample(std::size_t n) {
  std::vector<std::uint8_t> v(n);
  // The phrase has 17 characters, so the index stays clear of its closing NUL. Every 97 bytes the
  // letters move up by one: byte 97 is place 12, an n, and becomes o.
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>("in the beginning "[i % 17] + i / 97);
  return v;
}

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_compressed_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_compressed_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path root = argv[1];

  writeFile(root / "zlib_block_file" / "prefix", writeVzcs(sample(700), {100, 8}));
  writeFile(root / "zlib_block_file" / "blocks", writeVzcs(sample(3000), {0, 10}));
  // The first setting equals the sample's 40 bytes, so nothing is left after the prefix.
  writeFile(root / "zlib_block_file" / "prefix_only", writeVzcs(sample(40), {40, 6}));
  writeFile(root / "zlib_block_file" / "data_file", writeDataTypeFile(R"(<dtf ref="main.xml"/>)", {{"main.xml", "<main/>"}}));
  // 2 to the power 31 is 2 GiB, while the sample behind the claim has just 300 bytes.
  writeFile(root / "zlib_block_file" / "claims_2_gib_blocks", writeClaimingVzcs(sample(300), 0xFFFFFFFF, 31));
  writeFile(root / "zlib_block_file" / "claims_1_gib_blob", writeClaimingDataFile(ClaimingPart::kHeaderBlob));
  writeFile(root / "zlib_block_file" / "claims_1_gib_document", writeClaimingDataFile(ClaimingPart::kMainDocument));

  writeFile(root / "block_expanded" / "one", writeBlockExpanded(sample(300), 512));
  // 1100 bytes fill two blocks of 512 and leave 76 for a third.
  writeFile(root / "block_expanded" / "three", writeBlockExpanded(sample(1100), 512));

  // The stored part in the middle has 40 bytes, well short of the 256 given to the writer.
  writeFile(root / "stream_expanded" / "mixed", StreamExpandedWriter(256).imploded(sample(256)).stored(sample(40)).imploded(sample(256)).build());
  writeFile(root / "stream_expanded" / "stored", StreamExpandedWriter(64).stored(sample(10)).build());
  // This file is put together by hand: one 0xFF byte, then the imploded data, without
  // StreamExpandedWriter.
  std::vector<std::uint8_t> raw{0xFF};
  auto coded = implode(sample(500), {1, 4, true});
  raw.insert(raw.end(), coded.begin(), coded.end());
  writeFile(root / "stream_expanded" / "raw_coded", raw);
  return 0;
}
