// Extracts words from arbitrary 16-bit text under options taken from the
// first two bytes: malformed language tags, lone surrogates and odd
// categories must never crash the tag walk, the breaks or the stemmers.
#include <cstdint>
#include <vector>

#include "entry_points.h"
#include "searchindex/stemmer/stemmer_service.h"
#include "text/words/word_extraction.h"

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(word_extraction)(const std::uint8_t* data, std::size_t size) {
  if (size < 2 || size > (1u << 16)) return 0;
  static const Stemmer::StemmerService stemmers;
  WordExtractionOptions options;
  const std::uint8_t a = data[0];
  const std::uint8_t b = data[1];
  options.letterCase = a & 3;
  options.sort = (a >> 2) & 3;
  options.unique = (a & 16) != 0;
  options.stem = (a & 32) != 0;
  options.stripMarks = (a & 64) != 0;
  options.nonWords = (a & 128) != 0;
  options.numbers = b % 3;
  static const char16_t* const kLanguages[] = {u"en", u"de", u"el", u"", u"x-abc-de", u"ru"};
  options.language = kLanguages[(b >> 2) % 6];
  options.stemmers = &stemmers;

  std::vector<char16_t> units;
  for (std::size_t i = 2; i + 1 < size; i += 2) units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  std::vector<ExtractedWord> words;
  ExtractWords(units.data(), units.data() + units.size(), options, words);
  for (const ExtractedWord& word : words) {
    if (word.forms.empty() || word.count < 1) __builtin_trap();
    if (word.offset < 0 || static_cast<std::size_t>(word.offset) + word.length > units.size()) __builtin_trap();
  }
  return 0;
}
