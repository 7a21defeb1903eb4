/*
 * Turns typed text into a query, evaluates it and hands its hits to the search state and the
 * results. Parse comes first: it composes and parses the text into a list that keeps operands
 * before their operator, so the root is last. Run then clones that list, expands and flattens the
 * clone and evaluates its root, which leaves the parsed list as it was. Verse hits are placed
 * relative to their verse's start, word hits under their article. Before Parse has succeeded, Run
 * has an empty list and reports nothing found.
 */
#include "search/textquery/title_search.h"

#include <algorithm>

#include "core/log/assertion.h"
#include "search/results/resource_results.h"
#include "search/state/kardo_search_state.h"
#include "search/textquery/boolean_operators.h"
#include "search/textquery/query_list.h"
#include "search/textquery/text_query_parser.h"
#include "search/textquery/text_query_search.h"
#include "searchindex/article_offset_range.h"

namespace KardoRes {
namespace {

// Language id given to the operator text that ComposeQuery puts around the typed search.
constexpr int kQueryLanguage = 1033;

void reportAssertion(const char* expression, int line) {
  AssertionInfo info(expression, __FILE__, line);
  ReportAssertion(info);
}

}  // namespace

CTitleSearch::CTitleSearch() { SetFlags(kDefaultFlags); }

CTitleSearch::~CTitleSearch() = default;

void CTitleSearch::ComposeQuery() {
  if (typedSearch_.GetLength() <= 0) reportAssertion("m_TypedSearch.GetLength() > 0", __LINE__);
  // A typed text of grace alone becomes PHRASE(grace alone) in phrase mode and KEY(grace alone) in
  // key mode. A mode outside the three leaves query_ as it was.
  switch (mode_) {
    case kAsTyped:
      query_.Assign(typedSearch_);
      break;
    case kPhrase:
    case kKey:
      query_.Empty();
      query_.AppendTextA(mode_ == kPhrase ? "PHRASE(" : "KEY(", kQueryLanguage);
      query_.Append(typedSearch_);
      query_.AppendTextA(")", kQueryLanguage);
      break;
    default:
      break;
  }
}

// Clears both lists and the title pointer before parsing, so nodes of an earlier query do not mix
// with the new ones and a title has to be set after this call.
int32_t CTitleSearch::Parse(CTextQuerySearch* /*runner*/, int32_t* errorColumn) {
  parseList_.TruncateDeleting(0);
  GetEvaluationList().TruncateDeleting(0);
  title_ = nullptr;

  ComposeQuery();
  const int32_t code = ParseTextQuery(query_.GetText().c_str(), this, parseList_, errorColumn);
  // On a parser failure the list is not flattened and the verse ranges stay as they were.
  if (code < 0) return code;
  // The root is always an operator.
  if (parseList_.GetSize() == 1) parseList_.Push(new CSearchOperatorAND(this, 1));
  FlattenQuery(parseList_);
  // When verse hits are wanted both arrays are rebuilt from verseRange_, so ranges given to
  // SetVerseRanges before this call are replaced.
  if ((GetFlags() & kVersesWanted) != 0) {
    rangeStarts_.clear();
    rangeEnds_.clear();
    for (const auto& [first, last] : verseRange_) {
      rangeStarts_.push_back(first);
      rangeEnds_.push_back(last);
    }
  }
  return code;
}

int32_t CTitleSearch::Run(CTextQuerySearch* runner, CKardoSearchState& state, ResourceResults& results) {
  const bool wordsWanted = (GetFlags() & kWordsWanted) != 0;
  const bool versesWanted = (GetFlags() & kVersesWanted) != 0;
  const int32_t size = parseList_.GetSize();
  if (size == 0) return kSearchNothingFound;

  // The query in its canonical written form.
  if (auto* root = dynamic_cast<CSearchOperator*>(parseList_.NodeAt(size - 1)); root != nullptr) {
    // The root sits at size - 1, so its last operand is at size - 2, where the formatting starts.
    query_.Empty();
    root->FormatText(query_, parseList_, size - 2);
  }

  CSearchStack& evaluation = GetEvaluationList();
  // Preparing replaces nodes and evaluation takes them off the list, hence the clone.
  CloneQuery(parseList_, evaluation);
  CSearchNode* failing = nullptr;
  const int32_t prepared = PrepareQuery(evaluation, failing);
  // A failed preparation is passed to the runner but does not end the run.
  if (runner != nullptr) runner->SetPrepareFailure(prepared < 0 ? prepared : 0);
  // Preparing may have put new OR operators into the list, so it is flattened again, and the
  // operators are counted after that.
  FlattenQuery(evaluation);
  ResetEvaluatedOperatorCount();
  operatorCount_ = CountOperators(evaluation);

  // The popped root is owned here, while the nodes below it stay in the evaluation list until it
  // is emptied at the end.
  std::unique_ptr<CSearchNode> root(evaluation.PopNode());
  int32_t result = kSearchNothingFound;
  if (root != nullptr &&
      ((root->GivesWordHits() && wordsWanted) || (root->GivesVerseHits() && versesWanted))) {
    SetRunning(true);
    result = root->Evaluate(wordsWanted, versesWanted);
    // After an evaluation, nothing found becomes 0. A caller that gets kSearchNothingFound thus
    // knows that no root was evaluated.
    if (result == kSearchNothingFound) result = 0;
    std::unique_ptr<CSearchHitArray> words;
    std::unique_ptr<CBibleSearchHitArray> verses;
    auto* op = dynamic_cast<CSearchOperator*>(root.get());
    if (result >= 0 && op != nullptr && op->TakeHitArrays(words, verses)) {
      if (verses != nullptr && state.WantsVerseHits()) ReportVerseHits(state, results, *verses);
      if (words != nullptr && state.WantsWordHits()) ReportWordHits(state, results, *words);
      results.Finish();
    }
  }
  root.reset();
  evaluation.TruncateDeleting(0);
  return result;
}

void CTitleSearch::ReportVerseHits(CKardoSearchState& state, ResourceResults& results,
                                   const CBibleSearchHitArray& verses) {
  for (int32_t i = 0; i < verses.GetSize(); ++i) {
    const SearchVerseHit& verse = verses.ElementAt(i);
    int32_t verseArticle = 0;
    int32_t verseOffset = 0;
    if (verseStarts_ == nullptr || !verseStarts_->GetVerseStart(verse.ref, verseArticle, verseOffset)) {
      reportAssertion(
          "pRTAX->GetOffsets (OldKardoBibleSearchHit.GetRef(), &nTemp, &nSearchHitArticle, &nSearchHitOffset, "
          "&nTemp, &nTemp)",
          __LINE__);
      // Without its verse start the hit has no place to be reported at.
      continue;
    }
    const SearchWordHit& hit = verse.hit;
    const int32_t article = hit.article - verseArticle;
    // The result belongs to the verse start, so the hit is stored relative to it. With a verse
    // starting at article 10, offset 200, a hit at article 10, offset 250 becomes 0 and 50, and
    // one at article 11, offset 30 becomes 1 and 30.
    const int32_t offset =
        hit.article == verseArticle && hit.offset > verseOffset ? hit.offset - verseOffset : hit.offset;
    // Constraints are tested with the hit's own place in the title, not the relative one.
    const SearchUtil::CArticleOffsetRange place(static_cast<uint32_t>(hit.article), static_cast<uint32_t>(hit.offset),
                                                static_cast<uint32_t>(hit.length));
    if (!state.PassesConstraints(place)) continue;
    const uint32_t before = results.CollectedCount();
    SearchResult& result = CKardoSearchState::GetResult(results, static_cast<uint32_t>(verseArticle),
                                                        static_cast<uint32_t>(verseOffset));
    result.AddHit(static_cast<uint32_t>(article), static_cast<uint32_t>(offset), static_cast<uint32_t>(hit.length),
                  kTermId);
    // Several hits can share one result, so the title is set just when the collected count shows
    // that a new one was added.
    if (results.CollectedCount() != before) state.SetReferenceTitle(verse.ref, result);
  }
}

void CTitleSearch::ReportWordHits(CKardoSearchState& state, ResourceResults& results, const CSearchHitArray& words) {
  for (int32_t i = 0; i < words.GetSize(); ++i) {
    const SearchWordHit& hit = words.ElementAt(i);
    const SearchUtil::CArticleOffsetRange place(static_cast<uint32_t>(hit.article), static_cast<uint32_t>(hit.offset),
                                                static_cast<uint32_t>(hit.length));
    if (!state.PassesConstraints(place)) continue;
    const uint32_t before = results.CollectedCount();
    // Hits of one article share a result at its offset 0, which is why AddHit gets article 0 and
    // the unchanged offset.
    SearchResult& result = CKardoSearchState::GetResult(results, static_cast<uint32_t>(hit.article), 0);
    result.AddHit(0, static_cast<uint32_t>(hit.offset), static_cast<uint32_t>(hit.length), kTermId);
    if (results.CollectedCount() != before) state.RenderPositionAsTitle(hit.article, hit.offset, result);
  }
}

bool CTitleSearch::IsVerseInRanges(const refs::CRef& ref) const {
  const int32_t verse = ref.GetNumber();
  int32_t low = 0;
  // The shorter array sets the bound, so unequal lengths cannot read past an end. Without ranges
  // high is -1 and the answer is false.
  int32_t high = static_cast<int32_t>(std::min(rangeStarts_.size(), rangeEnds_.size())) - 1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    // Both ends belong to a range. With starts 1, 10 and ends 5, 20, verse 12 passes the first
    // range and is found in the second, while verse 7 falls between them and ends the search.
    if (verse < rangeStarts_[middle]) {
      high = middle - 1;
    } else if (rangeEnds_[middle] >= verse) {
      return true;
    } else {
      low = middle + 1;
    }
  }
  return false;
}

void CTitleSearch::SetVerseRanges(std::vector<uint16_t> starts, std::vector<uint16_t> ends) {
  rangeStarts_ = std::move(starts);
  rangeEnds_ = std::move(ends);
}

}  // namespace KardoRes
