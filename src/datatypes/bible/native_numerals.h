// Chapter and verse numbers written with native numerals: ideographic
// numbers (三章十六節) in Chinese, Korean and Japanese input, Thai digits in
// Thai input, rewritten into the ASCII digits the reference reader knows.
#pragma once

#include <string>
#include <string_view>

namespace DataTypeBibleImpl {

// Rewrites the numerals of `text` in place when the first two units of
// `languageTag` are "zh", "ko", "ja" (ideographic numerals) or "th" (Thai
// digits); any other tag leaves the text as it is. Everything that is not a
// numeral passes through unchanged.
//
// Ideographic numbers are read with ten (十) and hundred (百): 十二 is 12,
// 二十三 23, 一百零五 and 百五 105, 百十五 115, 一百一十九 119. A native
// number followed directly by ASCII digits is read as chapter and verse:
// 三16 becomes 3:16, and only a "-" lets a later number take a colon again
// (三16-四2 gives 3:16-4:2, 三16 四18 gives 3:16 418).
void ConvertNativeNumerals(std::u16string& text, std::u16string_view languageTag);

}  // namespace DataTypeBibleImpl
