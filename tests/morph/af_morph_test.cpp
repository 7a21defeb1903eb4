/*
 * Pins down how af-morph codes are parsed, padded and compared, mostly through tables of inputs
 * and expected results. The prefix of a code selects a sub-type, which together with the part of
 * speech decides the padded length and where a feature sits. The agreement table builds on that by
 * pairing nouns with verbs of both sub-types, so a feature has to be looked up separately in each
 * code. The last test covers pattern matching and ordering.
 */
#include <gtest/gtest.h>

#include "morph/schemes/af_morph.h"
#include "morph_test_util.h"

using namespace MorphUtil;
using morph_test::Normalized;
using morph_test::Parsed;
using morph_test::Utf8;

namespace {

// Short plain codes are filled with dashes to the length of their part of speech and sub-type: Vq
// grows to ten characters under sub-type 1 and to nine under sub-type 2. Longer codes are not cut,
// and codes with a set or a star are not padded. A leading set takes its part of speech from the
// letter it names, even when negated, so [^N]ab still counts as 1.
TEST(AfMorph, ValidationAndPadding) {
  const struct {
    std::u16string_view text;
    bool ok;
    const char* normalized;
    uint32_t partOfSpeech;
    int32_t subType;
  } cases[] = {
      {u"af-morph+he.Nab", true, "Nab-----", 1, 2},
      {u"af-morph+he.Nabcdefgh", true, "Nabcdefgh", 1, 2},
      {u"af-morph+he.[NV]ab", true, "[NV]ab", 1, 2},
      {u"af-morph+he.[^N]ab", true, "[^N]ab", 1, 2},
      {u"af-morph+he.Na*", true, "Na*", 1, 2},
      {u"af-morph+he.R", true, "R------", 2, 2},
      {u"af-morph.Vq", true, "Vq--------", 3, 1},
      {u"af-morph+he.Vq", true, "Vq-------", 3, 2},
      {u"af-morph+x-arc.C", true, "C-", 5, 2},
      {u"af-morph+he.A", true, "A--", 7, 2},
      {u"anything.X", true, "X-", 4, 2},
      {u"af-morph+he.?ab", false, "", 0, 0},
      {u"af-morph+he.*", false, "", 0, 0},
      {u"af-morph+he.nab", false, "", 0, 0},
      {u"af-morph+he.Qx", false, "", 0, 0},
      {u"af-morph+he.", false, "", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.text));
    CAfMorph code;
    ASSERT_EQ(code.Parse(MakeText(c.text)), c.ok);
    // The remaining columns of a rejected row are fillers, so they are not compared.
    if (!c.ok) continue;
    EXPECT_EQ(Normalized(code), c.normalized);
    EXPECT_EQ(code.GetPartOfSpeech(), c.partOfSpeech);
    EXPECT_EQ(code.GetSubType(), c.subType);
  }
}

TEST(AfMorph, SubTypesReadVerbFeaturesFromTheirOwnPositions) {
  // Sub-type 1: binyan, voice, stem, family, number, gender, person, state, definiteness.
  const auto verb1 = Parsed<CAfMorph>(u"af-morph.Vqaxysm3a");
  // Sub-type 2: stem, voice, family, number, gender, person, state, definiteness.
  const auto verb2 = Parsed<CAfMorph>(u"af-morph+he.Vqaysf3");
  // Feature 4 is the gender. In Vqaxysm3a it is the seventh letter, m; in Vqaysf3, which has no
  // binyan, it is the sixth, f.
  EXPECT_EQ(verb1->GetAgreeElement(4)->letters[0], u'm');
  EXPECT_EQ(verb2->GetAgreeElement(4)->letters[0], u'f');
  EXPECT_EQ(verb1->GetAgreeElement(7)->letters[0], u'q');
  EXPECT_EQ(verb2->GetAgreeElement(7), nullptr);  // no binyan under sub-type 2
  EXPECT_EQ(verb1->GetAgreeElement(2)->letters[0], u'V');
  EXPECT_EQ(verb1->GetAgreeElement(12), nullptr);  // suffix is a noun feature
}

struct AgreeCase {
  // left and right are names looked up in the test's table of parsed codes, not codes themselves.
  const char* left;
  const char* right;
  std::u16string_view operation;
  // In the rows below, 2 is the strict bit, which makes a differing part of speech or a feature
  // missing on both sides count as disagreement, and 8 reverses the answer.
  uint32_t flags;
  int expected;
};

