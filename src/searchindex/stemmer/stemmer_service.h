// The stemmers of this layer, offered to word extraction by language.
#pragma once

#include "text/words/word_stemming.h"

namespace Stemmer {

// Stems with the default stemmer type of each language tag.
class StemmerService final : public WordStemmerSource {
 public:
  std::unique_ptr<WordStemmer> StemmerForLanguage(const char16_t* languageTag) const override;
};

}  // namespace Stemmer
