// Pieces that the scheme classes share: letter tables, position tables and
// the agreement rules of a scheme whose features are plain positions.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "morph/agree/agree_operations.h"
#include "morph/agree/compare_agree.h"
#include "morph/agree/suffix_agree.h"
#include "morph/core/morph_element.h"
#include "morph/core/parsed_morph.h"

namespace MorphUtil {

struct LetterRow {
  char16_t letter;
  uint32_t partOfSpeech;
};

// The part of speech of a first letter, 0 when the table lacks it.
uint32_t LookUpLetter(std::span<const LetterRow> rows, char16_t letter);

struct PositionRow {
  uint32_t operation;
  uint32_t position;
};

// The element of `code` that holds the operation's feature: position 0 for the
// part of speech, else the row's position; null when no row or no such position.
const MorphElement* ElementForOperation(const CParsedMorph& code, std::span<const PositionRow> rows,
                                        uint32_t operation);

// The position table of each part of speech. A part of speech whose codes
// are laid out by their form (a verb's finite, participle or infinitive
// forms) has one entry per form: `form` holds the letters position 1 has in
// that form, and an entry without letters stands for every other code.
struct PartPositions {
  uint32_t partOfSpeech;
  std::span<const PositionRow> rows;
  std::u16string_view form = {};
};

// The rows of a part of speech (its first entry); empty when the table lacks it.
std::span<const PositionRow> PositionsOf(std::span<const PartPositions> table,
                                         uint32_t partOfSpeech);
// The rows of a part of speech whose position 1 is the single, plain letter
// `form` (0 for none): the entry of that form, else the entry without letters.
std::span<const PositionRow> PositionsOfForm(std::span<const PartPositions> table,
                                             uint32_t partOfSpeech, char16_t form);

// Agreement rules for a scheme class `Morph` that offers GetPartOfSpeech(),
// GetAgreeElement(operation) and a static Compare(left, right, outcome).
template <class Morph>
struct PlainSchemeAgree {
  static const Morph& As(const CParsedMorph& code) { return static_cast<const Morph&>(code); }
  static uint32_t PartOfSpeech(const CParsedMorph& code) { return As(code).GetPartOfSpeech(); }
  static bool NoSuffix(const CParsedMorph&) { return false; }
  static bool Equal(const CParsedMorph& left, const CParsedMorph& right) {
    MorphCompareOutcome outcome;
    Morph::Compare(As(left), As(right), outcome);
    return outcome.equal != 0;
  }
  static void Agree(const CParsedMorph& left, const CParsedMorph& right, uint32_t operation,
                    uint32_t flags, int& result) {
    result = AgreeElements(As(left).GetAgreeElement(operation),
                           As(right).GetAgreeElement(operation), flags)
                 ? 1
                 : 0;
  }
  static int Run(const char* label, const char* language, const AgreeOperations& operations,
                 const Morph& left, const Morph& right, std::u16string_view operation,
                 uint32_t flags) {
    const AgreeRules rules{label, language, operations, 0, &PartOfSpeech, &NoSuffix, &Equal, &Agree};
    return CompareAgree(rules, left, right, operation, flags);
  }
};

// The same for a scheme whose codes may carry a suffix part; `Morph` further
// offers HasSuffixText() and GetSuffixElement(operation).
template <class Morph>
struct SuffixSchemeAgree : PlainSchemeAgree<Morph> {
  using PlainSchemeAgree<Morph>::As;
  static bool HasSuffixText(const CParsedMorph& code) { return As(code).HasSuffixText(); }
  // A feature that the main code and the suffix may both hold.
  static int AgreeWithSuffix(const CParsedMorph& leftCode, const CParsedMorph& rightCode,
                             uint32_t operation, uint32_t flags) {
    const Morph& left = As(leftCode);
    const Morph& right = As(rightCode);
    return AgreeWithSuffixMode(left.GetAgreeElement(operation), left.GetSuffixElement(operation),
                               right.GetAgreeElement(operation),
                               right.GetSuffixElement(operation), flags);
  }
};

// The whole-code compare of a scheme without secondary parts.
void ComparePlainCodes(const CParsedMorph& left, const CParsedMorph& right,
                       MorphCompareOutcome& outcome);

}  // namespace MorphUtil
