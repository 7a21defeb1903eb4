// Writes queries of the text query language into <folder>/text_query as the
// starting corpus of its fuzz program: a flag word, then the query, both as
// 16-bit units, little endian.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "entry_points.h"
#include "support/files.h"
#include "utf16_seed.h"

// Builds each query as one string of 16-bit units, turns it into little endian bytes and writes it
// to a file named after its entry. Exactly one argument is taken; with another count nothing is
// written and 2 is returned.
int VESTAMAR_SEED_WRITER_MAIN(make_text_query_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_text_query_seeds <corpus folder>\n";
    return 2;
  }
  // One unit in front of the query, so 0x0266 lands in the file as the bytes 66 02.
  const std::u16string defaults(1, u'\x0266');
  // The "languages" literal is split before the b because a \x escape takes every hex digit that
  // follows, and b is one. The number in "count" is one more than a signed 32-bit integer holds.
  const std::vector<std::pair<const char*, std::u16string>> queries = {
      {"boolean", defaults + u"grace AND (faith OR hope) XOR love ANDNOT law = x != y"},
      {"proximity", defaults + u"love WITHIN 5 God AFTERVERSE 2 a BW3 b wv 1 c"},
      {"casts", defaults + u"PHRASE(in the beginning) OR KEY(grace) OR REF(Gen 1:1) OR FL(kjv,3)"},
      {"escapes", defaults + u"a\\(b AND c\\&d OR top(x\\)y)"},
      {"wildcards", defaults + u"lov* AND ?race AND [ab]c"},
      {"languages", defaults + u"\x0001\x040C" u"b\x00E9nir\x0002 AND \x0001\x0408\x03BB\x03CC\x03B3\x03BF\x03C2"},
      {"controls", defaults + u"a\tb\nc\rd\x0002\x0002\x0001"},
      {"expand", std::u16string(1, u'\x0218') + u"PHRASE(a b) AND word"},
      {"count", defaults + u"a WITHIN 2147483648 b"},
      {"nested", defaults + std::u16string(40, u'(') + u"a" + std::u16string(40, u')')},
  };
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "text_query";
  for (const auto& [name, text] : queries) {
    std::vector<std::uint8_t> bytes;
    AppendUtf16LittleEndian(bytes, text);
    vestamar::test::writeFile(folder / name, bytes);
  }
  return 0;
}
