#include "morph/schemes/hvr_morph.h"

#include "morph/agree/scheme_fields.h"
#include "morph/agree/scheme_support.h"
#include "morph/core/secondary_segments.h"

namespace MorphUtil {

namespace {

constexpr std::u16string_view kHvrMorphEl = u"hvr-morph+el";

enum HvrPartOfSpeech : uint32_t {
  // Sub-type 1 (Greek).
  kAdjective = 1,
  kArticle = 2,
  kAdverb = 3,
  kConjunction = 4,
  kImproperPreposition = 5,
  kNoun = 6,
  kParticle = 7,
  kPreposition = 8,
  kPronoun = 9,
  kPunctuation = 10,
  kVerb = 11,
  // Sub-type 2 (Hebrew and Aramaic).
  kHebAdjective = 12,
  kHebNoun = 13,
  kHebParticle = 14,
  kHebPronoun = 15,
  kHebParagraph = 16,
  kHebVerb = 17,
  kHebSuffix = 18,
};

enum HvrOperation : uint32_t {
  kCase = 3,
  kGender = 4,
  kPerson = 5,
  kNumber = 6,
  kState = 7,
  kType = 8,
  kTense = 9,
  kVoice = 10,
  kMood = 11,
  kStem = 12,
  kAspect = 13,
  kJussive = 14,
  kCohortative = 15,
  kConsecutive = 16,
  kEnding = 17,
};

constexpr LetterRow kGreekLetters[] = {
    {u'J', kAdjective}, {u'A', kArticle},  {u'B', kAdverb},      {u'C', kConjunction},
    {u'M', kImproperPreposition}, {u'N', kNoun}, {u'T', kParticle}, {u'P', kPreposition},
    {u'O', kPronoun},   {u'S', kPunctuation}, {u'V', kVerb},
};
constexpr LetterRow kHebrewLetters[] = {
    {u'a', kHebAdjective}, {u'n', kHebNoun},      {u'P', kHebParticle}, {u'p', kHebPronoun},
    {u'x', kHebParagraph}, {u'v', kHebVerb},      {u'S', kHebSuffix},
};

constexpr size_t kCompletedLengths[] = {3, 1, 1, 1, 1};

// Sub-type 1. The type of operation 8 has positions of its own
// (GetTypeElement). A verb is finite when its person is one of these.
constexpr std::u16string_view kGreekFinite = u"123";
constexpr PositionRow kGreekNominalPositions[] = {{kGender, 1}, {kNumber, 2}, {kCase, 3}};
constexpr PositionRow kGreekPronounPositions[] = {{kGender, 3}, {kNumber, 4}, {kCase, 5}};
constexpr PositionRow kGreekCasePositions[] = {{kCase, 1}};
// Every verb holds tense, voice and mood at 3, 4 and 5: "V3sPAI" is a
// finite verb (completed with "xxx"), "VPAPmsn" a participle (completed to
// "VxxPAPmsn", its gender, number and case at 6 to 8) and "VPAN" an
// infinitive (completed to "VxxPANxxx"). Position 6 is a participle's
// gender; read as the mood it would make every finite verb agree on "x".
constexpr PositionRow kGreekFinitePositions[] = {
    {kPerson, 1}, {kNumber, 2}, {kTense, 3}, {kVoice, 4}, {kMood, 5}};
constexpr PositionRow kGreekParticiplePositions[] = {{kPerson, 1}, {kTense, 3},  {kVoice, 4},
                                                     {kMood, 5},   {kGender, 6}, {kNumber, 7},
                                                     {kCase, 8}};
constexpr PositionRow kGreekShortVerbPositions[] = {{kPerson, 1}, {kTense, 3}, {kVoice, 4}, {kMood, 5}};

constexpr PartPositions kGreekPositions[] = {
    {kAdjective, kGreekNominalPositions},
    {kArticle, kGreekNominalPositions},
    {kNoun, kGreekNominalPositions},
    {kPronoun, kGreekPronounPositions},
    {kPreposition, kGreekCasePositions},
    {kImproperPreposition, kGreekCasePositions},
    {kVerb, kGreekFinitePositions, kGreekFinite},
    {kVerb, kGreekParticiplePositions},
};

// Features in lower case, and tense, voice and mood in capitals.
constexpr FieldValue kGreekLowerCases[] = {
    {u'n', "nominative"}, {u'g', "genitive"}, {u'd', "dative"}, {u'a', "accusative"}, {u'v', "vocative"}};
constexpr FieldValue kGreekLowerGenders[] = {{u'm', "masculine"}, {u'f', "feminine"}, {u'n', "neuter"}};
constexpr FieldValue kGreekLowerNumbers[] = {{u's', "singular"}, {u'p', "plural"}};

constexpr SchemeField kGreekFields[] = {
    {kCase, "Case", kGreekLowerCases},       {kGender, "Gender", kGreekLowerGenders},
    {kNumber, "Number", kGreekLowerNumbers}, {kPerson, "Person", kPersons},
    {kTense, "Tense", kGreekTenses},         {kVoice, "Voice", kGreekVoices},
    {kMood, "Mood", kGreekMoods},
};

// Sub-type 2; the suffix and the verb endings are read from the secondary.
constexpr PositionRow kHebAdjectivePositions[] = {{kGender, 1}, {kNumber, 2}, {kState, 3}};
constexpr PositionRow kHebNounPositions[] = {{kType, 1}, {kGender, 2}, {kNumber, 3}, {kState, 4}};
constexpr PositionRow kHebPronounPositions[] = {{kType, 1}, {kPerson, 2}, {kGender, 3}, {kNumber, 4}};
constexpr PositionRow kHebParticlePositions[] = {{kType, 1}};
constexpr PositionRow kHebVerbPositions[] = {{kStem, 1},   {kAspect, 2}, {kPerson, 3},
                                             {kGender, 4}, {kNumber, 5}, {kState, 6}};

constexpr PartPositions kHebrewPositions[] = {
    {kHebAdjective, kHebAdjectivePositions}, {kHebNoun, kHebNounPositions},
    {kHebPronoun, kHebPronounPositions},     {kHebParticle, kHebParticlePositions},
    {kHebVerb, kHebVerbPositions},
};

constexpr FieldValue kHebGenders[] = {
    {u'm', "masculine"}, {u'f', "feminine"}, {u'c', "common"}, {u'b', "both"}};
constexpr FieldValue kHebNumbers[] = {{u's', "singular"}, {u'p', "plural"}, {u'd', "dual"}};
constexpr FieldValue kHebStates[] = {{u'a', "absolute"}, {u'c', "construct"}, {u'd', "determined"}};
constexpr FieldValue kHebNounTypes[] = {{u'c', "common"}, {u'g', "gentilic"}, {u'p', "proper name"}};
constexpr FieldValue kHebPronounTypes[] = {{u'd', "demonstrative"}, {u'f', "indefinite"},
                                           {u'i', "interrogative"}, {u'p', "personal"},
                                           {u'r', "relative"}};
constexpr FieldValue kHebParticleTypes[] = {
    {u'a', "affirmation"},  {u'd', "definite article"}, {u'e', "exhortation"},
    {u'i', "interrogative"}, {u'j', "interjection"},    {u'm', "demonstrative"},
    {u'n', "negative"},     {u'o', "direct object marker"}, {u'r', "relative"}};
constexpr FieldValue kHebStems[] = {{u'q', "qal"},   {u'N', "niphal"}, {u'p', "piel"},
                                    {u'P', "pual"},  {u'h', "hiphil"}, {u'H', "hophal"},
                                    {u't', "hithpael"}, {u'Q', "qal passive"}};
constexpr FieldValue kHebAspects[] = {
    {u'p', "perfect"},           {u'q', "sequential perfect"},   {u'i', "imperfect"},
    {u'w', "sequential imperfect"}, {u'h', "cohortative"},       {u'j', "jussive"},
    {u'v', "imperative"},        {u'r', "participle active"},    {u's', "participle passive"},
    {u'a', "infinitive absolute"}, {u'c', "infinitive construct"}};
constexpr uint32_t kHebNounOnly[] = {kHebNoun};
constexpr uint32_t kHebPronounOnly[] = {kHebPronoun};
constexpr uint32_t kHebParticleOnly[] = {kHebParticle};

constexpr SchemeField kHebrewFields[] = {
    {kType, "Noun type", kHebNounTypes, kHebNounOnly},
    {kType, "Pronoun type", kHebPronounTypes, kHebPronounOnly},
    {kType, "Particle type", kHebParticleTypes, kHebParticleOnly},
    {kStem, "Stem", kHebStems},
    {kAspect, "Aspect", kHebAspects},
    {kPerson, "Person", kPersons},
    {kGender, "Gender", kHebGenders},
    {kNumber, "Number", kHebNumbers},
    {kState, "State", kHebStates},
};

// The secondary: a suffix's person, gender and number, and the verb
// endings. The suffix writes the letters of the main code ("+S3ms"); the
// older syntax writes an ending "a", "d", "h" or "n" ("Xh"), a verb ending in
// "j" or "h" becomes the ending "a" or the cohortative "f", and a consecutive
// is stored as "v". The ending's "d", "h" and "n" are the directional he,
// paragogic he and paragogic nun of the open Hebrew morphology; the jussive
// segment's letters are not known, so it is not offered.
constexpr FieldValue kHebEndings[] = {
    {u'a', "jussive ending"}, {u'd', "directional he"}, {u'h', "paragogic he"}, {u'n', "paragogic nun"}};
constexpr FieldValue kHebCohortatives[] = {{u'f', "cohortative"}};
constexpr FieldValue kHebConsecutives[] = {{u'v', "consecutive"}};
constexpr SchemeField kHebSuffixFields[] = {
    {kPerson, "Suffix person", kPersons},
    {kGender, "Suffix gender", kHebGenders},
    {kNumber, "Suffix number", kHebNumbers},
};
constexpr SchemeField kHebEndingFields[] = {{kEnding, "Ending", kHebEndings}};
constexpr SchemeField kHebCohortativeFields[] = {{kCohortative, "Cohortative", kHebCohortatives}};
constexpr SchemeField kHebConsecutiveFields[] = {{kConsecutive, "Consecutive", kHebConsecutives}};
constexpr SegmentFields kHebSegments[] = {
    {u'S', kHebSuffixFields},
    {u'E', kHebEndingFields},
    {u'C', kHebCohortativeFields},
    {u'V', kHebConsecutiveFields},
};

AgreeOperations BuildGreekOperations() {
  AgreeOperations t("HvrAgreeOperations");
  t.AddPartOfSpeech(kAdjective, u'J', {u"j", u"adj", u"adjective"});
  t.AddPartOfSpeech(kArticle, u'A', {u"a", u"art", u"article"});
  t.AddPartOfSpeech(kAdverb, u'B', {u"b", u"adv", u"adverb"});
  t.AddPartOfSpeech(kConjunction, u'C', {u"c", u"conj", u"conjunction"});
  t.AddPartOfSpeech(kImproperPreposition, u'M', {u"m", u"imprep", u"improperpreposition"});
  t.AddPartOfSpeech(kNoun, u'N', {u"n", u"noun"});
  t.AddPartOfSpeech(kParticle, u'T', {u"t", u"part", u"particle"});
  t.AddPartOfSpeech(kPreposition, u'P', {u"p", u"prep", u"preposition"});
  t.AddPartOfSpeech(kPronoun, u'O', {u"o", u"pron", u"pronoun"});
  t.AddPartOfSpeech(kPunctuation, u'S', {u"s", u"stop", u"punc", u"punctuation"});
  t.AddPartOfSpeech(kVerb, u'V', {u"v", u"verb"});

  t.AddGeneric(kCase, {u"c", u"case"});
  t.AddGeneric(kGender, {u"g", u"gen", u"gender"});
  t.AddGeneric(kPerson, {u"per", u"person"});
  t.AddGeneric(kNumber, {u"n", u"num", u"number"});

  const AgreeOperations::Keywords degree = {u"d", u"deg", u"degree", u"t", u"type"};
  for (uint32_t pos : {kAdjective, kArticle, kNoun, kPronoun, kParticle, kVerb}) {
    t.AddOperation({pos}, kCase, {u"c", u"case"});
    t.AddOperation({pos}, kGender, {u"g", u"gen", u"gender"});
    t.AddOperation({pos}, kNumber, {u"n", u"num", u"number"});
  }
  t.AddOperation({kAdjective, kAdverb, kPunctuation, kConjunction, kPronoun, kParticle}, kType,
                 degree);
  t.AddOperation({kConjunction, kPronoun, kParticle}, kType, {u"cl", u"class"});
  t.AddOperation({kParticle}, kType, {u"sub", u"subclass"});
  t.AddOperation({kImproperPreposition, kPreposition}, kCase, {u"c", u"case"});
  t.AddOperation({kVerb}, kPerson, {u"p", u"per", u"person"});
  t.AddOperation({kVerb}, kTense, {u"t", u"tense"});
  t.AddOperation({kVerb}, kVoice, {u"v", u"vox", u"voice"});
  t.AddOperation({kVerb}, kMood, {u"m", u"mood"});
  return t;
}

AgreeOperations BuildHebrewOperations() {
  AgreeOperations t("HvrAgreeOperations");
  t.AddPartOfSpeech(kHebAdjective, u'a', {u"a", u"adj", u"adjective"});
  t.AddPartOfSpeech(kHebNoun, u'n', {u"n", u"noun"});
  t.AddPartOfSpeech(kHebParticle, u'P', {u"P", u"part", u"particle"});
  t.AddPartOfSpeech(kHebPronoun, u'p', {u"p", u"pron", u"pronoun"});
  t.AddPartOfSpeech(kHebParagraph, u'x', {u"x", u"para", u"paragraph"});
  t.AddPartOfSpeech(kHebVerb, u'v', {u"v", u"verb"});
  t.AddPartOfSpeech(kHebSuffix, u'S', {u"suf", u"suffix"});

  t.AddGeneric(kGender, {u"g", u"gen", u"gender"});
  t.AddGeneric(kPerson, {u"per", u"person"});
  t.AddGeneric(kNumber, {u"n", u"num", u"number"});
  t.AddGeneric(kState, {u"s", u"state"});

  const AgreeOperations::Keywords type = {u"t", u"type", u"class"};
  for (uint32_t pos : {kHebAdjective, kHebNoun, kHebPronoun, kHebVerb, kHebSuffix}) {
    t.AddOperation({pos}, kGender, {u"g", u"gen", u"gender"});
    t.AddOperation({pos}, kNumber, {u"n", u"num", u"number"});
  }
  t.AddOperation({kHebAdjective, kHebNoun, kHebPronoun, kHebSuffix}, kState, {u"s", u"state"});
  t.AddOperation({kHebVerb}, kState, {u"state"});
  t.AddOperation({kHebNoun, kHebParticle, kHebPronoun, kHebParagraph}, kType, type);
  t.AddOperation({kHebPronoun, kHebVerb, kHebSuffix}, kPerson, {u"p", u"per", u"person"});
  t.AddOperation({kHebVerb}, kStem, {u"s", u"stem"});
  t.AddOperation({kHebVerb}, kAspect, {u"a", u"aspect"});
  t.AddOperation({kHebSuffix}, kEnding, {u"ending"});
  t.AddOperation({kHebSuffix}, kJussive, {u"jus", u"jussive"});
  t.AddOperation({kHebSuffix}, kCohortative, {u"cohor", u"cohortative"});
  t.AddOperation({kHebSuffix}, kConsecutive, {u"consec", u"consecutive"});
  return t;
}

const AgreeOperations& GreekOperations() {
  static const AgreeOperations table = BuildGreekOperations();
  return table;
}

const AgreeOperations& HebrewOperations() {
  static const AgreeOperations table = BuildHebrewOperations();
  return table;
}

bool IsFinite(const CParsedMorph& code) {
  const MorphElement* person = code.GetElement(1);
  return person && MorphElement::MatchesAnyOf(*person, kGreekFinite);
}

bool StartsWith(std::u16string_view text, std::u16string_view start) {
  return text.substr(0, start.size()) == start;
}

}  // namespace

const SchemeFields& HvrSchemeFields(int32_t subType) {
  static constexpr SchemeFields kGreek{kGreekLetters, kGreekPositions, kGreekFields};
  static constexpr SchemeFields kHebrew{kHebrewLetters, kHebrewPositions, kHebrewFields, kHebSegments, true};
  return subType == 1 ? kGreek : kHebrew;
}

const AgreeOperations& HvrAgreeOperations(int32_t subType) {
  return subType == 1 ? GreekOperations() : HebrewOperations();
}

uint32_t CHvrMorph::GetPartOfSpeechFromLetter(int32_t subType, char16_t letter) {
  return subType == 1 ? LookUpLetter(kGreekLetters, letter) : LookUpLetter(kHebrewLetters, letter);
}

uint32_t CHvrMorph::GetSuffixOperation(const MorphText& keyword) {
  return LookUpSuffixOperation(keyword.view());
}

void CHvrMorph::ResetSchemeFields() {
  subType_ = 0;
  partOfSpeech_ = 0;
  starredNoun_ = 0;
  secondary_.reset();
}

bool CHvrMorph::OnBeforeParseReference(std::u16string& prefix, std::u16string& code) {
  subType_ = prefix == kHvrMorphEl ? 1 : 2;
  if (subType_ == 1) {
    if (code.size() == 4 && StartsWith(code, u"N*")) {
      code.resize(1);
      starredNoun_ = 1;
    }
    return true;
  }

  // Two spellings of a particle written with a second part of speech.
  if (code.size() > 4 && code.front() == u'P') {
    if (StartsWith(code, u"Pp+Pa")) code.replace(0, 5, u"Pb");
    else if (StartsWith(code, u"Pc+Pa")) code.replace(0, 5, u"Pe");
  }
  secondary_ = std::make_unique<HebrewSecondary>();
  SplitOffSecondary(code, u"+X", secondary_->text);
  return true;
}

bool CHvrMorph::Validate() {
  partOfSpeech_ = GetPartOfSpeechFromLetter(subType_, FirstLetter());
  if (subType_ == 1) FixGreek();
  else FixHebrew();
  return true;
}

void CHvrMorph::FixGreek() {
  if (!IsPaddable()) return;
  const size_t count = GetElementCount();
  switch (partOfSpeech_) {
    case kAdjective:
      Elements().PadTo(4, u'x');
      if (GetElementCount() == 4) AppendElements(1, u'X');
      break;
    case kAdverb:
      if (count == 1) AppendElements(1, u'X');
      break;
    case kNoun:
      if (starredNoun_) InsertElements(1, 1, u'?');
      break;
    case kPronoun:
      if (count == 5) InsertElements(3, 1, u'x');
      break;
    case kVerb:
      if (count == 6 && IsFinite(*this)) {
        AppendElements(3, u'x');
      } else if (count == 4) {
        InsertElements(1, 2, u'x');
        AppendElements(3, u'x');
      } else if (count == 7) {
        InsertElements(1, 2, u'x');
      }
      break;
    default:
      break;
  }
}

void CHvrMorph::ReadOlderLetterSyntax(std::u16string_view text) {
  // Every read checks the end: a code cut short ends the secondary there.
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const char16_t c = text[i];
    if (c == u'X') {
      if (i + 1 >= n) return;
      const char16_t kind = text[i + 1];
      if (kind == u'1' || kind == u'2' || kind == u'3') {
        // Person, gender and number of the suffix.
        for (size_t k = 1; k <= 3; ++k) {
          if (i + k >= n) return;
          Segment(HebrewSecondary::kSuffix).elements.push_back(MorphElement::Single(text[i + k]));
        }
        i += 5;
      } else {
        if (kind == u'a' || kind == u'd' || kind == u'h' || kind == u'n') {
          Segment(HebrewSecondary::kEnding).elements.push_back(MorphElement::Single(kind));
        }
        i += 2;
      }
    } else if (c == u'1') {
      size_t j = i + 1;
      if (j < n && text[j] == u'}') ++j;
      if (j + 1 >= n) return;
      const char16_t segment = text[j];
      const MorphElement value = MorphElement::Single(text[j + 1]);
      if (segment == u'J') Segment(HebrewSecondary::kJussive).elements.push_back(value);
      else if (segment == u'C') Segment(HebrewSecondary::kCohortative).elements.push_back(value);
      i = j + 3;
    } else if (c == u'2') {
      size_t j = i + 1;
      if (j < n && text[j] == u'}') ++j;
      if (j >= n) return;
      if (text[j] != u'f') {
        Segment(HebrewSecondary::kConsecutive).elements.push_back(MorphElement::Single(u'v'));
      }
      i = j + 1;
    } else {
      ++i;
    }
  }
}

