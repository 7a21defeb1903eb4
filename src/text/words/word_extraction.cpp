/*
 * Cuts a text into words while following the plane-14 language tags inside it. WalkTaggedText
 * reads the units once and hands the text between tags to ExtractRun in the language then in
 * force. ExtractRun breaks that run into segments, filters them, maps case and stems, and gives
 * each result to Place, which sorts, merges or appends it. MoveResultTo must come last, after all
 * merging is done. The tag state and the start of the current run are members shared by the walk
 * and its helpers.
 */
#include "text/words/word_extraction.h"

#include <unicode/utf16.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "core/icu/case_change.h"
#include "core/icu/char_category.h"
#include "core/icu/collation.h"
#include "core/icu/icu_text.h"
#include "core/icu/word_break_iterator.h"
#include "text/tags/plane14.h"
#include "text/words/word_stemming.h"

namespace {

using unicode::ustring;

// Calls a function with each code point of [first, last); a valid surrogate
// pair is one code point, a lone surrogate stands for itself. Stops early
// when the function returns false; answers whether it ran to the end.
template <class Visit>
bool ForEachCodePoint(const char16_t* first, const char16_t* last, Visit visit) {
  const auto length = static_cast<int32_t>(last - first);
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    // U16_NEXT moves i by one or two units, so the loop header has no increment. The length keeps
    // it from reading past the end when the text stops on a high surrogate.
    U16_NEXT(first, i, length, c);
    if (!visit(c)) return false;
  }
  return true;
}

bool IsWordClass(int major) { return major == kMajorLetter || major == kMajorNumber || major == kMajorSymbol; }

// Decomposes first so that a precomposed letter gives up its mark: "é" becomes e and U+0301, and
// only the e is kept. The result is not composed again, so a Hangul syllable comes back as
// separate jamo.
ustring StripMarks(const ustring& word) {
  const ustring decomposed = NormalizeUString(word.c_str(), static_cast<int32_t>(word.size()), kNormalizeNFD);
  ustring stripped;
  ForEachCodePoint(decomposed.begin(), decomposed.end(), [&](UChar32 c) {
    if (MajorCategory(GetCharCategory(static_cast<uint32_t>(c))) != kMajorMark) {
      char16_t units[2];
      int32_t n = 0;
      U16_APPEND_UNSAFE(units, n, c);  // c came from U16_NEXT: a valid code point or a lone surrogate
      stripped.append(units, static_cast<ustring::size_type>(n));
    }
    return true;
  });
  return stripped;
}

class WordExtractor {
 public:
  WordExtractor(const char16_t* first, const WordExtractionOptions& options)
      : options_(options), currentLanguage_(options.language), runStart_(first), textStart_(first) {}

  void WalkTaggedText(const char16_t* last);
  void MoveResultTo(std::vector<ExtractedWord>& out);

 private:
  // Text runs between tags.
  void ExtractRunUpTo(const char16_t* position);
  void FinishTag(const char16_t* position);
  void ResetAfterCancel(int type, const char16_t* afterCancel);

  // One run in one language.
  void ExtractRun(const char16_t* start, const char16_t* end, const ustring& language);
  bool PassesWordTest(const char16_t* first, const char16_t* last) const;
  void Place(ExtractedWord entry);
  void MergeForm(ExtractedWord& entry, const ustring& form);

  // Collators are made once per call and per language and strength.
  const icu::Collator* CollatorFor(const ustring& language, int strength);
  int Compare(const ustring& a, const ustring& b, const icu::Collator* collator) const {
    return CompareWithCollator(a.c_str(), static_cast<int32_t>(a.size()), b.c_str(), static_cast<int32_t>(b.size()),
                               collator);
  }

  // A reference, so the caller's options must outlive the extractor.
  const WordExtractionOptions& options_;
  ustring currentLanguage_;
  // Collects the words in text or collation order; wordMap_ takes its place when words are unique
  // and unsorted.
  std::vector<ExtractedWord> words_;
  std::map<ustring, ExtractedWord> wordMap_;
  const char16_t* runStart_;
  const char16_t* textStart_;
  std::map<std::pair<ustring, int>, std::unique_ptr<ScopedCollator>> collators_;

  // The tag being read: its type (-1 while none is) and its characters.
  int tagType_ = -1;
  ustring tagBuffer_;
  // True when text since runStart_ awaits extraction. It is false while a tag is open, because an
  // opener first extracts the pending text and a text unit first closes the tag.
  bool textPending_ = false;
};

