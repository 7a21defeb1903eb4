// Writes query texts into <folder>/advanced_query_lexer and
// <folder>/advanced_query_parser as the starting corpus of both fuzz
// programs: 16-bit units, little endian.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "support/files.h"
#include "utf16_seed.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_advanced_query_seeds <corpus folder>\n";
    return 2;
  }
  const std::vector<std::pair<const char*, std::u16string>> queries = {
      {"boolean", u"love AND world OR (grace ANDNOT law) XOR x IMPLIES y IFF z"},
      {"proximity", u"\"in the beginning\" NEAR God WITHIN 3-7 words light FOLLOWEDBY 5+ verses dark"},
      {"morph", u"(lemma:exact(\"g1\") andequals hg = \"x\")"},
      {"references", u"\"bible\" in \"Gen 1:1\" OR \"bible\" in \"John 3:16\""},
      {"natural", u"+faith hope -fear, lov* !sin"},
      {"labels", u"love[a] NEAR grace[b]; #a = #b; FORALL x[c] (#c BEFORE #a) (#a [gender] #b)"},
      {"markup", u"{he}\u05D1\u05E8\u05D0{/} AND {el}\u03BB\u03CC\u03B3\u03BF\u03C2{/} /ab\\/c/"},
      {"bad", u"\"open [x"},
  };
  for (const char* program : {"advanced_query_lexer", "advanced_query_parser"}) {
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / program;
    for (const auto& [name, text] : queries) {
      std::vector<std::uint8_t> bytes;
      AppendUtf16LittleEndian(bytes, text);
      vestamar::test::writeFile(folder / name, bytes);
    }
  }
  return 0;
}
