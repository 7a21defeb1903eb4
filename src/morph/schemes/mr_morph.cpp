/*
 * Defines the Mr scheme through constant tables that feed the shared plain-scheme templates. The
 * leading letter gives the part of speech, which alone selects the feature positions, since verbs
 * have one layout whatever their form. The traits pass prefix, letters, positions and a narrow
 * padding rule to the class template, and the agreement comparison uses a keyword table built on
 * first use. The operation numbers link the position rows, the labelled fields and the keywords,
 * so a feature must keep the same number in all three.
 */
#include "morph/schemes/mr_morph.h"

#include "morph/agree/scheme_fields.h"
#include "morph/schemes/plain_morph_members.h"

namespace MorphUtil {

namespace {

// The numbering differs from the Js scheme, where an adverb is 7 and not 2. The two conjunction
// values have separate letters, C and Q, and only the second has a type position.
enum MrPartOfSpeech : uint32_t {
  kAdjective = 1,
  kAdverb = 2,
  kConjunction = 3,
  kInterjection = 4,
  kParticle = 5,
  kNoun = 6,
  kPreposition = 7,
  kConjunction2 = 8,
  kPronoun = 9,
  kArticle = 10,
  kVerb = 11,
  kIndeclinable = 12,
};

enum MrOperation : uint32_t {
  kCase = 3,
  kNumber = 4,
  kGender = 5,
  kType = 6,
  kPerson = 7,
  kMood = 8,
  kTense = 9,
  kVoice = 10,
};

constexpr LetterRow kMrLetters[] = {
    {u'A', kAdjective},    {u'B', kAdverb}, {u'C', kConjunction},  {u'I', kInterjection},
    {u'L', kParticle},     {u'N', kNoun},   {u'P', kPreposition},  {u'Q', kConjunction2},
    {u'R', kPronoun},      {u'T', kArticle}, {u'V', kVerb},        {u'Z', kIndeclinable},
};

// The type follows the declined features, so a code that stops after the gender has 4 elements,
// the case that Complete extends.
constexpr PositionRow kAdjectivePositions[] = {{kCase, 1}, {kNumber, 2}, {kGender, 3}, {kType, 4}};
constexpr PositionRow kTypePositions[] = {{kType, 1}};
constexpr PositionRow kNounPositions[] = {{kCase, 1}, {kNumber, 2}, {kGender, 3}};
// Type and person precede the declined features, so the case is at position 3 and not at 1 as in a
// noun.
constexpr PositionRow kPronounPositions[] = {
    {kType, 1}, {kPerson, 2}, {kCase, 3}, {kNumber, 4}, {kGender, 5}};
// Position 2 of a verb holds no feature.
constexpr PositionRow kVerbPositions[] = {{kTense, 1},  {kVoice, 3}, {kMood, 4},  {kPerson, 5},
                                          {kNumber, 6}, {kCase, 7},  {kGender, 8}};

// Conjunction, interjection and preposition have no row because their codes hold no features here;
// they have no keywords in BuildOperations either.
constexpr PartPositions kPartPositions[] = {
    {kAdjective, kAdjectivePositions}, {kAdverb, kTypePositions},  {kParticle, kTypePositions},
    {kConjunction2, kTypePositions},   {kIndeclinable, kTypePositions}, {kNoun, kNounPositions},
    {kArticle, kNounPositions},        {kPronoun, kPronounPositions}, {kVerb, kVerbPositions},
};

// There is no kType entry, so type letters get no label from this table.
constexpr SchemeField kFields[] = {
    {kCase, "Case", kGreekCases},       {kGender, "Gender", kGreekGenders},
    {kNumber, "Number", kGreekNumbers}, {kPerson, "Person", kPersons},
    {kTense, "Tense", kGreekTenses},    {kVoice, "Voice", kGreekVoices},
    {kMood, "Mood", kGreekMoods},
};

// Registers the part-of-speech keywords first, then feature keywords without a part of speech,
// then those tied to one. The operation passed for a keyword must be one that the part's position
// rows contain, or there is no element behind it.
AgreeOperations BuildOperations() {
  AgreeOperations t("MrAgreeOperations");
  t.AddPartOfSpeech(kAdjective, u'A', {u"a", u"adj", u"adjective"});
  t.AddPartOfSpeech(kAdverb, u'B', {u"b", u"adv", u"adverb"});
  t.AddPartOfSpeech(kConjunction, u'C', {});
  t.AddPartOfSpeech(kInterjection, u'I', {});
  t.AddPartOfSpeech(kParticle, u'L', {u"part", u"particle"});
  t.AddPartOfSpeech(kNoun, u'N', {u"n", u"noun"});
  t.AddPartOfSpeech(kPreposition, u'P', {});
  t.AddPartOfSpeech(kConjunction2, u'Q', {u"q", u"conj2", u"conjunction2"});
  t.AddPartOfSpeech(kPronoun, u'R', {u"pron", u"pronoun"});
  t.AddPartOfSpeech(kArticle, u'T',
                    {u"r", u"art", u"article", u"defarticle", u"definitearticle"});
  t.AddPartOfSpeech(kVerb, u'V', {u"v", u"verb"});
  t.AddPartOfSpeech(kIndeclinable, u'Z', {u"z", u"indec", u"indeclinable"});

  t.AddGeneric(kCase, {u"c", u"case"});
  t.AddGeneric(kNumber, {u"n", u"num", u"number"});
  t.AddGeneric(kGender, {u"g", u"gen", u"gender"});
  t.AddGeneric(kPerson, {u"per", u"person"});

  // One verb layout serves all forms, so verbs register case and gender along with number even
  // though a given verb may leave some of them empty.
  for (uint32_t pos : {kAdjective, kNoun, kArticle, kPronoun, kVerb}) {
    t.AddOperation({pos}, kCase, {u"c", u"case"});
    t.AddOperation({pos}, kNumber, {u"n", u"num", u"number"});
    t.AddOperation({pos}, kGender, {u"g", u"gen", u"gender"});
  }
  // Verbs are absent because they have no type position, and "t" is their tense keyword below.
  t.AddOperation({kAdjective, kAdverb, kParticle, kConjunction2, kIndeclinable, kPronoun}, kType,
                 {u"t", u"type"});
  t.AddOperation({kPronoun, kVerb}, kPerson, {u"p", u"per", u"person"});
  t.AddOperation({kVerb}, kMood, {u"m", u"mood"});
  t.AddOperation({kVerb}, kTense, {u"t", u"tense"});
  t.AddOperation({kVerb}, kVoice, {u"v", u"vox", u"voice"});
  return t;
}

}  // namespace

const SchemeFields& MrSchemeFields() {
  static constexpr SchemeFields kScheme{kMrLetters, kPartPositions, kFields};
  return kScheme;
}

// The table is built once, on the first call, and callers share it by reference.
const AgreeOperations& MrAgreeOperations() {
  static const AgreeOperations table = BuildOperations();
  return table;
}

// The specialization must precede the explicit instantiation of CPlainMorph below, which depends
// on it.
template <>
struct PlainSchemeTraits<CMrMorph> {
  static constexpr std::u16string_view kPrefix = u"mr-morph+el";
  static constexpr std::span<const LetterRow> kLetters = kMrLetters;
  static constexpr bool kAnyLetterCase = true;

