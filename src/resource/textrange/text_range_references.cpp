// The references a range covers and the range a reference covers: through
// the stock data types for a resource with a search index, else through the
// reference navigation's scheme records and article references.
#include <algorithm>
#include <exception>
#include <limits>
#include <new>
#include <string>

#include "core/com/check.h"
#include "core/log/loglib.h"
#include "core/util/describe_thrown.h"
#include "layout/references/data_type_name_maps.h"
#include "refs/scr/ext_scr_range.h"
#include "resource/names/data_type_names.h"
#include "resource/navigation/reference_navigator.h"
#include "resource/textrange/kardo_resource_text_range.h"
#include "resource/textrange/text_range_reference_source.h"
#include "searchindex/article_offset_range.h"

namespace KardoRes {
namespace {

using Endpoint = CKardoResourceTextRangeEndpoint;

// A place compared by article, then offset.
struct Place {
  // The order of these two fields is the sort order: the article decides and the offset only
  // breaks ties, so (4, 900) comes before (5, 0). Both are 64 bits wide so that unsigned article
  // numbers and signed offsets compare without a change of sign.
  std::int64_t article;
  std::int64_t offset;
  friend auto operator<=>(const Place&, const Place&) = default;
};

Place PlaceOf(const Endpoint& endpoint) { return {endpoint.m_nArticle, endpoint.m_nOffset}; }
Place StartOf(const SchemeEntry& entry) { return {entry.startArticle, entry.startOffset}; }
Place EndOf(const SchemeEntry& entry) { return {entry.endArticle, entry.endOffset}; }

enum class Side { kBefore, kInside, kAfter };

// Both edges of the coverage count as inside, including the end, which is one past the last unit.
// Callers that need the end excluded must test for it themselves.
Side Classify(const Place& place, const SchemeEntry& coverage) {
  if (place < StartOf(coverage)) return Side::kBefore;
  if (place > EndOf(coverage)) return Side::kAfter;
  return Side::kInside;
}

SearchUtil::CArticleOffsetRange RangeOf(const Endpoint& start, const Endpoint& end) {
  return SearchUtil::CArticleOffsetRange(start.m_nArticle, static_cast<std::uint32_t>(start.m_nOffset),
                                         end.m_nArticle, static_cast<std::uint32_t>(end.m_nOffset));
}

// The navigation is asked with old data type names, while callers receive the new ones. Each
// navigation reference put into a result list passes through here or through the overload for
// ranges.
unicode::ustring CurrentName(const refs::CExtScr& reference) {
  return HvrUtil::ToNewDataTypeName(unicode::ustring(reference.ToString().c_str()));
}

unicode::ustring CurrentName(const refs::CExtScrRange& reference) {
  return HvrUtil::ToNewDataTypeName(unicode::ustring(reference.ToString().c_str()));
}

// Same scheme (or both Bible references of one map) and the same values.
bool SameReference(const refs::CExtScr& a, const refs::CExtScr& b) {
  if (a.IsBible() != b.IsBible() || a.GetScheme() != b.GetScheme() || a.GetSuffix() != b.GetSuffix()) return false;
  // Two references without a known scheme both hold a null scheme pointer and would look alike, so
  // their scheme texts decide.
  if (!a.IsBible() && a.GetScheme() == nullptr && a.GetSchemeText() != b.GetSchemeText()) return false;
  return a.Compare(b) == 0;
}

}  // namespace

// Holding the value at 0 matters because SetPosition reads a negative position as the upper bound:
// -5 must become the beginning and not the end of the text. Values too large for an int are cut
// here and then clipped to the upper bound.
std::int32_t CKardoResourceTextRange::ClampLinear(std::int64_t linear) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(linear, 0, std::numeric_limits<std::int32_t>::max()));
}

// Places the end where the next contents entry begins, or at the end of the start's article when
// there is none. It reads start_, so the start must be set before this is called.
void CKardoResourceTextRange::MoveEndToContentsEntryEnd() {
  RangeReferenceSource source(*this);
  std::int32_t article = -1;
  std::int32_t offset = -1;
  std::int64_t target = ArticleEnd(start_.m_nArticle);
  if (source->NextContentsEntry(static_cast<std::int32_t>(start_.m_nArticle), start_.m_nOffset, article, offset) &&
      article >= 0 && offset >= 0) {
    target = static_cast<std::int64_t>(ArticleStart(static_cast<std::uint32_t>(article))) + offset;
  }
  SetEnd(ClampLinear(target), -1);
}

// The first matching record wins, and record is left unchanged when nothing matches. The entry is
// copied out because the list may belong to the local source and vanish with it.
bool CKardoResourceTextRange::FindSchemeRecord(const unicode::ustring& name, SchemeEntry& record) {
  RangeReferenceSource source(*this);
  const refs::CExtScr wanted(name.c_str());
  for (const SchemeEntry& entry : source->GetSchemeRecords()) {
    if (SameReference(entry.reference, wanted)) {
      record = entry;
      return true;
    }
  }
  return false;
}

