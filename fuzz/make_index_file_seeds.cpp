// Writes small search index files, plain and "VZCS", into <folder>/index_file
// as the starting corpus of fuzz_index_file: each read is an op varint (its
// kind is op % 9, as the fuzzer reads it) followed by what that read takes.
#include <filesystem>
#include <iostream>
#include <vector>

#include "entry_points.h"
#include "support/bit_writer.h"
#include "support/byte_writer.h"
#include "support/files.h"
#include "support/vzcs_writer.h"

int VESTAMAR_SEED_WRITER_MAIN(make_index_file_seeds)(int argc, char** argv) {
  using namespace vestamar::test;
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_index_file_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "index_file";

  BitWriter bits;
  for (std::uint32_t v = 1; v < 200; v += 7) bits.gamma(v).delta(v * 1000).bits(v, 9);
  ByteWriter w;
  w.text("IX").u16(3);
  w.varint(0).varint(300);
  w.varint(1).varString("in principio");
  w.varint(2).varWideString(u"\u05D1\u05E8\u05D0\u05E9\u05D9\u05EA");
  w.varint(3).varRange(1, 0, 1, 12);
  w.varint(4).varintArray({1, 128, 70000, 0xFFFFFFFF});
  w.varint(6).u32(0xDEADBEEF);
  w.varint(7).varint(static_cast<std::uint32_t>(bits.data().size())).bytes(bits.data());
  w.varint(8).varint(static_cast<std::uint32_t>(bits.data().size())).bytes(bits.data());
  const std::vector<std::uint8_t> plain = w.take();

  writeFile(folder / "plain", plain);
  writeFile(folder / "vzcs", writeVzcs(plain, {8, 6}));
  return 0;
}
