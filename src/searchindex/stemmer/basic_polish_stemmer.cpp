#include "searchindex/stemmer/basic_polish_stemmer.h"

namespace Stemmer {
namespace {

constexpr size_t kShortestStemmed = 4;

bool IsEndingLetter(char32_t c) {
  return c == U'a' || c == U'e' || c == U'i' || c == U'j' || c == U'o' || c == U'u' || c == U'y';
}

}  // namespace

void CBasicPolishStemmer::Stem(std::u32string& word) {
  if (word.size() < kShortestStemmed) return;
  // A word of ending letters only becomes empty, as the index expects.
  while (!word.empty() && IsEndingLetter(word.back())) word.pop_back();
}

}  // namespace Stemmer
