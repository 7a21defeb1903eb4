#include "morph/schemes/fr_morph.h"

#include <cstdio>

#include "morph/agree/morph_trace.h"
#include "morph/agree/scheme_fields.h"
#include "morph/schemes/plain_morph_members.h"

namespace MorphUtil {

namespace {

enum FrPartOfSpeech : uint32_t {
  kNoun = 1,
  kVerb = 2,
  kAdjective = 3,
  kDeterminer = 4,
  kPreposition = 5,
  kConjunction = 6,
  kParticle = 7,
};

enum FrOperation : uint32_t {
  kCase = 3,
  kGender = 4,
  kPerson = 5,
  kNumber = 6,
  kMood = 7,
  kTense = 8,
  kVoice = 9,
  kType = 10,
  kSubtype = 11,
};

constexpr LetterRow kFrLetters[] = {
    {u'N', kNoun},        {u'V', kVerb},        {u'A', kAdjective}, {u'D', kDeterminer},
    {u'P', kPreposition}, {u'C', kConjunction}, {u'Q', kParticle},
};

constexpr PositionRow kNounPositions[] = {
    {kType, 1}, {kCase, 2}, {kGender, 3}, {kPerson, 4}, {kNumber, 5}};
constexpr PositionRow kVerbPositions[] = {{kMood, 1},   {kTense, 2},  {kVoice, 3}, {kCase, 4},
                                          {kGender, 5}, {kPerson, 6}, {kNumber, 7}};
constexpr PositionRow kAdjectivePositions[] = {{kType, 1},   {kSubtype, 2}, {kCase, 3},
                                               {kGender, 4}, {kPerson, 5},  {kNumber, 6}};
constexpr PositionRow kDeterminerPositions[] = {{kCase, 1}, {kGender, 2}, {kNumber, 3}};
constexpr PositionRow kPrepositionPositions[] = {{kCase, 1}};
constexpr PositionRow kTypePositions[] = {{kType, 1}};

constexpr PartPositions kPartPositions[] = {
    {kNoun, kNounPositions},           {kVerb, kVerbPositions},
    {kAdjective, kAdjectivePositions}, {kDeterminer, kDeterminerPositions},
    {kPreposition, kPrepositionPositions}, {kConjunction, kTypePositions},
    {kParticle, kTypePositions},
};

constexpr SchemeField kFields[] = {
    {kCase, "Case", kGreekCases},       {kGender, "Gender", kGreekGenders},
    {kNumber, "Number", kGreekNumbers}, {kPerson, "Person", kPersons},
    {kTense, "Tense", kGreekTenses},    {kVoice, "Voice", kGreekVoices},
    {kMood, "Mood", kGreekMoods},
};

AgreeOperations BuildOperations() {
  AgreeOperations t("FrAgreeOperations");
  t.AddPartOfSpeech(kNoun, u'N', {u"n", u"noun"});
  t.AddPartOfSpeech(kVerb, u'V', {u"v", u"verb"});
  t.AddPartOfSpeech(kAdjective, u'A', {u"a", u"adj", u"adjective"});
  t.AddPartOfSpeech(kDeterminer, u'D', {u"d", u"deter", u"determiner", u"art", u"article"});
  t.AddPartOfSpeech(kPreposition, u'P', {u"p", u"prep", u"preposition"});
  t.AddPartOfSpeech(kConjunction, u'C', {u"c", u"conj", u"conjunction"});
  t.AddPartOfSpeech(kParticle, u'Q', {u"q", u"part", u"particle"});

  t.AddGeneric(kCase, {u"c", u"case"});
  t.AddGeneric(kGender, {u"g", u"gen", u"gender"});
  t.AddGeneric(kPerson, {u"per", u"person"});
  t.AddGeneric(kNumber, {u"n", u"num", u"number"});

  t.AddOperation({kNoun, kVerb, kAdjective, kDeterminer, kPreposition}, kCase, {u"c", u"case"});
  t.AddOperation({kNoun, kVerb, kAdjective, kDeterminer}, kGender, {u"g", u"gen", u"gender"});
  t.AddOperation({kNoun, kVerb, kAdjective, kDeterminer}, kNumber, {u"n", u"num", u"number"});
  t.AddOperation({kNoun, kVerb}, kPerson, {u"p", u"per", u"person"});
  t.AddOperation({kNoun, kAdjective, kConjunction, kParticle}, kType, {u"t", u"type"});
  t.AddOperation({kAdjective}, kSubtype, {u"subt", u"subtype"});
  t.AddOperation({kVerb}, kTense, {u"t", u"tense"});
  t.AddOperation({kVerb}, kVoice, {u"v", u"vox", u"voice"});
  t.AddOperation({kVerb}, kMood, {u"m", u"mood"});
  return t;
}

std::string Columns(const char* format, const std::string& text) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, text.c_str());
  return buffer;
}

}  // namespace

