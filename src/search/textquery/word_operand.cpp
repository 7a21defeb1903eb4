// The word operand: a word or word pattern looked up in the word index (word
// hits) and the Bible word index (verse hits); before evaluation it may
// become one word per language, and a wildcard the index words it matches.
#include <algorithm>
#include <string>
#include <vector>

#include "search/textquery/boolean_operators.h"
#include "search/textquery/operand_text.h"
#include "search/textquery/search_context.h"
#include "search/textquery/search_operands.h"
#include "text/match/ml_pattern.h"
#include "text/match/wildcard_match.h"
#include "text/mlstring/mlstring.h"

namespace KardoRes {
namespace {

// Language given to the typed text before its language runs are simplified.
constexpr int kPlainLanguage = 1033;
// Stands for the protected wildcard syntax while the rest is normalized.
constexpr char16_t kPlaceholder = 0xE202;

// A missing reader means that the look-up found nothing or was not made, which counts as 0.
template <class Reader>
int32_t hitCount(const Reader* reader) {
  return reader != nullptr ? reader->GetCount() : 0;
}

// The languages a word expands over: with flag 0x10 every language of the
// title, with 0x08 those of the word's script; else none.
std::vector<uint16_t> expansionLanguages(const CSearchContext& context, const ITextQueryIndexes& indexes,
                                         const CLString& pattern) {
  std::vector<uint16_t> languages;
  const uint32_t flags = context.GetFlags();
  // The flag for all title languages wins when both are set. An empty answer tells Prepare to keep
  // the pattern's own language.
  if ((flags & CSearchContext::kExpandByTitleLanguages) != 0) {
    languages = indexes.GetLanguages();
  } else if ((flags & CSearchContext::kExpandByKind) != 0) {
    const ITextQueryStrings& strings = context.GetStrings();
    const int script = strings.LanguageScript(pattern.GetLangId());
    for (uint16_t language : indexes.GetLanguages()) {
      if (strings.LanguageScript(language) == script) languages.push_back(language);
    }
  }
  return languages;
}

// Replaces node index of list by words (last nearest the front) and, for
// more than one, an OR over them; answers the entries to step over.
int32_t replaceByWords(CObArray2& list, int32_t index, CSearchContext* context, const std::vector<CLString>& words) {
  // Needs at least one word. Each word goes in at index + 1 and pushes the earlier ones back.
  // Words A, B, C at index 4 give C, B, A and OR at 5 to 8, and once the old node is removed they
  // stand at 4 to 7, so the answer is 4.
  const auto n = static_cast<int32_t>(words.size());
  for (const CLString& word : words) list.InsertAt(index + 1, new CSearchWord(context, word));
  if (n > 1) list.InsertAt(index + n + 1, new CSearchOperatorOR(context, n));
  delete list.GetAt(index);
  list.RemoveAt(index);
  return n > 1 ? n + 1 : 1;
}

}  // namespace

bool IsWildcardPattern(const CLString& pattern) {
  const std::u16string units = StringUnits(pattern);
  for (size_t i = 0; i < units.size(); ++i) {
    // A backslash makes the next unit ordinary, so lov* is a wildcard pattern and lov\* is not. A
    // backslash at the end just ends the loop.
    if (units[i] == u'\\') {
      ++i;
    } else if (units[i] == u'*' || units[i] == u'?' || units[i] == u'[') {
      return true;
    }
  }
  return false;
}

CSearchWord::CSearchWord(CSearchContext* context) : CSearchOperand(context, kGivesWordHits | kGivesVerseHits) {}

CSearchWord::CSearchWord(CSearchContext* context, const CLString& pattern) : CSearchWord(context) {
  pattern_ = pattern;
}

// pattern_ is written as the last step, so a refused text leaves the earlier pattern in place.
int32_t CSearchWord::Parse(const char16_t* text) {
  CMLString ml;
  ml.SetText(text, kPlainLanguage);
  ml.SimplifyLanguageRuns();
  // A lone star would match every word of the index, so it has its own error code.
  if (PlainCharacters(ml) == u"*") return kWordStarAlone;
  if (!CanCreateRegExpFromML(ml.GetText().c_str())) return kWordNotPattern;
  CreateRegExpWFromML(ml, pattern_);
  return 0;
}

int32_t CSearchWord::Evaluate(bool wordsWanted, bool versesWanted) {
  words_.reset();
  verses_.reset();
  // The current hits point into the readers dropped above, so they are cleared along with them.
  SetCurrentWordHit(nullptr);
  SetCurrentVerseHit(nullptr);
  ITextQueryIndexes* indexes = GetContext()->GetIndexes();
  if (indexes == nullptr) return kSearchNothingFound;
  const uint8_t flags = indexes->GetIndexFlags();
  // Looks up an index just when its hits are wanted and the title has it. A reader that stays null
  // makes the matching Next method answer null, and one reader is enough for success.
  if (wordsWanted && (flags & ITextQueryIndexes::kWordIndex) != 0) words_ = indexes->FindWord(pattern_);
  if (versesWanted && (flags & ITextQueryIndexes::kBibleWordIndex) != 0) verses_ = indexes->FindBibleWord(pattern_);
  return words_ != nullptr || verses_ != nullptr ? 0 : kSearchNothingFound;
}

const SearchWordHit* CSearchWord::NextWordHit() {
  const SearchWordHit* hit = words_ != nullptr ? words_->Next() : nullptr;
  SetCurrentWordHit(hit);
  return hit;
}

const SearchVerseHit* CSearchWord::NextVerseHit() {
  const SearchVerseHit* hit = nullptr;
  if (verses_ != nullptr) {
    // Passes over hits outside the verse ranges, so one call may read several hits from the
    // reader.
    do {
      hit = verses_->Next();
    } while (hit != nullptr && !GetContext()->IsVerseInRanges(hit->ref));
  }
  SetCurrentVerseHit(hit);
  return hit;
}

// The indexes and counts come from the readers. With 10 hits and 7 remaining the index is 3. For
// verses they include hits that NextVerseHit passed over, so the count can be higher than the
// number of hits it gives out.
int32_t CSearchWord::GetWordHitIndex() const { return HitsRead(words_.get()); }
int32_t CSearchWord::GetVerseHitIndex() const { return HitsRead(verses_.get()); }
int32_t CSearchWord::GetWordHitCount() const { return hitCount(words_.get()); }
int32_t CSearchWord::GetVerseHitCount() const { return hitCount(verses_.get()); }

// Copies the pattern and flags but not the readers, so a clone has no hits until it is evaluated
// itself.
std::unique_ptr<CSearchNode> CSearchWord::Clone() const {
  auto copy = std::make_unique<CSearchWord>(GetContext(), pattern_);
  copy->SetFlags(GetFlags());
  return copy;
}

bool CSearchWord::FormatText(CMLString& out) const {
  CMLString pattern;
  pattern.SetFromCLString(pattern_);
  // The display text is built in a copy, which leaves pattern_ as the look-ups need it.
  CLString display(pattern_);
  BuildPatternDisplayText(pattern, display);
  out.SetFromCLString(display);
  return true;
}

// Adds the matching index keys to words, which must come in sorted. It stays sorted and without
// duplicates, and holds at most kMostExpandedWords entries.
void CSearchWord::CollectIndexWords(const CLString& pattern, std::vector<std::u16string>& words) const {
  // Only the text outside the wildcard syntax is normalized as the index
  // normalizes its keys.
  const std::u16string units = StringUnits(pattern);
  // kept takes the wildcard syntax and rest the whole pattern with one placeholder for each unit
  // of it. For lo[vn]e* kept is [vn]* and rest is lo, four placeholders, e and one placeholder.
  std::u16string kept;
  std::u16string rest;
  bool inSet = false;
  for (size_t i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i];
    // A backslash as the last unit has nothing to protect and is treated as ordinary text.
    const bool escape = unit == u'\\' && i + 1 < units.size();
    if (inSet || unit == u'[' || unit == u'*' || unit == u'?' || escape) {
      if (unit == u'[') inSet = true;
      if (unit == u']' && inSet) inSet = false;
      kept.push_back(unit);
      rest.push_back(kPlaceholder);
      if (escape) {
        // Takes the protected unit along unexamined, so an escaped ] does not close a set.
        kept.push_back(units[++i]);
        rest.push_back(kPlaceholder);
      }
    } else {
      rest.push_back(unit);
    }
  }
  CLString normalized(pattern.GetLangId(), rest.c_str(), static_cast<int>(rest.size()));
  GetContext()->GetStrings().NormalizeWord(normalized);
  std::u16string matcher;
  size_t next = 0;
  // Normalizing may change the length of the text, so the syntax is put back by order and not by
  // position. This relies on the placeholders coming through in their order.
  for (char16_t unit : StringUnits(normalized)) matcher.push_back(unit == kPlaceholder && next < kept.size() ? kept[next++] : unit);

