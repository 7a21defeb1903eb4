#include <gtest/gtest.h>

#include "morph/agree/suffix_agree.h"
#include "morph/core/morph_element.h"
#include "morph/schemes/hvr_morph.h"
#include "morph_test_util.h"

using namespace MorphUtil;
using morph_test::Normalized;
using morph_test::Parsed;
using morph_test::Utf8;

namespace {

struct ReadCase {
  std::u16string_view text;
  bool ok;
  const char* normalized;
};

void CheckReads(std::initializer_list<ReadCase> cases) {
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(Utf8(c.text));
    CHvrMorph code;
    ASSERT_EQ(code.Parse(MakeText(c.text)), c.ok);
    if (c.ok) {
      EXPECT_EQ(Normalized(code), c.normalized);
    }
  }
}

TEST(HvrMorph, SubTypeComesFromThePrefix) {
  EXPECT_EQ(Parsed<CHvrMorph>(u"hvr-morph+el.N")->GetSubType(), 1);
  EXPECT_EQ(Parsed<CHvrMorph>(u"hvr-morph+he.n")->GetSubType(), 2);
  EXPECT_EQ(Parsed<CHvrMorph>(u"hvr-morph+x-arc.n")->GetSubType(), 2);
  EXPECT_EQ(Parsed<CHvrMorph>(u"whatever.n")->GetSubType(), 2);
  EXPECT_EQ(Parsed<CHvrMorph>(u"hvr-morph+el.N")->GetSecondary(), nullptr);
  // Never refused for an unknown part of speech.
  EXPECT_EQ(Parsed<CHvrMorph>(u"hvr-morph+el.Q")->GetPartOfSpeech(), 0u);
}

TEST(HvrMorph, GreekCompletion) {
  CheckReads({
      {u"hvr-morph+el.Jm", true, "JmxxX"},
      {u"hvr-morph+el.Jmsn", true, "JmsnX"},
      {u"hvr-morph+el.Jmsnc", true, "Jmsnc"},
      {u"hvr-morph+el.B", true, "BX"},
      {u"hvr-morph+el.N*xx", true, "N?"},
      {u"hvr-morph+el.N*x", true, "N*"},
      {u"hvr-morph+el.O1234", true, "O12x34"},
      {u"hvr-morph+el.V1sPAI", true, "V1sPAIxxx"},
      {u"hvr-morph+el.VxsPAI", true, "VxsPAI"},
      {u"hvr-morph+el.VPAN", true, "VxxPANxxx"},
      {u"hvr-morph+el.VPAPNMS", true, "VxxPAPNMS"},
      {u"hvr-morph+el.[VN]PAN", true, "[VN]PAN"},
  });
  EXPECT_TRUE(Parsed<CHvrMorph>(u"hvr-morph+el.N*xx")->IsStarredNoun());
}

TEST(HvrMorph, HebrewHookAndCompletion) {
  CheckReads({
      // Particle spellings, before the cut.
      {u"hvr-morph+he.Pp+Pa", true, "Pb+SxxxExJxCxVx"},
      {u"hvr-morph+he.Pc+Pa+S3ms", true, "Pe+S3msExJxCxVx"},
      {u"hvr-morph+he.Pp+P", true, "Pp+SxxxExJxCxVx"},
      // Noun: a "g" type gains a position; four positions gain a state.
      {u"hvr-morph+he.ngm", true, "ngxma+SxxxExJxCxVx"},
      {u"hvr-morph+he.ncms", true, "ncmsa+SxxxExJxCxVx"},
      {u"hvr-morph+he.ncmsc", true, "ncmsc+SxxxExJxCxVx"},
      // Verb endings written as the last position.
      {u"hvr-morph+he.vqp3msj", true, "vqp3ms+SxxxEaJxCxVx"},
      {u"hvr-morph+he.vqp3msh", true, "vqp3ms+SxxxExJxCfVx"},
      {u"hvr-morph+he.vqj", true, "vq+SxxxEaJxCxVx"},
      {u"hvr-morph+he.vj", true, "vj+SxxxExJxCxVx"},
      {u"hvr-morph+he.vqp3ms[jh]", true, "vqp3ms[jh]+SxxxExJxCxVx"},
      {u"hvr-morph+he.vqp3ms+E*", true, "vqp3ms+SxxxJxCxVx"},
      // Participles gain a person slot and a state.
      {u"hvr-morph+he.vqvms", true, "vqvxmsa+SxxxExJxCxVx"},
      {u"hvr-morph+he.vqvmsa", true, "vqvxmsa+SxxxExJxCxVx"},
      {u"hvr-morph+he.ams", true, "amsa+SxxxExJxCxVx"},
  });
}