// Appends to list and in general returns its whole size, so entries the caller left in it are
// counted too. Failures other than running out of memory are logged, and the count of what list
// holds by then is returned.
std::uint32_t CKardoResourceTextRange::GetReferences(const unicode::ustring& name, std::uint32_t maximum,
                                                     std::vector<unicode::ustring>& list, bool single) {
  try {
    RangeReferenceSource source(*this);
    if (stockIndex_) {
      if (name.empty()) return 0;
      source->FindStockReferences(RangeOf(start_, end_), name, single, list);
      if (list.size() > maximum) list.resize(maximum);
      return static_cast<std::uint32_t>(list.size());
    }

    const unicode::ustring oldName = HvrUtil::ToOldDataTypeName(name);
    SchemeEntry coverage;
    if (!FindSchemeRecord(oldName, coverage)) return 0;
    const Side startSide = Classify(PlaceOf(start_), coverage);
    const Side endSide = Classify(PlaceOf(end_), coverage);
    // The range misses the scheme's coverage altogether if it ends before it or starts after it.
    // Every other combination overlaps or touches it.
    if (endSide == Side::kBefore || startSide == Side::kAfter) return 0;

    if (ResUtil::IsTopicDataTypeName(oldName.c_str())) {
      // Topics are looked up by whole article, whatever the offset at which the range starts. A
      // range from (3, 40) to (5, 0) asks for articles 3 and 4.
      for (std::uint32_t article = start_.m_nArticle; article <= end_.m_nArticle; ++article) {
        // An end at offset 0 of a later article takes nothing from it.
        if (article == end_.m_nArticle && end_.m_nOffset == 0 && start_.m_nArticle != end_.m_nArticle) break;
        source->FindTopicReferences(static_cast<std::int32_t>(article), oldName, list);
      }
      return static_cast<std::uint32_t>(list.size());
    }

    const refs::CExtScr& scheme = coverage.reference;
    // Builds one text that runs from the first covered reference to the last, such as the first
    // and last verse of a passage. Nothing is added to list until both ends are known.
    if (single) {
      refs::CExtScr first;
      const bool firstFound =
          startSide == Side::kBefore
              ? source->FindReferenceAt(coverage.startArticle, coverage.startOffset, scheme, first)
              : source->FindReferenceAt(static_cast<std::int32_t>(start_.m_nArticle), start_.m_nOffset, scheme, first);
      // Caught by the handlers at the end of this method, so the caller sees an unchanged list and
      // no exception.
      if (!firstFound) ThrowResult(E_FAIL);
      refs::CExtScrRange whole;
      whole.AssignFirst(first);

      SchemeList references;
      std::int32_t index = -1;
      // An end exactly on the start of the coverage leaves the text as the first reference alone,
      // since there is nothing earlier to step back to.
      if (endSide == Side::kInside && PlaceOf(end_) != StartOf(coverage)) {
        if (!source->GetReferenceAtPosition(static_cast<std::int32_t>(end_.m_nArticle), end_.m_nOffset, scheme,
                                            references, index))
          ThrowResult(E_FAIL);
        // The range's end is exclusive here, so a reference that only begins there is not covered.
        // With references starting at 0, 30 and 60 and an end at 60, the look-up gives the one at
        // 60 and the step back gives the one at 30.
        if (StartOf(references[static_cast<std::size_t>(index)]) >= PlaceOf(end_) &&
            !source->GetPreviousReference(references, index))
          ThrowResult(E_FAIL);
        whole.Extend(references[static_cast<std::size_t>(index)].reference);
      } else if (endSide == Side::kAfter) {
        // The range runs past the coverage, so the last reference is looked up at the coverage's
        // own end.
        if (!source->GetReferenceAtPosition(coverage.endArticle, coverage.endOffset, scheme, references, index))
          ThrowResult(E_FAIL);
        whole.Extend(references[static_cast<std::size_t>(index)].reference);
      }
      list.push_back(CurrentName(whole));
      return static_cast<std::uint32_t>(list.size());
    }

    SchemeList references;
    // One list gathers the references of all the articles in ascending order, which the comparison
    // with the previous entry and the early exit below both rely on.
    for (std::uint32_t article = start_.m_nArticle; article <= end_.m_nArticle; ++article)
      source->GetArticleReferences(static_cast<std::int32_t>(article), scheme, references);
    const Place from = PlaceOf(start_);
    const Place to = PlaceOf(end_);
    for (std::size_t i = 0; i < references.size(); ++i) {
      const SchemeEntry& reference = references[i];
      // Of neighbouring references that begin at the same place, only the first is considered.
      if (i > 0 && StartOf(reference) == StartOf(references[i - 1])) continue;
      const Place begins = StartOf(reference);
      const Place ends = EndOf(reference);
      // One end within the range is enough: for a range from offset 10 to 50, a reference from 0
      // to 20 is listed.
      if ((begins >= from && begins <= to) || (ends >= from && ends <= to)) list.push_back(CurrentName(reference.reference));
      // Tested after the entry is added, so a reference that runs over the range's end is still
      // listed before the loop stops.
      if (ends > to) break;
    }
  } catch (const std::bad_alloc&) {
    // Running out of memory is the one failure passed on to the caller.
    throw;
  } catch (const std::exception&) {
    LOGLIB_EVENT("GetReferences", util::DescribeCurrentException());
  } catch (...) {
    LOGLIB_EVENT("GetReferences", "Exception: " << util::DescribeCurrentException());
  }
  return static_cast<std::uint32_t>(list.size());
}

