#include "ixbuild/postings.h"

#include <algorithm>
#include <tuple>

namespace vestamar::ixbuild::detail {

void SortHits(std::vector<Hit>& hits) {
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    return std::tie(a.unit, a.position, a.length) < std::tie(b.unit, b.position, b.length);
  });
}

test::Bytes PostingsWriter::Write(std::span<const Hit> hits) {
  test::PostingListShape shape;
  shape.version = version_;
  // Length, language and field; no field-name ids (a reader without a name
  // filter keeps only hits of id 0) and no places inside words.
  shape.fields[3] = shape.fields[4] = shape.fields[5] = false;
  shape.documentDeltas = true;
  shape.positionDeltas = true;
  shape.levelCounts.assign(kLevelCount, 0);
  shape.total = static_cast<std::uint32_t>(hits.size());

  std::size_t used = 0;
  std::uint32_t last[kLevelCount] = {};
  for (const Hit& hit : hits) {
    if (used == 0 || documents_[used - 1].number != hit.unit) {
      const UnitPlace& place = layout_.units[hit.unit];
      // Units come in order, so each level's unit changes only upwards.
      for (int level = 0; level < kLevelCount; ++level) {
        if (used == 0 || place.unit[level] != last[level]) ++shape.levelCounts[level];
        last[level] = place.unit[level];
      }
      if (used == documents_.size()) documents_.emplace_back();
      documents_[used].number = hit.unit;
      documents_[used].hits.clear();
      ++used;
    }
    test::PostingHit& stored = documents_[used - 1].hits.emplace_back();
    stored = {};
    stored.position = hit.position;
    stored.length = hit.length;
    stored.language = hit.language;
    stored.field = hit.field;
  }
  // A list whose hits are all outside fields stores no field: an absent
  // field reads as 0, the empty field set, and costs no width in the head.
  const auto stored = std::span(documents_).first(used);
  shape.fields[2] = std::any_of(stored.begin(), stored.end(), [](const test::PostingDocument& document) {
    return std::any_of(document.hits.begin(), document.hits.end(),
                       [](const test::PostingHit& hit) { return hit.field != 0; });
  });
  return test::writePostingList(stored, shape);
}

}  // namespace vestamar::ixbuild::detail