TEST(HvrMorph, SecondarySyntaxes) {
  CheckReads({
      {u"hvr-morph+he.n+S3ms", true, "n+S3msExJxCxVx"},
      {u"hvr-morph+he.n+zzS3msEaJbCcVd", true, "n+S3msEaJbCcVd"},
      {u"hvr-morph+he.n+*", true, "n+S???E?J?C?V?"},
      {u"hvr-morph+he.n+*S1", true, "n+S1??E?J?C?V?"},
      {u"hvr-morph+he.n+S1*", true, "n+S1*ExJxCxVx"},
      {u"hvr-morph+he.n+S[^12]m", true, "n+S[^12]mxExJxCxVx"},
      // The older letter syntax: suffix, ending, jussive, consecutive.
      {u"hvr-morph+he.vqp3msX3fs.Xa1JyZ2}q", true, "vqp3ms+S3fsEaJyCxVv"},
      {u"hvr-morph+he.nXh", true, "n+SxxxEhJxCxVx"},
      {u"hvr-morph+he.nXq1}C52f", true, "n+SxxxExJxC5Vx"},
      {u"hvr-morph+he.nX.1Q9", true, "n+SxxxExJxCxVx"},
  });
}

// Codes cut short or written wrongly read cleanly, never past their end.
TEST(HvrMorph, TruncatedAndMalformedCodes) {
  CheckReads({
      {u"hvr-morph+he.X", false, ""},
      {u"hvr-morph+he.+", false, ""},
      {u"hvr-morph+he.+S3ms", false, ""},
      {u"hvr-morph+he.", false, ""},
      {u"hvr-morph+el.", false, ""},
      {u"hvr-morph+he", false, ""},
      {u"hvr-morph+he.v", true, "v+SxxxExJxCxVx"},
      {u"hvr-morph+el.V", true, "V"},
      {u"hvr-morph+el.N*", true, "N*"},
      {u"hvr-morph+he.nX", true, "n+SxxxExJxCxVx"},
      {u"hvr-morph+he.nX1", true, "n+S1xxExJxCxVx"},
      {u"hvr-morph+he.nX3f", true, "n+S3fxExJxCxVx"},
      {u"hvr-morph+he.nX3fs", true, "n+S3fsExJxCxVx"},
      {u"hvr-morph+he.nXq1", true, "n+SxxxExJxCxVx"},
      {u"hvr-morph+he.nXq1}", true, "n+SxxxExJxCxVx"},
      {u"hvr-morph+he.nXq1}J", true, "n+SxxxExJxCxVx"},
      {u"hvr-morph+he.nXq1}Jq", true, "n+SxxxExJqCxVx"},
      {u"hvr-morph+he.nXq2", true, "n+SxxxExJxCxVx"},
      {u"hvr-morph+he.nXq2}", true, "n+SxxxExJxCxVx"},
      {u"hvr-morph+he.n+", true, "n+SxxxExJxCxVx"},
      {u"hvr-morph+he.n+S", true, "n+SxxxExJxCxVx"},
      {u"hvr-morph+he.n+S3", true, "n+S3xxExJxCxVx"},
      {u"hvr-morph+he.n+S[3", true, "n+S3xxExJxCxVx"},
      {u"hvr-morph+he.n+[", true, "n+SxxxExJxCxVx"},
      {u"hvr-morph+he.Pp+Pa", true, "Pb+SxxxExJxCxVx"},
      {u"hvr-morph+he.]", false, ""},
  });
}

