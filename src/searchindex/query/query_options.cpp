/*
 * Read starts from the defaults and overwrites what the element names, so an object can be read
 * into again without keeping old values. Numbers go through ReadDecimal, which tells a missing
 * number from a zero.
 */
#include "searchindex/query/query_options.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "core/xml/xml_dom.h"

namespace SearchUtil {
namespace {

// A decimal integer with an optional sign after leading blanks; beyond the
// 32-bit range it saturates. No digits: nothing.
std::optional<std::int32_t> ReadDecimal(const XmlDom::XmlString& text) {
  if (text.IsNull()) return std::nullopt;
  const char* p = text.chars();
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  if (*p < '0' || *p > '9') return std::nullopt;
  std::int64_t value = 0;
  // One above the 32-bit maximum, so that -2147483648 can still be reached. Capping after each
  // digit keeps the 64-bit product from overflowing however long the text is: 99999999999 ends as
  // 2147483647. Text after the digits is ignored, so "12abc" reads as 12.
  constexpr std::int64_t kCap = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  for (; *p >= '0' && *p <= '9'; ++p) value = std::min<std::int64_t>(value * 10 + (*p - '0'), kCap);
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) value = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

}  // namespace

bool CQueryOptions::Read(const XmlDom::XmlElement& element) {
  Reset();
  if (element.IsNull()) return true;
  XmlDom::XmlElement options = element;
  // The child may be missing, so the result is tested for null again before its tag name is read.
  if (options.GetTagName() == "qel-search-query") options = element.FindChildElement("options");
  if (options.IsNull() || options.GetTagName() != "options") return true;

  termList = !options.FindChildElement("term-list").IsNull();
  wordWheel = !options.FindChildElement("word-wheel").IsNull();
  if (const XmlDom::XmlElement level = options.FindChildElement("document-level"); !level.IsNull()) {
    const XmlDom::XmlString name = level.GetAttribute("name");
    documentLevel.clear();
    if (!name.IsNull())
      documentLevel.assign_utf8(name.chars(), static_cast<unicode::ustring::size_type>(std::strlen(name.chars())));
  }
  if (const XmlDom::XmlElement scores = options.FindChildElement("scores"); !scores.IsNull()) {
    // An attribute that is missing or holds no number leaves its default.
    if (const auto low = ReadDecimal(scores.GetAttribute("min"))) minimumScore = std::max(*low, kLowestScore);
    // A min of -5 becomes 0 and a max of 20000 becomes 10000.
    if (const auto high = ReadDecimal(scores.GetAttribute("max"))) maximumScore = std::min(*high, kHighestScore);
  }
  return true;
}

}  // namespace SearchUtil