const SchemeFields& FrSchemeFields() {
  static constexpr SchemeFields kScheme{kFrLetters, kPartPositions, kFields};
  return kScheme;
}

const AgreeOperations& FrAgreeOperations() {
  static const AgreeOperations table = BuildOperations();
  return table;
}

template <>
struct PlainSchemeTraits<CFrMorph> {
  static constexpr std::u16string_view kPrefix = u"fr-morph+el";
  static constexpr std::span<const LetterRow> kLetters = kFrLetters;
  static constexpr bool kAnyLetterCase = true;

  static std::span<const PositionRow> Positions(const CFrMorph& code) {
    return PositionsOf(kPartPositions, code.GetPartOfSpeech());
  }

  static void Complete(CFrMorph& code) {
    const MorphElement* second = code.GetElement(1);
    const bool relativeAdjective = code.GetPartOfSpeech() == kAdjective && code.IsRelative();
    if (relativeAdjective && second && second->count == 1) {
      // An antecedentless relative: its case or number moves to a fixed position.
      size_t target = 0;
      if (second->letters[0] == u'B') target = 3;
      else if (second->letters[0] == u'P') target = 7;
      if (target != 0) {
        auto& elements = code.Elements().elements;
        if (elements.size() == target) {
          elements.push_back(MorphElement::Single(u'A'));
        } else if (elements.size() == target + 1) {
          elements[target] = MorphElement::Single(u'A');
        } else if (MorphTraceEnabled()) {
          MorphTrace(__FILE__, __LINE__, "Fix", "FrMorphParse",
                     " We have an antecedentless relative, but we don't know how to use it " +
                         TraceText(code.GetCode().view()));
        }
      }
    }

    if (MorphTraceEnabled()) {
      MorphTrace(__FILE__, __LINE__, "Fix", "FrMorphParse",
                 Columns("%-25s ", TraceText(code.GetText().view())) +
                     Columns(" => %-10s ", TraceText(code.GetNormalizedText().view())));
    }
  }
};

template class CPlainMorph<CFrMorph>;

void CFrMorph::ResetSchemeFields() {
  CPlainMorph::ResetSchemeFields();
  relative_ = 0;
}

bool CFrMorph::OnBeforeParseReference(std::u16string& prefix, std::u16string& code) {
  if (!CPlainMorph::OnBeforeParseReference(prefix, code)) return false;
  if (code.back() == u'+') code.pop_back();
  if (!code.empty() && code.front() == u'+') code.erase(0, 1);
  if (!code.empty() && code.front() == u'-') {
    code.erase(0, 1);
    if (!code.empty()) relative_ = 1;
  }
  return !code.empty();
}

void FrCompare(const CFrMorph& left, const CFrMorph& right, MorphCompareOutcome& outcome) {
  CFrMorph::Compare(left, right, outcome);
}

int FrCompareAgree(const CFrMorph& left, const CFrMorph& right, const MorphText& operation,
                   uint32_t flags) {
  return PlainSchemeAgree<CFrMorph>::Run("FrCompareAgree", " Greek ", FrAgreeOperations(), left,
                                         right, operation.view(), flags);
}

}  // namespace MorphUtil