// For "ab", LANGUAGE TAG, tag characters f and r, then "cd", the opener at unit 2 extracts [0, 2)
// in the options' language. The c at unit 8 closes the tag and starts a run in "fr", and the end
// of the text extracts [8, 10).
void WordExtractor::WalkTaggedText(const char16_t* last) {
  const char16_t* p = runStart_;
  while (p < last) {
    const bool tagPair = p[0] == kTagHigh && p + 1 < last && p[1] >= kTagLowFirst && p[1] <= kCancelTagLow;
    if (!tagPair) {
      // Text: any unit, a lone 0xDB40, or a plane-14 pair that is no tag.
      const bool otherPair = p[0] == kTagHigh && p + 1 < last && p[1] > kCancelTagLow && p[1] <= 0xDCFF;
      if (tagType_ >= 0) FinishTag(p);
      textPending_ = true;
      p += otherPair ? 2 : 1;
      continue;
    }
    const int c = p[1] - kTagLowFirst;
    // Values below 0x20 open a tag and become its type; 1 is the language tag. A tag still open
    // ends here, without needing a CANCEL TAG.
    if (c < 0x20) {
      if (tagType_ >= 0) {
        FinishTag(p);
      } else if (textPending_) {
        ExtractRunUpTo(p);
      }
      tagType_ = c;
      tagBuffer_.clear();
    } else if (c == 0x7F) {
      if (tagType_ >= 0) {
        const int type = tagType_;
        if (!tagBuffer_.empty()) {
          FinishTag(p);
          ResetAfterCancel(1, p + 2);
        } else {
          ResetAfterCancel(type, p + 2);
        }
        tagType_ = -1;
      } else if (textPending_) {
        ExtractRunUpTo(p);
      }
    } else if (tagType_ >= 0) {
      if (textPending_) ExtractRunUpTo(p);
      tagBuffer_.push_back(static_cast<char16_t>(c));
    } else {
      textPending_ = true;
    }
    p += 2;
  }
  // No text can be pending while a tag is open, so a tag that ends the text leaves nothing to
  // extract.
  if (tagType_ >= 0) {
    FinishTag(last);
  } else if (textPending_) {
    ExtractRunUpTo(last);
  }
}

void WordExtractor::ExtractRunUpTo(const char16_t* position) {
  // MergeForm, reached from here, picks its collators by currentLanguage_, so that member must
  // stay the run's language until the run is done.
  ExtractRun(runStart_, position, currentLanguage_);
  runStart_ = position;
  textPending_ = false;
}

void WordExtractor::FinishTag(const char16_t* position) {
  // Only the language tag changes the language and moves the run start past itself. The buffer is
  // copied before it is cleared below.
  if (tagType_ == 1) {
    currentLanguage_ = tagBuffer_;
    runStart_ = position;
  }
  tagBuffer_.clear();
  tagType_ = -1;
}

void WordExtractor::ResetAfterCancel(int type, const char16_t* afterCancel) {
  if (type == 1) currentLanguage_ = options_.language;
  // The next run starts behind the CANCEL TAG, which keeps its two units out of the words.
  runStart_ = afterCancel;
}

bool WordExtractor::PassesWordTest(const char16_t* first, const char16_t* last) const {
  // Keeping non-words also turns off the number filter below.
  if (options_.nonWords) return true;
  // The visitor stops at the first letter, number or symbol, so an early stop, reported as false,
  // means that one was found. An empty range has none and fails the test.
  const bool hasWordClass = !ForEachCodePoint(first, last, [](UChar32 c) {
    return !IsWordClass(MajorCategory(GetCharCategory(static_cast<uint32_t>(c))));
  });
  if (!hasWordClass) return false;
  if (options_.numbers == kNumbersAll) return true;
  // Every code point must be a number: "42" passes, "3.5" does not because of its point. So
  // kNumbersOmit keeps "3.5" and kNumbersOnly drops it.
  const bool isNumber = ForEachCodePoint(first, last, [](UChar32 c) {
    return MajorCategory(GetCharCategory(static_cast<uint32_t>(c))) == kMajorNumber;
  });
  return options_.numbers == kNumbersOmit ? !isNumber : isNumber;
}

void WordExtractor::ExtractRun(const char16_t* start, const char16_t* end, const ustring& language) {
  if (end <= start) return;
  CWordBreakIterator breaks(start, end, language.c_str());
  std::unique_ptr<WordStemmer> stemmer;
  if (options_.stem && options_.stemmers != nullptr) stemmer = options_.stemmers->StemmerForLanguage(language.c_str());

  for (const char16_t* position = start; position < end;) {
    const char16_t* boundary = breaks.Following(position);
    // No break iterator for the language: the rest of the run is one segment.
    if (boundary <= position || boundary > end) boundary = end;
    const char16_t* segment = position;
    // Moves on before the word test, so that a rejected segment cannot stall the loop.
    position = boundary;
    if (!PassesWordTest(segment, boundary)) continue;

    ustring word(segment, boundary);
    if (options_.stripMarks) word = StripMarks(word);
    const ustring form = word;
    // Stemming forces lower case even when upper case was asked for.
    if (options_.letterCase == kWordCaseLower || options_.letterCase == kWordCaseSmart || options_.stem) {
      word = ToLowerCase(word, language.c_str());
    } else if (options_.letterCase == kWordCaseUpper) {
      word = ToUpperCase(word, language.c_str());
    }
    // A segment of marks alone, let through by nonWords, is empty after StripMarks and skips the
    // stemmer.
    if (stemmer != nullptr && !word.empty()) {
      std::u16string units(word.c_str(), word.size());
      stemmer->StemWord(units);
      word = ustring(units.data(), units.size());
    }

    ExtractedWord entry;
    entry.word = std::move(word);
    entry.language = language;
    // A unique entry can stand for several places in the text, so it gets no position.
    if (!options_.unique) {
      entry.offset = static_cast<int>(segment - textStart_);
      entry.length = static_cast<int>(boundary - segment);
    }
    entry.forms.push_back({form, 1});
    Place(std::move(entry));
  }
}

