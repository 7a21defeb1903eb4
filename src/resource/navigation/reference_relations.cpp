// Related references, spans, presence tests, the reference at an offset and
// the conversion into another scheme.
#include <limits>

#include "core/datatypes/data_type_reference.h"
#include "core/log/log.h"
#include "core/log/loglib.h"
#include "indexes/book/title_book.h"
#include "indexes/reference/article_to_refs_index.h"
#include "indexes/reference/ref_to_article_index.h"
#include "indexes/scripture/article_to_scrs_index.h"
#include "indexes/scripture/scr_to_article_index.h"
#include "refs/maps/map_name.h"
#include "refs/maps/ref_map.h"
#include "refs/scr/ext_scr_range.h"
#include "resource/navigation/navigator_guard.h"
#include "resource/navigation/reference_navigator.h"

namespace KardoRes {
namespace {

// Caps an unsigned field at the largest int before the cast, so an oversized field cannot turn
// negative in the comparisons of TestSchemeReference: 4294967295 becomes 2147483647, not -1.
int Part(std::uint32_t value) {
  return static_cast<int>(std::min<std::uint32_t>(value, std::numeric_limits<int>::max()));
}

bool ParseReference(std::string_view text, refs::CExtScr& out) { return out.Parse(text) == 0; }

}  // namespace

// Works in two stages: the candidate is derived from the reference alone, then ResolveCandidate
// replaces it with what the index holds. The anchor passed along is the reference the answer must
// follow and share its parent with.
bool CReferenceNavigator::GetNewReference(const refs::CExtScr& reference, int relation, refs::CExtScr& out) {
  refs::CExtScr candidate;
  refs::CExtScr anchor = reference;
  int impossible = 1;
  switch (relation) {
    case kRelationFirstChild:
      impossible = candidate.GetFirstChild(reference);
      break;
    case kRelationLastChild:
      impossible = candidate.GetLastChild(reference);
      break;
    case kRelationPreviousSibling:
      if (reference.GetValueCount() == 0) return false;
      impossible = candidate.GetPreviousSibling(reference);
      // A previous sibling lies before the reference, so the reference itself as anchor would fail
      // the "after the anchor" test. The parent takes its place: for 43.3.16 the candidate is
      // 43.3.15 and the anchor 43.3, as if a child of 43.3 were sought.
      anchor.GetParent(reference);
      break;
    case kRelationNextSibling:
      if (reference.GetValueCount() == 0) return false;
      impossible = candidate.GetNextSibling(reference);
      break;
    case kRelationParent:
      if (reference.GetValueCount() == 0) return false;
      return out.GetParent(reference) == 0;
    default:
      if (loglib::Logger::instance().traceOn())
        LOGLIB_TRACE("DataType", "Received unknown Reference Relative enumeration.");
      return false;
  }
  // Nonzero means the reference has no such relative, so no index is consulted.
  if (impossible != 0) return false;
  return Guarded(false, [&] { return ResolveCandidate(anchor, candidate, out); });
}

HRESULT CReferenceNavigator::GetNewReferenceText(const char* reference, int relation, std::string& out) {
  out.clear();
  if (title_ == nullptr || reference == nullptr) return E_POINTER;
  refs::CExtScr parsed;
  refs::CExtScr related;
  if (!ParseReference(reference, parsed) || !GetNewReference(parsed, relation, related)) return S_FALSE;
  out = related.ToString();
  return S_OK;
}

// Takes the index entry closest to the candidate, moves one entry on when that does not lie after
// the anchor, then shortens it to the candidate's depth and checks it against the anchor. `out` is
// written only on success.
bool CReferenceNavigator::ResolveCandidate(const refs::CExtScr& anchor, const refs::CExtScr& candidate,
                                           refs::CExtScr& out) {
  refs::CExtScr result;
  if (candidate.IsBible()) {
    indexes::CRefToArticleIndex* index = RefToArticle();
    refs::RefNumber number = 0;
    if (index == nullptr || NumberOf(candidate, number) == refs::kRefFailed) return false;
    std::int32_t at = 0;
    indexes::RefToArticleEntry entry;
    if (index->FindClosestEntry(number, true, at, entry)) {
      result = BibleReference(entry.ref);
      // The closest entry may be the anchor itself. With anchor 43.3.16, candidate 43.3.17 and no
      // entry for verse 17, a closest entry of 43.3.16 is passed over for the one behind it,
      // perhaps 43.3.18. The bound keeps the step inside the index.
      if (result.IsNotAfter(anchor) && at + 1 < index->GetHeaderCount())
        result = BibleReference(index->ReadEntry(at + 1).ref);
    } else {
      // Nothing of the candidate's book: only a reference of the whole Bible
      // may stand for the nearest end of the resource.
      if (anchor.GetValueCount() != 0 || !firstRef_ || !lastRef_) return false;
      // Beyond the last reference the last one stands in, before the first the first one. A number
      // between the two has no nearest end and fails.
      if (number > lastRef_->GetNumber())
        result = BibleReference(lastRef_->GetNumber());
      else if (number < firstRef_->GetNumber())
        result = BibleReference(firstRef_->GetNumber());
      else
        return false;
    }
  } else {
    indexes::CScrToArticleIndex* index = ScriptureIndex(candidate);
    if (index == nullptr) return false;
    indexes::ScrSpanRecord record;
    refs::CScr found;
    // A candidate shorter than the records (a first child, a next sibling)
    // stands for the first record below it.
    if (!index->GetClosestOffsets(candidate.GetScr(), record, true) || !index->GetScripture(record.record, found))
      return false;
    found.SetScheme(index->GetScheme());
    result.Assign(found);
    // The same single step as in the Bible branch. When the next record cannot be read the earlier
    // result stays, and the checks below decide on it.
    if (result.IsNotAfter(anchor) && record.record + 1 < index->GetHeaderCount()) {
      refs::CScr next;
      if (index->GetScripture(record.record + 1, next)) {
        next.SetScheme(index->GetScheme());
        result.Assign(next);
      }
    }
  }
  // Index entries can be deeper than the candidate: for candidate 43.4 the entry 43.4.1 is cut to
  // 43.4. The parent check comes first, so a step from the last verse of 43.3 into 43.4.1 gives
  // nothing instead of leaving the chapter.
  const int fields = candidate.GetValueCount();
  if (!result.HasSameParent(anchor, fields)) return false;
  refs::CExtScr cut(result, fields);
  // Tested after the cut because shortening can lead back to the anchor: with anchor 43.3, an
  // entry 43.3.17 cut to two fields is 43.3 again and is refused.
  if (!cut.IsAfter(anchor)) return false;
  out = cut;
  return true;
}

bool CReferenceNavigator::FindReferenceSpan(std::string_view text, ReferenceSpan& span, std::string* canonical) {
  return Guarded(false, [&] {
    refs::CExtScrRange passage;
    if (passage.Parse(text) != 0) return false;
    if (passage.IsRange()) {
      ReferenceSpan end;
      std::string endText;
      // The end is looked up first because a range without one is treated below as its first
      // reference alone. It is extended, so a range ending in a chapter runs to that chapter's
      // last part.
      if (FindSchemeReferenceSpan(passage.GetSecond(), true, end, &endText)) {
        // Only the beginning of the first reference matters, so it is not extended. Should it have
        // no span, the range shrinks to the span of its second reference, and the canonical text
        // follows suit.
        ReferenceSpan start;
        std::string startText;
        const bool hasStart = FindSchemeReferenceSpan(passage.GetFirst(), false, start, &startText);
        span = hasStart ? start : end;
        span.endArticle = end.endArticle;
        span.endOffset = end.endOffset;
        if (canonical != nullptr) *canonical = hasStart ? startText : endText;
        return true;
      }
    }
    return FindSchemeReferenceSpan(passage.GetFirst(), true, span, canonical);
  });
}

// Looks up the reference for the start and, when extending added fields, its last part for the
// end. `span` stays untouched on failure. It has no Guarded of its own; FindReferenceSpan and
// ConvertReferenceToSchemeText call it inside theirs.
bool CReferenceNavigator::FindSchemeReferenceSpan(const refs::CExtScr& reference, bool extend, ReferenceSpan& span,
                                                  std::string* canonical) {
  if (title_ == nullptr) return false;
  // The reference extended field by field to its last part.
  refs::CExtScr last = reference;
  // Each pass adds one field, so a book gains its last chapter and then that chapter's last verse.
  // A failing GetLastChild must end the loop, since the field count would no longer grow; fields
  // gained so far are kept.
  while (extend && last.GetValueCount() < last.GetFieldCount())
    if (last.GetLastChild(last) != 0) break;
  const bool extended = extend && last.GetValueCount() > reference.GetValueCount();

  if (reference.IsBible()) {
    indexes::CRefToArticleIndex* index = RefToArticle();
    refs::RefNumber number = 0;
    if (index == nullptr || NumberOf(reference, number) == refs::kRefFailed) return false;
    std::int32_t at = 0;
    indexes::RefToArticleEntry entry;
    if (!index->FindClosestEntry(number, true, at, entry)) return false;
    // The index stores the offset of the last character, while spans end one past it; OnePast
    // converts between the two.
    span = {entry.start.article, entry.start.offset, entry.end.article, OnePast(entry.end.offset)};
    // Written before the next look-up, which overwrites `number` with that of the last part. The
    // text names the reference asked for, not the entry found.
    if (canonical != nullptr) *canonical = WriteBible(number);
    // If the last part cannot be placed or found, the span keeps the end of the reference's own
    // entry.
    if (extended && NumberOf(last, number) != refs::kRefFailed && index->FindClosestEntry(number, true, at, entry)) {
      span.endArticle = entry.end.article;
      span.endOffset = OnePast(entry.end.offset);
    }
    return true;
  }
  indexes::CScrToArticleIndex* index = ScriptureIndex(reference);
  if (index == nullptr) return false;
  indexes::ScrSpanRecord record;
  if (!index->GetClosestOffsets(reference.GetScr(), record, true)) return false;
  // A record that starts before the title's first article counts as not found, and the caller's
  // span is left alone.
  if (record.startArticle < title_->GetFirstArticle()) {
    if (LogLevelEnabled(kLogError))
      LogMessage(kLogError, "DataType", "Reference Indexed before first scrolling article: %s",
                 reference.ToString().c_str());
    return false;
  }
  span = {record.startArticle, record.startOffset, record.endArticle, OnePast(record.endOffset)};
  if (canonical != nullptr) {
    refs::CScr own;
    // Unlike the Bible branch, this writes the record that was found, which may differ from the
    // reference given. It has to precede the look-up of the last part, because that reuses
    // `record`. An unreadable record leaves the canonical text as it was, yet the span still
    // counts.
    if (index->GetScripture(record.record, own)) {
      own.SetScheme(index->GetScheme());
      refs::CExtScr text;
      text.Assign(own);
      *canonical = text.ToString();
    }
  }
  if (extended && index->GetClosestOffsets(last.GetScr(), record, false)) {
    span.endArticle = record.endArticle;
    span.endOffset = OnePast(record.endOffset);
  }
  return true;
}

// A Bible reference is judged by its book's entries and the chapters they span, a scripture
// reference by the closest record. A scheme without values is present as soon as its index exists.
int CReferenceNavigator::TestSchemeReference(const refs::CExtScr& reference) {
  if (title_ == nullptr || (!reference.IsBible() && reference.GetScheme() == nullptr)) return kTestNotApplicable;
  return Guarded(static_cast<int>(kTestNotApplicable), [&]() -> int {
    if (reference.IsBible()) {
      indexes::CRefToArticleIndex* index = RefToArticle();
      const refs::CRefMap* map = Map();
      if (index == nullptr || map == nullptr || !firstRef_ || !lastRef_) return kTestNotApplicable;
      const int values = reference.GetValueCount();
      if (values == 0) return kTestPresent;
      const int book = Part(reference.GetField(0));
      if (!map->HasBook(book)) return kTestOutside;
      std::int32_t first = 0;
      std::int32_t count = 0;
      if (!index->GetBookEntries(book, first, count)) return kTestOutside;
      refs::RefNumber number = 0;
      const std::int32_t code = NumberOf(reference, number);
      if (code == refs::kRefFailed) return kTestNotApplicable;
      // NumberOf may move a reference to fit the map, and its code tells how. Only an exact
      // placing or a moved verse leaves a chapter worth comparing; other codes go to the coarser
      // answer at the end of the branch.
      if ((code == refs::kClampExact || code == refs::kClampVerse) && count > 0) {
        int unused = 0;
        int firstChapter = 0;
        int lastChapter = 0;
        int chapter = 0;
        int verse = 0;
        // The book's entries are contiguous from `first`, so the first and last give its chapter
        // range; `unused` takes the parts not needed.
        map->GetBookChapterVerse(index->ReadEntry(first).ref, unused, firstChapter, unused);
        map->GetBookChapterVerse(index->ReadEntry(first + count - 1).ref, unused, lastChapter, unused);
        map->GetBookChapterVerse(number, unused, chapter, verse);
        const int given = Part(reference.GetField(1));
        // Compares the chapter as given, not as placed. With entries from chapter 3 to 5, 43.7 is
        // outside, while 43.4 goes on to the finer tests.
        if (given < firstChapter || given > lastChapter) return kTestOutside;
        if (values == 2) return given == chapter ? kTestPresent : kTestPartlyPresent;
        // Placed after the chapter-only answer, so a moved verse lowers the result only where a
        // verse was given. A verse within the chapter range is not looked up in the index by
        // itself.
        if (code == refs::kClampVerse) return kTestPartlyPresent;
        return Part(reference.GetField(2)) == verse ? kTestPresent : kTestPartlyPresent;
      }
      return values == 1 ? kTestPresent : kTestPartlyPresent;
    }
    indexes::CScrToArticleIndex* index = ScriptureIndex(reference);
    if (index == nullptr) return kTestNotApplicable;
    const int values = reference.GetValueCount();
    if (values == 0) return kTestPresent;
    indexes::ScrSpanRecord record;
    refs::CScr found;
    // The closest record need not match, so its fields are compared next. In the same book, asking
    // for 2.5 and getting 2.7 is partly present; asking for 2 alone is present.
    if (!index->GetClosestOffsets(reference.GetScr(), record, false) || !index->GetScripture(record.record, found))
      return kTestNotApplicable;
    found.SetScheme(reference.GetScheme());
    if (found.GetField(0) == reference.GetField(0)) {
      return values == 1 || reference.GetScr().CompareFirst(found, values) == 0 ? kTestPresent : kTestPartlyPresent;
    }
    // The closest record belongs to another book, so the ends of the index decide: with books 1 to
    // 9 indexed, 12 is outside, but a missing 4 is partly present.
    refs::CScr first;
    refs::CScr last;
    if (!index->GetScripture(0, first) || !index->GetScripture(index->GetHeaderCount() - 1, last))
      return kTestNotApplicable;
    const std::uint32_t book = reference.GetField(0);
    return book < first.GetField(0) || book > last.GetField(0) ? kTestOutside : kTestPartlyPresent;
  });
}

int CReferenceNavigator::TestReferenceText(std::string_view text) {
  refs::CExtScr reference;
  return ParseReference(text, reference) ? TestSchemeReference(reference) : kTestNotApplicable;
}

bool CReferenceNavigator::GetReferenceAtOffset(std::int32_t article, std::int32_t offset, const refs::CExtScr& scheme,
                                               refs::CExtScr& out) {
  if (title_ == nullptr) return false;
  return Guarded(false, [&] {
    if (scheme.IsBible()) {
      indexes::CArticleToRefsIndex* articles = ArticleToRefs();
      if (articles == nullptr) return false;
      refs::RefNumber ref = 0;
      // A place that no reference covers falls back to the closest one. The scripture branch has
      // no such fallback and fails there.
      if (!articles->FindRefAtPosition(article, offset, ref) &&
          !articles->GetClosestRefFromArticleAndOffset(article, offset, ref))
        return false;
      // Formatting the number with the title's map name and parsing it again yields a reference
      // that carries the map. `out` is set only once the text reads back as a Bible reference.
      std::string text;
      if (!refs::CRef(ref).FormatDataTypeReference(text, MapName())) return false;
      refs::CExtScr found;
      if (!ParseReference(text, found) || !found.IsBible()) return false;
      out = found;
      return true;
    }
    indexes::CScrToArticleIndex* index = ScriptureIndex(scheme);
    indexes::CArticleToScrsIndex* articles = ArticleScriptures(scheme);
    // Both indexes are needed: the article list finds the reference, the other supplies its
    // scheme.
    if (index == nullptr || articles == nullptr) return false;
    refs::CScr found;
    if (!articles->GetScriptureForPosition(article, offset, found)) return false;
    found.SetScheme(index->GetScheme());
    out.Assign(found);
    return true;
  });
}

bool CReferenceNavigator::GetReferenceTextAtOffset(std::int32_t article, std::int32_t offset, std::string_view scheme,
                                                   std::string& out) {
  out.clear();
  refs::CExtScr parsed;
  refs::CExtScr found;
  if (!ParseReference(scheme, parsed) || !GetReferenceAtOffset(article, offset, parsed, found)) return false;
  out = found.ToString();
  return true;
}

bool CReferenceNavigator::ConvertReferenceToSchemeText(std::string_view text, std::string_view target,
                                                       std::string& out) {
  out.clear();
  refs::CExtScr reference;
  refs::CExtScr scheme;
  if (!ParseReference(text, reference) || !ParseReference(target, scheme)) return false;
  return Guarded(false, [&] {
    if (reference.IsBible() && scheme.IsBible()) {
      const std::string map = MapName();
      const std::string& targetMap = scheme.GetSuffix();
      // A target without a map name accepts the title's map whatever it is. An empty title map
      // name is compared as the default map's name.
      if (!targetMap.empty() && refs::CompareMapNames(targetMap, map.empty() ? refs::kDefaultMapName : map) != 0)
        return false;
      // Book, chapter and verse of the reference, placed in the title's map.
      refs::RefNumber number = 0;
      const refs::CRefMap* titleMap = Map();
      if (titleMap == nullptr || NumberOf(reference, number) == refs::kRefFailed) return false;
      int book = 0;
      int chapter = 0;
      int verse = 0;
      if (titleMap->GetBookChapterVerse(number, book, chapter, verse) != 0) return false;
      // The map is named only if the target named one. All three values are written, even for a
      // reference that gave fewer.
      DataTypeReference place = DataTypeReference::Named("bible", targetMap.empty() ? std::string() : map);
      for (const int value : {book, chapter, verse}) place.start.push_back(DataTypeReferenceValue::FromNumber(value));
      const std::string converted = place.Format();
      // Tests the converted text rather than the input, so the text handed out is one this
      // resource can itself read and place.
      const int test = TestReferenceText(converted);
      if (test != kTestPartlyPresent && test != kTestPresent) return false;
      out = converted;
      return true;
    }
    const int test = TestSchemeReference(reference);
    if (test != kTestPartlyPresent && test != kTestPresent) return false;
    ReferenceSpan span;
    refs::CExtScr found;
    // Only the start of the span is used. Cutting the target to zero fields drops any values it
    // came with, leaving the bare scheme to search at that place.
    if (!FindSchemeReferenceSpan(reference, true, span, nullptr) ||
        !GetReferenceAtOffset(span.startArticle, span.startOffset, refs::CExtScr(scheme, 0), found))
      return false;
    out = found.ToString();
    return true;
  });
}

}  // namespace KardoRes
