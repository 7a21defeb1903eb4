// The language tags of the layout engine's special fonts, one copy for the
// whole engine.
#pragma once

#include <string_view>

inline constexpr std::u16string_view kLanguageTagLatin = u"la";
inline constexpr std::u16string_view kLanguageTagHebrew = u"he";
inline constexpr std::u16string_view kLanguageTagGreek = u"el";
inline constexpr std::u16string_view kLanguageTagTransliteration = u"x-tl";
inline constexpr std::u16string_view kLanguageTagSyriac = u"syr";