void WordExtractor::Place(ExtractedWord entry) {
  if (options_.sort != 0) {
    // The binary search below needs words_ ordered by one collator. It therefore uses the options'
    // language for words of all runs, not the language of the run.
    const icu::Collator* collator = CollatorFor(options_.language, options_.sort);
    const auto at = std::partition_point(words_.begin(), words_.end(), [&](const ExtractedWord& existing) {
      return Compare(existing.word, entry.word, collator) < 0;
    });
    if (at == words_.end()) {
      words_.push_back(std::move(entry));
    } else if (options_.unique && at->word == entry.word && at->language == entry.language) {
      MergeForm(*at, entry.forms.front().text);
      ++at->count;
    } else {
      words_.insert(at, std::move(entry));
    }
    return;
  }
  if (options_.unique) {
    // The key is the word alone, so a word met in two languages is one entry, which keeps the
    // language seen first.
    auto [found, inserted] = wordMap_.try_emplace(entry.word, entry);
    if (!inserted) {
      MergeForm(found->second, entry.forms.front().text);
      ++found->second.count;
    }
    return;
  }
  words_.push_back(std::move(entry));
}

// Counts the occurrence under the form that is equal at primary strength, or adds a new form. Case
// does not matter there, so "Word" and "word" share a form, whose text is the one that sorts first
// at tertiary strength. The caller raises the entry's own count.
void WordExtractor::MergeForm(ExtractedWord& entry, const ustring& form) {
  const icu::Collator* primary = CollatorFor(currentLanguage_, kCollatorPrimary);
  const icu::Collator* tertiary = CollatorFor(currentLanguage_, kCollatorTertiary);
  size_t shorter = 0;
  for (WordForm& existing : entry.forms) {
    if (Compare(existing.text, form, primary) == 0) {
      if (Compare(form, existing.text, tertiary) < 0) existing.text = form;
      ++existing.count;
      return;
    }
    // The number of shorter forms is the insertion index: with forms of 2 and 4 units, a new one
    // of 3 units gives 1 and goes between them.
    if (existing.text.size() < form.size()) ++shorter;
  }
  entry.forms.insert(entry.forms.begin() + static_cast<std::ptrdiff_t>(shorter), WordForm{form, 1});
}

const icu::Collator* WordExtractor::CollatorFor(const ustring& language, int strength) {
  // The first use of a key creates a null slot, which the next line fills. Adding another collator
  // leaves this one in place, so MergeForm can hold two of these pointers at once.
  std::unique_ptr<ScopedCollator>& collator = collators_[{language, strength}];
  if (collator == nullptr) collator = std::make_unique<ScopedCollator>(language.c_str(), strength);
  return collator->get();
}

void WordExtractor::MoveResultTo(std::vector<ExtractedWord>& out) {
  // Marks where the new words begin, so that the smart-case step leaves entries the caller already
  // had unchanged.
  const size_t firstNew = out.size();
  if (options_.unique && options_.sort == 0) {
    for (auto& [word, entry] : wordMap_) out.push_back(std::move(entry));
  } else if (out.empty()) {
    out = std::move(words_);
  } else {
    std::move(words_.begin(), words_.end(), std::back_inserter(out));
  }
  // Merging and sorting needed the lower-case word, so the spelling to show is put in only now.
  // With stemming the stem stays.
  if (options_.letterCase == kWordCaseSmart && !options_.stem) {
    for (size_t i = firstNew; i < out.size(); ++i)
      if (!out[i].forms.empty()) out[i].word = out[i].forms.front().text;
  }
}

}  // namespace

void ExtractWords(const char16_t* first, const char16_t* last, const WordExtractionOptions& options,
                  std::vector<ExtractedWord>& out) {
  // Null or reversed bounds leave out as it was.
  if (first == nullptr || last < first) return;
  WordExtractor extractor(first, options);
  extractor.WalkTaggedText(last);
  extractor.MoveResultTo(out);
}
