// A window range's moves by reference units: the window steps from book to
// book, chapter to chapter and verse to verse. Only reference units and the
// operations by count, to the last and to the first are taken. A resource
// without a search index steps through its reference navigation, within
// the span its scheme covers; a stock-indexed one asks the library range.
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "core/interfaces/resource_text_range.h"
#include "core/log/log.h"
#include "resource/names/text_units.h"
#include "resource/navigation/reference_navigator.h"
#include "resource/stock/stock_data_types.h"
#include "resource/textrange/text_range_units.h"
#include "reswindow/textrange/window_text_range.h"

namespace {

using KardoRes::SchemeEntry;
using KardoRes::SchemeList;
using KardoRes::range_units::Place;

constexpr const char* kFacility = "TextRange";

struct Step {
  std::int32_t moved = 0;
  std::optional<Place> target;
};

Place StartPlace(const SchemeEntry& entry) { return {entry.startArticle, entry.startOffset}; }

// Moves `count` references from `from` through the navigation, at `level`
// (-1: no level).
Step StepReferences(KardoRes::CReferenceNavigator& navigation, const SchemeEntry& scheme, Place from,
                    std::int32_t count, std::int32_t level) {
  using KardoRes::range_units::EndOf;
  using KardoRes::range_units::StartOf;
  const std::int32_t fields = scheme.reference.GetFieldCount();
  const int depth = level < 0 ? 0 : level;
  const Place first = StartOf(scheme);
  const Place last = EndOf(scheme);
  Step step;
  SchemeList list;
  std::int32_t index = -1;
  const auto at = [&](const Place& place) {
    return navigation.GetReferenceAtPosition(static_cast<std::int32_t>(place.article),
                                             static_cast<std::int32_t>(place.offset), scheme.reference, list, index) &&
           index >= 0 && static_cast<std::size_t>(index) < list.size();
  };

  if (from < first) {
    if (count < 0) return step;
    // Forward from before the span lands on its start first.
    step.moved = 1;
    step.target = first;
    --count;
    if (count == 0 || !at(first)) return step;
  } else if (last < from) {
    if (count > 0 || !at(last)) return step;
    if ((count == -1 && level <= 0) || level == fields) {
      step.moved = 1;
      step.target = StartPlace(list[static_cast<std::size_t>(index)]);
      ++count;
      if (count == 0) return step;
    }
  } else if (!at(from)) {
    return step;
  }

  int found = 0;
  if (count > 0) {
    if (from == last) return step;
    navigation.GetNextReference(list, index, depth, false, count, found);
  } else if (count < 0) {
    if (from == first) return step;
    bool includeCurrent = from != StartPlace(list[static_cast<std::size_t>(index)]);
    if (!includeCurrent && level > 0 && level < fields) {
      // At a reference's start inside a coarser unit: the unit's own start
      // is the first step back.
      SchemeList unitList = list;
      std::int32_t unitIndex = index;
      int ignored = 0;
      navigation.GetPreviousReference(unitList, unitIndex, depth, true, 1, ignored);
      if (unitIndex >= 0 && static_cast<std::size_t>(unitIndex) < unitList.size())
        includeCurrent = from != StartPlace(unitList[static_cast<std::size_t>(unitIndex)]);
    }
    navigation.GetPreviousReference(list, index, depth, includeCurrent, -count, found);
    if (found > 0 && level > 0 && level < fields) {
      // Land on the first reference of the unit reached.
      int ignored = 0;
      navigation.GetPreviousReference(list, index, depth, true, 1, ignored);
    }
  }
  if (found > 0 && index >= 0 && static_cast<std::size_t>(index) < list.size()) {
    step.moved += found;
    step.target = StartPlace(list[static_cast<std::size_t>(index)]);
  }
  return step;
}

// The start of the data type's first reference, or of its last unit at the
// unit's level (the last reference itself without a coarser level), as a
// linear position; none when the resource has no such references or the
// place lies outside the range's bounds.
std::optional<std::int64_t> StockBoundUnit(KardoRes::CKardoResourceTextRange& range, const ResUtil::TextUnit& unit,
                                           bool toFirst) {
  ResUtil::CStockDataTypes* stock = range.GetStockDataTypes();
  if (stock == nullptr) return std::nullopt;
  SearchUtil::CArticleOffsetRange first;
  SearchUtil::CArticleOffsetRange last;
  if (!stock->GetDataTypeSpan(unit.name, first, last)) return std::nullopt;
  SearchUtil::CArticleOffsetRange found = first;
  if (!toFirst && !stock->GetReferenceRange(last, unit.name, unit.argument, found)) found = last;
  const std::int64_t target = std::int64_t{range.ArticleStart(found.StartArticle())} + found.StartOffset();
  if (target < range.GetLowerBound().m_nLinear || target > range.GetUpperBound().m_nLinear) return std::nullopt;
  return target;
}

}  // namespace