  ITextQueryIndexes& indexes = *GetContext()->GetIndexes();
  // The walk can be narrowed when the pattern begins with ordinary text: lo* gives l, while *ve
  // gives the null character. The test uses rest, because matcher already has the syntax back.
  const char16_t first = matcher.empty() || rest.front() == kPlaceholder ? u'\0' : matcher.front();
  auto visit = [&](const CLString& key) {
    if (static_cast<int32_t>(words.size()) >= kMostExpandedWords) return false;
    std::u16string text = StringUnits(key);
    if (!IsWildcardMatch(matcher.c_str(), text.c_str())) return true;
    // The sorted insert drops a key that was already found, such as one present in both indexes.
    auto at = std::lower_bound(words.begin(), words.end(), text);
    if (at == words.end() || *at != text) words.insert(at, std::move(text));
    // Answers false as soon as the list is full, which stops the walk.
    return static_cast<int32_t>(words.size()) < kMostExpandedWords;
  };
  const uint8_t flags = indexes.GetIndexFlags();
  if ((flags & ITextQueryIndexes::kWordIndex) != 0) indexes.WalkWordKeys(false, pattern.GetLangId(), first, visit);
  if ((flags & ITextQueryIndexes::kBibleWordIndex) != 0 && static_cast<int32_t>(words.size()) < kMostExpandedWords) {
    indexes.WalkWordKeys(true, pattern.GetLangId(), first, visit);
  }
}

