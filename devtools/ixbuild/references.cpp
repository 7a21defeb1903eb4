#include "ixbuild/references.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "ixbuild/builder.h"
#include "ixbuild/postings.h"
#include "ixbuild/text_form.h"

namespace vestamar::ixbuild::detail {
namespace {

// The hits of a reference span: one in each unit the span shares text with,
// clipped to the unit; an empty span gives an empty hit in its unit.
void AddHits(const Corpus& corpus, const Layout& layout, std::size_t a, const ReferenceSpan& reference,
             std::uint32_t field, std::vector<Hit>& hits) {
  const Article& article = corpus.articles[a];
  const auto [first, last] = UnitsTouching(article, reference.span);
  for (std::size_t u = first; u < last; ++u) {
    const TextSpan& unit = article.units[u].span;
    const std::uint32_t from = std::max(reference.span.start, unit.start);
    const std::uint32_t to = std::min(reference.span.end(), unit.end());
    if (from < to || reference.span.length == 0)
      hits.push_back({layout.firstUnit[a] + static_cast<std::uint32_t>(u), from - unit.start, to - from,
                      layout.articleLanguage[a], field});
  }
}

// Keys of a data type with an order of its own: sorted by it, each its own
// end (a points tree keeps no spans).
std::vector<ReferenceEntry> OrderedCodes(std::unordered_map<std::u16string_view, ReferenceEntry>& byText,
                                         const DataTypeSpec& type) {
  if (type.kind != DataTypeIndexKind::kPoints)
    throw BuildError("data type \"" + Utf8(type.name) + "\" orders its own keys but is no points index");
  std::vector<ReferenceEntry> entries;
  entries.reserve(byText.size());
  for (auto& [text, entry] : byText) {
    SortHits(entry.hits);
    entries.push_back(std::move(entry));
  }
  const auto before = [&](const ReferenceEntry& a, const ReferenceEntry& b) { return type.keyBefore(a.key, b.key); };
  std::sort(entries.begin(), entries.end(), before);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0 && !before(entries[i - 1], entries[i]))
      throw BuildError("references \"" + Utf8(entries[i - 1].reference) + "\" and \"" + Utf8(entries[i].reference) +
                       "\" are not ordered apart");
    entries[i].endRank = i;
  }
  return entries;
}

// Sorts one data type's references, checks them and ranks their ends.
std::vector<ReferenceEntry> Ordered(std::unordered_map<std::u16string_view, ReferenceEntry>& byText,
                                    const DataTypeSpec& type) {
  if (type.keyBefore) return OrderedCodes(byText, type);
  std::vector<ReferenceEntry> entries;
  entries.reserve(byText.size());
  for (auto& [text, entry] : byText) {
    auto span = test::ParseDottedReference(text);
    if (!span) throw BuildError("reference \"" + Utf8(text) + "\" is not a dotted reference such as bible.1.2.3");
    entry.span = std::move(*span);
    SortHits(entry.hits);
    entries.push_back(std::move(entry));
  }
  // Each reference is read once, into keys that relate as the references do.
  std::sort(entries.begin(), entries.end(), [](const ReferenceEntry& a, const ReferenceEntry& b) {
    return std::tie(a.span.start, a.span.end) < std::tie(b.span.start, b.span.end);
  });
  for (std::size_t i = 1; i < entries.size(); ++i)
    if (entries[i - 1].span.start == entries[i].span.start && entries[i - 1].span.end == entries[i].span.end)
      throw BuildError("references \"" + Utf8(entries[i - 1].reference) + "\" and \"" + Utf8(entries[i].reference) +
                       "\" are the same reference");
  // A range tree keeps, per subtree, the entry that ends last: rank the ends.
  std::vector<ReferenceEntry*> byEnd;
  byEnd.reserve(entries.size());
  for (ReferenceEntry& entry : entries) byEnd.push_back(&entry);
  std::sort(byEnd.begin(), byEnd.end(), [](const auto* a, const auto* b) { return a->span.end < b->span.end; });
  std::uint64_t rank = 0;
  for (std::size_t i = 0; i < byEnd.size(); ++i) {
    if (i > 0 && byEnd[i - 1]->span.end < byEnd[i]->span.end) ++rank;
    byEnd[i]->endRank = rank;
  }
  return entries;
}

}  // namespace

std::vector<std::vector<ReferenceEntry>> CollectReferences(const Corpus& corpus, const Layout& layout) {
  std::map<std::u16string_view, std::size_t> typeNumbers;
  for (std::size_t t = 0; t < corpus.dataTypes.size(); ++t) typeNumbers.emplace(corpus.dataTypes[t].name, t);
  // Keyed by views of the corpus's own texts, which outlive the build.
  std::vector<std::unordered_map<std::u16string_view, ReferenceEntry>> byType(corpus.dataTypes.size());
  for (std::size_t a = 0; a < corpus.articles.size(); ++a) {
    const Article& article = corpus.articles[a];
    for (std::size_t r = 0; r < article.references.size(); ++r) {
      const ReferenceSpan& reference = article.references[r];
      const std::u16string_view text = reference.reference;
      const std::size_t dot = text.find(u'.');
      const std::size_t type = typeNumbers.at(text.substr(0, dot));  // the layout checked it is declared
      ReferenceEntry& entry = byType[type][text];
      if (entry.reference.empty()) {
        entry.reference = reference.reference;
        entry.key = reference.reference.substr(dot + 1);
      }
      AddHits(corpus, layout, a, reference, layout.referenceFields[a][r], entry.hits);
      if (corpus.dataTypes[type].navigation) {
        const auto at = static_cast<std::uint32_t>(a);
        entry.ranges.insert({at, reference.span.start, at, reference.span.end()});
      }
    }
  }
  std::vector<std::vector<ReferenceEntry>> references;
  for (std::size_t t = 0; t < byType.size(); ++t) references.push_back(Ordered(byType[t], corpus.dataTypes[t]));
  return references;
}

}  // namespace vestamar::ixbuild::detail
