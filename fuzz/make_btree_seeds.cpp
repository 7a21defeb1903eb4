// Writes small B-trees of both kinds into <folder>/btree as the starting
// corpus of fuzz_btree; the first byte selects the tree kind as the fuzzer
// reads it.
#include <filesystem>
#include <iostream>
#include <string>

#include "entry_points.h"
#include "support/btree_writer.h"
#include "support/byte_writer.h"
#include "support/files.h"

// Encodes the same seven words in three ways, builds trees from them and writes the trees behind a
// selecting byte. Term trees and range trees are written at two fan-outs each, while a word table
// file holds two trees, the second made of paths into the first. The first tree must therefore be
// built before the second, as its paths come out of that build.
int VESTAMAR_SEED_WRITER_MAIN(make_btree_seeds)(int argc, char** argv) {
  using namespace vestamar::test;
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_btree_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "btree";
  const std::u16string words[] = {u"alpha", u"amen", u"beta", u"λόγος", u"love", u"mercy", u"zion"};
  for (const int encoding : {0, 2, 4}) {
    std::vector<TreeEntry> entries;
    for (std::uint32_t i = 0; i < 7; ++i) entries.push_back({encodeTerm(words[i], encoding), ByteWriter{}.varintArray({i, i + 1}).take()});
    for (const unsigned fanOut : {3u, 255u}) {
      // This gives 0, 2 and 4 unchanged, while the range files further down use the odd bytes 1
      // and 9.
      Bytes file{static_cast<std::uint8_t>(encoding / 2 * 2)};
      const auto image = writeBTree(entries, fanOut);
      file.insert(file.end(), image.bytes.begin(), image.bytes.end());
      writeFile(folder / ("terms_" + std::to_string(encoding) + "_" + std::to_string(fanOut)), file);
    }
  }
  // A word table and a variant table whose keys are the words' first letters.
  for (const int encoding : {0, 2, 4}) {
    std::vector<TreeEntry> entries;
    for (std::uint32_t i = 0; i < 7; ++i) entries.push_back({encodeTerm(words[i], encoding), ByteWriter{}.varint(i * 10).take()});
    const auto table = writeBTree(entries, 3);
    std::vector<TreeEntry> variants;
    for (std::size_t i = 0; i < 7;) {
      std::size_t j = i;
      // Gathers the paths of neighbouring words with the same first letter: alpha and amen share
      // one entry with two paths, and the seven words make six entries. Words with a common letter
      // must stand together in the list, or the letter would get a second entry.
      std::vector<Bytes> paths;
      while (j < 7 && words[j][0] == words[i][0]) paths.push_back(table.paths[j++]);
      variants.push_back({encodeTerm(words[i].substr(0, 1), encoding), lookupPathList(paths)});
      i = j;
    }
    const auto variantImage = writeBTree(variants, 3);
    ByteWriter file;
    // The length counts its own four bytes, so added to this field's offset, 1, it gives the start
    // of the second tree. The 0x10 bit sets these files apart: encoding 2 makes the first byte
    // 0x12.
    file.u8(static_cast<std::uint8_t>(0x10 | encoding)).u32(static_cast<std::uint32_t>(4 + table.bytes.size()));
    file.bytes(table.bytes).bytes(variantImage.bytes);
    writeFile(folder / ("word_tables_" + std::to_string(encoding)), file.take());
  }
  std::vector<RangeTreeEntry> ranges;
  // Ends do not always rise with starts: entry 3 runs from 3 to 8 and entry 4 from 4 to 6, both
  // under 1, so the tree holds nested and overlapping ranges.
  for (std::uint32_t i = 0; i < 20; ++i)
    ranges.push_back({ByteWriter{}.varRange(i / 3, i, i / 3, i + 2 + i % 4).take(), ByteWriter{}.varint(i).take(), i + 2 + i % 4});
  for (const unsigned fanOut : {3u, 16u}) {
    Bytes file{static_cast<std::uint8_t>(fanOut == 3 ? 1 : 9)};
    const auto image = writeRangeBTree(ranges, fanOut);
    file.insert(file.end(), image.bytes.begin(), image.bytes.end());
    writeFile(folder / ("ranges_" + std::to_string(fanOut)), file);
  }
  return 0;
}