TEST(HvrSuffixOperation, KeywordTable) {
  const struct {
    std::u16string_view keyword;
    uint32_t bits;
  } cases[] = {
      {u"left-use-suffix", 0x10},     {u"left-add-suffix", 0x20},
      {u"right-use-suffix", 0x40},    {u"right-add-suffix", 0x80},
      {u"left-suffix-replace", 0x10}, {u"left-suffix-include", 0x20},
      {u"right-suffix-replace", 0x40}, {u"right-suffix-include", 0x80},
      {u"Left-use-suffix", 0},        {u"", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CHvrMorph::GetSuffixOperation(MakeText(c.keyword)), c.bits) << Utf8(c.keyword);
  }
}

TEST(SuffixModes, PairsTriedInOrderUntilOneAgrees) {
  const MorphElement a = MorphElement::Single(u'a');
  const MorphElement b = MorphElement::Single(u'b');
  const MorphElement c = MorphElement::Single(u'c');
  const MorphElement x = MorphElement::Single(u'x');
  const MorphElement y = MorphElement::Single(u'y');
  // First set: left (M a, S b), right (M c, S b): only S/S agrees.
  // Second set: left (M a, S x), right (M x, S y): only S/M agrees.
  const struct {
    uint32_t flags;
    int suffixesAgree;
    int leftSuffixAgrees;
  } cases[] = {
      {0x00, 0, 0}, {0x10, 0, 1}, {0x20, 0, 1}, {0x30, 0, 0}, {0x40, 0, 0},
      {0x50, 1, 0}, {0x60, 1, 0}, {0x80, 0, 0}, {0x90, 1, 1}, {0xA0, 1, 1},
      {0xF0, 0, 0}, {0x200, 1, 0}, {0x210, 1, 0},
  };
  for (const auto& m : cases) {
    EXPECT_EQ(AgreeWithSuffixMode(&a, &b, &c, &b, m.flags), m.suffixesAgree)
        << std::hex << m.flags;
    EXPECT_EQ(AgreeWithSuffixMode(&a, &x, &x, &y, m.flags), m.leftSuffixAgrees)
        << std::hex << m.flags;
  }
  // The last pair's answer stands when none agrees; with "not", the first
  // disagreement ends the sequence.
  EXPECT_EQ(AgreeWithSuffixMode(&a, &b, &c, &b, 0xA0 | 8), 1);
  EXPECT_EQ(AgreeWithSuffixMode(nullptr, nullptr, &c, &b, 0x20 | 2), 0);
}

TEST(HvrCompareAgreeTest, SubTypesNeverMeet) {
  const auto greek = Parsed<CHvrMorph>(u"hvr-morph+el.Nmsn");
  const auto hebrew = Parsed<CHvrMorph>(u"hvr-morph+he.ncms");
  EXPECT_EQ(HvrCompareAgree(*greek, *hebrew, MakeText(u"pos"), 0), 0);
  EXPECT_EQ(HvrCompareAgree(*hebrew, *greek, MakeText(u"equal"), 8), 0);
  MorphCompareOutcome outcome;
  outcome.less = 1;  // cleared by the compare itself
  HvrCompare(*greek, *hebrew, outcome);
  EXPECT_FALSE(outcome.less || outcome.greater || outcome.equal || outcome.setCompared);
}

