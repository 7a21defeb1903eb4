// Term expansion: a word of a query term becomes the index terms it stands
// for (folded, mark-reduced, stemmed, prefixed, matched by a pattern, looked
// up as a topic or a reference), and those become the leaves of the tree.
#include <unicode/errorcode.h>
#include <unicode/normalizer2.h>
#include <unicode/regex.h>
#include <unicode/uchar.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/icu/icu_text.h"
#include "core/log/log.h"
#include "core/unicode/utf8.h"
#include "searchindex/meta_index.h"
#include "searchindex/query/query.h"
#include "searchindex/query/query_or_node.h"
#include "searchindex/query/query_reference_terms.h"
#include "searchindex/query/query_term_node.h"
#include "searchindex/query/query_term_record.h"
#include "searchindex/query/query_topic_node.h"
#include "searchindex/term_matcher.h"
#include "searchindex/topic_index.h"
#include "searchindex/word_index.h"

namespace SearchUtil {
namespace {

constexpr char kFacility[] = "SearchUtil";

// Runs one of the word index's buffer-or-allocate text operations.
using TextOperation =
    std::function<void(const char16_t*, std::int32_t, char16_t*, std::int32_t, std::unique_ptr<char16_t[]>&, std::int32_t&)>;
// The operation is offered a stack buffer of 128 units and may allocate instead; whichever holds
// the text is copied into the returned string. A length of zero or less gives an empty string.
std::u16string Apply(std::u16string_view text, const TextOperation& operation) {
  char16_t buffer[128];
  std::unique_ptr<char16_t[]> allocated;
  std::int32_t length = 0;
  operation(text.data(), static_cast<std::int32_t>(text.size()), buffer, static_cast<std::int32_t>(std::size(buffer)),
            allocated, length);
  if (length <= 0) return {};
  return std::u16string(allocated ? allocated.get() : buffer, static_cast<std::size_t>(length));
}

std::u16string FoldCase(std::u16string_view text, const unicode::ustring& language) {
  return Apply(text, [&](const char16_t* t, std::int32_t n, char16_t* b, std::int32_t c,
                         std::unique_ptr<char16_t[]>& a, std::int32_t& r) {
    CWordIndex::FoldCase(t, n, b, c, a, r, language.c_str());
  });
}

std::u16string ReduceMark(const CWordIndex& words, std::u16string_view text, const unicode::ustring& language) {
  return Apply(text, [&](const char16_t* t, std::int32_t n, char16_t* b, std::int32_t c,
                         std::unique_ptr<char16_t[]>& a, std::int32_t& r) {
    words.ReduceMark(t, n, b, c, a, r, language.c_str());
  });
}

std::u16string Normalized(std::u16string_view text, int form) {
  const unicode::ustring result = NormalizeUString(text.data(), static_cast<std::int32_t>(text.size()), form);
  return std::u16string(result.view());
}

std::vector<unicode::ustring> LanguageTexts(const CMetaIndex& meta) {
  std::vector<unicode::ustring> languages;
  // The lambda captures nothing, so the vector reaches it through the user pointer.
  meta.EnumerateLanguages(
      [](std::uint32_t, const unicode::ustring& text, void* user) {
        static_cast<std::vector<unicode::ustring>*>(user)->push_back(text);
        return true;
      },
      &languages);
  return languages;
}

// The language itself, or every entry of the table for the empty one.
std::vector<unicode::ustring> LanguagesFor(const unicode::ustring& language, const CMetaIndex& meta) {
  if (!language.empty()) return {language};
  // This may be empty, and then the callers that loop over the languages add nothing.
  return LanguageTexts(meta);
}

// Null when there is no meta index or its text index is not a word index. CollectCandidates and
// ExpandTerms rely on this: once they hold a word index, they use the meta index without a test of
// its own.
CWordIndex* WordIndexOf(CQuery& query) {
  CMetaIndex* meta = query.MetaIndex();
  return meta != nullptr ? dynamic_cast<CWordIndex*>(meta->GetTextIndex()) : nullptr;
}

// A word matched by "stem" where the index has no stem table is matched as
// written.
std::uint32_t EffectiveMatch(const CQueryTermRecord& record, const CQueryTermWord& word, const CWordIndex& words) {
  // CollectCandidates and ExpandTerms both ask here, so the forms that are built and the way they
  // are looked up follow the same match kind.
  if (!record.AnyMatch() && word.matchKind == kMatchStem && !words.OptionHighBit(3)) return kMatchFull;
  return word.matchKind;
}

void LogIgnoredMatch(std::uint32_t match) {
  if (LogLevelEnabled(kLogError)) LogMessage(kLogError, kFacility, "Match type %d being ignored", static_cast<int>(match));
}

// The variant table of the word index that the record's case and marks
// select, and how a form becomes its key.
struct VariantChoice {
  int table = -1;  // none
  bool foldCase = false;
  bool reduceMarks = false;
};

// A table is chosen only when the record ignores a distinction and the matching option is full.
// With both options full, a record that ignores case and marks gets the combined table, while one
// that ignores case but matches marks fails the first test and gets the case-folded one. The three
// conditions exclude one another, so their order does not matter.
VariantChoice ChooseVariantTable(const CQueryTermRecord& record, const CWordIndex& words) {
  const bool a = words.OptionIsFull(1);
  const bool b = words.OptionIsFull(2);
  const bool caseFolded = !record.MatchCase();
  const bool marksReduced = !record.MatchMarks();
  if (a && b && caseFolded && marksReduced) return {CWordIndex::kFoldedMarkReduced, true, true};
  if (a && caseFolded && !(b && marksReduced)) return {CWordIndex::kCaseFolded, true, false};
  if (b && marksReduced && (!a || !caseFolded)) return {CWordIndex::kMarkReduced, false, true};
  // The record matches both case and marks, or the option it would need is not full; table stays
  // -1 and VariantStep stops there.
  return {};
}

// Turns candidate forms into dictionary positions. Full, Prefix, Stem, Any and Pattern are the
// ways in, and what they find goes through Add into one ordered set, where the same word, language
// and form found twice is kept once. It holds references only, so the query, record and output set
// must outlive it.
class WordExpander {
 public:
  WordExpander(CQuery& query, CWordIndex& words, CMetaIndex& meta, const CQueryTermRecord& record,
               CQueryExpansionSet& out)
      : query_(query), words_(words), meta_(meta), record_(record), out_(out) {}

