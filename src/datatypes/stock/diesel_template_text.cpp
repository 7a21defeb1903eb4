/*
 * Cuts references and render outputs into pieces and joins them again for ranges. Splitting works
 * on views into the caller's text, so that text must outlive the results, while the joining
 * functions build new strings. JoinRange works on references, before rendering; MarkedText and
 * RangeText work on rendered output and both rest on MarkedSegments.
 */
#include "datatypes/stock/diesel_template_text.h"

#include <algorithm>
#include <cstddef>

namespace DataTypeStockImpl {

namespace {

// Everything behind the first '.'; empty without one.
std::u16string_view FieldsOf(std::u16string_view reference) {
  const size_t dot = reference.find(u'.');
  return dot == std::u16string_view::npos ? std::u16string_view() : reference.substr(dot + 1);
}

// A missing segment reads as an empty one, so RangeText can compare lists of different lengths
// without a bounds check of its own.
std::u16string_view SegmentAt(const std::vector<std::u16string_view>& segments, size_t index) {
  return index < segments.size() ? segments[index] : std::u16string_view();
}

}  // namespace

std::u16string_view SubTypeOf(std::u16string_view nameOrReference) {
  const size_t plus = nameOrReference.find(u'+');
  if (plus == std::u16string_view::npos) return {};
  const size_t dot = nameOrReference.find(u'.');
  if (dot != std::u16string_view::npos && dot < plus) return {};
  // For "name+sub.1" the '+' is at 4 and the '.' at 8, so three units from 5 on are taken: "sub".
  const size_t end = dot == std::u16string_view::npos ? nameOrReference.size() : dot;
  return nameOrReference.substr(plus + 1, end - plus - 1);
}

std::vector<std::u16string_view> SplitFields(std::u16string_view part) {
  std::vector<std::u16string_view> fields;
  size_t start = 0;
  // Stopping once start reaches the size is what drops an empty last piece: "1..2." gives "1", ""
  // and "2".
  while (start < part.size()) {
    const size_t dot = part.find(u'.', start);
    if (dot == std::u16string_view::npos) {
      fields.push_back(part.substr(start));
      break;
    }
    fields.push_back(part.substr(start, dot - start));
    start = dot + 1;
  }
  return fields;
}

ReferenceParts SplitReference(std::u16string_view reference) {
  const size_t dot = reference.find(u'.');
  if (dot == std::u16string_view::npos) return {};
  const std::u16string_view rest = reference.substr(dot + 1);
  const size_t dash = rest.find(u'-');
  if (dash == std::u16string_view::npos) return {rest, {}};
  // Only the first '-' splits, so a later one stays in the end part: "n.1-2-3" gives "1" and
  // "2-3".
  return {rest.substr(0, dash), rest.substr(dash + 1)};
}

unicode::ustring JoinRange(std::u16string_view start, std::u16string_view end) {
  const std::vector<std::u16string_view> startFields = SplitFields(FieldsOf(start));
  const std::u16string_view endText = FieldsOf(end);
  // The loop below adds this count to its index instead of subtracting it from the start's size,
  // so an end with more fields than the start copies nothing and no unsigned value wraps.
  // "b.1.2.3" and "b.9" give "b.1.2.3-1.2.9".
  const size_t endCount = SplitFields(endText).size();

  unicode::ustring joined;
  joined.append(start);
  if (endCount == 0) return joined;
  joined.push_back(u'-');
  // The leading fields the end leaves out, taken from the start.
  for (size_t i = 0; i + endCount < startFields.size(); ++i) {
    joined.append(startFields[i]);
    joined.push_back(u'.');
  }
  joined.append(endText);
  return joined;
}

std::vector<std::u16string_view> MarkedSegments(std::u16string_view text, char16_t marker) {
  std::vector<std::u16string_view> segments;
  // Skipping a leading marker avoids an empty first segment: "^3^:^16^" gives "3", ":" and "16".
  size_t position = !text.empty() && text.front() == marker ? 1 : 0;
  for (;;) {
    const size_t next = text.find(marker, position);
    if (next == std::u16string_view::npos) break;
    segments.push_back(text.substr(position, next - position));
    position = next + 1;
  }
  return segments;
}

unicode::ustring MarkedText(std::u16string_view text, char16_t marker) {
  unicode::ustring shown;
  for (const std::u16string_view segment : MarkedSegments(text, marker)) shown.append(segment);
  return shown;
}

unicode::ustring RangeText(std::u16string_view start, std::u16string_view end, char16_t marker) {
  const std::vector<std::u16string_view> startSegments = MarkedSegments(start, marker);
  const std::vector<std::u16string_view> endSegments = MarkedSegments(end, marker);

  unicode::ustring shown;
  for (const std::u16string_view segment : startSegments) shown.append(segment);
  shown.push_back(u'-');

  // The longer length bounds the search, so it ends even when both sides agree. For "^3^:^16^" and
  // "^3^:^18^" the first difference is at index 2, which gives "3:16-18".
  const size_t count = std::max(startSegments.size(), endSegments.size());
  size_t firstDifference = 0;
  while (firstDifference < count &&
         SegmentAt(startSegments, firstDifference) == SegmentAt(endSegments, firstDifference)) {
    ++firstDifference;
  }
  for (size_t i = firstDifference; i < endSegments.size(); ++i) shown.append(endSegments[i]);
  return shown;
}

}  // namespace DataTypeStockImpl
