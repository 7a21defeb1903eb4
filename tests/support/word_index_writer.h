// Writer of word index ("WD") records for tests, in the layout
// searchindex/word_index.h reads. Posting lists come first after the
// offsets, then the word table, whose byte paths the variant tables store,
// then the variant tables (two tables of the same bytes stored once) and the
// stemmer table. Words and keys are written in the caller's order (tests sort
// them).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/ix_writer.h"

namespace vestamar::test {

struct WordIndexWord {
  std::u16string text;
  Bytes postings;  // a posting list (posting_list_writer.h), or any bytes
};

// A key of a variant table and the words (numbers in the word list) it
// stands for; a number past the word list writes a path to no entry.
using VariantKeys = std::vector<std::pair<std::u16string, std::vector<std::size_t>>>;

struct WordIndexContent {
  // flags bits 1-3: the term format of every tree; option word: the options.
  IndexHeader header{"WD", 3, 27, 2 << 1, 0x3F, 0, "words"};
  std::vector<WordIndexWord> words;
  bool writeWordTable = true;
  // Case-folded, folded and mark-reduced, mark-reduced, stems; absent ones
  // get offset 0.
  std::array<std::optional<VariantKeys>, 4> variants;
  // (language number, stemmer type).
  std::optional<std::vector<std::pair<std::uint32_t, std::uint32_t>>> stemmers;
  std::optional<std::uint32_t> stemmerCount;  // a stored count that differs
  unsigned fanOut = 16;
  // A postings position that differs, for every word.
  std::optional<std::uint32_t> postingsPosition;
};

Bytes wordIndexRecord(const WordIndexContent& content);

}  // namespace vestamar::test