  void Add(const std::u16string& form, const unicode::ustring& language, const CWordTable::Iterator& position) {
    out_.insert(CQueryTermForm{form, language, position});
  }

  // A null list, which is what a failed table lookup gives, adds nothing, and paths that no longer
  // resolve to an entry are skipped.
  void AddList(CWordTermTree& table, CTermLookupPathList* list, const std::u16string& form,
               const unicode::ustring& language) {
    for (std::size_t i = 0; list != nullptr && i < list->paths.size(); ++i)
      if (const auto entry = table.Resolve(*list, i); !entry.IsEnd()) Add(form, language, entry);
  }

  // The key is what the dictionary is asked for, the form is what gets recorded; they differ when
  // VariantStep looks up a folded or mark-reduced key.
  void LookUp(const std::u16string& key, const std::u16string& form, const unicode::ustring& language) {
    if (const auto found = words_.GetDictionary().Find(CTerm(key)); !found.IsEnd()) Add(form, language, found);
  }

  void PrefixWalk(const std::u16string& prefix, bool ignoreCase, bool ignoreAccents, const std::u16string& form,
                  const unicode::ustring& language) {
    const CTermPatternMatcher matcher(prefix.c_str(), kTermMatchPrefix, ignoreCase, ignoreAccents);
    words_.GetDictionary().Visit(matcher, [&](const CWordTable::Iterator& it) { Add(form, language, it); });
  }

  void Full(const std::u16string& form, const unicode::ustring& language) {
    LookUp(form, form, language);
    VariantStep(form, language, false);
  }

  void Prefix(const std::u16string& form, const unicode::ustring& language) {
    // This walk already ignores case and marks where the record does; the variant step then adds
    // what the variant table lists under the reduced prefix.
    PrefixWalk(form, !record_.MatchCase(), !record_.MatchMarks(), form, language);
    VariantStep(form, language, true);
  }

