// Construction, the scheme list, the references of an article and at a
// place, and the steps forward and back.
#include "resource/navigation/reference_navigator.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "core/datatypes/data_type_reference.h"
#include "core/log/assertion.h"
#include "core/log/loglib.h"
#include "indexes/book/bk_index.h"
#include "indexes/book/title_book.h"
#include "indexes/reference/article_to_refs_index.h"
#include "indexes/reference/ref_to_article_index.h"
#include "indexes/scripture/article_to_scrs_index.h"
#include "indexes/scripture/scr_to_article_index.h"
#include "layout/references/data_type_name_maps.h"
#include "refs/maps/map_name.h"
#include "refs/maps/ref_map.h"
#include "resource/navigation/navigator_guard.h"

namespace KardoRes {
namespace {

// The indexes store an end that still belongs to the reference; the entry holds the point after
// it, so a stored end offset of 9 becomes 10.
SchemeEntry MakeEntry(refs::CExtScr reference, std::int32_t startArticle, std::int32_t startOffset,
                      std::int32_t endArticle, std::int32_t endOffset) {
  SchemeEntry entry;
  entry.reference = std::move(reference);
  entry.startArticle = startArticle;
  entry.startOffset = startOffset;
  entry.endArticle = endArticle;
  entry.endOffset = OnePast(endOffset);
  return entry;
}

// The article a loaded list belongs to: where its last reference begins.
std::int32_t ArticleOf(const SchemeList& list) { return list.empty() ? -1 : list.back().startArticle; }

}  // namespace

CReferenceNavigator::CReferenceNavigator(indexes::ITitleBook* title, std::unique_ptr<ITopicLookup> topics)
    : title_(title), topics_(std::move(topics)) {
  // A missing topic look-up is replaced, so the methods that call `topics_` need no null test.
  if (!topics_) topics_ = std::make_unique<CNoTopicLookup>();
  if (title_ == nullptr) return;
  // A damaged index does not stop the construction: the error is caught, and the first and last
  // reference may be left unset.
  Guarded(false, [&] {
    if (indexes::CRefToArticleIndex* index = RefToArticle()) {
      firstRef_ = std::make_unique<refs::CRef>(index->GetFirstRef());
      lastRef_ = std::make_unique<refs::CRef>(index->GetLastRef());
    }
    return true;
  });
  topics_->AttachTitle(title_);
}

CReferenceNavigator::~CReferenceNavigator() = default;

// The gate to the Bible side: a title without the option flag, without a book index or with an
// empty reference index counts as having no Bible references. ArticleToRefs and Map ask here
// first.
indexes::CRefToArticleIndex* CReferenceNavigator::RefToArticle() const {
  if (title_ == nullptr || (title_->GetOptions() & indexes::ITitleBook::kBibleReferenceIndexes) == 0) return nullptr;
  indexes::CBkIndex* book = title_->GetBkIndex();
  if (book == nullptr) return nullptr;
  indexes::CRefToArticleIndex* index = book->GetRefToArticleIndex();
  return index != nullptr && index->GetHeaderCount() > 0 ? index : nullptr;
}

indexes::CArticleToRefsIndex* CReferenceNavigator::ArticleToRefs() const {
  if (RefToArticle() == nullptr) return nullptr;
  // RefToArticle has just shown that the title and its book index are there, hence no null tests.
  // An index returned from here has at least one record, so callers may read record 0 and the last
  // one.
  indexes::CArticleToRefsIndex* index = title_->GetBkIndex()->GetArticleToRefsIndex();
  return index != nullptr && index->GetHeaderCount() > 0 ? index : nullptr;
}

indexes::CScrToArticleIndex* CReferenceNavigator::ScriptureIndex(const refs::CExtScr& reference) const {
  if (title_ == nullptr || reference.IsBible() || reference.GetScheme() == nullptr) return nullptr;
  indexes::CBkIndex* book = title_->GetBkIndex();
  if (book == nullptr) return nullptr;
  const std::int32_t i = book->FindScriptureIndex(reference.GetScheme());
  return i < 0 ? nullptr : book->GetScriptureIndex(i);
}

indexes::CArticleToScrsIndex* CReferenceNavigator::ArticleScriptures(const refs::CExtScr& reference) const {
  if (ScriptureIndex(reference) == nullptr) return nullptr;
  indexes::CBkIndex* book = title_->GetBkIndex();
  // Both directions of a scripture scheme share one number in the book index. Unlike
  // ArticleToRefs, this may return an index with no records.
  return book->GetArticleToScrsIndex(book->FindScriptureIndex(reference.GetScheme()));
}

const refs::CRefMap* CReferenceNavigator::Map() const {
  indexes::CRefToArticleIndex* index = RefToArticle();
  return index != nullptr ? index->GetRefMap() : nullptr;
}

std::string CReferenceNavigator::MapName() const {
  if (title_ == nullptr) return {};
  const std::string_view name = title_->GetRefMapName();
  // The default map reads as an empty name, the same as a missing title; ListReferenceSchemes then
  // lists no separately named Bible type.
  return refs::IsDefaultMapName(name) ? std::string() : std::string(name);
}

std::string CReferenceNavigator::WriteBible(refs::RefNumber ref) const {
  return refs::CRef(ref).GetDataTypeReference(MapName());
}

refs::CExtScr CReferenceNavigator::BibleScheme() const {
  const std::string map = MapName();
  refs::CExtScr scheme;
  scheme.Parse(DataTypeReference::Named("bible", map).Name());
  return scheme;
}

// The scheme is handed in so that a caller with many references builds it once, as
// GetArticleReferences does. Without a map, or for a number the map cannot resolve, it comes back
// with no fields added.
refs::CExtScr CReferenceNavigator::BibleReference(refs::RefNumber ref, const refs::CExtScr& scheme) const {
  refs::CExtScr reference = scheme;
  int book = 0;
  int chapter = 0;
  int verse = 0;
  const refs::CRefMap* map = Map();
  if (map != nullptr && map->GetBookChapterVerse(ref, book, chapter, verse) == 0) {
    reference.AppendField(static_cast<std::uint32_t>(book));
    reference.AppendField(static_cast<std::uint32_t>(chapter));
    reference.AppendField(static_cast<std::uint32_t>(verse));
  }
  return reference;
}

refs::CExtScr CReferenceNavigator::BibleReference(refs::RefNumber ref) const {
  return BibleReference(ref, BibleScheme());
}

std::int32_t CReferenceNavigator::NumberOf(const refs::CExtScr& reference, refs::RefNumber& number) const {
  const refs::CRefMap* map = Map();
  if (map == nullptr || !reference.IsBible()) return refs::kRefFailed;
  const auto part = [&](int i) {
    // Fields are unsigned; clamping keeps a huge one from turning negative in the cast: 3000000000
    // becomes 2147483647.
    return static_cast<int>(std::min<std::uint32_t>(reference.GetField(i), std::numeric_limits<int>::max()));
  };
  return map->GetReferenceNumber(part(0), part(1), part(2), number);
}

int CReferenceNavigator::ListReferenceSchemes(SchemeList& list) {
  list.clear();
  if (title_ == nullptr) return 0;
  Guarded(false, [&] {
    if (HasBibleIndex()) {
      indexes::CArticleToRefsIndex& articles = *ArticleToRefs();
      indexes::CRefToArticleIndex& refIndex = *RefToArticle();
      const indexes::ArticleRefs first = articles.ReadRecord(0);
      const indexes::ArticleRefs last = articles.ReadRecord(articles.GetHeaderCount() - 1);
      std::int32_t at = 0;
      indexes::RefToArticleEntry start;
      indexes::RefToArticleEntry end;
      // The Bible's span runs from the start of the first article's first reference to the end of
      // the last article's last one. Both look-ups must succeed, or no Bible entry is listed.
      if (refIndex.GetOffsets(first.first, at, start) && refIndex.GetOffsets(last.last, at, end)) {
        refs::CExtScr bible;
        bible.Parse("bible");
        const std::string map = MapName();
        // With a named map the same span is listed twice, first under the map's name and then as
        // plain "bible".
        if (!map.empty()) {
          SchemeEntry named =
              MakeEntry(bible, start.start.article, start.start.offset, end.end.article, end.end.offset);
          named.name = DataTypeReference::Named("bible", map).Name();
          named.reference.Parse(named.name);
          list.push_back(std::move(named));
        }
        list.push_back(MakeEntry(bible, start.start.article, start.start.offset, end.end.article, end.end.offset));
        list.back().name = "bible";
      }
    }
    return true;
  });
  // A damaged Bible list leaves the scripture schemes listed.
  Guarded(false, [&] {
    indexes::CBkIndex* book = title_->GetBkIndex();
    const std::int32_t schemes = book != nullptr ? book->GetScriptureIndexCount() : 0;
    for (std::int32_t i = 0; i < schemes; ++i) {
      indexes::CScrToArticleIndex* index = book->GetScriptureIndex(i);
      if (index == nullptr || index->GetHeaderCount() <= 0) continue;
      indexes::ScrSpanRecord first;
      indexes::ScrSpanRecord last;
      // The records are taken to be in order: the first gives the start of the span and the last
      // its end. A scheme for which either cannot be read is left out, and the loop goes on.
      if (!index->ReadIndexHdr(0, first) || !index->ReadIndexHdr(index->GetHeaderCount() - 1, last)) continue;
      refs::CScr scheme;
      scheme.SetScheme(book->GetScriptureScheme(i));
      refs::CExtScr reference;
      reference.Assign(scheme);
      list.push_back(MakeEntry(reference, first.startArticle, first.startOffset, last.endArticle, last.endOffset));
    }
    return true;
  });
  // Schemes of the names the name maps set apart ("hgk", "rbenjump",
  // "lbdb") are no data types of the resource.
  std::erase_if(list, [](const SchemeEntry& entry) {
    const std::string name = entry.name.empty() ? entry.reference.ToString() : entry.name;
    const std::u16string wide(name.begin(), name.end());
    return !HvrUtil::IsRegularDataTypeName(wide.c_str());
  });
  return static_cast<int>(list.size());
}

bool CReferenceNavigator::GetSchemeArticleSpan(const refs::CExtScr& scheme, std::int32_t& firstArticle,
                                               std::int32_t& lastArticle) {
  firstArticle = -1;
  lastArticle = -1;
  // Read into locals, so that an index that fails halfway leaves both outputs at -1.
  std::int32_t first = -1;
  std::int32_t last = -1;
  const bool found = Guarded(false, [&] {
    if (scheme.IsBible()) {
      indexes::CArticleToRefsIndex* articles = ArticleToRefs();
      if (articles == nullptr) return false;
      first = articles->ReadRecord(0).article;
      last = articles->ReadRecord(articles->GetHeaderCount() - 1).article;
      return true;
    }
    indexes::CArticleToScrsIndex* articles = ArticleScriptures(scheme);
    if (articles == nullptr || articles->GetHeaderCount() <= 0) return false;
    indexes::ArticleScrsRecord record;
    if (!articles->ReadIndexHdr(0, record)) return false;
    first = record.article;
    if (!articles->ReadIndexHdr(articles->GetHeaderCount() - 1, record)) return false;
    last = record.article;
    return true;
  });
  if (found) {
    firstArticle = first;
    lastArticle = last;
  }
  return found;
}

bool CReferenceNavigator::GetArticleReferences(std::int32_t article, const refs::CExtScr& scheme, SchemeList& list,
                                               bool append) {
  if (title_ == nullptr) return false;
  if (!append) list.clear();
  // Marks where this call's entries begin; the resize at the end drops them after a failure and
  // leaves the caller's earlier ones.
  const std::size_t kept = list.size();
  const bool done = Guarded(false, [&] {
    if (scheme.IsBible()) {
      if (!HasBibleIndex()) return false;
      indexes::ArticleRefs refsOfArticle;
      std::int32_t record = -1;
      if (!ArticleToRefs()->FindArticle(article, refsOfArticle, record)) return false;
      indexes::CRefToArticleIndex& refIndex = *RefToArticle();
      std::int32_t at = 0;
      indexes::RefToArticleEntry entry;
      if (!refIndex.GetOffsets(refsOfArticle.first, at, entry)) {
        AssertionInfo info("pRTAX->GetOffsets (refFirst, &nRTAXIndexHdr, &nTemp, &nTemp, &nTemp, &nTemp)", __FILE__,
                           __LINE__);
        ReportAssertion(info);
        return false;
      }
      const refs::CExtScr bible = BibleScheme();
      // Walks on from the article's first reference and stops at the first record past its last:
      // with references 100 to 104 and records 100, 102 and 105, two entries are added.
      for (std::int32_t i = at; i < refIndex.GetHeaderCount(); ++i) {
        entry = refIndex.ReadEntry(i);
        if (entry.ref > refsOfArticle.last) break;
        list.push_back(MakeEntry(BibleReference(entry.ref, bible), entry.start.article, entry.start.offset,
                                 entry.end.article, entry.end.offset));
      }
      return true;
    }
    indexes::CScrToArticleIndex* index = ScriptureIndex(scheme);
    indexes::CArticleToScrsIndex* articles = ArticleScriptures(scheme);
    if (index == nullptr || articles == nullptr) return false;
    indexes::CArticleToScrsIndexHits hits(articles);
    if (!hits.StartAtArticle(article)) return false;
    hits.Start();
    while (const refs::CScr* reference = hits.Next()) {
      refs::CScr keyed = *reference;
      keyed.SetScheme(index->GetScheme());
      indexes::ScrSpanRecord span;
      // A reference the scripture list does not hold has no span to give.
      if (!index->GetOffsets(keyed, span)) continue;
      refs::CExtScr found;
      found.Assign(keyed);
      list.push_back(MakeEntry(found, span.startArticle, span.startOffset, span.endArticle, span.endOffset));
    }
    return true;
  });
  if (!done) list.resize(std::min(list.size(), kept));
  return done;
}

// Finds the last reference that begins at or before a place, in the article itself or, if that has
// none, in the nearest earlier article with references. `list` then holds that article's
// references and `index` points into it; on false the list is empty and the index -1.
bool CReferenceNavigator::GetReferenceAtPosition(std::int32_t article, std::int32_t offset, const refs::CExtScr& scheme,
                                                 SchemeList& list, std::int32_t& index) {
  list.clear();
  index = -1;
  std::int32_t first = 0;
  std::int32_t last = 0;
  if (!GetSchemeArticleSpan(scheme, first, last)) return false;
  // Articles that hold references, from the place back to the first.
  std::int32_t tried = article;
  bool loaded = GetArticleReferences(tried, scheme, list, false) && !list.empty();
  // Runs once at most, since LoadNeighbour itself skips articles without references and moves
  // `tried` to the one it loaded.
  while (!loaded) {
    if (tried <= first || !LoadNeighbour(scheme, tried, first, false, list)) {
      list.clear();
      return false;
    }
    loaded = true;
  }
  // Entry 0 stands when all entries begin after the place.
  index = 0;
  // Goes from the back, so that the last fitting entry wins: with starts at offsets 0, 50 and 120
  // of the article, offset 60 gives index 1.
  for (std::int32_t i = static_cast<std::int32_t>(list.size()) - 1; i >= 0; --i) {
    const SchemeEntry& entry = list[static_cast<std::size_t>(i)];
    if (entry.startArticle > tried) continue;
    // The offset counts only in the article asked for. After a walk back, or with offset -1, the
    // last entry that begins no later than the article is taken.
    if (tried == article && offset != -1 && entry.startArticle == article && entry.startOffset > offset) continue;
    index = i;
    break;
  }
  return true;
}

bool CReferenceNavigator::LoadNeighbour(const refs::CExtScr& scheme, std::int32_t& article, std::int32_t bound,
                                        bool forward, SchemeList& list) {
  // `next` is both the start and the output of each step, so the walk goes on from the article
  // just tried. An article whose references cannot be read, or that has none, is passed over.
  for (std::int32_t next = article; NextIndexedArticle(scheme, next, forward, next);) {
    if (forward ? next > bound : next < bound) return false;
    SchemeList loaded;
    if (GetArticleReferences(next, scheme, loaded, false) && !loaded.empty()) {
      // `list` and `article` change only here, on success, so a caller keeps its last good list
      // when the walk ends.
      list = std::move(loaded);
      article = next;
      return true;
    }
  }
  return false;
}

bool CReferenceNavigator::NextIndexedArticle(const refs::CExtScr& scheme, std::int32_t from, bool forward,
                                             std::int32_t& out) {
  return Guarded(false, [&] {
    std::int32_t count = 0;
    std::function<std::int32_t(std::int32_t)> articleAt;
    if (scheme.IsBible()) {
      indexes::CArticleToRefsIndex* articles = ArticleToRefs();
      if (articles == nullptr) return false;
      count = articles->GetHeaderCount();
      articleAt = [articles](std::int32_t r) { return articles->ReadRecord(r).article; };
    } else {
      indexes::CArticleToScrsIndex* articles = ArticleScriptures(scheme);
      if (articles == nullptr) return false;
      count = articles->GetHeaderCount();
      articleAt = [articles](std::int32_t r) {
        indexes::ArticleScrsRecord record;
        // A record that cannot be read counts as the lowest number: forwards the last test refuses
        // it, backwards it falls below the bound in LoadNeighbour.
        return articles->ReadIndexHdr(r, record) ? record.article : std::numeric_limits<std::int32_t>::min();
      };
    }
    // The first record after the article (forward) or the last before it;
    // the articles found only ever move away from `from`, so a list out of
    // order still ends the walk.
    std::int32_t lo = 0;
    std::int32_t hi = count;
    while (lo < hi) {
      const std::int32_t mid = lo + (hi - lo) / 2;
      // Forwards `lo` ends at the first record above `from`, backwards at the first not below it,
      // one past the record wanted. With articles 3, 7 and 12 and `from` 7, forwards gives record
      // 2 (article 12) and backwards record 0 (article 3).
      if (forward ? articleAt(mid) <= from : articleAt(mid) < from)
        lo = mid + 1;
      else
        hi = mid;
    }
    const std::int32_t record = forward ? lo : lo - 1;
    if (record < 0 || record >= count) return false;
    const std::int32_t found = articleAt(record);
    if (forward ? found <= from : found >= from) return false;
    out = found;
    return true;
  });
}

bool CReferenceNavigator::StartStep(const SchemeList& list, std::int32_t index, StepStart& start) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return false;
  // The reference is copied, since the steps may replace the list it came from. The scheme made
  // from it decides which index the walk reads.
  start.current = list[static_cast<std::size_t>(index)].reference;
  start.scheme = refs::CExtScr(start.current, 0);
  return GetSchemeArticleSpan(start.scheme, start.firstArticle, start.lastArticle);
}

