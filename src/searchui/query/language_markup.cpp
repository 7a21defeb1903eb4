#include "searchui/query/language_markup.h"

#include "core/regex/cregexp.h"

namespace searchui {

namespace {

// A tag of two or more letters with further hyphenated parts (he, en-US), a
// private or irregular tag (x-tl, i-klingon), or the slash that ends tagging.
constexpr const char16_t* kMarkupPattern = u"\\{(([a-zA-Z][a-zA-Z]+|[ixIX]-[a-zA-Z]+)(-[a-zA-Z]+)*|\\/)\\}";

constexpr char16_t kTagLead = 0xDB40;
constexpr char16_t kTagStart = 0xDC01;   // U+E0001 LANGUAGE TAG
constexpr char16_t kTagCancel = 0xDC7F;  // U+E007F CANCEL TAG
constexpr char16_t kTagLetterBase = 0xDC00;

}  // namespace

unicode::ustring ConvertLanguageMarkup(const char16_t* text, uint32_t length) {
  const unicode::ustring source(text, length);
  unicode::ustring result;
  CRegExp pattern(kMarkupPattern);
  const char16_t* units = source.c_str();
  uint32_t position = 0;
  while (position < source.size()) {
    const MatchRanges match = pattern.Match(units + position, REGEXP_NOTBOL);
    if (match.empty() || match[0].first < 0) break;
    const uint32_t start = position + static_cast<uint32_t>(match[0].first);
    const uint32_t matchLength = static_cast<uint32_t>(match[0].second);
    result.append(units + position, start - position);
    result.push_back(kTagLead);
    result.push_back(kTagStart);
    // The tag's characters lie between the braces.
    const char16_t* tag = units + start + 1;
    const uint32_t tagLength = matchLength - 2;
    if (tagLength == 1 && tag[0] == u'/') {
      result.push_back(kTagLead);
      result.push_back(kTagCancel);
    } else {
      for (uint32_t i = 0; i < tagLength; ++i) {
        result.push_back(kTagLead);
        result.push_back(static_cast<char16_t>(kTagLetterBase | (tag[i] & 0x7F)));
      }
    }
    position = start + matchLength;
  }
  if (position < source.size()) result.append(units + position, source.size() - position);
  return result;
}

}  // namespace searchui
