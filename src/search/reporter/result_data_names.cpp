/*
 * Turns a requested data name into a kind and an optional parameter by comparing it with a
 * constant table, first as a whole name and then by its prefix.
 */
#include "search/reporter/result_data_names.h"

namespace KardoRes::reporter {
namespace {

struct NameEntry {
  std::u16string_view whole;
  std::u16string_view prefix;  // empty when the name takes no parameter
  DataKind kind;
};

constexpr NameEntry kDataNames[] = {
    {u"article", u"", DataKind::kArticle},
    {u"score", u"", DataKind::kScore},
    {u"title", u"title:", DataKind::kTitle},
    {u"reference", u"reference:", DataKind::kReference},
    {u"hit-count", u"", DataKind::kHitCount},
    {u"hits", u"hits:", DataKind::kHits},
    {u"term-ids", u"term-ids:", DataKind::kTermIds},
};

}  // namespace

DataItem ParseDataName(std::u16string_view name) {
  DataItem item;
  for (const NameEntry& entry : kDataNames) {
    if (name == entry.whole) {
      item.kind = entry.kind;
      return item;
    }
    if (!entry.prefix.empty() && name.substr(0, entry.prefix.size()) == entry.prefix) {
      item.kind = entry.kind;
      // For "hits:0-9" the parameter is "0-9". For "hits:" it is empty but hasParameter is still
      // true, which tells it from plain "hits".
      const std::u16string_view rest = name.substr(entry.prefix.size());
      item.parameter = unicode::ustring(rest.data(), static_cast<unicode::ustring::size_type>(rest.size()));
      item.hasParameter = true;
      return item;
    }
  }
  return item;
}

}  // namespace KardoRes::reporter
