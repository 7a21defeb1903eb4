// The words of a 16-bit text that may carry plane-14 language tags, each
// found, case-mapped and stemmed by the rules of its run's language.
#pragma once

#include <vector>

#include "core/unicode/ustring.h"

class WordStemmerSource;

inline constexpr int kWordCaseKeep = 0;
inline constexpr int kWordCaseLower = 1;
inline constexpr int kWordCaseUpper = 2;
inline constexpr int kWordCaseSmart = 3;  // lower-case to merge, show the first form

inline constexpr int kNumbersAll = 0;
inline constexpr int kNumbersOmit = 1;
inline constexpr int kNumbersOnly = 2;

struct WordExtractionOptions {
  // The language of untagged text and of the sort collation.
  unicode::ustring language;
  int letterCase = kWordCaseKeep;
  bool stripMarks = false;
  // 0 text order (or unit order when unique); 1, 2, 3: collation at
  // primary, secondary or tertiary strength.
  int sort = 0;
  bool stem = false;
  bool unique = false;
  int numbers = kNumbersAll;
  // Keep segments without any letter, number or symbol (blanks, punctuation).
  bool nonWords = false;
  // Where stemmers come from; without one nothing is stemmed.
  const WordStemmerSource* stemmers = nullptr;
};

struct WordForm {
  unicode::ustring text;  // after stripping marks, before case mapping and stemming
  int count = 1;
};

struct ExtractedWord {
  unicode::ustring word;
  unicode::ustring language;
  int offset = 0;  // units from the start of the whole text; 0 when unique
  int length = 0;  // units of the segment; 0 when unique
  int count = 1;
  std::vector<WordForm> forms;  // ordered by length; one per primary-strength spelling
};

// Appends the words of [first, last) to out. Text outside tags is in the
// options' language; LANGUAGE TAG then CANCEL TAG returns to it.
void ExtractWords(const char16_t* first, const char16_t* last, const WordExtractionOptions& options,
                  std::vector<ExtractedWord>& out);