TEST(HvrCompareAgreeTest, GreekOperations) {
  // Noun and article: gender, number, case.
  const auto noun = Parsed<CHvrMorph>(u"hvr-morph+el.Nmsn");
  const auto article = Parsed<CHvrMorph>(u"hvr-morph+el.Amsn");
  const auto nounGen = Parsed<CHvrMorph>(u"hvr-morph+el.Nmsg");
  // Conjunction and pronoun types span positions 1 and 2.
  const auto conjAB = Parsed<CHvrMorph>(u"hvr-morph+el.CAB");
  const auto conjAC = Parsed<CHvrMorph>(u"hvr-morph+el.CAC");
  const auto stop1 = Parsed<CHvrMorph>(u"hvr-morph+el.S1");
  const auto stop2 = Parsed<CHvrMorph>(u"hvr-morph+el.S2");
  // Finite verb: person, number, tense, voice, mood; participle: mood at 5, gender at 6, case at 8.
  const auto finite = Parsed<CHvrMorph>(u"hvr-morph+el.V3sPAI");
  const auto finitePlural = Parsed<CHvrMorph>(u"hvr-morph+el.V3pPAI");
  const auto participle = Parsed<CHvrMorph>(u"hvr-morph+el.VPAPmsn");

  EXPECT_EQ(HvrCompareAgree(*noun, *article, MakeText(u"c-n-g"), 2), 1);
  EXPECT_EQ(HvrCompareAgree(*noun, *article, MakeText(u"noun-n"), 2), 0);
  EXPECT_EQ(HvrCompareAgree(*noun, *nounGen, MakeText(u"noun-case"), 0), 0);
  EXPECT_EQ(HvrCompareAgree(*conjAB, *conjAC, MakeText(u"conj-type"), 0), 0);
  EXPECT_EQ(HvrCompareAgree(*conjAB, *conjAB, MakeText(u"conj-class"), 0), 1);
  // Punctuation compares nothing: the answer keeps its earlier value.
  EXPECT_EQ(HvrCompareAgree(*stop1, *stop2, MakeText(u"s-type"), 0), 0);
  EXPECT_EQ(HvrCompareAgree(*stop1, *stop2, MakeText(u"pos-s-type"), 0), 1);
  EXPECT_EQ(HvrCompareAgree(*finite, *finitePlural, MakeText(u"verb-p-t-v-m"), 0), 1);
  EXPECT_EQ(HvrCompareAgree(*finite, *finitePlural, MakeText(u"verb-n"), 0), 0);
  // A finite verb has no case or gender.
  EXPECT_EQ(HvrCompareAgree(*finite, *participle, MakeText(u"verb-case"), 2), 0);
  EXPECT_EQ(HvrCompareAgree(*participle, *noun, MakeText(u"g"), 0), 1);
  EXPECT_EQ(HvrCompareAgree(*participle, *noun, MakeText(u"n-c"), 2), 1);
  EXPECT_EQ(HvrCompareAgree(*participle, *nounGen, MakeText(u"n-c"), 0), 0);
}

// A Greek verb's mood stands at position 5 in every shape a text writes:
// finite (six letters), participle (seven) and infinitive (four). Position 6
// holds a finite verb's padding and a participle's gender, so a mood read
// there would make an indicative agree with a subjunctive.
TEST(HvrCompareAgreeTest, GreekVerbMoodInEveryShape) {
  struct Case {
    std::u16string_view left;
    std::u16string_view right;
    std::u16string_view operation;
    uint32_t flags;
    int agree;
  };
  const Case cases[] = {
      {u"V3sPAI", u"V3sPAS", u"verb-mood", 0, 0},
      {u"V3sPAI", u"V1pAAI", u"verb-m", 2, 1},
      {u"VPAPmsn", u"VPAPfpg", u"verb-mood", 2, 1},
      // A participle's mood is "P"; a finite verb's "I": their genders are
      // no part of it.
      {u"VPAPmsn", u"V3sPAI", u"verb-mood", 0, 0},
      {u"VPAN", u"VAAN", u"verb-mood", 2, 1},
      {u"VPAN", u"V3sPAI", u"verb-mood", 0, 0},
      // Gender stays at 6 for a participle.
      {u"VPAPmsn", u"VPAPfsn", u"verb-gender", 0, 0},
      {u"VPAPmsn", u"VAMPmpd", u"verb-gender", 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.left) + " " + Utf8(c.right) + " " + Utf8(c.operation));
    const auto left = Parsed<CHvrMorph>(std::u16string(u"hvr-morph+el.") + std::u16string(c.left));
    const auto right = Parsed<CHvrMorph>(std::u16string(u"hvr-morph+el.") + std::u16string(c.right));
    EXPECT_EQ(HvrCompareAgree(*left, *right, MakeText(c.operation), c.flags), c.agree);
  }
}