  // A stem found in the stem table is answered from that table alone, even if none of its paths
  // resolves. Otherwise the stem is looked up in the dictionary like an ordinary word.
  void Stem(const std::u16string& stem, const unicode::ustring& language) {
    if (words_.OptionLowBit(3)) {
      CWordTermTree& table = words_.GetVariantTable(CWordIndex::kStems);
      if (CTermLookupPathList* list = table.Find(CTerm(stem))) {
        AddList(table, list, stem, language);
        return;
      }
    }
    LookUp(stem, stem, language);
  }

  // The folded and mark-reduced spellings of a dictionary that holds words
  // as written: the table's list and the dictionary's own entries.
  void VariantStep(const std::u16string& form, const unicode::ustring& language, bool prefix) {
    // Without this bit CollectCandidates has already run the text through NormalizeTerm, and the
    // variant tables are left alone.
    if (!words_.OptionLowBit(3)) return;
    const VariantChoice choice = ChooseVariantTable(record_, words_);
    if (choice.table < 0) return;
    CWordTermTree& table = words_.GetVariantTable(static_cast<CWordIndex::VariantTable>(choice.table));
    const std::u16string folded = choice.foldCase ? FoldCase(form, language) : form;
    // Mark reduction takes the language into account, so an empty language becomes one pass per
    // language of the table. Case folding alone makes a single pass and keeps the language as
    // given, even when it is empty.
    const std::vector<unicode::ustring> languages =
        choice.reduceMarks ? LanguagesFor(language, meta_) : std::vector<unicode::ustring>{language};
    for (const unicode::ustring& each : languages) {
      const std::u16string key = choice.reduceMarks ? ReduceMark(words_, folded, each) : folded;
      if (!prefix) {
        AddList(table, table.Find(CTerm(key)), form, each);
        // Full has already looked up a key that equals the form.
        if (key != form) LookUp(key, form, each);
      } else {
        // The key is folded and reduced by now as far as the table asks, so the dictionary is
        // walked with an exact comparison.
        PrefixWalk(key, false, false, form, each);
        std::vector<CTermLookupPathList*> lists;
        table.Match(key.c_str(), kTermMatchPrefix, lists);
        for (CTermLookupPathList* list : lists) AddList(table, list, form, each);
      }
    }
  }

  // Every dictionary word once for each language of the table.
  void Any() {
    const std::vector<unicode::ustring> languages = LanguageTexts(meta_);
    if (languages.empty()) return;
    CWordTable& dictionary = words_.GetDictionary();
    for (auto it = dictionary.Begin(); !it.IsEnd(); it = dictionary.Next(it)) {
      // One unit of work is paid per dictionary word. When the query refuses it, the walk ends and
      // the words added so far stay in the set.
      if (!query_.SpendWork(1)) return;
      // The form is empty because no query word stands behind these entries; the position alone
      // identifies the word.
      for (const unicode::ustring& language : languages) Add(std::u16string(), language, it);
      if (query_.IsCancelled()) return;
    }
  }

  void Pattern(const std::u16string& pattern, const unicode::ustring& language);

 private:
  CQuery& query_;
  CWordIndex& words_;
  CMetaIndex& meta_;
  const CQueryTermRecord& record_;
  CQueryExpansionSet& out_;
};

// Compiles the pattern once and tries it on the dictionary words one after another. Matches are
// gathered first and added after the walk, so running out of work or hitting a matcher limit adds
// nothing instead of a partial list. Cancellation does add the matches so far, but ExpandWord
// returns before it reads them.
void WordExpander::Pattern(const std::u16string& pattern, const unicode::ustring& language) {
  if (pattern.size() > kMaxRegexPatternUnits) {
    if (LogLevelEnabled(kLogError))
      LogMessage(kLogError, kFacility, "Regular expression too long (%zu units)", pattern.size());
    return;
  }
  // Case counts only if the record asks for it and the low bit of option 1 is set, the same bit
  // without which CollectCandidates folds full and prefix forms.
  const bool caseSignificant = record_.MatchCase() && words_.OptionLowBit(1);
  UErrorCode status = U_ZERO_ERROR;
  UParseError parseError{};
  const std::unique_ptr<icu::RegexPattern> compiled(
      icu::RegexPattern::compile(icu::UnicodeString(pattern.data(), static_cast<std::int32_t>(pattern.size())),
                                 caseSignificant ? 0 : UREGEX_CASE_INSENSITIVE, parseError, status));
  if (U_FAILURE(status) || compiled == nullptr) {
    if (LogLevelEnabled(kLogError))
      LogMessage(kLogError, kFacility, "Bad regular expression: '%s'. Error at line %d, offset %d.",
                 unicode::Utf8(pattern).c_str(), static_cast<int>(parseError.line), static_cast<int>(parseError.offset));
    return;
  }
  // The matcher refers to the compiled pattern, so the pattern is declared first and destroyed
  // last.
  const std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(status));
  if (U_FAILURE(status) || matcher == nullptr) return;
  // A pattern that backtracks without end gives up inside one word.
  matcher->setTimeLimit(kRegexTimeLimit, status);
  matcher->setStackLimit(kRegexStackLimit, status);
  if (U_FAILURE(status)) return;