HRESULT WindowTextRange::Move(bool start, const char16_t* unit, std::int32_t operation, std::int32_t count,
                                      std::int32_t* moved) {
  if (moved != nullptr) *moved = 0;
  ResUtil::TextUnit parsed;
  if (unit == nullptr || !ResUtil::ParseIndexType(unit, parsed) || parsed.kind != ResUtil::kUnitReference)
    return E_INVALIDARG;
  if (operation != kTextRangeMoveByCount && operation != kTextRangeMoveToLast && operation != kTextRangeMoveToFirst)
    return E_INVALIDARG;
  const Endpoint endpoint = start ? range_.GetStart() : range_.GetEnd();
  if (!endpoint.IsSet()) return S_OK;

  std::int32_t crossed = 0;
  if (range_.HasStockIndex()) {
    // The stock data types find the places: the library range moves by
    // count; first and last are the data type's first and last units.
    if (operation == kTextRangeMoveByCount) {
      const Endpoint otherEnd = start ? range_.GetEnd() : range_.GetStart();
      const HRESULT result =
          range_.Move(start ? kTextRangeStart : kTextRangeStart + 1, unit, operation, count, &crossed);
      if (result != S_OK) return result;
      // Past the last unit the stock walk counts one more step, onto the end
      // of the last reference: no unit starts there, so that step is not a
      // move. The steps before it land on the last unit.
      const Endpoint& reached = start ? range_.GetStart() : range_.GetEnd();
      ResUtil::CStockDataTypes* stock = range_.GetStockDataTypes();
      if (count > 0 && crossed > 0 && stock != nullptr &&
          stock->IsPastLastReference(
              SearchUtil::CArticleOffsetRange(reached.m_nArticle, static_cast<std::uint32_t>(reached.m_nOffset), 0),
              parsed.name)) {
        if (start) {
          range_.SetStartEndpoint(endpoint);
          range_.SetEndEndpoint(otherEnd);
        } else {
          range_.SetEndEndpoint(endpoint);
          range_.SetStartEndpoint(otherEnd);
        }
        const std::int32_t before = crossed - 1;
        crossed = 0;
        if (before > 0) {
          const HRESULT again =
              range_.Move(start ? kTextRangeStart : kTextRangeStart + 1, unit, operation, before, &crossed);
          if (again != S_OK) return again;
        }
      }
      if (moved != nullptr) *moved = crossed;
      return S_OK;
    }
    if (const std::optional<std::int64_t> target =
            StockBoundUnit(range_, parsed, operation == kTextRangeMoveToFirst)) {
      crossed = 1;
      const auto linear = static_cast<std::int32_t>(std::clamp<std::int64_t>(*target, 0, INT32_MAX));
      if (start)
        range_.SetStart(linear, -1);
      else
        range_.SetEnd(linear, -1);
    }
  } else if (KardoRes::CReferenceNavigator* navigation = range_.GetReferenceNavigation()) {
    if (const std::optional<SchemeEntry> scheme = KardoRes::range_units::FindSchemeRecord(*navigation, parsed.name)) {
      const std::int32_t fields = scheme->reference.GetFieldCount();
      const std::int32_t level = KardoRes::range_units::ReferenceLevel(parsed.argument, fields);
      Step step;
      if (operation == kTextRangeMoveByCount) {
        step = count != 0 ? StepReferences(*navigation, *scheme, KardoRes::range_units::PlaceOf(endpoint), count, level)
                          : Step{};
      } else {
        const bool toFirst = operation == kTextRangeMoveToFirst;
        const Endpoint& bound = toFirst ? range_.GetLowerBound() : range_.GetUpperBound();
        step = StepReferences(*navigation, *scheme, KardoRes::range_units::PlaceOf(bound), toFirst ? 1 : -1,
                              toFirst ? 0 : level);
      }
      crossed = step.moved;
      if (step.target && crossed != 0 && (operation == kTextRangeMoveByCount || crossed == 1)) {
        const std::int64_t linear =
            std::int64_t{range_.ArticleStart(static_cast<std::uint32_t>(step.target->article))} + step.target->offset;
        const auto target = static_cast<std::int32_t>(std::clamp<std::int64_t>(linear, 0, INT32_MAX));
        if (start)
          range_.SetStart(target, -1);
        else
          range_.SetEnd(target, -1);
      }
    }
  }

  // A first or last unit is exactly one step away; anything else is a place
  // the steps did not find, and the range stays where it was.
  if (operation != kTextRangeMoveByCount && crossed != 1) {
    if (LogLevelEnabled(kLogWarning)) {
      LogMessage(kLogWarning, kFacility, "Move to the %s unit crossed %d units; not moved",
                 operation == kTextRangeMoveToFirst ? "first" : "last", static_cast<int>(crossed));
    }
    crossed = 0;
  }
  if (moved != nullptr) *moved = crossed;
  return S_OK;
}
