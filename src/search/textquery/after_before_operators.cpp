// AFTER and BEFORE: the anchor's hits that have a partner hit among the n
// units before them, with the partner hits that justify them. AFTER's
// anchor is the first operand of the query text; BEFORE's the second.

#include "search/textquery/proximity_operators.h"
#include "search/textquery/proximity_windows.h"
#include "search/textquery/search_context.h"

namespace KardoRes {
namespace {

enum class Role { After, Before };

// Emits hits, remembering the last one.
template <class S>
class Emitter {
 public:
  using Hit = typename S::Hit;
  explicit Emitter(CSearchOperator& op) : op_(op) {}
  // Appends without any test; where a hit might come out twice, the caller asks AfterLast or
  // VerseAfterLast first.
  void Emit(const Hit& hit) {
    S::Append(op_, hit);
    last_ = hit;
    emitted_ = true;
  }
  // Whether hit comes after the last emitted one (any hit before the first).
  bool AfterLast(const Hit& hit) const { return !emitted_ || CompareHits(S::Span(hit), S::Span(last_)) > 0; }
  // Compares units alone, so another hit in the unit of the last emitted one does not pass.
  bool VerseAfterLast(const Hit& hit) const { return !emitted_ || S::Unit(hit) > S::Unit(last_); }

 private:
  CSearchOperator& op_;
  // A flag beside a value rather than std::optional: GCC 12 takes the
  // optional's payload for uninitialised in optimised builds.
  Hit last_{};
  bool emitted_ = false;
};

// Position 0 of the operands holds the second operand of the query text.
template <class S>
CSearchNode& anchorOf(const CSearchNodeArray& operands, Role role) {
  return *operands.NodeAt(role == Role::After ? 1 : 0);
}
template <class S>
CSearchNode& partnerOf(const CSearchNodeArray& operands, Role role) {
  return *operands.NodeAt(role == Role::After ? 0 : 1);
}

// Counted in words, over word hits or verse hits placed by article and
// offset.
template <class S>
int32_t evaluateByWords(CSearchOperatorParam& op, const CSearchNodeArray& operands, Role role) {
  // Both roles need a node at position 0 and at position 1; with fewer operands there are no hits.
  if (operands.GetSize() < 2) return 0;
  using Hit = typename S::Hit;
  const int32_t n = op.GetCount();
  LookBackStream<S> anchor(anchorOf<S>(operands, role));
  LookBackStream<S> partner(partnerOf<S>(operands, role));
  WordWindows windows(op.GetContext()->GetArticleWords());
  Emitter<S> out(op);
  CancelCadence cadence(op, kRoundsBeforeTest, kRoundsBetweenTests);
  anchor.Next();
  partner.Next();
  while (const Hit* current = anchor.Current()) {
    const Hit x = *current;
    const SearchWordHit& xs = S::Span(x);
    // The window positions are those of the loaded article, so Load has to come before Before,
    // here and again for a partner's article below.
    windows.Load(xs.article);
    const int32_t start = windows.Before(xs.offset, n);
    const int32_t previous = windows.Before(xs.offset, 1);

    // Look back over the partner's hits already read.
    int32_t match = -1;
    // Runs from the newest hit backwards and finds the last partner before x that is not ahead of
    // start. Since hits are in order, the first one ahead of the window ends the search. With
    // start 10, x at 20 and partners read at 8, 12, 17 and 25, it passes 25 and stops at 17; the
    // loop below then widens the match back to 12.
    for (int32_t i = partner.ReadCount() - 1; i >= 0; --i) {
      const SearchWordHit& y = S::Span(partner.ReadAt(i));
      if (y.article < xs.article) break;
      if (y.article > xs.article || y.offset >= xs.offset) continue;
      if (y.offset < start) break;
      match = i;
      break;
    }
    if (match >= 0) {
      int32_t first = match;
      while (first > 0) {
        const SearchWordHit& y = S::Span(partner.ReadAt(first - 1));
        if (y.article != xs.article || y.offset < start) break;
        --first;
      }
      for (int32_t i = first; i <= match; ++i) {
        const Hit y = partner.ReadAt(i);
        // The windows of neighbouring anchors overlap. If an anchor at 20 was the last hit
        // emitted, partners at 12 and 17 are not repeated for an anchor at 22.
        if (out.AfterLast(y)) out.Emit(y);
      }
      out.Emit(x);
      anchor.Next();
    } else {
      const Hit* y = partner.SkipToPosition(xs.article, start);
      // Windows only move forward with the anchor, so when no partner is left from start on, later
      // anchors have none either.
      if (y == nullptr) return 0;
      const SearchWordHit ys = S::Span(*y);
      if (ys.article > xs.article) {
        windows.Load(ys.article);
        // An anchor needs a partner ahead of it, so the anchors jumped over here could not have
        // matched.
        anchor.SkipToPosition(ys.article, windows.Before(ys.offset, n));
      } else if (ys.offset > previous) {
        // The partner stays current, because it may still lie in the window of a later anchor.
        anchor.Next();
      } else if (role == Role::Before) {
        // BEFORE emits this one partner and keeps the anchor. The next round finds the partner by
        // looking back and then emits x.
        out.Emit(*y);
        partner.Next();
      } else {
        // AFTER emits the partners up to x in one go and leaves the first one at or past x
        // current. Running out of partners here still lets x be emitted.
        for (; y != nullptr; y = partner.Next()) {
          const SearchWordHit& span = S::Span(*y);
          if (span.article > xs.article || (span.article == xs.article && span.offset >= xs.offset)) break;
          out.Emit(*y);
        }
        out.Emit(x);
        anchor.Next();
      }
    }
    // Tested once a round; each branch above has moved at least one stream, so the loop comes to
    // an end.
    if (!cadence.Tick()) return kSearchCancelled;
  }
  return 0;
}

// Counted in verses.
int32_t evaluateByVerses(CSearchOperatorParam& op, const CSearchNodeArray& operands, Role role) {
  if (operands.GetSize() < 2) return 0;
  using S = VerseStream;
  const int32_t n = op.GetCount();
  LookBackStream<S> anchor(anchorOf<S>(operands, role));
  LookBackStream<S> partner(partnerOf<S>(operands, role));
  const VerseWindows windows(op.GetContext()->GetVersificationMap());
  Emitter<S> out(op);
  CancelCadence cadence(op, kRoundsBeforeTest, kRoundsBetweenTests);
  anchor.Next();
  partner.Next();
  while (const SearchVerseHit* current = anchor.Current()) {
    const SearchVerseHit x = *current;
    const int32_t verse = x.Verse();
    const int64_t start = windows.Before(verse, n);

    int32_t match = -1;
    for (int32_t i = partner.ReadCount() - 1; i >= 0; --i) {
      const int32_t v = partner.ReadAt(i).Verse();
      // A partner in the anchor's own verse does not count, even if it stands earlier in that
      // verse. With start 100, an anchor in verse 103 and partners in 99, 101 and 103, the match
      // is 101.
      if (v >= verse) continue;
      if (v < start) break;
      match = i;
      break;
    }
    if (match >= 0) {
      int32_t first = match;
      while (first > 0) {
        const int32_t v = partner.ReadAt(first - 1).Verse();
        if (v < start || v >= verse) break;
        --first;
      }
      for (int32_t i = first; i <= match; ++i) {
        const SearchVerseHit y = partner.ReadAt(i);
        if (out.VerseAfterLast(y)) out.Emit(y);
      }
      out.Emit(x);
      anchor.Next();
    } else {
      const SearchVerseHit* y = partner.SkipToVerse(start);
      if (y == nullptr) return 0;
      // The partner is in the anchor's verse or a later one; it is kept for the anchors that
      // follow.
      if (y->Verse() >= verse) {
        anchor.Next();
      } else if (role == Role::Before) {
        out.Emit(*y);
        // As in the word count, the anchor waits for the next round, which emits it after looking
        // back.
        partner.Next();
      } else {
        for (; y != nullptr && y->Verse() < verse; y = partner.Next()) out.Emit(*y);
        out.Emit(x);
        anchor.Next();
      }
    }
    if (!cadence.Tick()) return kSearchCancelled;
  }
  return 0;
}

}  // namespace

int32_t CSearchOperatorAFTERWORD::EvaluateWords(CSearchNodeArray& operands) {
  return evaluateByWords<WordStream>(*this, operands, Role::After);
}
int32_t CSearchOperatorAFTERWORD::EvaluateVerses(CSearchNodeArray& operands) {
  // The stream changes only the type of hit; n is still a number of words.
  return evaluateByWords<VerseStream>(*this, operands, Role::After);
}
int32_t CSearchOperatorBEFOREWORD::EvaluateWords(CSearchNodeArray& operands) {
  return evaluateByWords<WordStream>(*this, operands, Role::Before);
}
int32_t CSearchOperatorBEFOREWORD::EvaluateVerses(CSearchNodeArray& operands) {
  return evaluateByWords<VerseStream>(*this, operands, Role::Before);
}
// The verse operators define only EvaluateVerses here, as their distance needs hits that know
// their verse.
int32_t CSearchOperatorAFTERVERSE::EvaluateVerses(CSearchNodeArray& operands) {
  return evaluateByVerses(*this, operands, Role::After);
}
int32_t CSearchOperatorBEFOREVERSE::EvaluateVerses(CSearchNodeArray& operands) {
  return evaluateByVerses(*this, operands, Role::Before);
}

}  // namespace KardoRes
