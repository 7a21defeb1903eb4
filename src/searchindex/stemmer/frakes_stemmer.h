// Porter's algorithm in the rule-table form of Frakes' implementation.
#pragma once

#include "searchindex/stemmer/stemmer.h"

namespace Stemmer {

// Stems with ordered rule lists (1a, 1b, 1b1, 1c, 2, 3, 4, 5a, 5b). Its
// step 2 turns "fulnes" (not "fulness") into "ful": stored stems of existing
// indexes were made that way.
class CFrakesStemmer final : public CStemmer {
 public:
  CFrakesStemmer() : CStemmer(2) {}
  void Stem(std::u32string& word) override;
};

}  // namespace Stemmer
