// A minimal Polish stemmer: drops the vowel endings of inflection.
#pragma once

#include "searchindex/stemmer/stemmer.h"

namespace Stemmer {

class CBasicPolishStemmer final : public CStemmer {
 public:
  CBasicPolishStemmer() : CStemmer(4) {}
  void Stem(std::u32string& word) override;
};

}  // namespace Stemmer
