#include "searchindex/stemmer/savoy_stemmer.h"

#include <string_view>

namespace Stemmer {
namespace {

constexpr size_t kShortestStemmed = 5;  // shorter words are too short to strip safely

void RemoveFinal(std::u32string& word, char32_t letter) {
  if (!word.empty() && word.back() == letter) word.pop_back();
}

}  // namespace

void CSavoyStemmer::Stem(std::u32string& word) {
  if (word.size() < kShortestStemmed) return;
  if (word.back() == U'x') {
    // "chevaux" -> "cheval"; any other final x is a plural mark.
    if (std::u32string_view(word).ends_with(U"aux")) word[word.size() - 2] = U'l';
    word.pop_back();
    return;
  }
  RemoveFinal(word, U's');
  RemoveFinal(word, U'r');
  RemoveFinal(word, U'e');
  RemoveFinal(word, U'\u00E9');
  const size_t n = word.size();
  if (n >= 2 && word[n - 1] == word[n - 2]) word.pop_back();
}

}  // namespace Stemmer