  std::vector<CWordTable::Iterator> matched;
  CWordTable& dictionary = words_.GetDictionary();
  for (auto it = dictionary.Begin(); !it.IsEnd(); it = dictionary.Next(it)) {
    if (!query_.SpendWork(1)) return;
    unicode::ustring word(it.GetKey().View().data(), it.GetKey().View().size());
    // CollectCandidates treats the pattern the same way under the same condition, so marks vanish
    // from both sides of the comparison.
    if (!record_.MatchMarks()) word = CQuery::NormalizeText(word);
    const icu::UnicodeString text(word.c_str(), static_cast<std::int32_t>(word.size()));
    // ICU keeps a reference to this text and does not copy it, so it has to live until find is
    // done.
    matcher->reset(text);
    UErrorCode matchStatus = U_ZERO_ERROR;
    // A match on part of the word is enough: the pattern "an" finds "banana", and only "^an$"
    // would be limited to the word "an".
    const bool found = matcher->find(matchStatus);
    if (U_FAILURE(matchStatus)) {
      // Past the limits: the whole pattern matches nothing.
      if (query_.TakeRegexStopReport() && LogLevelEnabled(kLogWarning))
        LogMessage(kLogWarning, kFacility, "Regular expression '%s' stopped on '%s' (%s); it matches nothing.",
                   unicode::Utf8(pattern).c_str(), unicode::Utf8(word.view()).c_str(), u_errorName(matchStatus));
      return;
    }
    if (found) matched.push_back(it);
    if (query_.IsCancelled()) break;
  }
  for (const auto& it : matched) Add(pattern, language, it);
}

// Entries that stand for the same word in the dictionary.
bool SamePosition(const CWordTable::Iterator& a, const CWordTable::Iterator& b) {
  // Compares node and slot, which avoids comparing the words themselves. An end position stands
  // for no word and equals nothing.
  return !a.IsEnd() && a.GetNode() == b.GetNode() && a.GetSlot() == b.GetSlot();
}

// Works in three steps: CollectCandidates builds the forms, ExpandTerms finds them in the
// dictionary, and the loop turns the finds into term entries. The entries do not keep the form, so
// two forms that led to the same word and language end up as one entry. Cancellation before the
// loop leaves the caller's set untouched.
void ExpandWord(CQuery& query, const CQueryTermRecord& record, std::size_t word, CQueryTermSet& terms) {
  CWordIndex* words = WordIndexOf(query);
  if (words == nullptr) return;
  CQueryCandidateSet candidates;
  query.CollectCandidates(record, word, candidates);
  if (query.IsCancelled()) return;
  CQueryExpansionSet expansions;
  query.ExpandTerms(record, word, candidates, expansions);
  if (query.IsCancelled()) return;
  const CQueryTermEntry* last = nullptr;
  for (const CQueryTermForm& expansion : expansions) {
    // Expansions are sorted by word and then language, so the entry without a language comes first
    // for its word and covers the ones behind it. With ("haus", "") followed by ("haus", "de") and
    // ("haus", "en"), only the first is added; last stays on it while the others are skipped.
    if (last != nullptr && last->language.empty() && SamePosition(last->position, expansion.position)) {
      if (LogLevelEnabled(kLogDebug))
        LogMessage(kLogDebug, kFacility,
                   "Not adding ('%s', '%s') to query term set, because this term without a language has already "
                   "been added.",
                   unicode::Utf8(expansion.form).c_str(), unicode::Utf8(expansion.language.view()).c_str());
      continue;
    }
    CQueryTermEntry entry;
    entry.kind = kTermText;
    entry.term = CTerm(u"");
    entry.index = words;
    entry.indexFile = words->GetFile();
    entry.language = expansion.language;
    entry.position = expansion.position;
    // For a duplicate, insert returns the entry already there. Later inserts do not move elements
    // of a std::set, so the pointer remains valid.
    last = &*terms.insert(std::move(entry)).first;
  }
}

void ExpandTopic(CQuery& query, const CQueryTermRecord& record, std::size_t word, CQueryTermSet& terms) {
  CTopicIndex* topics = query.TopicIndex();
  // A topic matched by "any" carries no word and finds nothing.
  if (topics == nullptr || word >= record.WordCount()) return;
  const CQueryTermWord& e = record.Words()[word];
  // Bit 0 asks for a prefix match and bit 1 for ignoring marks: a prefix match that ignores marks
  // is 3, a full match that respects them is 0.
  const std::uint32_t mode = (e.matchKind == kMatchPrefix ? 1u : 0u) | (record.MatchMarks() ? 0u : 2u);
  // A null list leaves hasList false, which the set's order keeps apart from the same topic found
  // under a named list.
  const auto add = [&](const std::vector<CTerm>& found, const unicode::ustring* list) {
    for (const CTerm& term : found) {
      CQueryTermEntry entry;
      entry.kind = kTermTopic;
      entry.term = term;
      entry.index = topics;
      entry.indexFile = topics->GetFile();
      if (list != nullptr) {
        entry.hasList = true;
        entry.listName = *list;
      }
      terms.insert(std::move(entry));
    }
  };
  std::vector<CTerm> found;
  if (record.IndexNames().empty()) {
    topics->MatchTerms(nullptr, e.text.c_str(), mode, found);
    add(found, nullptr);
    return;
  }
  for (const unicode::ustring& list : record.IndexNames()) {
    topics->MatchTerms(list, e.text.c_str(), mode, found);
    add(found, &list);
    // Emptied between lists, so that a topic found in one list is not entered again under the next
    // list's name.
    found.clear();
  }
}

}  // namespace

