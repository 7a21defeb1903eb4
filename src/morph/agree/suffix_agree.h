// The suffix part of codes that carry one (Hvr sub-type 2 and Sedra): the
// suffix keywords that choose how main and suffix features meet, and the
// comparison of a feature under those modes.
#pragma once

#include <cstdint>
#include <string_view>

namespace MorphUtil {

struct MorphElement;

// Suffix-mode bits of a keyword such as "left-use-suffix"; 0 when unknown.
uint32_t LookUpSuffixOperation(std::u16string_view keyword);

// Agreement of a feature that lives both in the main code (M) and in the
// suffix (S) of each code. Under kAgreeSuffixPart only the suffixes meet;
// otherwise the suffix-mode bits choose the pairs to try, and the first pair
// that agrees ends the sequence.
int AgreeWithSuffixMode(const MorphElement* leftMain, const MorphElement* leftSuffix,
                        const MorphElement* rightMain, const MorphElement* rightSuffix,
                        uint32_t flags);

}  // namespace MorphUtil
