/*
 * Helpers that derive single values for the resource document: a version date from a day count,
 * the word-link properties of a data type, and cleaned-up texts. The text and date helpers depend
 * only on their argument, while AddWordLinkDataType also changes the document it is given.
 */
#include "layout/resource_document/resource_document_values.h"

#include <unicode/uchar.h>

#include <ctime>
#include <limits>

#include "core/log/assertion.h"
#include "core/time/iso8601.h"
#include "layout/resource_document/word_link_ratings.h"
#include "layout/resource_document/qel_resource_document.h"

namespace HvrUtil {

namespace {

// 1980-01-01T00:00:07Z in seconds since 1970.
constexpr std::int64_t kVersionBase = 315532807;
constexpr std::int64_t kSecondsPerDay = 86400;

bool StartsWith(const char16_t* text, std::u16string_view prefix) {
  return std::u16string_view(text).substr(0, prefix.size()) == prefix;
}

}  // namespace

// Day 0 is 1980-01-01T00:00:07Z and each day adds 86400 seconds. Day 21203 is the last that fits a
// 32-bit time; from 21204 on the text is formatted below. The result is empty only if the
// conversion fails there.
unicode::ustring VersionDateText(std::uint16_t days) {
  const std::int64_t instant = kVersionBase + static_cast<std::int64_t>(days) * kSecondsPerDay;
  if (instant <= std::numeric_limits<std::int32_t>::max()) {
    return FormatIsoDateTime(static_cast<std::int32_t>(instant), 5);
  }
  // Day counts past 2038 do not fit a 32-bit time; write them ourselves.
  const std::time_t time = static_cast<std::time_t>(instant);
  std::tm parts{};
  if (gmtime_r(&time, &parts) == nullptr) {
    AssertionInfo info("filetime", __FILE__, __LINE__);
    ReportAssertion(info);
    return {};
  }
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return unicode::ustring(text);
}

QelUtil::CQelResourceDocumentDataTypeInfo* AddWordLinkDataType(CTitle* title, const char16_t* dataType,
                                                               QelUtil::CQelResourceDocument* document, bool wordlink) {
  if (dataType == nullptr || document == nullptr) return nullptr;
  QelUtil::CQelResourceDocumentDataTypeInfo* info = document->AddDataType(dataType);
  if (info == nullptr) return nullptr;
  std::int32_t depth = 0;
  std::int32_t breadth = 0;
  std::int32_t ease = 0;
  // Without ratings the type stays registered and is returned as it stands; word linking, relation
  // and subtypes are not touched.
  if (!GetWordLinkRatings(title, unicode::ustring(dataType), &depth, &breadth, &ease)) return info;
  info->SetWordLink(wordlink)->SetBreadth(breadth)->SetDepth(depth)->SetEase(ease);
  // The relation goes by prefix, so "topic+topics" gets it too. Subtypes need the exact name, so
  // "bible+kjv" gets none.
  if (StartsWith(dataType, u"text") || StartsWith(dataType, u"topic")) info->SetRelation(3);
  if (std::u16string_view(dataType) == u"bible") info->SetSubtypes(true);
  return info;
}

// Keeps letters, digits and bars, lowered: "The Book|2nd Ed." becomes "thebook|2nded". Characters
// stored as surrogate pairs are dropped, since neither half counts as alphanumeric.
unicode::ustring NormalizeKey(const unicode::ustring& text) {
  unicode::ustring key;
  for (unicode::ustring::size_type i = 0; i < text.size(); ++i) {
    const char16_t unit = text.c_str()[i];
    // One unit at a time, as wide-character classification sees the text.
    if (unit == u'|' || u_isalnum(unit)) {
      const char16_t lower = static_cast<char16_t>(u_tolower(unit));
      key.append(&lower, 1);
    }
  }
  return key;
}

// Removes at most one line end, the line feed before the carriage return: "a\r\n" gives "a", and
// "a\n\n" keeps one feed.
unicode::ustring TrimLineEnd(const unicode::ustring& text) {
  unicode::ustring::size_type end = text.size();
  if (end > 0 && text.c_str()[end - 1] == u'\n') --end;
  if (end > 0 && text.c_str()[end - 1] == u'\r') --end;
  return unicode::ustring(text.c_str(), end);
}

}  // namespace HvrUtil