int CompareDictionaryWords(const CWordTable::Iterator& a, const CWordTable::Iterator& b) {
  // End positions sort behind real words and equal one another: end against a word gives 1, a word
  // against end gives -1, and two ends give 0. GetKey is reached only when both positions hold a
  // word.
  if (a.IsEnd() || b.IsEnd()) return a.IsEnd() == b.IsEnd() ? 0 : a.IsEnd() ? 1 : -1;
  return CompareTerms(a.GetKey(), b.GetKey());
}

bool CQueryTermEntryLess::operator()(const CQueryTermEntry& a, const CQueryTermEntry& b) const {
  if (a.kind != b.kind) return a.kind < b.kind;
  if (a.kind == kTermText) {
    // SubtractTerms and ExpandWord depend on word coming before language: the entries of one word
    // stay adjacent, and the one without a language leads them.
    if (const int words = CompareDictionaryWords(a.position, b.position); words != 0) return words < 0;
    if (a.language != b.language) return a.language < b.language;
    return a.term < b.term;
  }
  if (a.kind == kTermTopic) {
    if (a.term != b.term) return a.term < b.term;
    if (a.hasList != b.hasList) return !a.hasList;
    return a.listName < b.listName;
  }
  return a.term < b.term;
}

bool CQueryTermFormLess::operator()(const CQueryTermForm& a, const CQueryTermForm& b) const {
  if (const int words = CompareDictionaryWords(a.position, b.position); words != 0) return words < 0;
  if (a.language != b.language) return a.language < b.language;
  return a.form < b.form;
}

