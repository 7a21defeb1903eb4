// WITHIN: windows of n units around the anchor's hits (the first operand of
// the query text) in which every other operand has a hit; each window's
// hits of all operands are emitted in hit order.
#include <memory>
#include <vector>

#include "search/textquery/proximity_operators.h"
#include "search/textquery/proximity_windows.h"
#include "search/textquery/search_context.h"

namespace KardoRes {
namespace {

// One stream per operand, in operand order. A stream keeps the hits it has read, which lets the
// window search look back at them.
template <class S>
using Streams = std::vector<std::unique_ptr<LookBackStream<S>>>;

// The operands; the anchor, the first operand of the query text, is last.
template <class S>
Streams<S> readEachOnce(const CSearchNodeArray& operands) {
  Streams<S> streams;
  for (int32_t i = 0; i < operands.GetSize(); ++i) {
    streams.push_back(std::make_unique<LookBackStream<S>>(*operands.NodeAt(i)));
    // Reads the first hit, so that Current() can be used from the start.
    streams.back()->Next();
  }
  return streams;
}

// Emits, smallest first, the current hits of every operand that `inWindow`
// accepts; equal hits of several operands come out once.
template <class S, class InWindow>
void emitWindow(CSearchOperator& op, Streams<S>& streams, InWindow inWindow) {
  // Merges the streams: each round takes the smallest accepted current hit. With currents at
  // offsets 5, 3 and 3 it emits 3 once, then goes on with 5. Emitted hits are consumed, so a later
  // window does not emit them again.
  for (;;) {
    LookBackStream<S>* smallest = nullptr;
    for (auto& stream : streams) {
      const typename S::Hit* hit = stream->Current();
      if (hit == nullptr || !inWindow(*hit)) continue;
      if (smallest == nullptr || CompareHits(S::Span(*hit), S::Span(*smallest->Current())) < 0) {
        smallest = stream.get();
      }
    }
    if (smallest == nullptr) return;
    // Copied, because the hit is still needed for the comparison after its stream has moved on.
    const typename S::Hit hit = *smallest->Current();
    S::Append(op, hit);
    smallest->Next();
    for (auto& stream : streams) {
      while (stream->Current() != nullptr && CompareHits(S::Span(*stream->Current()), S::Span(hit)) == 0) {
        stream->Next();
      }
    }
  }
}

// Counted in words, over word hits or verse hits placed by article and
// offset.
template <class S>
int32_t evaluateByWords(CSearchOperatorParam& op, const CSearchNodeArray& operands) {
  if (operands.GetSize() < 2) return CombineOrCopy<S>(op, operands, [](CSearchOperator&, const CSearchNodeArray&) { return 0; });
  const int32_t n = op.GetCount();
  Streams<S> streams = readEachOnce<S>(operands);
  LookBackStream<S>& anchor = *streams.back();
  // The anchor is the last stream, so indexes below others are the remaining operands.
  const size_t others = streams.size() - 1;
  WordWindows windows(op.GetContext()->GetArticleWords());
  StallGuard guard;
  CancelCadence cadence(op, kRoundsBeforeTest, kRoundsBetweenTests);

  // Only the upper bound is tested. When every operand was found around the anchor, the other
  // streams have already been skipped to the window's start.
  auto emitAround = [&](int32_t article, int32_t pos) {
    const int32_t last = windows.After(pos, n);
    emitWindow<S>(op, streams, [&](const typename S::Hit& hit) {
      return S::Span(hit).article == article && S::Span(hit).offset <= last;
    });
  };

  while (const typename S::Hit* current = anchor.Current()) {
    const SearchWordHit a = S::Span(*current);
    // Word steps run over one loaded article, so it must be loaded before the bounds are computed.
    windows.Load(a.article);
    const int32_t start = windows.Before(a.offset, n);
    const int32_t end = windows.After(a.offset, n);
    // A window that begins at an earlier hit may end before the anchor and leave it unread. The
    // anchor is then moved by one hit here, so that the same round does not repeat forever.
    if (guard.Stalled(anchor.ReadCount(), a.article, start, end)) {
      anchor.Next();
      if (!cadence.Tick()) return kSearchCancelled;
      continue;
    }

    bool done = false;
    for (size_t k = 0; k < others && !done; ++k) {
      LookBackStream<S>& other = *streams[k];
      // Looks back from the newest read hit for one inside the window but before the anchor. With
      // start 80, the anchor at 100 and read offsets 60, 90 and 110, it passes 110 and opens the
      // window at 90.
      for (int32_t i = other.ReadCount() - 1; i >= 0; --i) {
        const SearchWordHit& h = S::Span(other.ReadAt(i));
        if (h.article > a.article) continue;
        if (h.article < a.article || h.offset < start) break;
        if (h.offset < a.offset) {
          emitAround(a.article, h.offset);
          done = true;
          break;
        }
      }
    }
    for (size_t k = 0; k < others && !done; ++k) {
      const typename S::Hit* hit = streams[k]->SkipToPosition(a.article, start);
      // An operand without further hits cannot fill any later window, so the search ends normally.
      if (hit == nullptr) return 0;
      const SearchWordHit h = S::Span(*hit);
      if (h.article > a.article) {
        // The bound before this hit lies in another article, which has to be loaded first. The
        // next round loads the anchor's article again.
        windows.Load(h.article);
        anchor.SkipToPosition(h.article, windows.Before(h.offset, n));
        done = true;
      } else if (h.offset > end) {
        // The operand has no hit between start and this one, so anchors more than n words before
        // it cannot have a full window and are skipped.
        anchor.SkipToPosition(a.article, windows.Before(h.offset, n));
        done = true;
      }
    }
    // Reached with done still false when every other operand has a current hit within start and
    // end.
    if (!done) emitAround(a.article, a.offset);
    // Hits are appended as windows are found, so a cancelled evaluation may already have emitted
    // some.
    if (!cadence.Tick()) return kSearchCancelled;
  }
  return 0;
}

// Counted in verses.
int32_t evaluateByVerses(CSearchOperatorParam& op, const CSearchNodeArray& operands) {
  using S = VerseStream;
  if (operands.GetSize() < 2) return CombineOrCopy<S>(op, operands, [](CSearchOperator&, const CSearchNodeArray&) { return 0; });
  const int32_t n = op.GetCount();
  Streams<S> streams = readEachOnce<S>(operands);
  LookBackStream<S>& anchor = *streams.back();
  const size_t others = streams.size() - 1;
  const VerseWindows windows(op.GetContext()->GetVersificationMap());
  StallGuard guard;
  CancelCadence cadence(op, kRoundsBeforeTest, kRoundsBetweenTests);

  auto emitAround = [&](int32_t verse) {
    const int64_t last = windows.After(verse, n);
    emitWindow<S>(op, streams, [&](const SearchVerseHit& hit) { return hit.Verse() <= last; });
  };

  while (const SearchVerseHit* current = anchor.Current()) {
    const int32_t verse = current->Verse();
    const int64_t start = windows.Before(verse, n);
    const int64_t end = windows.After(verse, n);
    // Verses are compared by number alone, so the guard gets a constant 0 as the article.
    if (guard.Stalled(anchor.ReadCount(), 0, start, end)) {
      anchor.Next();
      if (!cadence.Tick()) return kSearchCancelled;
      continue;
    }

    bool done = false;
    for (size_t k = 0; k < others && !done; ++k) {
      LookBackStream<S>& other = *streams[k];
      for (int32_t i = other.ReadCount() - 1; i >= 0; --i) {
        const int32_t v = other.ReadAt(i).Verse();
        // Read hits come in ascending verses, so the first one below start ends the look back.
        // With start 8 and the anchor in verse 10, read verses 7 and 9 open the window at 9.
        if (v < start) break;
        if (v < verse) {
          emitAround(v);
          done = true;
          break;
        }
      }
    }
    for (size_t k = 0; k < others && !done; ++k) {
      const SearchVerseHit* hit = streams[k]->SkipToVerse(start);
      if (hit == nullptr) return 0;
      if (hit->Verse() > end) {
        // Moves the anchor to the first verse whose window can reach this hit. If the bound n
        // verses before verse 20 is 18, anchor hits below 18 are skipped.
        anchor.SkipToVerse(windows.Before(hit->Verse(), n));
        done = true;
      }
    }
    if (!done) emitAround(verse);
    if (!cadence.Tick()) return kSearchCancelled;
  }
  return 0;
}

}  // namespace

int32_t CSearchOperatorWITHINWORD::EvaluateWords(CSearchNodeArray& operands) {
  return evaluateByWords<WordStream>(*this, operands);
}
// Verse hits are counted in words as well here, by the article and offset they carry and not by
// their verse numbers.
int32_t CSearchOperatorWITHINWORD::EvaluateVerses(CSearchNodeArray& operands) {
  return evaluateByWords<VerseStream>(*this, operands);
}
// Runs on verse hits, since the distance is measured between their verse numbers.
int32_t CSearchOperatorWITHINVERSE::EvaluateVerses(CSearchNodeArray& operands) {
  return evaluateByVerses(*this, operands);
}

}  // namespace KardoRes
