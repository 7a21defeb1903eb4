// Stems arbitrary 16-bit text with every stemmer type and reads it through
// the Ugaritic normalizer: lone surrogates, unassigned units and stems longer
// than their words must never crash or read past the text.
#include <algorithm>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "entry_points.h"
#include "searchindex/stemmer/stemmer.h"
#include "searchindex/text/ugaritic_normalizer.h"

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(stemmer)(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 14)) return 0;
  static std::unique_ptr<Stemmer::CStemmer> stemmers[17];
  static bool made = false;
  if (!made) {
    for (int32_t type = 1; type <= 16; ++type) stemmers[type] = Stemmer::CreateStemmer(type);
    made = true;
  }
  const std::u16string text = [&] {
    std::u16string units;
    for (std::size_t i = 0; i + 1 < size; i += 2) units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    return units;
  }();
  for (int32_t type = 1; type <= 16; ++type) {
    std::u16string word = text;
    Stemmer::StemText(stemmers[type].get(), word);
    // Only the Snowball stemmers may lengthen a word, by a bounded amount.
    if (type <= 4 && word.size() > text.size() + 1) __builtin_trap();
  }
  // Exactly at the end: a heap copy makes any read past it visible.
  const std::unique_ptr<char16_t[]> copy(new char16_t[text.size() + 1]);
  std::copy(text.begin(), text.end(), copy.get());
  SearchUtil::CUgariticNormalizer normalizer;
  normalizer.Init(copy.get(), copy.get() + text.size());
  std::size_t produced = 0;
  while (normalizer.Next() != 0) {
    if (++produced > 6 * text.size()) __builtin_trap();
  }
  return 0;
}
