#include <gtest/gtest.h>

#include "morph/schemes/sedra_morph.h"
#include "morph_test_util.h"

using namespace MorphUtil;
using morph_test::Normalized;
using morph_test::Parsed;
using morph_test::Utf8;

namespace {

TEST(SedraMorph, ReadsCompletesAndPads) {
  const struct {
    std::u16string_view text;
    bool ok;
    const char* normalized;
    uint32_t partOfSpeech;
  } cases[] = {
      {u"sedra.n", true, "n---+P-S---E-T-Y-R-D-", 5},
      {u"sedra.v", true, "v------+P-S---E-T-Y-R-D-", 1},
      {u"sedra.p", true, "p----+P-S---E-T-Y-R-D-", 6},
      {u"sedra.s", true, "s+P-S---E-T-Y-R-D-", 4},
      {u"sedra.V", true, "V+P-S---E-T-Y-R-D-", 12},
      {u"sedra.S", true, "S+P-S---E-T-Y-R-D-", 15},
      {u"sedra.[nv]", true, "[nv]+P-S---E-T-Y-R-D-", 5},
      {u"sedra.nf*", true, "nf*+P-S---E-T-Y-R-D-", 5},
      {u"any-prefix.n+S3ms", true, "n---+P-S3msE-T-Y-R-D-", 5},
      {u"sedra.n+*", true, "n---+P?S???E?T?Y?R?D?", 5},
      {u"sedra.n+S1*", true, "n---+P-S1*E-T-Y-R-D-", 5},
      {u"sedra.n+PbSEeTtYyRrDd", true, "n---+PbS---EeTtYyRrDd", 5},
      // Cut short or malformed.
      {u"sedra.n+", true, "n---+P-S---E-T-Y-R-D-", 5},
      {u"sedra.n+P", true, "n---+P-S---E-T-Y-R-D-", 5},
      {u"sedra.n+S[3", true, "n---+P-S3--E-T-Y-R-D-", 5},
      {u"sedra.n+[", true, "n---+P-S---E-T-Y-R-D-", 5},
      {u"sedra.+S3ms", false, "", 0},
      {u"sedra.+", false, "", 0},
      {u"sedra.q", false, "", 0},
      {u"sedra.", false, "", 0},
      {u"sedra", false, "", 0},
      {u"sedra.^", false, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.text));
    CSedraMorph code;
    ASSERT_EQ(code.Parse(MakeText(c.text)), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(Normalized(code), c.normalized);
    EXPECT_EQ(code.GetPartOfSpeech(), c.partOfSpeech);
  }
}

TEST(SedraMorph, EveryParseStartsAFreshSecondary) {
  CSedraMorph code;
  ASSERT_TRUE(code.Parse(MakeText(u"sedra.n+S3ms")));
  EXPECT_TRUE(code.HasSuffixText());
  ASSERT_TRUE(code.Parse(MakeText(u"sedra.n")));
  EXPECT_FALSE(code.HasSuffixText());
  EXPECT_EQ(Normalized(code), "n---+P-S---E-T-Y-R-D-");
}

TEST(SedraCompareTest, SegmentsPToDFollowTheMainCode) {
  const auto plain = Parsed<CSedraMorph>(u"sedra.nfsa");
  const auto plainToo = Parsed<CSedraMorph>(u"sedra.nfsa");
  const auto suffixed = Parsed<CSedraMorph>(u"sedra.nfsa+S3ms");
  const auto pattern = Parsed<CSedraMorph>(u"sedra.n*+S3?*");
  MorphCompareOutcome equal;
  SedraCompare(*plain, *plainToo, equal);
  EXPECT_TRUE(equal.equal);
  EXPECT_FALSE(equal.setCompared);

  MorphCompareOutcome greater;
  SedraCompare(*suffixed, *plain, greater);  // "3" after "-"
  EXPECT_TRUE(greater.greater);

  MorphCompareOutcome matched;
  SedraCompare(*suffixed, *pattern, matched);
  EXPECT_TRUE(matched.equal);
  EXPECT_TRUE(matched.setCompared);
}

// The Syriac picker page's code opens its secondary: it finds a noun with or
// without a suffix, where the code without "+*" misses the suffixed one.
TEST(SedraCompareTest, AnOpenSecondaryMatchesWordsWithAndWithoutASuffix) {
  struct Case {
    std::u16string_view pattern;
    std::u16string_view code;
    bool equal;
  };
  const Case cases[] = {
      {u"s3morph.n*+*", u"s3morph.nfsa+S3ms", true}, {u"s3morph.n*+*", u"s3morph.nfsa", true},
      {u"s3morph.n*", u"s3morph.nfsa+S3ms", false},  {u"s3morph.n*", u"s3morph.nfsa", true},
      {u"s3morph.n*+*", u"s3morph.vqpm3sa", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.pattern) + " " + Utf8(c.code));
    MorphCompareOutcome outcome;
    SedraCompare(*Parsed<CSedraMorph>(c.code), *Parsed<CSedraMorph>(c.pattern), outcome);
    EXPECT_EQ(outcome.equal != 0, c.equal);
  }
}

