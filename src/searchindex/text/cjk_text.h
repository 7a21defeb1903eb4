// Whether a query word is Chinese, Japanese or Korean, from its language tag
// or, without one, from the script of its text.
#pragma once

#include "core/unicode/ustring.h"

namespace SearchUtil {

// The script name of the text; when it has none, "han" for text starting
// with CJK punctuation or compatibility forms, or with a character of the
// supplementary ideograph planes, which ICU files under no single script.
unicode::ustring GetTextScriptNameOrHan(const char16_t* text);

// True for the tag "zh" or "zh-..."; with no tag, for Han text.
bool IsChineseText(const char16_t* languageTag, const char16_t* text);

// 0 for Chinese, 1 for Japanese or Korean, -1 for anything else; the tag
// decides when there is one, else the script of the text.
int GetCjkClass(const char16_t* languageTag, const char16_t* text);

}  // namespace SearchUtil
