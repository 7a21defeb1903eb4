/*
 * Turns loose position entries into the content of both trees of a data type. Ranges are grouped
 * by value and the values sorted with the double's own comparison, which also yields the rank of
 * each by its end; the entries themselves then become the spans. A value the double cannot read is
 * dropped from the key tree but stays in its span.
 */
#include "support/navigation_entries.h"

#include <algorithm>
#include <map>

#include "support/data_type_manager_double.h"

namespace vestamar::test {

using SearchUtil::CArticleOffsetRange;

// Both trees of a data type over entries that may share a value or hold
// several; values the double cannot compare stay out of the key tree.
NavigationDataType EntriesOf(const std::u16string& name, std::vector<UnitEntry> entries) {
  const auto whole = [&](const std::u16string& value) { return name + u"." + value; };
  std::map<std::u16string, std::vector<CArticleOffsetRange>> rangesOf;
  for (const UnitEntry& entry : entries)
    for (const std::u16string& value : entry.values)
      if (ParseDottedReference(whole(value))) rangesOf[value].push_back(entry.range);
  std::vector<std::u16string> keys;
  for (const auto& [value, ranges] : rangesOf) keys.push_back(value);
  std::sort(keys.begin(), keys.end(), [&](const std::u16string& a, const std::u16string& b) {
    const std::uint32_t f = CompareDottedReferences(whole(a).c_str(), whole(b).c_str());
    // The earlier start comes first; of two values with the same start, the one that ends earlier.
    return (f & dtCompareStartsBefore) || ((f & dtCompareStartsEqual) && (f & dtCompareEndsBefore));
  });
  NavigationDataType type;
  type.name = name;
  for (const std::u16string& key : keys) {
    NavigationReference reference;
    reference.key = key;
    std::vector<CArticleOffsetRange> ranges = rangesOf[key];
    std::sort(ranges.begin(), ranges.end());
    for (const CArticleOffsetRange& r : ranges)
      reference.range.insert(reference.range.end(), {r.StartArticle(), r.StartOffset(), r.EndArticle(), r.EndOffset()});
    // Counts the values that this one ends after, which ranks it by end. Values covering 1 to 5, 2
    // to 3 and 4 to 9 add 1, 0 and 2.
    for (const std::u16string& other : keys)
      if (CompareDottedReferences(whole(key).c_str(), whole(other).c_str()) & dtCompareEndsAfter) ++reference.end;
    type.references.push_back(std::move(reference));
  }
  // `entries` is the function's own copy, so sorting it leaves the caller's order alone.
  std::sort(entries.begin(), entries.end(), [](const UnitEntry& a, const UnitEntry& b) { return a.range < b.range; });
  for (const UnitEntry& entry : entries) {
    NavigationSpan span;
    span.range[0] = entry.range.StartArticle();
    span.range[1] = entry.range.StartOffset();
    span.range[2] = entry.range.EndArticle();
    span.range[3] = entry.range.EndOffset();
    span.references = entry.values;
    type.spans.push_back(std::move(span));
  }
  return type;
}

}  // namespace vestamar::test