void CHvrMorph::FixHebrew() {
  if (!secondary_) secondary_ = std::make_unique<HebrewSecondary>();
  const std::u16string_view text = secondary_->text.view();
  if (!ReadPlusSegments(text, HebrewSecondary::kLetters, secondary_->segments,
                        kCompletedLengths) &&
      !text.empty() && text.front() == u'X') {
    ReadOlderLetterSyntax(text);
  }
  CompleteSegments(secondary_->segments, kCompletedLengths, u'x', false);

  const MorphElement* first = GetElement(0);
  if (!first || !first->IsSingleLetter()) return;
  switch (partOfSpeech_) {
    case kHebNoun: {
      const size_t count = GetElementCount();
      const MorphElement* kind = GetElement(1);
      if ((count == 3 || count == 4) && kind && kind->IsSingleLetter(u'g')) {
        InsertElements(2, 1, u'x');
      }
      if (GetElementCount() == 4) AppendElements(1, u'a');
      break;
    }
    case kHebVerb: {
      auto& elements = Elements().elements;
      if (elements.size() > 2) {
        const MorphElement& last = elements.back();
        // A jussive or cohortative ending written as the last position.
        if (MorphElement::MatchesAnyOf(last, u"jh") && last.IsSingleLetter()) {
          const bool jussive = last.letters[0] == u'j';
          MorphElementList& segment =
              Segment(jussive ? HebrewSecondary::kEnding : HebrewSecondary::kCohortative);
          segment.Clear();
          segment.elements.push_back(MorphElement::Single(jussive ? u'a' : u'f'));
          elements.pop_back();
        }
      }
      const MorphElement* aspect = GetElement(2);
      if (GetElementCount() > 2 && aspect && MorphElement::MatchesAnyOf(*aspect, u"Psv")) {
        const size_t count = GetElementCount();
        if (count == 5 || count == 6) InsertElements(3, 1, u'x');
        if (GetElementCount() == 6) AppendElements(1, u'a');
      }
      break;
    }
    case kHebAdjective:
      if (GetElementCount() == 3) AppendElements(1, u'a');
      break;
    default:
      break;
  }
}

