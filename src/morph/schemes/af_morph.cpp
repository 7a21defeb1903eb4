#include "morph/schemes/af_morph.h"

#include "morph/schemes/plain_morph_members.h"

namespace MorphUtil {

namespace {

enum AfPartOfSpeech : uint32_t {
  kNoun = 1,
  kPronoun = 2,
  kVerb = 3,
  kResidue = 4,
  kConjunction = 5,
  kPreposition = 6,
  kAdverbial = 7,
};

enum AfOperation : uint32_t {
  kNumber = 3,
  kGender = 4,
  kPerson = 5,
  kState = 6,
  kBinyan = 7,
  kStem = 8,
  kVoice = 9,
  kSubclass = 10,
  kDefiniteness = 11,
  kSuffix = 12,
  kFamily = 13,
};

constexpr LetterRow kAfLetters[] = {
    {u'N', kNoun},        {u'R', kPronoun},     {u'V', kVerb},      {u'X', kResidue},
    {u'C', kConjunction}, {u'P', kPreposition}, {u'A', kAdverbial},
};

constexpr PositionRow kNounPositions[] = {{kSubclass, 1}, {kFamily, 2},       {kNumber, 3},
                                          {kGender, 4},   {kState, 5},        {kDefiniteness, 6},
                                          {kSuffix, 7}};
constexpr PositionRow kPronounPositions[] = {{kSubclass, 1}, {kNumber, 2}, {kGender, 3},
                                             {kPerson, 4},   {kState, 5},  {kDefiniteness, 6}};
constexpr PositionRow kVerbPositions1[] = {{kBinyan, 1}, {kVoice, 2},  {kStem, 3},
                                           {kFamily, 4}, {kNumber, 5}, {kGender, 6},
                                           {kPerson, 7}, {kState, 8},  {kDefiniteness, 9}};
constexpr PositionRow kVerbPositions2[] = {{kStem, 1},   {kVoice, 2},  {kFamily, 3},
                                           {kNumber, 4}, {kGender, 5}, {kPerson, 6},
                                           {kState, 7},  {kDefiniteness, 8}};
constexpr PositionRow kParticlePositions[] = {{kSubclass, 1}};
constexpr PositionRow kAdverbialPositions[] = {{kFamily, 1}, {kSubclass, 2}};

// Verbs choose their rows by the sub-type.
constexpr PartPositions kPartPositions[] = {
    {kNoun, kNounPositions},           {kPronoun, kPronounPositions},
    {kResidue, kParticlePositions},    {kConjunction, kParticlePositions},
    {kPreposition, kParticlePositions}, {kAdverbial, kAdverbialPositions},
};

AgreeOperations BuildOperations() {
  AgreeOperations t("AfAgreeOperations");
  t.AddPartOfSpeech(kNoun, u'N', {u"N", u"noun"});
  t.AddPartOfSpeech(kPronoun, u'R', {u"R", u"pronoun"});
  t.AddPartOfSpeech(kVerb, u'V', {u"V", u"verb"});
  t.AddPartOfSpeech(kResidue, u'X', {u"X", u"residue"});
  t.AddPartOfSpeech(kConjunction, u'C', {u"C", u"conj", u"conjunction"});
  t.AddPartOfSpeech(kPreposition, u'P', {u"P", u"prep", u"preposition"});
  t.AddPartOfSpeech(kAdverbial, u'A', {u"A", u"adverbial"});

  t.AddGeneric(kNumber, {u"number"});
  t.AddGeneric(kGender, {u"gender"});
  t.AddGeneric(kPerson, {u"person"});
  t.AddGeneric(kState, {u"state"});
  t.AddGeneric(kBinyan, {u"binyan"});
  t.AddGeneric(kVoice, {u"voice"});

  t.AddOperation({kNoun, kPronoun, kVerb}, kNumber, {u"number"});
  t.AddOperation({kNoun, kPronoun, kVerb}, kGender, {u"gender"});
  t.AddOperation({kPronoun, kVerb}, kPerson, {u"person"});
  t.AddOperation({kNoun, kPronoun, kVerb}, kState, {u"state"});
  t.AddOperation({kVerb}, kBinyan, {u"binyan"});
  t.AddOperation({kVerb}, kStem, {u"stem"});
  t.AddOperation({kVerb}, kVoice, {u"voice"});
  t.AddOperation({kNoun, kPronoun, kResidue, kConjunction, kPreposition, kAdverbial}, kSubclass,
                 {u"subclass"});
  t.AddOperation({kNoun, kPronoun, kVerb}, kDefiniteness, {u"definiteness"});
  t.AddOperation({kNoun}, kSuffix, {u"suffix"});
  t.AddOperation({kNoun, kVerb, kAdverbial}, kFamily, {u"family"});
  return t;
}

}  // namespace

const AgreeOperations& AfAgreeOperations() {
  static const AgreeOperations table = BuildOperations();
  return table;
}

template <>
struct PlainSchemeTraits<CAfMorph> {
  static constexpr std::u16string_view kPrefix = u"af-morph";
  static constexpr std::span<const LetterRow> kLetters = kAfLetters;
  static constexpr bool kAnyLetterCase = false;

  static std::span<const PositionRow> Positions(const CAfMorph& code) {
    if (code.GetPartOfSpeech() != kVerb) return PositionsOf(kPartPositions, code.GetPartOfSpeech());
    if (code.GetSubType() == 1) return kVerbPositions1;
    return kVerbPositions2;
  }

  static void Complete(CAfMorph& code) {
    if (!code.IsPaddable()) return;
    size_t full = 0;
    switch (code.GetPartOfSpeech()) {
      case kNoun: full = 8; break;
      case kPronoun: full = 7; break;
      case kVerb: full = code.GetSubType() == 1 ? 10 : 9; break;
      case kResidue:
      case kConjunction:
      case kPreposition: full = 2; break;
      case kAdverbial: full = 3; break;
      default: return;
    }
    code.Elements().PadTo(full, u'-');
  }
};

template class CPlainMorph<CAfMorph>;

void CAfMorph::ResetSchemeFields() {
  CPlainMorph::ResetSchemeFields();
  subType_ = 0;
}

bool CAfMorph::OnBeforeParseReference(std::u16string& prefix, std::u16string& code) {
  // Any prefix is taken; the bare "af-morph" marks sub-type 1.
  subType_ = prefix == PlainSchemeTraits<CAfMorph>::kPrefix ? 1 : 2;
  return !code.empty();
}

void AfCompare(const CAfMorph& left, const CAfMorph& right, MorphCompareOutcome& outcome) {
  CAfMorph::Compare(left, right, outcome);
}

int AfCompareAgree(const CAfMorph& left, const CAfMorph& right, const MorphText& operation,
                   uint32_t flags) {
  return PlainSchemeAgree<CAfMorph>::Run("AfCompareAgree", nullptr, AfAgreeOperations(), left,
                                         right, operation.view(), flags);
}

}  // namespace MorphUtil
