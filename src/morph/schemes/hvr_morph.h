// Codes of the Hvr scheme: sub-type 1 for Greek ("hvr-morph+el"), sub-type 2
// for Hebrew and Aramaic (every other prefix), whose codes may carry a
// secondary part with a suffix and verb endings.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "morph/core/parsed_morph.h"

namespace MorphUtil {

class AgreeOperations;
struct PositionRow;
struct SchemeFields;

class CHvrMorph : public CParsedMorph {
 public:
  struct HebrewSecondary {
    enum Segment { kSuffix, kEnding, kJussive, kCohortative, kConsecutive, kSegmentCount };
    // Letters that select the segments in the text, in segment order.
    static constexpr std::u16string_view kLetters = u"SEJCV";

    // The suffix holds person, gender and number in elements 0, 1 and 2.
    std::array<MorphElementList, kSegmentCount> segments;
    // The part of the code that was split off; begins with "+" or "X".
    MorphText text;
  };

  static uint32_t GetPartOfSpeechFromLetter(int32_t subType, char16_t letter);
  static uint32_t GetSuffixOperation(const MorphText& keyword);
  static void Compare(const CHvrMorph& left, const CHvrMorph& right, MorphCompareOutcome& outcome);

  int32_t GetSubType() const { return subType_; }
  uint32_t GetPartOfSpeech() const { return partOfSpeech_; }
  bool IsStarredNoun() const { return starredNoun_ != 0; }
  // Null for sub-type 1 codes.
  const HebrewSecondary* GetSecondary() const { return secondary_.get(); }
  bool HasSuffixText() const { return secondary_ && !secondary_->text.empty(); }

  // The element that holds an operation's feature in the main code (or, for
  // the verb endings, in the secondary); null when there is none.
  const MorphElement* GetAgreeElement(uint32_t operation) const;
  // The suffix element of gender, person or number; null when there is none.
  const MorphElement* GetSuffixElement(uint32_t operation) const;
  // Operation 8 of sub-type 1 may span two positions; `which` is 0 or 1.
  const MorphElement* GetTypeElement(size_t which) const;
  // Sub-type 1: the part of speech whose type comparison takes no element.
  bool IsPunctuation() const;

 protected:
  bool OnBeforeParseReference(std::u16string& prefix, std::u16string& code) override;
  bool Validate() override;
  void OnFormatText(std::u16string& text) const override;
  void ResetSchemeFields() override;

 private:
  void FixGreek();
  void FixHebrew();
  void ReadOlderLetterSyntax(std::u16string_view text);
  // The rows of the position table that hold for this code.
  std::span<const PositionRow> GetPositions() const;
  MorphElementList& Segment(HebrewSecondary::Segment segment) {
    return secondary_->segments[segment];
  }

  int32_t subType_ = 0;
  uint32_t partOfSpeech_ = 0;
  uint8_t starredNoun_ = 0;
  std::unique_ptr<HebrewSecondary> secondary_;
};

// Keyword tables of the two sub-types.
const AgreeOperations& HvrAgreeOperations(int32_t subType);
// The features of the two sub-types with their letters and labels.
const SchemeFields& HvrSchemeFields(int32_t subType);
int HvrCompareAgree(const CHvrMorph& left, const CHvrMorph& right, const MorphText& operation,
                    uint32_t flags);
void HvrCompare(const CHvrMorph& left, const CHvrMorph& right, MorphCompareOutcome& outcome);

}  // namespace MorphUtil
