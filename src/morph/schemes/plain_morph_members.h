// Members of CPlainMorph; included only where a scheme defines its traits and
// instantiates its frame. The traits give:
//   kPrefix          the prefix the scheme accepts
//   kLetters         the first letters and their parts of speech
//   kAnyLetterCase   whether letters are upper-cased before use
//   Positions(code)  the position table of the code's part of speech
//   Complete(code)   completes the elements once the part of speech is known
#pragma once

#include "morph/agree/scheme_support.h"
#include "morph/core/letter_case.h"
#include "morph/schemes/plain_morph.h"

namespace MorphUtil {

template <class Scheme>
uint32_t CPlainMorph<Scheme>::GetPartOfSpeechFromLetter(char16_t letter) {
  using Traits = PlainSchemeTraits<Scheme>;
  return LookUpLetter(Traits::kLetters, Traits::kAnyLetterCase ? UpperCaseUnit(letter) : letter);
}

template <class Scheme>
void CPlainMorph<Scheme>::Compare(const Scheme& left, const Scheme& right,
                                  MorphCompareOutcome& outcome) {
  ComparePlainCodes(left, right, outcome);
}

template <class Scheme>
const MorphElement* CPlainMorph<Scheme>::GetAgreeElement(uint32_t operation) const {
  const Scheme& self = static_cast<const Scheme&>(*this);
  return ElementForOperation(self, PlainSchemeTraits<Scheme>::Positions(self), operation);
}

template <class Scheme>
bool CPlainMorph<Scheme>::OnBeforeParseReference(std::u16string& prefix, std::u16string& code) {
  return prefix == PlainSchemeTraits<Scheme>::kPrefix && !code.empty();
}

template <class Scheme>
bool CPlainMorph<Scheme>::Validate() {
  using Traits = PlainSchemeTraits<Scheme>;
  partOfSpeech_ = GetPartOfSpeechFromLetter(FirstLetter());
  if (Traits::kAnyLetterCase) UpperCaseLetters(Elements());
  Traits::Complete(static_cast<Scheme&>(*this));
  return partOfSpeech_ != 0;
}

}  // namespace MorphUtil
