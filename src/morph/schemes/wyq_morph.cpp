#include "morph/schemes/wyq_morph.h"

#include "morph/agree/scheme_fields.h"
#include "morph/schemes/plain_morph_members.h"

namespace MorphUtil {

namespace {

enum WyqPartOfSpeech : uint32_t {
  kAdjective = 1,
  kAdverb = 2,
  kConjunction = 3,
  kArticle = 4,
  kIndeclinable = 5,
  kInterjection = 6,
  kNoun = 7,
  kParticle = 8,
  kPreposition = 9,
  kPronoun = 10,
  kVerb = 11,
};

enum WyqOperation : uint32_t {
  kCase = 3,
  kNumber = 4,
  kGender = 5,
  kType = 6,
  kSubtype = 7,
  kPerson = 8,
  kMood = 9,
  kTense = 10,
  kVoice = 11,
};

constexpr LetterRow kWyqLetters[] = {
    {u'J', kAdjective}, {u'B', kAdverb},   {u'C', kConjunction}, {u'D', kArticle},
    {u'X', kIndeclinable}, {u'I', kInterjection}, {u'N', kNoun},  {u'T', kParticle},
    {u'P', kPreposition},  {u'R', kPronoun},      {u'V', kVerb},
};

constexpr PositionRow kAdjectivePositions[] = {{kCase, 1}, {kNumber, 2}, {kGender, 3}, {kType, 4}};
constexpr PositionRow kTypePositions[] = {{kType, 1}};
constexpr PositionRow kNounPositions[] = {{kCase, 1}, {kNumber, 2}, {kGender, 3}};
constexpr PositionRow kPronounPositions[] = {{kType, 1},   {kPerson, 2}, {kCase, 3},
                                             {kNumber, 4}, {kGender, 5}, {kSubtype, 6}};
constexpr PositionRow kVerbPositions[] = {{kTense, 1},  {kVoice, 2}, {kMood, 3},  {kPerson, 4},
                                          {kNumber, 5}, {kCase, 6},  {kGender, 7}};

constexpr PartPositions kPartPositions[] = {
    {kAdjective, kAdjectivePositions}, {kAdverb, kTypePositions},   {kIndeclinable, kTypePositions},
    {kParticle, kTypePositions},       {kArticle, kNounPositions},  {kNoun, kNounPositions},
    {kPronoun, kPronounPositions},     {kVerb, kVerbPositions},
};

constexpr SchemeField kFields[] = {
    {kCase, "Case", kGreekCases},       {kGender, "Gender", kGreekGenders},
    {kNumber, "Number", kGreekNumbers}, {kPerson, "Person", kPersons},
    {kTense, "Tense", kGreekTenses},    {kVoice, "Voice", kGreekVoices},
    {kMood, "Mood", kGreekMoods},
};

AgreeOperations BuildOperations() {
  AgreeOperations t("WyqAgreeOperations");
  t.AddPartOfSpeech(kAdjective, u'J', {u"j", u"adj", u"adjective"});
  t.AddPartOfSpeech(kAdverb, u'B', {u"b", u"adv", u"adverb"});
  t.AddPartOfSpeech(kConjunction, u'C', {u"c", u"conj", u"conjunction"});
  t.AddPartOfSpeech(kArticle, u'D',
                    {u"d", u"art", u"article", u"defarticle", u"definitearticle"});
  t.AddPartOfSpeech(kIndeclinable, u'X', {u"x", u"indec", u"indeclinable"});
  t.AddPartOfSpeech(kInterjection, u'I', {});
  t.AddPartOfSpeech(kNoun, u'N', {u"n", u"noun"});
  t.AddPartOfSpeech(kParticle, u'T', {u"t", u"particle"});
  t.AddPartOfSpeech(kPreposition, u'P', {});
  t.AddPartOfSpeech(kPronoun, u'R', {u"r", u"pron", u"pronoun"});
  t.AddPartOfSpeech(kVerb, u'V', {u"v", u"verb"});

  t.AddGeneric(kCase, {u"c", u"case"});
  t.AddGeneric(kNumber, {u"n", u"num", u"number"});
  t.AddGeneric(kGender, {u"g", u"gen", u"gender"});
  t.AddGeneric(kPerson, {u"per", u"person"});

  for (uint32_t pos : {kAdjective, kArticle, kNoun, kPronoun, kVerb}) {
    t.AddOperation({pos}, kCase, {u"c", u"case"});
    t.AddOperation({pos}, kNumber, {u"n", u"num", u"number"});
    t.AddOperation({pos}, kGender, {u"g", u"gen", u"gender"});
  }
  t.AddOperation({kAdjective, kAdverb, kIndeclinable, kParticle, kConjunction, kPronoun}, kType,
                 {u"t", u"type"});
  t.AddOperation({kConjunction, kPronoun}, kSubtype, {u"subtype"});
  t.AddOperation({kPronoun, kVerb}, kPerson, {u"p", u"per", u"person"});
  t.AddOperation({kVerb}, kMood, {u"m", u"mood"});
  t.AddOperation({kVerb}, kTense, {u"t", u"tense"});
  t.AddOperation({kVerb}, kVoice, {u"v", u"vox", u"voice"});
  return t;
}

}  // namespace

const SchemeFields& WyqSchemeFields() {
  static constexpr SchemeFields kScheme{kWyqLetters, kPartPositions, kFields};
  return kScheme;
}

const AgreeOperations& WyqAgreeOperations() {
  static const AgreeOperations table = BuildOperations();
  return table;
}

template <>
struct PlainSchemeTraits<CWyqMorph> {
  static constexpr std::u16string_view kPrefix = u"wyq-morph+el";
  static constexpr std::span<const LetterRow> kLetters = kWyqLetters;
  static constexpr bool kAnyLetterCase = true;

  static std::span<const PositionRow> Positions(const CWyqMorph& code) {
    return PositionsOf(kPartPositions, code.GetPartOfSpeech());
  }

  static void Complete(CWyqMorph& code) {
    if (!code.IsPaddable()) return;
    size_t full = 0;
    switch (code.GetPartOfSpeech()) {
      case kAdjective: full = 5; break;
      case kAdverb: full = 2; break;
      case kConjunction: full = 3; break;
      case kArticle: full = 4; break;
      case kIndeclinable: full = 2; break;
      case kNoun: full = 4; break;
      case kParticle: full = 2; break;
      case kPronoun: full = 7; break;
      case kVerb: full = 8; break;
      default: return;
    }
    code.Elements().PadTo(full, u'-');
  }
};

template class CPlainMorph<CWyqMorph>;

void WyqCompare(const CWyqMorph& left, const CWyqMorph& right, MorphCompareOutcome& outcome) {
  CWyqMorph::Compare(left, right, outcome);
}

int WyqCompareAgree(const CWyqMorph& left, const CWyqMorph& right, const MorphText& operation,
                    uint32_t flags) {
  return PlainSchemeAgree<CWyqMorph>::Run("WyqCompareAgree", " Greek ", WyqAgreeOperations(),
                                          left, right, operation.view(), flags);
}

}  // namespace MorphUtil
