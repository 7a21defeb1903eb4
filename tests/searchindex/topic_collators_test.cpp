/*
 * Checks the order in which topic keys are sorted and the matching of patterns against them, both
 * of which depend on the version of the index. A term first gets a script class, classes sort one
 * after the other, and within a class the rules of that script decide which letters and marks
 * count. The helpers equivalent and before ask the collator, and matches asks the matcher, so a
 * row can show where sorting and matching differ. The later tests check that the order is
 * consistent over mixed terms and does not depend on how a key is spelled in Unicode.
 */
#include "searchindex/topic_collators.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "searchindex/term_matcher.h"
#include "searchindex/topic_index.h"
#include "support/english_default_locale.h"

namespace {

using SearchUtil::CTerm;
using SearchUtil::CTopicIndex;
using SearchUtil::CTopicTermMatcher;

// Both directions are needed: a single false answer could also mean that the first term sorts
// after the second.
bool equivalent(std::uint16_t version, std::u16string_view a, std::u16string_view b) {
  const CTopicIndex::TopicCollator less{version};
  return !less(CTerm(a), CTerm(b)) && !less(CTerm(b), CTerm(a));
}

bool before(std::uint16_t version, std::u16string_view a, std::u16string_view b) {
  return CTopicIndex::TopicCollator{version}(CTerm(a), CTerm(b));
}

// The pattern is copied because the matcher takes a pointer to 0-ended text and a view need not
// end in 0. Only the match bit counts here; the bits that tell where to search on are ignored. By
// the rows below, mode 0 is exact, 2 ignores marks, 4 drops the dagesh and 8 equates the spellings
// of vav-holam.
bool matches(std::u16string_view pattern, std::uint32_t mode, std::u16string_view key, std::uint16_t version = 3) {
  const std::u16string text(pattern);
  return (CTopicTermMatcher(text.c_str(), mode, version).Match(CTerm(key)) & SearchUtil::kMatchThis) != 0;
}

// Classes 1 to 5 are Greek, Hebrew, Syriac, Coptic and Ugaritic or other cuneiform, and 0 is the
// rest. The version changes the class: U+03E3 is Greek in version 2 and Coptic in version 3, so an
// index must be searched with the version it was sorted by.
TEST(TopicCollators, ScriptClasses) {
  struct Case {
    std::uint16_t version;
    std::u16string text;
    int scriptClass;
  } const cases[] = {
      {3, u"Abraham", 0},
      {3, u"λόγος", 1},
      {3, u"Paul Ἀβραάμ", 1},            // any Greek unit
      {3, u"שָׁלוֹם", 2},
      {3, u"a שלום", 0},                   // Hebrew only by its first unit
      {3, u"ܫܠܡܐ", 3},
      {3, u"ⲁⲛⲟⲕ", 4},
      {3, u"\u03E3\u03E5", 4},
      {2, u"\u03E3\u03E5", 1},            // versions up to 2 know no Coptic
      {2, u"ⲁⲛⲟⲕ", 0},
      {3, u"\U00010380\U00010381", 5},
      {3, u"\U000FFA30", 5},
      {2, u"\U00010380", 0},
      {3, u"\U00012228", 5},
      {3, u"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(SearchUtil::TopicScriptClass(c.version, c.text.c_str()), c.scriptClass) << c.version;
  // Null text is allowed and falls into class 0, like the empty text.
  EXPECT_EQ(SearchUtil::TopicScriptClass(3, nullptr), 0);
}

TEST(TopicCollators, ClassesSortInOrder) {
  vestamar::test::EnglishDefaultLocale locale;
  // One word for each class from 0 to 5, in order, so every neighbouring pair crosses a class
  // border. A new class needs a word at its place here.
  const std::u16string ordered[] = {u"zebra", u"αβ", u"אב", u"ܐܒ", u"ⲁⲃ", u"\U00010380"};
  for (std::size_t i = 0; i + 1 < std::size(ordered); ++i) {
    EXPECT_TRUE(before(3, ordered[i], ordered[i + 1])) << i;
    EXPECT_FALSE(before(3, ordered[i + 1], ordered[i])) << i;
  }
  const CTopicIndex::TopicCollator less{3};
  // A null term sorts before the empty one but not before itself, which keeps the order
  // irreflexive.
  EXPECT_TRUE(less(CTerm(), CTerm(u"")));
  EXPECT_FALSE(less(CTerm(), CTerm()));
  EXPECT_FALSE(less(CTerm(u"a"), CTerm()));
}

TEST(TopicCollators, PerScript) {
  vestamar::test::EnglishDefaultLocale locale;
  // The calls run while this table is being built, so the locale has to be in place before it. The
  // three Syriac dots rank U+0323, U+0307, U+0308 from low to high; a term with the higher one
  // sorts later. Some rows use matches where equivalent would give another answer: an accent
  // separates two Greek terms in the order but not in mode 2.
  struct Case {
    const char* what;
    bool got;
  } const cases[] = {
      // Greek: case and final sigma fold; accents count in the order, not
      // when a match ignores marks; the breathings always count.
      {"Greek capitals equal small letters", equivalent(3, u"ΛΟΓΟΣ", u"λογοσ")},
      {"final sigma equals sigma", equivalent(3, u"λογος", u"λογοσ")},
      {"an accent counts in the order", !equivalent(3, u"λόγος", u"λογος")},
      {"an accent is ignored with marks ignored", matches(u"λογος", 2, u"λόγος")},
      {"a breathing on one side is passed over", matches(u"αβρααμ", 2, u"Ἀβραάμ")},
      {"smooth and rough breathings differ", !matches(u"ἀβ", 2, u"ἁβ")},
      {"and differ exactly", !matches(u"ἀβ", 0, u"ἁβ")},
      {"version 3 folds the pairs of U+03D8-U+03E1", equivalent(3, u"\u03D8", u"\u03D9")},
      {"version 2 does not", !equivalent(2, u"\u03D8", u"\u03D9")},
      // Hebrew.
      {"final letters equal their normal forms", equivalent(3, u"מלך", u"מלכ")},
      {"qamats qatan equals qamats", equivalent(3, u"כׇל", u"כָל")},
      {"dagesh counts", !matches(u"בַּיִת", 0, u"בַיִת")},
      {"drop-dagesh ignores it", matches(u"בַּיִת", 4, u"בַיִת")},
      {"drop-dagesh ignores sheva", matches(u"בְרִית", 4, u"ברִית")},
      {"vowels count", !matches(u"טוֹב", 0, u"טֹב")},
      {"vav-holam: full spelling matches defective", matches(u"טוֹב", 8, u"טֹב")},
      {"vav-holam: holam before the vav", matches(u"טֹוב", 8, u"טֹב")},
      {"shin dot counts even with marks ignored", !matches(u"שׁ", 2, u"שׂ")},
      {"points are ignored with marks ignored", matches(u"שָׁלוֹם", 2, u"שׁלום")},
      // Syriac.
      {"superscript alaph after a letter: alaph, then the letter", equivalent(3, u"\u0712\u0711", u"\u0710\u0712")},
      {"U+071E is U+071D then U+0717", equivalent(3, u"\u071E", u"\u071D\u0717")},
      {"U+0724 is U+0723", equivalent(3, u"\u0724", u"\u0723")},
      {"the vowel pairs fold", equivalent(3, u"\u0712\u0731", u"\u0712\u0730") && equivalent(3, u"\u0712\u0735", u"\u0712\u0733")},
      {"seyame orders after no seyame", before(3, u"\u0712\u0712", u"\u0712\u0308\u0712")},
      {"U+0307 orders after none", before(3, u"\u0712\u0712", u"\u0712\u0307\u0712")},
      {"U+0308 decides before U+0307", before(3, u"\u0712\u0307\u0712", u"\u0712\u0308\u0712")},
      {"U+0323 orders last of the three", before(3, u"\u0712\u0323\u0712", u"\u0712\u0307\u0712")},
      {"a mark flag makes an exact match fail", !matches(u"\u0712\u0712", 0, u"\u0712\u0308\u0712")},
      {"dalath and rish match dotless dalath", matches(u"\u0715", 0, u"\u0716") && matches(u"\u072A", 0, u"\u0716")},
      {"U+0741 skipped with marks ignored", matches(u"\u0712\u0741\u0713", 2, u"\u0712\u0713")},
      // Coptic.
      {"Coptic capital equals small", equivalent(3, u"\u2C80", u"\u2C81")},
      {"shei of the Greek block, version 3: Coptic and folded", equivalent(3, u"\u03E2", u"\u03E3")},
      {"it sorts after U+2CB1", before(3, u"\u2CB1", u"\u03E2")},
      {"and before the later Coptic letters", before(3, u"\u03EF", u"\u2CB2")},
      {"version 2: Greek and not folded", !equivalent(2, u"\u03E2", u"\u03E3")},
      // Ugaritic.
      {"private-use Ugaritic equals the standard letter", equivalent(3, u"\U000FFA30", u"\U00010383")},
      {"standard letters keep their order", before(3, u"\U00010380", u"\U00010381")},
      {"a last code point of three letters gives all three",
       equivalent(3, u"\U00010380\U000FFE14", u"\U00010380\U00010387\U00010382\U00010382")},
  };
  // The comparison is already reduced to a bool, so the description is all that identifies a
  // failed row.
  for (const auto& c : cases) EXPECT_TRUE(c.got) << c.what;
}

// Sorting and binary search rely on a strict weak order; if it breaks, keys that are in the index
// may not be found. The list mixes classes with pairs that fold together, because special rules
// for single letters are where two comparisons can contradict a third.
TEST(TopicCollators, AStrictWeakOrderOverMixedScripts) {
  vestamar::test::EnglishDefaultLocale locale;
  const std::vector<std::u16string> terms = {
      u"",         u"Abraham",  u"abraham",   u"Äbraham",    u"Zion",     u"λόγος",    u"ΛΟΓΟΣ",
      u"λογος",    u"ἀβρααμ",   u"ἁβρααμ",    u"\u03D8",     u"\u03D9",   u"מלך",      u"מלכ",
      u"כׇל",       u"כָל",       u"בַּיִת",       u"טוֹב",         u"טֹב",        u"\u0712\u0711", u"\u0710\u0712",
      u"\u071E",   u"\u071D\u0717", u"\u0712\u0308\u0712", u"\u0712\u0712", u"\u0712\u0323\u0712", u"\u2C80", u"\u2C81",
      u"\u03E2",   u"\u03E3",   u"\u2CB2",    u"\U000FFA30", u"\U00010383", u"\U00010380", u"a\u0301", u"á",
  };
  // Each version has its own rules, so each has to pass alone. The 36 terms make 46656 triples per
  // version, and the cost grows with the cube of the list.
  for (const std::uint16_t version : {1, 2, 3}) {
    const CTopicIndex::TopicCollator less{version};
    std::vector<CTerm> t;
    for (const auto& term : terms) t.emplace_back(term);
    const std::size_t n = t.size();
    for (std::size_t a = 0; a < n; ++a) {
      // ASSERT ends the test at the first contradiction, since one bad rule would otherwise fail
      // for a great many triples.
      ASSERT_FALSE(less(t[a], t[a])) << "irreflexive, version " << version << ", term " << a;
      for (std::size_t b = 0; b < n; ++b) {
        const bool ab = less(t[a], t[b]);
        if (ab) {
          ASSERT_FALSE(less(t[b], t[a])) << a << " " << b;
        }
        for (std::size_t c = 0; c < n; ++c) {
          if (ab && less(t[b], t[c])) {
            ASSERT_TRUE(less(t[a], t[c])) << "transitive: " << a << " " << b << " " << c;
          }
          // Being equal must carry over as well: if a equals b and b equals c, then a and c may
          // not be ordered. A collator can pass the check above and still fail this one, for
          // instance when a mark is ignored against one term and counted against another.
          const bool abEqual = !ab && !less(t[b], t[a]);
          const bool bcEqual = !less(t[b], t[c]) && !less(t[c], t[b]);
          if (abEqual && bcEqual) {
            ASSERT_FALSE(less(t[a], t[c]) || less(t[c], t[a])) << "equivalence: " << a << " " << b << " " << c;
          }
        }
      }
    }
  }
}

// Stored keys in NFD are used as they are; any other spelling (composed,
// marks out of canonical order) is decomposed first, so both spellings of
// one term collate and match alike.
TEST(TopicCollators, KeysInAnySpellingCompareInTheirDecomposedForm) {
  // In the Hebrew row the shin dot U+05C1 is stored before the qamats U+05B8. Their canonical
  // combining classes are 24 and 18, so the decomposed form puts the qamats first although no
  // character is split.
  struct Case {
    const char* what;
    std::u16string text;
    std::u16string nfd;
  } const cases[] = {
      {"already decomposed", u"\u03B1\u0313\u03B2", u"\u03B1\u0313\u03B2"},
      {"composed Greek", u"\u1F00\u03B2", u"\u03B1\u0313\u03B2"},
      {"Hebrew points out of canonical order", u"\u05E9\u05C1\u05B8", u"\u05E9\u05B8\u05C1"},
      {"plain ASCII", u"Abraham", u"Abraham"},
      {"empty", u"", u""},
  };
  for (const auto& c : cases) {
    // Two ways to the decomposed form exist, this object and the function Decomposed, and they
    // must agree. The view from the function's temporary result is copied into a string within the
    // same expression, before that result is gone.
    const SearchUtil::topic::DecomposedText decomposed(c.text.c_str(), c.text.size());
    EXPECT_EQ(std::u16string(decomposed.c_str()), c.nfd) << c.what;
    EXPECT_EQ(std::u16string(decomposed.c_str()), std::u16string(SearchUtil::topic::Decomposed(c.text.data(), c.text.size()).view()))
        << c.what;
  }
  EXPECT_TRUE(equivalent(3, u"\u1F00\u03B2", u"\u03B1\u0313\u03B2"));
  EXPECT_TRUE(equivalent(3, u"\u05E9\u05C1\u05B8", u"\u05E9\u05B8\u05C1"));
  // The patterns are already decomposed and the keys are not, so a match shows that the matcher
  // decomposes the key as the collator does.
  EXPECT_TRUE(matches(u"\u03B1\u0313\u03B2", 0, u"\u1F00\u03B2"));
  EXPECT_TRUE(matches(u"\u05E9\u05B8\u05C1", 0, u"\u05E9\u05C1\u05B8"));
}

}  // namespace
