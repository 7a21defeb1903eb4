// Codes of the Af scheme (Hebrew and Aramaic): "af-morph", "af-morph+he",
// "af-morph+x-arc".
#pragma once

#include <cstdint>

#include "morph/core/parsed_morph.h"

namespace MorphUtil {

class AgreeOperations;

class CAfMorph : public CParsedMorph {
 public:
  static uint32_t GetPartOfSpeechFromLetter(char16_t letter);
  static void Compare(const CAfMorph& left, const CAfMorph& right, MorphCompareOutcome& outcome);

  uint32_t GetPartOfSpeech() const { return partOfSpeech_; }
  // 1 for the prefix "af-morph", 2 for any other.
  int32_t GetSubType() const { return subType_; }
  const MorphElement* GetAgreeElement(uint32_t operation) const;

 protected:
  bool OnBeforeParseReference(std::u16string& prefix, std::u16string& code) override;
  bool Validate() override;
  void ResetSchemeFields() override;

 private:
  void PadToFullLength();

  uint32_t partOfSpeech_ = 0;
  int32_t subType_ = 0;
};

const AgreeOperations& AfAgreeOperations();
int AfCompareAgree(const CAfMorph& left, const CAfMorph& right, const MorphText& operation,
                   uint32_t flags);
void AfCompare(const CAfMorph& left, const CAfMorph& right, MorphCompareOutcome& outcome);

}  // namespace MorphUtil