void CHvrMorph::OnFormatText(std::u16string& text) const {
  AppendSecondaryText(text, secondary_.get());
}

bool CHvrMorph::IsPunctuation() const { return subType_ == 1 && partOfSpeech_ == kPunctuation; }

const MorphElement* CHvrMorph::GetTypeElement(size_t which) const {
  switch (partOfSpeech_) {
    case kAdjective: return which == 0 ? GetElement(4) : nullptr;
    case kAdverb: return which == 0 && GetElementCount() >= 2 ? GetElement(0) : nullptr;
    case kParticle: return which == 0 ? GetElement(1) : nullptr;
    case kConjunction:
    case kPronoun: return GetElement(which + 1);
    default: return nullptr;
  }
}

std::span<const PositionRow> CHvrMorph::GetPositions() const {
  if (subType_ != 1) return PositionsOf(kHebrewPositions, partOfSpeech_);
  if (partOfSpeech_ != kVerb) return PositionsOf(kGreekPositions, partOfSpeech_);
  if (IsFinite(*this)) return kGreekFinitePositions;
  if (GetElementCount() >= 9) return kGreekParticiplePositions;
  return kGreekShortVerbPositions;
}

const MorphElement* CHvrMorph::GetAgreeElement(uint32_t operation) const {
  if (subType_ == 1) {
    if (operation == kType) return GetTypeElement(0);
    return ElementForOperation(*this, GetPositions(), operation);
  }
  const HebrewSecondary* secondary = secondary_.get();
  switch (operation) {
    case kJussive: return SegmentElement(secondary, HebrewSecondary::kJussive, 0);
    case kCohortative: return SegmentElement(secondary, HebrewSecondary::kCohortative, 0);
    case kConsecutive: return SegmentElement(secondary, HebrewSecondary::kConsecutive, 0);
    case kEnding: return SegmentElement(secondary, HebrewSecondary::kEnding, 0);
    default: return ElementForOperation(*this, GetPositions(), operation);
  }
}

