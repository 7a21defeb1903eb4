/*
 * Turns a unit name into a TextUnit: the fixed names are looked up in a table, and a text
 * beginning with "sr:" is taken apart by a regular expression. The result is reset first, so a
 * text that fits neither leaves kind 0, whatever the unit held before.
 */
#include "resource/names/text_units.h"

#include "core/regex/cregexp.h"
#include "core/unicode/case_mapping.h"
#include "core/unicode/wide_text.h"

namespace ResUtil {
namespace {

struct NamedUnit {
  const char16_t* name;
  std::uint32_t kind;
};

// In the order they are tried.
constexpr NamedUnit kNamedUnits[] = {
    {u"character", kUnitCharacter}, {u"character-marked", kUnitCharacterMarked},
    {u"word", kUnitWord},           {u"word-simple", kUnitWordSimple},
    {u"sentence", kUnitSentence},   {u"toc-article", kUnitArticle},
    {u"article", kUnitArticle},     {u"visual-filter-article", kUnitVisualFilterArticle},
};

constexpr char16_t kReferencePrefix[] = u"sr:";
constexpr char16_t kReferencePattern[] = u"^SR:([^:]+)(:(.*))?$";
constexpr std::uint32_t kWholeText = 0xFFFFFFFFu;

bool ParseReferenceUnit(const char16_t* text, TextUnit& unit) {
  CRegExp pattern(kReferencePattern, REGEXP_IGNORECASE);
  const MatchRanges match = pattern.Match(text);
  // The four ranges are the whole match, the name, the colon with its argument, and the argument
  // alone.
  if (match.size() < 4) return false;
  const auto [nameStart, nameLength] = match[1];
  unicode::ustring name(text + nameStart, static_cast<unicode::ustring::size_type>(nameLength));
  if (name.data() != nullptr) WideStrLowerInPlace(name.data());
  // A negative start means the group took no part: 'sr:bible' keeps the argument -1, 'sr:bible:2'
  // gives 2.
  if (match[3].first >= 0) unit.argument = WideStrToInt(text + match[3].first);
  unit.name = name;
  unit.kind = kUnitReference;
  return true;
}

}  // namespace

bool ParseIndexType(const char16_t* text, TextUnit& unit) {
  unit = TextUnit();
  if (text == nullptr || text[0] == 0) return false;
  for (const NamedUnit& named : kNamedUnits) {
    // The full length limit makes this a comparison of whole names, so 'word-simple' is not caught
    // by "word".
    if (WideStrNCompareNoCase(text, named.name, kWholeText) == 0) {
      unit.kind = named.kind;
      return true;
    }
  }
  if (WideStrNCompareNoCase(text, kReferencePrefix, 3) == 0) return ParseReferenceUnit(text, unit);
  return false;
}

}  // namespace ResUtil
