// Codes of the Sedra scheme of Syriac text, with a secondary part of seven
// segments written after "+".
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "morph/core/parsed_morph.h"

namespace MorphUtil {

class AgreeOperations;
struct SchemeFields;

class CSedraMorph : public CParsedMorph {
 public:
  struct SyriacSecondary {
    enum Segment {
      kPrefix,
      kSuffix,
      kEnding,
      kEnclitic,
      kSeyame,
      kRadical,
      kDerivation,
      kSegmentCount
    };
    // Letters that select the segments in the text, in segment order.
    static constexpr std::u16string_view kLetters = u"PSETYRD";

    // The suffix holds person, gender and number in elements 0, 1 and 2.
    std::array<MorphElementList, kSegmentCount> segments;
    // The part of the code that was split off; begins with "+".
    MorphText text;
  };

  static uint32_t GetPartOfSpeechFromLetter(char16_t letter);
  static uint32_t GetSuffixOperation(const MorphText& keyword);
  static void Compare(const CSedraMorph& left, const CSedraMorph& right,
                      MorphCompareOutcome& outcome);

  uint32_t GetPartOfSpeech() const { return partOfSpeech_; }
  // Null only before the first parse.
  const SyriacSecondary* GetSecondary() const { return secondary_.get(); }
  bool HasSuffixText() const { return secondary_ && !secondary_->text.empty(); }

  const MorphElement* GetAgreeElement(uint32_t operation) const;
  // The suffix element of gender, person or number; null when there is none.
  const MorphElement* GetSuffixElement(uint32_t operation) const;

 protected:
  bool OnBeforeParseReference(std::u16string& prefix, std::u16string& code) override;
  bool Validate() override;
  void OnFormatText(std::u16string& text) const override;
  void ResetSchemeFields() override { partOfSpeech_ = 0; }

 private:
  void PadToFullLength();

  uint32_t partOfSpeech_ = 0;
  std::unique_ptr<SyriacSecondary> secondary_;
};

const AgreeOperations& SedraAgreeOperations();
const SchemeFields& SedraSchemeFields();
int SedraCompareAgree(const CSedraMorph& left, const CSedraMorph& right,
                      const MorphText& operation, uint32_t flags);
void SedraCompare(const CSedraMorph& left, const CSedraMorph& right,
                  MorphCompareOutcome& outcome);

}  // namespace MorphUtil
