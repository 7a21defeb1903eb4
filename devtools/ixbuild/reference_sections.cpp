#include <algorithm>
#include <map>

#include "ixbuild/postings.h"
#include "ixbuild/references.h"
#include "ixbuild/sections.h"
#include "ixbuild/text_form.h"
#include "support/datatype_index_writer.h"

namespace vestamar::ixbuild::detail {

test::Bytes DataTypeIndexRecord(const Layout& layout, const BuildOptions& options, const DataTypeSpec& type,
                                const std::vector<ReferenceEntry>& references) {
  test::DatatypeIndexContent content;
  content.rangeTree = type.kind == DataTypeIndexKind::kRanges;
  content.header.signature = content.rangeTree ? "1R" : "1P";
  content.header.flags = static_cast<std::uint32_t>(options.termFormat);
  content.header.options = 0x0E;
  content.header.name = Utf8(type.storedName());
  content.dataType = type.name;
  content.fanOut = kTreeFanOut;
  PostingsWriter postings(layout, options.version);
  for (const ReferenceEntry& entry : references) {
    test::DatatypeIndexEntry& stored = content.entries.emplace_back();
    stored.key = entry.key;
    stored.end = entry.endRank;
    stored.postings = postings.Write(entry.hits);
  }
  return test::datatypeIndexRecord(content);
}

test::Bytes NavigationIndexRecord(const Corpus& corpus, const BuildOptions& options,
                                  const std::vector<std::vector<ReferenceEntry>>& references) {
  test::NavigationIndexContent content;
  content.header.flags = static_cast<std::uint32_t>(options.termFormat);
  content.fanOut = kTreeFanOut;
  for (std::size_t t = 0; t < corpus.dataTypes.size(); ++t) {
    if (!corpus.dataTypes[t].navigation) continue;
    test::NavigationDataType& stored = content.dataTypes.emplace_back();
    stored.name = corpus.dataTypes[t].name;
    std::map<ArticleRange, std::vector<std::u16string>> spans;
    for (const ReferenceEntry& entry : references[t]) {
      test::NavigationReference& reference = stored.references.emplace_back();
      reference.key = entry.key;
      reference.end = entry.endRank;
      for (const ArticleRange& range : entry.ranges) {
        reference.range.insert(reference.range.end(), range.begin(), range.end());
        spans[range].push_back(entry.key);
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
