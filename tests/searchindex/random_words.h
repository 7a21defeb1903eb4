// Distinct random words in code-unit order, the keys of dictionary fixtures
// that tests check against a linear scan.
#pragma once

#include <cstddef>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace vestamar::test {

// `count` words of 1 to `maxLength` units drawn from `letters`, `include`
// among them.
inline std::vector<std::u16string> randomSortedWords(std::size_t count, unsigned seed, std::u16string_view letters,
                                                     std::size_t maxLength,
                                                     std::set<std::u16string> include = {}) {
  std::mt19937 random(seed);
  std::set<std::u16string> words = std::move(include);
  while (words.size() < count) {
    std::u16string word;
    const std::size_t length = 1 + random() % maxLength;
    for (std::size_t i = 0; i < length; ++i) word += letters[random() % letters.size()];
    words.insert(word);
  }
  return {words.begin(), words.end()};
}

}  // namespace vestamar::test
