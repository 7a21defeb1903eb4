#include "morph/agree/suffix_agree.h"

#include <map>
#include <span>
#include <string>

#include "morph/core/morph_element.h"

namespace MorphUtil {

namespace {

using SuffixTable = std::map<std::u16string, uint32_t, std::less<>>;

const SuffixTable& SuffixOperations() {
  static const SuffixTable table = {
      {u"left-use-suffix", 0x10},      {u"left-add-suffix", 0x20},
      {u"right-use-suffix", 0x40},     {u"right-add-suffix", 0x80},
      {u"left-suffix-replace", 0x10},  {u"left-suffix-include", 0x20},
      {u"right-suffix-replace", 0x40}, {u"right-suffix-include", 0x80},
  };
  return table;
}

enum Pair { kMainMain, kSuffixMain, kMainSuffix, kSuffixSuffix };

}  // namespace

uint32_t LookUpSuffixOperation(std::u16string_view keyword) {
  const SuffixTable& table = SuffixOperations();
  const auto it = table.find(keyword);
  return it == table.end() ? 0 : it->second;
}

int AgreeWithSuffixMode(const MorphElement* leftMain, const MorphElement* leftSuffix,
                        const MorphElement* rightMain, const MorphElement* rightSuffix,
                        uint32_t flags) {
  static constexpr Pair kMainOnly[] = {kMainMain};
  static constexpr Pair kSuffixOnly[] = {kSuffixSuffix};
  static constexpr Pair kLeftUse[] = {kSuffixMain};
  static constexpr Pair kLeftAdd[] = {kMainMain, kSuffixMain};
  static constexpr Pair kRightUse[] = {kMainSuffix};
  static constexpr Pair kRightUseLeftAdd[] = {kMainSuffix, kSuffixSuffix};
  static constexpr Pair kRightAdd[] = {kMainMain, kMainSuffix};
  static constexpr Pair kRightAddLeftUse[] = {kSuffixMain, kSuffixSuffix};
  static constexpr Pair kBothAdd[] = {kMainMain, kSuffixMain, kSuffixSuffix};

  std::span<const Pair> pairs = kMainOnly;
  if (flags & kAgreeSuffixPart) {
    pairs = kSuffixOnly;
  } else {
    switch ((flags >> 4) & 0xF) {
      case 1: pairs = kLeftUse; break;
      case 2: pairs = kLeftAdd; break;
      case 4: pairs = kRightUse; break;
      case 5: pairs = kSuffixOnly; break;
      case 6: pairs = kRightUseLeftAdd; break;
      case 8: pairs = kRightAdd; break;
      case 9: pairs = kRightAddLeftUse; break;
      case 10: pairs = kBothAdd; break;
      default: break;
    }
  }

  int result = 0;
  for (Pair pair : pairs) {
    const bool leftFromSuffix = pair == kSuffixMain || pair == kSuffixSuffix;
    const bool rightFromSuffix = pair == kMainSuffix || pair == kSuffixSuffix;
    result = AgreeElements(leftFromSuffix ? leftSuffix : leftMain,
                           rightFromSuffix ? rightSuffix : rightMain, flags)
                 ? 1
                 : 0;
    if (result == 1) break;
  }
  return result;
}

}  // namespace MorphUtil
