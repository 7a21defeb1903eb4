// Pericope sets the size of a library's heading sets and lectionaries, for
// the benchmarks of passage look-ups: eight sets of 2 500 pericopes across
// the whole Bible, passages of 15 verses, two to a chapter, titles of a few
// words so that a typed title is similar to many.
#pragma once

#include <string>
#include <vector>

#include "support/pericope_set_writer.h"

namespace vestamar::bench {

constexpr int kLibrarySets = 8;
constexpr int kLibraryPericopesPerSet = 2500;

inline std::u16string Number(int value) {
  const std::string text = std::to_string(value);
  return std::u16string(text.begin(), text.end());
}

// The pericopes of set `set` (0 to kLibrarySets - 1).
inline std::vector<vestamar::test::PericopeFixture> LibrarySetPassages(int set) {
  static const char16_t* const kSubjects[] = {u"Parable", u"Healing",  u"Sermon", u"Journey", u"Prayer",
                                              u"Miracle", u"Teaching", u"Vision", u"Psalm",   u"Lament"};
  static const char16_t* const kObjects[] = {u"the Sower",  u"the Blind Man", u"the Mount", u"Jerusalem",
                                             u"the Temple", u"the Nations",   u"the Lord",  u"the Prophets"};
  std::vector<vestamar::test::PericopeFixture> passages;
  for (int i = 0; i < kLibraryPericopesPerSet; ++i) {
    const int book = 1 + i * 66 / kLibraryPericopesPerSet;
    const int chapter = 1 + (i % 38) / 2;
    const int verse = 1 + (i % 2) * 15;
    const std::u16string at = u"bible." + Number(book) + u"." + Number(chapter) + u".";
    passages.push_back(
        {std::u16string(kSubjects[(i + set) % 10]) + u" of " + kObjects[(i / 10 + set) % 8] + u" " + Number(i),
         at + Number(verse) + u"-" + at + Number(verse + 14)});
  }
  return passages;
}

}  // namespace vestamar::bench
