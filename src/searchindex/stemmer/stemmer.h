// Stemmers: each reduces a word, in place, to the stem a word search
// matches on. A stemmer is chosen by a small type number, which indexes store.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Stemmer {

class CStemmer {
 public:
  explicit CStemmer(int32_t type) : type_(type) {}
  CStemmer(const CStemmer&) = delete;
  CStemmer& operator=(const CStemmer&) = delete;
  virtual ~CStemmer() = default;

  // Replaces the word by its stem. A stem is usually shorter but may be
  // longer (German "groß" stems to "gross"), so the word is a growable string.
  virtual void Stem(std::u32string& word) = 0;

  int32_t type() const noexcept { return type_; }

 private:
  int32_t type_;
};

// The stemmer type of a language tag: the first default type whose tag equals
// it exactly (case matters), else that of the part before the first "-";
// 0 when there is none.
int32_t StemmerTypeForLanguage(const char16_t* languageTag);

// A new stemmer of the type, or null for a type that has none.
std::unique_ptr<CStemmer> CreateStemmer(int32_t type);

// Stems 16-bit text in place, growing it when the stem is longer; each unit
// goes to the stemmer on its own (a surrogate pair as two units). No stemmer
// changes nothing.
void StemText(CStemmer* stemmer, std::u16string& text);

}  // namespace Stemmer
