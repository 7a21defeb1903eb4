#include "ixbuild/postings.h"

#include <algorithm>
#include <tuple>

#include "support/posting_list_writer.h"

namespace vestamar::ixbuild::detail {

void SortHits(std::vector<Hit>& hits) {
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    return std::tie(a.unit, a.position, a.length) < std::tie(b.unit, b.position, b.length);
  });
}

test::Bytes PostingsOf(const std::vector<Hit>& hits, const Layout& layout, std::uint16_t version) {
  test::PostingListShape shape;
  shape.version = version;
  // Length, language and field; no field-name ids (a reader without a name
  // filter keeps only hits of id 0) and no places inside words.
  shape.fields[3] = shape.fields[4] = shape.fields[5] = false;
  shape.documentDeltas = true;
  shape.positionDeltas = true;
  shape.levelCounts.assign(kLevelCount, 0);
  shape.total = static_cast<std::uint32_t>(hits.size());

  std::vector<test::PostingDocument> documents;
  std::uint32_t last[kLevelCount];
  for (const Hit& hit : hits) {
    if (documents.empty() || documents.back().number != hit.unit) {
      const UnitPlace& place = layout.units[hit.unit];
      // Units come in order, so each level's unit changes only upwards.
      for (int level = 0; level < kLevelCount; ++level) {
        if (documents.empty() || place.unit[level] != last[level]) ++shape.levelCounts[level];
        last[level] = place.unit[level];
      }
      documents.push_back({hit.unit, {}});
    }
    test::PostingHit stored;
    stored.position = hit.position;
    stored.length = hit.length;
    stored.language = hit.language;
    stored.field = hit.field;
    documents.back().hits.push_back(stored);
  }
  return test::writePostingList(documents, shape);
}

}  // namespace vestamar::ixbuild::detail