const MorphElement* CHvrMorph::GetSuffixElement(uint32_t operation) const {
  if (subType_ == 1) return nullptr;
  // Person, gender and number are elements 0, 1 and 2 of the suffix; each
  // takes part as soon as the suffix holds it.
  switch (operation) {
    case kPerson: return SegmentElement(secondary_.get(), HebrewSecondary::kSuffix, 0);
    case kGender: return SegmentElement(secondary_.get(), HebrewSecondary::kSuffix, 1);
    case kNumber: return SegmentElement(secondary_.get(), HebrewSecondary::kSuffix, 2);
    default: return nullptr;
  }
}

namespace {

using HvrAgree = SuffixSchemeAgree<CHvrMorph>;

void HvrAgreeByOperation(const CParsedMorph& leftCode, const CParsedMorph& rightCode,
                         uint32_t operation, uint32_t flags, int& result) {
  const CHvrMorph& left = HvrAgree::As(leftCode);
  const CHvrMorph& right = HvrAgree::As(rightCode);
  if (left.GetSubType() == 1) {
    if (operation == kType) {
      // Punctuation has no type: the result stays as it was.
      if (left.IsPunctuation() || right.IsPunctuation()) return;
      result = AgreeElements(left.GetTypeElement(0), right.GetTypeElement(0), flags) ? 1 : 0;
      const uint32_t pos = left.GetPartOfSpeech();
      if (result == 1 && (pos == kConjunction || pos == kPronoun)) {
        result = AgreeElements(left.GetTypeElement(1), right.GetTypeElement(1), flags) ? 1 : 0;
      }
      return;
    }
  } else if (operation == kGender || operation == kPerson || operation == kNumber) {
    result = HvrAgree::AgreeWithSuffix(leftCode, rightCode, operation, flags);
    return;
  }
  HvrAgree::Agree(leftCode, rightCode, operation, flags, result);
}

}  // namespace

