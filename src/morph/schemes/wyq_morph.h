// Codes of the Wyq scheme of Greek text ("wyq-morph+el").
#pragma once

#include <cstdint>

#include "morph/core/parsed_morph.h"

namespace MorphUtil {

class AgreeOperations;

class CWyqMorph : public CParsedMorph {
 public:
  // Either letter case gives the same number.
  static uint32_t GetPartOfSpeechFromLetter(char16_t letter);
  static void Compare(const CWyqMorph& left, const CWyqMorph& right, MorphCompareOutcome& outcome);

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

const AgreeOperations& WyqAgreeOperations();
int WyqCompareAgree(const CWyqMorph& left, const CWyqMorph& right, const MorphText& operation,
                   uint32_t flags);
void WyqCompare(const CWyqMorph& left, const CWyqMorph& right, MorphCompareOutcome& outcome);

}  // namespace MorphUtil
