// Codes of the Mr scheme of Greek text ("mr-morph+el").
#pragma once

#include <cstdint>

#include "morph/core/parsed_morph.h"

namespace MorphUtil {

class AgreeOperations;

class CMrMorph : public CParsedMorph {
 public:
  // Either letter case gives the same number.
  static uint32_t GetPartOfSpeechFromLetter(char16_t letter);
  static void Compare(const CMrMorph& left, const CMrMorph& right, MorphCompareOutcome& outcome);

  uint32_t GetPartOfSpeech() const { return partOfSpeech_; }
  const MorphElement* GetAgreeElement(uint32_t operation) const;

 protected:
  bool OnBeforeParseReference(std::u16string& prefix, std::u16string& code) override;
  bool Validate() override;
  void ResetSchemeFields() override { partOfSpeech_ = 0; }

 private:
  void Complete();

  uint32_t partOfSpeech_ = 0;
};

const AgreeOperations& MrAgreeOperations();
int MrCompareAgree(const CMrMorph& left, const CMrMorph& right, const MorphText& operation,
                   uint32_t flags);
void MrCompare(const CMrMorph& left, const CMrMorph& right, MorphCompareOutcome& outcome);

}  // namespace MorphUtil
