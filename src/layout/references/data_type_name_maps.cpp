/*
 * Converts data-type names between the older and current generations, answers display questions
 * about a name, and builds text references from language-tagged text. Both conversions look up the
 * flags of the name before the first ".", split the text into type, value and suffix, exchange the
 * type and join the parts again; a name without flags comes back as it was. The maps behind them
 * are built once per process and then only read. The colour and hyperlink queries do not use these
 * maps but ask the WordLink handler each time. Text is UTF-16 here, while the reference parser
 * works in UTF-8, so parts cross that border in both directions.
 */
#include "layout/references/data_type_name_maps.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/datatypes/data_type_names.h"
#include "core/datatypes/data_type_reference.h"
#include "core/interfaces/word_link_data_types.h"
#include "core/log/log.h"
#include "core/unicode/case_mapping.h"
#include "core/unicode/utf8.h"
#include "core/unicode/wide_text.h"
#include "datatypes/stock/string_reference_text.h"
#include "text/tags/language_codes.h"
#include "text/tags/plane14.h"

namespace HvrUtil {
namespace {

// Flags of a name in the table.
constexpr std::uint16_t kHasOlderForm = 0x1;
constexpr std::uint16_t kOlderName = 0x2;
// Set on "strg" and "gk", which have no single counterpart: the first part of the value picks the
// member, so "strg" alone cannot be exchanged through toNew.
constexpr std::uint16_t kFamily = 0x4;
// The member number is repeated at the end of a range, as in "strg.1.1234-1.1240". Every entry
// carries this flag, but it has an effect only where the older name contains a "." or the name is
// a family.
constexpr std::uint16_t kMemberNumbered = 0x10;

// The transparent std::less<> lets find() take a u16string_view, so a lookup does not have to
// build a string first.
template <typename Value>
using NameMap = std::map<std::u16string, Value, std::less<>>;

struct NameMaps {
  NameMap<std::uint16_t> flags;
  NameMap<std::u16string> toOld;
  NameMap<std::u16string> toNew;
  // A family's members in order ("strg" has "strg.1" and "strg.2").
  NameMap<std::vector<std::u16string>> families;

