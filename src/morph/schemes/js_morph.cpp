/*
 * Describes the codes of the Js scheme in constant tables and plugs them into the shared
 * plain-scheme templates. The leading letter gives the part of speech, and this, for verbs
 * together with the form letter at position 1, selects the rows that say which feature stands
 * where. The traits specialization supplies prefix, letters, rows and padding, while a separate
 * keyword table serves the agreement comparison. Position rows, padded lengths and keywords all
 * describe one layout, so a change to one has to be checked against the others.
 */
#include "morph/schemes/js_morph.h"

#include "morph/agree/scheme_fields.h"
#include "morph/schemes/plain_morph_members.h"

namespace MorphUtil {

namespace {

// These numbers are local to the scheme: a noun is 2 here but 6 in the Mr scheme, so they must not
// be compared across schemes.
enum JsPartOfSpeech : uint32_t {
  kAdjective = 1,
  kNoun = 2,
  kArticle = 3,
  kNumberWord = 4,
  kSubstantive = 5,
  kPronoun = 6,
  kAdverb = 7,
  kConjunction = 8,
  kParticle = 9,
  kInterjection = 10,
  kPreposition = 11,
  kForeignWord = 12,
  kVerb = 13,
  kOther = 14,
};

// Values 3 to 10 name the same features as in the Mr scheme; 11 exists just here and has a
// position in finite verbs alone.
enum JsOperation : uint32_t {
  kCase = 3,
  kNumber = 4,
  kGender = 5,
  kType = 6,
  kPerson = 7,
  kMood = 8,
  kTense = 9,
  kVoice = 10,
  kImpersonal = 11,
};

constexpr LetterRow kJsLetters[] = {
    {u'J', kAdjective},   {u'N', kNoun},         {u'R', kArticle},     {u'M', kNumberWord},
    {u'S', kSubstantive}, {u'P', kPronoun},      {u'D', kAdverb},      {u'C', kConjunction},
    {u'T', kParticle},    {u'I', kInterjection}, {u'E', kPreposition}, {u'F', kForeignWord},
    {u'V', kVerb},        {u'O', kOther},
};

// Position 0 belongs to the part-of-speech letter, so features start at 1. The last position plus
// one is the length Complete pads to, here 4 + 1 = 5.
constexpr PositionRow kAdjectivePositions[] = {{kCase, 1}, {kNumber, 2}, {kGender, 3}, {kType, 4}};
constexpr PositionRow kNounPositions[] = {{kCase, 1}, {kNumber, 2}, {kGender, 3}};
// The type comes first, which puts case, number and gender one place further right than in a noun.
constexpr PositionRow kPronounPositions[] = {{kType, 1}, {kCase, 2}, {kNumber, 3}, {kGender, 4}};
constexpr PositionRow kTypePositions[] = {{kType, 1}};
constexpr PositionRow kPrepositionPositions[] = {{kCase, 1}};
// Finite verbs: in a code that begins "VF3S", F is the form, 3 the person at position 2 and S the
// number at position 3.
constexpr PositionRow kVerbFPositions[] = {{kType, 1},  {kPerson, 2}, {kNumber, 3},    {kTense, 4},
                                           {kMood, 5},  {kVoice, 6},  {kImpersonal, 7}};
// Participles carry case and gender instead of person and mood, which moves the tense from
// position 4 to 5.
constexpr PositionRow kVerbPPositions[] = {{kType, 1},  {kCase, 2},  {kNumber, 3},
                                           {kGender, 4}, {kTense, 5}, {kVoice, 6}};
constexpr PositionRow kVerbIPositions[] = {{kType, 1}, {kTense, 2}, {kVoice, 3}};

// Verbs choose their rows by their form, the letter at position 1.
constexpr PartPositions kPartPositions[] = {
    {kAdjective, kAdjectivePositions},    {kNoun, kNounPositions},
    {kArticle, kNounPositions},           {kNumberWord, kNounPositions},
    {kSubstantive, kNounPositions},       {kPronoun, kPronounPositions},
    {kAdverb, kTypePositions},            {kConjunction, kTypePositions},
    {kParticle, kTypePositions},          {kForeignWord, kTypePositions},
    {kPreposition, kPrepositionPositions},
    {kVerb, kVerbFPositions, u"F"},       {kVerb, kVerbPPositions, u"P"},
    {kVerb, kVerbIPositions, u"I"},       {kVerb, kTypePositions},
};

constexpr FieldValue kVerbForms[] = {{u'F', "finite"}, {u'P', "participle"}, {u'I', "infinitive"}};
// Limits the "Verb form" label to verbs, because kType also holds the types of adjectives,
// pronouns, adverbs and others, which kVerbForms does not describe.
constexpr uint32_t kVerbOnly[] = {kVerb};

constexpr SchemeField kFields[] = {
    {kType, "Verb form", kVerbForms, kVerbOnly},
    {kCase, "Case", kGreekCases},       {kGender, "Gender", kGreekGenders},
    {kNumber, "Number", kGreekNumbers}, {kPerson, "Person", kPersons},
    {kTense, "Tense", kGreekTenses},    {kVoice, "Voice", kGreekVoices},
    {kMood, "Mood", kGreekMoods},
};

// The single, plain letter at position 1 of a verb ("F", "P", "I" ...), else 0.
char16_t VerbForm(const CParsedMorph& code) {
  // A bare "V" has no element 1, and an element of several letters names no single form; both give
  // 0, and Complete then leaves the verb unpadded.
  const MorphElement* form = code.GetElement(1);
  return form && form->IsSingleLetter() ? form->letters[0] : 0;
}

// Feature keywords are registered per part of speech, so one may serve several features: "t" is
// the type of an adverb but the tense of a verb.
AgreeOperations BuildOperations() {
  AgreeOperations t("JsAgreeOperations");
  t.AddPartOfSpeech(kAdjective, u'J', {u"j", u"adj", u"adjective"});
  t.AddPartOfSpeech(kNoun, u'N', {u"n", u"noun"});
  t.AddPartOfSpeech(kArticle, u'R',
                    {u"r", u"art", u"article", u"defarticle", u"definitearticle"});
  t.AddPartOfSpeech(kNumberWord, u'M', {u"o", u"m", u"word", u"numberword"});
  t.AddPartOfSpeech(kSubstantive, u'S', {u"s", u"subst", u"substantive"});
  t.AddPartOfSpeech(kPronoun, u'P', {u"p", u"pron", u"pronoun"});
  t.AddPartOfSpeech(kAdverb, u'D', {u"d", u"adv", u"adverb"});
  t.AddPartOfSpeech(kConjunction, u'C', {u"c", u"conj", u"conjunction"});
  t.AddPartOfSpeech(kParticle, u'T', {u"t", u"part", u"particle"});
  // No keywords here or for kOther: neither has rows in kPartPositions, so neither has a feature
  // element to select.
  t.AddPartOfSpeech(kInterjection, u'I', {});
  t.AddPartOfSpeech(kPreposition, u'E', {u"e", u"prep", u"preposition"});
  t.AddPartOfSpeech(kForeignWord, u'F', {u"f", u"foreign", u"foreignword"});
  t.AddPartOfSpeech(kVerb, u'V', {u"v", u"verb"});
  t.AddPartOfSpeech(kOther, u'O', {});

  t.AddGeneric(kCase, {u"c", u"case"});
  t.AddGeneric(kNumber, {u"n", u"num", u"number"});
  t.AddGeneric(kGender, {u"g", u"gen", u"gender"});
  t.AddGeneric(kPerson, {u"per", u"person"});

  // Verbs belong here because participles have case, number and gender; finite verbs share just
  // the number.
  const auto declined = {kAdjective, kNoun,    kArticle, kNumberWord,
                         kSubstantive, kPronoun, kVerb};
  for (uint32_t pos : declined) {
    t.AddOperation({pos}, kCase, {u"c", u"case"});
    t.AddOperation({pos}, kNumber, {u"n", u"num", u"number"});
    t.AddOperation({pos}, kGender, {u"g", u"gen", u"gender"});
  }
  t.AddOperation({kAdjective, kPronoun, kAdverb, kConjunction, kParticle, kForeignWord}, kType,
                 {u"t", u"type"});
  t.AddOperation({kAdjective}, kType, {u"com", u"comparator"});
  t.AddOperation({kPreposition}, kCase, {u"c", u"case"});
  // The short "t" is left out because it means tense for verbs.
  t.AddOperation({kVerb}, kType, {u"type"});
  t.AddOperation({kVerb}, kPerson, {u"p", u"per", u"person"});
  t.AddOperation({kVerb}, kMood, {u"m", u"mood"});
  t.AddOperation({kVerb}, kTense, {u"t", u"tense"});
  t.AddOperation({kVerb}, kVoice, {u"v", u"vox", u"voice"});
  t.AddOperation({kVerb}, kImpersonal, {u"i", u"impersonal"});
  return t;
}

}  // namespace

const SchemeFields& JsSchemeFields() {
  static constexpr SchemeFields kScheme{kJsLetters, kPartPositions, kFields};
  return kScheme;
}

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid; the language makes this initialization thread-safe.
const AgreeOperations& JsAgreeOperations() {
  static const AgreeOperations table = BuildOperations();
  return table;
}

// Has to stand before the explicit instantiation below, which needs the specialized traits.
template <>
struct PlainSchemeTraits<CJsMorph> {
  static constexpr std::u16string_view kPrefix = u"js-morph+el";
  static constexpr std::span<const LetterRow> kLetters = kJsLetters;
  static constexpr bool kAnyLetterCase = true;

