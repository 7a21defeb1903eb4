/*
 * Reads reference texts into a type, a qualifier and two lists of values, tests whether a place
 * lies in a reference, and writes references back. The strict readers end in Parse, which cuts off
 * the name, splits the rest at the range separator and has each value checked by FromDigits.
 * ParseRange only rewrites a repeated name before calling Parse, while ParseLoosely takes its own
 * path and accepts any field. The 16-bit forms convert to UTF-8 and share the same code.
 */
#include "core/datatypes/data_type_reference.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"

namespace {

// Held in 64 bits so that the capped sums below are computed in 64 bits too.
constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();
constexpr std::string_view kEnDash = "\xE2\x80\x93";  // U+2013 in UTF-8

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Splits the name ("bible+kjv") into the reference's type and qualifier;
// false for an empty type.
bool ReadName(std::string_view name, DataTypeReference& reference) {
  // A missing '+' leaves the qualifier unset, while "bible+" sets it to an empty text. The two
  // references compare unequal, and Name() writes the '+' back only for the second.
  const std::size_t plus = name.find('+');
  reference.type = std::string(name.substr(0, plus));
  if (plus != std::string_view::npos) reference.qualifier = std::string(name.substr(plus + 1));
  return !reference.type.empty();
}

// "64.3.16" as values; nullopt when any value breaks the rule.
std::optional<std::vector<DataTypeReferenceValue>> ReadValues(std::string_view text) {
  std::vector<DataTypeReferenceValue> values;
  for (;;) {
    // Turning npos into the text's size lets the last value take the same path as the others.
    // After a trailing '.', as in "64.", one more round sees an empty text, which FromDigits
    // refuses.
    const std::size_t dot = std::min(text.find('.'), text.size());
    std::optional<DataTypeReferenceValue> value = DataTypeReferenceValue::FromDigits(text.substr(0, dot));
    if (!value) return std::nullopt;
    values.push_back(std::move(*value));
    if (dot == text.size()) return values;
    text.remove_prefix(dot + 1);
  }
}

// Where the end of a range starts in `values` and how long its separator is.
std::pair<std::size_t, std::size_t> FindRangeSeparator(std::string_view values) {
  const std::size_t dash = values.find('-');
  const std::size_t enDash = values.find(kEnDash);
  // npos is the largest size, so this picks whichever separator comes first, and a lone U+2013
  // also wins. With neither present the result is {npos, 1}: callers must test the position before
  // adding the size to it.
  if (enDash < dash) return {enDash, kEnDash.size()};
  return {dash, 1};
}

// A field as atoi reads it, saturating at the 32-bit range.
int32_t LeadingInteger(std::string_view field) {
  std::size_t at = 0;
  while (at < field.size() && IsBlank(field[at])) ++at;
  bool negative = false;
  if (at < field.size() && (field[at] == '+' || field[at] == '-')) negative = field[at++] == '-';
  int64_t value = 0;
  // Capping after every digit keeps a field of any length from overflowing: the value is at most
  // 2147483647 before a step, and ten times that plus 9 still fits 64 bits. For " -12x" the blank
  // and sign are already passed, 12 is read, and the 'x' ends the loop, giving -12.
  for (; at < field.size() && IsDigit(field[at]); ++at) value = std::min(value * 10 + (field[at] - '0'), kLargest);
  return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace

DataTypeReferenceValue DataTypeReferenceValue::FromNumber(int32_t number) { return {std::to_string(number), number}; }

std::optional<DataTypeReferenceValue> DataTypeReferenceValue::FromDigits(std::string_view digits) {
  if (digits.empty() || digits.size() > kMaxReferenceValueDigits ||
      !std::all_of(digits.begin(), digits.end(), IsDigit)) {
    return std::nullopt;
  }
  int64_t number = 0;
  // Saturates step by step: "2147483648" reaches 214748364, then 2147483648, which is cut to
  // 2147483647. The text in `digits` stays whole, so two values beyond the range can share a
  // number and still compare unequal.
  for (const char digit : digits) number = std::min(number * 10 + (digit - '0'), kLargest);
  return DataTypeReferenceValue{std::string(digits), static_cast<int32_t>(number)};
}

std::optional<DataTypeReferenceValue> DataTypeReferenceValue::FromDigits(std::u16string_view digits) {
  // Overlong text is refused before any conversion; the byte version checks the rest.
  if (digits.size() > kMaxReferenceValueDigits) return std::nullopt;
  return FromDigits(UnicodeRangeToUTF8(digits));
}

std::optional<DataTypeReference> DataTypeReference::Parse(std::string_view utf8) {
  const std::size_t dot = utf8.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  DataTypeReference reference;
  if (!ReadName(utf8.substr(0, dot), reference)) return std::nullopt;
  std::string_view start = utf8.substr(dot + 1);
  // The separator is looked for only after the name, so a '-' inside the type or qualifier does
  // not start a range.
  const auto [separator, separatorSize] = FindRangeSeparator(start);
  if (separator != std::string_view::npos) {
    const std::string_view end = start.substr(separator + separatorSize);
    start = start.substr(0, separator);
    // An empty end leaves `reference.end` empty, which makes the result equal to the same text
    // without its separator. A second separator, as in "1-2-3", stays in the end's text and fails
    // there as a non-digit.
    if (!end.empty()) {
      std::optional<std::vector<DataTypeReferenceValue>> endValues = ReadValues(end);
      if (!endValues) return std::nullopt;
      reference.end = std::move(*endValues);
    }
  }
  std::optional<std::vector<DataTypeReferenceValue>> startValues = ReadValues(start);
  // "bible.8.4-9" passes with two start values and one end value; "bible.8-9.1" is refused.
  if (!startValues || startValues->size() < reference.end.size()) return std::nullopt;
  reference.start = std::move(*startValues);
  return reference;
}

std::optional<DataTypeReference> DataTypeReference::Parse(std::u16string_view text) {
  return Parse(UnicodeRangeToUTF8(text));
}

std::optional<DataTypeReference> DataTypeReference::ParseLoosely(std::string_view utf8) {
  const std::size_t dot = std::min(utf8.find('.'), utf8.size());
  DataTypeReference reference;
  if (!ReadName(utf8.substr(0, dot), reference)) return std::nullopt;
  // A name alone has no values, but "bible." goes on to the loop and gets one value with empty
  // digits and number 0.
  if (dot == utf8.size()) return reference;
  std::string_view rest = utf8.substr(dot + 1);
  for (;;) {
    const std::size_t next = std::min(rest.find('.'), rest.size());
    const std::string_view field = rest.substr(0, next);
    reference.start.push_back({std::string(field), LeadingInteger(field)});
    if (next == rest.size()) return reference;
    rest.remove_prefix(next + 1);
  }
}

std::optional<DataTypeReference> DataTypeReference::ParseLoosely(std::u16string_view text) {
  return ParseLoosely(UnicodeRangeToUTF8(text));
}

std::optional<DataTypeReference> DataTypeReference::ParseName(std::string_view utf8) {
  DataTypeReference reference;
  if (utf8.find('.') != std::string_view::npos || !ReadName(utf8, reference)) return std::nullopt;
  return reference;
}

std::optional<DataTypeReference> DataTypeReference::ParseRange(std::string_view utf8) {
  const std::size_t dot = utf8.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string_view name = utf8.substr(0, dot + 1);  // with its '.'
  const auto [separator, separatorSize] = FindRangeSeparator(utf8.substr(dot + 1));
  if (separator == std::string_view::npos) return Parse(utf8);
  // For "bible.40.3.13-bible.40.3.17" the dot is at 5 and the separator 7 characters after it, so
  // the end begins at 5 + 1 + 7 + 1 = 14. Dropping the six characters "bible." there leaves
  // "bible.40.3.13-40.3.17" for Parse.
  const std::size_t endAt = dot + 1 + separator + separatorSize;
  if (!utf8.substr(endAt).starts_with(name)) return Parse(utf8);
  // Without this test "bible.1-bible." would shrink to "bible.1-", which Parse accepts as plain
  // bible.1.
  if (utf8.size() == endAt + name.size()) return std::nullopt;  // a name promises values
  std::string text(utf8.substr(0, endAt));
  text += utf8.substr(endAt + name.size());
  return Parse(text);
}

bool DataTypeReference::Holds(const DataTypeReference& place) const {
  // Equality includes the digits as written, so "bible.03" does not hold "bible.3", although a
  // range treats both as 3.
  if (end.empty()) return place == *this;
  const std::size_t count = std::max({place.start.size(), start.size(), end.size()});
  // Each side's i-th value, `missing` where it has none.
  const auto at = [](const std::vector<DataTypeReferenceValue>& values, std::size_t i, int64_t missing) {
    return i < values.size() ? int64_t{values[i].number} : missing;
  };
  std::vector<int64_t> here;
  std::vector<int64_t> from;
  std::vector<int64_t> to;
  for (std::size_t i = 0; i < count; ++i) {
    here.push_back(at(place.start, i, 0));
    from.push_back(at(start, i, 0));
    to.push_back(at(end, i, std::numeric_limits<int64_t>::max()));
  }
  // Vectors compare from the first value on, which works as a tuple order because all three were
  // filled to the same length. For the range "bible.8.4-9" and the place 9.5.1, `from` is 8 4 0
  // and `to` is 9 max max, so the place lies inside; an unfilled `to` of just 9 would sort before
  // it. The filler is above any 32-bit number.
  return from <= here && here <= to;
}

DataTypeReference DataTypeReference::Named(std::string type, std::string_view qualifier) {
  DataTypeReference reference{std::move(type), std::nullopt, {}, {}};
  // An empty qualifier must stay unset, or Name() would write "bible+" instead of "bible".
  if (!qualifier.empty()) reference.qualifier = std::string(qualifier);
  return reference;
}

std::string DataTypeReference::Name() const { return qualifier ? type + '+' + *qualifier : type; }

std::string DataTypeReference::FormatValues(const std::vector<DataTypeReferenceValue>& values) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += '.';
    // Joining the digits, not the numbers, brings back leading zeros and values beyond the 32-bit
    // range unchanged.
    text += values[i].digits;
  }
  return text;
}

std::string DataTypeReference::Format() const {
  std::string text = Name();
  if (start.empty()) return text;  // only a loose reading has no values
  text += '.';
  text += FormatValues(start);
  if (!end.empty()) text.append("-").append(FormatValues(end));
  return text;
}

std::u16string DataTypeReference::FormatWide() const {
  const std::string text = Format();
  return std::u16string(UTF8ToUString(text.data(), text.size()).view());
}
