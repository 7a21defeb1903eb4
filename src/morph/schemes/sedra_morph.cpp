#include "morph/schemes/sedra_morph.h"

#include "morph/agree/scheme_fields.h"
#include "morph/agree/scheme_support.h"
#include "morph/core/secondary_segments.h"

namespace MorphUtil {

namespace {

enum SedraPartOfSpeech : uint32_t {
  kVerb = 1,
  kParticleAdjective = 2,
  kDenominative = 3,
  kUnnamed4 = 4,
  kNoun = 5,
  kPronoun = 6,
  kProperNoun = 7,
  kNumeral = 8,
  kAdjective = 9,
  kParticle = 10,
  kIdiom = 11,
  kUnnamed12 = 12,
  kAdjectiveOfPlace = 13,
  kAdverb = 14,
  kSuffixPart = 15,
};

enum SedraOperation : uint32_t {
  kGender = 3,
  kPerson = 4,
  kNumber = 5,
  kState = 6,
  kStem = 8,
  kAspect = 9,
  kPrefix = 10,
  kEnclitic = 11,
  kDerivation = 12,
  kRadical = 13,
  kSeyame = 14,
  kEnding = 15,
};

constexpr LetterRow kLetters[] = {
    {u'v', kVerb},       {u'j', kParticleAdjective}, {u'd', kDenominative},
    {u's', kUnnamed4},   {u'n', kNoun},              {u'p', kPronoun},
    {u'N', kProperNoun}, {u'x', kNumeral},           {u'a', kAdjective},
    {u'P', kParticle},   {u'i', kIdiom},             {u'V', kUnnamed12},
    {u't', kAdjectiveOfPlace}, {u'A', kAdverb},      {u'S', kSuffixPart},
};

constexpr PositionRow kNominalPositions[] = {{kGender, 1}, {kNumber, 2}, {kState, 3}};
constexpr PositionRow kVerbalPositions[] = {{kStem, 1},   {kAspect, 2}, {kGender, 3},
                                            {kPerson, 4}, {kNumber, 5}, {kState, 6}};
constexpr PositionRow kPronounPositions[] = {{kGender, 1}, {kPerson, 2}, {kNumber, 3}, {kState, 4}};

// P, S, E, T, Y, R, D.
constexpr size_t kCompletedLengths[] = {1, 3, 1, 1, 1, 1, 1};

bool IsNominal(uint32_t pos) {
  return pos == kNoun || pos == kProperNoun || pos == kNumeral || pos == kAdjective ||
         pos == kIdiom || pos == kAdverb;
}

bool IsVerbal(uint32_t pos) {
  return pos == kVerb || pos == kParticleAdjective || pos == kDenominative || pos == kParticle ||
         pos == kAdjectiveOfPlace;
}

AgreeOperations BuildOperations() {
  AgreeOperations t("SedraAgreeOperations");
  t.AddPartOfSpeech(kVerb, u'v', {u"v", u"verb"});
  t.AddPartOfSpeech(kParticleAdjective, u'j', {u"j", u"particleadjective"});
  t.AddPartOfSpeech(kDenominative, u'd', {u"d", u"denominative"});
  t.AddPartOfSpeech(kUnnamed4, u's', {});
  t.AddPartOfSpeech(kNoun, u'n', {u"n", u"noun"});
  t.AddPartOfSpeech(kPronoun, u'p', {u"p", u"pronoun"});
  t.AddPartOfSpeech(kProperNoun, u'N', {u"N", u"propernoun"});
  t.AddPartOfSpeech(kNumeral, u'x', {u"x", u"numeral"});
  t.AddPartOfSpeech(kAdjective, u'a', {u"a", u"adjective"});
  t.AddPartOfSpeech(kParticle, u'P', {u"P", u"particle"});
  t.AddPartOfSpeech(kIdiom, u'i', {u"i", u"idiom"});
  t.AddPartOfSpeech(kUnnamed12, u'V', {});
  t.AddPartOfSpeech(kAdjectiveOfPlace, u't', {u"t", u"adjectiveofplace"});
  t.AddPartOfSpeech(kAdverb, u'A', {u"A", u"adverb"});
  t.AddPartOfSpeech(kSuffixPart, u'S', {u"suffix"});

  t.AddGeneric(kGender, {u"gender"});
  t.AddGeneric(kPerson, {u"person"});
  t.AddGeneric(kNumber, {u"number"});
  t.AddGeneric(kState, {u"state"});

  const AgreeOperations::Numbers nominal = {kNoun,  kProperNoun, kNumeral,
                                            kAdjective, kIdiom,  kAdverb};
  const AgreeOperations::Numbers verbal = {kVerb, kParticleAdjective, kDenominative, kParticle,
                                           kAdjectiveOfPlace};
  for (const auto& group : {nominal, verbal, AgreeOperations::Numbers{kPronoun}}) {
    t.AddOperation(group, kGender, {u"gender"});
    t.AddOperation(group, kNumber, {u"number"});
    t.AddOperation(group, kState, {u"state"});
  }
  t.AddOperation(verbal, kPerson, {u"person"});
  t.AddOperation({kPronoun}, kPerson, {u"person"});
  t.AddOperation(verbal, kStem, {u"stem"});
  t.AddOperation(verbal, kAspect, {u"aspect"});

  t.AddOperation({kSuffixPart}, kGender, {u"gender"});
  t.AddOperation({kSuffixPart}, kPerson, {u"person"});
  t.AddOperation({kSuffixPart}, kNumber, {u"number"});
  t.AddOperation({kSuffixPart}, kPrefix, {u"prefix"});
  t.AddOperation({kSuffixPart}, kEnclitic, {u"enclitic"});
  t.AddOperation({kSuffixPart}, kDerivation, {u"derivationstem", u"derivation", u"stem"});
  t.AddOperation({kSuffixPart}, kRadical, {u"radical"});
  t.AddOperation({kSuffixPart}, kSeyame, {u"seyame"});
  t.AddOperation({kSuffixPart}, kEnding, {u"ending"});
  return t;
}

}  // namespace

// The letters of the features are not known: a page offers the parts of
// speech, and its codes open the secondary.
const SchemeFields& SedraSchemeFields() {
  static constexpr SchemeFields kFields{kLetters, {}, {}, {}, true};
  return kFields;
}

const AgreeOperations& SedraAgreeOperations() {
  static const AgreeOperations table = BuildOperations();
  return table;
}

uint32_t CSedraMorph::GetPartOfSpeechFromLetter(char16_t letter) {
  return LookUpLetter(kLetters, letter);
}

uint32_t CSedraMorph::GetSuffixOperation(const MorphText& keyword) {
  return LookUpSuffixOperation(keyword.view());
}

bool CSedraMorph::OnBeforeParseReference(std::u16string&, std::u16string& code) {
  secondary_ = std::make_unique<SyriacSecondary>();
  SplitOffSecondary(code, u"+", secondary_->text);
  return true;
}

bool CSedraMorph::Validate() {
  partOfSpeech_ = GetPartOfSpeechFromLetter(FirstLetter());
  if (!secondary_) secondary_ = std::make_unique<SyriacSecondary>();
  ReadPlusSegments(secondary_->text.view(), SyriacSecondary::kLetters, secondary_->segments,
                   kCompletedLengths);
  CompleteSegments(secondary_->segments, kCompletedLengths, u'-', false);
  PadToFullLength();
  return partOfSpeech_ != 0;
}

void CSedraMorph::PadToFullLength() {
  if (!IsPaddable() || partOfSpeech_ > kAdverb) return;
  size_t full = 0;
  if (IsNominal(partOfSpeech_)) full = 4;
  else if (IsVerbal(partOfSpeech_)) full = 7;
  else if (partOfSpeech_ == kPronoun) full = 5;
  else return;
  Elements().PadTo(full, u'-');
}

void CSedraMorph::OnFormatText(std::u16string& text) const {
  AppendSecondaryText(text, secondary_.get());
}

const MorphElement* CSedraMorph::GetAgreeElement(uint32_t operation) const {
  std::span<const PositionRow> rows;
  if (IsNominal(partOfSpeech_)) rows = kNominalPositions;
  else if (IsVerbal(partOfSpeech_)) rows = kVerbalPositions;
  else if (partOfSpeech_ == kPronoun) rows = kPronounPositions;
  if (const MorphElement* main = ElementForOperation(*this, rows, operation)) return main;

  // Features that no main position holds come from the secondary.
  const SyriacSecondary* secondary = secondary_.get();
  switch (operation) {
    case kPrefix: return SegmentElement(secondary, SyriacSecondary::kPrefix, 0);
    case kEnclitic: return SegmentElement(secondary, SyriacSecondary::kEnclitic, 0);
    case kDerivation: return SegmentElement(secondary, SyriacSecondary::kDerivation, 0);
    case kRadical: return SegmentElement(secondary, SyriacSecondary::kRadical, 0);
    case kSeyame: return SegmentElement(secondary, SyriacSecondary::kSeyame, 0);
    case kEnding: return SegmentElement(secondary, SyriacSecondary::kEnding, 0);
    default: return nullptr;
  }
}

const MorphElement* CSedraMorph::GetSuffixElement(uint32_t operation) const {
  switch (operation) {
    case kPerson: return SegmentElement(secondary_.get(), SyriacSecondary::kSuffix, 0);
    case kGender: return SegmentElement(secondary_.get(), SyriacSecondary::kSuffix, 1);
    case kNumber: return SegmentElement(secondary_.get(), SyriacSecondary::kSuffix, 2);
    default: return nullptr;
  }
}

void CSedraMorph::Compare(const CSedraMorph& left, const CSedraMorph& right,
                          MorphCompareOutcome& outcome) {
  CompareWithSecondaries(left.GetElements(), left.secondary_.get(), right.GetElements(),
                         right.secondary_.get(), outcome);
}

void SedraCompare(const CSedraMorph& left, const CSedraMorph& right,
                  MorphCompareOutcome& outcome) {
  CSedraMorph::Compare(left, right, outcome);
}

namespace {

using SedraAgree = SuffixSchemeAgree<CSedraMorph>;

void SedraAgreeByOperation(const CParsedMorph& left, const CParsedMorph& right,
                           uint32_t operation, uint32_t flags, int& result) {
  if (operation == kGender || operation == kPerson || operation == kNumber) {
    result = SedraAgree::AgreeWithSuffix(left, right, operation, flags);
    return;
  }
  SedraAgree::Agree(left, right, operation, flags, result);
}

}  // namespace

int SedraCompareAgree(const CSedraMorph& left, const CSedraMorph& right,
                      const MorphText& operation, uint32_t flags) {
  const AgreeRules rules{"SedraCompareAgree",       " Syriac ",
                         SedraAgreeOperations(),    kSuffixPart,
                         &SedraAgree::PartOfSpeech, &SedraAgree::HasSuffixText,
                         &SedraAgree::Equal,        &SedraAgreeByOperation};
  return CompareAgree(rules, left, right, operation.view(), flags);
}

}  // namespace MorphUtil