// Without a stock index this lists schemes and not single references: one entry for each scheme
// whose coverage meets the range, even if none of its references lies in that stretch. Unlike
// GetReferences, it lets exceptions through.
std::uint32_t CKardoResourceTextRange::GetAllReferences(std::vector<unicode::ustring>& list) {
  RangeReferenceSource source(*this);
  if (stockIndex_) {
    source->FindAllStockReferences(RangeOf(start_, end_), list);
    return static_cast<std::uint32_t>(list.size());
  }
  const Place from = PlaceOf(start_);
  const Place to = PlaceOf(end_);
  for (const SchemeEntry& record : source->GetSchemeRecords()) {
    if (StartOf(record) <= to && (EndOf(record) >= from || from < StartOf(record)))
      list.push_back(CurrentName(record.reference));
  }
  return static_cast<std::uint32_t>(list.size());
}

void CKardoResourceTextRange::SetFromArticleOffsetRange(const SearchUtil::CArticleOffsetRange& range, bool contents) {
  // Added in 64 bits, because an article start plus an unsigned 32-bit offset can exceed an int;
  // ClampLinear then brings the sum back into range.
  const std::int64_t start = static_cast<std::int64_t>(ArticleStart(range.StartArticle())) + range.StartOffset();
  SetStart(ClampLinear(start), -1);
  const std::int64_t end = static_cast<std::int64_t>(ArticleStart(range.EndArticle())) + range.EndOffset();
  // contents has an effect only without a stock index. The end of the given range is then ignored,
  // and the end is derived from the start that was just set.
  if (!stockIndex_ && contents) {
    MoveEndToContentsEntryEnd();
    return;
  }
  // Navigation spans end one past their last unit, as stock spans do.
  if (range.EndArticle() == range.StartArticle() && range.EndOffset() == range.StartOffset())
    end_ = start_;
  else
    SetEnd(ClampLinear(end), -1);
}

// Returns 0 when found, 1 when not, and a failure code on an exception. Each return of 1 comes
// before the endpoints are touched, so a failed search keeps the old range.
int CKardoResourceTextRange::FindReference(const unicode::ustring& text) {
  try {
    RangeReferenceSource source(*this);
    if (stockIndex_) {
      ITextRangeReferenceSource::Places places;
      // Only a perfect score is accepted. If the text has several places, the range takes the
      // first and ignores the others.
      if (source->ParseStockReference(text, places) != 100 || places.empty()) return 1;
      SetStart(ClampLinear(static_cast<std::int64_t>(ArticleStart(places[0].StartArticle())) + places[0].StartOffset()), -1);
      SetEnd(ClampLinear(static_cast<std::int64_t>(ArticleStart(places[0].EndArticle())) + places[0].EndOffset()), -1);
      return 0;
    }
    const unicode::ustring oldText = HvrUtil::ToOldDataTypeName(text);
    if (ResUtil::IsTopicOrTextReference(oldText)) {
      ITextRangeReferenceSource::Places places;
      source->FindTopicPlaces(oldText, places);
      if (places.empty()) return 1;
      // Only the start of the place is used; the end comes from the next contents entry, so the
      // range covers the whole entry the topic leads to.
      SetStart(ClampLinear(static_cast<std::int64_t>(ArticleStart(places[0].StartArticle())) + places[0].StartOffset()), -1);
      MoveEndToContentsEntryEnd();
      return 0;
    }
    const refs::CExtScr reference(oldText.c_str());
    const int present = source->TestReference(reference);
    // A reference that is only partly present is good enough to be selected.
    if (present != kTestPartlyPresent && present != kTestPresent) return 1;
    ReferenceSpan span;
    if (!source->GetReferenceSpan(reference, span)) return 1;
    // Article start plus offset: an article beginning at 1200 and an offset of 35 give linear
    // position 1235.
    const std::int64_t start = static_cast<std::int64_t>(ArticleStart(static_cast<std::uint32_t>(span.startArticle))) + span.startOffset;
    const std::int64_t end = static_cast<std::int64_t>(ArticleStart(static_cast<std::uint32_t>(span.endArticle))) + span.endOffset;
    SetStart(ClampLinear(start), -1);
    if (end == start)
      end_ = start_;
    else
      SetEnd(ClampLinear(end), -1);
    return 0;
  } catch (const std::bad_alloc&) {
    // As ints the failure codes are negative, so they cannot be confused with the answers 0 and 1.
    return static_cast<int>(E_OUTOFMEMORY);
  } catch (...) {
    return static_cast<int>(E_FAIL);
  }
}

}  // namespace KardoRes