TEST(AfCompareAgreeTest, OperationTable) {
  // Nouns: subclass, family, number, gender, state, definiteness, suffix.
  const auto nounMs = Parsed<CAfMorph>(u"af-morph+he.Ncxsmad");
  // Shares the gender m with nounMs but differs in number, p against s, and in state, c against a.
  // So noun-gender agrees, while adding number or state makes the result 0.
  const auto nounMp = Parsed<CAfMorph>(u"af-morph+he.Ncxpmcd");
  const auto nounFs = Parsed<CAfMorph>(u"af-morph+he.Ncxsfad");
  const auto verbM = Parsed<CAfMorph>(u"af-morph.Vqaxysm3a");
  const auto verbF2 = Parsed<CAfMorph>(u"af-morph+he.Vqaysf3");
  // Against verbF2 this has the same voice and person but another stem, p against q, which is why
  // verb-voice-person agrees and verb-stem does not.
  const auto verbM2 = Parsed<CAfMorph>(u"af-morph+he.Vpaysm3");
  // The map only borrows the pointers; the objects above own the codes and outlive it.
  const std::map<std::string, const CAfMorph*> codes = {
      {"nounMs", nounMs.get()}, {"nounMp", nounMp.get()}, {"nounFs", nounFs.get()},
      {"verbM", verbM.get()},   {"verbF2", verbF2.get()}, {"verbM2", verbM2.get()}};

  // An operation is a list of names split at dashes, with empty pieces skipped. A leading part of
  // speech limits the comparison to it and must be followed by a feature, so "noun" alone gives 0.
  // The features named must all agree, names are case-sensitive, and an unknown one gives 0.
  const AgreeCase cases[] = {
      {"nounMs", "nounMp", u"", 0, 0},
      {"nounMs", "nounMp", u"--", 0, 0},
      {"nounMs", "nounMp", u"noun", 0, 0},
      {"nounMs", "nounMp", u"noun-gender", 0, 1},
      {"nounMs", "nounMp", u"-noun--gender-", 0, 1},
      {"nounMs", "nounMp", u"N-gender", 0, 1},
      {"nounMs", "nounMp", u"noun-number", 0, 0},
      {"nounMs", "nounMp", u"noun-gender-number", 0, 0},
      {"nounMs", "nounMp", u"noun-gender-state", 0, 0},
      {"nounMs", "nounFs", u"noun-gender", 8, 1},
      {"nounMs", "nounMp", u"noun-pos", 0, 0},
      {"nounMs", "nounMp", u"noun-binyan", 0, 0},
      {"nounMs", "nounMp", u"gender-bogus", 0, 0},
      {"nounMs", "nounMp", u"bogus", 0, 0},
      {"nounMs", "nounMp", u"Noun-gender", 0, 0},
      // A part of speech that differs: agreement unless strict.
      {"nounMs", "verbM", u"noun-gender", 0, 1},
      {"nounMs", "verbM", u"noun-gender", 2, 0},
      // Generic features compare each code at its own position.
      {"nounMs", "verbM", u"gender", 0, 1},
      {"nounMs", "verbF2", u"gender", 0, 0},
      {"nounMs", "verbM2", u"gender", 0, 1},
      {"nounMs", "verbM", u"pos", 0, 0},
      {"nounMs", "nounMp", u"partofspeech", 0, 1},
      // "equal" decides alone.
      {"nounMs", "nounMs", u"equal-number-bogus", 0, 1},
      {"nounMs", "nounMp", u"equal", 0, 0},
      {"nounMs", "nounMp", u"equal", 8, 1},
      {"nounMs", "nounMs", u"equal", 8, 0},
      {"nounMs", "nounMp", u"gender-equal", 0, 0},
      // No binyan under sub-type 2: both missing.
      {"verbF2", "verbM2", u"verb-binyan", 0, 1},
      {"verbF2", "verbM2", u"verb-binyan", 2, 0},
      {"verbF2", "verbM2", u"verb-binyan", 8, 0},
      {"verbM", "verbM2", u"verb-binyan", 8, 1},
      {"verbF2", "verbM2", u"verb-voice-person", 0, 1},
      {"verbF2", "verbM2", u"verb-stem", 0, 0},
  };
  // at() throws for a name that is not in the map, so a misspelt row fails instead of comparing a
  // null code.
  for (const AgreeCase& c : cases) {
    EXPECT_EQ(AfCompareAgree(*codes.at(c.left), *codes.at(c.right), MakeText(c.operation),
                             c.flags),
              c.expected)
        << c.left << " " << Utf8(c.operation) << " " << c.right << " flags " << c.flags;
  }
}

TEST(AfCompareTest, EqualOnlyWhenMatched) {
  const auto noun = Parsed<CAfMorph>(u"af-morph+he.Ncxsmad");
  // Matched against Ncxsmad, ? takes the c, x matches itself, [sp] accepts the s and * takes the
  // rest.
  const auto pattern = Parsed<CAfMorph>(u"af-morph+he.N?x[sp]*");
  const auto other = Parsed<CAfMorph>(u"af-morph+he.Ncxpmad");

  MorphCompareOutcome outcome;
  AfCompare(*noun, *pattern, outcome);
  EXPECT_TRUE(outcome.equal);
  EXPECT_TRUE(outcome.setCompared);

  // A fresh outcome keeps the first comparison's flags out of this one. The codes first differ at
  // the number, where p sorts before s, so Ncxpmad is the lesser.
  MorphCompareOutcome less;
  AfCompare(*other, *noun, less);
  EXPECT_TRUE(less.less);
  EXPECT_FALSE(less.equal);
}

}  // namespace