  NameMaps() {
    struct Row {
      const char16_t* name;
      std::uint16_t flags;
      const char16_t* counterpart;
    };
    // The flags 0x11 are kHasOlderForm with kMemberNumbered; the counterpart goes into toOld.
    static constexpr Row kCurrent[] = {
        {u"page", 0x11, u"p"},          {u"dayofyear", 0x11, u"date"}, {u"strongs+h", 0x11, u"strg.1"},
        {u"strongs+g", 0x11, u"strg.2"}, {u"gk+g", 0x11, u"gk.2"},      {u"gk+h", 0x11, u"gk.1"},
    };
    // The flags 0x12 are kOlderName with kMemberNumbered; the counterpart goes into toNew. Two
    // rows work in one direction only: "hgk" becomes "gk+h", which goes back as "gk.1", and "rben"
    // has no row above, so it is never turned back into "rbenjump".
    static constexpr Row kOlder[] = {
        {u"p", 0x12, u"page"},
        {u"date", 0x12, u"dayofyear"},
        {u"hgk", 0x12, u"gk+h"},
        {u"rbenjump", 0x12, u"rben"},
    };
    for (const Row& row : kCurrent) {
      flags.emplace(row.name, row.flags);
      toOld.emplace(row.name, row.counterpart);
    }
    for (const Row& row : kOlder) {
      flags.emplace(row.name, row.flags);
      toNew.emplace(row.name, row.counterpart);
    }
    // The value 0x16 is kOlderName, kFamily and kMemberNumbered. Flags are looked up by the name
    // before the first ".", so they belong to "strg", while toNew is keyed by the full member name
    // "strg.1". A new member needs an entry both in its family's list and in toNew.
    flags.emplace(u"strg", 0x16);
    flags.emplace(u"gk", 0x16);
    families.emplace(u"strg", std::vector<std::u16string>{u"strg.1", u"strg.2"});
    families.emplace(u"gk", std::vector<std::u16string>{u"gk.1", u"gk.2"});
    toNew.emplace(u"strg.1", u"strongs+h");
    toNew.emplace(u"strg.2", u"strongs+g");
    toNew.emplace(u"gk.1", u"gk+h");
    toNew.emplace(u"gk.2", u"gk+g");
  }
};

// Filled once, on first use, by whichever thread comes first; only read
// afterwards.
const NameMaps& Maps() {
  static const NameMaps maps;
  return maps;
}

// Returns 0 for an unknown name, which makes both conversions hand their text back untouched.
std::uint16_t FlagsOf(std::u16string_view name) {
  const NameMap<std::uint16_t>& flags = Maps().flags;
  const auto found = flags.find(name);
  return found != flags.end() ? found->second : 0;
}

// "topic." or "topic+".
bool IsTopicText(std::u16string_view text) { return text.starts_with(u"topic.") || text.starts_with(u"topic+"); }

unicode::ustring Wide(const std::string& utf8) { return UTF8ToUString(utf8.data(), utf8.size()); }

// Copies the units, so a string may be assigned a piece of itself: the copy is complete before the
// old contents are replaced.
unicode::ustring Units(std::u16string_view units) { return unicode::ustring(units.data(), units.size()); }

}  // namespace

void InitDataTypeNameMaps() { static_cast<void>(Maps()); }

// The outputs are cleared before the text is read, so none of them may be the same object as
// `text`. Passing a null `suffix` turns the hyphen split off and leaves "1234-1240" whole in the
// value.
void SplitDataTypeName(const unicode::ustring& text, unicode::ustring& type, unicode::ustring* value,
                       unicode::ustring* suffix) {
  type.clear();
  if (value != nullptr) value->clear();
  if (suffix != nullptr) suffix->clear();
  unicode::ustring rest;
  // The loose reading keeps every field as written; only a text whose type
  // is empty (".x", "+h.1") is beyond it.
  if (const std::optional<DataTypeReference> reference = DataTypeReference::ParseLoosely(text.view())) {
    type = Wide(reference->Name());
    rest = Wide(DataTypeReference::FormatValues(reference->start));
  } else {
    const std::u16string_view name = DataTypeBaseName(text.view());
    type = Units(name);
    // The extra 1 skips the "." itself; the size test keeps a text without one from being cut past
    // its end.
    if (name.size() < text.size()) rest = Units(text.view().substr(name.size() + 1));
  }
  if (value == nullptr) return;
  const std::u16string_view restView = rest.view();
  // Only the part after the type is searched, and the first hyphen counts: "1-2-3" gives the value
  // "1" and the suffix "2-3".
  const std::size_t hyphen = restView.find(u'-');
  if (suffix != nullptr && hyphen != std::u16string_view::npos && !IsTopicText(text.view())) {
    *value = Units(restView.substr(0, hyphen));
    *suffix = Units(restView.substr(hyphen + 1));
  } else {
    *value = std::move(rest);
  }
}

unicode::ustring JoinDataTypeName(const unicode::ustring& type, const unicode::ustring& value,
                                  const unicode::ustring& suffix) {
  if (type.empty()) return {};
  // Written as a reference whose values stand as given.
  DataTypeReference reference;
  reference.type = UnicodeRangeToUTF8(type.view());
  // A suffix is written only beside a value, since it is the end of a range that the value starts.
  if (!value.empty()) reference.start.push_back({UnicodeRangeToUTF8(value.view()), 0});
  if (!value.empty() && !suffix.empty()) reference.end.push_back({UnicodeRangeToUTF8(suffix.view()), 0});
  return Wide(reference.Format());
}

unicode::ustring ToOldDataTypeName(const unicode::ustring& text) {
  if (IsTopicText(text.view())) return text;
  const std::uint16_t flags = FlagsOf(DataTypeBaseName(text.view()));
  if ((flags & kHasOlderForm) == 0 || (flags & kFamily) != 0) return text;
  const NameMap<std::u16string>& toOld = Maps().toOld;
  const auto older = toOld.find(DataTypeBaseName(text.view()));
  if (older == toOld.end()) return text;

  unicode::ustring type;
  unicode::ustring value;
  unicode::ustring suffix;
  SplitDataTypeName(text, type, &value, &suffix);
  const std::u16string_view olderName = older->second;
  // For "strongs+h.1234-1240" the type becomes "strg.1" and the suffix "1.1240", which joins to
  // "strg.1.1234-1.1240". "page.5-7" becomes "p.5-7", because "p" has no point and so no member
  // number to repeat.
  type = Units(olderName);
  // "strg.1.1234-1240" would read as member 1240: the end carries the number.
  if (const std::size_t point = olderName.find(u'.');
      (flags & kMemberNumbered) != 0 && point != std::u16string_view::npos && !suffix.empty()) {
    unicode::ustring numbered = Units(olderName.substr(point + 1));
    numbered.push_back(u'.');
    numbered.append(suffix);
    suffix = std::move(numbered);
  }
  return JoinDataTypeName(type, value, suffix);
}

unicode::ustring ToNewDataTypeName(const unicode::ustring& text) {
  if (IsTopicText(text.view())) return text;
  const std::uint16_t flags = FlagsOf(DataTypeBaseName(text.view()));
  if ((flags & kOlderName) == 0) return text;

  unicode::ustring type;
  unicode::ustring value;
  unicode::ustring suffix;
  SplitDataTypeName(text, type, &value, &suffix);
  const NameMaps& maps = Maps();
  if ((flags & kFamily) == 0) {
    const auto current = maps.toNew.find(type.view());
    if (current == maps.toNew.end()) return text;
    type = Units(current->second);
    return JoinDataTypeName(type, value, suffix);
  }

  // A family: the first part of the value chooses the member.
  unicode::ustring member;
  // For "strg.1.1234-1.1240" the value "1.1234" splits into member "1" and value "1234", and the
  // suffix "1.1240" is cut to "1240". A suffix without a point is kept whole.
  if (const std::size_t point = value.view().find(u'.'); point != std::u16string_view::npos) {
    member = Units(value.view().substr(0, point));
    value = Units(value.view().substr(point + 1));
    if (const std::size_t suffixPoint = suffix.view().find(u'.');
        (flags & kMemberNumbered) != 0 && suffixPoint != std::u16string_view::npos) {
      suffix = Units(suffix.view().substr(suffixPoint + 1));
    }
  } else {
    // The value was only the member, as in "strg.1". A moved-from string has unspecified contents,
    // so it is cleared to make the join write the type alone.
    member = std::move(value);
    value.clear();
  }
  type.push_back(u'.');
  type.append(member);
  // The family is looked up from the original text, because `type` already has the member
  // appended. Without a match the type stays as "gk.3", and the join restores "gk.3.7".
  const auto members = maps.families.find(DataTypeBaseName(text.view()));
  if (members != maps.families.end()) {
    for (const std::u16string& name : members->second) {
      if (name != type.view()) continue;
      if (const auto current = maps.toNew.find(name); current != maps.toNew.end()) type = Units(current->second);
      break;
    }
  }
  return JoinDataTypeName(type, value, suffix);
}

bool IsRegularDataTypeName(const char16_t* name) {
  const std::u16string_view view = WideStrView(name);
  // Sizes are compared first, so a longer text such as "hgk.1" counts as regular.
  for (const std::u16string_view irregular : {u"rbenjump", u"hgk", u"lbdb"}) {
    if (view.size() == irregular.size() && UStrCompareNoCase(view, irregular) == 0) return false;
  }
  return true;
}

bool IsHyperlinkDataTypeName(const unicode::ustring& name) {
  IWordLinkDataTypes* handler = GetWordLinkDataTypes();
  WordLinkDataTypeInfo info;
  return handler != nullptr && handler->FindDataType(name.view(), info) && info.isHyperlink;
}

unicode::ustring GetDataTypeColorText(const unicode::ustring& name) {
  IWordLinkDataTypes* handler = GetWordLinkDataTypes();
  WordLinkDataTypeInfo info;
  // A missing handler and an unknown name end the same way, with a warning and an empty colour.
  if (handler == nullptr || !handler->FindDataType(name.view(), info)) {
    if (LogLevelEnabled(kLogWarning)) {
      LogMessage(kLogWarning, "DataType", "color requested for data-type '%s', but unavailable.",
                 UnicodeRangeToUTF8(name.view()).c_str());
    }
    return {};
  }
  if (LogLevelEnabled(kLogDebug)) {
    LogMessage(kLogDebug, "DataType", "color for data-type '%s': %s", UnicodeRangeToUTF8(name.view()).c_str(),
               UnicodeRangeToUTF8(info.textColor.view()).c_str());
  }
  // A member of a local object is not moved implicitly on return, hence the explicit move.
  return std::move(info.textColor);
}

unicode::ustring GetLanguageTag(const char16_t* text) {
  unicode::ustring tag;
  const std::u16string_view units = WideStrView(text);
  std::size_t at = 0;
  // Plane-14 characters take two UTF-16 units, so the scan goes by pairs; the bound on `at + 1`
  // keeps a lone last unit from being read as one.
  const auto pairAt = [&](char16_t low) {
    return at + 1 < units.size() && units[at] == kTagHigh && units[at + 1] == low;
  };
  while (pairAt(kCancelTagLow)) at += 2;
  if (!pairAt(kLanguageTagLow)) return tag;
  for (at += 2; at + 1 < units.size() && units[at] == kTagHigh; at += 2) {
    // A cancel tag ends tagging; it spells no character of the tag.
    const char16_t low = units[at + 1];
    if (low < kTagCharacterFirst || low > kTagCharacterLast) break;
    // The low seven bits are the ASCII character: U+E0065 has the low unit 0xDC65, which gives
    // 0x65, "e".
    tag.push_back(static_cast<char16_t>(low & 0x7F));
  }
  return tag;
}

unicode::ustring MakeTaggedTextReference(const char16_t* text) {
  const unicode::ustring tag = GetLanguageTag(text);
  if (tag.empty()) return {};
  unicode::ustring primary;
  TrimLanguageSubtag(tag.c_str(), primary);
  unicode::ustring reference(u"text+");
  reference.append(primary);
  reference.push_back(u'.');
  // The whole text is encoded, its leading tag characters included; the tag is not cut off.
  reference.append(DataTypeStockImpl::EncodeStringReferenceText(WideStrView(text)));
  return reference;
}

}  // namespace HvrUtil