// Moves `index` to the next reference that differs in its first `depth` fields, `count` times
// over. With 1.1.1, 1.1.2 and 1.2.1 in the list, index 0, depth 2 and count 1, entry 1 is skipped
// as equal and the index becomes 2.
bool CReferenceNavigator::GetNextReference(SchemeList& list, std::int32_t& index, int depth, bool includeCurrent,
                                           int count, int& found) {
  found = 0;
  if (count == 0) return true;
  StepStart start;
  if (!StartStep(list, index, start)) return false;
  refs::CExtScr current = start.current;
  const refs::CExtScr& scheme = start.scheme;
  const std::int32_t last = start.lastArticle;
  if (depth == 0) depth = current.GetFieldCount();
  // The current reference uses up one of the count: with count 1 the loop below does not run and
  // the index stays.
  if (includeCurrent) found = 1;

  // The walk reads the caller's list in place until it leaves it.
  SchemeList loaded;
  const SchemeList* work = &list;
  std::int32_t article = ArticleOf(list);
  std::int32_t at = index;
  while (found < count) {
    ++at;
    if (static_cast<std::size_t>(at) >= work->size()) {
      if (!LoadNeighbour(scheme, article, last, true, loaded)) break;
      work = &loaded;
      at = 0;
    }
    const SchemeEntry& entry = (*work)[static_cast<std::size_t>(at)];
    if (entry.reference.GetScr().CompareFirst(current.GetScr(), depth) == 0) continue;
    if (work != &list) {
      // The new list and its index are handed over together, so that the two match. `work` has to
      // follow, as the entries now live in `list`.
      list = std::move(loaded);
      work = &list;
    }
    index = at;
    if (++found >= count) break;
    // The next step is measured from the reference just reached, not from the starting one.
    current = list[static_cast<std::size_t>(at)].reference;
  }
  if (found != count) {
    // Out of references before the count is reached: the caller is left at the last entry of the
    // last list loaded, and `found` tells how far the walk came.
    if (work != &list) list = std::move(loaded);
    index = static_cast<std::int32_t>(list.size()) - 1;
  }
  return found == count;
}

