// Porter's suffix-stripping stemmer for English.
#pragma once

#include "searchindex/stemmer/stemmer.h"

namespace Stemmer {

// Porter's algorithm over lower-case ASCII letters, with two changes to step 2
// that index stems depend on: "bli" (not only "abli") becomes "ble", and
// "logi" becomes "log". Any unit other than a to z is a consonant that no
// suffix matches; words of one or two units stay as they are.
class CPorterStemmer final : public CStemmer {
 public:
  CPorterStemmer() : CStemmer(1) {}
  void Stem(std::u32string& word) override;
};

}  // namespace Stemmer
