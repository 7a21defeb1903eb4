// Savoy's light stemmer for French: plural and feminine endings only.
#pragma once

#include "searchindex/stemmer/stemmer.h"

namespace Stemmer {

class CSavoyStemmer final : public CStemmer {
 public:
  CSavoyStemmer() : CStemmer(3) {}
  void Stem(std::u32string& word) override;
};

}  // namespace Stemmer