// Steps back and lands on the first entry of a group that shares `depth` fields. With 1.1.1,
// 1.1.2, 1.2.1 and 1.2.2, no earlier article, index 3, depth 2 and count 1, the index goes to 2, 1
// and then 0, the start of group 1.1.
bool CReferenceNavigator::GetPreviousReference(SchemeList& list, std::int32_t& index, int depth, bool includeCurrent,
                                               int count, int& found) {
  found = 0;
  if (count == 0) return true;
  StepStart start;
  if (!StartStep(list, index, start)) return false;
  refs::CExtScr current = start.current;
  const refs::CExtScr& scheme = start.scheme;
  const std::int32_t first = start.firstArticle;
  if (depth <= 0 || depth > current.GetFieldCount()) depth = current.GetFieldCount();
  // Unlike forwards, the loop still runs with count 1 here and goes back to the start of the
  // current group.
  if (includeCurrent) found = 1;

  SchemeList loaded;
  const SchemeList* work = &list;
  std::int32_t article = ArticleOf(list);
  std::int32_t at = index;
  bool ranOut = false;
  const auto moveTo = [&](std::int32_t to) {
    if (work != &list) {
      list = std::move(loaded);
      work = &list;
    }
    index = to;
  };
  while (true) {
    --at;
    if (at < 0) {
      if (!LoadNeighbour(scheme, article, first, false, loaded)) {
        ranOut = true;
        break;
      }
      work = &loaded;
      at = static_cast<std::int32_t>(loaded.size()) - 1;
    }
    const refs::CExtScr& entry = (*work)[static_cast<std::size_t>(at)].reference;
    if (loglib::Logger::instance().traceOn())
      LOGLIB_TRACE("DataType", "PreviousRef: Compare " << current.ToString() << " to " << entry.ToString());
    if (entry.GetScr().CompareFirst(current.GetScr(), depth) == 0) {
      // Equal in the first `depth` fields means still the same group, so the place moves back
      // without counting a step.
      moveTo(at);
      continue;
    }
    // This test comes after the equal case, so the walk ends only on meeting the group before the
    // one wanted; the index already stands on the first entry of the wanted group.
    if (found >= count) break;
    current = entry;
    ++found;
    moveTo(at);
  }
  if (ranOut && found != count) ++found;
  return found == count;
}

}  // namespace KardoRes
