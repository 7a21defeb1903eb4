// Stemming as word extraction uses it. The stemmers themselves live with the
// search index, on a higher floor, which hands them in through this interface.
#pragma once

#include <memory>
#include <string>

class WordStemmer {
 public:
  virtual ~WordStemmer() = default;
  // Replaces the word by its stem, which may be longer (German "groß"
  // stems to "gross").
  virtual void StemWord(std::u16string& word) = 0;
};

class WordStemmerSource {
 public:
  virtual ~WordStemmerSource() = default;
  // The stemmer for a language tag, or null when the language has none.
  virtual std::unique_ptr<WordStemmer> StemmerForLanguage(const char16_t* languageTag) const = 0;
};
