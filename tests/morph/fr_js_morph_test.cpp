#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "morph/schemes/fr_morph.h"
#include "morph/schemes/js_morph.h"
#include "morph_test_util.h"

using namespace MorphUtil;
using morph_test::CheckValidation;
using morph_test::Normalized;
using morph_test::Parsed;
using morph_test::Utf8;
using morph_test::ValidationCase;

namespace {

TEST(FrMorph, PrefixTrimmingCaseAndRelativeFix) {
  const ValidationCase cases[] = {
      {u"fr-morph+el.+nxx+", true, "NXX", 1},
      {u"fr-morph+el.ncnm3s", true, "NCNM3S", 1},
      {u"fr-morph+el.-", false, "", 0},
      {u"fr-morph+el.+", false, "", 0},
      {u"fr-morph+el.++", false, "", 0},
      {u"fr-morph+el.", false, "", 0},
      {u"fr-morph+he.N", false, "", 0},
      {u"js-morph+el.N", false, "", 0},
      {u"fr-morph+el.?x", false, "", 0},
      // Antecedentless relatives.
      {u"fr-morph+el.-ABx", true, "ABXA", 3},
      {u"fr-morph+el.-abxy", true, "ABXA", 3},
      {u"fr-morph+el.-ABxyz", true, "ABXYZ", 3},
      {u"fr-morph+el.-AB", true, "AB", 3},
      {u"fr-morph+el.-APabcde", true, "APABCDEA", 3},
      {u"fr-morph+el.-APabcdef", true, "APABCDEA", 3},
      {u"fr-morph+el.-AQx", true, "AQX", 3},
      {u"fr-morph+el.-A[BP]x", true, "A[BP]X", 3},
      {u"fr-morph+el.ABx", true, "ABX", 3},
      {u"fr-morph+el.-NBx", true, "NBX", 1},
  };
  for (const auto& c : cases) CheckValidation<CFrMorph>(c);

  CFrMorph relative;
  ASSERT_TRUE(relative.Parse(u"fr-morph+el.-ABx"));
  EXPECT_TRUE(relative.IsRelative());
  ASSERT_TRUE(relative.Parse(u"fr-morph+el.ABx"));
  EXPECT_FALSE(relative.IsRelative());
}

TEST(FrMorph, LowerCaseCodesCompareLikeUpperCase) {
  const auto lower = Parsed<CFrMorph>(u"fr-morph+el.ncnm3s");
  const auto upper = Parsed<CFrMorph>(u"fr-morph+el.NCNM3S");
  MorphCompareOutcome outcome;
  FrCompare(*lower, *upper, outcome);
  EXPECT_TRUE(outcome.equal);
  EXPECT_EQ(FrCompareAgree(*lower, *upper, MakeText(u"equal"), 0), 1);
}

TEST(FrCompareAgreeTest, GenericLettersMeanFeaturesNotPartsOfSpeech) {
  // Noun: type, case, gender, person, number. Adjective: type, subtype,
  // case, gender, person, number. Determiner: case, gender, number.
  const auto noun = Parsed<CFrMorph>(u"fr-morph+el.NCNM3S");
  const auto nounGenitive = Parsed<CFrMorph>(u"fr-morph+el.NCGM3S");
  const auto adjective = Parsed<CFrMorph>(u"fr-morph+el.AXYNM3S");
  const auto determiner = Parsed<CFrMorph>(u"fr-morph+el.DNMS");
  const auto verbPresent = Parsed<CFrMorph>(u"fr-morph+el.VIPA");
  const auto verbAorist = Parsed<CFrMorph>(u"fr-morph+el.VIAA");
  const auto conjA = Parsed<CFrMorph>(u"fr-morph+el.CA");
  const auto conjB = Parsed<CFrMorph>(u"fr-morph+el.CB");

  EXPECT_EQ(FrCompareAgree(*noun, *adjective, MakeText(u"n"), 2), 1);
  EXPECT_EQ(FrCompareAgree(*noun, *adjective, MakeText(u"noun-n"), 2), 0);
  EXPECT_EQ(FrCompareAgree(*noun, *adjective, MakeText(u"noun-n"), 0), 1);
  EXPECT_EQ(FrCompareAgree(*noun, *determiner, MakeText(u"c-g-n"), 2), 1);
  EXPECT_EQ(FrCompareAgree(*noun, *nounGenitive, MakeText(u"c"), 0), 0);
  EXPECT_EQ(FrCompareAgree(*noun, *nounGenitive, MakeText(u"noun-gender-number"), 0), 1);
  EXPECT_EQ(FrCompareAgree(*conjA, *conjB, MakeText(u"c"), 0), 1);  // neither has a case
  EXPECT_EQ(FrCompareAgree(*conjA, *conjB, MakeText(u"conj-type"), 0), 0);
  EXPECT_EQ(FrCompareAgree(*conjA, *conjA, MakeText(u"conj-t"), 0), 1);
  EXPECT_EQ(FrCompareAgree(*verbPresent, *verbAorist, MakeText(u"verb-t"), 0), 0);
  EXPECT_EQ(FrCompareAgree(*verbPresent, *verbAorist, MakeText(u"verb-m-v"), 0), 1);
  EXPECT_EQ(FrCompareAgree(*verbPresent, *verbAorist, MakeText(u"verb-bogus"), 0), 0);
}

TEST(JsMorph, ValidationAndVerbPadding) {
  const ValidationCase cases[] = {
      {u"js-morph+el.V", true, "V", 13},
      {u"js-morph+el.vf", true, "VF------", 13},
      {u"js-morph+el.VP", true, "VP-----", 13},
      {u"js-morph+el.VI", true, "VI--", 13},
      {u"js-morph+el.VX", true, "VX", 13},
      {u"js-morph+el.V[^F]", true, "V[^F]", 13},
      {u"js-morph+el.V[FP]", true, "V[FP]", 13},
      {u"js-morph+el.O", true, "O", 14},
      {u"js-morph+el.I", true, "I", 10},
      {u"js-morph+el.j", true, "J----", 1},
      {u"js-morph+el.P", true, "P----", 6},
      {u"js-morph+el.N", true, "N---", 2},
      {u"js-morph+el.D", true, "D-", 7},
      {u"js-morph+el.E", true, "E-", 11},
      {u"js-morph+el.N*", true, "N*", 2},
      {u"js-morph+he.N", false, "", 0},
      {u"js-morph+el.", false, "", 0},
      {u"js-morph+el.Q", false, "", 0},
  };
  for (const auto& c : cases) CheckValidation<CJsMorph>(c);
}

TEST(JsCompareAgreeTest, VerbRowsAndTheMeaningOfT) {
  // Verb F: type, person, number, tense, mood, voice, impersonal.
  const auto verbPresent = Parsed<CJsMorph>(u"js-morph+el.VF3SPAI");
  const auto verbAorist = Parsed<CJsMorph>(u"js-morph+el.VF3SAAI");
  // Verb P (participle): type, case, number, gender, tense, voice.
  const auto participle = Parsed<CJsMorph>(u"js-morph+el.VPNSMPA");
  const auto participleGen = Parsed<CJsMorph>(u"js-morph+el.VPGSMPA");
  // Verb I: type, tense, voice.
  const auto infinitive = Parsed<CJsMorph>(u"js-morph+el.VIPA");
  // Adjective: case, number, gender, type.
  const auto adjectiveC = Parsed<CJsMorph>(u"js-morph+el.JNSMC");
  const auto adjectiveS = Parsed<CJsMorph>(u"js-morph+el.JNSMS");
  const auto other = Parsed<CJsMorph>(u"js-morph+el.O");
  const auto otherToo = Parsed<CJsMorph>(u"js-morph+el.Oxy");
  const auto noun = Parsed<CJsMorph>(u"js-morph+el.NNSM");
  const auto nounGen = Parsed<CJsMorph>(u"js-morph+el.NGSM");

  EXPECT_EQ(JsCompareAgree(*verbPresent, *verbAorist, MakeText(u"verb-t"), 0), 0);
  EXPECT_EQ(JsCompareAgree(*verbPresent, *verbAorist, MakeText(u"verb-type-p-n-m-v-i"), 0), 1);
  EXPECT_EQ(JsCompareAgree(*adjectiveC, *adjectiveS, MakeText(u"adjective-t"), 0), 0);
  EXPECT_EQ(JsCompareAgree(*adjectiveC, *adjectiveS, MakeText(u"adjective-c-n-g"), 0), 1);
  EXPECT_EQ(JsCompareAgree(*participle, *participleGen, MakeText(u"verb-case"), 0), 0);
  EXPECT_EQ(JsCompareAgree(*participle, *participleGen, MakeText(u"verb-t-v-g"), 0), 1);
  EXPECT_EQ(JsCompareAgree(*participle, *infinitive, MakeText(u"verb-t"), 0), 1);
  // The infinitive has no case: missing against present.
  EXPECT_EQ(JsCompareAgree(*participle, *infinitive, MakeText(u"verb-case"), 2), 0);
  EXPECT_EQ(JsCompareAgree(*participle, *noun, MakeText(u"c-n-g"), 2), 1);
  EXPECT_EQ(JsCompareAgree(*noun, *nounGen, MakeText(u"n"), 2), 1);
  EXPECT_EQ(JsCompareAgree(*noun, *nounGen, MakeText(u"c"), 0), 0);
  EXPECT_EQ(JsCompareAgree(*noun, *nounGen, MakeText(u"noun-case"), 0), 0);
  // A code of part of speech 14 has no features but its part of speech.
  EXPECT_EQ(JsCompareAgree(*other, *otherToo, MakeText(u"pos"), 2), 1);
  EXPECT_EQ(JsCompareAgree(*other, *otherToo, MakeText(u"gender"), 2), 0);
  EXPECT_EQ(JsCompareAgree(*other, *otherToo, MakeText(u"o-gender"), 0), 1);  // "o" names 4
}

}  // namespace

namespace {

// Restores the process locale when a test has changed it.
class LocaleGuard {
 public:
  LocaleGuard() : saved_(std::setlocale(LC_ALL, nullptr)) {}
  ~LocaleGuard() { std::setlocale(LC_ALL, saved_.c_str()); }

 private:
  std::string saved_;
};

TEST(MorphLetterCase, UpperCasingIgnoresTheProcessLocale) {
  LocaleGuard guard;
  // Where a Turkish locale is installed, its dotted capital I must not leak in.
  std::setlocale(LC_ALL, "tr_TR.UTF-8");
  CJsMorph code;
  ASSERT_TRUE(code.Parse(MakeText(u"js-morph+el.i")));
  EXPECT_EQ(code.GetPartOfSpeech(), 10u);
  EXPECT_EQ(Normalized(code), "I");
  // Letters outside ASCII are upper-cased too.
  CFrMorph greek;
  ASSERT_TRUE(greek.Parse(MakeText(u"fr-morph+el.n\u03b1\u00df")));
  EXPECT_EQ(Normalized(greek), "N\u0391\u00df");
}

}  // namespace
