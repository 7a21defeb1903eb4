/*
 * Decides whether a word counts as Chinese, as Japanese or Korean, or as neither. A language tag
 * that is not empty settles it alone, and the text is not looked at. Otherwise the script name
 * decides, with "han" filled in from the first unit when the text has no script of its own.
 */
#include "searchindex/text/cjk_text.h"

#include <string_view>

#include "text/script/text_script.h"

namespace SearchUtil {
namespace {

bool IsLanguage(std::u16string_view tag, std::u16string_view language) {
  // "zh-TW" belongs to "zh", but "zho" does not, since a hyphen must follow.
  return tag == language || (tag.size() > language.size() && tag.starts_with(language) && tag[language.size()] == u'-');
}

bool HasTag(const char16_t* languageTag) { return languageTag != nullptr && *languageTag != 0; }

// One unit is enough for supplementary characters, as the high surrogate gives the range away:
// U+20000 starts with 0xD840, U+2F800 with 0xD87E.
bool StartsLikeHan(char16_t unit) {
  return (unit >= 0x3000 && unit <= 0x303F) || (unit >= 0x3300 && unit <= 0x33FF) ||
         (unit >= 0xD840 && unit <= 0xD869) || unit == 0xD87E;
}

}  // namespace

unicode::ustring GetTextScriptNameOrHan(const char16_t* text) {
  unicode::ustring name = GetTextScriptName(text);
  // " " is the name of text without a script.
  const bool noScript = name.empty() || name == unicode::ustring(u" ");
  if (noScript && text != nullptr && StartsLikeHan(text[0])) return u"han";
  return name;
}

bool IsChineseText(const char16_t* languageTag, const char16_t* text) {
  if (HasTag(languageTag)) return IsLanguage(languageTag, u"zh");
  return GetTextScriptNameOrHan(text) == unicode::ustring(u"han");
}

int GetCjkClass(const char16_t* languageTag, const char16_t* text) {
  if (HasTag(languageTag)) {
    if (IsLanguage(languageTag, u"zh")) return 0;
    if (IsLanguage(languageTag, u"ja") || IsLanguage(languageTag, u"ko")) return 1;
    return -1;
  }
  const unicode::ustring script = GetTextScriptNameOrHan(text);
  if (script == unicode::ustring(u"han")) return 0;
  if (script == unicode::ustring(u"hangul") || script == unicode::ustring(u"hiragana") ||
      script == unicode::ustring(u"katakana"))
    return 1;
  return -1;
}

}  // namespace SearchUtil
