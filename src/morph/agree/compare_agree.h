// The agreement algorithm shared by every scheme: an operation text of terms
// joined by "-" is read against the scheme's keyword tables.
#pragma once

#include <cstdint>
#include <string_view>

namespace MorphUtil {

class AgreeOperations;
class CParsedMorph;

// What one scheme plugs into the shared algorithm.
struct AgreeRules {
  const char* label;     // "AfCompareAgree" and its siblings, for trace entries
  const char* language;  // " Greek ", " Hebrew ", " Syriac "; null to leave those entries out
  const AgreeOperations& operations;
  uint32_t suffixPartOfSpeech;  // 0 when the scheme has no suffix part
  uint32_t (*partOfSpeech)(const CParsedMorph& code);
  bool (*hasSuffixText)(const CParsedMorph& code);
  // Whole-code equality ("equal"): the equal flag of the scheme's compare.
  bool (*codesEqual)(const CParsedMorph& left, const CParsedMorph& right);
  // Agreement of one feature; `result` keeps its value where nothing is compared.
  void (*agreeByOperation)(const CParsedMorph& left, const CParsedMorph& right,
                           uint32_t operation, uint32_t flags, int& result);
};

// 1 when the codes agree under the operation, 0 otherwise.
int CompareAgree(const AgreeRules& rules, const CParsedMorph& left, const CParsedMorph& right,
                 std::u16string_view operation, uint32_t flags);

}  // namespace MorphUtil
