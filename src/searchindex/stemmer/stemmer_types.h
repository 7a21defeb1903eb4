// The table of stemmer types: names, default languages and, for the Snowball
// types, the libstemmer algorithm.
#pragma once

#include <cstdint>
#include <span>

namespace Stemmer::detail {

struct StemmerTypeRow {
  int32_t type;
  const char* name;
  const char16_t* language;
  bool isDefault;
  // The libstemmer algorithm that does the stemming, null when none does.
  const char* snowballAlgorithm;
};

std::span<const StemmerTypeRow> StemmerTypeRows();
const StemmerTypeRow* FindStemmerType(int32_t type);

}  // namespace Stemmer::detail
