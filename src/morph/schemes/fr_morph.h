// Codes of the Fr scheme of Greek text ("fr-morph+el").
#pragma once

#include <cstdint>

#include "morph/core/parsed_morph.h"

namespace MorphUtil {

class AgreeOperations;

class CFrMorph : public CParsedMorph {
 public:
  // Either letter case gives the same number.
  static uint32_t GetPartOfSpeechFromLetter(char16_t letter);
  static void Compare(const CFrMorph& left, const CFrMorph& right, MorphCompareOutcome& outcome);

  uint32_t GetPartOfSpeech() const { return partOfSpeech_; }
  // The code was written with a leading "-" (a relative).
  bool IsRelative() const { return relative_ != 0; }
  const MorphElement* GetAgreeElement(uint32_t operation) const;

 protected:
  bool OnBeforeParseReference(std::u16string& prefix, std::u16string& code) override;
  bool Validate() override;
  void ResetSchemeFields() override;

 private:
  void Fix();

  uint32_t partOfSpeech_ = 0;
  uint8_t relative_ = 0;
};

const AgreeOperations& FrAgreeOperations();
int FrCompareAgree(const CFrMorph& left, const CFrMorph& right, const MorphText& operation,
                   uint32_t flags);
void FrCompare(const CFrMorph& left, const CFrMorph& right, MorphCompareOutcome& outcome);

}  // namespace MorphUtil
