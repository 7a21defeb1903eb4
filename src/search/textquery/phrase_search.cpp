/*
 * Finds phrases in two stages. Parse or SetPhrase stores the phrase text; Prepare then splits it
 * into words and inserts word nodes and a PHRASEAND ahead of the phrase in the postfix list,
 * either keeping the phrase or replacing it with one per language. At evaluation the PHRASEAND
 * lines its operands up on a common article, then walks their hits in step to find close, ordered
 * sequences. The operand streams are read forward only, so a hit passed over is not seen again.
 * The gap, the text rules and the languages come from the shared search context.
 */
#include "search/textquery/phrase_search.h"

#include <vector>

#include "search/textquery/hit_streams.h"
#include "search/textquery/operand_text.h"
#include "search/textquery/search_context.h"
#include "search/textquery/search_operands.h"

namespace KardoRes {
namespace {

constexpr int kPlainLanguage = 1033;
// Left out of the working copies of a phrase.
const std::vector<int8_t> kLeftOutTypes = {1, 2, 6};
// Type 2 is missing here although kLeftOutTypes has it: those characters are still in the text
// when SplitWords looks for word boundaries.
const std::vector<int8_t> kSplitLeftOutTypes = {1, 6};

// Operands in phrase order: position 0 holds the first word.
template <class S>
int32_t adjacentInArticle(CSearchOperator& op, const std::vector<CSearchNode*>& nodes, int32_t article, int32_t gap) {
  const size_t n = nodes.size();
  std::vector<typename S::Hit> candidates(n);
  auto inArticle = [&](const typename S::Hit* hit) { return hit != nullptr && S::Span(*hit).article == article; };
  for (;;) {
    // Candidates: each operand's current hit, each after the one before.
    size_t i = 0;
    while (i < n) {
      const typename S::Hit* hit = S::Current(*nodes[i]);
      if (!inArticle(hit)) {
        // One operand without a further hit here rules out more phrases in this article. Moving
        // operand 0 past it is what lets the loop in evaluatePhraseAnd go on to another article.
        SkipSpansToArticle<S>(*nodes[0], article + 1);
        return 0;
      }
      // A hit at or before its predecessor cannot follow any later hit of that predecessor either,
      // so it is dropped for good and the candidates are gathered again.
      if (i > 0 && S::Span(*hit).offset <= S::Span(candidates[i - 1]).offset) {
        S::Next(*nodes[i]);
        i = 0;
        continue;
      }
      candidates[i++] = *hit;
    }
    // Tighten: each candidate moves up to the last hit before the next one.
    for (size_t k = n - 1; k-- > 0;) {
      for (const typename S::Hit* hit = S::Next(*nodes[k]);
           inArticle(hit) && S::Span(*hit).offset < S::Span(candidates[k + 1]).offset; hit = S::Next(*nodes[k])) {
        candidates[k] = *hit;
      }
    }
    bool adjacent = true;
    for (size_t k = 1; k < n && adjacent; ++k) {
      // The gap is counted from the end of one word to the start of the next: after a word ending
      // at 15, a gap of 6 accepts a start of up to 21 and refuses 22.
      adjacent = S::Span(candidates[k - 1]).End() + gap >= S::Span(candidates[k]).offset;
    }
    if (adjacent) {
      typename S::Hit phrase = candidates[0];
      const SearchWordHit& first = S::Span(candidates[0]);
      // Spans from the start of the first word to the end of the last, worked out in 64 bits and
      // capped to fit the 32-bit length.
      const int64_t length = S::Span(candidates[n - 1]).End() - first.offset;
      S::SetSpan(phrase, {article, first.offset, static_cast<int32_t>(length > INT32_MAX ? INT32_MAX : length)});
      S::Append(op, phrase);
    }
    // Tightening has already moved the other operands past their candidates; moving the last one
    // too, whether or not a phrase was found, means every round uses up hits and the loop ends.
    S::Next(*nodes[n - 1]);
  }
}

// Operand 0 leads: the others skip to its article. If one lands further on, say at 9 while operand
// 0 is at 5, operand 0 skips to 9 and the round starts over. An operand that runs out ends the
// search, as no later article can hold all the words.
template <class S>
int32_t evaluatePhraseAnd(CSearchOperator& op, const CSearchNodeArray& operands, int32_t gap) {
  const std::vector<CSearchNode*> nodes = ReadEachOnce<S>(operands);
  CancelCadence cadence(op, kRoundsBeforeTest, kRoundsBetweenTests);
  for (const typename S::Hit* first = S::Current(*nodes[0]); first != nullptr; first = S::Current(*nodes[0])) {
    const int32_t article = S::Span(*first).article;
    bool aligned = true;
    for (size_t i = 1; i < nodes.size(); ++i) {
      const typename S::Hit* hit = SkipSpansToArticle<S>(*nodes[i], article);
      if (hit == nullptr) return 0;
      if (S::Span(*hit).article > article) {
        SkipSpansToArticle<S>(*nodes[0], S::Span(*hit).article);
        aligned = false;
        break;
      }
    }
    if (aligned) adjacentInArticle<S>(op, nodes, article, gap);
    if (!cadence.Tick()) return kSearchCancelled;
  }
  return 0;
}

int32_t phraseGap(const CSearchContext& context) {
  return (context.GetFlags() & CSearchContext::kClosePhrase) != 0 ? CSearchOperatorPHRASEAND::kCloseGap
                                                                  : CSearchOperatorPHRASEAND::kGap;
}

}  // namespace

int32_t CSearchOperatorPHRASEAND::EvaluateWords(CSearchNodeArray& operands) {
  const int32_t gap = phraseGap(*GetContext());
  return CombineOrCopy<WordStream>(*this, operands, [gap](CSearchOperator& op, const CSearchNodeArray& nodes) {
    return evaluatePhraseAnd<WordStream>(op, nodes, gap);
  });
}

int32_t CSearchOperatorPHRASEAND::EvaluateVerses(CSearchNodeArray& operands) {
  const int32_t gap = phraseGap(*GetContext());
  return CombineOrCopy<VerseStream>(*this, operands, [gap](CSearchOperator& op, const CSearchNodeArray& nodes) {
    return evaluatePhraseAnd<VerseStream>(op, nodes, gap);
  });
}

int32_t CSearchPhrase::Parse(const char16_t* text) {
  CMLString ml;
  ml.SetText(text, kPlainLanguage);
  // Comes before the language checks, so text made only of markers is reported as having no word.
  if (PlainCharacters(ml).empty()) return kPhraseWithoutWord;
  uint16_t languages[2] = {};
  // Room for two languages is enough to tell a single language from several.
  if (ml.GetLanguages(languages, 2, true) > 1) return kPhraseLanguages;
  CLString run;
  ml.ReadRun(0, run, -1);
  return SetPhrase(run);
}

int32_t CSearchPhrase::SetPhrase(const CLString& phrase) {
  const ITextQueryStrings& strings = GetContext()->GetStrings();
  // Kept as given, before normalizing, because SplitWords and Prepare start again from this text
  // for each language. It is stored even when the result is kPhraseWithoutWord.
  phrase_ = phrase;
  CLString text(phrase);
  strings.NormalizeText(text);
  if ((GetContext()->GetFlags() & CSearchContext::kType3AsSpace) != 0) {
    strings.ReplaceCharType(text, kSpaceType, u' ');
    strings.CollapseSpaces(text);
  }
  // The flag and the comparison text must be taken before RemoveCharTypes strips these characters;
  // the stripped text serves only to test whether a word is left.
  const bool typed = strings.FindCharTypes(text, kLeftOutTypes) >= 0;
  SetFlags(typed ? GetFlags() | kPhraseFlag : GetFlags() & ~kPhraseFlag);
  comparison_.SetFromCLString(text);
  strings.RemoveCharTypes(text, kLeftOutTypes);
  int start = 0;
  int end = 0;
  return strings.NextWord(text, 0, start, end) ? 0 : kPhraseWithoutWord;
}

bool CSearchPhrase::IsClosePhrase() const { return (GetContext()->GetFlags() & CSearchContext::kClosePhrase) != 0; }

std::vector<CLString> CSearchPhrase::SplitWords(int languageId) const {
  const ITextQueryStrings& strings = GetContext()->GetStrings();
  CLString text(phrase_);
  text.SetLanguage(languageId);
  strings.RemoveCharTypes(text, kSplitLeftOutTypes);
  strings.ReplaceCharType(text, kSpaceType, u' ');
  strings.CollapseSpaces(text);
  std::vector<CLString> words;
  int pos = 0;
  int start = 0;
  int end = 0;
  while (pos < text.GetLength() && strings.NextWord(text, pos, start, end)) {
    if (end <= pos) break;  // a splitter that does not move on
    CLString word = text.Mid(start, end - start);
    word.SetLanguage(languageId);
    strings.NormalizeWord(word);
    // Normalizing can leave nothing of a word; such a word gets no node and does not count as an
    // operand.
    if (!word.IsEmpty()) words.push_back(std::move(word));
    pos = end;
  }
  return words;
}

void CSearchPhrase::AppendExpansion(std::vector<CSearchNode*>& nodes, const std::vector<CLString>& words,
                                    int languageId, bool newPhrase) const {
  const auto n = static_cast<int32_t>(words.size());
  // The words go in last to first, so that the first is nearest the operator and becomes its
  // position 0: "in the beginning" gives beginning, the, in, PHRASEAND.
  for (auto word = words.rbegin(); word != words.rend(); ++word) nodes.push_back(new CSearchWord(GetContext(), *word));
  nodes.push_back(new CSearchOperatorPHRASEAND(GetContext(), n));
  if (newPhrase) {
    auto* phrase = new CSearchPhrase(GetContext());
    CLString text(phrase_);
    text.SetLanguage(languageId);
    phrase->SetPhrase(text);
    phrase->SetOperandCount(1);
    phrase->wordCount_ = n;
    nodes.push_back(phrase);
  }
}

// Three words without expansion insert four nodes and answer 5, this phrase included. Expanded
// over two languages with three words each, they insert 2 * 5 + 1 = 11 nodes, the last being the
// OR, and this phrase goes. The answer covers the new nodes, so PrepareQuery does not prepare them
// again.
int32_t CSearchPhrase::Prepare(CObArray2& list, int32_t index) {
  const uint32_t flags = GetContext()->GetFlags();
  const ITextQueryStrings& strings = GetContext()->GetStrings();
  const int phraseLanguage = phrase_.GetLangId();
  std::vector<uint16_t> languages;
  ITextQueryIndexes* indexes = GetContext()->GetIndexes();
  // Title languages win when both expansion flags are set. If neither branch finds a language, the
  // phrase is expanded in its own.
  if (indexes != nullptr && (flags & CSearchContext::kExpandByTitleLanguages) != 0) {
    for (uint16_t language : indexes->GetLanguages()) {
      CLString text(phrase_);
      text.SetLanguage(language);
      strings.NormalizeText(text);
      if (!text.IsEmpty()) languages.push_back(language);
    }
  } else if (indexes != nullptr && (flags & CSearchContext::kExpandByKind) != 0) {
    const int kind = strings.LanguageKind(phraseLanguage);
    for (uint16_t language : indexes->GetLanguages()) {
      if (strings.LanguageKind(language) == kind) languages.push_back(language);
    }
  }

  std::vector<CSearchNode*> nodes;
  if (languages.empty()) {
    const std::vector<CLString> words = SplitWords(phraseLanguage);
    AppendExpansion(nodes, words, phraseLanguage, false);
    // This phrase stays, after its PHRASEAND, and takes its hits.
    SetOperandCount(1);
    wordCount_ = static_cast<int32_t>(words.size());
    // Each insertion lands behind the one before and pushes this phrase further back, so the
    // operands end up ahead of it as postfix order needs.
    for (size_t i = 0; i < nodes.size(); ++i) list.InsertAt(index + static_cast<int32_t>(i), nodes[i]);
    return static_cast<int32_t>(nodes.size()) + 1;
  }

  int32_t kept = 0;
  for (uint16_t language : languages) {
    const std::vector<CLString> words = SplitWords(language);
    if (words.empty()) continue;  // a language without words drops out
    AppendExpansion(nodes, words, language, true);
    ++kept;
  }
  // A single language needs no OR: its phrase alone takes the place of this one.
  if (kept > 1) nodes.push_back(new CSearchOperatorOR(GetContext(), kept));
  for (size_t i = 0; i < nodes.size(); ++i) list.InsertAt(index + static_cast<int32_t>(i), nodes[i]);
  const auto inserted = static_cast<int32_t>(nodes.size());
  // The expanded phrase leaves the list; with no language left its parent
  // would lack an operand, so it stays, with nothing to evaluate.
  if (inserted == 0) return kSearchStepOver;
  // The entry deleted here is this very object, pushed back by the insertions. From here on only
  // locals and the list may be used, so inserted is worked out beforehand.
  delete list.GetAt(index + inserted);
  list.RemoveAt(index + inserted);
  return inserted;
}

bool CSearchPhrase::FormatText(CMLString& out, const CObArray2& /*list*/, int32_t /*lastOperandIndex*/) const {
  out.Empty();
  return true;
}

// The callback adds no hits and reports success; a prepared phrase has one operand and so nothing
// to combine.
int32_t CSearchPhrase::EvaluateWords(CSearchNodeArray& operands) {
  return CombineOrCopy<WordStream>(*this, operands, [](CSearchOperator&, const CSearchNodeArray&) { return 0; });
}

int32_t CSearchPhrase::EvaluateVerses(CSearchNodeArray& operands) {
  return CombineOrCopy<VerseStream>(*this, operands, [](CSearchOperator&, const CSearchNodeArray&) { return 0; });
}

}  // namespace KardoRes
