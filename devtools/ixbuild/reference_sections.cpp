#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "core/interfaces/datatypes.h"
#include "ixbuild/postings.h"
#include "ixbuild/sections.h"
#include "ixbuild/text_form.h"
#include "support/data_type_manager_double.h"
#include "support/datatype_index_writer.h"

namespace vestamar::ixbuild::detail {
namespace {

using ArticleRange = std::array<std::uint32_t, 4>;  // start article, start offset, end article, end offset

struct ReferenceEntry {
  std::u16string reference;  // whole, "bible.1.1.1"
  std::vector<Hit> hits;
  std::set<ArticleRange> ranges;
  std::uint64_t endRank = 0;
};

// References are ordered as the readers order them, through the dotted
// comparison of the data type manager the tools and tests use: a sorts
// before b when it starts before b, or starts with b and ends before it.
std::uint32_t Relations(const std::u16string& a, const std::u16string& b) {
  return test::CompareDottedReferences(a.c_str(), b.c_str());
}

bool SortsBefore(const std::u16string& a, const std::u16string& b) {
  const std::uint32_t r = Relations(a, b);
  return (r & dtCompareStartsBefore) != 0 || ((r & dtCompareStartsEqual) != 0 && (r & dtCompareEndsBefore) != 0);
}

// The hits of a reference span: one in each unit the span shares text with,
// clipped to the unit; an empty span gives an empty hit in its unit.
void AddHits(const Corpus& corpus, const Layout& layout, std::size_t a, const ReferenceSpan& reference,
             std::uint32_t field, std::vector<Hit>& hits) {
  const Article& article = corpus.articles[a];
  for (std::size_t u = 0; u < article.units.size(); ++u) {
    const TextSpan& unit = article.units[u].span;
    const std::uint32_t from = std::max(reference.span.start, unit.start);
    const std::uint32_t to = std::min(reference.span.end(), unit.end());
    const bool touches = reference.span.length == 0
                             ? reference.span.start >= unit.start && reference.span.start < unit.end()
                             : from < to;
    if (touches)
      hits.push_back({layout.firstUnit[a] + static_cast<std::uint32_t>(u), from - unit.start, to - from,
                      layout.articleLanguage[a], field});
  }
}

// Every reference of the data type, in the readers' order, with its hits
// and the article ranges it covers. Throws for references the comparison
// cannot read or cannot tell apart.
std::vector<ReferenceEntry> CollectReferences(const Corpus& corpus, const Layout& layout, const std::u16string& type) {
  std::map<std::u16string, ReferenceEntry> byText;
  for (std::size_t a = 0; a < corpus.articles.size(); ++a) {
    const Article& article = corpus.articles[a];
    for (std::size_t r = 0; r < article.references.size(); ++r) {
      const ReferenceSpan& reference = article.references[r];
      if (reference.reference.compare(0, type.size(), type) != 0 || reference.reference.size() <= type.size() ||
          reference.reference[type.size()] != u'.')
        continue;
      ReferenceEntry& entry = byText[reference.reference];
      entry.reference = reference.reference;
      AddHits(corpus, layout, a, reference, layout.referenceFields[a][r], entry.hits);
      const auto at = static_cast<std::uint32_t>(a);
      entry.ranges.insert({at, reference.span.start, at, reference.span.end()});
    }
  }
  std::vector<ReferenceEntry> entries;
  for (auto& [text, entry] : byText) {
    if ((Relations(text, text) & dtCompareEqual) == 0)
      throw BuildError("reference \"" + Utf8(text) + "\" is not a dotted reference such as bible.1.2.3");
    SortHits(entry.hits);
    entries.push_back(std::move(entry));
  }
  std::sort(entries.begin(), entries.end(),
            [](const ReferenceEntry& a, const ReferenceEntry& b) { return SortsBefore(a.reference, b.reference); });
  for (std::size_t i = 1; i < entries.size(); ++i)
    if ((Relations(entries[i - 1].reference, entries[i].reference) & dtCompareEqual) != 0)
      throw BuildError("references \"" + Utf8(entries[i - 1].reference) + "\" and \"" + Utf8(entries[i].reference) +
                       "\" are the same reference");
  // A range tree keeps, per subtree, the entry that ends last: rank the ends.
  std::vector<std::size_t> byEnd(entries.size());
  for (std::size_t i = 0; i < byEnd.size(); ++i) byEnd[i] = i;
  auto endsBefore = [&](std::size_t a, std::size_t b) {
    return (Relations(entries[a].reference, entries[b].reference) & dtCompareEndsBefore) != 0;
  };
  std::stable_sort(byEnd.begin(), byEnd.end(), endsBefore);
  std::uint64_t rank = 0;
  for (std::size_t i = 0; i < byEnd.size(); ++i) {
    if (i > 0 && endsBefore(byEnd[i - 1], byEnd[i])) ++rank;
    entries[byEnd[i]].endRank = rank;
  }
  return entries;
}

std::u16string KeyOf(const std::u16string& reference, const std::u16string& type) {
  return reference.substr(type.size() + 1);
}

}  // namespace

test::Bytes DataTypeIndexRecord(const Corpus& corpus, const Layout& layout, const BuildOptions& options,
                                const DataTypeSpec& type) {
  test::DatatypeIndexContent content;
  content.rangeTree = type.kind == DataTypeIndexKind::kRanges;
  content.header.signature = content.rangeTree ? "1R" : "1P";
  content.header.flags = static_cast<std::uint32_t>(options.termFormat);
  content.header.options = 0x0E;
  content.header.name = Utf8(type.name);
  content.dataType = type.name;
  content.fanOut = 64;
  content.shape.version = options.version;
  for (ReferenceEntry& entry : CollectReferences(corpus, layout, type.name)) {
    test::DatatypeIndexEntry stored;
    stored.key = KeyOf(entry.reference, type.name);
    stored.end = entry.endRank;
    stored.postings = PostingsOf(entry.hits, layout, options.version);
    content.entries.push_back(std::move(stored));
  }
  return test::datatypeIndexRecord(content);
}

test::Bytes NavigationIndexRecord(const Corpus& corpus, const Layout& layout, const BuildOptions& options) {
  test::NavigationIndexContent content;
  content.header.flags = static_cast<std::uint32_t>(options.termFormat);
  content.fanOut = 32;
  for (const DataTypeSpec& type : corpus.dataTypes) {
    if (!type.navigation) continue;
    test::NavigationDataType& stored = content.dataTypes.emplace_back();
    stored.name = type.name;
    std::map<ArticleRange, std::vector<std::u16string>> spans;
    for (const ReferenceEntry& entry : CollectReferences(corpus, layout, type.name)) {
      test::NavigationReference& reference = stored.references.emplace_back();
      reference.key = KeyOf(entry.reference, type.name);
      reference.end = entry.endRank;
      for (const ArticleRange& range : entry.ranges) {
        reference.range.insert(reference.range.end(), range.begin(), range.end());
        spans[range].push_back(reference.key);
      }
    }
    for (auto& [range, keys] : spans) {
      test::NavigationSpan& span = stored.spans.emplace_back();
      std::copy(range.begin(), range.end(), span.range);
      span.references = std::move(keys);
    }
  }
  return test::navigationIndexRecord(content);
}

}  // namespace vestamar::ixbuild::detail