// Answers how many list entries the caller has to step over, or kSearchStepOver when the word
// stays unexpanded for lack of an index or a match.
int32_t CSearchWord::Prepare(CObArray2& list, int32_t index) {
  ITextQueryIndexes* indexes = GetContext()->GetIndexes();
  const uint8_t flags = indexes != nullptr ? indexes->GetIndexFlags() : 0;
  // A null index pointer gives flags of 0 and leaves here, so the code below can use the pointer.
  if ((flags & (ITextQueryIndexes::kWordIndex | ITextQueryIndexes::kBibleWordIndex)) == 0) return kSearchStepOver;

  const std::vector<uint16_t> languages = expansionLanguages(*GetContext(), *indexes, pattern_);
  std::vector<CLString> words;
  if (IsWildcardPattern(pattern_)) {
    auto collect = [&](const CLString& pattern) {
      // Starts empty for each language, so the limit on expanded words holds per language and not
      // for the whole word.
      std::vector<std::u16string> found;
      CollectIndexWords(pattern, found);
      for (const std::u16string& text : found) {
        words.emplace_back(pattern.GetLangId(), text.c_str(), static_cast<int>(text.size()));
      }
    };
    if (languages.empty()) collect(pattern_);
    for (uint16_t language : languages) {
      CLString pattern(pattern_);
      pattern.SetLanguage(language);
      collect(pattern);
    }
    // Nothing matched: the word stays and is stepped over, so that its
    // operator still finds all its operands.
    if (words.empty()) return kSearchStepOver;
  } else {
    // Without languages to expand over, a plain word remains a single entry.
    if (languages.empty()) return 1;
    for (uint16_t language : languages) {
      words.push_back(pattern_);
      words.back().SetLanguage(language);
    }
  }
  // This deletes the node at index, which is this word itself. The context is therefore passed
  // along, and no member may be used after the call.
  return replaceByWords(list, index, GetContext(), words);
}

}  // namespace KardoRes
