// Cataloguing punctuation around MARC values ("Smith, John," or
// "[New York] :") and its removal.
#pragma once

#include <string>
#include <string_view>

namespace MarcUtil {

inline constexpr std::u16string_view kLeadingPunctuation = u" ,;:/=[";
inline constexpr std::u16string_view kTrailingPunctuation = u" ,;:/=]";
// Titles keep their colons: "Title : subtitle".
inline constexpr std::u16string_view kTitleLeadingPunctuation = u" ,;/=[";
inline constexpr std::u16string_view kTitleTrailingPunctuation = u" ,;/=]";
// What separates the parts of a heading, without brackets.
inline constexpr std::u16string_view kSeparatorPunctuation = u" ,;:/=";

// Cuts `leading` from the start and `trailing` from the end; a value made
// only of them is kept whole.
void TrimPunctuation(std::u16string& value, std::u16string_view leading, std::u16string_view trailing);
// Cut without exception: a value made only of them becomes empty.
void StripLeading(std::u16string& value, std::u16string_view set);
void StripTrailing(std::u16string& value, std::u16string_view set);

}  // namespace MarcUtil
