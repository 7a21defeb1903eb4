/*
 * Turns a language tag into a type number, the type into a CStemmer, and wraps that in a
 * WordStemmer which owns it and stems through StemText.
 */
#include "searchindex/stemmer/stemmer_service.h"

#include "searchindex/stemmer/stemmer.h"

namespace Stemmer {
namespace {

class TypedStemmer final : public WordStemmer {
 public:
  explicit TypedStemmer(std::unique_ptr<CStemmer> stemmer) : stemmer_(std::move(stemmer)) {}
  void StemWord(std::u16string& word) override { StemText(stemmer_.get(), word); }

 private:
  std::unique_ptr<CStemmer> stemmer_;
};

}  // namespace

std::unique_ptr<WordStemmer> StemmerService::StemmerForLanguage(const char16_t* languageTag) const {
  std::unique_ptr<CStemmer> stemmer = CreateStemmer(StemmerTypeForLanguage(languageTag));
  // Callers get null for a language without a stemmer, rather than a wrapper that changes nothing.
  if (stemmer == nullptr) return nullptr;
  return std::make_unique<TypedStemmer>(std::move(stemmer));
}

}  // namespace Stemmer
