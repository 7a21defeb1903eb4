/*
 * Strips English suffixes in steps by moving two indexes over the caller's string. Ends records in
 * j_ where the stem before a matched suffix stops; Measure, VowelInStem and SetTo then work from
 * j_, so they depend on the latest match or assignment. Most cuts only lower k_ and leave old
 * units behind, which Run trims once at the end. Step order matters because later steps look for
 * endings that earlier ones leave, such as the final i that step 1c makes from y.
 */
#include "searchindex/stemmer/porter_stemmer.h"

#include <string_view>

namespace Stemmer {
namespace {

// The word being stemmed: its live part is b[0, k] (units past k are stale
// until Run trims them); j ends the stem left by the last suffix matched.
class PorterWord {
 public:
  explicit PorterWord(std::u32string& b) : b_(b), k_(static_cast<long>(b.size()) - 1) {}

  void Run() {
    if (k_ <= 1) return;  // words of one or two units
    Step1ab();
    // Step 1 can leave a single unit, as when "ies" becomes "i"; the later steps look at the unit
    // before the last, so they are skipped then.
    if (k_ > 0) {
      Step1c();
      Step2();
      Step3();
      Step4();
      Step5();
    }
    b_.resize(static_cast<size_t>(k_ + 1));
  }

 private:
  bool Consonant(long i) const {
    switch (b_[static_cast<size_t>(i)]) {
      case U'a': case U'e': case U'i': case U'o': case U'u': return false;
      // The answer depends on the unit before, so a run of y is resolved back to its start: y is a
      // consonant in "say" and a vowel in "by".
      case U'y': return i == 0 || !Consonant(i - 1);
      default: return true;
    }
  }

  // The number of vowel-consonant sequences in b[0, j].
  int Measure() const {
    // Skips leading consonants, then counts one each time a vowel run gives way to a consonant:
    // "oaten" counts at t and n, giving 2. With j_ at -1 the stem is empty and the result is 0.
    int n = 0;
    long i = 0;
    for (;; ++i) {
      if (i > j_) return n;
      if (!Consonant(i)) break;
    }
    ++i;
    for (;;) {
      for (;; ++i) {
        if (i > j_) return n;
        if (Consonant(i)) break;
      }
      ++i;
      ++n;
      for (;; ++i) {
        if (i > j_) return n;
        if (!Consonant(i)) break;
      }
      ++i;
    }
  }

  bool VowelInStem() const {
    for (long i = 0; i <= j_; ++i)
      if (!Consonant(i)) return true;
    return false;
  }

  bool DoubleConsonant(long i) const {
    return i >= 1 && b_[static_cast<size_t>(i)] == b_[static_cast<size_t>(i - 1)] && Consonant(i);
  }

  // Consonant-vowel-consonant ending at i, the last not w, x or y.
  bool Cvc(long i) const {
    if (i < 2 || !Consonant(i) || Consonant(i - 1) || !Consonant(i - 2)) return false;
    const char32_t c = b_[static_cast<size_t>(i)];
    return c != U'w' && c != U'x' && c != U'y';
  }

  bool Ends(std::u32string_view suffix) {
    const long length = static_cast<long>(suffix.size());
    if (length > k_ + 1) return false;
    if (std::u32string_view(b_).substr(static_cast<size_t>(k_ + 1 - length), suffix.size()) != suffix) return false;
    // Set only on a match; a failed test leaves the j_ of an earlier match. For "hoping" k_ is 5,
    // so "ing" puts j_ at 2, the p. A suffix that is the whole word gives -1.
    j_ = k_ - length;
    return true;
  }

  // Replaces b[j + 1, k] by the text; may lengthen the live part ("at" to "ate").
  void SetTo(std::u32string_view text) {
    b_.resize(static_cast<size_t>(j_ + 1));
    b_.append(text);
    k_ = j_ + static_cast<long>(text.size());
  }

  void ReplaceIfMeasured(std::u32string_view text) {
    if (Measure() > 0) SetTo(text);
  }

  char32_t At(long i) const { return b_[static_cast<size_t>(i)]; }

  void Step1ab() {
    if (At(k_) == U's') {
      if (Ends(U"sses")) {
        k_ -= 2;
      } else if (Ends(U"ies")) {
        SetTo(U"i");
      } else if (At(k_ - 1) != U's') {
        --k_;
      }
    }
    // An "eed" match closes the "ed" branch even when nothing is removed: "agreed" becomes
    // "agree", but "feed" has measure 0 before its suffix and stays.
    if (Ends(U"eed")) {
      if (Measure() > 0) --k_;
    } else if ((Ends(U"ed") || Ends(U"ing")) && VowelInStem()) {
      // The cut comes first so that the tests below see the bare stem: "hopping" becomes "hopp",
      // then "hop", while "falling" keeps the double l of "fall".
      k_ = j_;
      if (Ends(U"at")) {
        SetTo(U"ate");
      } else if (Ends(U"bl")) {
        SetTo(U"ble");
      } else if (Ends(U"iz")) {
        SetTo(U"ize");
      } else if (DoubleConsonant(k_)) {
        const char32_t c = At(k_);
        if (c != U'l' && c != U's' && c != U'z') --k_;
      } else {
        // Measure and SetTo both work from j_, so it must mark the end of the whole stem here:
        // "fil" from "filing" has measure 1 and becomes "file".
        j_ = k_;
        if (Measure() == 1 && Cvc(k_)) SetTo(U"e");
      }
    }
  }