void CHvrMorph::Compare(const CHvrMorph& left, const CHvrMorph& right,
                        MorphCompareOutcome& outcome) {
  outcome = MorphCompareOutcome();
  if (left.subType_ != right.subType_ || left.subType_ == 0) return;
  // Only sub-type 2 codes carry a secondary.
  const bool hebrew = left.subType_ == 2;
  CompareWithSecondaries(left.GetElements(), hebrew ? left.secondary_.get() : nullptr,
                         right.GetElements(), hebrew ? right.secondary_.get() : nullptr, outcome);
}

void HvrCompare(const CHvrMorph& left, const CHvrMorph& right, MorphCompareOutcome& outcome) {
  CHvrMorph::Compare(left, right, outcome);
}

int HvrCompareAgree(const CHvrMorph& left, const CHvrMorph& right, const MorphText& operation,
                    uint32_t flags) {
  if (left.GetSubType() != right.GetSubType() || left.GetSubType() == 0) return 0;
  const bool greek = left.GetSubType() == 1;
  const AgreeRules rules{"HvrCompareAgree",
                         greek ? " Greek " : " Hebrew ",
                         HvrAgreeOperations(left.GetSubType()),
                         greek ? 0u : static_cast<uint32_t>(kHebSuffix),
                         &HvrAgree::PartOfSpeech,
                         &HvrAgree::HasSuffixText,
                         &HvrAgree::Equal,
                         &HvrAgreeByOperation};
  return CompareAgree(rules, left, right, operation.view(), flags);
}

}  // namespace MorphUtil