// Picks the expansion by the record's term type and adds to the set without clearing it. A
// cancelled query, an unsupported type or a word number out of range adds nothing.
void CQuery::ExpandTerm(const CQueryTermRecord& record, std::size_t word, CQueryTermSet& terms) {
  if (IsCancelled()) return;
  switch (record.Type()) {
    case kTermText:
      ExpandWord(*this, record, word, terms);
      break;
    case kTermTopic:
      ExpandTopic(*this, record, word, terms);
      break;
    case kTermReference: {
      if (record.AnyMatch()) {
        // The whole text is the reference's one word.
        if (record.WordCount() == 0) return;
        word = 0;
      }
      if (word >= record.WordCount()) return;
      const CQueryTermWord& e = record.Words()[word];
      ExpandReferenceTerm(*this, e.text.view(), static_cast<int>(e.matchKind), record.Subtypes(), terms);
      break;
    }
    default:
      if (LogLevelEnabled(kLogError))
        LogMessage(kLogError, kFacility, "Unsupported term type: %d", static_cast<int>(record.Type()));
      break;
  }
}

// Builds the forms to look for without consulting the dictionary, so their positions are still
// empty. A regular expression gives one form; stemming, or an index without the low bit of option
// 3, gives a normalized form per language; full and prefix matches give folded or reduced
// spellings. A record matched by "any" gets none, since ExpandTerms walks the whole dictionary for
// it.
void CQuery::CollectCandidates(const CQueryTermRecord& record, std::size_t word, CQueryCandidateSet& candidates) {
  candidates.clear();
  if (word >= record.WordCount() || record.AnyMatch()) return;
  CMetaIndex* meta = MetaIndex();
  CWordIndex* words = WordIndexOf(*this);
  if (words == nullptr) return;
  const CQueryTermWord& e = record.Words()[word];
  const std::u16string text(e.text.view());
  const unicode::ustring& language = e.language;
  const std::uint32_t match = EffectiveMatch(record, e, *words);
  const auto add = [&](std::u16string form, const unicode::ustring& tag) {
    candidates.insert(CQueryTermForm{std::move(form), tag, {}});
  };

  if (match == kMatchRegexp) {
    add(!text.empty() && !record.MatchMarks() ? std::u16string(NormalizeText(e.text).view()) : text, language);
    return;
  }
  // NormalizeTerm does the whole reduction here. An empty language gives one candidate per
  // language of the table, each tagged with its own: with "de" and "en" in the table, one word
  // becomes two candidates.
  if (match == kMatchStem || !words->OptionLowBit(3)) {
    for (const unicode::ustring& each : LanguagesFor(language, *meta)) {
      Stemmer::CStemmer* stemmer = words->GetStemmer(each.c_str(), false);
      add(Apply(text,
                [&](const char16_t* t, std::int32_t n, char16_t* b, std::int32_t c, std::unique_ptr<char16_t[]>& a,
                    std::int32_t& r) { words->NormalizeTerm(stemmer, t, n, b, c, a, r, each.c_str()); }),
          each);
      if (IsCancelled()) return;
    }
    return;
  }
  // Regular expressions and stems have returned above, so only full and prefix matches go on from
  // here.
  if (match != kMatchFull && match != kMatchPrefix) {
    LogIgnoredMatch(match);
    return;
  }
  // With the bit set the text keeps its case here, and VariantStep folds it later if the record
  // ignores case and a table fits.
  const std::u16string folded = words->OptionLowBit(1) ? text : FoldCase(text, language);
  // The same word can be spelled composed or decomposed, such as "é" as one unit or as "e" with
  // U+0301, and the lookup compares spellings. Where the three forms are equal, as for "abc", the
  // set keeps one.
  const auto addForms = [&](const std::u16string& form, const unicode::ustring& tag) {
    add(form, tag);
    add(Normalized(form, kNormalizeNFC), tag);
    add(Normalized(form, kNormalizeNFD), tag);
  };
  // With this bit the marks stay and the language is kept as given. Otherwise marks are reduced
  // for each language in turn, because the reduction depends on it.
  if (words->OptionLowBit(2)) {
    addForms(folded, language);
    return;
  }
  for (const unicode::ustring& each : LanguagesFor(language, *meta)) addForms(ReduceMark(*words, folded, each), each);
}

