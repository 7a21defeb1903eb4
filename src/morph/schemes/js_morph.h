// Codes of the Js scheme of Greek text ("js-morph+el").
#pragma once

#include <cstdint>

#include "morph/core/parsed_morph.h"

namespace MorphUtil {

class AgreeOperations;

class CJsMorph : public CParsedMorph {
 public:
  // Either letter case gives the same number.
  static uint32_t GetPartOfSpeechFromLetter(char16_t letter);
  static void Compare(const CJsMorph& left, const CJsMorph& right, MorphCompareOutcome& outcome);

  uint32_t GetPartOfSpeech() const { return partOfSpeech_; }
  const MorphElement* GetAgreeElement(uint32_t operation) const;

 protected:
  bool OnBeforeParseReference(std::u16string& prefix, std::u16string& code) override;
  bool Validate() override;
  void ResetSchemeFields() override { partOfSpeech_ = 0; }

 private:
  void PadToFullLength();
  // The single, plain letter at position 1 of a verb ("F", "P", "I" ...), else 0.
  char16_t VerbForm() const;

  uint32_t partOfSpeech_ = 0;
};

const AgreeOperations& JsAgreeOperations();
int JsCompareAgree(const CJsMorph& left, const CJsMorph& right, const MorphText& operation,
                   uint32_t flags);
void JsCompare(const CJsMorph& left, const CJsMorph& right, MorphCompareOutcome& outcome);

}  // namespace MorphUtil
