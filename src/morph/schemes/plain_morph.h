// The frame of the schemes whose codes carry no secondary part (Af, Fr, Js,
// Mr, Wyq): the part of speech read from the first letter, the plain
// whole-code compare, and features held at fixed positions. Each scheme
// supplies its data through a specialisation of PlainSchemeTraits, defined
// beside the scheme, where the members below are instantiated.
#pragma once

#include <cstdint>
#include <string>

#include "morph/core/parsed_morph.h"

namespace MorphUtil {

template <class Scheme>
struct PlainSchemeTraits;

template <class Scheme>
class CPlainMorph : public CParsedMorph {
 public:
  // For the schemes that read either letter case, either gives the same number.
  static uint32_t GetPartOfSpeechFromLetter(char16_t letter);
  static void Compare(const Scheme& left, const Scheme& right, MorphCompareOutcome& outcome);

  uint32_t GetPartOfSpeech() const { return partOfSpeech_; }
  const MorphElement* GetAgreeElement(uint32_t operation) const;

 protected:
  // Accepts the scheme's own prefix with a non-empty code.
  bool OnBeforeParseReference(std::u16string& prefix, std::u16string& code) override;
  bool Validate() override;
  void ResetSchemeFields() override { partOfSpeech_ = 0; }

 private:
  // The traits complete the elements in place.
  friend struct PlainSchemeTraits<Scheme>;

  uint32_t partOfSpeech_ = 0;
};

}  // namespace MorphUtil
