/*
 * Takes data type names and references apart, puts them together and tests their form, all as
 * plain text work without looking anything up. The pointer and string forms of a test end in the
 * same comparison on a view, so both give the same answer. Splitting and the language both go by
 * the first point, which ends the name. The escaping pair turns topic texts into values without
 * blanks and back, and the last two functions pass on to the data type name maps.
 */
#include "resource/names/data_type_names.h"

#include <string_view>

#include "core/unicode/wide_text.h"
#include "datatypes/stock/string_reference_text.h"
#include "layout/references/data_type_name_maps.h"

namespace ResUtil {
namespace {

constexpr std::u16string_view kTopic = u"topic";
constexpr std::u16string_view kText = u"text";
constexpr std::u16string_view kTopicPlus = u"topic+";
constexpr std::u16string_view kTopicDot = u"topic.";
constexpr std::u16string_view kTextPlus = u"text+";
constexpr std::u16string_view kTextDot = u"text.";

bool StartsWith(const char16_t* text, std::u16string_view prefix) { return WideStrView(text).starts_with(prefix); }

// The mark after the word is needed: 'topic+en' and 'text.x' pass, plain 'topic' and 'topical' do
// not.
bool IsTopicOrTextReference(std::u16string_view text) {
  return text.starts_with(kTextDot) || text.starts_with(kTextPlus) || text.starts_with(kTopicDot) ||
         text.starts_with(kTopicPlus);
}

bool IsTopicOrTextName(std::u16string_view text) {
  return IsTopicOrTextReference(text) || text == kText || text == kTopic;
}

bool IsTextOrTopicDotName(std::u16string_view text) {
  return text.starts_with(kTextDot) || text.starts_with(kTopicDot);
}

// The name part of a reference: the units before its first point.
std::u16string_view NamePart(std::u16string_view text) { return text.substr(0, text.find(u'.')); }

}  // namespace

bool IsTopicPlusName(const char16_t* text) { return StartsWith(text, kTopicPlus); }
bool IsTopicPlusName(const unicode::ustring& text) { return text.view().starts_with(kTopicPlus); }
bool IsTopicDotName(const char16_t* text) { return StartsWith(text, kTopicDot); }
bool IsTextPlusName(const char16_t* text) { return StartsWith(text, kTextPlus); }
bool IsTextPlusName(const unicode::ustring& text) { return text.view().starts_with(kTextPlus); }
bool IsTextDotName(const char16_t* text) { return StartsWith(text, kTextDot); }

bool IsTopicDataTypeName(const char16_t* text) { return IsTopicDotName(text) || IsTopicPlusName(text); }

bool IsTopicOrTextReference(const char16_t* text) { return IsTopicOrTextReference(WideStrView(text)); }
bool IsTopicOrTextReference(const unicode::ustring& text) { return IsTopicOrTextReference(text.view()); }
bool IsTopicOrTextName(const char16_t* text) { return IsTopicOrTextName(WideStrView(text)); }
bool IsTopicOrTextName(const unicode::ustring& text) { return IsTopicOrTextName(text.view()); }
bool IsTextOrTopicDotName(const char16_t* text) { return IsTextOrTopicDotName(WideStrView(text)); }
bool IsTextOrTopicDotName(const unicode::ustring& text) { return IsTextOrTopicDotName(text.view()); }

bool IsTextName(const char16_t* text) { return IsTextDotName(text) || IsTextPlusName(text); }

unicode::ustring MakeTopicName(const char16_t* language) {
  const std::u16string_view code = WideStrView(language);
  unicode::ustring name;
  if (code.empty()) return name.append(kTopic);
  name.append(kTopicPlus);
  return name.append(code);
}

// The value goes in as it is; a topic text with blanks has to pass through EscapeSpecialCharacters
// first.
unicode::ustring JoinReference(const char16_t* name, const char16_t* value) {
  unicode::ustring reference;
  reference.append(WideStrView(name));
  reference.push_back(u'.');
  reference.append(WideStrView(value));
  return reference;
}

void SplitReference(const char16_t* text, unicode::ustring& name, unicode::ustring* value) {
  const std::u16string_view whole = WideStrView(text);
  const std::size_t point = whole.find(u'.');
  // `whole` is only a view of the caller's text, so `text` must not point into `name`, which is
  // emptied here before it is filled.
  name.clear();
  // Without a point the position is npos, and a substring of that length is the whole text.
  name.append(whole.substr(0, point));
  if (point == std::u16string_view::npos || value == nullptr) return;
  value->clear();
  value->append(whole.substr(point + 1));
}

unicode::ustring GetDataTypeLanguage(const char16_t* text) {
  // The value is cut off first, so that a plus inside it is not taken for a language: 'bible.1+2'
  // gives an empty text.
  const std::u16string_view name = NamePart(WideStrView(text));
  const std::size_t plus = name.find(u'+');
  unicode::ustring language;
  if (plus != std::u16string_view::npos) language.append(name.substr(plus + 1));
  return language;
}

unicode::ustring EscapeSpecialCharacters(const char16_t* text) {
  return DataTypeStockImpl::EncodeStringReferenceText(WideStrView(text));
}

// Reads from left to right and looks one unit ahead at a backslash: 'a_b\_c\\d' gives 'a b_c\d'.
void UnescapeSpecialCharacters(const char16_t* text, unicode::ustring& out) {
  const std::u16string_view escaped = WideStrView(text);
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    const char16_t unit = escaped[i];
    if (unit == u'_' || unit == u' ') {
      out.push_back(u' ');
    } else if (unit == u'\\' && i + 1 < escaped.size() && (escaped[i + 1] == u'_' || escaped[i + 1] == u'\\')) {
      // Stepping past the escaped unit keeps it from being read again: two backslashes and a '_'
      // give a backslash and a blank.
      out.push_back(escaped[++i]);
    } else {
      out.push_back(unit);
    }
  }
}

unicode::ustring MapDataTypeName(const char16_t* text, bool toResource) {
  // A null text becomes an empty one here, before either map sees it.
  const unicode::ustring whole = text != nullptr ? unicode::ustring(text) : unicode::ustring();
  return toResource ? HvrUtil::ToOldDataTypeName(whole) : HvrUtil::ToNewDataTypeName(whole);
}

unicode::ustring MapDataTypeNameString(const unicode::ustring& text) { return HvrUtil::ToNewDataTypeName(text); }

}  // namespace ResUtil
