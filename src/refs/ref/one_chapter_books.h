// The books of a single chapter in the book numbering the maps and the book
// tables share: Obadiah, Philemon, 2 John, 3 John and Jude. Their one number
// is a verse ("Jude 5" is chapter 1, verse 5).
#pragma once

#include <algorithm>
#include <array>

namespace refs {

inline constexpr std::array<int, 5> kOneChapterBooks = {31, 78, 84, 85, 86};

inline bool IsOneChapterBook(int book) {
  return std::find(kOneChapterBooks.begin(), kOneChapterBooks.end(), book) != kOneChapterBooks.end();
}

}  // namespace refs
