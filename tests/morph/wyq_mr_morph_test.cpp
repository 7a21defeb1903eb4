#include <gtest/gtest.h>

#include "morph/schemes/mr_morph.h"
#include "morph/schemes/wyq_morph.h"
#include "morph_test_util.h"

using namespace MorphUtil;
using morph_test::CheckValidation;
using morph_test::Normalized;
using morph_test::Parsed;
using morph_test::Utf8;
using morph_test::ValidationCase;

namespace {

TEST(WyqMorph, ValidationAndPadding) {
  const ValidationCase cases[] = {
      {u"wyq-morph+el.rab", true, "RAB----", 10},
      {u"wyq-morph+el.J", true, "J----", 1},
      {u"wyq-morph+el.C", true, "C--", 3},
      {u"wyq-morph+el.V", true, "V-------", 11},
      {u"wyq-morph+el.I", true, "I", 6},
      {u"wyq-morph+el.Pab", true, "PAB", 9},
      {u"wyq-morph+el.[NV]", true, "[NV]", 7},
      {u"wyq-morph+he.N", false, "", 0},
      {u"wyq-morph+el.", false, "", 0},
      {u"wyq-morph+el.Q", false, "", 0},
  };
  for (const auto& c : cases) CheckValidation<CWyqMorph>(c);
}

TEST(WyqCompareAgreeTest, ConjunctionFeaturesAndGenericLetters) {
  const auto conjA = Parsed<CWyqMorph>(u"wyq-morph+el.CAB");
  const auto conjB = Parsed<CWyqMorph>(u"wyq-morph+el.CXY");
  const auto noun = Parsed<CWyqMorph>(u"wyq-morph+el.NNSM");
  const auto article = Parsed<CWyqMorph>(u"wyq-morph+el.DNSM");
  const auto nounGen = Parsed<CWyqMorph>(u"wyq-morph+el.NGSF");

  EXPECT_EQ(WyqCompareAgree(*conjA, *conjB, MakeText(u"conj-type-subtype"), 0), 1);
  EXPECT_EQ(WyqCompareAgree(*conjA, *conjB, MakeText(u"conj-type"), 2), 0);
  EXPECT_EQ(WyqCompareAgree(*noun, *article, MakeText(u"c-n-g"), 2), 1);
  EXPECT_EQ(WyqCompareAgree(*noun, *article, MakeText(u"noun-n"), 2), 0);
  EXPECT_EQ(WyqCompareAgree(*noun, *nounGen, MakeText(u"n"), 0), 1);
  EXPECT_EQ(WyqCompareAgree(*noun, *nounGen, MakeText(u"noun-n-g"), 0), 0);
}

TEST(MrMorph, ValidationAndCompletion) {
  const ValidationCase cases[] = {
      {u"mr-morph+el.anpm", true, "ANPM-", 1},
      {u"mr-morph+el.ANP", true, "ANP", 1},
      {u"mr-morph+el.ANPMX", true, "ANPMX", 1},
      {u"mr-morph+el.B", true, "B-", 2},
      {u"mr-morph+el.BX", true, "BX", 2},
      {u"mr-morph+el.L", true, "L-", 5},
      {u"mr-morph+el.Q", true, "Q-", 8},
      {u"mr-morph+el.[QA]", true, "[QA]-", 8},
      {u"mr-morph+el.N", true, "N", 6},
      {u"mr-morph+el.Z", true, "Z", 12},
      {u"mr-morph+el.ANPM*", true, "ANPM*", 1},
      {u"mr-morph+el.R", true, "R", 9},
      {u"mr-morph+el.T", true, "T", 10},
      {u"mr-morph+he.N", false, "", 0},
      {u"mr-morph+el.", false, "", 0},
      {u"mr-morph+el.X", false, "", 0},
  };
  for (const auto& c : cases) CheckValidation<CMrMorph>(c);
}

TEST(MrCompareAgreeTest, ArticleKeywordAndVerbPositions) {
  const auto articleM = Parsed<CMrMorph>(u"mr-morph+el.TNSM");
  const auto articleF = Parsed<CMrMorph>(u"mr-morph+el.TNSF");
  const auto pronoun = Parsed<CMrMorph>(u"mr-morph+el.RP3NSM");
  const auto pronounToo = Parsed<CMrMorph>(u"mr-morph+el.RD3NSM");
  // Tense, (nothing), voice, mood, person, number, case, gender.
  const auto verb = Parsed<CMrMorph>(u"mr-morph+el.VPAAI3SNM");
  const auto verbOther2 = Parsed<CMrMorph>(u"mr-morph+el.VPBAI3SNM");

  EXPECT_EQ(MrCompareAgree(*articleM, *articleF, MakeText(u"r-case-number"), 2), 1);
  EXPECT_EQ(MrCompareAgree(*articleM, *articleF, MakeText(u"r-gender"), 0), 0);
  EXPECT_EQ(MrCompareAgree(*pronoun, *pronounToo, MakeText(u"r-case"), 2), 0);
  EXPECT_EQ(MrCompareAgree(*pronoun, *pronounToo, MakeText(u"pron-case-per"), 2), 1);
  EXPECT_EQ(MrCompareAgree(*pronoun, *pronounToo, MakeText(u"pron-type"), 2), 0);
  EXPECT_EQ(MrCompareAgree(*verb, *verbOther2, MakeText(u"verb-t-v-m-p-n-c-g"), 2), 1);
  EXPECT_EQ(MrCompareAgree(*verb, *verbOther2, MakeText(u"equal"), 0), 0);
  EXPECT_EQ(MrCompareAgree(*verb, *verb, MakeText(u"equal"), 0), 1);
}

}  // namespace