// Looks the candidates up in the way the word's match kind asks for. The candidates must come from
// CollectCandidates for the same record and word, as the match kind is worked out again here and
// not stored with them.
void CQuery::ExpandTerms(const CQueryTermRecord& record, std::size_t word, const CQueryCandidateSet& candidates,
                         CQueryExpansionSet& expansions) {
  expansions.clear();
  CMetaIndex* meta = MetaIndex();
  CWordIndex* words = WordIndexOf(*this);
  if (words == nullptr) return;
  WordExpander expander(*this, *words, *meta, record, expansions);
  // Comes before the word check because "any" uses neither the word nor the candidates, and its
  // record may have no words at all.
  if (record.AnyMatch()) {
    expander.Any();
    return;
  }
  if (word >= record.WordCount()) return;
  const std::uint32_t match = EffectiveMatch(record, record.Words()[word], *words);
  for (const CQueryTermForm& candidate : candidates) {
    if (IsCancelled()) return;
    switch (match) {
      case kMatchRegexp: expander.Pattern(candidate.form, candidate.language); break;
      case kMatchFull: expander.Full(candidate.form, candidate.language); break;
      case kMatchPrefix: expander.Prefix(candidate.form, candidate.language); break;
      case kMatchStem: expander.Stem(candidate.form, candidate.language); break;
      // Reached when the index lacks the low bit of option 3: CollectCandidates then normalizes a
      // word before it tests for an unknown match kind.
      default: LogIgnoredMatch(match); break;
    }
  }
}

namespace {

// ICU's NFD or NFC of a text; false, logged with the form's letter, when ICU
// fails.
bool NormalizeTo(char form, const icu::UnicodeString& text, icu::UnicodeString& out) {
  UErrorCode status = U_ZERO_ERROR;
  // ICU owns both instances, so they are not deleted here. On failure the pointer is not usable,
  // which is why the status is tested before normalizing.
  const icu::Normalizer2* normalizer =
      form == 'D' ? icu::Normalizer2::getNFDInstance(status) : icu::Normalizer2::getNFCInstance(status);
  if (U_SUCCESS(status)) out = normalizer->normalize(text, status);
  if (U_SUCCESS(status)) return true;
  if (LogLevelEnabled(kLogError))
    LogMessage(kLogError, kFacility, "Failed to normalize string to form %c (error %d: %s)!", form,
               static_cast<int>(status), u_errorName(status));
  return false;
}

}  // namespace

// Strips marks from a text: NFD splits letters from their marks, the loop drops the marks, and NFC
// joins what is left. "é" becomes "e" plus U+0301 and then "e". If ICU fails or nothing remains,
// as for a text made of marks alone, the text comes back unchanged.
unicode::ustring CQuery::NormalizeText(const unicode::ustring& text) {
  icu::UnicodeString decomposed;
  if (!NormalizeTo('D', icu::UnicodeString(text.c_str(), static_cast<std::int32_t>(text.size())), decomposed) ||
      decomposed.isEmpty())
    return text;
  icu::UnicodeString bare;
  for (std::int32_t i = 0; i < decomposed.length(); ++i) {
    // Each unit on its own: a lone surrogate is no mark and stays.
    const char16_t unit = decomposed.charAt(i);
    // The mask covers the three mark categories. A mark outside the basic plane is seen as two
    // surrogates, which are not in them, so it is kept.
    if ((U_GET_GC_MASK(unit) & U_GC_M_MASK) == 0) bare.append(unit);
  }
  icu::UnicodeString composed;
  if (!NormalizeTo('C', bare, composed) || composed.isEmpty()) return text;
  // The buffer need not end in a null, so the length is passed along.
  return unicode::ustring(reinterpret_cast<const char16_t*>(composed.getBuffer()),
                          static_cast<unicode::ustring::size_type>(composed.length()));
}