// The picker pages' codes over the shapes a tagged text holds. Greek: the
// code for "verb, present, indicative" finds present indicatives of every
// verb shape. Hebrew: a code that opens its secondary ("+*") also finds
// words with a suffix; one that does not finds only words without.
TEST(HvrCompareTest, PickerCodesMatchTheWordsTheyName) {
  struct Case {
    std::u16string_view pattern;
    std::u16string_view code;
    bool equal;
  };
  const Case cases[] = {
      {u"hvr-morph+el.V??P?I*", u"hvr-morph+el.V3sPAI", true},
      {u"hvr-morph+el.V??P?I*", u"hvr-morph+el.V1pPMI", true},
      {u"hvr-morph+el.V??P?I*", u"hvr-morph+el.V3sPAS", false},
      {u"hvr-morph+el.V??P?I*", u"hvr-morph+el.V3sAAI", false},
      {u"hvr-morph+el.V??P?I*", u"hvr-morph+el.VPAPmsn", false},
      {u"hvr-morph+el.V????P*", u"hvr-morph+el.VPAPmsn", true},
      {u"hvr-morph+el.V????N*", u"hvr-morph+el.VPAN", true},
      {u"hvr-morph+el.V????N*", u"hvr-morph+el.V3sPAI", false},
      {u"hvr-morph+he.vq*", u"hvr-morph+he.vqp3ms", true},
      {u"hvr-morph+he.vq*", u"hvr-morph+he.vqp3ms+S3ms", false},
      {u"hvr-morph+he.vq*+*", u"hvr-morph+he.vqp3ms+S3ms", true},
      {u"hvr-morph+he.vq*+*", u"hvr-morph+he.vqp3ms", true},
      {u"hvr-morph+he.n*+*S3?p", u"hvr-morph+he.ncmsc+S3mp", true},
      {u"hvr-morph+he.n*+*S3?p", u"hvr-morph+he.ncmsc+S3ms", false},
      {u"hvr-morph+he.n*+*S3?p", u"hvr-morph+he.ncmsa", false},
      {u"hvr-morph+he.?*+*Eh", u"hvr-morph+he.ncmsa+Eh", true},
      {u"hvr-morph+he.?*+*Eh", u"hvr-morph+he.ncmsaXh", true},
      {u"hvr-morph+he.v*+*Vv", u"hvr-morph+he.vqw3ms+Vv", true},
      {u"hvr-morph+he.v*+*Vv", u"hvr-morph+he.vqw3ms", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.pattern) + " " + Utf8(c.code));
    const auto code = Parsed<CHvrMorph>(c.code);
    const auto pattern = Parsed<CHvrMorph>(c.pattern);
    MorphCompareOutcome outcome;
    HvrCompare(*code, *pattern, outcome);
    EXPECT_EQ(outcome.equal != 0, c.equal);
  }
}