  static std::span<const PositionRow> Positions(const CMrMorph& code) {
    return PositionsOf(kPartPositions, code.GetPartOfSpeech());
  }

  // Adds a "-" only where the type alone is missing; other short codes keep their length,
  // including a bare indeclinable "Z" and an adjective that lacks its gender.
  static void Complete(CMrMorph& code) {
    // A wildcard for the rest already covers the missing type, and an appended "-" would narrow
    // it.
    if (code.Elements().restIsWildcard) return;
    const uint32_t pos = code.GetPartOfSpeech();
    const size_t count = code.GetElementCount();
    // Four elements are the letter, case, number and gender, so "ANSM" becomes "ANSM-" with an
    // open type at position 4.
    if (pos == kAdjective && count == 4) {
      code.AppendElements(1, u'-');
    } else if (count == 1 && (pos == kAdverb || pos == kParticle || pos == kConjunction2)) {
      // A bare "B" becomes "B-", which gives the type at position 1 an element.
      code.AppendElements(1, u'-');
    }
  }
};

template class CPlainMorph<CMrMorph>;

void MrCompare(const CMrMorph& left, const CMrMorph& right, MorphCompareOutcome& outcome) {
  CMrMorph::Compare(left, right, outcome);
}

// Supplies this scheme's own keyword table, so a keyword is read by the Mr layout: "p" selects the
// person of a pronoun here, but has no such entry for pronouns in the Js table.
int MrCompareAgree(const CMrMorph& left, const CMrMorph& right, const MorphText& operation,
                   uint32_t flags) {
  return PlainSchemeAgree<CMrMorph>::Run("MrCompareAgree", " Greek ", MrAgreeOperations(), left,
                                         right, operation.view(), flags);
}

}  // namespace MorphUtil