// Walks both sets side by side, which works only because they share the order of
// CQueryTermEntryLess. For words, an empty language stands for every language, so entries can
// overlap without being equal; the branches below handle that. Results are added to out, which is
// not cleared first.
void CQuery::SubtractTerms(const CQueryTermSet& positive, const CQueryTermSet& negative, CQueryTermSet& out) {
  // Needed to spell out "every language" when only some of them are taken away.
  std::set<unicode::ustring> allLanguages;
  if (CMetaIndex* meta = MetaIndex())
    for (unicode::ustring& language : LanguageTexts(*meta)) allLanguages.insert(std::move(language));
  const CQueryTermEntryLess less;
  auto p = positive.begin();
  auto n = negative.begin();
  while (p != positive.end() && n != negative.end()) {
    // As soon as one side is a topic or a reference, languages play no part and this is a plain
    // set difference.
    if (p->kind != kTermText || n->kind != kTermText) {
      if (less(*p, *n)) {
        out.insert(*p++);
      } else if (less(*n, *p)) {
        ++n;
      } else {
        ++p;
        ++n;
      }
      continue;
    }
    const int order = CompareDictionaryWords(p->position, n->position);
    if (order < 0) {
      out.insert(*p++);
    } else if (order > 0) {
      ++n;
    } else if (p->language.empty() == n->language.empty()) {
      // Same word, and both sides name a language or neither does. A smaller positive language has
      // no counterpart and is kept; equal ones cancel out. Positive "de" and "fr" against negative
      // "de" leaves "fr".
      if (p->language < n->language) {
        out.insert(*p++);
      } else {
        if (p->language == n->language) ++p;
        ++n;
      }
    } else if (p->language.empty()) {
      // Every language but those the negative term names.
      std::set<unicode::ustring> named;
      const auto sameWord = [&](const CQueryTermEntry& e) {
        return e.kind == kTermText && CompareDictionaryWords(e.position, p->position) == 0;
      };
      for (; n != negative.end() && sameWord(*n); ++n) named.insert(n->language);
      // With "de", "en" and "fr" in the table and "de" named by the negative side, the one
      // positive entry is replaced by two, for "en" and "fr". If the named languages cover the
      // table, nothing is left of the word.
      for (const unicode::ustring& language : allLanguages) {
        if (named.count(language) != 0) continue;
        CQueryTermEntry copy = *p;
        copy.language = language;
        out.insert(std::move(copy));
      }
      ++p;
    } else {
      // The negative entry has no language and so removes the word in each language the positive
      // side lists. The position is copied because it serves as the fixed point while p moves on.
      const auto word = n->position;
      while (p != positive.end() && p->kind == kTermText && CompareDictionaryWords(p->position, word) == 0) ++p;
      ++n;
    }
  }
  // Once the negative side has run out, the remaining positive entries stay as they are.
  for (; p != positive.end(); ++p) out.insert(*p);
}

// Puts one leaf per expanded term under an OR node. Null means the query was cancelled; a word
// that expands to nothing still gives an OR node, only without children.
std::unique_ptr<CQueryNode> CQuery::BuildTermAlternatives(const CQueryTermRecord& record, std::size_t word) {
  if (IsCancelled()) return nullptr;
  CQueryTermSet terms;
  ExpandTerm(record, word, terms);
  auto alternatives = std::make_unique<CQueryOrNode>(this);
  for (const CQueryTermEntry& entry : terms) {
    alternatives->AddChild(BuildTermNode(entry));
    if (IsCancelled()) return nullptr;
  }
  if (!record.Id().empty()) alternatives->SetId(record.Id());
  return alternatives;
}

// Chooses the leaf by the entry's kind; whatever is neither topic nor text is built as a
// reference. The index pointers in the entry are borrowed and must still be valid when the readers
// are opened here.
std::unique_ptr<CQueryNode> CQuery::BuildTermNode(const CQueryTermEntry& entry) {
  // A null list pointer says that no list was named, which differs from a list with an empty name.
  if (entry.kind == kTermTopic) return std::make_unique<CQueryTopicNode>(this, unicode::ustring(entry.term.View().data(), entry.term.Length()), entry.hasList ? &entry.listName : nullptr);
  if (entry.kind == kTermText) {
    auto* words = dynamic_cast<CWordIndex*>(entry.index);
    // Without a word index or a dictionary entry there is no reader, and the node is built with a
    // null cursor.
    CPostingList* cursor = words != nullptr && !entry.position.IsEnd() ? words->NewPostingsReader(entry.position.GetValue()) : nullptr;
    // ExpandWord leaves the entry's term empty, so the node takes its text from the dictionary
    // key.
    const std::u16string_view text = entry.position.IsEnd() ? std::u16string_view() : entry.position.GetKey().View();
    return std::make_unique<CQueryTermNode>(this, unicode::ustring(text.data(), text.size()), kTermText, cursor,
                                            entry.language.empty() ? nullptr : entry.language.c_str());
  }
  return std::make_unique<CQueryTermNode>(this, unicode::ustring(entry.term.View().data(), entry.term.Length()),
                                          kTermReference, NewReferenceReader(entry), nullptr);
}

}  // namespace SearchUtil
