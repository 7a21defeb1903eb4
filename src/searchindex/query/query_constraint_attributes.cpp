/*
 * Turns the attributes of constraint elements into text, numbers and word lists.
 * ReadConstraintText does the DOM access for the others, and its distinction between an absent
 * attribute and an empty one is passed on through them, so callers can choose different defaults
 * for the two cases.
 */
#include "searchindex/query/query_constraint_attributes.h"

#include <algorithm>
#include <cstring>

#include "core/xml/xml_dom.h"

namespace SearchUtil {

std::optional<std::string> ReadConstraintText(const XmlDom::XmlElement& element, const char* name) {
  const auto* xmlName = reinterpret_cast<const XmlDom::XChar*>(name);
  if (element.IsNull() || !element.HasAttribute(xmlName)) return std::nullopt;
  const XmlDom::XmlString value = element.GetAttribute(xmlName);
  // A null value of an attribute that is present counts as empty text, not as absent.
  return value.IsNull() ? std::string() : std::string(value.chars());
}

std::optional<std::uint32_t> ReadConstraintNumber(const XmlDom::XmlElement& element, const char* name) {
  const std::optional<std::string> text = ReadConstraintText(element, name);
  if (!text) return std::nullopt;
  // 64 bits and a hold at the limit: a long run of digits never wraps.
  std::uint64_t value = 0;
  for (const char c : *text) {
    if (c < '0' || c > '9') break;
    // "12a3" gives 12. Once the limit is reached further digits leave it there, and the limit
    // times ten plus nine fits easily in 64 bits.
    value = std::min<std::uint64_t>(value * 10 + static_cast<std::uint64_t>(c - '0'), kConstraintNumberLimit);
  }
  return static_cast<std::uint32_t>(value);
}

std::optional<std::vector<std::string>> ReadConstraintWords(const XmlDom::XmlElement& element, const char* name) {
  const std::optional<std::string> text = ReadConstraintText(element, name);
  if (!text) return std::nullopt;
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start < text->size()) {
    std::size_t end = text->find(' ', start);
    if (end == std::string::npos) end = text->size();
    // Two spaces in a row make an empty piece, which is dropped. Only the space character
    // separates, so a tab stays part of its word.
    if (end > start) words.push_back(text->substr(start, end - start));
    start = end + 1;
  }
  return words;
}

std::optional<std::vector<unicode::ustring>> ReadConstraintNames(const XmlDom::XmlElement& element, const char* name) {
  const std::optional<std::vector<std::string>> words = ReadConstraintWords(element, name);
  if (!words) return std::nullopt;
  std::vector<unicode::ustring> names;
  names.reserve(words->size());
  for (const std::string& word : *words) {
    unicode::ustring converted;
    converted.assign_utf8(word.data(), static_cast<unicode::ustring::size_type>(word.size()));
    names.push_back(std::move(converted));
  }
  return names;
}

}  // namespace SearchUtil
