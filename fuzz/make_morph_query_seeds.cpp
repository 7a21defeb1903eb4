// Writes the morphological search tests' texts into <folder>/morph_query, as
// the starting corpus of fuzz_morph_query: a choice byte, then the search
// text, the range text and the word-list prefix separated by NUL.
#include <filesystem>
#include <iostream>
#include <string>

#include "entry_points.h"
#include "support/files.h"

int VESTAMAR_SEED_WRITER_MAIN(make_morph_query_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_morph_query_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "morph_query";
  const std::string texts[] = {
      "love AND world [not an item",
      "[=Nnms] and  [=V-PAI-3S] or x",
      "a [=] b",
      "[=hvr-morph+he.ncmsa, Nnms]",
      "[agape/agape=Nnms]",
      "[agape/=]",
      "[agape/agape=]",
      "[agape{2}=]",
      "[logos/logos{1}=Nnms]",
      "[\xE2\x80\xAB\xD7\x90\xD7\x95\xD7\xA8\xE2\x80\xAC=]",  // a Hebrew lemma between directional marks
      "[a{1}=x] [b{2}=y]",
      "[=a[b]c]",
      "[=V??P?I*] [\xE1\xBC\x80\xCE\xB3\xCE\xB1\xCF\x80\xCE\xAC\xCF\x89=V????P*]",  // the picker's codes, one with a lemma
      "[=v*+*S3?pEhVv, ?*+*S?f]",
      "[=a[x=y]]",
      "{he}\xD7\x90\xD7\x95\xD7\xA8{/}",
      "{/}",
      "{el}{/",
      "[agape/=] AND",
      "love & \"x<y\"",
      "[\xCE\xB8\xCE\xB5\xCF\x8C\xCF\x82=Nnms]",
      std::string("[=") + std::string(40, 'a') + "[" + std::string(40, 'b'),  // an item left open
  };
  const std::string ranges[] = {"Matt", "John 3; Rom", "", "Gen-", "a'b\"<&>"};
  const std::string prefixes[] = {"ag", "\xCE\xB8\xCE\xB5", "a&b", "", "x'<"};
  int number = 0;
  for (const std::string& text : texts) {
    const std::size_t n = static_cast<std::size_t>(number);
    const std::string choice(1, static_cast<char>(number * 37));
    const std::string seed = choice + text + std::string(1, '\0') + ranges[n % std::size(ranges)] +
                             std::string(1, '\0') + prefixes[n % std::size(prefixes)];
    vestamar::test::writeFile(folder / std::to_string(number++), seed);
  }
  return 0;
}
