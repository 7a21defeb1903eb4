/*
 * Stems English words by running ordered tables of suffix rules over the word, one table per step.
 * ReplaceEnd does the work for all tables: it cuts off a matching ending, tests what remains with
 * Measure and Holds, and appends the new ending. Each step works on the previous step's output, so
 * table order and step order both shape the stem. Only step 1b's result is used, to decide whether
 * its repair table runs.
 */
#include "searchindex/stemmer/frakes_stemmer.h"

#include <span>
#include <string_view>

namespace Stemmer {
namespace {

enum Condition { kNone, kMeasureOneAndCvc, kContainsVowel, kMeasureOneAndNotCvc };

struct Rule {
  int id;
  std::u32string_view oldEnd;
  std::u32string_view newEnd;
  // -1 admits every stem, even an empty one, since Measure is never negative; 0 asks for at least
  // one vowel-to-consonant change and 1 for at least two.
  int minMeasure;  // the stem's measure must exceed it
  Condition condition;
};

bool IsPlainVowel(char32_t c) { return c == U'a' || c == U'e' || c == U'i' || c == U'o' || c == U'u'; }

// Vowel-to-consonant transitions; y is a vowel only after a consonant.
int Measure(std::u32string_view stem) {
  int m = 0;
  bool previousVowel = false;
  for (size_t i = 0; i < stem.size(); ++i) {
    // A y at the start counts as a consonant. In "syzygy" each y follows a consonant and is a
    // vowel, so the changes at z and g give a measure of 2.
    const bool vowel = IsPlainVowel(stem[i]) || (stem[i] == U'y' && i > 0 && !previousVowel);
    if (previousVowel && !vowel) ++m;
    previousVowel = vowel;
  }
  return m;
}

// True for "hop" but not for "snow", because a final w, x or y is ruled out. A y counts as a vowel
// in the middle and as a consonant in front, whatever stands before it.
bool EndsWithCvc(std::u32string_view stem) {
  if (stem.size() < 3) return false;
  const char32_t last = stem[stem.size() - 1];
  const char32_t middle = stem[stem.size() - 2];
  const char32_t first = stem[stem.size() - 3];
  const bool lastIsConsonant = !IsPlainVowel(last) && last != U'w' && last != U'x' && last != U'y';
  return lastIsConsonant && (IsPlainVowel(middle) || middle == U'y') && !IsPlainVowel(first);
}

bool ContainsVowel(std::u32string_view stem) {
  if (stem.empty()) return false;
  if (IsPlainVowel(stem[0])) return true;
  // Unlike in Measure, a y past the first letter counts here even after a vowel.
  for (size_t i = 1; i < stem.size(); ++i)
    if (IsPlainVowel(stem[i]) || stem[i] == U'y') return true;
  return false;
}

bool Holds(Condition condition, std::u32string_view stem) {
  switch (condition) {
    case kNone: return true;
    case kMeasureOneAndCvc: return Measure(stem) == 1 && EndsWithCvc(stem);
    case kContainsVowel: return ContainsVowel(stem);
    case kMeasureOneAndNotCvc: return Measure(stem) == 1 && !EndsWithCvc(stem);
  }
  return false;
}

// Applies the first rule whose ending, measure and condition fit; the id of
// that rule, or 0 when none applied.
int ReplaceEnd(std::u32string& word, std::span<const Rule> rules) {
  // A matching ending that fails its measure or condition does not stop the search, so a later
  // rule may still apply. "element" shows it in step 4: "ement" leaves "el" (measure 1) and "ment"
  // leaves "ele" (1), both too short, but "ent" leaves "elem" (2) and is removed.
  for (const Rule& rule : rules) {
    if (!std::u32string_view(word).ends_with(rule.oldEnd)) continue;
    // This view points into the word, so the tests on it must come before the word is changed.
    const std::u32string_view stem = std::u32string_view(word).substr(0, word.size() - rule.oldEnd.size());
    if (Measure(stem) > rule.minMeasure && Holds(rule.condition, stem)) {
      word.resize(stem.size());
      word.append(rule.newEnd);
      return rule.id;
    }
  }
  return 0;
}

// Longer endings come first. The "ss" rule changes nothing but stops the search, which keeps the
// "s" rule from turning "caress" into "cares".
constexpr Rule kStep1a[] = {
    {101, U"sses", U"ss", -1, kNone}, {102, U"ies", U"i", -1, kNone},
    {103, U"ss", U"ss", -1, kNone},   {104, U"s", U"", -1, kNone},
};
constexpr Rule kStep1b[] = {
    {105, U"eed", U"ee", 0, kNone}, {106, U"ed", U"", -1, kContainsVowel}, {107, U"ing", U"", -1, kContainsVowel},
};
// Repairs a stem that lost "ed" or "ing": "hopping" leaves "hopp", which becomes "hop", and
// "filing" leaves "fil", which becomes "file". The last rule has an empty ending that fits every
// word, so it must stay behind the others.
constexpr Rule kStep1b1[] = {
    {108, U"at", U"ate", -1, kNone}, {109, U"bl", U"ble", -1, kNone}, {110, U"iz", U"ize", -1, kNone},
    {111, U"bb", U"b", -1, kNone},   {112, U"dd", U"d", -1, kNone},   {113, U"ff", U"f", -1, kNone},
    {114, U"gg", U"g", -1, kNone},   {115, U"mm", U"m", -1, kNone},   {116, U"nn", U"n", -1, kNone},
    {117, U"pp", U"p", -1, kNone},   {118, U"rr", U"r", -1, kNone},   {119, U"tt", U"t", -1, kNone},
    {120, U"ww", U"w", -1, kNone},   {121, U"xx", U"x", -1, kNone},   {122, U"", U"e", -1, kMeasureOneAndCvc},
};
constexpr Rule kStep1c[] = {{123, U"y", U"i", -1, kContainsVowel}};
constexpr Rule kStep2[] = {
    {203, U"ational", U"ate", 0, kNone}, {204, U"tional", U"tion", 0, kNone}, {205, U"enci", U"ence", 0, kNone},
    {206, U"anci", U"ance", 0, kNone},   {207, U"izer", U"ize", 0, kNone},    {208, U"abli", U"able", 0, kNone},
    {209, U"alli", U"al", 0, kNone},     {210, U"entli", U"ent", 0, kNone},   {211, U"eli", U"e", 0, kNone},
    {213, U"ousli", U"ous", 0, kNone},   {214, U"ization", U"ize", 0, kNone}, {215, U"ation", U"ate", 0, kNone},
    {216, U"ator", U"ate", 0, kNone},    {217, U"alism", U"al", 0, kNone},    {218, U"iveness", U"ive", 0, kNone},
    {219, U"fulnes", U"ful", 0, kNone},  {220, U"ousness", U"ous", 0, kNone}, {221, U"aliti", U"al", 0, kNone},
    {222, U"iviti", U"ive", 0, kNone},   {223, U"biliti", U"ble", 0, kNone},
};
constexpr Rule kStep3[] = {
    {301, U"icate", U"ic", 0, kNone}, {302, U"ative", U"", 0, kNone}, {303, U"alize", U"al", 0, kNone},
    {304, U"iciti", U"ic", 0, kNone}, {305, U"ical", U"ic", 0, kNone}, {308, U"ful", U"", 0, kNone},
    {309, U"ness", U"", 0, kNone},
};
// The "sion" and "tion" rules put the s or t back, and the measure is taken without it: "adoption"
// is judged on "adop" (measure 2) and becomes "adopt".
constexpr Rule kStep4[] = {
    {401, U"al", U"", 1, kNone},    {402, U"ance", U"", 1, kNone}, {403, U"ence", U"", 1, kNone},
    {405, U"er", U"", 1, kNone},    {406, U"ic", U"", 1, kNone},   {407, U"able", U"", 1, kNone},
    {408, U"ible", U"", 1, kNone},  {409, U"ant", U"", 1, kNone},  {410, U"ement", U"", 1, kNone},
    {411, U"ment", U"", 1, kNone},  {412, U"ent", U"", 1, kNone},  {423, U"sion", U"s", 1, kNone},
    {424, U"tion", U"t", 1, kNone}, {415, U"ou", U"", 1, kNone},   {416, U"ism", U"", 1, kNone},
    {417, U"ate", U"", 1, kNone},   {418, U"iti", U"", 1, kNone},  {419, U"ous", U"", 1, kNone},
    {420, U"ive", U"", 1, kNone},   {421, U"ize", U"", 1, kNone},
};
// Both rules are needed: when the first fails on the measure, the second still drops the e if the
// stem has measure 1 and no consonant-vowel-consonant ending. "cease" becomes "ceas", while "rate"
// stays.
constexpr Rule kStep5a[] = {{501, U"e", U"", 1, kNone}, {502, U"e", U"", -1, kMeasureOneAndNotCvc}};
constexpr Rule kStep5b[] = {{503, U"ll", U"l", 1, kNone}};

}  // namespace

void CFrakesStemmer::Stem(std::u32string& word) {
  ReplaceEnd(word, kStep1a);
  const int rule = ReplaceEnd(word, kStep1b);
  // These ids are those of the "ed" and "ing" rules in kStep1b; renumbering them there would
  // silently switch the repair off.
  if (rule == 106 || rule == 107) ReplaceEnd(word, kStep1b1);
  ReplaceEnd(word, kStep1c);
  ReplaceEnd(word, kStep2);
  ReplaceEnd(word, kStep3);
  ReplaceEnd(word, kStep4);
  ReplaceEnd(word, kStep5a);
  ReplaceEnd(word, kStep5b);
}

}  // namespace Stemmer
