#include "morph/agree/compare_agree.h"

#include <string>
#include <vector>

#include "morph/agree/agree_operations.h"
#include "morph/agree/morph_trace.h"
#include "morph/core/morph_element.h"
#include "morph/core/parsed_morph.h"

namespace MorphUtil {

namespace {

std::vector<std::u16string_view> SplitTerms(std::u16string_view operation) {
  std::vector<std::u16string_view> terms;
  size_t start = 0;
  while (start <= operation.size()) {
    size_t end = operation.find(u'-', start);
    if (end == std::u16string_view::npos) end = operation.size();
    if (end > start) terms.push_back(operation.substr(start, end - start));
    start = end + 1;
  }
  return terms;
}

int MissingFeatureResult(uint32_t flags) { return (flags & kAgreeStrict) == 0 ? 1 : 0; }

std::string CodeText(const CParsedMorph& code) { return TraceText(code.GetText().view()); }

void TraceGeneric(const AgreeRules& rules, const CParsedMorph& left, const CParsedMorph& right,
                  std::u16string_view term) {
  MorphTrace(__FILE__, __LINE__, "CompareAgree", rules.label,
             "Generic AgreeCompare: " + CodeText(left) + " " + TraceText(term) + " " +
                 CodeText(right));
}

void TraceFeature(const AgreeRules& rules, const CParsedMorph& left, const CParsedMorph& right,
                  std::u16string_view posTerm, std::u16string_view term) {
  MorphTrace(__FILE__, __LINE__, "CompareAgree", rules.label,
             "POS AgreeCompare: " + CodeText(left) + " " + TraceText(posTerm) + " " +
                 TraceText(term) + " " + CodeText(right));
}

}  // namespace

int CompareAgree(const AgreeRules& rules, const CParsedMorph& left, const CParsedMorph& right,
                 std::u16string_view operation, uint32_t flags) {
  int result = 0;
  uint32_t current = 0;
  std::u16string_view currentTerm;
  for (std::u16string_view term : SplitTerms(operation)) {
    if (current == 0) {
      const uint32_t generic = rules.operations.GetGenericOperation(term);
      if (generic == kOperationEqual) {
        const bool equal = rules.codesEqual(left, right);
        return ((flags & kAgreeNot) ? !equal : equal) ? 1 : 0;
      }
      if (generic != 0) {
        if (MorphTraceEnabled()) TraceGeneric(rules, left, right, term);
        rules.agreeByOperation(left, right, generic, flags, result);
        if (result != 1) break;
        continue;
      }
      current = rules.operations.GetPartOfSpeech(term);
      if (current == 0) {
        if (rules.language && MorphTraceEnabled()) {
          MorphTrace(__FILE__, __LINE__, "CompareAgree", rules.label,
                     "Unknown Agreement operation for terms " + TraceText(term) + " and " +
                         CodeText(left) + " " + CodeText(right));
        }
        return 0;
      }
      currentTerm = term;
      continue;
    }

    const uint32_t feature = rules.operations.GetPartOfSpeechOperation(current, term);
    if (feature == 0) {
      if (rules.language && MorphTraceEnabled()) {
        MorphTrace(__FILE__, __LINE__, "CompareAgree", rules.label,
                   std::string("Don't understand sub-operation ") + TraceText(term) +
                       " for part-of-speech" + rules.language + TraceText(currentTerm));
      }
      return 0;
    }
    if (MorphTraceEnabled()) TraceFeature(rules, left, right, currentTerm, term);
    if (rules.suffixPartOfSpeech != 0 && current == rules.suffixPartOfSpeech) {
      if (rules.hasSuffixText(left) && rules.hasSuffixText(right)) {
        rules.agreeByOperation(left, right, feature, flags | kAgreeSuffixPart, result);
      } else {
        result = MissingFeatureResult(flags);
      }
    } else if (rules.partOfSpeech(left) == current && rules.partOfSpeech(right) == current) {
      rules.agreeByOperation(left, right, feature, flags, result);
    } else {
      result = MissingFeatureResult(flags);
    }
    if (result != 1) break;
  }
  return result;
}

}  // namespace MorphUtil
