// Where one end of a text range lies relative to the units of a kind: at a
// unit's start or end, on a boundary between two, inside one, in none,
// before the first or after the last.
#include <cstdint>

#include "core/com/method_frame.h"
#include "core/interfaces/resource_text_range.h"
#include "resource/names/text_units.h"
#include "resource/stock/stock_data_types.h"
#include "resource/textrange/text_range_units.h"

namespace KardoRes {

using namespace range_units;

namespace {

// Only whether the count of leading marks is above zero matters, so a run of marks longer than
// this window gives the same answer.
constexpr std::int32_t kMarkWindow = 10;

// Decides from the text that follows the endpoint. If it opens with marks, the endpoint separates
// a character from its own marks and so lies inside a unit; otherwise it is a boundary. The other
// codes are never given for this kind.
std::int32_t MarkedCharacterCode(CKardoResourceTextRange& range, const Endpoint& endpoint) {
  const std::u16string text = ExactText(range, endpoint.m_nLinear, endpoint.m_nLinear + kMarkWindow);
  return LeadingMarks(text) > 0 ? kTextRangeInsideUnit : kTextRangeBetweenUnits;
}

// The start is tested before the end, so a place that is both counts as a start. For a word from 5
// to 9, position 5 gives the start code, 9 the end code and 7 the inside code.
std::int32_t WordCode(CKardoResourceTextRange& range, const Endpoint& endpoint, bool simple) {
  const WordAround word = FindWordAround(range, endpoint, simple);
  if (!word.IsWord()) return kTextRangeInNoUnit;
  if (word.place.position == word.start) return kTextRangeAtUnitStart;
  if (word.place.position == word.end) return kTextRangeAtUnitEnd;
  return kTextRangeInsideUnit;
}

// Measures against the range's bounds first, where article and offset must both reach the bound,
// and only then looks at the offset alone. With a lower bound of (3, 0) and an upper one further
// on, (3, 0) is the unit start, (4, 0) lies between two articles and (4, 12) inside one.
std::int32_t ArticleCode(const CKardoResourceTextRange& range, const Endpoint& endpoint) {
  const Endpoint& lower = range.GetLowerBound();
  const Endpoint& upper = range.GetUpperBound();
  if (endpoint.m_nArticle <= lower.m_nArticle && endpoint.m_nOffset <= lower.m_nOffset) return kTextRangeAtUnitStart;
  if (endpoint.m_nArticle >= upper.m_nArticle && endpoint.m_nOffset >= upper.m_nOffset) return kTextRangeAtUnitEnd;
  return endpoint.m_nOffset == 0 ? kTextRangeBetweenUnits : kTextRangeInsideUnit;
}

// Through the reference navigation: against the scheme's coverage first,
// then the reference at the end and, at its start, the one before it.
std::int32_t NavigationCode(const CKardoResourceTextRange& range, const Endpoint& endpoint,
                            const ResUtil::TextUnit& unit) {
  CReferenceNavigator* navigation = range.GetReferenceNavigation();
  // GetPositionInfo has already stored 0, so a missing navigation or an unknown scheme reaches its
  // caller as S_OK with position 0.
  if (navigation == nullptr) return 0;
  const std::optional<SchemeEntry> scheme = FindSchemeRecord(*navigation, unit.name);
  if (!scheme) return 0;
  const Place place = PlaceOf(endpoint);
  // These four tests settle every place outside the scheme's coverage or on its edges, so the
  // look-up below deals only with places strictly within it.
  if (place < StartOf(*scheme)) return kTextRangeBeforeFirstUnit;
  if (place == StartOf(*scheme)) return kTextRangeAtUnitStart;
  if (place > EndOf(*scheme)) return kTextRangeAfterLastUnit;
  if (place == EndOf(*scheme)) return kTextRangeAtUnitEnd;

  SchemeList list;
  std::int32_t index = -1;
  // A failed look-up and an index outside the list are treated alike. The size check must stay
  // ahead of the indexing below.
  if (!navigation->GetReferenceAtPosition(static_cast<std::int32_t>(endpoint.m_nArticle), endpoint.m_nOffset,
                                          scheme->reference, list, index) ||
      index < 0 || static_cast<std::size_t>(index) >= list.size())
    return kTextRangeInNoUnit;
  // Copied, because the step back below receives the same list for writing and may change what it
  // holds.
  const SchemeEntry current = list[static_cast<std::size_t>(index)];
  // Coverage can have gaps: with a reference from offset 0 to 40 and the next starting at 60,
  // offset 50 belongs to no unit.
  if (place < StartOf(current) || place > EndOf(current)) return kTextRangeInNoUnit;
  if (place == EndOf(current)) return kTextRangeAtUnitEnd;
  if (place != StartOf(current)) return kTextRangeInsideUnit;

  const int own = current.reference.GetValueCount();
  int steps = 0;
  navigation->GetPreviousReference(list, index, own, false, 1, steps);
  // The call moves index, so it is checked again before use. With nothing earlier, the place can
  // only be a start.
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return kTextRangeAtUnitStart;
  const SchemeEntry& previous = list[static_cast<std::size_t>(index)];
  // The walk stops on another reference unless it ran out before one.
  if (previous.reference.Compare(current.reference) == 0) return kTextRangeAtUnitStart;
  // The level says how many leading values make up the unit; a negative level means all values of
  // the current reference. Going from 3:15 to 3:16, one compared value is equal, so the place is
  // inside unit 3, while two compared values differ and make it a unit edge.
  const std::int32_t level = ReferenceLevel(unit.argument, scheme->reference.GetFieldCount());
  const int compared = level < 0 ? own : level;
  // On a unit edge, the place is between units only if the previous reference ends exactly here. A
  // gap before it makes it a plain start.
  if (previous.reference.GetScr().CompareFirst(current.reference.GetScr(), compared) != 0)
    return EndOf(previous) == place ? kTextRangeBetweenUnits : kTextRangeAtUnitStart;
  return kTextRangeInsideUnit;
}

// A range with a stock index never falls back to the navigation: without stock data types the
// answer is 0.
std::int32_t ReferenceCode(CKardoResourceTextRange& range, const Endpoint& endpoint, const ResUtil::TextUnit& unit) {
  if (!range.HasStockIndex()) return NavigationCode(range, endpoint, unit);
  ResUtil::CStockDataTypes* stock = range.GetStockDataTypes();
  if (stock == nullptr) return 0;
  const auto offset = static_cast<std::uint32_t>(endpoint.m_nOffset);
  // The same place is passed as start and end, so the relation is asked for a single point and not
  // for a stretch of text.
  return stock->GetPositionRelation({endpoint.m_nArticle, offset, endpoint.m_nArticle, offset}, unit.name,
                                    unit.argument);
}

}  // namespace

// Any value of end other than kTextRangeStart selects the range's end. Once the output pointer has
// passed its check, position is 0 on every later failure.
HRESULT CKardoResourceTextRange::GetPositionInfo(std::int32_t end, const char16_t* unitText, std::int32_t* position) {
  return MethodFrame([&]() -> HRESULT {
    if (position == nullptr) return E_FAIL;
    *position = 0;
    ResUtil::TextUnit unit;
    if (!ResUtil::ParseIndexType(unitText, unit)) return E_INVALIDARG;
    if (title_ == nullptr) return E_FAIL;
    const Endpoint endpoint = end == kTextRangeStart ? start_ : end_;
    // An endpoint that was never set has no place to compare, so this is a failure and not a "no
    // unit" answer.
    if (!endpoint.IsSet()) return E_FAIL;
    switch (unit.kind) {
      // A text position always falls between two characters, so no text is read.
      case ResUtil::kUnitCharacter:
        *position = kTextRangeBetweenUnits;
        break;
      case ResUtil::kUnitCharacterMarked:
        *position = MarkedCharacterCode(*this, endpoint);
        break;
      case ResUtil::kUnitWord:
      case ResUtil::kUnitWordSimple:
        *position = WordCode(*this, endpoint, unit.kind == ResUtil::kUnitWordSimple);
        break;
      case ResUtil::kUnitArticle:
      case ResUtil::kUnitVisualFilterArticle:
        *position = ArticleCode(*this, endpoint);
        break;
      case ResUtil::kUnitReference:
        *position = ReferenceCode(*this, endpoint, unit);
        break;
      default:
        break;  // sentences give no answer
    }
    return S_OK;
  });
}

}  // namespace KardoRes