TEST(HvrCompareAgreeTest, HebrewOperationsAndSuffix) {
  // Noun: type, gender, number, state.
  const auto noun = Parsed<CHvrMorph>(u"hvr-morph+he.ncmsa");
  const auto nounSuffix3ms = Parsed<CHvrMorph>(u"hvr-morph+he.ncfsc+S3ms");
  const auto nounSuffix3mp = Parsed<CHvrMorph>(u"hvr-morph+he.ncfsc+S3mp");
  const auto nounSuffix3fs = Parsed<CHvrMorph>(u"hvr-morph+he.ncfsc+S3fs");
  // Verb: stem, aspect, person, gender, number, state.
  const auto verb = Parsed<CHvrMorph>(u"hvr-morph+he.vqp3ms");
  const auto verbJussive = Parsed<CHvrMorph>(u"hvr-morph+he.vqp3msj+S3ms");
  const auto verbPlain = Parsed<CHvrMorph>(u"hvr-morph+he.vqp3ms+S3ms");

  // "n" is number, "s" is state, except that after "verb" "s" is the stem.
  EXPECT_EQ(HvrCompareAgree(*noun, *verb, MakeText(u"n"), 2), 1);
  EXPECT_EQ(HvrCompareAgree(*noun, *nounSuffix3ms, MakeText(u"s"), 0), 0);
  EXPECT_EQ(HvrCompareAgree(*noun, *nounSuffix3ms, MakeText(u"noun-n"), 0), 1);
  EXPECT_EQ(HvrCompareAgree(*verb, *verbPlain, MakeText(u"verb-s-a"), 2), 1);

  // Under the suffix keyword, codes without suffix text count as missing.
  EXPECT_EQ(HvrCompareAgree(*noun, *verb, MakeText(u"suffix-gender"), 0), 1);
  EXPECT_EQ(HvrCompareAgree(*noun, *verb, MakeText(u"suffix-gender"), 2), 0);
  EXPECT_EQ(HvrCompareAgree(*nounSuffix3ms, *nounSuffix3fs, MakeText(u"suf-gender"), 0), 0);
  EXPECT_EQ(HvrCompareAgree(*nounSuffix3ms, *nounSuffix3fs, MakeText(u"suf-person"), 2), 1);
  // The suffix number takes part once the suffix holds it (three elements).
  EXPECT_EQ(HvrCompareAgree(*nounSuffix3ms, *nounSuffix3mp, MakeText(u"suffix-number"), 0), 0);
  EXPECT_EQ(HvrCompareAgree(*nounSuffix3ms, *nounSuffix3ms, MakeText(u"suffix-number"), 2), 1);
  EXPECT_EQ(HvrCompareAgree(*verbJussive, *verbPlain, MakeText(u"suffix-ending"), 0), 0);
  EXPECT_EQ(HvrCompareAgree(*verbJussive, *verbJussive, MakeText(u"suffix-ending"), 0), 1);
  EXPECT_EQ(HvrCompareAgree(*verbJussive, *verbPlain, MakeText(u"suffix-jussive"), 2), 1);

  // "left-use-suffix": the left suffix gender (m) meets the right main gender.
  EXPECT_EQ(HvrCompareAgree(*nounSuffix3ms, *verb, MakeText(u"gender"), 0), 0);
  EXPECT_EQ(HvrCompareAgree(*nounSuffix3ms, *verb, MakeText(u"gender"), 0x10), 1);
  EXPECT_EQ(HvrCompareAgree(*verb, *nounSuffix3ms, MakeText(u"gender"), 0x40), 1);
  EXPECT_EQ(HvrCompareAgree(*verb, *nounSuffix3ms, MakeText(u"gender"), 0x10), 0);
}

TEST(HvrCompareTest, HebrewSegmentsTakePartAfterTheMainCode) {
  const auto ms = Parsed<CHvrMorph>(u"hvr-morph+he.ncmsa+S3ms");
  const auto mp = Parsed<CHvrMorph>(u"hvr-morph+he.ncmsa+S3mp");
  const auto pattern = Parsed<CHvrMorph>(u"hvr-morph+he.nc*+S3m?");
  MorphCompareOutcome outcome;
  HvrCompare(*ms, *mp, outcome);
  EXPECT_TRUE(outcome.greater);
  HvrCompare(*ms, *ms, outcome);
  EXPECT_TRUE(outcome.equal);
  HvrCompare(*ms, *pattern, outcome);
  EXPECT_TRUE(outcome.equal);
  EXPECT_TRUE(outcome.setCompared);
  EXPECT_EQ(HvrCompareAgree(*ms, *mp, MakeText(u"equal"), 8), 1);
}

}  // namespace
