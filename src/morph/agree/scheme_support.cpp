#include "morph/agree/scheme_support.h"

namespace MorphUtil {

uint32_t LookUpLetter(std::span<const LetterRow> rows, char16_t letter) {
  for (const LetterRow& row : rows) {
    if (row.letter == letter) return row.partOfSpeech;
  }
  return 0;
}

const MorphElement* ElementForOperation(const CParsedMorph& code, std::span<const PositionRow> rows,
                                        uint32_t operation) {
  if (operation == kOperationPartOfSpeech) return code.GetElement(0);
  for (const PositionRow& row : rows) {
    if (row.operation == operation) return code.GetElement(row.position);
  }
  return nullptr;
}

std::span<const PositionRow> PositionsOf(std::span<const PartPositions> table,
                                         uint32_t partOfSpeech) {
  for (const PartPositions& part : table) {
    if (part.partOfSpeech == partOfSpeech) return part.rows;
  }
  return {};
}

std::span<const PositionRow> PositionsOfForm(std::span<const PartPositions> table,
                                             uint32_t partOfSpeech, char16_t form) {
  std::span<const PositionRow> others;
  for (const PartPositions& part : table) {
    if (part.partOfSpeech != partOfSpeech) continue;
    if (part.form.empty()) others = part.rows;
    else if (form != 0 && part.form.find(form) != std::u16string_view::npos) return part.rows;
  }
  return others;
}

void ComparePlainCodes(const CParsedMorph& left, const CParsedMorph& right,
                       MorphCompareOutcome& outcome) {
  CompareCodes(left.GetElements(), right.GetElements(), outcome);
  outcome.SetEqualIfMatched();
}

}  // namespace MorphUtil