TEST(SedraCompareAgreeTest, FeaturesAndSuffix) {
  // Nouns: gender, number, state. Verbs: stem, aspect, gender, person, number, state.
  const auto nounM = Parsed<CSedraMorph>(u"sedra.nmsa");
  const auto nounF = Parsed<CSedraMorph>(u"sedra.nfsa");
  const auto verb = Parsed<CSedraMorph>(u"sedra.vqpm3sa");
  const auto suffix3ms = Parsed<CSedraMorph>(u"sedra.nfsa+S3ms");
  const auto suffix3mp = Parsed<CSedraMorph>(u"sedra.nfsa+S3mp");
  const auto prefixB = Parsed<CSedraMorph>(u"sedra.nfsa+Pb");
  const auto prefixC = Parsed<CSedraMorph>(u"sedra.nfsa+Pc");
  const auto open = Parsed<CSedraMorph>(u"sedra.nfsa+S1*");

  EXPECT_EQ(SedraCompareAgree(*nounM, *nounF, MakeText(u"noun-gender"), 0), 0);
  EXPECT_EQ(SedraCompareAgree(*nounM, *nounF, MakeText(u"noun-number-state"), 0), 1);
  EXPECT_EQ(SedraCompareAgree(*nounM, *verb, MakeText(u"gender-number-state"), 2), 1);
  EXPECT_EQ(SedraCompareAgree(*nounM, *verb, MakeText(u"noun-gender"), 2), 0);
  EXPECT_EQ(SedraCompareAgree(*verb, *verb, MakeText(u"verb-stem-aspect-person"), 2), 1);
  EXPECT_EQ(SedraCompareAgree(*nounM, *nounM, MakeText(u"equal"), 0), 1);
  EXPECT_EQ(SedraCompareAgree(*nounF, *suffix3ms, MakeText(u"equal"), 0), 0);

  // Under the suffix keyword only codes with suffix text are compared.
  EXPECT_EQ(SedraCompareAgree(*nounM, *nounF, MakeText(u"suffix-gender"), 0), 1);
  EXPECT_EQ(SedraCompareAgree(*nounM, *nounF, MakeText(u"suffix-gender"), 2), 0);
  EXPECT_EQ(SedraCompareAgree(*suffix3ms, *suffix3mp, MakeText(u"suffix-person-gender"), 2), 1);
  EXPECT_EQ(SedraCompareAgree(*suffix3ms, *suffix3mp, MakeText(u"suffix-number"), 0), 0);
  EXPECT_EQ(SedraCompareAgree(*prefixB, *prefixC, MakeText(u"suffix-prefix"), 0), 0);
  EXPECT_EQ(SedraCompareAgree(*prefixB, *prefixB, MakeText(u"suffix-prefix"), 2), 1);
  // Completed segments hold missing elements ("-"), so only the strict flag tells.
  EXPECT_EQ(SedraCompareAgree(*prefixB, *prefixB, MakeText(u"suffix-prefix-stem-ending"), 0), 1);
  EXPECT_EQ(SedraCompareAgree(*prefixB, *prefixB, MakeText(u"suffix-prefix-stem-ending"), 2), 0);
  // A suffix written open holds no number: missing on both sides.
  EXPECT_EQ(SedraCompareAgree(*open, *open, MakeText(u"suffix-number"), 0), 1);
  EXPECT_EQ(SedraCompareAgree(*open, *open, MakeText(u"suffix-number"), 2), 0);

  // Suffix modes: the right code's suffix gender (m) against the left main gender.
  EXPECT_EQ(SedraCompareAgree(*nounM, *suffix3ms, MakeText(u"gender"), 0), 0);
  EXPECT_EQ(SedraCompareAgree(*nounM, *suffix3ms, MakeText(u"gender"), 0x40), 1);
  EXPECT_EQ(SedraCompareAgree(*nounM, *suffix3ms, MakeText(u"gender"), 0x80), 1);
  EXPECT_EQ(SedraCompareAgree(*nounM, *suffix3ms, MakeText(u"state"), 0x40), 1);
  EXPECT_EQ(CSedraMorph::GetSuffixOperation(MakeText(u"right-use-suffix")), 0x40u);
  EXPECT_EQ(CSedraMorph::GetSuffixOperation(MakeText(u"use-suffix")), 0u);
}

}  // namespace
