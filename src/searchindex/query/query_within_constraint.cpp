/*
 * Checks that the chosen hits of neighbouring terms lie within a set distance and, where asked, in
 * a set order. The constructor turns the element's attributes into a type, a unit and a range of
 * distances, which Test then reads. Test walks the constrained positions once, keeping the hit of
 * the last term that has one and measuring the next from it through Distance. Terms that match a
 * document as a whole have no place in the text and are stepped over.
 */
#include "searchindex/query/query_within_constraint.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

#include "searchindex/query/query_constraint_attributes.h"
#include "searchindex/query/query_phrase_node.h"
#include "searchindex/query/query_result.h"

namespace SearchUtil {
namespace {

// A name's place is its value in Type, and kUnitNames and kUnitSizes follow Unit in the same way,
// so the arrays and enums must keep one order.
constexpr std::array<std::string_view, 3> kTypeNames = {"after", "before", "within"};
constexpr std::array<std::string_view, 5> kUnitNames = {"character", "word", "clause", "sentence", "paragraph"};
constexpr std::array<std::int64_t, 5> kUnitSizes = {1, 6, 30, 100, 1000};

// The index of the text among the names; `fallback` for another text or an
// absent attribute.
template <std::size_t N>
std::uint32_t PickName(const std::optional<std::string>& text, const std::array<std::string_view, N>& names,
                       std::uint32_t fallback) {
  if (!text) return fallback;
  const auto found = std::find(names.begin(), names.end(), *text);
  return found == names.end() ? fallback : static_cast<std::uint32_t>(found - names.begin());
}

bool HasHits(const CQueryResult* result) { return result != nullptr && !result->hits.empty(); }
bool MatchesWhole(const CQueryResult* result) { return result != nullptr && result->documentLevel; }

}  // namespace

CQueryWithinConstraint::CQueryWithinConstraint(CQuery* query, const XmlDom::XmlElement& element)
    : CQueryTermConstraint(query, element) {
  maximum_ = static_cast<std::int32_t>(ReadConstraintNumber(element, "max").value_or(kConstraintNumberLimit));
  const std::optional<std::uint32_t> minimum = ReadConstraintNumber(element, "min");
  // The default of 1 turns away distance 0, which overlapping hits have; with a "max" of 0 it
  // drops to 0, since a range from 1 to 0 would hold nothing. A "min" above "max" is cut down to
  // it: 9 and 5 ask for exactly 5.
  minimum_ = minimum ? std::min(static_cast<std::int32_t>(*minimum), maximum_) : (maximum_ != 0 ? 1 : 0);
  type_ = PickName(ReadConstraintText(element, "type"), kTypeNames, kWithin);
  unit_ = PickName(ReadConstraintText(element, "unit"), kUnitNames, kCharacter);
  unitSize_ = UnitSize(unit_);
}

std::int64_t CQueryWithinConstraint::UnitSize(std::uint32_t unit) {
  return unit < kUnitSizes.size() ? kUnitSizes[unit] : 1;
}

std::int64_t CQueryWithinConstraint::Distance(const CQueryHit& previous, const CQueryHit& current,
                                              std::uint32_t unit) {
  const std::int64_t d = std::int64_t{current.position} - std::int64_t{previous.position};
  // The length of whichever starts first; the current one on a tie.
  const std::int64_t e = d > 0 ? previous.length : current.length;
  if (unit == kWord) {
    const std::int64_t apart = d < 0 ? -d : d;
    if (apart < e) return 0;  // they overlap
    // Adding 1 puts touching hits 1 apart: a hit at 10 of length 5 and one at 16 give 6 - 5 + 1 =
    // 2. Beyond the phrase default, a gap of 14 counts as 14 / 6 + 1 = 3 words.
    const std::int64_t gap = apart - e + 1;
    const std::int64_t words = gap <= CQueryPhraseNode::kDefaultGap ? 1 : gap / kUnitSizes[kWord] + 1;
    return d < 0 ? -words : words;
  }
  const std::int64_t size = UnitSize(unit);
  // The clamp keeps overlapping hits at 0 instead of letting the sign flip. Division rounds
  // towards zero both ways, so a gap of 250 is 2 sentences forward and -2 backward.
  if (d > 0) return std::max<std::int64_t>((d - e + 1) / size, 0);
  if (d < 0) return std::min<std::int64_t>((e + d - 1) / size, 0);
  return 0;
}

std::uint32_t CQueryWithinConstraint::Test(const std::vector<std::uint32_t>& combination) {
  if (positions_.empty()) return kDoesNotApply;
  std::size_t k = 0;
  // Finds the first term with hits to measure from. A term with neither hits nor a whole match
  // fails the constraint; if there are only whole matches, there is no distance to test.
  while (!HasHits(ResultAt(positions_[k]))) {
    if (!MatchesWhole(ResultAt(positions_[k]))) return kFails;
    if (k + 1 == positions_.size()) return kDoesNotApply;
    ++k;
  }
  const CQueryHit* previous = ChosenHit(combination, positions_[k]);
  if (previous == nullptr) return kFails;

  std::uint32_t answer = kDoesNotApply;
  for (++k; k < positions_.size(); ++k) {
    const CQueryResult* result = ResultAt(positions_[k]);
    if (!HasHits(result)) {
      if (!MatchesWhole(result)) return kFails;
      // `previous` stays as it is, so the next hit is measured across this term.
      continue;
    }
    const CQueryHit* current = ChosenHit(combination, positions_[k]);
    if (current == nullptr) return kFails;
    const std::int64_t distance = Distance(*previous, *current, unit_);
    // "within" takes either order: the reversed test follows a failed one.
    const bool forward = type_ != kAfter && InRange(distance);
    // A positive distance means the current hit follows, which "before" needs; "after" needs the
    // reverse and tests the negated distance. With a range of 1 to 5, a distance of -3 fails
    // "before" but passes "after" and "within".
    if (!forward) {
      if (type_ == kBefore || !InRange(-distance)) return kFails;
    }
    answer = kPasses;
    previous = current;
  }
  return answer;
}

}  // namespace SearchUtil
