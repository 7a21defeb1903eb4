// Moving one end of a text range by units: characters (alone or with their
// combining marks), words, contents entries, articles and references. Each
// unit and move kind gives a target position (or none) and a count of units
// crossed; the end moves only when both are there, and the other end
// follows when the two would cross.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "core/com/method_frame.h"
#include "core/interfaces/resource_text_range.h"
#include "core/log/log.h"
#include "indexes/article/article_index.h"
#include "layout/article/article.h"
#include "layout/article/para_list.h"
#include "resource/contents/contents_steps.h"
#include "resource/names/text_units.h"
#include "resource/stock/stock_data_types.h"
#include "resource/textrange/text_range_units.h"

namespace KardoRes {

using namespace range_units;

namespace {

// How far a window of plain text reaches around an end for its marks.
constexpr std::int32_t kMarkWindow = 10;

struct UnitMove {
  std::int64_t target = -1;  // linear position; -1 for none
  std::int32_t count = 0;
};

UnitMove Found(std::int64_t target) { return {target, 1}; }

std::int32_t ArticleNumber(const CKardoResourceTextRange& range) {
  const CArticle* article = range.GetCurrentArticle();
  return article != nullptr ? article->GetArticleNumber() : -1;
}

// Characters by count: list positions are walked list by list; entering
// the next list costs nothing, so one character forward from a list's end
// lands at position 1 of the next.
UnitMove MoveCharacters(CKardoResourceTextRange& range, const Endpoint& endpoint, std::int32_t count) {
  const ListPlace place = ResolveEndpoint(range, endpoint);
  if (place.list == nullptr) return {};
  CParaList* list = place.list;
  std::int32_t listArticle = ArticleNumber(range);
  std::int64_t position = place.position;
  const std::int64_t asked = std::llabs(static_cast<std::int64_t>(count));
  std::int64_t remaining = asked;
  if (count > 0) {
    for (;;) {
      const std::int64_t length = list->m_nLength;
      if (position + remaining <= length) {
        position += remaining;
        remaining = 0;
        break;
      }
      remaining -= std::max<std::int64_t>(length - position, 0);
      if (!range.NextArticleList(list)) {
        position = length;
        break;
      }
      listArticle = ArticleNumber(range);
      position = 0;
    }
  } else {
    for (;;) {
      if (position - remaining >= 0) {
        position -= remaining;
        remaining = 0;
        break;
      }
      remaining -= position;
      if (!range.PrevArticleList(list)) {
        position = 0;
        break;
      }
      listArticle = ArticleNumber(range);
      position = list->m_nLength;
    }
  }
  const bool flowsOn = list->LastParaFlowsOn();
  // A failed step may have left another article current.
  if (listArticle < 0 || !range.LoadArticle(static_cast<std::uint32_t>(listArticle))) return {};
  UnitMove move;
  move.target = range.ListPositionToLinear(static_cast<std::int32_t>(position), flowsOn, range.GetCurrentArticle(), true);
  move.count = static_cast<std::int32_t>(asked - remaining);
  return move;
}

// A list asked from its end answers from its last paragraph's start as if
// that lay at the end: a "next" start at or past the end, or not after the
// position, is no word.
std::int32_t NextWordStart(const CParaList& list, std::int32_t position, bool simple) {
  const std::int32_t next = simple ? list.GetStartOfNextWordSimple(position) : list.GetStartOfNextWord(position);
  return next > position && next < list.m_nLength ? next : -1;
}

std::int32_t PrevWordStart(const CParaList& list, std::int32_t position, bool simple) {
  const std::int32_t previous = simple ? list.GetStartOfPrevWordSimple(position) : list.GetStartOfPrevWord(position);
  return previous >= 0 && (position < 0 || previous < position) ? previous : -1;
}

// Words by count: word starts list by list (a list without a further word
// is passed without counting). Running out of words moves on to the bound,
// which counts as one more word when it lies beyond the end.
UnitMove MoveWords(CKardoResourceTextRange& range, const Endpoint& endpoint, std::int32_t count, bool simple) {
  const ListPlace place = ResolveEndpoint(range, endpoint);
  if (place.list == nullptr) return {};
  const bool forward = count > 0;
  const std::int64_t asked = std::llabs(static_cast<std::int64_t>(count));
  CParaList* list = place.list;
  std::int32_t position = place.position;
  UnitMove move;
  std::int64_t found = 0;
  while (found < asked) {
    std::int32_t next = forward ? NextWordStart(*list, position, simple) : PrevWordStart(*list, position, simple);
    // A list entered afresh is searched from its start (its end backwards).
    while (next == -1) {
      if (!(forward ? range.NextArticleList(list) : range.PrevArticleList(list))) break;
      next = forward ? NextWordStart(*list, -1, simple) : PrevWordStart(*list, -1, simple);
    }
    if (next == -1) break;
    position = next;
    ++found;
    const CArticle* article = range.GetCurrentArticle();
    move.target = ArticleStartOf(range, static_cast<std::uint32_t>(article->GetArticleNumber())) +
                  range.ListPositionToArticleOffset(position, list, article, true);
  }
  if (found < asked) {
    const std::int64_t bound = forward ? range.GetUpperBound().m_nLinear : range.GetLowerBound().m_nLinear;
    const bool short_of_bound = forward ? move.target < bound : (move.target < 0 || move.target > bound);
    // Already at the bound, nothing is crossed.
    if (short_of_bound && bound != endpoint.m_nLinear) {
      move.target = bound;
      ++found;
    }
  }
  move.count = static_cast<std::int32_t>(found);
  return move;
}

// Unit start and end over combining marks, in the exact plain text of a
// small window around the end.
UnitMove MoveOverMarks(CKardoResourceTextRange& range, const Endpoint& endpoint, bool toStart) {
  const std::int32_t at = endpoint.m_nLinear;
  if (toStart) {
    const std::int32_t from = std::max(at - kMarkWindow, ArticleStartOf(range, endpoint.m_nArticle));
    const std::u16string text = ExactText(range, from, at + 1);
    if (text.empty()) return {};
    const auto here = static_cast<std::size_t>(at - from);
    const std::int32_t marks = here < text.size() ? MarksBefore(text, here + 1) : 0;
    return Found(at - marks);
  }
  const std::int32_t to = std::min(at + kMarkWindow, ArticleEndOf(range, endpoint.m_nArticle));
  const std::u16string text = ExactText(range, at, to);
  if (text.empty()) return {};
  return Found(at + LeadingMarks(text));
}

// Unit start and end of the word around the end; none when the end is
// already there.
UnitMove MoveToWordEdge(CKardoResourceTextRange& range, const Endpoint& endpoint, bool toStart, bool simple) {
  const WordAround word = FindWordAround(range, endpoint, simple);
  if (!word.IsWord()) return {};
  std::int32_t edge = -1;
  if (toStart && word.start < word.place.position) edge = word.start;
  if (!toStart && word.end > word.place.position) edge = word.end;
  if (edge < 0) return {};
  const std::int32_t target = CurrentListLinear(range, word.place.list, edge);
  if (target == endpoint.m_nLinear) return {};
  return Found(target);
}

UnitMove MoveToContentsEdge(CKardoResourceTextRange& range, const Endpoint& endpoint, bool toStart,
                            bool byContents) {
  const std::uint32_t article = endpoint.m_nArticle;
  if (byContents && range.GetTitle() != nullptr) {
    if (toStart) {
      indexes::CArticleIndex* index = range.GetArticleIndex();
      const std::int32_t header =
          index != nullptr ? index->GetIndexHdrContaining(static_cast<std::int32_t>(article), endpoint.m_nOffset) : -1;
      if (header >= 0) {
        indexes::ArticleIndexHdr hdr;
        index->ReadIndexHdr(header, hdr);
        return Found(std::int64_t{ArticleStartOf(range, static_cast<std::uint32_t>(hdr.article))} + hdr.charOffset);
      }
    } else {
      std::int32_t nextArticle = -1;
      std::int32_t nextOffset = 0;
      if (contents::NextContentsEntry(*range.GetTitle(), static_cast<std::int32_t>(article), endpoint.m_nOffset,
                                      nextArticle, nextOffset))
        return Found(std::int64_t{ArticleStartOf(range, static_cast<std::uint32_t>(nextArticle))} + nextOffset);
    }
  }
  return Found(toStart ? ArticleStartOf(range, article) : ArticleEndOf(range, article));
}

SearchUtil::CArticleOffsetRange PositionRange(const Endpoint& endpoint) {
  const auto offset = static_cast<std::uint32_t>(endpoint.m_nOffset);
  return {endpoint.m_nArticle, offset, endpoint.m_nArticle, offset};
}

UnitMove MoveByStockReferences(CKardoResourceTextRange& range, const Endpoint& endpoint, const ResUtil::TextUnit& unit,
                               std::int32_t kind, std::int32_t count) {
  ResUtil::CStockDataTypes* stock = range.GetStockDataTypes();
  if (stock == nullptr) return {};
  SearchUtil::CArticleOffsetRange found;
  if (kind == kTextRangeMoveByCount) {
    const std::int32_t steps = stock->FindReferenceOffset(PositionRange(endpoint), unit.name, unit.argument, count, found);
    if (steps == 0) return {};
    return {std::int64_t{ArticleStartOf(range, found.StartArticle())} + found.StartOffset(), steps};
  }
  if (!stock->GetReferenceRange(PositionRange(endpoint), unit.name, unit.argument, found)) return {};
  if (kind == kTextRangeMoveToUnitStart)
    return Found(std::int64_t{ArticleStartOf(range, found.StartArticle())} + found.StartOffset());
  return Found(std::int64_t{ArticleStartOf(range, found.EndArticle())} + found.EndOffset());
}

// Unit start and end through the reference navigation: the reference at
// the end, widened to the unit of the level (the first reference of its
// unit, or the last).
UnitMove MoveByNavigation(CKardoResourceTextRange& range, const Endpoint& endpoint, const ResUtil::TextUnit& unit,
                          bool toStart) {
  CReferenceNavigator* navigation = range.GetReferenceNavigation();
  if (navigation == nullptr) return {};
  const std::optional<SchemeEntry> scheme = FindSchemeRecord(*navigation, unit.name);
  if (!scheme) return {};
  const Place place = PlaceOf(endpoint);
  if (place < StartOf(*scheme) || place > EndOf(*scheme)) return {};
  SchemeList list;
  std::int32_t index = -1;
  if (!navigation->GetReferenceAtPosition(static_cast<std::int32_t>(endpoint.m_nArticle), endpoint.m_nOffset,
                                          scheme->reference, list, index))
    return {};
  const std::int32_t fields = scheme->reference.GetFieldCount();
  const std::int32_t level = ReferenceLevel(unit.argument, fields);
  if (level != 0 && level != fields) {
    // Without a level the unit is the single reference: depth 0 compares
    // every field.
    const int depth = level < 0 ? 0 : level;
    int steps = 0;
    if (toStart) {
      navigation->GetPreviousReference(list, index, depth, true, 1, steps);
    } else if (navigation->GetNextReference(list, index, depth, false, 1, steps)) {
      navigation->GetPreviousReference(list, index, 0, false, 1, steps);
    }
  }
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return {};
  const SchemeEntry& chosen = list[static_cast<std::size_t>(index)];
  const std::int64_t target =
      toStart ? std::int64_t{ArticleStartOf(range, static_cast<std::uint32_t>(chosen.startArticle))} + chosen.startOffset
              : std::int64_t{ArticleStartOf(range, static_cast<std::uint32_t>(chosen.endArticle))} + chosen.endOffset;
  if (target == endpoint.m_nLinear) return {};
  return Found(target);
}

UnitMove NotProvided() {
  VESTAMAR_PORT_NOTICE();
  return {};
}

UnitMove MoveByCount(CKardoResourceTextRange& range, const Endpoint& endpoint, const ResUtil::TextUnit& unit,
                     std::int32_t count) {
  switch (unit.kind) {
    case ResUtil::kUnitCharacter:
    case ResUtil::kUnitCharacterMarked:
      return MoveCharacters(range, endpoint, count);
    case ResUtil::kUnitWord:
    case ResUtil::kUnitWordSimple:
      return MoveWords(range, endpoint, count, unit.kind == ResUtil::kUnitWordSimple);
    case ResUtil::kUnitReference:
      if (range.HasStockIndex()) return MoveByStockReferences(range, endpoint, unit, kTextRangeMoveByCount, count);
      return NotProvided();
    default:
      return NotProvided();
  }
}

UnitMove MoveToBound(CKardoResourceTextRange& range, const ResUtil::TextUnit& unit, bool toLast) {
  switch (unit.kind) {
    case ResUtil::kUnitCharacter:
    case ResUtil::kUnitWord:
    case ResUtil::kUnitArticle:
    case ResUtil::kUnitVisualFilterArticle:
      return Found(toLast ? range.GetUpperBound().m_nLinear : range.GetLowerBound().m_nLinear);
    case ResUtil::kUnitReference:
      return NotProvided();
    default:
      return {};
  }
}

UnitMove MoveToUnitEdge(CKardoResourceTextRange& range, const Endpoint& endpoint, const ResUtil::TextUnit& unit,
                        bool toStart) {
  switch (unit.kind) {
    case ResUtil::kUnitCharacter:
      // A character is its own unit: its start is where the end stands.
      if (toStart) return {-1, 1};
      return Found(std::int64_t{endpoint.m_nLinear} + 1);
    case ResUtil::kUnitCharacterMarked:
      return MoveOverMarks(range, endpoint, toStart);
    case ResUtil::kUnitWord:
    case ResUtil::kUnitWordSimple:
      return MoveToWordEdge(range, endpoint, toStart, unit.kind == ResUtil::kUnitWordSimple);
    case ResUtil::kUnitArticle:
    case ResUtil::kUnitVisualFilterArticle:
      return MoveToContentsEdge(range, endpoint, toStart, unit.kind == ResUtil::kUnitArticle);
    case ResUtil::kUnitReference:
      if (range.HasStockIndex())
        return MoveByStockReferences(range, endpoint, unit,
                                     toStart ? kTextRangeMoveToUnitStart : kTextRangeMoveToUnitEnd, 0);
      return MoveByNavigation(range, endpoint, unit, toStart);
    default:
      return {};
  }
}

}  // namespace

HRESULT CKardoResourceTextRange::Move(std::int32_t end, const char16_t* unitText, std::int32_t kind,
                                      std::int32_t count, std::int32_t* moved) {
  return MethodFrame([&]() -> HRESULT {
    if (moved == nullptr) return E_FAIL;
    *moved = 0;
    ResUtil::TextUnit unit;
    const bool valid = ResUtil::ParseIndexType(unitText, unit);
    if (kind < kTextRangeMoveByCount || kind > kTextRangeCollapse) return E_INVALIDARG;
    if (!valid && kind != kTextRangeCollapse) return E_INVALIDARG;
    if (kind == kTextRangeMoveByCount && unit.kind == ResUtil::kUnitSentence) return E_INVALIDARG;
    const bool atStart = end == kTextRangeStart;
    if (kind == kTextRangeCollapse) {
      if (atStart)
        end_ = start_;
      else
        start_ = end_;
      *moved = 1;
      return S_OK;
    }
    if (kind == kTextRangeMoveByCount && count == 0) return S_OK;
    if (title_ == nullptr) return E_FAIL;
    const Endpoint endpoint = atStart ? start_ : end_;
    if (!endpoint.IsSet()) return E_FAIL;

    UnitMove move;
    switch (kind) {
      case kTextRangeMoveByCount:
        move = MoveByCount(*this, endpoint, unit, count);
        break;
      case kTextRangeMoveToLast:
      case kTextRangeMoveToFirst:
        move = MoveToBound(*this, unit, kind == kTextRangeMoveToLast);
        break;
      default:
        move = MoveToUnitEdge(*this, endpoint, unit, kind == kTextRangeMoveToUnitStart);
        break;
    }
    if (move.count != 0 && move.target >= 0) {
      const auto target = static_cast<std::int32_t>(std::min<std::int64_t>(move.target, INT32_MAX));
      if (atStart)
        SetStart(target, -1);
      else
        SetEnd(target, -1);
    }
    *moved = move.count;
    return S_OK;
  });
}

}  // namespace KardoRes