  void Step1c() {
    // "happy" becomes "happi"; "sky" stays, as "sk" has no vowel.
    if (Ends(U"y") && VowelInStem()) b_[static_cast<size_t>(k_)] = U'i';
  }

  // Maps double suffixes to single ones; the rule order is the table's.
  void ApplyFirst(std::initializer_list<std::pair<std::u32string_view, std::u32string_view>> rules) {
    for (const auto& [suffix, replacement] : rules) {
      // The first matching suffix settles the step, even if the measure then forbids the change:
      // "rational" matches "ational" with only "r" before it, so "tional" is not tried.
      if (Ends(suffix)) {
        ReplaceIfMeasured(replacement);
        return;
      }
    }
  }

  void Step2() {
    if (k_ < 1) return;
    // The unit before the last selects the few suffixes that can match, so a new rule must go
    // under its own suffix's second-to-last letter.
    switch (At(k_ - 1)) {
      case U'a': ApplyFirst({{U"ational", U"ate"}, {U"tional", U"tion"}}); break;
      case U'c': ApplyFirst({{U"enci", U"ence"}, {U"anci", U"ance"}}); break;
      case U'e': ApplyFirst({{U"izer", U"ize"}}); break;
      case U'l':
        ApplyFirst({{U"bli", U"ble"}, {U"alli", U"al"}, {U"entli", U"ent"}, {U"eli", U"e"}, {U"ousli", U"ous"}});
        break;
      case U'o': ApplyFirst({{U"ization", U"ize"}, {U"ation", U"ate"}, {U"ator", U"ate"}}); break;
      case U's':
        ApplyFirst({{U"alism", U"al"}, {U"iveness", U"ive"}, {U"fulness", U"ful"}, {U"ousness", U"ous"}});
        break;
      case U't': ApplyFirst({{U"aliti", U"al"}, {U"iviti", U"ive"}, {U"biliti", U"ble"}}); break;
      case U'g': ApplyFirst({{U"logi", U"log"}}); break;
      default: break;
    }
  }

  void Step3() {
    switch (At(k_)) {
      case U'e': ApplyFirst({{U"icate", U"ic"}, {U"ative", U""}, {U"alize", U"al"}}); break;
      case U'i': ApplyFirst({{U"iciti", U"ic"}}); break;
      case U'l': ApplyFirst({{U"ical", U"ic"}, {U"ful", U""}}); break;
      case U's': ApplyFirst({{U"ness", U""}}); break;
      default: break;
    }
  }

  bool EndsAny(std::initializer_list<std::u32string_view> suffixes) {
    for (const std::u32string_view suffix : suffixes)
      if (Ends(suffix)) return true;
    return false;
  }

  void Step4() {
    if (k_ < 1) return;
    bool matched = false;
    switch (At(k_ - 1)) {
      case U'a': matched = Ends(U"al"); break;
      case U'c': matched = EndsAny({U"ance", U"ence"}); break;
      case U'e': matched = Ends(U"er"); break;
      case U'i': matched = Ends(U"ic"); break;
      case U'l': matched = EndsAny({U"able", U"ible"}); break;
      // Longest first, and the first match is final: "element" matches "ement", leaving "el" with
      // measure 1, so the word stays whole.
      case U'n': matched = EndsAny({U"ant", U"ement", U"ment", U"ent"}); break;
      case U'o':
        // The s or t remains in the stem and counts in its measure: "adoption" leaves "adopt",
        // measure 2. The test of j_ covers a word that is just "ion".
        matched = (Ends(U"ion") && j_ >= 0 && (At(j_) == U's' || At(j_) == U't')) || Ends(U"ou");
        break;
      case U's': matched = Ends(U"ism"); break;
      case U't': matched = EndsAny({U"ate", U"iti"}); break;
      case U'u': matched = Ends(U"ous"); break;
      case U'v': matched = Ends(U"ive"); break;
      case U'z': matched = Ends(U"ize"); break;
      default: break;
    }
    if (matched && Measure() > 1) k_ = j_;
  }

  void Step5() {
    j_ = k_;
    if (At(k_) == U'e') {
      const int m = Measure();
      // At measure 1 the e stays after a consonant-vowel-consonant ending, so "rate" keeps it and
      // "cease" becomes "ceas".
      if (m > 1 || (m == 1 && !Cvc(k_ - 1))) --k_;
    }
    // Measured up to where step 5 began, a removed final e included.
    if (At(k_) == U'l' && DoubleConsonant(k_) && Measure() > 1) --k_;
  }

  std::u32string& b_;
  long k_;
  long j_ = 0;
};

}  // namespace

void CPorterStemmer::Stem(std::u32string& word) { PorterWord(word).Run(); }

}  // namespace Stemmer