  // The form is read for every part of speech, so a noun passes its case letter; form letters
  // appear in the verb rows alone.
  static std::span<const PositionRow> Positions(const CJsMorph& code) {
    return PositionsOfForm(kPartPositions, code.GetPartOfSpeech(), VerbForm(code));
  }

  // Fills omitted trailing features with "-" so that a short code gets the full length of its part
  // of speech. A noun "NNS" has 3 elements of 4 and becomes "NNS-", with the gender left open.
  static void Complete(CJsMorph& code) {
    if (!code.IsPaddable()) return;
    size_t full = 0;
    switch (code.GetPartOfSpeech()) {
      case kAdjective:
      case kPronoun: full = 5; break;
      case kNoun:
      case kArticle:
      case kNumberWord:
      case kSubstantive: full = 4; break;
      case kAdverb:
      case kConjunction:
      case kParticle:
      case kPreposition:
      case kForeignWord: full = 2; break;
      case kVerb:
        // The length depends on the form: 8, 7 or 4, one more than the last position in the
        // matching rows. With another form the length is unknown, so nothing is added.
        switch (VerbForm(code)) {
          case u'F': full = 8; break;
          case u'P': full = 7; break;
          case u'I': full = 4; break;
          default: return;
        }
        break;
      default: return;
    }
    code.Elements().PadTo(full, u'-');
  }
};

// Emits the members that the extern template declaration in the header keeps other translation
// units from instantiating themselves.
template class CPlainMorph<CJsMorph>;

void JsCompare(const CJsMorph& left, const CJsMorph& right, MorphCompareOutcome& outcome) {
  CJsMorph::Compare(left, right, outcome);
}

int JsCompareAgree(const CJsMorph& left, const CJsMorph& right, const MorphText& operation,
                   uint32_t flags) {
  return PlainSchemeAgree<CJsMorph>::Run("JsCompareAgree", " Greek ", JsAgreeOperations(), left,
                                         right, operation.view(), flags);
}

}  // namespace MorphUtil
